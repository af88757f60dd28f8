#pragma once

#include "daemons.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/prctl.h>

#include <csignal>

namespace brevix::test
{

// An X server of the test's own (Xvfb, on a display it chooses itself), and
// the tools that act on it as a user would: xdotool's key and mouse events
// go through the X test extension, as a keyboard's would, and xclip reads
// its clipboard.
class XServer
{
public:
    // Empty when the server runs, else why it does not.
    QString start(const QString &size = QStringLiteral("1024x768x24"))
    {
        QProcess *x = m_server.process();
        x->setProcessChannelMode(QProcess::SeparateChannels);
        x->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        if (!m_server.start(QStringLiteral("Xvfb"),
                { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), size, QStringLiteral("-nolisten"),
                    QStringLiteral("tcp") }))
            return QStringLiteral("Xvfb does not start");
        if (!WaitFor(
                [&] {
                    x->waitForReadyRead(100);
                    return x->canReadLine() || x->state() != QProcess::Running;
                },
                20000)
            || !x->canReadLine())
            return QStringLiteral("Xvfb gives no display: ") + m_server.errors();
        m_display = QLatin1Char(':') + QString::fromLatin1(x->readLine().trimmed());
        return {};
    }
    QString display() const { return m_display; }
    bool running() const { return m_server.running(); }
    void stop() { m_server.stop(); }

    QProcessEnvironment environment(
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) const
    {
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    // Runs an X tool on this display; its exit code, -1 when it did not run.
    int run(
        const QString &program, const QStringList &arguments, QByteArray *output = nullptr) const
    {
        return RunTool(program, arguments, output, nullptr, environment());
    }
    // xdotool with arguments; its standard output, trimmed.
    QByteArray xdotool(const QStringList &arguments, int *code = nullptr) const
    {
        QByteArray out;
        const int c = run(QStringLiteral("xdotool"), arguments, &out);
        if (code)
            *code = c;
        return out.trimmed();
    }
    // The text on the clipboard, empty when there is none.
    QString clipboard() const
    {
        QByteArray out;
        run(QStringLiteral("xclip"),
            { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") },
            &out);
        return QString::fromUtf8(out);
    }

private:
    Daemon m_server;
    QString m_display;
};

} // namespace brevix::test
