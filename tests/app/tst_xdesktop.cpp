// The real Brevix on an X desktop: an Xvfb of the test's own with a real
// notification area (trayer) and a session bus of its own. Brevix runs
// hidden in the tray, or shown while another window has the focus; texts
// copied in another program (xclip) faster than its tick, and owners of the
// test's own that mark their text secret (at once, or a moment late) between
// them: every plain text reaches the saved history in order, no secret does.
#include "daemons.h"
#include "mainthread.h"
#include "xowner.h"

#include "notepad/defaults.h"
#include "notepad/minutekey.h"
#include "notepad/notepad.h"
#include "notepad/notepadfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

using namespace brevix;
using test::MainThreadOf;
using test::XOwner;

namespace
{
QString busAddress;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A connection of the test's own to the X server, for looking at windows
// and the focus, and for a window of its own that takes the focus.
class XLook
{
public:
    XLook()
        : m_c(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~XLook() { xcb_disconnect(m_c); }

    xcb_atom_t atom(const char *name)
    {
        Reply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(
                m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return r ? r->atom : xcb_atom_t(XCB_NONE);
    }

    // The mapped top-level window of the process.
    xcb_window_t shownWindowOf(qint64 pid)
    {
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr), &std::free);
        if (!tree)
            return XCB_NONE;
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        const xcb_window_t *w = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            Reply<xcb_get_property_reply_t> p(
                xcb_get_property_reply(
                    m_c, xcb_get_property(m_c, 0, w[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
                &std::free);
            Reply<xcb_get_window_attributes_reply_t> a(
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w[i]), nullptr),
                &std::free);
            if (p && xcb_get_property_value_length(p.get()) == 4 && a
                && a->map_state == XCB_MAP_STATE_VIEWABLE
                && *static_cast<uint32_t *>(xcb_get_property_value(p.get())) == uint32_t(pid))
                return w[i];
        }
        return XCB_NONE;
    }

    xcb_window_t focus()
    {
        Reply<xcb_get_input_focus_reply_t> f(
            xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr), &std::free);
        return f ? f->focus : xcb_window_t(XCB_NONE);
    }

    // A window of the test's own, shown and given the keyboard.
    xcb_window_t takeFocus()
    {
        if (m_own == XCB_NONE) {
            m_own = xcb_generate_id(m_c);
            xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_own, m_root, 0, 0, 200, 100, 0,
                XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_map_window(m_c, m_own);
        }
        xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_POINTER_ROOT, m_own, XCB_CURRENT_TIME);
        xcb_flush(m_c);
        return m_own;
    }

    // The window's close button, as a window manager tells of it.
    void close(xcb_window_t window)
    {
        xcb_client_message_event_t e {};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = window;
        e.type = atom("WM_PROTOCOLS");
        e.data.data32[0] = atom("WM_DELETE_WINDOW");
        e.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char *>(&e));
        xcb_flush(m_c);
    }

private:
    xcb_connection_t *m_c;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_own = XCB_NONE;
};
} // namespace

class TestXDesktop : public QObject
{
    Q_OBJECT

    QList<QProcess *> m_copies;

    // xclip takes the clipboard `ms` after the copy before it was in
    // place (a copy can take longer to come than that), and holds it until
    // another program takes it.
    void copySoon(const QByteArray &text, int ms)
    {
        QTest::qWait(ms);
        const xcb_window_t before = test::ClipboardOwner();
        auto *p = new QProcess(this);
        m_copies << p;
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
        p->start(QStringLiteral("xclip"),
            { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i"),
                QStringLiteral("-quiet") });
        QVERIFY2(p->waitForStarted(), "xclip does not start");
        p->write(text);
        p->closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(test::ClipboardOwner() != before, 10000);
    }

    static int askedFor(const XOwner &owner, const char *format)
    {
        return int(owner.asked.count(QLatin1String(format)));
    }

private slots:
    void cleanup()
    {
        for (QProcess *p : std::as_const(m_copies)) {
            p->kill();
            p->waitForFinished();
            delete p;
        }
        m_copies.clear();
    }

    void everyCopyTaken_data()
    {
        QTest::addColumn<bool>("hidden"); // started with /M; else shown, another window active
        QTest::newRow("hidden in the tray") << true;
        QTest::newRow("shown, another window active") << false;
    }

    void everyCopyTaken()
    {
#ifndef __x86_64__
        QSKIP("Brevix's sleep is seen through the x86-64 poll call only");
#endif
        QFETCH(bool, hidden);
        QTemporaryDir dir;
        for (const char *file : { "Brevix", "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
            QVERIFY(QFile::copy(QStringLiteral(BREVIX_RUN_DIR "/") + QLatin1String(file),
                dir.filePath(QLatin1String(file))));
        NotePad np;
        ApplyDefaultSettings(np, true, MinuteKey(QDateTime::currentDateTime()));
        np.clipHistory.tab = 2;
        np.clipHistory.bottom = true;
        np.clipHistory.separator = QStringLiteral("|");
        np.clipHistory.sound = false;
        const QString ini = dir.filePath(QStringLiteral("Brevix.ini"));
        QVERIFY(test::WriteBytes(ini, SerializeNotePad(np, dir.path())));

        QProcess brevix;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        brevix.setProcessEnvironment(env);
        brevix.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        brevix.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        brevix.start(dir.filePath(QStringLiteral("Brevix")),
            hidden ? QStringList { QStringLiteral("/M") } : QStringList());
        QVERIFY2(brevix.waitForStarted(), "Brevix does not start");
        auto end = qScopeGuard([&brevix] {
            brevix.kill();
            brevix.waitForFinished();
        });
        const qint64 pid = brevix.processId();
        XLook x;
        xcb_window_t window = XCB_NONE;
        if (hidden) {
            QTRY_VERIFY_WITH_TIMEOUT(MainThreadOf(pid).asleepTillMinute, 20000);
            QCOMPARE(x.shownWindowOf(pid), xcb_window_t(XCB_NONE));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT((window = x.shownWindowOf(pid)) != XCB_NONE, 20000);
        }
        // Another window has the keyboard throughout.
        const xcb_window_t own = x.takeFocus();
        QTRY_COMPARE_WITH_TIMEOUT(x.focus(), own, 10000);

        const qint64 wakeUps = MainThreadOf(pid).wakeUps;
        QStringList expected;
        XOwner owner;
        QVERIFY(owner.ok());
        for (int i = 0; i < 32; ++i) {
            // Between the plain copies, owners that mark their text secret:
            // at once, on the same offer a moment late, or taking the
            // clipboard again marked; each goes on once Brevix has asked it
            // all it asks.
            if (i % 8 == 2) {
                owner.offer({ "marked at once " + QByteArray::number(i), "secret" });
                QTRY_VERIFY_WITH_TIMEOUT(askedFor(owner, "x-kde-passwordManagerHint") > 0, 10000);
                QCOMPARE(askedFor(owner, "UTF8_STRING"), 0);
            } else if (i % 8 == 5) {
                owner.asked.clear();
                owner.offer({ "marked late " + QByteArray::number(i), {} });
                QTRY_VERIFY_WITH_TIMEOUT(askedFor(owner, "UTF8_STRING") > 0, 10000);
                if (i % 16 == 5)
                    owner.markLate("secret");
                else
                    owner.offer({ "marked late " + QByteArray::number(i), "secret" });
                QTRY_VERIFY_WITH_TIMEOUT(askedFor(owner, "x-kde-passwordManagerHint") > 0, 10000);
            }
            owner.asked.clear();
            expected << QStringLiteral("copy %1").arg(i);
            copySoon(expected.last().toUtf8(), i < 24 ? 300 : 100);
            if (QTest::currentTestFailed())
                return;
        }
        if (!hidden) {
            QVERIFY2(x.focus() == own, "Brevix stayed in the background");
            // Its close button hides it into the tray.
            x.close(window);
            QTRY_COMPARE_WITH_TIMEOUT(x.shownWindowOf(pid), xcb_window_t(XCB_NONE), 10000);
        }
        // Asleep again: every offer has been taken or given up.
        QTRY_VERIFY_WITH_TIMEOUT(
            MainThreadOf(pid).wakeUps > wakeUps && MainThreadOf(pid).asleepTillMinute, 30000);

        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(brevix.waitForFinished(10000));
        QCOMPARE(brevix.exitStatus(), QProcess::NormalExit);
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray file = f.readAll();
        QVERIFY(!file.contains("marked"));
        NotePad saved;
        QVERIFY(ReadNotePad(saved, file).ok);
        QCOMPARE(saved.sheets[1].text(), expected.join(u'|'));
    }
};

int main(int argc, char **argv)
{
    // An X server, a notification area and a session bus of the test's own.
    test::Daemon xvfb;
    xvfb.process()->setProcessChannelMode(QProcess::SeparateChannels);
    if (!xvfb.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp") })) {
        std::fprintf(stderr, "FAIL: Xvfb did not start\n");
        return 1;
    }
    QProcess *x = xvfb.process();
    if (!test::WaitFor([&] {
            x->waitForReadyRead(100);
            return x->canReadLine() || x->state() != QProcess::Running;
        })
        || !x->canReadLine()) {
        std::fprintf(stderr, "FAIL: Xvfb gave no display: %s\n", qPrintable(xvfb.errors()));
        return 1;
    }
    qputenv("DISPLAY", ':' + x->readLine().trimmed());
    qunsetenv("WAYLAND_DISPLAY");
    test::PrivateBus bus;
    const QString why = bus.start();
    if (!why.isEmpty()) {
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(why));
        return 1;
    }
    busAddress = bus.address();
    test::Daemon trayer;
    if (!trayer.start(QStringLiteral("trayer"),
            { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--widthtype"),
                QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120") })) {
        std::fprintf(stderr, "FAIL: trayer did not start\n");
        return 1;
    }
    int code = 0;
    {
        QCoreApplication app(argc, argv);
        TestXDesktop test;
        code = QTest::qExec(&test, argc, argv);
    }
    trayer.stop();
    bus.stop();
    xvfb.stop();
    return code;
}

#include "tst_xdesktop.moc"
