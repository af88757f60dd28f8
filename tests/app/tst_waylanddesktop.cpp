// The real Brevix on a Wayland desktop: a headless sway, a session bus of
// the test's own with a notification-area host on it, Brevix started hidden
// in the tray while another window has the focus. Every text copied in
// another program reaches its history; a secret one never does.
#include "notepad/defaults.h"
#include "notepad/minutekey.h"
#include "notepad/notepad.h"
#include "notepad/notepadfile.h"

#include "mainthread.h"
#include "swaycompositor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDateTime>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>

using namespace brevix;
using test::MainThreadOf;
using test::MarkedSource;

namespace
{
test::Compositor *compositor = nullptr;
QString busAddress; // the test's own session bus

// A private session bus: its own configuration and socket, ended with the test.
struct SessionBus {
    QProcess daemon;
    QString address;

    bool start(const QString &folder)
    {
        QFile config(folder + QStringLiteral("/bus.conf"));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                     "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                     "busconfig.dtd\">\n<busconfig><type>session</type><listen>unix:path="
            + QFile::encodeName(folder)
            + "/bus</listen><auth>EXTERNAL</auth><policy context=\"default\">"
              "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
              "<allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                QStringLiteral("--print-address") });
        if (!daemon.waitForStarted())
            return false;
        while (!daemon.canReadLine())
            if (!daemon.waitForReadyRead(10000))
                return false;
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        return !address.isEmpty();
    }

    void stop()
    {
        if (daemon.state() == QProcess::NotRunning)
            return;
        daemon.terminate();
        if (!daemon.waitForFinished(10000)) {
            daemon.kill();
            daemon.waitForFinished();
        }
    }
};
} // namespace

// The notification area's side of the bus: the watcher that programs'
// tray icons register with, with a host registered, so that Qt's tray is
// available and a hidden window can come back.
class StatusNotifierWatcher : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    QStringList items() const { return m_items; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QList<qint64> itemPids; // the process of each registered item

public slots:
    Q_SCRIPTABLE void RegisterStatusNotifierItem(const QString &service)
    {
        const QString owner = message().service();
        const QString item = service.startsWith(u'/') ? owner + service : service;
        m_items << item;
        itemPids << qint64(connection().interface()->servicePid(owner).value());
        emit StatusNotifierItemRegistered(item);
    }
    Q_SCRIPTABLE void RegisterStatusNotifierHost(const QString &) { }

signals:
    Q_SCRIPTABLE void StatusNotifierItemRegistered(const QString &service);
    Q_SCRIPTABLE void StatusNotifierItemUnregistered(const QString &service);
    Q_SCRIPTABLE void StatusNotifierHostRegistered();

private:
    QStringList m_items;
};

class TestWaylandDesktop : public QObject
{
    Q_OBJECT

    StatusNotifierWatcher m_watcher;
    QList<QProcess *> m_copies;

    static void copyProgram(const QTemporaryDir &dir)
    {
        for (const char *file : { "Brevix", "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
            QVERIFY(QFile::copy(compositor->runFolder + QLatin1Char('/') + QLatin1String(file),
                dir.filePath(QLatin1String(file))));
    }

    static void startBrevix(QProcess &p, const QTemporaryDir &dir, const QString &platform,
        const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        p.start(dir.filePath(QStringLiteral("Brevix")), arguments);
        QVERIFY2(p.waitForStarted(), "Brevix does not start");
    }

    static void stopBrevix(QProcess &p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
        }
    }

    static bool hasWindow(qint64 pid)
    {
        const QList<QJsonObject> windows = test::SwayWindows(*compositor);
        return std::any_of(windows.begin(), windows.end(),
            [pid](const QJsonObject &w) { return w.value(u"pid").toInteger() == pid; });
    }

    // Copies text with wl-copy, which goes on offering it, and waits until
    // Brevix has taken it and gone back to sleep.
    void copyAndWait(const QString &text, qint64 brevix)
    {
        const qint64 before = MainThreadOf(brevix).wakeUps;
        auto *p = new QProcess(this);
        m_copies << p;
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral("wl-copy"),
            { QStringLiteral("--foreground"), QStringLiteral("--"), text });
        QVERIFY2(p->waitForStarted(), "wl-copy does not start");
        // Once another program reads it back, the compositor has told every
        // clipboard watcher of it.
        QTRY_COMPARE_WITH_TIMEOUT(pasted(), text, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            MainThreadOf(brevix).wakeUps > before && MainThreadOf(brevix).asleepTillMinute, 20000);
    }

    static QString pasted()
    {
        QProcess paste;
        paste.start(QStringLiteral("wl-paste"), { QStringLiteral("--no-newline") });
        paste.waitForFinished(5000);
        return QString::fromUtf8(paste.readAllStandardOutput());
    }

    void endCopies()
    {
        for (QProcess *p : std::as_const(m_copies)) {
            p->terminate();
            p->waitForFinished();
            delete p;
        }
        m_copies.clear();
    }

private slots:
    void initTestCase()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(busAddress, QStringLiteral("host"));
        QVERIFY2(bus.isConnected(), "the test's session bus answers");
        QVERIFY(bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &m_watcher,
            QDBusConnection::ExportAllContents));
        QVERIFY(bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
        QVERIFY(bus.registerService(QStringLiteral("org.kde.StatusNotifierHost-%1")
                                        .arg(QCoreApplication::applicationPid())));
#ifndef __x86_64__
        QSKIP("Brevix's sleep is seen through the x86-64 poll call only");
#endif
    }

    void cleanup()
    {
        endCopies();
    }

    void hiddenInTheTrayCollectsEveryCopy_data()
    {
        QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, empty for Brevix's own choice
        QTest::addColumn<QString>("shell"); // how sway shows the shown Brevix
        QTest::addColumn<bool>(
            "quick"); // copies faster than a tick, or each after the last was taken
        QTest::newRow("native Wayland")
            << QStringLiteral("wayland") << QStringLiteral("xdg_shell") << false;
        // Where the compositor has data-control, Qt's own choice stands: Wayland.
        QTest::newRow("Brevix's choice") << QString() << QStringLiteral("xdg_shell") << false;
        QTest::newRow("copies 0.3 and 0.1 s apart")
            << QString() << QStringLiteral("xdg_shell") << true;
    }

    // Copies with wl-copy, once the copy before it is the selection, and
    // `ms` after that one (a copy can take longer to come than that).
    void copySoon(const QString &text, int ms)
    {
        auto *p = new QProcess(this);
        m_copies << p;
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QTest::qWait(ms);
        p->start(QStringLiteral("wl-copy"),
            { QStringLiteral("--foreground"), QStringLiteral("--"), text });
        QVERIFY2(p->waitForStarted(), "wl-copy does not start");
        QTRY_COMPARE_WITH_TIMEOUT(pasted(), text, 10000);
    }

    void hiddenInTheTrayCollectsEveryCopy()
    {
        QFETCH(QString, platform);
        QFETCH(QString, shell);
        QFETCH(bool, quick);

        // Another Brevix, shown, has the focus throughout.
        QTemporaryDir otherDir;
        copyProgram(otherDir);
        QProcess other;
        startBrevix(other, otherDir, platform, {});
        auto endOther = qScopeGuard([&other] { stopBrevix(other); });
        QTRY_COMPARE_WITH_TIMEOUT(test::FocusedPid(*compositor), other.processId(), 20000);
        for (const QJsonObject &w : test::SwayWindows(*compositor))
            if (w.value(u"pid").toInteger() == other.processId())
                QCOMPARE(w.value(u"shell").toString(), shell);

        // This one starts hidden with the history on in its second sheet.
        QTemporaryDir dir;
        copyProgram(dir);
        NotePad np;
        ApplyDefaultSettings(np, true, MinuteKey(QDateTime::currentDateTime()));
        np.clipHistory.tab = 2;
        np.clipHistory.bottom = true;
        np.clipHistory.separator = QStringLiteral("|");
        np.clipHistory.sound = false;
        const QString ini = dir.filePath(QStringLiteral("Brevix.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(SerializeNotePad(np, dir.path()));
        }
        QProcess brevix;
        startBrevix(brevix, dir, platform, { QStringLiteral("/M") });
        auto endBrevix = qScopeGuard([&brevix] { stopBrevix(brevix); });
        const qint64 pid = brevix.processId();
        // Its icon is in the notification area and it has no window: hidden,
        // not minimised.
        QTRY_VERIFY_WITH_TIMEOUT(m_watcher.itemPids.contains(pid), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(MainThreadOf(pid).asleepTillMinute, 20000);
        QVERIFY(!hasWindow(pid));

        QStringList expected;
        if (quick) {
            // 24 copies 0.3 s apart, 8 at 0.1 s, and between them owners that
            // mark their text secret: every plain one is taken, in order.
            const qint64 before = MainThreadOf(pid).wakeUps;
            for (int i = 0; i < 32; ++i) {
                if (i % 8 == 4) {
                    MarkedSource secret("hunter" + QByteArray::number(i), "secret");
                    QVERIFY2(secret.ok(), "the test's own source reaches data-control");
                    QTRY_VERIFY_WITH_TIMEOUT(
                        secret.sent.contains(QStringLiteral("x-kde-passwordManagerHint")), 10000);
                }
                expected << QStringLiteral("copy %1").arg(i);
                copySoon(expected.last(), i < 24 ? 300 : 100);
                if (QTest::currentTestFailed())
                    return;
            }
            QTRY_VERIFY_WITH_TIMEOUT(
                MainThreadOf(pid).wakeUps > before && MainThreadOf(pid).asleepTillMinute, 30000);
        }
        const QStringList slow = quick
            ? QStringList()
            : QStringList { QStringLiteral("first"), QStringLiteral("second text"),
                  QStringLiteral("ünïcödé ☺"), QStringLiteral("first") };
        for (const QString &text : slow) {
            copyAndWait(text, pid);
            if (QTest::currentTestFailed())
                return;
            expected << text;
        }
        if (!quick) {
            const qint64 before = MainThreadOf(pid).wakeUps;
            MarkedSource secret("hunter2", "secret");
            QVERIFY2(secret.ok(), "the test's own source reaches data-control");
            QTRY_VERIFY_WITH_TIMEOUT(
                secret.sent.contains(QStringLiteral("x-kde-passwordManagerHint")), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(
                MainThreadOf(pid).wakeUps > before && MainThreadOf(pid).asleepTillMinute, 20000);
        }
        copyAndWait(QStringLiteral("after the secret"), pid);
        if (QTest::currentTestFailed())
            return;
        expected << QStringLiteral("after the secret");
        QCOMPARE(test::FocusedPid(*compositor), other.processId());
        QVERIFY(!hasWindow(pid));

        // The end the desktop asks for saves the NotePad.
        brevix.terminate();
        QVERIFY(brevix.waitForFinished(10000));
        QCOMPARE(brevix.exitStatus(), QProcess::NormalExit);
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        NotePad saved;
        const QByteArray file = f.readAll();
        QVERIFY(!file.contains("hunter"));
        QVERIFY(ReadNotePad(saved, file).ok);
        QCOMPARE(saved.sheets[1].text(), expected.join(u'|'));
        QCOMPARE(saved.clipHistory.tab, 2);
    }
};

int main(int argc, char **argv)
{
    test::Compositor sway;
    compositor = &sway;
    if (!sway.start()) {
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(sway.failure));
        return 1;
    }
    if (!test::BecomeCompositorClient(sway, QStringLiteral(BREVIX_RUN_DIR))) {
        sway.stop();
        return 1;
    }
    int code = 1;
    {
        QCoreApplication app(argc, argv);
        SessionBus bus;
        if (bus.start(sway.home.path())) {
            busAddress = bus.address;
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
            TestWaylandDesktop test;
            code = QTest::qExec(&test, argc, argv);
        } else {
            std::fprintf(stderr, "FAIL: the test's own session bus does not start\n");
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("host"));
        bus.stop();
    }
    sway.stop();
    return code;
}

#include "tst_waylanddesktop.moc"
