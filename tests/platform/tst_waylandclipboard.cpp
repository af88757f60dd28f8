// The clipboard under a real Wayland compositor: sway, headless, with its
// own configuration and runtime folder, started and stopped by this test.
#include "cliphistory/capture.h"
#include "fakes.h"
#include "notepad/notepad.h"
#include "platform/qtplatform.h"

#include "swaycompositor.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

using namespace brevix;
using test::MarkedSource;

namespace
{
test::Compositor *compositor = nullptr;
} // namespace

class TestWaylandClipboard : public QObject
{
    Q_OBJECT

    std::unique_ptr<QtClipboard> m_clipboard;
    NotePad m_np;
    test::FakeBeeper m_beeper;
    QTemporaryDir m_otherDir;
    QProcess m_other; // a second Brevix, in a folder of its own: it has the focus
    QList<QProcess *> m_copies;

    // One tick of the capture; the history sheet's text after it.
    QString tick()
    {
        CaptureClipboard(m_np, *m_clipboard, CaptureView {}, m_beeper);
        return m_np.sheets[1].text();
    }

    void copyWithWlCopy(const QString &text)
    {
        // In the foreground, so that it ends with its selection and the test
        // knows every process it started.
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral("wl-copy"),
            { QStringLiteral("--foreground"), QStringLiteral("--"), text });
        QVERIFY2(p->waitForStarted(), "wl-copy does not start");
        m_copies << p;
    }

    // What wl-paste reads. It may ask this process, through XWayland, for
    // the text: the event loop runs while it waits.
    static QString pasted()
    {
        QProcess paste;
        paste.start(QStringLiteral("wl-paste"), { QStringLiteral("--no-newline") });
        const QDeadlineTimer limit(5000);
        while (paste.state() != QProcess::NotRunning && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return QString::fromUtf8(paste.readAllStandardOutput());
    }

    qint64 focusedPid() const { return test::FocusedPid(*compositor); }

private slots:
    void initTestCase()
    {
        m_np.settings.numberOfSheets = 2;
        m_np.clipHistory.tab = 2;
        m_np.clipHistory.bottom = true;
        m_np.clipHistory.separator = QStringLiteral("|");
        m_np.clipHistory.sound = false;
        m_clipboard = std::make_unique<QtClipboard>();
        m_clipboard->setTextLimit([this] { return HistoryTextLimit(m_np.clipHistory); });
        QVERIFY2(m_clipboard->watchesSelections(), "sway offers data-control");
        QVERIFY(m_clipboard->collectsUnfocused());

        // Another program's window takes the focus; this one never has a window.
        for (const char *file : { "Brevix", "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
            QVERIFY(QFile::copy(compositor->runFolder + QLatin1Char('/') + QLatin1String(file),
                m_otherDir.filePath(QLatin1String(file))));
        m_other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // No session bus here, and none may be started on the fly to outlive the test.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(
            QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        m_other.setProcessEnvironment(env);
        m_other.start(m_otherDir.filePath(QStringLiteral("Brevix")), {});
        QVERIFY(m_other.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(focusedPid(), m_other.processId(), 20000);
    }

    void cleanupTestCase()
    {
        for (QProcess *p : std::as_const(m_copies)) {
            p->terminate();
            p->waitForFinished();
        }
        m_other.terminate();
        if (!m_other.waitForFinished(10000))
            m_other.kill();
        m_other.waitForFinished();
    }

    // Every text another program copies is taken, in order, while the focus
    // stays with the other window.
    void collectsEveryCopyUnfocused()
    {
        const QStringList texts { QStringLiteral("first"), QStringLiteral("second text"),
            QStringLiteral("ünïcödé ☺"), QStringLiteral("first") };
        QStringList expected;
        for (const QString &t : texts) {
            copyWithWlCopy(t);
            expected << t;
            QTRY_COMPARE_WITH_TIMEOUT(tick(), expected.join(u'|'), 10000);
        }
        QCOMPARE(focusedPid(), m_other.processId());
    }

    // Copies in quick succession, no capture in between: every one is read
    // while its owner still offers it, and all are taken in order at the next.
    void fastCopiesAllTaken()
    {
        QStringList expected;
        if (!tick().isEmpty())
            expected << tick();
        for (int i = 0; i < 8; ++i) {
            const QString text = QStringLiteral("fast %1").arg(i);
            copyWithWlCopy(text);
            QTRY_COMPARE_WITH_TIMEOUT(pasted(), text, 10000);
            expected << text;
        }
        QTRY_COMPARE_WITH_TIMEOUT(tick(), expected.join(u'|'), 10000);
    }

    // A text offered with the secret mark is read with its mark from the one
    // offer and never taken; the next plain text is.
    void secretNeverCollected()
    {
        const QString before = tick();
        MarkedSource source("hunter2", "secret");
        QVERIFY2(source.ok(), "the test's own source reaches data-control");
        QTRY_VERIFY_WITH_TIMEOUT(m_clipboard->isSecret(), 10000);
        QVERIFY(source.sent.contains(QStringLiteral("x-kde-passwordManagerHint")));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tick(), before);
        copyWithWlCopy(QStringLiteral("after the secret"));
        QTRY_COMPARE_WITH_TIMEOUT(tick(), before + QStringLiteral("|after the secret"), 10000);
        QVERIFY(!m_np.sheets[1].text().contains(QStringLiteral("hunter2")));
    }

    // Through XWayland without data-control the compositor's bridge passes
    // every copy on to X programs (here while a Wayland window has the
    // focus): the history does not say it collects only focused copies.
    void xwaylandCollectsUnfocused()
    {
        QtClipboard x(QtClipboard::Watch::QtOnly);
        QVERIFY(!x.watchesSelections());
        QVERIFY(x.collectsUnfocused());
        copyWithWlCopy(QStringLiteral("through XWayland"));
        QTRY_COMPARE_WITH_TIMEOUT(x.text(), QStringLiteral("through XWayland"), 10000);
    }

    // Brevix's own Copy goes through Qt (here through XWayland) and reaches
    // Wayland programs.
    void ownCopyReachesWlPaste()
    {
        // Qt takes the X clipboard at the time of the last X event it saw (a
        // key press, for a user's Copy); a window made and never shown
        // gives this test one.
        QWindow window;
        window.create();
        QTest::qWait(200);
        m_clipboard->setText(QStringLiteral("copied in Brevix"));
        // sway hands the X selection on to Wayland programs a moment later:
        // until then wl-paste gives the one before.
        QTRY_COMPARE_WITH_TIMEOUT(pasted(), QStringLiteral("copied in Brevix"), 10000);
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
    qputenv("QT_QPA_PLATFORM", "xcb");
    int code = 0;
    {
        QApplication app(argc, argv);
        TestWaylandClipboard test;
        code = QTest::qExec(&test, argc, argv);
    }
    sway.stop();
    return code;
}

#include "tst_waylandclipboard.moc"
