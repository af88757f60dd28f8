// A notification area that comes after Brevix, with real hosts: the X tray
// of trayer on an Xvfb of the test's own, and a StatusNotifierItem watcher of
// the test's own on a private session bus. Each case runs in a process of its
// own: Qt keeps its first answer about the bus's tray for the whole run.
#include "daemons.h"
#include "mainwindowfixture.h"
#include "sniwatcher.h"

#include "mainwindow/trayicon.h"
#include "platform/xdisplay.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

using namespace brevix;
using namespace brevix::test;

namespace
{

QString busAddress;

// The X server's own word: the window is on the screen (mapped), which Qt's
// own state may not say.
bool XMapped(QWidget &window)
{
    xcb_connection_t *c = XConnection();
    if (!c || !window.windowHandle() || !window.windowHandle()->handle())
        return false;
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, xcb_window_t(window.winId())), nullptr);
    const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return mapped;
}

// One main window started with /M, fakes for the rest of the world.
struct Fixture : MainWindowFixture {
    Fixture()
        : MainWindowFixture(QStringLiteral("/M"))
    {
    }
    QSystemTrayIcon *icon() const
    {
        return window.findChild<QSystemTrayIcon *>(QStringLiteral("picNotifier"));
    }
    // In the tray: hidden, not minimised, and off the screen (a window Qt
    // holds hidden but the X server shows stands there unpainted).
    bool inTray()
    {
        return !window.isVisible() && !window.isMinimized() && !window.tray().windowShown()
            && !XMapped(window);
    }
};

// Hide hides into the area, and the icon brings the window back.
void HideHidesIntoTheTray(Fixture &f)
{
    f.window.tray().bringBack();
    QVERIFY(f.window.isVisible());
    QVERIFY(!f.window.isMinimized());
    QTRY_VERIFY(XMapped(f.window));
    f.window.systemTray();
    QTRY_VERIFY(f.inTray());
}

} // namespace

class TestLateTray : public QObject
{
    Q_OBJECT

private slots:
    void xTrayAfterTheStart();
    void statusNotifierHostAfterTheStart();
    void statusNotifierHostAfterItsWatcher();
};

// /M waits hidden for a tray; trayer's tray comes and takes the icon.
void TestLateTray::xTrayAfterTheStart()
{
    Fixture f;
    f.start();
    QVERIFY(f.inTray());
    QVERIFY(!f.icon());

    Daemon trayer;
    QVERIFY(trayer.start(QStringLiteral("trayer"),
        { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--widthtype"),
            QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120") }));
    // Embedded: the tray gave the icon its place.
    QTRY_VERIFY_WITH_TIMEOUT(f.icon() && !f.icon()->geometry().isEmpty(), 20000);
    QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
    QVERIFY(f.inTray());
    HideHidesIntoTheTray(f);
    QVERIFY2(trayer.running(), qPrintable(trayer.errors()));
}

// The window went to the task bar for want of an area; a watcher with its
// host comes on the bus, the icon registers with it and the window goes in.
void TestLateTray::statusNotifierHostAfterTheStart()
{
    Fixture f;
    f.window.tray().setTrayWait(1);
    f.start();
    QTRY_VERIFY(f.window.isMinimized());
    QVERIFY(f.window.isVisible());

    SniWatcher watcher(busAddress);
    watcher.start();
    QTRY_VERIFY_WITH_TIMEOUT(watcher.registered(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(watcher.items().size() == 1, 20000);
    QVERIFY(f.icon() && f.icon()->isVisible());
    QVERIFY(f.inTray());
    HideHidesIntoTheTray(f);
}

// A watcher without a host at the start is not yet an area (Qt, asked then,
// would settle on none): the window waits hidden until the host comes.
void TestLateTray::statusNotifierHostAfterItsWatcher()
{
    SniWatcher watcher(busAddress, false);
    watcher.start();
    QTRY_VERIFY_WITH_TIMEOUT(watcher.registered(), 10000);
    Fixture f;
    f.start();
    QVERIFY(f.inTray());
    QVERIFY(!f.icon());
    watcher.registerHost();
    QTRY_VERIFY_WITH_TIMEOUT(watcher.items().size() == 1, 20000);
    QVERIFY(f.icon() && f.icon()->isVisible());
    QVERIFY(f.inTray());
    HideHidesIntoTheTray(f);
}

int main(int argc, char **argv)
{
    // An X server and a session bus of the test's own; nothing of the
    // machine's desktop is used.
    Daemon xvfb;
    xvfb.process()->setProcessChannelMode(QProcess::SeparateChannels);
    if (!xvfb.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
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
    PrivateBus bus;
    const QString why = bus.start();
    if (!why.isEmpty()) {
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(why));
        return 1;
    }
    busAddress = bus.address();
    qputenv("DISPLAY", display);
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toUtf8());
    int code = 0;
    {
        QApplication app(argc, argv);
        TestLateTray test;
        code = QTest::qExec(&test, argc, argv);
    }
    bus.stop();
    xvfb.stop();
    return code;
}

#include "tst_latetray.moc"
