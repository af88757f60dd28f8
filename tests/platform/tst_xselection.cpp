// The X clipboard as the history reads it, against a real X server (an Xvfb
// of the test's own), xclip as the other program, and an owner of the
// test's own for what xclip cannot do: a secret mark, a late one, a text in
// pieces, an owner that stalls.
#include "cliphistory/capture.h"
#include "daemons.h"
#include "fakes.h"
#include "notepad/notepad.h"
#include "platform/qtplatform.h"
#include "xowner.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

using namespace brevix;
using test::XOwner;

class TestXSelection : public QObject
{
    Q_OBJECT

    NotePad m_np;
    test::FakeBeeper m_beeper;
    std::unique_ptr<QtClipboard> m_clipboard;
    QList<QProcess *> m_copies;

    // One capture, as a tick runs it; the history sheet's text after it.
    QString tick()
    {
        CaptureClipboard(m_np, *m_clipboard, CaptureView {}, m_beeper);
        return m_np.sheets[1].text();
    }

    // xclip takes the clipboard with the text and holds it until another
    // program takes it; this returns once it holds it.
    void copyWithXclip(const QByteArray &text)
    {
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

    void endCopies()
    {
        for (QProcess *p : std::as_const(m_copies)) {
            p->kill();
            p->waitForFinished();
            delete p;
        }
        m_copies.clear();
    }

    void freshHistory()
    {
        m_np = NotePad {};
        m_np.settings.numberOfSheets = 2;
        m_np.clipHistory.tab = 2;
        m_np.clipHistory.bottom = true;
        m_np.clipHistory.separator = QStringLiteral("|");
        m_np.clipHistory.sound = false;
        m_clipboard = std::make_unique<QtClipboard>();
        m_clipboard->setTextLimit([this] { return HistoryTextLimit(m_np.clipHistory); });
    }

private slots:
    void init()
    {
        freshHistory();
        QVERIFY2(m_clipboard->watchesX(), "the X server answers its own connection");
        QVERIFY(m_clipboard->collectsUnfocused());
    }
    void cleanup()
    {
        m_clipboard.reset();
        endCopies();
    }

    // Copies a tenth of a second apart, no capture in between: every one is
    // read while its owner still holds it, and taken in order at the next.
    void everyCopyInOrder()
    {
        QStringList expected;
        for (int i = 0; i < 8; ++i) {
            const QString text = QStringLiteral("copy %1 ünï ☺").arg(i);
            copyWithXclip(text.toUtf8());
            expected << text;
            QTest::qWait(100);
        }
        QTRY_COMPARE_WITH_TIMEOUT(tick(), expected.join(u'|'), 20000);
    }

    void secretNeverRead_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<bool>("secret");
        QTest::newRow("secret") << QByteArray("secret") << true;
        QTest::newRow("a line end after it") << QByteArray("secret\n") << true;
        QTest::newRow("capital") << QByteArray("Secret") << true;
        QTest::newRow("blanks around") << QByteArray("  SECRET ") << true;
        QTest::newRow("another word") << QByteArray("accepted") << false;
    }

    // An offer marked secret is never taken and its text never asked for.
    void secretNeverRead()
    {
        QFETCH(QByteArray, mark);
        QFETCH(bool, secret);
        copyWithXclip("before");
        QTRY_COMPARE_WITH_TIMEOUT(tick(), QStringLiteral("before"), 10000);
        XOwner owner;
        QVERIFY(owner.ok());
        owner.offer({ "hunter2", mark });
        QTRY_VERIFY_WITH_TIMEOUT(
            owner.asked.contains(QStringLiteral("x-kde-passwordManagerHint")), 10000);
        copyWithXclip("after");
        const QString expected
            = secret ? QStringLiteral("before|after") : QStringLiteral("before|hunter2|after");
        QTRY_COMPARE_WITH_TIMEOUT(tick(), expected, 10000);
        QCOMPARE(owner.asked.contains(QStringLiteral("UTF8_STRING")), !secret);
    }

    void lateMark_data()
    {
        QTest::addColumn<bool>("retaken");
        QTest::newRow("on the same offer") << false;
        QTest::newRow("taking the clipboard again") << true;
    }

    // Taken at once, the entry goes out again when its owner marks it a
    // moment later; the history is as before, and the next copy comes in.
    void lateMark()
    {
        QFETCH(bool, retaken);
        m_np.clipHistory.maxLength = 12; // the entry cuts the history
        m_np.sheets[1].setText(QStringLiteral("0123456789"));
        XOwner owner;
        QVERIFY(owner.ok());
        owner.offer({ "late secret", {} });
        QTRY_COMPARE_WITH_TIMEOUT(tick(), QStringLiteral("|late secret"), 10000);
        QVERIFY(m_clipboard->mayWithdraw(m_np.session.lastClipStamp));
        if (retaken)
            owner.offer({ "late secret", "secret" });
        else
            owner.markLate("secret");
        QTRY_COMPARE_WITH_TIMEOUT(tick(), QStringLiteral("0123456789"), 10000);
        QVERIFY(m_np.session.takenClips.empty());
        QVERIFY(m_np.session.lastClipText.isEmpty());
        copyWithXclip("after");
        QTRY_COMPARE_WITH_TIMEOUT(tick(), QStringLiteral("456789|after"), 10000);
    }

    // A request goes to whoever owns the clipboard when it arrives (an owner
    // need not look at the time asked for): a secret offer that came after a
    // plain one says nothing about the plain one, which stays.
    void newerOwnerSpeaksNotForOlderOffers()
    {
        copyWithXclip("plain");
        QTRY_COMPARE_WITH_TIMEOUT(tick(), QStringLiteral("plain"), 10000);
        XOwner owner;
        QVERIFY(owner.ok());
        owner.offer({ "hunter2", "secret" });
        QTRY_VERIFY_WITH_TIMEOUT(
            owner.asked.contains(QStringLiteral("x-kde-passwordManagerHint")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT((tick(), m_np.session.takenClips.empty()), 10000);
        QCOMPARE(tick(), QStringLiteral("plain"));
    }

    // Plain copies need no second look: a tick later nothing is kept to
    // take them back.
    void plainCopySettles()
    {
        copyWithXclip("plain");
        QTRY_COMPARE_WITH_TIMEOUT(tick(), QStringLiteral("plain"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT((tick(), m_np.session.takenClips.empty()), 10000);
        // Brevix's own copy is its own: nobody marks it later.
        m_clipboard->setText(QStringLiteral("own copy"));
        QTRY_COMPARE_WITH_TIMEOUT(tick(), QStringLiteral("plain|own copy"), 10000);
        QVERIFY(m_np.session.takenClips.empty());
    }

    // Before a save, an entry that may still be marked is asked about at
    // once, and taken out when it was: the owner answers meanwhile (another
    // program, here another thread).
    void settledBeforeASave()
    {
        test::XOwnerThread owner;
        owner.run([](XOwner *o) { o->offer({ "pw", {} }); });
        QTRY_COMPARE_WITH_TIMEOUT(tick(), QStringLiteral("pw"), 10000);
        owner.run([](XOwner *o) { o->markLate("secret"); });
        QVERIFY(SettleCaptures(m_np, *m_clipboard));
        QCOMPARE(m_np.sheets[1].text(), QString());
        QVERIFY(!SettleCaptures(m_np, *m_clipboard));
        QVERIFY(m_np.session.takenClips.empty());
    }

    void largeText_data()
    {
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<bool>("bottom");
        QTest::addColumn<int>("piece"); // 0: in one property
        QTest::newRow("whole, in pieces") << 0 << true << 262144;
        QTest::newRow("whole, at once") << 0 << true << 0;
        QTest::newRow("its end, in pieces") << 1000 << true << 65536;
        QTest::newRow("its end, at once") << 1000 << true << 0;
        QTest::newRow("its start, in pieces") << 1000 << false << 65536;
        QTest::newRow("its start, at once") << 1000 << false << 0;
    }

    // A large text in pieces or in one: as much of it as the history keeps,
    // its characters whole where the cut falls inside one; the owner ends
    // its handing over as it should.
    void largeText()
    {
        QFETCH(int, maxLength);
        QFETCH(bool, bottom);
        QFETCH(int, piece);
        m_np.clipHistory.maxLength = maxLength;
        m_np.clipHistory.bottom = bottom;
        QString text;
        for (int i = 0; text.size() < 3 << 20; ++i)
            text += QStringLiteral("line %1 é ☺ 𝄞\n").arg(i);
        QString stored = text;
        QByteArray lineEnds;
        EndLinesInCrLf(stored, lineEnds);
        const QString expected = maxLength == 0 ? stored
            : bottom                            ? stored.right(maxLength)
                                                : stored.left(maxLength);
        XOwner owner;
        QVERIFY(owner.ok());
        owner.offer({ text.toUtf8(), {}, piece });
        QTRY_COMPARE_WITH_TIMEOUT(tick().size(), expected.size(), 30000);
        QCOMPARE(m_np.sheets[1].text(), expected);
        if (piece > 0)
            QTRY_COMPARE_WITH_TIMEOUT(
                owner.piecesSent, int(text.toUtf8().size() / piece) + 2, 10000);
    }

    // An owner that stops in the middle is given up after a while; the next
    // copy comes in as ever.
    void stalledOwnerGivenUp()
    {
        XOwner owner;
        QVERIFY(owner.ok());
        owner.offer({ QByteArray(1 << 20, 'x'), {}, 65536, true });
        QTRY_VERIFY_WITH_TIMEOUT(owner.asked.contains(QStringLiteral("UTF8_STRING")), 10000);
        copyWithXclip("after the stall");
        QTRY_COMPARE_WITH_TIMEOUT(tick(), QStringLiteral("after the stall"), 30000);
    }

    // With the history off nothing is asked of an owner; turned on, the
    // text copied meanwhile comes in at the next capture.
    void historyOffReadsNothing()
    {
        m_np.clipHistory.tab = 0;
        QSignalSpy told(m_clipboard.get(), &Clipboard::changed);
        XOwner owner;
        QVERIFY(owner.ok());
        owner.offer({ "while off", {} });
        QTRY_VERIFY_WITH_TIMEOUT(told.count() > 0, 10000);
        QVERIFY(owner.asked.isEmpty());
        m_np.clipHistory.tab = 2;
        QTRY_COMPARE_WITH_TIMEOUT(tick(), QStringLiteral("while off"), 10000);
    }

    void startOffer_data()
    {
        QTest::addColumn<bool>("history");
        QTest::newRow("history on") << true;
        QTest::newRow("history off") << false;
    }

    // The text on the clipboard at the start is never taken, and with the
    // history off not even read; with it on, the same text copied again is
    // not taken either.
    void startOffer()
    {
        QFETCH(bool, history);
        XOwner owner;
        QVERIFY(owner.ok());
        owner.offer({ "at start", {} });
        QTRY_COMPARE_WITH_TIMEOUT(test::ClipboardOwner(), owner.window(), 10000);
        freshHistory();
        m_np.clipHistory.tab = history ? 2 : 0;
        NoteClipboardAtStart(m_np, *m_clipboard);
        ReadClipboardAtStart(m_np, *m_clipboard);
        if (history)
            QTRY_VERIFY_WITH_TIMEOUT(owner.asked.contains(QStringLiteral("UTF8_STRING")), 10000);
        m_np.clipHistory.tab = 2;
        QTRY_COMPARE_WITH_TIMEOUT((tick(), m_np.session.lastClipText),
            history ? QStringLiteral("at start") : QString(), 10000);
        QCOMPARE(tick(), QString());
        QCOMPARE(owner.asked.contains(QStringLiteral("UTF8_STRING")), history);
        copyWithXclip("at start");
        copyWithXclip("new");
        QTRY_COMPARE_WITH_TIMEOUT(
            tick(), history ? QStringLiteral("new") : QStringLiteral("at start|new"), 10000);
    }
};

int main(int argc, char **argv)
{
    // An X server of the test's own; nothing of the machine's desktop is used.
    test::Daemon xvfb;
    xvfb.process()->setProcessChannelMode(QProcess::SeparateChannels);
    if (!xvfb.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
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
    qputenv("QT_QPA_PLATFORM", "xcb");
    int code = 0;
    {
        QApplication app(argc, argv);
        TestXSelection test;
        code = QTest::qExec(&test, argc, argv);
    }
    xvfb.stop();
    return code;
}

#include "tst_xselection.moc"
