#pragma once

#include <array>
#include <cstddef>

namespace brevix
{

struct NotePad;

// Every command of the main window: its menu items, the items of the two
// pop-up menus, and through them the toolbar buttons. The items are reached
// by these, never by their objectNames: a missing command is a compile
// error, not an item that silently does nothing. A new command goes before
// Count; the table of commands (commands.cpp) must then have its row, or it
// does not build.
enum class Command {
    // File
    Save,
    Restore,
    Statistics,
    Print,
    AlwaysOnTop,
    Hide,
    Exit,
    // Edit
    Undo,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    Sort,
    SortReverse,
    Find,
    FindNext,
    // Tools
    Options,
    ShiftLeft,
    ShiftRight,
    Alarm,
    InsertDate,
    InsertDateYearFirst,
    InsertTime,
    Sum,
    // Help
    HelpTopics,
    HelpSearch,
    HelpOnHelp,
    WhatsNew,
    About,
    // The tab strip's pop-up menu
    RenameTab,
    TabScrollBar,
    TabSortCases,
    TabStarting,
    TabHistory,
    TabHistoryBottom,
    TabShiftLeft,
    TabShiftRight,
    TabProperties,
    TabStatistics,
    TabPrint,
    TabFindNext,
    TabCancel,
    // The toolbar's pop-up menu
    ToolBarBottom,
    ToolBarPicture,
    ToolBarText,
    ToolBarCancel,
    // Keys of the window, in no menu: the next and the previous sheet
    NextSheet,
    PreviousSheet,
    Count // not a command: the number of them
};
constexpr int CommandCount = int(Command::Count);

// What has just happened in the main window. Each moment brings rules of
// its own (the selection commands follow the box only after a key, the
// mouse, a text change, a sheet shown or an activation; Undo is lost only
// where the box's undo is); the states that mirror a fact (the check mark
// of Save, the Hide command, the windows' commands) follow it at every
// moment.
enum class CommandEvent {
    Refresh, // only a mirrored fact changed: idle, a window opened or closed, a setting
    Activation, // the activation refresh
    TextEdited, // the box's text changed and differs from the sheet's: Undo comes
    TextChanged, // the box's text changed (or a replaced text is shown), nothing to undo
    SelectionMoved, // a key, the mouse or the program moved the caret or the selection
    SheetSelected, // the current sheet was put into its box again
    OtherSheetSelected, // another sheet became the current one
    BoxRefilled, // the box took its sheet again after a change made while unseen
    SheetTextChanged, // the program changed a sheet no box shows (a clipboard entry)
    UndoLost, // an edit the box cannot take back (a date, a sort, a replacement)
    Copied, // Cut or Copy put text on the clipboard
    SelectedAll,
    SortStarted, // a sort is running: its own command waits
    ReverseSortStarted,
    SortDone,
    Shifted, // a sheet was shifted, or the test of it is wanted again
    AlarmsChanged, // the alarm indicator is read again
    LaidOut, // the toolbar was laid out (its pictures were set)
    TabMenuOpens, // the tab strip's pop-up menu is about to show
};

// The moments after which the find window's Replace follows the selection too.
bool FollowsSelection(CommandEvent event);

// What the main window knows at a moment, gathered by it for the rules.
struct CommandFacts {
    // The current box, in the box's own units (a line break counts one).
    int textLength = 0;
    int selectionLength = 0;
    bool idle = false; // no command of the main window is under way
    bool clipboardHasText = false; // read for the activation refresh only
    bool exitPressed = false; // cmdExit shown pressed: the program is ending, or asking
    bool findOpen = false; // the Find & Replace toggle is on
    bool findNextEnabled = false; // the find window has something to look for
    bool optionsOpen = false;
    bool alarmEditorOpen = false;
    bool alwaysOnTop = false;
    bool backupExists = false;
    // The windows the commands open; the commands of a missing one stay disabled.
    bool aboutWindow = false;
    bool alarmEditor = false; // the repeat dialog it needs exists
    bool findWindow = false;
    bool helpWindow = false;
    bool optionsWindow = false;
    bool printWindow = false;
    bool restoreWindow = false;
    bool statisticsWindow = false;
};

// How one command shows: its item and its toolbar button enabled, the item's
// check mark, and its two-state button shown pressed.
struct CommandState {
    bool enabled = true;
    bool checked = false;
    bool down = false;
    bool operator==(const CommandState &) const = default;
};

struct CommandStates {
    std::array<CommandState, CommandCount> commands {};
    // Find and print have a sheet with text to work on. The change of a
    // box's text updates it from what it was, so it is kept here.
    bool textToFind = false;

    CommandState &operator[](Command c) { return commands.at(std::size_t(c)); }
    const CommandState &operator[](Command c) const { return commands.at(std::size_t(c)); }
    bool operator==(const CommandStates &) const = default;
};

// Before the first activation: the commands that need a selection, a sheet
// to shift to, the window idle or a window of their own are disabled.
CommandStates InitialCommandStates();

// The enable and check rules of every command: the states after `event`,
// from the states before it, the NotePad and the facts.
CommandStates CommandStatesAfter(
    CommandEvent event, CommandStates states, const NotePad &notePad, const CommandFacts &facts);

} // namespace brevix
