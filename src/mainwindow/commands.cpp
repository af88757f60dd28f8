#include "commands.h"

#include "mainwindow/dialogcommands.h"
#include "mainwindow/editcommands.h"
#include "mainwindow/findcommands.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/menus.h"
#include "mainwindow/sheets.h"
#include "mainwindow/shutdown.h"
#include "mainwindow/toolbarbutton.h"
#include "mainwindow/windowlayout.h"
#include "widgets/centring.h"

#include <QAction>
#include <QPoint>

#include <array>

namespace brevix
{

namespace
{

using M = CommandMenu;
using Edit = EditCommands::Edit;
using Insert = EditCommands::Insert;
using Help = DialogCommands::HelpTopic;
constexpr QKeyCombination None = Qt::Key_unknown;
constexpr bool Checkable = true;
constexpr bool Plain = false;
constexpr bool Separated = true;
constexpr bool Joined = false;

constexpr auto Rows = std::to_array<CommandRow>({
    { Command::Save, M::File, "mnuSaveItem", "&Save Changes NOW", Qt::CTRL | Qt::Key_S, Checkable,
        Joined, [](MainWindow &w) { w.saveChangesNow(); } },
    { Command::Restore, M::File, "mnuRestoreItem", "Restore a Bac&kup File...",
        Qt::CTRL | Qt::Key_K, Plain, Joined, [](MainWindow &w) { w.dialogs().showRestore(); } },
    { Command::Statistics, M::File, "mnuStatItem", "Show NotePad Stat&istics...",
        Qt::CTRL | Qt::Key_I, Plain, Separated,
        [](MainWindow &w) { w.dialogs().showStatistics(); } },
    { Command::Print, M::File, "mnuPrintItem", "&Print the Contents of the Sheets...",
        Qt::CTRL | Qt::Key_P, Plain, Joined, [](MainWindow &w) { w.dialogs().showPrint(); } },
    { Command::AlwaysOnTop, M::File, "mnuTopItem", "Al&ways on Top", Qt::CTRL | Qt::Key_W,
        Checkable, Separated, [](MainWindow &w) { w.toggleAlwaysOnTop(); } },
    { Command::Hide, M::File, "mnuHideItem", "&Hide Brevix into the System Tray",
        Qt::CTRL | Qt::Key_H, Plain, Joined, [](MainWindow &w) { w.systemTray(); } },
    { Command::Exit, M::File, "mnuExitItem", "&Exit from \"Brevix by Quenbry\"",
        Qt::CTRL | Qt::Key_E, Plain, Joined, [](MainWindow &w) { w.shutdown().exitCommand(); } },

    { Command::Undo, M::Edit, "mnuUndoItem", "&Undo the Last Action", Qt::CTRL | Qt::Key_Z,
        Plain, Joined, [](MainWindow &w) { w.editCommands().edit(Edit::Undo); } },
    { Command::Cut, M::Edit, "mnuCutItem", "Cut the Selected Te&xt", Qt::CTRL | Qt::Key_X, Plain,
        Separated, [](MainWindow &w) { w.editCommands().edit(Edit::Cut); } },
    { Command::Copy, M::Edit, "mnuCopyItem", "&Copy the Selected Text", Qt::CTRL | Qt::Key_C,
        Plain, Joined, [](MainWindow &w) { w.editCommands().edit(Edit::Copy); } },
    { Command::Paste, M::Edit, "mnuPasteItem", "&Paste the Copied Text", Qt::CTRL | Qt::Key_V,
        Plain, Joined, [](MainWindow &w) { w.editCommands().edit(Edit::Paste); } },
    { Command::Delete, M::Edit, "mnuDeleteItem", "&Delete the Selected Text", Qt::Key_Delete,
        Plain, Joined, [](MainWindow &w) { w.editCommands().edit(Edit::Delete); } },
    { Command::SelectAll, M::Edit, "mnuSelectItem", "Se&lect All the Text of the Current Sheet",
        Qt::CTRL | Qt::Key_L, Plain, Joined, [](MainWindow &w) { w.editCommands().selectAll(); } },
    { Command::Sort, M::Edit, "mnuSortItem", "S&ort Selected Lines by Alphabetical Order",
        Qt::CTRL | Qt::Key_O, Plain, Separated,
        [](MainWindow &w) { w.editCommands().sort(true); } },
    { Command::SortReverse, M::Edit, "mnuTrosItem",
        "So&rt Selected Lines by Reverse Alphabetical Order", Qt::CTRL | Qt::Key_R, Plain, Joined,
        [](MainWindow &w) { w.editCommands().sort(false); } },
    { Command::Find, M::Edit, "mnuFindItem", "&Find && Replace a Text in the Sheets...",
        Qt::CTRL | Qt::Key_F, Checkable, Separated, [](MainWindow &w) { w.find().toggle(); } },
    { Command::FindNext, M::Edit, "mnuNextItem", "Find &Next Occurrence", Qt::Key_F3, Plain,
        Joined, [](MainWindow &w) { w.find().findNext(); } },

    { Command::Options, M::Tools, "mnuOptionsItem", "Customize Optio&ns of Brevix...",
        Qt::CTRL | Qt::Key_N, Plain, Joined, [](MainWindow &w) { w.dialogs().showOptions(false); } },
    { Command::ShiftLeft, M::Tools, "mnuSXItem", "Shift the Selected Ta&b to the Left",
        Qt::CTRL | Qt::Key_B, Plain, Joined, [](MainWindow &w) { w.sheets().shiftSheet(-1); } },
    { Command::ShiftRight, M::Tools, "mnuDXItem", "Shift the Selected Tab to the Ri&ght",
        Qt::CTRL | Qt::Key_G, Plain, Joined, [](MainWindow &w) { w.sheets().shiftSheet(+1); } },
    { Command::Alarm, M::Tools, "mnuAlarmItem", "&Alarm/Scheduler Settings...",
        Qt::CTRL | Qt::Key_A, Checkable, Joined,
        [](MainWindow &w) {
            // The item's click reads the indicator again; the button's press does not.
            w.menus().refresh(CommandEvent::AlarmsChanged);
            w.dialogs().showAlarmEditor();
        } },
    { Command::InsertDate, M::Tools, "mnuDateItem", "Insert Current &Date", Qt::CTRL | Qt::Key_D,
        Plain, Separated, [](MainWindow &w) { w.editCommands().insertDateTime(Insert::Date); } },
    { Command::InsertDateYearFirst, M::Tools, "mnuDateRevItem", "Insert Current Date (&Upset)",
        Qt::CTRL | Qt::Key_U, Plain, Joined,
        [](MainWindow &w) { w.editCommands().insertDateTime(Insert::DateYearFirst); } },
    { Command::InsertTime, M::Tools, "mnuTimeItem", "Insert Current &Time", Qt::CTRL | Qt::Key_T,
        Plain, Joined, [](MainWindow &w) { w.editCommands().insertDateTime(Insert::Time); } },
    { Command::Sum, M::Tools, "mnuSommaItem", "Su&m Up the Numbers in the Selected Columns",
        Qt::CTRL | Qt::Key_M, Plain, Separated, [](MainWindow &w) { w.editCommands().sum(); } },

    { Command::HelpTopics, M::Help, "mnuHelpItem", "&Brevix Help Topics...", Qt::Key_F1, Plain,
        Joined, [](MainWindow &w) { w.dialogs().showHelp(Help::Contents); } },
    { Command::HelpSearch, M::Help, "mnuHSearchItem", "&Search for Help on...",
        Qt::SHIFT | Qt::Key_F1, Plain, Joined,
        [](MainWindow &w) { w.dialogs().showHelp(Help::Search); } },
    { Command::HelpOnHelp, M::Help, "mnuWinHelpItem", "&Using Brevix Help...",
        Qt::CTRL | Qt::SHIFT | Qt::Key_F1, Plain, Joined,
        [](MainWindow &w) { w.dialogs().showHelp(Help::HelpOnHelp); } },
    { Command::WhatsNew, M::Help, "mnuHNewItem", "&What's New...", Qt::CTRL | Qt::Key_F1, Plain,
        Joined, [](MainWindow &w) { w.dialogs().showHelp(Help::WhatsNew); } },
    { Command::About, M::Help, "mnuAboutItem", "&Informations About Brevix...", Qt::Key_F2, Plain,
        Separated, [](MainWindow &w) { w.dialogs().showAbout(); } },

    { Command::RenameTab, M::TabStrip, "mnuRenameTabItem", "Rena&me the Selected Tab...", None,
        Plain, Joined,
        [](MainWindow &w) {
            // The input box opens near the window's top left corner.
            w.sheets().renameTab(FrameTopLeft(w) + QPoint(13, 83));
        } },
    { Command::TabScrollBar, M::TabStrip, "mnuHScrollBarItem",
        "Horizontal ScrollBar (Unlimited Lines, NO &WordWrap)", None, Checkable, Joined,
        [](MainWindow &w) { w.sheets().toggleScrollBar(); } },
    { Command::TabSortCases, M::TabStrip, "mnuCasesItem",
        "&Distinguish Upper and Lower Case while Sorting", None, Checkable, Joined,
        [](MainWindow &w) { w.sheets().toggleCases(); } },
    { Command::TabStarting, M::TabStrip, "mnuStartingItem", "&Start with the Selected Tab", None,
        Checkable, Separated, [](MainWindow &w) { w.sheets().toggleStartingTab(); } },
    { Command::TabHistory, M::TabStrip, "mnuCBHistoryItem",
        "Store ClipBoard &History in the Selected Tab", None, Checkable, Joined,
        [](MainWindow &w) { w.dialogs().toggleHistory(); } },
    { Command::TabHistoryBottom, M::TabStrip, "mnuBottomItem",
        "Add New Entries at the &Bottom of the History", None, Checkable, Joined,
        [](MainWindow &w) { w.sheets().toggleHistoryBottom(); } },
    { Command::TabShiftLeft, M::TabStrip, "mnuPSXItem", "Shift the Selected Tab to the &Left",
        None, Plain, Separated, [](MainWindow &w) { w.sheets().shiftSheet(-1); } },
    { Command::TabShiftRight, M::TabStrip, "mnuPDXItem", "Shift the Selected Tab to the &Right",
        None, Plain, Joined, [](MainWindow &w) { w.sheets().shiftSheet(+1); } },
    { Command::TabProperties, M::TabStrip, "mnuTabOptionsItem", "Sh&ow NotePad Properties...",
        None, Plain, Separated, [](MainWindow &w) { w.dialogs().showOptions(true); } },
    { Command::TabStatistics, M::TabStrip, "mnuPStatItem", "Show NotePad S&tatistics...", None,
        Plain, Joined, [](MainWindow &w) { w.dialogs().showStatistics(); } },
    { Command::TabPrint, M::TabStrip, "mnuPPrintItem", "&Print the Contents of the Sheets...",
        None, Plain, Joined, [](MainWindow &w) { w.dialogs().showPrint(); } },
    { Command::TabFindNext, M::TabStrip, "mnuPNextItem", "Find &Next Occurrence", None, Plain,
        Joined, [](MainWindow &w) { w.find().findNext(); } },
    { Command::TabCancel, M::TabStrip, "mnuCancelItem", "&Cancel", None, Plain, Separated,
        nullptr },

    { Command::ToolBarBottom, M::ToolBar, "mnu2BottomItem",
        "Put the ToolBar at the &Bottom of the Window", None, Checkable, Joined,
        [](MainWindow &w) { w.windowLayout().toggleFlag(&ProgramSettings::toolBarBottom); } },
    { Command::ToolBarPicture, M::ToolBar, "mnu2PictureItem", "Show Button &Picture", None,
        Checkable, Joined,
        [](MainWindow &w) { w.windowLayout().toggleFlag(&ProgramSettings::buttonPicture); } },
    { Command::ToolBarText, M::ToolBar, "mnu2TextItem", "Show Button &Text", None, Checkable,
        Joined, [](MainWindow &w) { w.windowLayout().toggleFlag(&ProgramSettings::buttonText); } },
    { Command::ToolBarCancel, M::ToolBar, "mnu2CancelItem", "&Cancel", None, Plain, Separated,
        nullptr },

    // Keys no item of the menus holds, as every program with tabs has them.
    { Command::NextSheet, M::Keys, "keyNextSheet", "Next Sheet",
        { Qt::CTRL | Qt::Key_PageDown, Qt::CTRL | Qt::Key_Tab }, Plain, Joined,
        [](MainWindow &w) { w.sheets().showNeighbour(+1); } },
    { Command::PreviousSheet, M::Keys, "keyPreviousSheet", "Previous Sheet",
        { Qt::CTRL | Qt::Key_PageUp, Qt::CTRL | Qt::SHIFT | Qt::Key_Tab }, Plain, Joined,
        [](MainWindow &w) { w.sheets().showNeighbour(-1); } },
});

// Row i is command i, and every command has its row: a command added
// without one, or a row out of its place, does not build.
constexpr bool RowsInOrder()
{
    for (std::size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].command != Command(i))
            return false;
    return true;
}
static_assert(Rows.size() == std::size_t(CommandCount), "one row per command");
static_assert(RowsInOrder(), "the rows in the order of the commands");

constexpr auto Buttons = std::to_array<ButtonRow>({
    { "cmdSort", false, "S&ort", " Sort Selected Lines by Alphabetical Order ", 7, Command::Sort },
    { "cmdTros", false, "t&roS", " Sort Selected Lines by Reverse Alphabetical Order ", 8,
        Command::SortReverse },
    { "cmdFind", true, "&Find...", " Find & Replace a Text in the Sheets ", 9, Command::Find },
    { "cmdOptions", true, "Optio&ns...", " Customize Options of Brevix ", 10, Command::Options },
    { "cmdSX", false, "&<--", " Shift the Selected Tab to the Left ", 11, Command::ShiftLeft },
    { "cmdDX", false, "--&>", " Shift the Selected Tab to the Right ", 12, Command::ShiftRight },
    { "cmdAlarm", true, "&Alarm...", " Alarm/Scheduler Settings ", 4, Command::Alarm },
    { "cmdHelp", false, "Help&...", " Brevix Help Topics ", 13, Command::HelpTopics },
    { "cmdHide", false, "&Hide", " Hide Brevix into the System Tray ", 14, Command::Hide },
    { "cmdExit", true, "&Exit...", " Exit from \"Brevix by Quenbry\" ", 15, Command::Exit },
});
static_assert(Buttons.size() == std::size_t(ToolButtonCount), "one row per button");

} // namespace

std::span<const CommandRow> CommandRows()
{
    return Rows;
}

const CommandRow &CommandRowOf(Command command)
{
    return Rows.at(std::size_t(command));
}

const ButtonRow &ButtonRowOf(ToolButton button)
{
    return Buttons.at(std::size_t(button));
}

void ConnectCommands(MainWindow &window)
{
    Menus &menus = window.menus();
    for (const CommandRow &row : CommandRows()) {
        if (!row.handler)
            continue;
        QObject::connect(menus.item(row.command), &QAction::triggered, &window, [&window, &row] {
            // A click flips a checkable item's mark; the mark shows a state of
            // the program, which the command itself changes.
            window.menus().apply();
            row.handler(window);
        });
    }
    // Pressed while its window is open, it closes the window.
    menus.button(ButtonFind)->setPressRunsWhenDown(true);
    for (int i = 0; i < ToolButtonCount; ++i)
        QObject::connect(menus.button(ToolButton(i)), &ToolBarButton::commandRequested, &window,
            [&window, run = ButtonHandler(ToolButton(i))] { run(window); });
}

CommandHandler ButtonHandler(ToolButton button)
{
    switch (button) {
    case ButtonHide:
        // The keyboard goes to the current box first, and comes back there.
        return [](MainWindow &w) {
            w.sheets().focusBox();
            w.systemTray();
        };
    case ButtonAlarm:
        return [](MainWindow &w) { w.dialogs().showAlarmEditor(); };
    default:
        return CommandRowOf(ButtonRowOf(button).command).handler;
    }
}

} // namespace brevix
