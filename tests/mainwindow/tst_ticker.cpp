// The tick: the clipboard capture and the timer's sleep.
#include "mainwindowfixture.h"

#include "mainwindow/sheetbox.h"
#include "mainwindow/toolbarbutton.h"
#include "mainwindow/trayicon.h"
#include "platform/clipboardoffer.h"
#include "platform/minutesleeper.h"
#include "scheduler/datekeys.h"
#include "texttools/findwindow.h"
#include "texttools/printdialog.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace brevix;
using namespace brevix::test;

namespace
{

using Fixture = MainWindowFixture;

// The find window and the print dialog on a Fixture's main window, for the
// commands a capture changes; nothing is printed.
struct TextWindows : PrinterSource {
    explicit TextWindows(Fixture &f)
        : find(f.np, f.prompter)
        , print(f.np, *this, f.prompter, f.beeper)
    {
        ProgramWindows windows { &f.repeat, &f.about, &f.alarm, &f.summation, &f.help, &f.options };
        windows.find = &find;
        windows.print = &print;
        f.window.attachWindows(windows);
    }
    std::unique_ptr<PrintDevice> defaultPrinter() override { return nullptr; }
    std::unique_ptr<PrintDevice> pdfFile(const QString &) override { return nullptr; }
    void seek(const QString &text, const QString &replacement)
    {
        find.findChild<QPlainTextEdit *>(QStringLiteral("txtTrova"))->setPlainText(text);
        find.findChild<QPlainTextEdit *>(QStringLiteral("txtSostituisci"))
            ->setPlainText(replacement);
    }
    QPushButton *button(const char *name) const
    {
        return find.findChild<QPushButton *>(QLatin1String(name));
    }

    FindWindow find;
    PrintDialog print;
};

} // namespace

class TestTicker : public QObject
{
    Q_OBJECT
private slots:
    void clipboardHistory();
    void captureIsAnEditOfTheShownSheet();
    void secretTakenBackLeavesNothingToUndo();
    void captureLeavesReplaceAsATypedEdit_data();
    void captureLeavesReplaceAsATypedEdit();
    void firstCaptureEnablesFindAndPrint_data();
    void firstCaptureEnablesFindAndPrint();
    void undoTakesTheEntryOutAsItsItemSays();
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
    QVERIFY(f.item("mnuUndoItem")->isEnabled());
    QVERIFY(f.box()->canUndo());
    f.box()->undoLast();
    QCOMPARE(f.box()->storedText(), QStringLiteral("xold\r\nentry"));
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("xold\r\nentry"));
}

namespace
{
// A desktop whose owners the test says may still mark their offers secret.
struct MarkingSource : OfferSource {
    void readPresent() override { }
    bool mayWithdraw(quint64 serial) const override { return pending.contains(serial); }
    QSet<quint64> pending;
};
} // namespace

// An entry whose owner marks it secret a moment later goes out of the shown
// history sheet again, and neither Undo nor its key can bring it back.
void TestTicker::secretTakenBackLeavesNothingToUndo()
{
    MarkingSource source;
    OfferedClipboard offers(nullptr, &source);
    Fixture f({}, &offers);
    f.np.sheets[1].setText(QStringLiteral("old"));
    f.np.clipHistory.tab = 2;
    f.np.clipHistory.bottom = true;
    f.np.clipHistory.separator = QStringLiteral("\r\n");
    f.np.clipHistory.sound = false;
    f.start();
    f.window.showTab(2);
    ClipboardOffer o;
    o.serial = 1;
    o.formats = { QStringLiteral("text/plain") };
    o.text = QStringLiteral("hunter2");
    source.pending.insert(o.serial);
    offers.takeOffer(o);
    f.window.tick();
    QCOMPARE(f.box()->storedText(), QStringLiteral("old\r\nhunter2"));
    QVERIFY(f.item("mnuUndoItem")->isEnabled());

    source.pending.remove(o.serial);
    offers.withdrawOffer(o.serial);
    f.window.tick();
    QCOMPARE(f.box()->storedText(), QStringLiteral("old"));
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("old"));
    QVERIFY(!f.item("mnuUndoItem")->isEnabled());
    QVERIFY(!f.box()->canUndo());
    QTest::keyClick(f.box(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.box()->storedText(), QStringLiteral("old"));
    QVERIFY(f.np.session.modified);
}

void TestTicker::captureLeavesReplaceAsATypedEdit_data()
{
    QTest::addColumn<int>("historyTab");
    QTest::addColumn<bool>("replaceReady"); // after the capture
    QTest::addColumn<QString>("shown"); // the current sheet after Replace
    QTest::addColumn<QString>("history"); // the history sheet after Replace
    const QString entry = QStringLiteral("new entry\r\n");
    // The entry selected is no longer the match: Replace goes off.
    QTest::newRow("into the shown sheet") << 1 << false << entry + QStringLiteral("a cat here")
                                          << entry + QStringLiteral("a cat here");
    // The match stays selected and is what Replace replaces.
    QTest::newRow("into another sheet")
        << 2 << true << QStringLiteral("a dog here") << QStringLiteral("new entry\r\nold");
}

void TestTicker::captureLeavesReplaceAsATypedEdit()
{
    QFETCH(int, historyTab);
    QFETCH(bool, replaceReady);
    QFETCH(QString, shown);
    QFETCH(QString, history);
    Fixture f;
    TextWindows w(f);
    f.np.sheets[0].setText(QStringLiteral("a cat here"));
    f.np.sheets[1].setText(QStringLiteral("old"));
    f.np.clipHistory.tab = historyTab;
    f.np.clipHistory.separator = QStringLiteral("\r\n");
    f.np.clipHistory.sound = false;
    f.start();
    f.item("mnuFindItem")->trigger();
    QVERIFY(w.find.isVisible());
    w.seek(QStringLiteral("cat"), QStringLiteral("dog"));
    w.button("cmdTrova")->click();
    QCOMPARE(f.box()->selStart(), 2);
    QVERIFY(w.button("cmdSostituisci")->isEnabled());

    f.clipboard.setText(QStringLiteral("new entry"));
    f.window.tick();
    QCOMPARE(f.np.sheets[size_t(historyTab - 1)].text().left(11), QStringLiteral("new entry\r\n"));
    QCOMPARE(w.button("cmdSostituisci")->isEnabled(), replaceReady);
    // The commands that need a selection follow the box at once.
    for (const char *name : { "mnuCutItem", "mnuCopyItem", "mnuDeleteItem", "mnuSortItem",
             "mnuTrosItem", "mnuSommaItem", "mnuSelectItem" })
        QVERIFY2(f.item(name)->isEnabled(), name);
    if (historyTab == 1) {
        QCOMPARE(f.box()->selStart(), 0);
        QCOMPARE(f.box()->selLength(), 9);
    }

    QTest::mouseClick(w.button("cmdSostituisci"), Qt::LeftButton);
    QCOMPARE(f.np.sheets[0].text(), shown);
    QCOMPARE(f.np.sheets[size_t(historyTab - 1)].text(), history);
}

void TestTicker::firstCaptureEnablesFindAndPrint_data()
{
    QTest::addColumn<int>("historyTab");
    QTest::addColumn<bool>("inTray");
    QTest::newRow("into the shown sheet") << 1 << false;
    QTest::newRow("into another sheet") << 2 << false;
    QTest::newRow("into the current sheet, the window in the tray") << 1 << true;
}

void TestTicker::firstCaptureEnablesFindAndPrint()
{
    QFETCH(int, historyTab);
    QFETCH(bool, inTray);
    Fixture f;
    TextWindows w(f);
    f.np.clipHistory.tab = historyTab;
    f.start();
    if (inTray)
        f.item("mnuHideItem")->trigger();
    const QList<QAction *> items { f.item("mnuFindItem"), f.item("mnuPrintItem") };
    for (const QAction *a : items)
        QVERIFY(!a->isEnabled());
    f.clipboard.setText(QStringLiteral("first"));
    f.window.tick();
    QCOMPARE(f.np.sheets[size_t(historyTab - 1)].text(), QStringLiteral("first"));
    for (const QAction *a : items)
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(f.window.menus().button(ButtonFind)->isEnabled());
}

void TestTicker::undoTakesTheEntryOutAsItsItemSays()
{
    Fixture f;
    f.clipboard.tellsChanges = true;
    f.np.sheets[0].setText(QStringLiteral("old"));
    f.np.clipHistory.tab = 1;
    f.np.clipHistory.bottom = true;
    f.np.clipHistory.separator = QStringLiteral("\r\n");
    f.np.clipHistory.sound = false;
    f.start();
    QVERIFY(!f.item("mnuUndoItem")->isEnabled());
    f.clipboard.setText(QStringLiteral("entry"));
    f.window.tick();
    const QString withEntry = QStringLiteral("old\r\nentry");
    QCOMPARE(f.np.sheets[0].text(), withEntry);
    // The entry is the box's last edit: the item and its key take it back.
    QVERIFY(f.item("mnuUndoItem")->isEnabled());
    QTest::keyClick(f.box(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("old"));
    QVERIFY(f.item("mnuUndoItem")->isEnabled());
    // The copy still on the clipboard does not come back...
    f.window.tick();
    f.clipboard.tellsChanges = false; // read at every tick
    f.window.tick();
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("old"));
    // ... but the same text copied anew does.
    f.clipboard.tellsChanges = true;
    f.clipboard.setText(QStringLiteral("entry"));
    f.window.tick();
    QCOMPARE(f.np.sheets[0].text(), withEntry);

    // Taken out and put back by a second Undo, it is the last text again:
    // copied once more it is not added twice.
    f.item("mnuUndoItem")->trigger();
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("old"));
    f.item("mnuUndoItem")->trigger();
    QCOMPARE(f.np.sheets[0].text(), withEntry);
    f.clipboard.setText(QStringLiteral("entry"));
    f.window.tick();
    QCOMPARE(f.np.sheets[0].text(), withEntry);

    // Typed over, the entry is no longer the box's last edit: the Undo that
    // brings it back is the typing's, and the entry is the last text still.
    QTest::keyClicks(f.box(), QStringLiteral("!"));
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("old\r\n!"));
    QTest::keyClick(f.box(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.np.sheets[0].text(), withEntry);
    f.clipboard.setText(QStringLiteral("entry"));
    f.window.tick();
    QCOMPARE(f.np.sheets[0].text(), withEntry);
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
