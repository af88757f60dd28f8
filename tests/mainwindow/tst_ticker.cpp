// The tick: the clipboard capture and the timer's sleep.
#include "mainwindowfixture.h"

#include "mainwindow/sheetbox.h"
#include "mainwindow/trayicon.h"
#include "platform/minutesleeper.h"
#include "scheduler/datekeys.h"

#include <QTest>
#include <QTimer>

using namespace brevix;
using namespace brevix::test;

namespace
{

using Fixture = MainWindowFixture;

} // namespace

class TestTicker : public QObject
{
    Q_OBJECT
private slots:
    void clipboardHistory();
    void captureIsAnEditOfTheShownSheet();
    void captureIntoHiddenSheetFillsNoBox();
    void captureInTheTrayFillsNoBox();
    void clipboardReadOnlyAfterItsChanges();
    void hiddenWithNothingToWatchSleepsUntilTheMinute();
};

void TestTicker::clipboardHistory()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("work"));
    f.np.clipHistory.tab = 2;
    f.np.clipHistory.sound = true;
    f.start();
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.clipboard.setText(QStringLiteral("first copy"));
    f.window.tick();
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("first copy"));
    QCOMPARE(f.np.session.lastClipText, QStringLiteral("first copy"));
    QVERIFY(f.np.session.modified);
    QVERIFY(f.item("mnuSaveItem")->isChecked());
    QCOMPARE(f.beeper.beeps, 1);
    QVERIFY(f.beeper.kinds == QList<BeepKind> { BeepKind::Bell });
    // A secret text never enters the history.
    f.clipboard.setText(QStringLiteral("p4ssw0rd"));
    f.clipboard.secret = true;
    f.window.tick();
    QVERIFY(!f.np.sheets[1].text().contains(QStringLiteral("p4ssw0rd")));

    // The history sheet current and focused: a piece of it copied again is
    // not added; the box shows new entries at once.
    f.window.showTab(2);
    f.box()->setFocus();
    QVERIFY(f.box()->hasFocus());
    f.clipboard.setText(QStringLiteral("first"));
    f.window.tick();
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("first copy"));
    f.clipboard.setText(QStringLiteral("second"));
    f.window.tick();
    QVERIFY(f.box()->storedText().startsWith(QStringLiteral("second")));
    QCOMPARE(f.box()->storedText(), f.np.sheets[1].text());
    QCOMPARE(f.box()->selStart(), 0);
    QCOMPARE(f.box()->selLength(), 6);
}

void TestTicker::captureIsAnEditOfTheShownSheet()
{
    Fixture f;
    f.np.sheets[1].setText(QStringLiteral("old\r\nentry"));
    f.np.clipHistory.tab = 2;
    f.np.clipHistory.bottom = true;
    f.np.clipHistory.separator = QStringLiteral("\r\n");
    f.start();
    f.window.showTab(2);
    QTest::keyClicks(f.box(), QStringLiteral("x")); // typed: a first undo level
    const int fills = f.window.sheets().binding().fills();
    f.clipboard.setText(QStringLiteral("new"));
    f.window.tick();
    // The entry went in as an edit at the bottom, the box not refilled; it is
    // selected, and Undo takes away the entry, not the typing before it.
    QCOMPARE(f.window.sheets().binding().fills(), fills);
    QCOMPARE(f.box()->storedText(), QStringLiteral("xold\r\nentry\r\nnew"));
    QCOMPARE(f.np.sheets[1].text(), f.box()->storedText());
    QCOMPARE(f.box()->selStart(), 13);
    QCOMPARE(f.box()->selLength(), 3);
    QVERIFY(f.box()->canUndo());
    f.box()->undoLast();
    QCOMPARE(f.box()->storedText(), QStringLiteral("xold\r\nentry"));
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("xold\r\nentry"));
}

void TestTicker::captureIntoHiddenSheetFillsNoBox()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("work"));
    f.np.sheets[1].setText(QStringLiteral("history"));
    f.np.clipHistory.tab = 2;
    f.start();
    int changes = 0;
    for (int i = 0; i < 2; ++i)
        connect(f.window.sheets().box(i), &QPlainTextEdit::textChanged, this, [&] { ++changes; });
    const int fills = f.window.sheets().binding().fills();
    f.clipboard.setText(QStringLiteral("entry"));
    f.window.tick();
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("entry\r\n-+----+---------+----+-\r\nhistory"));
    QCOMPARE(changes, 0);
    QCOMPARE(f.window.sheets().binding().fills(), fills);
    QCOMPARE(f.box()->storedText(), QStringLiteral("work"));
}

void TestTicker::captureInTheTrayFillsNoBox()
{
    // The history sheet is the current one, the window hidden in the tray.
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("old"));
    f.np.clipHistory.tab = 1;
    f.np.clipHistory.bottom = true;
    f.np.clipHistory.separator = QStringLiteral("\r\n");
    f.start();
    f.item("mnuHideItem")->trigger();
    QVERIFY(!f.window.tray().windowShown());
    int changes = 0;
    for (int i = 0; i < 2; ++i)
        connect(f.window.sheets().box(i), &QPlainTextEdit::textChanged, this, [&] { ++changes; });
    const int fills = f.window.sheets().binding().fills();
    const QString line(20000, u'x');
    f.clipboard.setText(line);
    f.window.tick();
    f.clipboard.setText(QStringLiteral("second"));
    f.window.tick();
    const QString expected = QStringLiteral("old\r\n") + line + QStringLiteral("\r\nsecond");
    QCOMPARE(f.np.sheets[0].text(), expected);
    QCOMPARE(changes, 0);
    QCOMPARE(f.window.sheets().binding().fills(), fills);

    // Shown again, the box takes the sheet once, with the last entry selected.
    f.window.tray().activated(QSystemTrayIcon::Trigger);
    QVERIFY(f.window.tray().windowShown());
    QCOMPARE(f.window.sheets().binding().fills(), fills + 1);
    QVERIFY(f.window.sheets().boxLoaded());
    QCOMPARE(f.box()->storedText(), expected);
    QCOMPARE(f.box()->selStart(), expected.size() - 6);
    QCOMPARE(f.box()->selLength(), 6);
    QVERIFY(!f.item("mnuUndoItem")->isEnabled());
    // The sheet and its box are one again: typing reaches the sheet.
    QTest::keyClicks(f.box(), QStringLiteral("!"));
    QCOMPARE(f.np.sheets[0].text(), expected.left(expected.size() - 6) + QStringLiteral("!"));
}

void TestTicker::clipboardReadOnlyAfterItsChanges()
{
    Fixture f;
    f.clipboard.tellsChanges = true;
    f.np.clipHistory.tab = 2;
    f.np.clipHistory.sound = false;
    f.start();
    const int atStart = f.clipboard.reads;
    f.window.tick();
    f.window.tick();
    QCOMPARE(f.clipboard.reads, atStart);

    f.clipboard.setText(QStringLiteral("copied"));
    f.window.tick();
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("copied"));
    const int afterCopy = f.clipboard.reads;
    f.window.tick();
    QCOMPARE(f.clipboard.reads, afterCopy);

    // With the history off nothing is read; turned on, the text copied
    // meanwhile comes in at the next tick.
    f.np.clipHistory.tab = 0;
    f.clipboard.setText(QStringLiteral("while off"));
    f.window.tick();
    f.window.tick();
    QCOMPARE(f.clipboard.reads, afterCopy);
    f.np.clipHistory.tab = 2;
    f.window.tick();
    QVERIFY(f.np.sheets[1].text().startsWith(QStringLiteral("while off")));

    // A clipboard that does not tell is read at every tick.
    f.clipboard.tellsChanges = false;
    const int polled = f.clipboard.reads;
    f.window.tick();
    QVERIFY(f.clipboard.reads > polled);
}

void TestTicker::hiddenWithNothingToWatchSleepsUntilTheMinute()
{
    Fixture f;
    f.clipboard.tellsChanges = true;
    f.start();
    auto *timer = f.window.findChild<QTimer *>(QStringLiteral("tmrAlarm"));
    QVERIFY(timer);
    auto *sleeper = f.window.findChild<MinuteSleeper *>();
    QVERIFY(sleeper);
    // Asleep: no 666 ms tick, the wall clock's next minute awaited instead.
    const auto asleep = [&] { return !timer->isActive() && sleeper->sleeping(); };
    const auto ticking = [&] { return timer->interval() == 666 && !sleeper->sleeping(); };
    f.window.tick();
    QVERIFY(ticking()); // shown
    f.item("mnuHideItem")->trigger();
    QVERIFY(!f.window.tray().windowShown());
    f.window.tick();
    QVERIFY(asleep());

    // With a history, a clipboard change is caught within one tick; then it
    // sleeps again. Without one, a change does not wake it.
    f.clipboard.setText(QStringLiteral("not kept"));
    QVERIFY(asleep());
    f.np.clipHistory.tab = 1;
    f.clipboard.setText(QStringLiteral("copied"));
    QVERIFY(ticking());
    f.window.tick();
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("copied"));
    QVERIFY(asleep());

    // A clipboard that must be read to see keeps the ticks, with a history.
    f.clipboard.tellsChanges = false;
    f.window.tick();
    QVERIFY(ticking());
    f.np.clipHistory.tab = 0;
    f.window.tick();
    QVERIFY(asleep());

    // A clock set forward while it sleeps: the kernel's word wakes it for
    // the check at once, and it sleeps again.
    f.clock.set(f.clock.now().addSecs(600));
    emit sleeper->woke(true);
    QTRY_COMPARE(f.np.lastCheck, MinuteKey(f.clock.now()));
    QVERIFY(asleep());

    // Shown again, it ticks every 666 ms.
    f.window.bringForward();
    QTRY_VERIFY(ticking() && timer->isActive());
}

QTEST_MAIN(TestTicker)
#include "tst_ticker.moc"
