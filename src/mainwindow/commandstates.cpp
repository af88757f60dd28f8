#include "commandstates.h"

#include "mainwindow/toolbarlayout.h"
#include "notepad/notepad.h"
#include "texttools/findreplace.h"

#include <initializer_list>

namespace brevix
{

namespace
{

// The commands that need selected text.
constexpr std::initializer_list<Command> SelectionCommands = { Command::Sort, Command::SortReverse,
    Command::Cut, Command::Sum, Command::Copy, Command::Delete };

void Enable(CommandStates &s, std::initializer_list<Command> commands, bool enabled)
{
    for (Command c : commands)
        s[c].enabled = enabled;
}

// The selection rule: Select All and the commands that need a selection
// follow the box.
void FollowSelection(CommandStates &s, const CommandFacts &f)
{
    s[Command::SelectAll].enabled = f.textLength > 0 && f.selectionLength != f.textLength;
    Enable(s, SelectionCommands, f.selectionLength > 0);
}

// The change of the box's text: find and print need a sheet with text. An
// emptied box looks at the other sheets; a box that has text again has some.
void FollowTextChange(CommandStates &s, const NotePad &np, const CommandFacts &f)
{
    const bool empty = f.textLength == 0;
    if (s.textToFind && empty)
        s.textToFind = OtherSheetHasText(np);
    else if (!s.textToFind && !empty)
        s.textToFind = true;
    FollowSelection(s, f);
}

// The shift commands: a sheet can move toward a neighbour it has.
void ArrangeShifts(CommandStates &s, const NotePad &np)
{
    const bool left = CanShiftLeft(np.currentSheet);
    const bool right = CanShiftRight(np.currentSheet, np.settings.numberOfSheets);
    Enable(s, { Command::ShiftLeft, Command::TabShiftLeft }, left);
    Enable(s, { Command::ShiftRight, Command::TabShiftRight }, right);
}

void ReadAlarmIndicator(CommandStates &s, const NotePad &np)
{
    s[Command::Alarm].checked = AlarmsActive(np.alarms);
}

// The check marks of the tab strip's menu as it opens, on the current sheet.
void PrepareTabMenu(CommandStates &s, const NotePad &np)
{
    const Sheet &sheet = np.current();
    const int here = np.currentSheet + 1;
    s[Command::TabScrollBar].checked = sheet.look.scrollBarX == 1;
    s[Command::TabSortCases].checked = sheet.sortCases;
    s[Command::TabStarting].checked = np.settings.startingTab == here;
    s[Command::TabHistory].checked = np.clipHistory.tab == here;
    s[Command::TabHistoryBottom].checked = np.clipHistory.bottom;
    s[Command::TabHistoryBottom].enabled = np.clipHistory.tab != 0;
    ArrangeShifts(s, np);
}

// The states that show a fact of their own, at every moment.
void Mirror(CommandStates &s, const NotePad &np, const CommandFacts &f)
{
    s[Command::Save].checked = np.session.modified;
    s[Command::AlwaysOnTop].checked = f.alwaysOnTop;
    s[Command::Hide].enabled = f.idle;
    s[Command::Exit].down = f.exitPressed;
    s[Command::Find].checked = f.findOpen;
    s[Command::Find].down = f.findOpen;
    s[Command::Find].enabled = s.textToFind && f.findWindow;
    s[Command::Print].enabled = s.textToFind && f.printWindow;
    s[Command::FindNext].enabled = f.findNextEnabled;
    s[Command::Options].down = f.optionsOpen;
    s[Command::Alarm].down = f.alarmEditorOpen;
    s[Command::Restore].enabled = f.restoreWindow && f.backupExists;
    Enable(s, { Command::Statistics }, f.statisticsWindow);
    Enable(s, { Command::About }, f.aboutWindow);
    Enable(s, { Command::Alarm }, f.alarmEditor);
    Enable(s, { Command::Options, Command::TabProperties }, f.optionsWindow);
    Enable(s, { Command::HelpTopics, Command::HelpSearch, Command::HelpOnHelp, Command::WhatsNew },
        f.helpWindow);
    // The sheet keys change sheets as a click on a tab does, with another sheet to go to.
    Enable(s, { Command::NextSheet, Command::PreviousSheet },
        f.idle && np.settings.numberOfSheets > 1);
    s[Command::ToolBarBottom].checked = np.settings.toolBarBottom;
    s[Command::ToolBarPicture].checked = np.settings.buttonPicture;
    s[Command::ToolBarText].checked = np.settings.buttonText;
}

} // namespace

bool FollowsSelection(CommandEvent event)
{
    switch (event) {
    case CommandEvent::Activation:
    case CommandEvent::TextEdited:
    case CommandEvent::TextChanged:
    case CommandEvent::SelectionMoved:
    case CommandEvent::SheetSelected:
    case CommandEvent::OtherSheetSelected:
    case CommandEvent::BoxRefilled:
        return true;
    default:
        return false;
    }
}

CommandStates InitialCommandStates()
{
    CommandStates s;
    Enable(s,
        { Command::Restore, Command::Print, Command::Hide, Command::Undo, Command::Cut,
            Command::Copy, Command::Paste, Command::Delete, Command::SelectAll, Command::Sort,
            Command::SortReverse, Command::Find, Command::FindNext, Command::ShiftLeft,
            Command::ShiftRight, Command::Sum, Command::Statistics, Command::Options,
            Command::Alarm, Command::TabShiftLeft, Command::TabShiftRight, Command::TabProperties,
            Command::TabStatistics, Command::TabPrint, Command::TabFindNext, Command::NextSheet,
            Command::PreviousSheet },
        false);
    return s;
}

CommandStates CommandStatesAfter(
    CommandEvent event, CommandStates s, const NotePad &np, const CommandFacts &f)
{
    switch (event) {
    case CommandEvent::Refresh:
        break;
    case CommandEvent::Activation:
        s.textToFind = AnySheetHasText(np);
        s[Command::Paste].enabled = f.clipboardHasText;
        FollowSelection(s, f);
        ReadAlarmIndicator(s, np);
        ArrangeShifts(s, np);
        break;
    case CommandEvent::TextEdited:
        s[Command::Undo].enabled = true;
        FollowTextChange(s, np, f);
        break;
    case CommandEvent::TextChanged:
        FollowTextChange(s, np, f);
        break;
    case CommandEvent::SelectionMoved:
        FollowSelection(s, f);
        break;
    case CommandEvent::OtherSheetSelected:
        s[Command::Undo].enabled = false;
        [[fallthrough]];
    case CommandEvent::SheetSelected:
        ArrangeShifts(s, np);
        FollowSelection(s, f);
        break;
    case CommandEvent::BoxRefilled:
        // The box's undo belongs to the text it held before.
        s[Command::Undo].enabled = false;
        FollowSelection(s, f);
        break;
    case CommandEvent::SheetTextChanged:
        // No box saw the change: find and print look at the sheets.
        s.textToFind = AnySheetHasText(np);
        break;
    case CommandEvent::UndoLost:
        s[Command::Undo].enabled = false;
        break;
    case CommandEvent::Copied:
        // Whatever the clipboard held before, it holds text now.
        s[Command::Paste].enabled = true;
        break;
    case CommandEvent::SelectedAll:
        s[Command::SelectAll].enabled = false;
        Enable(s, SelectionCommands, true);
        break;
    case CommandEvent::SortStarted:
        s[Command::Sort].enabled = false;
        break;
    case CommandEvent::ReverseSortStarted:
        s[Command::SortReverse].enabled = false;
        break;
    case CommandEvent::SortDone:
        Enable(s, SelectionCommands, true);
        s[Command::Undo].enabled = false;
        break;
    case CommandEvent::Shifted:
        ArrangeShifts(s, np);
        break;
    case CommandEvent::AlarmsChanged:
        ReadAlarmIndicator(s, np);
        break;
    case CommandEvent::LaidOut:
        // The toolbar's alarm picture and the item's check mark go together.
        if (np.settings.buttonPicture)
            ReadAlarmIndicator(s, np);
        break;
    case CommandEvent::TabMenuOpens:
        PrepareTabMenu(s, np);
        break;
    }
    Mirror(s, np, f);
    if (event == CommandEvent::TabMenuOpens) {
        // These take their menu bar items' states as the menu opens.
        s[Command::TabPrint].enabled = s[Command::Print].enabled;
        s[Command::TabFindNext].enabled = s[Command::FindNext].enabled;
        s[Command::TabStatistics].enabled = s[Command::Statistics].enabled;
    }
    return s;
}

} // namespace brevix
