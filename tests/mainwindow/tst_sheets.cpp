// The sheets behind their tabs: the change handling, the selection rule, and the
// commands of the tab strip's menu.
#include "mainwindowfixture.h"

#include "mainwindow/menus.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/tabstrip.h"
#include "mainwindow/toolbarbutton.h"
#include "notepad/alarm.h"

#include <QTest>

using namespace brevix;
using namespace brevix::test;

namespace
{

using Fixture = MainWindowFixture;

// The head replaces as many characters at the start of the alarm's line, so whatever follows keeps
// its column: " ON" overwrites the first 3 characters, "Delayed" the first 7. The sheet number
// counts from 1, unlike the index into np.sheets.
Alarm Line(const QString &head, int sheet)
{
    // An alarm whose Show field refers to a sheet.
    Alarm a = Alarm::newAt(QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
    a.showSheet(sheet, QStringLiteral("x"));
    return Alarm::fromLine(head + a.line().mid(head.size()));
}

} // namespace

// Most tests fill f.np first, call f.start() to bring up the window on it, then act through keys,
// menu items or buttons and compare the NotePad with what the window shows. Indexes into
// np.sheets, currentSheet and the tab bar count from 0; startingTab, clipHistory.tab and the sheet
// of an alarm count from 1.
class TestSheets : public QObject
{
    Q_OBJECT
private slots:
    void findAndPrintAvailability();
    void selectionDependentItems();
    void shiftSheetRight();
    void sheetKeys();
    void rename_data();
    void rename();
    void scrollBarToggleKeepsTextAndSelection();
};

// Find is available as long as some sheet has text. The test starts with empty sheets, so one
// typed letter turns it on and deleting that letter turns it off again.
void TestSheets::findAndPrintAvailability()
{
    Fixture f;
    f.start();
    QVERIFY(!f.window.menus().findAvailable());
    QTest::keyClicks(f.box(), QStringLiteral("a"));
    QVERIFY(f.window.menus().findAvailable());
    QVERIFY(f.np.session.modified);
    QVERIFY(f.item("mnuSaveItem")->isChecked());
    QVERIFY(f.item("mnuUndoItem")->isEnabled());
    QTest::keyClick(f.box(), Qt::Key_Backspace);
    QVERIFY(!f.window.menus().findAvailable());

    // Another sheet's text keeps them available.
    f.np.sheets[4].setText(QStringLiteral("kept"));
    // Typing and deleting makes the window go through the change handling again with the current
    // sheet empty at the end, so only the text of sheets[4] can keep Find available.
    QTest::keyClicks(f.box(), QStringLiteral("b"));
    QTest::keyClick(f.box(), Qt::Key_Backspace);
    QVERIFY(f.window.menus().findAvailable());
}

void TestSheets::selectionDependentItems()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("one\r\ntwo"));
    f.start();
    const char *eight[] = { "mnuSortItem", "mnuTrosItem", "mnuCutItem", "mnuSommaItem",
        "mnuCopyItem", "mnuDeleteItem" };
    QVERIFY(f.item("mnuSelectItem")->isEnabled());
    // Once the whole text is selected there is nothing more to select, so the item disables itself
    // while the commands that work on a selection become enabled.
    f.item("mnuSelectItem")->trigger();
    QVERIFY(!f.item("mnuSelectItem")->isEnabled());
    for (const char *n : eight)
        QVERIFY2(f.item(n)->isEnabled(), n);
    QVERIFY(f.window.menus().button(ButtonSort)->isEnabled());
    // "one" and "two" are 3 characters each and CR LF counts as 2, which makes 8.
    QCOMPARE(f.box()->selLength(), 8);

    // Left without Shift drops the selection, which must reverse each of the states checked above.
    QTest::keyClick(f.box(), Qt::Key_Left);
    for (const char *n : eight)
        QVERIFY2(!f.item(n)->isEnabled(), n);
    QVERIFY(!f.window.menus().button(ButtonTros)->isEnabled());
    QVERIFY(f.item("mnuSelectItem")->isEnabled());

    // F3 leaves SheetTouched alone; any other key sets it.
    f.window.sheets().sheetTouched = false;
    QTest::keyClick(f.box(), Qt::Key_F3);
    QVERIFY(!f.window.sheets().sheetTouched);
    QTest::keyClick(f.box(), Qt::Key_Right);
    QVERIFY(f.window.sheets().sheetTouched);
}

// Moving a sheet right exchanges it with its neighbour, and whatever refers to either sheet by
// number must follow. Here index 2 and index 3 change places, so references to sheet 3 become 4,
// those to 4 become 3, and 5 stays.
void TestSheets::shiftSheetRight()
{
    Fixture f;
    for (int i = 0; i < 7; ++i) {
        f.np.sheets[size_t(i)].caption = QStringLiteral("Tab %1").arg(i + 1);
        f.np.sheets[size_t(i)].setText(QStringLiteral("text %1").arg(i + 1));
    }
    // Only the moved sheet gets a horizontal scroll bar and a font size of 14, so a look left
    // behind at the old index would show up below.
    f.np.sheets[2].look.scrollBarX = 1;
    f.np.sheets[2].look.fontSize = 14;
    f.np.settings.startingTab = 3;
    f.np.clipHistory.tab = 4;
    // One alarm for each sheet of the exchange and one outside it; the delayed list is separate
    // and has to be renumbered too.
    f.np.alarms.ordinary() = { Line(QStringLiteral(" ON"), 3), Line(QStringLiteral(" ON"), 4),
        Line(QStringLiteral(" ON"), 5) };
    f.np.alarms.delayed() = { Line(QStringLiteral("Delayed"), 4) };
    f.np.currentSheet = 2;
    f.start();
    // Filling the NotePad and starting must not count as a change, otherwise the check for
    // modified after the move would prove nothing.
    QVERIFY(!f.np.session.modified);

    f.window.menus().button(ButtonDX)->commandRequested();
    QCOMPARE(f.np.currentSheet, 3);
    QTabBar *bar = f.window.sheets().tabStrip()->tabBar();
    QCOMPARE(bar->currentIndex(), 3);
    QCOMPARE(bar->tabText(2), QStringLiteral("Tab 4"));
    QCOMPARE(bar->tabText(3), QStringLiteral("Tab 3"));
    QCOMPARE(f.np.sheets[3].text(), QStringLiteral("text 3"));
    QCOMPARE(f.np.sheets[2].text(), QStringLiteral("text 4"));
    // The moved sheet shows in its own box with its own look.
    QCOMPARE(f.window.sheets().currentBox(), f.window.sheets().box(1));
    QCOMPARE(f.box()->storedText(), QStringLiteral("text 3"));
    QCOMPARE(f.box()->font().pointSizeF(), 14.0);
    QVERIFY(!f.window.sheets().box(0)->isVisible());
    QCOMPARE(f.np.alarms.ordinary()[0].sheet(), 4);
    QCOMPARE(f.np.alarms.ordinary()[1].sheet(), 3);
    QCOMPARE(f.np.alarms.ordinary()[2].sheet(), 5);
    QCOMPARE(f.np.alarms.delayed()[0].sheet(), 3);
    // The starting tab was the moved sheet and goes from 3 to 4; the history tab was the neighbour
    // and goes from 4 to 3.
    QCOMPARE(f.np.settings.startingTab, 4);
    QCOMPARE(f.np.clipHistory.tab, 3);
    QVERIFY(f.np.session.modified);
    QVERIFY(f.item("mnuSaveItem")->isChecked());
    QVERIFY(f.item("mnuHideItem")->isEnabled());
    QVERIFY(f.item("mnuSXItem")->isEnabled());
}

// Ctrl+PgDn and Ctrl+Tab go to the next sheet, Ctrl+PgUp and Ctrl+Shift+Tab
// to the previous one, round at the ends; the keyboard stays in the sheet,
// and no key reaches its text.
void TestSheets::sheetKeys()
{
    Fixture f;
    f.np.settings.numberOfSheets = 3;
    for (int i = 0; i < 3; ++i)
        f.np.sheets[size_t(i)].setText(QStringLiteral("text %1").arg(i + 1));
    f.start();
    // The keys are sent to the application's focus widget, which exists only while one of its
    // windows is active.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTabBar *bar = f.window.sheets().tabStrip()->tabBar();
    // Each press continues from the sheet the one before it reached, so the order of the rows
    // matters. From sheet 0 the path is 1, 2, round to 0, round back to 2, then 1 and 0. Shift+Tab
    // can arrive as Key_Backtab or as Key_Tab with Shift, so both forms are pressed.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int sheet;
    } presses[] = {
        { Qt::Key_PageDown, Qt::ControlModifier, 1 },
        { Qt::Key_Tab, Qt::ControlModifier, 2 },
        { Qt::Key_Tab, Qt::ControlModifier, 0 },
        { Qt::Key_PageUp, Qt::ControlModifier, 2 },
        { Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1 },
        { Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 0 },
    };
    for (const auto &p : presses) {
        QTest::keyClick(QApplication::focusWidget(), p.key, p.modifiers);
        QCOMPARE(f.np.currentSheet, p.sheet);
        QCOMPARE(bar->currentIndex(), p.sheet);
        QCOMPARE(QApplication::focusWidget(), f.box());
        // The stored text also shows that neither a tab character nor anything else of the key
        // press was typed into the sheet.
        QCOMPARE(f.box()->storedText(), QStringLiteral("text %1").arg(p.sheet + 1));
    }
    // From the tab strip too.
    bar->setFocus();
    // The presses above ended on sheet 0, so the next sheet is 1, and the focus must move from the
    // strip to its box.
    QTest::keyClick(bar, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(f.np.currentSheet, 1);
    QCOMPARE(QApplication::focusWidget(), f.box());
    QVERIFY(!f.np.session.modified);

    // With one sheet the keys do nothing.
    f.np.settings.numberOfSheets = 1;
    f.np.currentSheet = 0;
    f.np.session.justLoaded = true;
    f.window.notePadReplaced();
    f.window.activationRefresh();
    for (const auto &p : presses) {
        QTest::keyClick(f.box(), p.key, p.modifiers);
        QCOMPARE(f.np.currentSheet, 0);
        QCOMPARE(f.box()->storedText(), QStringLiteral("text 1"));
    }
}

// A caption may have 64 characters: the 65th is cut off with one beep and the rest is still taken.
// An optional without a value stands for a cancelled prompt, one holding an empty string for an
// empty answer; both keep the old caption and leave the NotePad unmodified. Each value is spelled
// as std::optional<QString> because Qt Test requires the exact type of the column.
void TestSheets::rename_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("modified");
    QTest::newRow("64") << std::optional<QString>(QString(64, u'a')) << QString(64, u'a') << 0
                        << true;
    QTest::newRow("65") << std::optional<QString>(QString(64, u'b') + u'c') << QString(64, u'b')
                        << 1 << true;
    QTest::newRow("spaces kept") << std::optional<QString>(QStringLiteral(" x "))
                                 << QStringLiteral(" x ") << 0 << true;
    QTest::newRow("cancel") << std::optional<QString>() << QStringLiteral("old") << 0 << false;
    QTest::newRow("empty") << std::optional<QString>(QString()) << QStringLiteral("old") << 0
                           << false;
}

void TestSheets::rename()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, caption);
    QFETCH(int, beeps);
    QFETCH(bool, modified);
    Fixture f;
    f.np.sheets[2].caption = QStringLiteral("old");
    f.np.currentSheet = 2;
    f.start();
    // The answer must be queued before the trigger, since the prompt is asked and answered within
    // it.
    f.prompter.inputAnswers.push_back(answer);
    f.item("mnuRenameTabItem")->trigger();
    QCOMPARE(f.prompter.inputs.size(), 1);
    QCOMPARE(f.prompter.inputs[0].first, QStringLiteral("Insert New Caption (Max 64 Chars):"));
    QCOMPARE(f.prompter.inputs[0].second, QStringLiteral("Brevix - Change the 3-rd Tab Caption"));
    QCOMPARE(f.window.sheets().tabStrip()->tabBar()->tabText(2), caption);
    QCOMPARE(f.np.sheets[2].caption, caption);
    QCOMPARE(f.beeper.beeps, beeps);
    QCOMPARE(f.np.session.modified, modified);
}

// Switching the horizontal scroll bar moves the sheet between box(0), which wraps, and box(1),
// which scrolls. Text and selection have to be carried over, including an edit made just before.
void TestSheets::scrollBarToggleKeepsTextAndSelection()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("a long line\r\nsecond"));
    f.start();
    QTest::keyClicks(f.box(), QStringLiteral("x"));
    // With the typed x the first line has 12 characters, and CR LF brings the start of "second" to
    // 14, so "sec" is selected.
    f.box()->setSelection(14, 3);
    f.item("mnuHScrollBarItem")->trigger();
    QCOMPARE(f.np.sheets[0].look.scrollBarX, 1);
    QCOMPARE(f.window.sheets().currentBox(), f.window.sheets().box(1));
    QVERIFY(f.window.sheets().box(1)->isVisible());
    QVERIFY(!f.window.sheets().box(0)->isVisible());
    QCOMPARE(f.box()->storedText(), QStringLiteral("xa long line\r\nsecond"));
    QCOMPARE(f.box()->selStart(), 14);
    QCOMPARE(f.box()->selLength(), 3);
    QVERIFY(f.np.session.modified);
    f.item("mnuHScrollBarItem")->trigger();
    QCOMPARE(f.window.sheets().currentBox(), f.window.sheets().box(0));
    QCOMPARE(f.box()->storedText(), QStringLiteral("xa long line\r\nsecond"));

    // The starting-tab toggle on the starting tab clears it.
    f.item("mnuStartingItem")->trigger();
    QCOMPARE(f.np.settings.startingTab, 1);
    // The items are triggered without opening the menu, so prepareTabMenu is called by hand to
    // bring their checked and enabled states up to date.
    f.window.menus().prepareTabMenu();
    QVERIFY(f.item("mnuStartingItem")->isChecked());
    f.item("mnuStartingItem")->trigger();
    // Zero means that no starting tab is set, as sheets count from 1 here.
    QCOMPARE(f.np.settings.startingTab, 0);
    // The history toggles.
    f.window.menus().prepareTabMenu();
    QVERIFY(!f.item("mnuBottomItem")->isEnabled());
    f.item("mnuCBHistoryItem")->trigger();
    QCOMPARE(f.np.clipHistory.tab, 1);
    f.window.menus().prepareTabMenu();
    QVERIFY(f.item("mnuBottomItem")->isEnabled());
}

QTEST_MAIN(TestSheets)
#include "tst_sheets.moc"
