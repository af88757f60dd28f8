#pragma once

#include "mainwindow/commandstates.h"
#include "mainwindow/toolbarlayout.h"
#include "notepad/notepad.h"

#include <QObject>

#include <array>

class QAction;
class QKeyEvent;
class QMainWindow;
class QMenu;
class QWidget;

namespace brevix
{

class ToolBarButton;

// "Brevix by Quenbry" in double quotes, as the exit texts name the program.
QString QuotedProgramName();

// Where the commands' facts come from: the main window gathers them.
class CommandFactsSource
{
public:
    virtual ~CommandFactsSource() = default;
    virtual CommandFacts commandFacts(CommandEvent event) const = 0;
};

// The menu bar, the two pop-up menus and the toolbar buttons of the main
// window, built from the table of commands, and the states they show. The
// items run nothing by themselves: the main window connects them to their
// commands. Each state comes from the rules of CommandStatesAfter, applied
// here in one place after every moment that may change one.
class Menus : public QObject
{
    Q_OBJECT
public:
    // The items become children of window (so findChild reaches them by
    // their names), the buttons children of toolBarParent.
    Menus(QMainWindow &window, QWidget &toolBarParent, const NotePad &notePad);

    QAction *item(Command command) const { return m_items.at(size_t(command)); }
    ToolBarButton *button(ToolButton which) const { return m_buttons.at(size_t(which)); }
    QMenu *tabMenu() const { return m_tabMenu; }
    QMenu *toolBarMenu() const { return m_toolBarMenu; }

    // Without a source every fact but idle reads as false.
    void setFactsSource(const CommandFactsSource *source) { m_source = source; }
    // The items and buttons follow what just happened.
    void refresh(CommandEvent event);
    // What they show now.
    const CommandStates &states() const { return m_states; }
    // A click flips a checkable item's mark; the mark shows a state, and
    // goes back to it.
    void apply();

    // Idle: the first activation has run and no command of the main window
    // is under way. The Hide item and button show it.
    bool isIdle() const { return m_idle; }
    void setIdle(bool idle);

    // Find and print have text to work on.
    bool findAvailable() const { return m_states.textToFind; }
    // The tab strip's menu is about to open: its check marks and states.
    void prepareTabMenu();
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
    // The selection commands followed the current box: the find window's
    // Replace follows it too.
    void selectionUpdated();

private:
    void buildMenus(QMainWindow &window);
    void buildToolBar(QWidget &parent);
    void showAlarmPicture();

    const NotePad &m_np;
    const CommandFactsSource *m_source = nullptr;
    QMenu *m_tabMenu = nullptr;
    QMenu *m_toolBarMenu = nullptr;
    std::array<QAction *, CommandCount> m_items {};
    std::array<ToolBarButton *, ToolButtonCount> m_buttons {};
    CommandStates m_states = InitialCommandStates();
    bool m_idle = false;
    bool m_keysToBox = false;
    int m_buttonLook = -1; // the flags the buttons' pictures and captions show
    int m_alarmPicture = -1; // the picture cmdAlarm shows (0: none)
};

} // namespace brevix
