// The enable and check rules of the main window's commands, without a
// window: rows of a moment, the NotePad and the facts, and what the
// commands show after it.
#include "mainwindow/commandstates.h"
#include "notepad/alarm.h"
#include "notepad/notepad.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace brevix;

namespace
{

using C = Command;
using E = CommandEvent;

// A moment: the NotePad, the facts, and the states before it.
struct Given {
    // The rows count on the defaults: seven sheets, the first one current, no text in them. A row
    // changes only what its case needs.
    NotePad np;
    // Replaced with AllWindows() before a row's own changes run, so a row states only how its
    // facts differ from an idle program with every window there.
    CommandFacts facts;
    // The rules that wait for their moment hand these states on. After a Refresh, a command under
    // such a rule still shows what stands here.
    CommandStates before = InitialCommandStates();
};

// What one command must show afterwards; an unset field is not looked at.
struct Expect {
    Command command;
    // Optional, because false is a real expectation: empty means the field is not compared, while
    // a held false means the command has to be off.
    std::optional<bool> enabled;
    std::optional<bool> checked = {};
    std::optional<bool> down = {};
};
// Fills the first field after the command and leaves the other two empty, so a row that says On
// says nothing about the check mark.
Expect On(Command c)
{
    return { c, true };
}
Expect Off(Command c)
{
    return { c, false };
}
// Leaves enabled empty. A row that cares about both lists the command twice, as the history sheet
// row does with TabHistoryBottom.
Expect Checked(Command c, bool checked = true)
{
    return { c, {}, checked };
}
// The two empty braces skip enabled and checked, so the position of the fields in Expect matters
// here.
Expect Down(Command c, bool down = true)
{
    return { c, {}, {}, down };
}

// Every window there, the window idle.
CommandFacts AllWindows()
{
    // What is not set below keeps its default: an empty box, nothing selected, no text on the
    // clipboard, no backup file. That is why Restore is expected off even though its window is
    // there.
    CommandFacts f;
    f.idle = true;
    f.aboutWindow = f.alarmEditor = f.findWindow = f.helpWindow = f.optionsWindow = true;
    f.printWindow = f.restoreWindow = f.statisticsWindow = true;
    return f;
}

// The time is fixed and plays no part in the expectations; the rows with alarms look at the Alarm
// check mark, which turns on the status alone.
Alarm AlarmLine(bool on)
{
    Alarm a = Alarm::newAt(QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
    a.setStatus(on ? Alarm::Status::On : Alarm::Status::Off);
    return a;
}

// These go on and off together with a selection. SelectAll is left out because it goes its own
// way: with 5 of 5 characters selected these six are on and SelectAll is off.
constexpr std::initializer_list<Command> SelectionCommands
    = { C::Sort, C::SortReverse, C::Cut, C::Sum, C::Copy, C::Delete };

// The expectations, and the same state for each of the commands.
std::vector<Expect> Plus(
    std::vector<Expect> e, std::initializer_list<Command> commands, bool enabled)
{
    // Only the command and enabled are filled, so the added entries compare nothing else. Plus({
    // On(C::SelectAll) }, SelectionCommands, false) gives seven expectations: one on and six off.
    for (Command c : commands)
        e.push_back({ c, enabled });
    return e;
}

// One case of the table: given prepares the moment, event is applied to it, and expect is compared
// with the outcome. Commands not named in expect may show anything.
struct Row {
    const char *name;
    CommandEvent event;
    // Gets a Given that already holds the defaults and all windows, and edits it in place before
    // the event is applied.
    std::function<void(Given &)> given;
    std::vector<Expect> expect;
};

// The test's data function and the test itself both read this table, and only a row's index passes
// between them. They must therefore see the same rows in the same order.
const std::vector<Row> &Rows()
{
    // Built on the first call and kept until the program ends, so the references handed out and
    // the name pointers given to QTest stay valid.
    static const std::vector<Row> rows = {
        // The activation refresh.
        { "activation: an empty NotePad", E::Activation, [](Given &) {},
            { Off(C::Find), Off(C::Print), Off(C::Paste), On(C::Hide), Off(C::SelectAll),
                Off(C::Cut), Checked(C::Alarm, false) } },
        { "activation: a sheet with text", E::Activation,
            [](Given &g) { g.np.sheets[4].setText(QStringLiteral("x")); },
            { On(C::Find), On(C::Print) } },
        { "activation: find needs its window, print its own", E::Activation,
            [](Given &g) {
                // The text goes into the sheet while facts.textLength stays 0. On activation Print
                // still comes on, so the sheets count there and not just the box.
                g.np.sheets[0].setText(QStringLiteral("x"));
                g.facts.findWindow = false;
            },
            { Off(C::Find), On(C::Print) } },
        { "activation: text on the clipboard", E::Activation,
            [](Given &g) { g.facts.clipboardHasText = true; }, { On(C::Paste) } },
        { "activation: the first of seven sheets", E::Activation, [](Given &) {},
            { Off(C::ShiftLeft), Off(C::TabShiftLeft), On(C::ShiftRight), On(C::TabShiftRight) } },
        { "activation: the last sheet", E::Activation, [](Given &g) { g.np.currentSheet = 6; },
            { On(C::ShiftLeft), On(C::TabShiftLeft), Off(C::ShiftRight), Off(C::TabShiftRight) } },
        { "activation: one sheet", E::Activation,
            [](Given &g) { g.np.settings.numberOfSheets = 1; },
            { Off(C::ShiftLeft), Off(C::ShiftRight) } },
        { "activation: an alarm on", E::Activation,
            [](Given &g) {
                // One alarm on among several is enough for the check mark; the first line being
                // off does not decide it. The next row has the same two lines, both off, and no
                // mark.
                g.np.alarms.ordinary() = { AlarmLine(false), AlarmLine(true) };
            },
            { Checked(C::Alarm) } },
        { "activation: every ordinary alarm off", E::Activation,
            [](Given &g) {
                g.np.alarms.ordinary() = { AlarmLine(false), AlarmLine(false) };
            },
            { Checked(C::Alarm, false) } },

        // The selection rule.
        { "caret without a selection", E::SelectionMoved, [](Given &g) { g.facts.textLength = 5; },
            Plus({ On(C::SelectAll) }, SelectionCommands, false) },
        { "part of the text selected", E::SelectionMoved,
            [](Given &g) {
                // 2 of 5 characters: there is something to cut or sort, and still something left
                // to select, so SelectAll stays on beside the six.
                g.facts.textLength = 5;
                g.facts.selectionLength = 2;
            },
            Plus({ On(C::SelectAll) }, SelectionCommands, true) },
        { "the whole text selected", E::SelectionMoved,
            [](Given &g) {
                // 5 of 5 characters: nothing more can be selected, so SelectAll goes off while the
                // six stay on.
                g.facts.textLength = 5;
                g.facts.selectionLength = 5;
            },
            Plus({ Off(C::SelectAll) }, SelectionCommands, true) },
        { "an empty box", E::SelectionMoved, [](Given &) {},
            Plus({ Off(C::SelectAll) }, SelectionCommands, false) },

        // The change handling: find and print follow from what they were.
        { "the first character typed into an empty NotePad", E::TextEdited,
            [](Given &g) { g.facts.textLength = 1; },
            { On(C::Find), On(C::Print), On(C::Undo), On(C::SelectAll) } },
        { "the last character deleted, no other text", E::TextEdited,
            [](Given &g) { g.before.textToFind = true; },
            { Off(C::Find), Off(C::Print), On(C::Undo) } },
        { "a sheet emptied while another has text", E::TextEdited,
            [](Given &g) {
                // Find was on before and the box is now empty, so the other sheets decide, and
                // sheet 3 keeps it on. The next row has the same sheet text but textToFind still
                // false, and there Find stays off.
                g.before.textToFind = true;
                g.np.sheets[3].setText(QStringLiteral("kept"));
            },
            { On(C::Find), On(C::Print) } },
        { "an empty box changed, find off: the other sheets are not looked at", E::TextChanged,
            [](Given &g) { g.np.sheets[3].setText(QStringLiteral("kept")); }, { Off(C::Find) } },
        { "a change equal to the sheet's text brings no Undo", E::TextChanged,
            [](Given &g) { g.facts.textLength = 3; }, { Off(C::Undo), On(C::Find) } },

        // A sheet no box shows changed by the program (a clipboard entry).
        { "text put into a sheet not shown: find and print", E::SheetTextChanged,
            [](Given &g) { g.np.sheets[3].setText(QStringLiteral("entry")); },
            { On(C::Find), On(C::Print), Off(C::Undo), Off(C::Cut) } },
        { "the last text of the sheets gone", E::SheetTextChanged,
            [](Given &g) { g.before.textToFind = true; }, { Off(C::Find), Off(C::Print) } },

        // Undo, Paste and the commands of their own.
        { "another sheet selected: Undo gone", E::OtherSheetSelected,
            [](Given &g) { g.before[C::Undo].enabled = true; },
            { Off(C::Undo), On(C::ShiftRight) } },
        { "the same sheet shown again keeps Undo", E::SheetSelected,
            [](Given &g) { g.before[C::Undo].enabled = true; }, { On(C::Undo) } },
        { "the box refilled after an unseen change", E::BoxRefilled,
            [](Given &g) { g.before[C::Undo].enabled = true; }, { Off(C::Undo) } },
        { "a date inserted", E::UndoLost, [](Given &g) { g.before[C::Undo].enabled = true; },
            { Off(C::Undo) } },
        { "copy enables Paste whatever the clipboard held", E::Copied, [](Given &) {},
            { On(C::Paste) } },
        { "select all", E::SelectedAll, [](Given &g) { g.before[C::SelectAll].enabled = true; },
            Plus({ Off(C::SelectAll) }, SelectionCommands, true) },
        { "a sort waits for itself", E::SortStarted,
            [](Given &g) {
                // Starts from the states after SelectedAll, where both sorts are on. In the
                // initial states they are off already, and Off(C::Sort) would hold without the
                // event doing anything.
                g.before = CommandStatesAfter(E::SelectedAll, g.before, g.np, g.facts);
            },
            { Off(C::Sort), On(C::SortReverse) } },
        { "a reverse sort waits for itself", E::ReverseSortStarted,
            [](Given &g) {
                // As above, with the roles swapped: On(C::Sort) shows that only the sort that was
                // started goes off.
                g.before = CommandStatesAfter(E::SelectedAll, g.before, g.np, g.facts);
            },
            { On(C::Sort), Off(C::SortReverse) } },
        { "a sort done", E::SortDone, [](Given &g) { g.before[C::Undo].enabled = true; },
            Plus({ Off(C::Undo) }, SelectionCommands, true) },

        // The rules of a moment wait for it.
        { "a selection seen only at its moment", E::Refresh,
            [](Given &g) {
                // The same 5 of 5 that turns the six on at SelectionMoved. Refresh is not a moment
                // of the selection rule, so they keep their initial off.
                g.facts.textLength = 5;
                g.facts.selectionLength = 5;
            },
            Plus({ Off(C::SelectAll) }, SelectionCommands, false) },
        { "the shifts follow a sheet only at their moments", E::Refresh,
            [](Given &g) { g.np.currentSheet = 3; }, { Off(C::ShiftLeft), Off(C::ShiftRight) } },
        { "a shift done", E::Shifted, [](Given &g) { g.np.currentSheet = 3; },
            { On(C::ShiftLeft), On(C::ShiftRight) } },
        { "the alarm indicator read after the editor", E::AlarmsChanged,
            [](Given &g) { g.np.alarms.delayed() = { AlarmLine(true) }; }, { Checked(C::Alarm) } },
        { "laid out with pictures: the indicator read", E::LaidOut,
            [](Given &g) { g.np.alarms.ordinary() = { AlarmLine(true) }; }, { Checked(C::Alarm) } },
        { "laid out without pictures: the check mark as it was", E::LaidOut,
            [](Given &g) {
                // An alarm is on, as in the row before, but without button pictures LaidOut does
                // not read it, and the mark keeps the false it had.
                g.np.alarms.ordinary() = { AlarmLine(true) };
                g.np.settings.buttonPicture = false;
            },
            { Checked(C::Alarm, false) } },

        // The states that mirror a fact, at any moment.
        { "mirrors: modified, busy, exiting, windows open", E::Refresh,
            [](Given &g) {
                g.np.session.modified = true;
                // Hide follows idle, so a busy window shows it off even though every window is
                // there.
                g.facts.idle = false;
                g.facts.exitPressed = true;
                // An open find window shows twice, as a check mark and as a pressed button, so the
                // row expects both for Find.
                g.facts.findOpen = true;
                g.facts.optionsOpen = true;
                // The editor being open presses the Alarm button but does not check it; the check
                // mark stands for alarms that are on, and there are none here.
                g.facts.alarmEditorOpen = true;
                g.facts.alwaysOnTop = true;
                g.facts.findNextEnabled = true;
            },
            { Checked(C::Save), Off(C::Hide), Down(C::Exit), Checked(C::Find), Down(C::Find),
                Down(C::Options), Down(C::Alarm), Checked(C::Alarm, false), Checked(C::AlwaysOnTop),
                On(C::FindNext), Down(C::Sort, false) } },
        { "mirrors: the toolbar flags", E::Refresh,
            [](Given &g) {
                // The picture flag is left at its default, so ToolBarPicture staying checked shows
                // that the three flags do not affect each other.
                g.np.settings.toolBarBottom = false;
                g.np.settings.buttonText = false;
            },
            { Checked(C::ToolBarBottom, false), Checked(C::ToolBarPicture),
                Checked(C::ToolBarText, false) } },
        { "mirrors: every window there, no backup file", E::Refresh, [](Given &) {},
            { On(C::About), On(C::Statistics), On(C::HelpTopics), On(C::WhatsNew), On(C::Alarm),
                On(C::Options), On(C::TabProperties), Off(C::Restore), On(C::Hide) } },
        { "mirrors: the sheet keys with seven sheets", E::Refresh, [](Given &) {},
            { On(C::NextSheet), On(C::PreviousSheet) } },
        { "mirrors: the sheet keys with one sheet", E::Refresh,
            [](Given &g) { g.np.settings.numberOfSheets = 1; },
            { Off(C::NextSheet), Off(C::PreviousSheet) } },
        { "mirrors: the sheet keys wait while the window is busy", E::Refresh,
            [](Given &g) { g.facts.idle = false; }, { Off(C::NextSheet), Off(C::PreviousSheet) } },
        { "mirrors: a backup file for the restore dialog", E::Refresh,
            [](Given &g) { g.facts.backupExists = true; }, { On(C::Restore) } },
        { "mirrors: no windows", E::Refresh, [](Given &g) { g.facts = CommandFacts {}; },
            { Off(C::About), Off(C::Statistics), Off(C::HelpTopics), Off(C::HelpSearch),
                Off(C::HelpOnHelp), Off(C::WhatsNew), Off(C::Alarm), Off(C::Options),
                Off(C::TabProperties), Off(C::Restore), Off(C::Hide), On(C::Save), On(C::Exit),
                On(C::InsertDate) } },

        // The tab strip's menu as it opens, on the current sheet.
        { "the tab menu on the history sheet", E::TabMenuOpens,
            [](Given &g) {
                // currentSheet counts from 0, while startingTab and clipHistory.tab count from 1:
                // index 2 here is tab 3 below. A change that mixes the two would lose the
                // TabStarting and TabHistory marks.
                g.np.currentSheet = 2;
                g.np.sheets[2].look.scrollBarX = 1;
                g.np.sheets[2].sortCases = true;
                g.np.settings.startingTab = 3;
                g.np.clipHistory.tab = 3;
                g.np.clipHistory.bottom = true;
            },
            { Checked(C::TabScrollBar), Checked(C::TabSortCases), Checked(C::TabStarting),
                Checked(C::TabHistory), Checked(C::TabHistoryBottom), On(C::TabHistoryBottom),
                On(C::TabShiftLeft), On(C::TabShiftRight) } },
        { "the tab menu, the history in another sheet", E::TabMenuOpens,
            [](Given &g) { g.np.clipHistory.tab = 2; },
            { Checked(C::TabHistory, false), On(C::TabHistoryBottom),
                Checked(C::TabStarting, false), Checked(C::TabScrollBar, false) } },
        { "the tab menu without a history", E::TabMenuOpens, [](Given &) {},
            { Checked(C::TabHistory, false), Off(C::TabHistoryBottom) } },
        { "the tab menu's copies of the menu bar's items", E::TabMenuOpens,
            [](Given &g) {
                // No sheet has text here; the remembered textToFind alone has to bring TabPrint on
                // when the menu opens.
                g.before.textToFind = true;
                g.facts.findNextEnabled = true;
                g.facts.statisticsWindow = false;
            },
            { On(C::TabPrint), On(C::TabFindNext), Off(C::TabStatistics) } },
        { "the tab menu keeps its states until it opens", E::Refresh, [](Given &) {},
            { On(C::TabHistoryBottom), Off(C::TabPrint), Off(C::TabStatistics) } },
    };
    return rows;
}

// The command appears as its number in the enumeration. All three states are printed, whichever
// one differed.
QString Describe(const Expect &e, const CommandState &s)
{
    return QStringLiteral("command %1: enabled %2, checked %3, down %4")
        .arg(int(e.command))
        .arg(s.enabled)
        .arg(s.checked)
        .arg(s.down);
}

} // namespace

class TestCommandStates : public QObject
{
    Q_OBJECT
private slots:
    void beforeTheFirstActivation();
    // QTest pairs this with afterAMoment by the _data ending, so the two have to be renamed
    // together.
    void afterAMoment_data();
    void afterAMoment();
    void movesiMoments();
};

void TestCommandStates::beforeTheFirstActivation()
{
    const CommandStates s = InitialCommandStates();
    // The full list of commands that start disabled. Every other command has to start enabled, so
    // a new command that starts disabled must be added here.
    const std::initializer_list<Command> disabled = { C::Restore, C::Print, C::Hide, C::Undo,
        C::Cut, C::Copy, C::Paste, C::Delete, C::SelectAll, C::Sort, C::SortReverse, C::Find,
        C::FindNext, C::ShiftLeft, C::ShiftRight, C::Sum, C::Statistics, C::Options, C::Alarm,
        C::TabShiftLeft, C::TabShiftRight, C::TabProperties, C::TabStatistics, C::TabPrint,
        C::TabFindNext, C::NextSheet, C::PreviousSheet };
    // Relies on the Command values running from 0 to CommandCount - 1 and matching the positions
    // in the commands array.
    for (int i = 0; i < CommandCount; ++i) {
        const bool off = std::find(disabled.begin(), disabled.end(), Command(i)) != disabled.end();
        QVERIFY2(s.commands[size_t(i)].enabled == !off, qPrintable(QString::number(i)));
        QVERIFY(!s.commands[size_t(i)].checked && !s.commands[size_t(i)].down);
    }
    // With no text known yet, the first change that brings text has to turn Find and Print on
    // itself.
    QVERIFY(!s.textToFind);
}

void TestCommandStates::afterAMoment_data()
{
    QTest::addColumn<int>("row");
    // The tag is the row's name and the data its index, so a failure is reported under the name
    // written in the table.
    for (size_t i = 0; i < Rows().size(); ++i)
        QTest::newRow(Rows()[i].name) << int(i);
}

void TestCommandStates::afterAMoment()
{
    QFETCH(int, row);
    const Row &r = Rows()[size_t(row)];
    // Made anew for each row, so nothing one row changes reaches the next.
    Given g;
    // Has to come before r.given(g), or it would wipe out the row's own facts, such as findWindow
    // = false or the empty CommandFacts of the row without windows.
    g.facts = AllWindows();
    r.given(g);
    const CommandStates after = CommandStatesAfter(r.event, g.before, g.np, g.facts);
    for (const Expect &e : r.expect) {
        const CommandState &s = after[e.command];
        const QString what = Describe(e, s);
        // Asks whether a value is held, not whether it is true: for Off() this passes and the
        // comparison is with false. A failed QVERIFY2 leaves the function, so the row's later
        // expectations go unchecked, while the other rows still run.
        if (e.enabled)
            QVERIFY2(s.enabled == *e.enabled, qPrintable(what));
        if (e.checked)
            QVERIFY2(s.checked == *e.checked, qPrintable(what));
        if (e.down)
            QVERIFY2(s.down == *e.down, qPrintable(what));
    }
}

// The find window's Replace follows the selection at the selection rule's
// moments only.
void TestCommandStates::movesiMoments()
{
    const std::initializer_list<CommandEvent> movesi
        = { E::Activation, E::TextEdited, E::TextChanged, E::SelectionMoved, E::SheetSelected,
              E::OtherSheetSelected, E::BoxRefilled };
    for (CommandEvent e : movesi)
        QVERIFY(FollowsSelection(e));
    // SelectedAll and SortDone are here although the table expects the six selection commands on
    // after them: those come on through the event itself, with a selection length of 0 in the
    // facts.
    for (CommandEvent e : { E::Refresh, E::SheetTextChanged, E::UndoLost, E::Copied, E::SelectedAll,
             E::SortDone, E::Shifted, E::AlarmsChanged, E::LaidOut, E::TabMenuOpens })
        QVERIFY(!FollowsSelection(e));
}

// No application object is created. That is enough because the tests handle plain values and make
// no widgets; a test that needs a window cannot go here.
QTEST_APPLESS_MAIN(TestCommandStates)
#include "tst_commandstates.moc"
