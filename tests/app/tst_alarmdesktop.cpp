// The real Brevix ringing on a real X desktop of the test's own: an Xvfb, the
// openbox window manager, a session bus, a sound server, the accessibility
// bus and a tray that comes late, each started here with its own folders.
// Each case runs in a process of its own (one CTest entry each).
#include "daemons.h"

#include "notepad/alarm.h"
#include "notepad/defaults.h"
#include "notepad/minutekey.h"
#include "notepad/notepad.h"
#include "notepad/notepadfile.h"
#include "platform/xdisplay.h"
#include "scheduler/ringing.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <sys/prctl.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

using namespace brevix;
using namespace brevix::test;

namespace
{

QString busAddress; // the test's own session bus

// --- The X server, asked directly ---------------------------------------------------------------

template <typename T> using XReply = std::unique_ptr<T, decltype(&std::free)>;

// A property of window as 32-bit values; empty when it has none.
QList<quint32> Property(xcb_window_t window, const char *name)
{
    xcb_connection_t *c = XConnection();
    const xcb_atom_t atom = XAtom(c, name);
    XReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr),
        &std::free);
    QList<quint32> values;
    if (!reply || reply->format != 32)
        return values;
    const auto *v = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
        values << v[i];
    return values;
}

bool Viewable(xcb_window_t window)
{
    xcb_connection_t *c = XConnection();
    XReply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
        &std::free);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// ICCCM's WM_STATE as the window manager keeps it: 1 shown, 3 minimised;
// 0 when it has none (withdrawn).
quint32 WmState(xcb_window_t window)
{
    const QList<quint32> state = Property(window, "WM_STATE");
    return state.isEmpty() ? 0 : state.first();
}

// The urgency hint, or the window manager's demands-attention state.
bool AsksForAttention(xcb_window_t window)
{
    const QList<quint32> hints = Property(window, "WM_HINTS");
    const bool urgent = !hints.isEmpty() && (hints.first() & (1U << 8)) != 0;
    const quint32 attention = XAtom(XConnection(), "_NET_WM_STATE_DEMANDS_ATTENTION");
    return urgent || Property(window, "_NET_WM_STATE").contains(attention);
}

// The windows of process pid whose title matches title (any title when
// empty), by xdotool.
QList<xcb_window_t> WindowsOf(qint64 pid, const QString &title, bool visibleOnly = true)
{
    QStringList arguments { QStringLiteral("search") };
    if (visibleOnly)
        arguments << QStringLiteral("--onlyvisible");
    arguments << QStringLiteral("--pid") << QString::number(pid);
    if (!title.isEmpty())
        arguments << QStringLiteral("--name") << title;
    QByteArray out;
    RunTool(QStringLiteral("xdotool"), arguments, &out);
    QList<xcb_window_t> windows;
    for (const QByteArray &line : out.split('\n'))
        if (!line.trimmed().isEmpty())
            windows << xcb_window_t(line.trimmed().toULong());
    return windows;
}

int Xdotool(const QStringList &arguments)
{
    return RunTool(QStringLiteral("xdotool"), arguments);
}

// --- Brevix in a folder of its own ---------------------------------------------------------------

struct Brevix {
    QTemporaryDir dir;
    QProcess process;

    // A NotePad last checked at lastCheck, with one alarm showing message at due.
    bool prepare(const QDateTime &lastCheck, const QDateTime &due, const QString &message)
    {
        for (const char *file : { "Brevix", "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
            if (!QFile::copy(QStringLiteral(BREVIX_RUN_DIR "/") + QLatin1String(file),
                    dir.filePath(QLatin1String(file))))
                return false;
        NotePad np;
        ApplyDefaultSettings(np, true, MinuteKey(lastCheck));
        Alarm alarm = Alarm::newAt(due);
        alarm.setMessage(message);
        np.alarms.ordinary().append(alarm);
        return WriteBytes(
            dir.filePath(QStringLiteral("Brevix.ini")), SerializeNotePad(np, dir.path()));
    }

    void start(const QProcessEnvironment &extra = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        for (const QString &key : extra.keys())
            env.insert(key, extra.value(key));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process.start(dir.filePath(QStringLiteral("Brevix")), { QStringLiteral("/M") });
        QVERIFY2(process.waitForStarted(), "Brevix does not start");
    }

    qint64 pid() const { return process.processId(); }

    ~Brevix()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
    }
};

// The first moment of the next minute that leaves Brevix time to start and
// the test to begin typing.
QDateTime NextRing()
{
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime ring(now.date(), QTime(now.time().hour(), now.time().minute()));
    ring = ring.addSecs(60);
    if (now.secsTo(ring) < 12)
        ring = ring.addSecs(60);
    return ring;
}

// The moments a sound starts in a raw recording (16-bit mono, 8 kHz), in
// seconds: where quarter-second stretches turn from digital silence to sound
// after at least a second of silence.
QList<double> SoundsStarting(const QByteArray &raw)
{
    constexpr int Rate = 8000;
    constexpr int Stretch = Rate / 4;
    QList<double> starts;
    const auto *samples = reinterpret_cast<const qint16 *>(raw.constData());
    const qsizetype count = raw.size() / 2;
    int quiet = 4;
    for (qsizetype at = 0; at + Stretch <= count; at += Stretch) {
        double sum = 0;
        for (qsizetype i = at; i < at + Stretch; ++i)
            sum += double(samples[i]) * samples[i];
        const bool sound = std::sqrt(sum / Stretch) / 32768.0 > 0.0005;
        if (sound && quiet >= 4)
            starts << double(at) / Rate;
        quiet = sound ? 0 : quiet + 1;
    }
    return starts;
}

} // namespace

class TestAlarmDesktop : public QObject
{
    Q_OBJECT

private slots:
    void typedKeysNeverAnswerTheAlarm();
    void lateRingSaysWhenItWasDue();
    void lateTrayTakesTheWindow();
};

// The user types in another program across the ring: the alarm window comes
// up above it without the keyboard, asks for attention, and is still there
// after 6 seconds of typing, Return and Escape included. Left unanswered,
// its ring sounds again a minute later.
void TestAlarmDesktop::typedKeysNeverAnswerTheAlarm()
{
    SoundServer sound;
    const QString why = sound.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QTemporaryDir recordings;
    const QString raw = recordings.filePath(QStringLiteral("rings.raw"));
    Daemon recorder;
    recorder.process()->setStandardOutputFile(raw);
    QVERIFY(recorder.start(QStringLiteral("parec"),
        { QStringLiteral("-d"), sound.monitor(), QStringLiteral("--format=s16le"),
            QStringLiteral("--rate=8000"), QStringLiteral("--channels=1") },
        sound.clientEnvironment()));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(raw).size() > 0, 10000);

    const QDateTime ring = NextRing();
    Brevix brevix;
    QVERIFY(brevix.prepare(ring.addSecs(-120), ring, QStringLiteral("Call the dentist")));
    QProcessEnvironment env;
    env.insert(QStringLiteral("PULSE_SERVER"), sound.address());
    env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), sound.clientConfig());
    brevix.start(env);
    if (QTest::currentTestFailed())
        return;
    // Started hidden: its window made, shown and gone into the tray.
    // Once seen, it was made: a search while the window is made again finds
    // none, and must not count against it.
    QVERIFY(QTest::qWaitFor(
        [&] { return !WindowsOf(brevix.pid(), QStringLiteral("^Brevix by"), false).isEmpty(); },
        20000));
    QTRY_VERIFY_WITH_TIMEOUT(
        WindowsOf(brevix.pid(), QStringLiteral("^Brevix by")).isEmpty(), 20000);

    // The program the user types in.
    QLineEdit typed;
    typed.setWindowTitle(QStringLiteral("Typing"));
    typed.resize(600, 40);
    typed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&typed));
    QVERIFY(Xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                QString::number(typed.winId()) })
        == 0);
    QTRY_VERIFY_WITH_TIMEOUT(typed.isActiveWindow(), 10000);

    const auto type = [](const QString &keys) {
        return Xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                   keys })
            == 0;
    };
    QList<xcb_window_t> alarm;
    QElapsedTimer waiting;
    waiting.start();
    while (alarm.isEmpty() && waiting.elapsed() < 100000) {
        QVERIFY(type(QStringLiteral("abc ")));
        QCoreApplication::processEvents();
        alarm = WindowsOf(brevix.pid(), QStringLiteral("^Brevix Alarm!$"));
    }
    QVERIFY2(!alarm.isEmpty(), "the alarm did not ring");
    QElapsedTimer sinceRing;
    sinceRing.start();

    // Six seconds of typing, with the keys that would answer the window.
    while (sinceRing.elapsed() < 6000) {
        QVERIFY(type(QStringLiteral("more text ")));
        for (const char *key : { "Return", "Escape", "space", "alt+o" })
            QVERIFY(Xdotool({ QStringLiteral("key"), QLatin1String(key) }) == 0);
        QCoreApplication::processEvents();
    }
    QVERIFY(type(QStringLiteral("end")));
    QTRY_VERIFY(typed.text().endsWith(QStringLiteral("end")));
    QVERIFY(typed.isActiveWindow());
    QVERIFY2(!WindowsOf(brevix.pid(), QStringLiteral("^Brevix Alarm!$")).isEmpty(),
        "the typing answered the alarm window");
    QVERIFY(AsksForAttention(alarm.first()));

    // A minute and a quarter with the window unanswered.
    QTRY_VERIFY_WITH_TIMEOUT(sinceRing.elapsed() > 75000, 90000);
    recorder.stop();
    QVERIFY(!WindowsOf(brevix.pid(), QStringLiteral("^Brevix Alarm!$")).isEmpty());
    QFile file(raw);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<double> starts = SoundsStarting(file.readAll());
    qInfo("sounds starting at %s s", qPrintable([&] {
        QStringList s;
        for (double t : starts)
            s << QString::number(t, 'f', 1);
        return s.join(u' ');
    }()));
    QVERIFY2(starts.size() >= 2, "the ring sounded once");
    QVERIFY(starts.last() - starts.first() >= 50);
}

// A late ring's window says when the alarm was due, and a screen reader
// finds the window as a notice with its message; the repeat dialog's count
// reads its value.
void TestAlarmDesktop::lateRingSaysWhenItWasDue()
{
    Daemon registry;
    QProcessEnvironment busEnv = QProcessEnvironment::systemEnvironment();
    busEnv.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    QVERIFY(registry.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
        { QStringLiteral("--launch-immediately") }, busEnv));
    // Brevix finds the accessibility bus through the session bus as it starts.
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, QStringLiteral("a11y-check"));
    QTRY_VERIFY_WITH_TIMEOUT(
        bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")), 10000);
    QDBusConnection::disconnectFromBus(QStringLiteral("a11y-check"));

    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime due
        = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())).addSecs(-180);
    Brevix brevix;
    QVERIFY(brevix.prepare(now.addSecs(-600), due, QStringLiteral("Call the dentist")));
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
    brevix.start(env);
    if (QTest::currentTestFailed())
        return;

    QByteArray out, errors;
    const int code = RunTool(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(BREVIX_SOURCE_DIR "/tests/app/alarmreader.py") }, &out, &errors, busEnv);
    const QJsonObject read = QJsonDocument::fromJson(out).object();
    QVERIFY2(code == 0, qPrintable(QString::fromUtf8(out + errors)));

    const QString dueText = DueAtText(due, QLocale::system());
    QCOMPARE(read.value(u"name").toString(), QStringLiteral("Brevix Alarm!"));
    QCOMPARE(read.value(u"role").toString(), QStringLiteral("notification"));
    QCOMPARE(read.value(u"description").toString(), QStringLiteral("Call the dentist\n") + dueText);
    QCOMPARE(read.value(u"box").toString(), dueText + QStringLiteral("\nCall the dentist"));
    QCOMPARE(read.value(u"countName").toString(), QStringLiteral("Repeat This Alarm Within:"));
    QCOMPARE(read.value(u"count").toString(), QStringLiteral("5"));
    QCOMPARE(read.value(u"countRun").toString(), QStringLiteral("5"));
}

// Started hidden with no tray, the window goes to the task bar after its
// wait; a tray that comes 40 seconds after the start takes it off the
// screen, and its icon brings it back painted.
void TestAlarmDesktop::lateTrayTakesTheWindow()
{
    const QDateTime now = QDateTime::currentDateTime();
    Brevix brevix;
    QVERIFY(brevix.prepare(now, now.addDays(400), QStringLiteral("Not today")));
    QElapsedTimer sinceStart;
    sinceStart.start();
    brevix.start();
    if (QTest::currentTestFailed())
        return;
    QList<xcb_window_t> main;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(main = WindowsOf(brevix.pid(), QStringLiteral("^Brevix by"), false)).isEmpty(), 20000);
    // Minimised once the wait for a tray is over.
    QTRY_COMPARE_WITH_TIMEOUT(WmState(main.first()), quint32(3), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(sinceStart.elapsed() >= 40000, 45000);

    QTemporaryDir home;
    QProcessEnvironment trayEnv = QProcessEnvironment::systemEnvironment();
    trayEnv.insert(QStringLiteral("HOME"), home.path());
    Daemon trayer;
    QVERIFY(trayer.start(QStringLiteral("trayer"),
        { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--widthtype"),
            QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120") },
        trayEnv));
    // Into the tray: off the screen, neither shown nor minimised; the icon there.
    QList<xcb_window_t> icon;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            icon.clear();
            for (xcb_window_t w : WindowsOf(brevix.pid(), QString()))
                if (w != main.first())
                    icon << w;
            return !icon.isEmpty();
        }(),
        20000);
    QTRY_VERIFY_WITH_TIMEOUT(!Viewable(main.first()) && WmState(main.first()) == 0, 10000);
    QVERIFY2(trayer.running(), qPrintable(trayer.errors()));

    QVERIFY(Xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"),
                QString::number(icon.first()), QStringLiteral("4"), QStringLiteral("4"),
                QStringLiteral("click"), QStringLiteral("1") })
        == 0);
    QTRY_VERIFY_WITH_TIMEOUT(Viewable(main.first()) && WmState(main.first()) == 1, 10000);
    // Painted: the window's own grab is not black.
    const auto blackShare = [&] {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(main.first()).toImage();
        if (shot.isNull())
            return 1.0;
        qsizetype black = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                black += (shot.pixel(x, y) & 0xffffff) == 0 ? 1 : 0;
        return double(black) / double(qsizetype(shot.width()) * shot.height());
    };
    QTRY_VERIFY_WITH_TIMEOUT(blackShare() < 0.2, 10000);
}

int main(int argc, char **argv)
{
    // An X server with its window manager, and a session bus, of the test's own.
    QTemporaryDir home;
    Daemon xvfb;
    xvfb.process()->setProcessChannelMode(QProcess::SeparateChannels);
    if (!xvfb.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp") })) {
        std::fprintf(stderr, "FAIL: Xvfb did not start\n");
        return 1;
    }
    QProcess *x = xvfb.process();
    if (!WaitFor([&] {
            x->waitForReadyRead(100);
            return x->canReadLine() || x->state() != QProcess::Running;
        })
        || !x->canReadLine()) {
        std::fprintf(stderr, "FAIL: Xvfb gave no display: %s\n", qPrintable(xvfb.errors()));
        return 1;
    }
    const QByteArray display = ':' + x->readLine().trimmed();
    qputenv("DISPLAY", display);
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
    QDir().mkpath(home.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // openbox with a configuration of the test's own: new windows take the
    // focus unless they say otherwise, as on most desktops.
    const QString rc = home.filePath(QStringLiteral("rc.xml"));
    WriteBytes(rc,
        "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
        "<focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>"
        "</openbox_config>\n");
    Daemon openbox;
    if (!openbox.start(QStringLiteral("openbox"),
            { QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), rc })) {
        std::fprintf(stderr, "FAIL: openbox did not start\n");
        return 1;
    }
    PrivateBus bus;
    const QString why = bus.start();
    if (!why.isEmpty()) {
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(why));
        return 1;
    }
    busAddress = bus.address();
    qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toUtf8());
    int code = 0;
    {
        QApplication app(argc, argv);
        // The window manager has taken the screen.
        if (!WaitFor([] {
                QCoreApplication::processEvents();
                int screen = 0;
                return !Property(DefaultRoot(XConnection(), screen), "_NET_SUPPORTING_WM_CHECK")
                            .isEmpty();
            })) {
            std::fprintf(
                stderr, "FAIL: openbox took no screen: %s\n", qPrintable(openbox.errors()));
            return 1;
        }
        TestAlarmDesktop test;
        code = QTest::qExec(&test, argc, argv);
    }
    bus.stop();
    openbox.stop();
    xvfb.stop();
    return code;
}

#include "tst_alarmdesktop.moc"
