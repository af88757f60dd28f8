#pragma once

#include "testfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace brevix::test
{

// A desktop service started by a test with its own folders, and stopped with
// it: no daemon outlives the test.
class Daemon
{
public:
    Daemon() = default;
    Daemon(const Daemon &) = delete;
    Daemon &operator=(const Daemon &) = delete;
    ~Daemon() { stop(); }

    bool start(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        process()->setProcessEnvironment(environment);
        m_process->start(program, arguments);
        return m_process->waitForStarted(10000);
    }
    bool running() const { return m_process && m_process->state() == QProcess::Running; }
    // The process before start, to set its channels.
    QProcess *process()
    {
        if (!m_process)
            m_process = std::make_unique<QProcess>();
        return m_process.get();
    }
    QString errors() const
    {
        return m_process ? QString::fromLocal8Bit(m_process->readAllStandardError()) : QString();
    }
    void stop()
    {
        if (!m_process)
            return;
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(5000)) {
                m_process->kill();
                m_process->waitForFinished(5000);
            }
        }
        m_process.reset();
    }

private:
    std::unique_ptr<QProcess> m_process;
};

// Runs a program to its end; its exit code, or -1 when it could not run.
inline int RunTool(const QString &program, const QStringList &arguments,
    QByteArray *output = nullptr, QByteArray *errors = nullptr,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    if (!p.waitForStarted(10000) || !p.waitForFinished(30000))
        return -1;
    if (output)
        *output = p.readAllStandardOutput();
    if (errors)
        *errors = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Polls a condition without a fixed wait; false when it never held.
template <typename Condition> bool WaitFor(Condition condition, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A PulseAudio server of the test's own: one null sink, a socket in the
// test's runtime folder, no system configuration, no autospawn.
class SoundServer
{
public:
    // The server's address for PULSE_SERVER, and the client configuration
    // for PULSE_CLIENTCONFIG.
    QString address() const
    {
        return QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("rt/native"));
    }
    QString clientConfig() const { return m_dir.filePath(QStringLiteral("client.conf")); }
    QString monitor() const { return QStringLiteral("brevixsink.monitor"); }

    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), address());
        env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), clientConfig());
        return env;
    }

    // Empty when the server answers, else why it does not.
    QString start()
    {
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString runtime = m_dir.filePath(QStringLiteral("rt"));
        const QString home = m_dir.filePath(QStringLiteral("home"));
        QDir().mkpath(runtime);
        QDir().mkpath(home);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString script = m_dir.filePath(QStringLiteral("server.pa"));
        // The null sink renders up to two seconds ahead; a sound that starts
        // then is written in by rewinding, which its monitor never records, so
        // a sound shorter than that would record as silence. Without rewinds
        // the monitor hears what a sound card would play.
        WriteBytes(script,
            QStringLiteral("load-module module-null-sink sink_name=brevixsink norewinds=1\n"
                           "load-module module-native-protocol-unix auth-anonymous=1 socket=%1\n"
                           "set-default-sink brevixsink\n")
                .arg(m_dir.filePath(QStringLiteral("rt/native")))
                .toUtf8());
        WriteBytes(clientConfig(), "autospawn = no\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("DISPLAY"));
        if (!m_server.start(QStringLiteral("pulseaudio"),
                { QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                    QStringLiteral("--system=no"), QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                    QStringLiteral("--log-target=stderr"), QStringLiteral("-F"), script },
                env))
            return QStringLiteral("pulseaudio did not start");
        const QProcessEnvironment client = clientEnvironment();
        const bool answers = WaitFor([&] {
            return !m_server.running()
                || RunTool(QStringLiteral("pactl"), { QStringLiteral("info") }, nullptr, nullptr,
                       client)
                == 0;
        });
        if (!answers || !m_server.running())
            return QStringLiteral("pulseaudio does not answer: ") + m_server.errors();
        return {};
    }
    void stop() { m_server.stop(); }

private:
    QTemporaryDir m_dir;
    Daemon m_server;
};

} // namespace brevix::test

namespace brevix::test
{

// A D-Bus session bus of the test's own, from its own configuration.
class PrivateBus
{
public:
    // Empty when the bus runs, else why it does not.
    QString start()
    {
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QString config = m_dir.filePath(QStringLiteral("session.conf"));
        WriteBytes(config,
            QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                           "Configuration 1.0//EN\" "
                           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type>"
                           "<listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                           "<policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                .arg(m_dir.filePath(QStringLiteral("bus")))
                .toUtf8());
        if (!m_daemon.start(QStringLiteral("dbus-daemon"),
                { QStringLiteral("--config-file=") + config, QStringLiteral("--print-address"),
                    QStringLiteral("--nofork") }))
            return QStringLiteral("dbus-daemon did not start");
        QProcess *p = m_daemon.process();
        if (!WaitFor([&] {
                p->waitForReadyRead(100);
                return p->canReadLine() || p->state() != QProcess::Running;
            }))
            return QStringLiteral("dbus-daemon gave no address");
        m_address = QString::fromLocal8Bit(p->readLine()).trimmed();
        if (m_address.isEmpty())
            return QStringLiteral("dbus-daemon failed: ") + m_daemon.errors();
        return {};
    }
    QString address() const { return m_address; }
    void stop() { m_daemon.stop(); }

private:
    QTemporaryDir m_dir;
    Daemon m_daemon;
    QString m_address;
};

} // namespace brevix::test
