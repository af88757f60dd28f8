// The menus built from the table of commands, and the pop-up menus.
#include "mainwindowfixture.h"

#include "mainwindow/menus.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/tabstrip.h"
#include "mainwindow/toolbarbutton.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

using namespace brevix;
using namespace brevix::test;

namespace
{

using Fixture = MainWindowFixture;

} // namespace

// Checks the window's commands against a table of expected names, captions, shortcuts and states,
// then works the pop-up menus and the toolbar with simulated mouse, keyboard and screen reader
// calls. QTest calls the slot ending in _data first and runs menuTable once for each row it adds.
// Each run builds its own Fixture, so no change carries over to the next. Where a test needs a
// certain NotePad, it fills f.np first and calls f.start() after, as the first activation brings
// the sheets to the screen.
class TestMenus : public QObject
{
    Q_OBJECT
private slots:
    void menuTable_data();
    void menuTable();
    void popUpMenus();
    void toolBarButtonsAsButtons();
};

// Each row must stream its values in the order and with the types of the addColumn calls, and
// menuTable fetches them by the column names. A mismatch shows only when the test runs, since the
// compiler cannot see it.
void TestMenus::menuTable_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    const QString exitCaption = QStringLiteral("&Exit from \"Brevix by Quenbry\"");
    // command, name, caption, shortcut, enabled before the first activation. Items of
    // windows that do not exist yet stay disabled.
    const struct {
        Command command;
        const char *name, *caption, *shortcut;
        bool enabled;
    } rows[] = {
        { Command::Save, "mnuSaveItem", "&Save Changes NOW", "Ctrl+S", true },
        { Command::Restore, "mnuRestoreItem", "Restore a Bac&kup File...", "Ctrl+K", false },
        { Command::Statistics, "mnuStatItem", "Show NotePad Stat&istics...", "Ctrl+I", false },
        { Command::Print, "mnuPrintItem", "&Print the Contents of the Sheets...", "Ctrl+P", false },
        { Command::AlwaysOnTop, "mnuTopItem", "Al&ways on Top", "Ctrl+W", true },
        { Command::Hide, "mnuHideItem", "&Hide Brevix into the System Tray", "Ctrl+H", false },
        { Command::Undo, "mnuUndoItem", "&Undo the Last Action", "Ctrl+Z", false },
        { Command::Cut, "mnuCutItem", "Cut the Selected Te&xt", "Ctrl+X", false },
        { Command::Copy, "mnuCopyItem", "&Copy the Selected Text", "Ctrl+C", false },
        { Command::Paste, "mnuPasteItem", "&Paste the Copied Text", "Ctrl+V", false },
        { Command::Delete, "mnuDeleteItem", "&Delete the Selected Text", "Del", false },
        { Command::SelectAll, "mnuSelectItem", "Se&lect All the Text of the Current Sheet",
            "Ctrl+L", false },
        { Command::Sort, "mnuSortItem", "S&ort Selected Lines by Alphabetical Order", "Ctrl+O",
            false },
        { Command::SortReverse, "mnuTrosItem", "So&rt Selected Lines by Reverse Alphabetical Order",
            "Ctrl+R", false },
        { Command::Find, "mnuFindItem", "&Find && Replace a Text in the Sheets...", "Ctrl+F",
            false },
        { Command::FindNext, "mnuNextItem", "Find &Next Occurrence", "F3", false },
        { Command::Options, "mnuOptionsItem", "Customize Optio&ns of Brevix...", "Ctrl+N", true },
        { Command::ShiftLeft, "mnuSXItem", "Shift the Selected Ta&b to the Left", "Ctrl+B", false },
        { Command::ShiftRight, "mnuDXItem", "Shift the Selected Tab to the Ri&ght", "Ctrl+G",
            false },
        { Command::Alarm, "mnuAlarmItem", "&Alarm/Scheduler Settings...", "Ctrl+A", true },
        { Command::InsertDate, "mnuDateItem", "Insert Current &Date", "Ctrl+D", true },
        { Command::InsertDateYearFirst, "mnuDateRevItem", "Insert Current Date (&Upset)", "Ctrl+U",
            true },
        { Command::InsertTime, "mnuTimeItem", "Insert Current &Time", "Ctrl+T", true },
        { Command::Sum, "mnuSommaItem", "Su&m Up the Numbers in the Selected Columns", "Ctrl+M",
            false },
        { Command::HelpTopics, "mnuHelpItem", "&Brevix Help Topics...", "F1", true },
        { Command::HelpSearch, "mnuHSearchItem", "&Search for Help on...", "Shift+F1", true },
        { Command::HelpOnHelp, "mnuWinHelpItem", "&Using Brevix Help...", "Ctrl+Shift+F1", true },
        { Command::WhatsNew, "mnuHNewItem", "&What's New...", "Ctrl+F1", true },
        { Command::About, "mnuAboutItem", "&Informations About Brevix...", "F2", true },
        { Command::RenameTab, "mnuRenameTabItem", "Rena&me the Selected Tab...", "", true },
        { Command::TabScrollBar, "mnuHScrollBarItem",
            "Horizontal ScrollBar (Unlimited Lines, NO &WordWrap)", "", true },
        { Command::TabSortCases, "mnuCasesItem", "&Distinguish Upper and Lower Case while Sorting",
            "", true },
        { Command::TabStarting, "mnuStartingItem", "&Start with the Selected Tab", "", true },
        { Command::TabHistory, "mnuCBHistoryItem", "Store ClipBoard &History in the Selected Tab",
            "", true },
        { Command::TabHistoryBottom, "mnuBottomItem",
            "Add New Entries at the &Bottom of the History", "", true },
        { Command::TabShiftLeft, "mnuPSXItem", "Shift the Selected Tab to the &Left", "", false },
        { Command::TabShiftRight, "mnuPDXItem", "Shift the Selected Tab to the &Right", "", false },
        { Command::TabProperties, "mnuTabOptionsItem", "Sh&ow NotePad Properties...", "", true },
        { Command::TabStatistics, "mnuPStatItem", "Show NotePad S&tatistics...", "", false },
        { Command::TabPrint, "mnuPPrintItem", "&Print the Contents of the Sheets...", "", false },
        { Command::TabFindNext, "mnuPNextItem", "Find &Next Occurrence", "", false },
        { Command::TabCancel, "mnuCancelItem", "&Cancel", "", true },
        { Command::ToolBarBottom, "mnu2BottomItem", "Put the ToolBar at the &Bottom of the Window",
            "", true },
        { Command::ToolBarPicture, "mnu2PictureItem", "Show Button &Picture", "", true },
        { Command::ToolBarText, "mnu2TextItem", "Show Button &Text", "", true },
        { Command::ToolBarCancel, "mnu2CancelItem", "&Cancel", "", true },
        { Command::NextSheet, "keyNextSheet", "Next Sheet", "Ctrl+PgDown, Ctrl+Tab", false },
        { Command::PreviousSheet, "keyPreviousSheet", "Previous Sheet", "Ctrl+PgUp, Ctrl+Shift+Tab",
            false },
    };
    // The item's name doubles as the row's tag, so a failure names the item and one row can be run
    // alone, as in menuTable:mnuFindItem.
    for (const auto &r : rows)
        QTest::newRow(r.name) << r.command << QString::fromLatin1(r.name)
                              << QString::fromLatin1(r.caption) << QString::fromLatin1(r.shortcut)
                              << r.enabled;
    QTest::newRow("mnuExitItem") << Command::Exit << QStringLiteral("mnuExitItem") << exitCaption
                                 << QStringLiteral("Ctrl+E") << true;
}

void TestMenus::menuTable()
{
    QFETCH(Command, command);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    // There is no f.start() here: the enabled column describes the window before its first
    // activation, which would for instance enable mnuHideItem and fail its row.
    Fixture f;
    QAction *a = f.item(name.toLatin1().constData());
    QVERIFY2(a, qPrintable(name));
    // The command reaches the item of that name, and no other.
    QCOMPARE(f.window.menus().item(command), a);
    // text() gives the raw caption: a single & marks the Alt letter and && stands for one shown
    // ampersand, so "&Find && Replace a Text in the Sheets..." must match with both.
    QCOMPARE(a->text(), caption);
    QStringList keys;
    // PortableText spells the keys the same whatever the platform and language. Two shortcuts of
    // one item are joined in their order: keyNextSheet must give "Ctrl+PgDown, Ctrl+Tab", so
    // swapping them fails too.
    for (const QKeySequence &k : a->shortcuts())
        keys << k.toString(QKeySequence::PortableText);
    QCOMPARE(keys.join(QStringLiteral(", ")), shortcut);
    QCOMPARE(a->isEnabled(), enabled);
    // The toolbar flags' check marks come from the settings (the defaults here).
    QCOMPARE(a->isChecked(),
        name.startsWith(QLatin1String("mnu2")) && name != QLatin1String("mnu2CancelItem"));

    // The menu bar in its order, titles with their spaces.
    QStringList titles;
    for (QAction *m : f.window.menuBar()->actions())
        titles << m->text();
    // The outer parentheses keep the commas of the list from being read as further arguments of
    // the macro.
    QCOMPARE(titles,
        (QStringList { QStringLiteral(" &File "), QStringLiteral(" &Edit "),
            QStringLiteral(" &Tools "), QStringLiteral(" &Help ") }));
}

void TestMenus::popUpMenus()
{
    Fixture f;
    // Only sheet 1 is given the flag and made current, while the right press lands on tab 4, so a
    // checked item shows that the menu was filled from the current sheet.
    f.np.sheets[1].sortCases = true;
    f.np.currentSheet = 1;
    f.start();
    QTabBar *bar = f.window.sheets().tabStrip()->tabBar();

    // A right press on another tab opens the menu for the current sheet and
    // leaves the selection where it was.
    bool casesChecked = false;
    // The open menu runs its own event loop inside mousePress, which returns only once the menu is
    // closed. The timer must therefore be running before the press: it ticks in that loop, reads
    // the check mark while the menu is open and closes it. Without it the test would hang.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (QApplication::activePopupWidget() == f.window.menus().tabMenu()) {
            poll.stop();
            casesChecked = f.item("mnuCasesItem")->isChecked();
            f.window.menus().tabMenu()->close();
        }
    });
    poll.start(10);
    QTest::mousePress(bar, Qt::RightButton, {}, bar->tabRect(4).center());
    QVERIFY(casesChecked);
    QCOMPARE(bar->currentIndex(), 1);
    QVERIFY(!f.window.sheets().suppressActivate);

    // The panel around the boxes is the strip too: a right press opens the
    // same menu, a left press holds the box until the release.
    TabStrip *strip = f.window.sheets().tabStrip();
    const QPoint panel(3, strip->height() - 3);
    // The flag is still true from the first menu and the lambda has stopped the timer, so both are
    // set anew; otherwise the old value would pass the check and nothing would close the menu.
    casesChecked = false;
    poll.start(10);
    QTest::mousePress(strip, Qt::RightButton, {}, panel);
    QVERIFY(casesChecked);
    QVERIFY(!f.window.sheets().suppressActivate);
    QTest::mousePress(strip, Qt::LeftButton, {}, panel);
    QVERIFY(f.window.sheets().suppressActivate);
    QVERIFY(!f.box()->isEnabled());
    QTest::mouseRelease(strip, Qt::LeftButton, {}, panel);
    QVERIFY(!f.window.sheets().suppressActivate);
    QVERIFY(f.box()->isEnabled());

    // A tab chosen with the mouse hands the keyboard to its sheet: what is
    // typed next goes into it.
    f.window.activateWindow();
    // A widget has the focus only in the active window, so the hasFocus() checks below need the
    // window active first.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTest::mousePress(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    QVERIFY(bar->hasFocus());
    QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    QCOMPARE(f.np.currentSheet, 3);
    QTRY_VERIFY(f.box()->hasFocus());
    // The keys go to whichever widget has the focus, not to f.box(), so text arriving in sheet 3
    // shows where the keyboard really went.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
    QVERIFY(f.np.sheets[3].text().contains(QStringLiteral("typed")));

    // The toolbar's menu: on a button, in a gap between the groups, not above.
    // The menu runs inside the press; once no pop-up is open the press is over.
    bool opened = false;
    // Unlike poll, this timer is not stopped by its lambda: it ticks on after a press, so it would
    // also catch a menu that opens late, and runs until p.stop().
    QTimer p;
    connect(&p, &QTimer::timeout, this, [&] {
        if (QApplication::activePopupWidget() == f.window.menus().toolBarMenu()) {
            opened = true;
            f.window.menus().toolBarMenu()->close();
        }
    });
    auto pressAt = [&](QWidget *on, QPoint at) {
        opened = false;
        p.start(10);
        QTest::mousePress(on, Qt::RightButton, {}, at);
    };
    // geometry() is in the coordinates of a button's parent, and the presses in the gap use it on
    // client, so the points fit only while the buttons are direct children of the central widget.
    QWidget *client = f.window.centralWidget();
    const QRect find = f.window.menus().button(ButtonFind)->geometry();
    const QRect options = f.window.menus().button(ButtonOptions)->geometry();
    pressAt(f.window.menus().button(ButtonHelp), QPoint(5, 5));
    QTRY_VERIFY(opened);
    QVERIFY(!f.window.menus().button(ButtonSort)->isEnabled()); // a disabled one too
    pressAt(f.window.menus().button(ButtonSort), QPoint(5, 5));
    QTRY_VERIFY(opened);
    // The middle of the gap: with Find ending at x 199 and Options beginning at 210 it is 409 / 2
    // = 204, on neither button.
    pressAt(client, QPoint((find.right() + options.left()) / 2, find.center().y()));
    QTRY_VERIFY(opened);
    // The same x as before but 3 pixels above the buttons' top edge, so only the height decides
    // between a menu and none.
    pressAt(client, QPoint((find.right() + options.left()) / 2, find.top() - 3));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(!opened);
    p.stop();
}

// A screen reader hears the toolbar's buttons as push buttons, a two-state one
// pressed while its command runs, and presses them; Tab reaches them and
// Space runs their command.
void TestMenus::toolBarButtonsAsButtons()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("b\r\na"));
    f.start();
    ToolBarButton *exit = f.window.menus().button(ButtonExit);
    // Qt caches the interface and owns it, so the test must not delete it. state() is asked afresh
    // for each check, as it describes the moment of the call.
    QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(exit);
    QVERIFY(heard);
    QCOMPARE(heard->role(), QAccessible::Button);
    QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Exit"));
    QVERIFY(!heard->state().pressed);
    QVERIFY(!heard->state().checkable);
    bool pressedWhileAsked = false;
    // Runs while the question raised by Exit is open, when the command is still under way. The
    // variable starts false, so the check below also fails if no question is asked.
    f.prompter.whileShown = [&] { pressedWhileAsked = heard->state().pressed; };
    // Answering No keeps the program running: f.ended stays 0 and the window serves the rest of
    // the test.
    f.prompter.answers = { Answer::No };
    QVERIFY(heard->actionInterface());
    heard->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(pressedWhileAsked);
    QCOMPARE(f.ended, 0);
    QVERIFY(!heard->state().pressed);

    ToolBarButton *sort = f.window.menus().button(ButtonSort);
    // TabFocus accepts the Tab key but not a click, so clicking the button leaves the keyboard in
    // the sheet.
    QCOMPARE(sort->focusPolicy(), Qt::TabFocus);
    QCOMPARE(QAccessible::queryAccessibleInterface(sort)->role(), QAccessible::Button);
    QCOMPARE(QAccessible::queryAccessibleInterface(f.window.menus().button(ButtonTros))
                 ->text(QAccessible::Name),
        QStringLiteral("Sort Z to A"));
    // Selects both lines for the sort; the selection has to outlast the move of the focus from the
    // box to the button.
    f.item("mnuSelectItem")->trigger();
    sort->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sort, Qt::Key_Space);
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("a\r\nb"));
}

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
