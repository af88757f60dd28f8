#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace brevix::test
{

// A print server of the test's own: cupsd with its configuration, spool,
// cache, log and socket under one folder, and cups-pdf writing its files into
// out/. cups-pdf reads its settings only from /etc/cups/cups-pdf.conf, so the
// server runs in a mount namespace of its own where the test's file is bound
// over that one; the machine's file and print system stay untouched.
// CUPS_SERVER must name socket() before the program first talks to CUPS.
class CupsServer
{
public:
    explicit CupsServer(const QString &folder)
        : m_dir(folder)
    {
    }
    ~CupsServer() { stop(); }

    QString socket() const { return m_dir.filePath(QStringLiteral("run/cups.sock")); }
    QString outFolder() const { return m_dir.filePath(QStringLiteral("out")); }
    QString spoolFolder() const { return m_dir.filePath(QStringLiteral("spool")); }
    QString pageLog() const { return m_dir.filePath(QStringLiteral("log/page_log")); }
    QString errorLog() const { return m_dir.filePath(QStringLiteral("log/error_log")); }

    // Empty when the server runs; else why it cannot run here.
    QString start()
    {
        if (geteuid() != 0)
            return QStringLiteral("cupsd runs the cups-pdf backend as root, and the mount "
                                  "namespace needs root");
        for (const char *sub :
            { "root", "spool", "spool/tmp", "spool/cups-pdf", "cache", "log", "run", "out" })
            m_dir.mkpath(QLatin1String(sub));
        QFile::setPermissions(
            m_dir.filePath(QStringLiteral("spool/tmp")), QFileDevice::Permissions(0x7777));
        // Filters run as the print system's own user, who must reach the spool.
        QFile::setPermissions(m_dir.absolutePath(), QFileDevice::Permissions(0x7755));
        const QString d = m_dir.absolutePath();
        write(QStringLiteral("root/cupsd.conf"),
            QStringLiteral("Listen %1\nLogLevel debug\nWebInterface No\nBrowsing No\n"
                           "PreserveJobFiles Yes\n"
                           "DefaultAuthType None\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                           "  </Limit>\n</Policy>\n")
                .arg(socket()));
        write(QStringLiteral("root/cups-files.conf"),
            QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                           "StateDir %1/run\nTempDir %1/spool/tmp\nErrorLog %1/log/error_log\n"
                           "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                           "FileDevice No\nSystemGroup root\n")
                .arg(d));
        write(QStringLiteral("root/cups-pdf.conf"),
            QStringLiteral("Out %1/out\nAnonDirName %1/out\nSpool %1/spool/cups-pdf\n"
                           "Log %1/log\nLogType 7\nGrp root\n")
                .arg(d));
        if (!QFile::exists(QStringLiteral("/etc/cups/cups-pdf.conf")))
            return QStringLiteral("/etc/cups/cups-pdf.conf is missing: install "
                                  "printer-driver-cups-pdf (scripts/setup.sh)");
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(QStringLiteral("unshare"),
            { QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("mount --bind \"$1\" /etc/cups/cups-pdf.conf && exec cupsd -f -c "
                               "\"$2\" -s \"$3\""),
                QStringLiteral("sh"), m_dir.filePath(QStringLiteral("root/cups-pdf.conf")),
                m_dir.filePath(QStringLiteral("root/cupsd.conf")),
                m_dir.filePath(QStringLiteral("root/cups-files.conf")) });
        if (!m_server.waitForStarted())
            return QStringLiteral("unshare could not start: ") + m_server.errorString();
        return {};
    }

    // The server answers, or its own words on why it ended.
    bool running(QString *why = nullptr)
    {
        if (m_server.state() == QProcess::NotRunning) {
            if (why)
                *why = QString::fromLocal8Bit(m_server.readAll());
            return false;
        }
        return tool(QStringLiteral("lpstat"), { QStringLiteral("-r") }).contains("is running");
    }

    // Runs a CUPS command line against this server; its output.
    QString tool(const QString &program, const QStringList &arguments) const
    {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), socket());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, arguments);
        if (!p.waitForFinished(30000))
            return QStringLiteral("%1 did not finish").arg(program);
        return QString::fromLocal8Bit(p.readAll());
    }

    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }

private:
    void write(const QString &name, const QString &text)
    {
        QFile f(m_dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }

    QDir m_dir;
    QProcess m_server;
};

} // namespace brevix::test
