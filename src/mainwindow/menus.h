#pragma once

#include "mainwindow/toolbarlayout.h"
#include "notepad/notepad.h"

#include <QObject>

#include <array>
#include <initializer_list>

class QAction;
class QKeyEvent;
class QKeySequence;
class QMainWindow;
class QMenu;
class QWidget;

namespace brevix
{

class SheetBox;
class ToolBarButton;

// "Brevix by Quenbry" in double quotes, as the exit texts name the program.
QString QuotedProgramName();

// Every menu item of the main window. The items are reached by these, never
// by their objectNames: a missing command is a compile error, not an item
// that silently does nothing.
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
};
constexpr int CommandCount = int(Command::ToolBarCancel) + 1;

// The menu bar, the two pop-up menus and the toolbar buttons of the main
// window, and the rules that enable and check them. The items run nothing
// by themselves: the main window connects them to its commands.
class Menus : public QObject
{
    Q_OBJECT
public:
    // The items become children of window (so findChild reaches them by
    // their names), the buttons children of toolBarParent.
    Menus(QMainWindow &window, QWidget &toolBarParent, const NotePad &notePad);

    QAction *item(Command command) const { return m_items[size_t(command)]; }
    void enableItems(std::initializer_list<Command> commands, bool enabled);
    ToolBarButton *button(ToolButton which) const { return m_buttons[size_t(which)]; }
    QMenu *tabMenu() const { return m_tabMenu; }
    QMenu *toolBarMenu() const { return m_toolBarMenu; }

    // Idle: the first activation has run and no command of the main window
    // is under way. The Hide item and button show it.
    bool isIdle() const { return m_idle; }
    void setIdle(bool idle);

    // The options dialog exists: its commands are enabled.
    void setOptionsAvailable(bool available);

    // Find and print have text to work on.
    bool findAvailable() const { return m_findAvailable; }
    void setFindAvailable(bool available);
    // Each needs its window too.
    void setFindWindow(bool attached);
    void setPrintWindow(bool attached);

    void setExitPressed(bool pressed);
    // The commands that need a selection follow the current box; then
    // selectionUpdated() lets the find window's Replace follow it too.
    void updateSelectionCommands(const SheetBox &box);
    void enableSelectionCommands(bool enabled);
    // The shift commands, after the current sheet or the number of sheets changed.
    void updateShiftCommands();
    void updateAlarmIndicator();
    // Check marks and states of the pop-up menus as they open.
    void prepareTabMenu();
    void prepareToolBarMenu();
    // The buttons' pictures, captions and rectangles for the toolbar flags.
    // The button width at which every caption reads whole by the buttons' font.
    int captionButtonWidth() const;
    void layOutButtons(const MainLayout &layout, const ToolBarFlags &flags);

    // An enabled item takes its key before the sheet box sees it, except
    // while a command hands a key to the box itself.
    bool ownsShortcut(const QKeyEvent *key) const { return shortcutItem(key) != nullptr; }
    // The enabled item whose key this is, if any.
    QAction *shortcutItem(const QKeyEvent *key) const;
    // Whether the key is an item's, enabled or not.
    bool isItemKey(const QKeyEvent *key) const;
    void setKeysToBox(bool toBox) { m_keysToBox = toBox; }

signals:
    void selectionUpdated();

private:
    // name is the item's objectName, which tests find it by.
    QAction *addItem(QMenu *menu, Command command, const char *name, const QString &caption,
        const QKeySequence &shortcut, bool checkable = false);
    void buildMenuBar(QMainWindow &window);
    void buildTabMenu(QMainWindow &window);
    void buildToolBarMenu(QMainWindow &window);
    void buildToolBar(QWidget &parent);

    const NotePad &m_np;
    QObject &m_owner;
    QMenu *m_tabMenu = nullptr;
    QMenu *m_toolBarMenu = nullptr;
    std::array<QAction *, CommandCount> m_items {};
    std::array<ToolBarButton *, ToolButtonCount> m_buttons {};
    bool m_idle = false;
    bool m_findAvailable = false;
    bool m_findWindow = false;
    bool m_printWindow = false;
    bool m_optionsAvailable = false;
    bool m_keysToBox = false;
    int m_buttonLook = -1; // the flags the buttons' pictures and captions show
};

} // namespace brevix
