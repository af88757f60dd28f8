/*
 * Runs a real syncthing process for a test and drives it over HTTP on 127.0.0.1. start() generates
 * a home in a temporary folder, rewrites the configuration found there, launches the daemon and
 * polls it until its device ID is known. The later calls go through rest() with the port and key
 * that start() chose, so they need a successful start(). introduce() and share() configure only
 * the instance they are called on: to sync a folder, each side has to introduce the other and
 * share the same folder id.
 */
#pragma once

#include "daemons.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <sys/prctl.h>

#include <csignal>

namespace brevix::test
{

// A port of 127.0.0.1 that nothing listens on now.
inline quint16 FreePort()
{
    // Port 0 lets the kernel pick a free port. The probe stops listening when it is destroyed on
    // return, which leaves the port to the caller. The result is 0 when listening fails.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// A Syncthing instance of the test's own: its own home (keys, configuration,
// database), its user interface and sync ports on 127.0.0.1 only, and no
// discovery, relays, port mapping, usage reports or upgrades, so that it
// talks to nothing but the instances the test introduces it to.
class Syncthing
{
public:
    // Empty when the instance answers on its REST interface, else why not.
    QString start()
    {
        if (!m_home.isValid())
            return QStringLiteral("no temporary folder");
        const QString home = m_home.filePath(QStringLiteral("home"));
        const QProcessEnvironment env = environment();
        QByteArray errors;
        // Port probing is skipped because configure() looks for a listen address that still reads
        // "default" and gives up without it.
        if (RunTool(QStringLiteral("syncthing"),
                { QStringLiteral("generate"), QStringLiteral("--home=") + home,
                    QStringLiteral("--no-default-folder"), QStringLiteral("--skip-port-probing") },
                nullptr, &errors, env)
            != 0)
            return QStringLiteral("syncthing generate failed: ") + QString::fromLocal8Bit(errors);
        // Both ports have to be chosen before configure(), which writes the sync port into the
        // file; the interface's port and key are passed on the command line instead. Building the
        // key from the port gives instances running side by side different keys.
        m_syncPort = FreePort();
        m_guiPort = FreePort();
        m_apiKey = QStringLiteral("brevix-test-%1").arg(m_guiPort);
        const QString why = configure(home + QStringLiteral("/config.xml"));
        if (!why.isEmpty())
            return why;
        QProcess *p = m_daemon.process();
        // Errors go into the same file as the normal output, so log() shows both. These settings
        // take effect only if made before the process starts.
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->setStandardOutputFile(m_home.filePath(QStringLiteral("log")));
        p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        if (!m_daemon.start(QStringLiteral("syncthing"),
                { QStringLiteral("serve"), QStringLiteral("--home=") + home,
                    QStringLiteral("--no-browser"), QStringLiteral("--no-restart"),
                    QStringLiteral("--no-upgrade"),
                    QStringLiteral("--gui-address=http://127.0.0.1:%1").arg(m_guiPort),
                    QStringLiteral("--gui-apikey=") + m_apiKey },
                env))
            return QStringLiteral("syncthing does not start");
        const bool answers = WaitFor(
            [&] {
                // A dead process also ends the wait, so that a crash is reported at once and not
                // after 60 seconds. The device ID is then still empty, which the check below turns
                // into a failure.
                if (!m_daemon.running())
                    return true;
                // Until the interface is up, rest() gives a null document, from which the chain
                // reads an empty string, and the wait goes on.
                m_deviceId = rest("GET", QStringLiteral("/rest/system/status"))
                                 .object()
                                 .value(u"myID")
                                 .toString();
                return !m_deviceId.isEmpty();
            },
            60000);
        if (!answers || m_deviceId.isEmpty())
            return QStringLiteral("syncthing does not answer: ") + log();
        return {};
    }
    void stop() { m_daemon.stop(); }
    bool running() const { return m_daemon.running(); }
    QString deviceId() const { return m_deviceId; }
    quint16 syncPort() const { return m_syncPort; }
    QString log() const
    {
        return QString::fromLocal8Bit(ReadBytes(m_home.filePath(QStringLiteral("log"))));
    }

    // One call of the REST interface; the answer, null when there is none.
    QJsonDocument rest(const QByteArray &verb, const QString &path,
        const QJsonDocument &body = QJsonDocument(), int *status = nullptr)
    {
        // The path is appended directly after the port, so it has to begin with a slash.
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_guiPort) + path));
        request.setRawHeader("X-API-Key", m_apiKey.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // After 20 seconds without progress the request is aborted. That also emits finished, so
        // the loop below can't hang on a silent server.
        request.setTransferTimeout(20000);
        QNetworkReply *reply = m_network.sendCustomRequest(
            request, verb, body.isNull() ? QByteArray() : body.toJson(QJsonDocument::Compact));
        // The caller is blocked, but timers and other events of this thread still run meanwhile
        // and may reenter the test's code.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A quit sent before exec() would be lost and the loop would never end, hence the check.
        if (!reply->isFinished())
            loop.exec();
        // With no HTTP answer the attribute is missing and the code is 0.
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status)
            *status = code;
        // An empty or non-JSON body also gives a null document, so only the status tells such an
        // answer from none at all.
        const QJsonDocument answer = QJsonDocument::fromJson(reply->readAll());
        reply->deleteLater();
        return answer;
    }
    bool call(const QByteArray &verb, const QString &path, const QJsonObject &body)
    {
        // Goes by the status alone, as a change may succeed with an empty body: 200 to 299 count
        // as success, and the 0 of an unanswered request doesn't.
        int status = 0;
        rest(verb, path, QJsonDocument(body), &status);
        return status >= 200 && status < 300;
    }

    // Knows the other instance, at its sync port on 127.0.0.1.
    bool introduce(const Syncthing &other)
    {
        // The other instance must have started already, since its device ID and port are read
        // here. With autoAcceptFolders off, a folder is synced only after an explicit share() on
        // this side.
        return call("POST", QStringLiteral("/rest/config/devices"),
            { { QStringLiteral("deviceID"), other.deviceId() },
                { QStringLiteral("name"), QStringLiteral("peer-%1").arg(other.syncPort()) },
                { QStringLiteral("addresses"),
                    QJsonArray { QStringLiteral("tcp://127.0.0.1:%1").arg(other.syncPort()) } },
                { QStringLiteral("autoAcceptFolders"), false } });
    }
    // Shares folder id, kept at path here, with the other instance. Changes
    // are seen as they happen (inotify), after a second's quiet.
    bool share(const QString &id, const QString &path, const Syncthing &other)
    {
        // The devices listed are this instance and the other one. The hourly rescan is too slow
        // for a test to wait for, so changes are picked up by the watcher. A minDiskFree of 0
        // keeps a nearly full disk from halting the sync.
        return call("POST", QStringLiteral("/rest/config/folders"),
            { { QStringLiteral("id"), id }, { QStringLiteral("label"), id },
                { QStringLiteral("path"), path },
                { QStringLiteral("type"), QStringLiteral("sendreceive") },
                { QStringLiteral("devices"),
                    QJsonArray { QJsonObject { { QStringLiteral("deviceID"), m_deviceId } },
                        QJsonObject { { QStringLiteral("deviceID"), other.deviceId() } } } },
                { QStringLiteral("fsWatcherEnabled"), true },
                { QStringLiteral("fsWatcherDelayS"), 1 },
                { QStringLiteral("rescanIntervalS"), 3600 }, { QStringLiteral("maxConflicts"), 10 },
                { QStringLiteral("minDiskFree"),
                    QJsonObject { { QStringLiteral("value"), 0 },
                        { QStringLiteral("unit"), QStringLiteral("%") } } } });
    }
    // Stops or resumes syncing the folder: the computer goes offline for it.
    bool pause(const QString &id, bool paused)
    {
        // PATCH changes the named field only, so everything share() set stays as it was. The id
        // goes into the URL unescaped and should be made of plain characters.
        return call("PATCH", QStringLiteral("/rest/config/folders/") + id,
            { { QStringLiteral("paused"), paused } });
    }
    // Whether the other instance is connected.
    bool connectedTo(const Syncthing &other)
    {
        // A missing answer, an unknown device and a missing field all fall through the chain as
        // empty objects and read as not connected.
        return rest("GET", QStringLiteral("/rest/system/connections"))
            .object()
            .value(u"connections")
            .toObject()
            .value(other.deviceId())
            .toObject()
            .value(u"connected")
            .toBool();
    }

private:
    QProcessEnvironment environment() const
    {
        // Starts from the test's own environment and moves HOME into the temporary folder, so that
        // the user's own Syncthing files are left alone.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("STNODEFAULTFOLDER"), QStringLiteral("1"));
        env.insert(QStringLiteral("STNOUPGRADE"), QStringLiteral("1"));
        env.insert(QStringLiteral("STNORESTART"), QStringLiteral("1"));
        // One process, without the monitor that would restart it.
        env.insert(QStringLiteral("STMONITORED"), QStringLiteral("1"));
        // Without these two, the instance isn't pointed at the user's display or session bus.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }

    // Puts the ports and the switches into the generated configuration.
    QString configure(const QString &path) const
    {
        QByteArray config = ReadBytes(path);
        // Each pair is an exact piece of the generated text and its replacement. Most patterns run
        // up to the "<" of the closing tag, so they match a whole value: the one for an interval
        // of 12 would not match 120.
        const QList<QPair<QByteArray, QByteArray>> settings {
            { "<listenAddress>default</listenAddress>",
                "<listenAddress>tcp://127.0.0.1:" + QByteArray::number(m_syncPort)
                    + "</listenAddress>" },
            { "<globalAnnounceEnabled>true<", "<globalAnnounceEnabled>false<" },
            { "<localAnnounceEnabled>true<", "<localAnnounceEnabled>false<" },
            { "<relaysEnabled>true<", "<relaysEnabled>false<" },
            { "<natEnabled>true<", "<natEnabled>false<" },
            { "<urAccepted>0<", "<urAccepted>-1<" },
            { "<startBrowser>true<", "<startBrowser>false<" },
            { "<crashReportingEnabled>true<", "<crashReportingEnabled>false<" },
            { "<autoUpgradeIntervalH>12<", "<autoUpgradeIntervalH>0<" },
            // A test machine's disk may be nearly full: that is no reason to stop.
            { "<minHomeDiskFree unit=\"%\">1<", "<minHomeDiskFree unit=\"%\">0<" },
        };
        for (const auto &[from, to] : settings) {
            // A pattern that isn't found is an error and not skipped, because the instance might
            // otherwise run with discovery or relays still on. A configuration that can't be read
            // comes back empty and so fails here on the first pattern.
            if (!config.contains(from))
                return QStringLiteral("syncthing's configuration lacks ") + QString::fromUtf8(from);
            config.replace(from, to);
        }
        return WriteBytes(path, config) ? QString() : QStringLiteral("cannot write ") + path;
    }

    // Declared before the daemon, so the folder is removed only after the daemon object is
    // destroyed.
    QTemporaryDir m_home;
    Daemon m_daemon;
    QNetworkAccessManager m_network;
    QString m_apiKey;
    // Filled in by start() from the running instance; introduce(), share() and connectedTo()
    // depend on it.
    QString m_deviceId;
    quint16 m_guiPort = 0;
    quint16 m_syncPort = 0;
};

} // namespace brevix::test
