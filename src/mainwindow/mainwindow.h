#pragma once

#include "mainwindow/toolbarlayout.h"
#include "notepad/notepad.h"
#include "notepad/storage.h"
#include "scheduler/alarmcheck.h"

#include <QMainWindow>
#include <QSystemTrayIcon>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QKeyEvent;
class QMenu;
class QTimer;

namespace brevix
{

class AboutBox;
class AlarmWindow;
class Beeper;
class Clipboard;
class HelpViewer;
class RepeatDialog;
class SheetBox;
class Shell;
class SummationWindow;
class TabStrip;
class ToolBarButton;

// The outside world as the main window sees it.
struct MainWindowServices {
    NotePad &notePad;
    Prompter &prompter;
    Clock &clock;
    Clipboard &clipboard;
    Shell &shell;
    Beeper &beeper;
    Screen &screen;
};

// The windows start-up creates before the main window; any may be missing
// (tests), and the commands that need a missing one stay disabled.
struct ProgramWindows {
    RepeatDialog *repeat = nullptr; // frmDelay
    AboutBox *about = nullptr; // frmInfo
    AlarmWindow *alarm = nullptr; // frmMessaggio
    SummationWindow *summation = nullptr; // frmSomma
    HelpViewer *help = nullptr; // the viewer on Brevix.hlp
};

// frmBrevix: the sheets behind their tabs, the menus, the toolbar, the tray
// icon and the timer that drives the clipboard history and the alarms.
class MainWindow : public QMainWindow, public NotePadView, public AlarmEffects
{
    Q_OBJECT
public:
    enum class CloseReason { User, Program, LogOff, TaskManager };

    MainWindow(const MainWindowServices &services, const ProgramWindows &windows,
        const QString &commandLine, QWidget *parent = nullptr);
    ~MainWindow() override;

    void setStore(NotePadStore *store) { m_store = store; }
    // The other windows. Start-up makes them once the main window has been
    // painted, so that it shows at once; windowFactory makes them earlier
    // where they are needed before (the first activation, a tick).
    void attachWindows(const ProgramWindows &windows);
    std::function<void()> windowFactory;
    void ensureWindows();

    // NotePadView
    void flushCurrentSheet() override;
    bool boxSelection(std::int32_t &start, std::int32_t &length) override;
    void modifiedChanged(bool modified) override;
    void backupMade() override;
    void notePadReplaced() override;
    void showCurrentSheet() override;

    // AlarmEffects
    bool isIdle() const override;
    void setIdle(bool idle) override;
    void processEvents() override;
    bool startFile(const QString &path) override;
    void bringMainWindowForward() override;
    void showTab(int sheet) override;
    void resetRepeatChoice() override;
    void beep() override;
    RepeatChoice showAlarmWindow(const AlarmWindowRequest &request) override;
    void rebuildTrayIcon() override;
    void saveNotePad() override;

    // Sheets and tabs
    void selectSheet();
    void arrange();
    void shiftSheet(int direction);
    void renameTab();
    void toggleScrollBar();
    void toggleStartingTab();
    void toggleCases();
    void toggleHistory();
    void toggleHistoryBottom();

    // Commands
    void updateSelectionCommands();
    void activationRefresh();
    void layoutWindow();
    void toggleToolBarFlag(int which); // 0 bottom, 1 picture, 2 text
    void toggleAlwaysOnTop();
    void insertDateTime(int which); // 0 date, 1 date year first, 2 time
    void editCommand(int which); // 0 undo, 1 cut, 2 copy, 3 paste, 4 delete
    void selectAll();
    void sortCommand(bool ascending);
    void summationCommand();
    void aboutCommand();
    void helpCommand(int which); // 0 contents, 1 search, 2 help on help, 3 what's new
    void exitCommand();

    // Tray and shutdown
    void systemTray();
    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    void removeTrayIcon();
    void endFromDesktop(CloseReason reason);
    // The application is quitting by a way of its own (its event loop ended).
    void quitting();
    // A second start in the same folder asked for this one.
    void bringForward();

    // One tick of tmrAlarm.
    void tick();

    bool windowShown() const { return m_windowShown; }
    // Find and print have text to work on (their windows come later).
    bool findAvailable() const { return m_findAvailable; }
    int trayPicture() const { return m_trayPicture; }
    QString trayToolTip() const;
    SheetBox *currentBox() const;
    SheetBox *box(int index) const { return m_boxes[size_t(index)]; }
    TabStrip *tabStrip() const { return m_tabStrip; }
    ToolBarButton *button(ToolButton which) const { return m_buttons[size_t(which)]; }
    QMenu *tabPopup() const { return m_popUp1; }
    QMenu *toolBarPopup() const { return m_popUp2; }
    // Prepares mnuPopUp1 as it opens (check marks and states).
    void prepareTabMenu();
    void prepareToolBarMenu();

    // Run-time flags of the window.
    bool suppressActivate = false;
    bool skipNextActivate = false;
    bool sheetTouched = false;
    bool findBusy = false;
    bool openOnNotePadPage = false;

    // Test seams: the desktop's notification area, and ending the process.
    void setSystemTrayAvailable(bool available)
    {
        m_trayChecked = true;
        m_trayAvailable = available;
    }
    bool systemTrayAvailable() const { return m_trayAvailable; }
    std::function<void()> endProgram;

signals:
    void firstShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool ownsShortcut(const QKeyEvent *key) const;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption,
        const QKeySequence &shortcut, void (MainWindow::*slot)());
    QAction *item(const char *name) const;
    void enableItems(std::initializer_list<const char *> names, bool enabled);
    void setHideEnabled(bool enabled);
    bool hideEnabled() const;
    void setExitPressed(bool pressed);
    void setFindAvailable(bool available);
    void updateAlarmIndicator();
    void rebuildTabs();
    void loadBox(SheetBox *box, int sheet);
    void onBoxChanged();
    void onTabChanged(int index);
    void takeSelection();
    void focusBox();
    void setTrayPicture(int picture);
    void addTrayIcon();
    void finishLoadStep();
    void finalSteps();
    void endNow();
    void storePlace();
    void applyPlace();
    void applyAboutPlace();
    ToolBarFlags toolBarFlags() const;
    void showToolBarMenu(const QPoint &globalPos);
    bool runDialog(const std::function<void()> &show);

    NotePad &m_np;
    Prompter &m_prompter;
    Clock &m_clock;
    Clipboard &m_clipboard;
    Shell &m_shell;
    Beeper &m_beeper;
    Screen &m_screen;
    ProgramWindows m_windows;
    QString m_commandLine;
    NotePadStore *m_store = nullptr;
    std::unique_ptr<AlarmTimer> m_alarmTimer;

    QWidget *m_client = nullptr;
    QFrame *m_fraMenu = nullptr;
    TabStrip *m_tabStrip = nullptr;
    std::array<SheetBox *, 2> m_boxes {};
    std::array<ToolBarButton *, ToolButtonCount> m_buttons {};
    QMenu *m_popUp1 = nullptr;
    QMenu *m_popUp2 = nullptr;
    QTimer *m_tmrAlarm = nullptr;
    QSystemTrayIcon *m_tray = nullptr;

    bool m_trayAvailable = false;
    bool m_trayChecked = false;
    bool m_loadStepPending = false;
    bool m_windowShown = false;
    int m_trayPicture = 0;
    bool m_trayToggleRunning = false;
    bool m_firstActivationDone = false;
    bool m_firstShowDone = false;
    bool m_firstPaintDone = false;
    bool m_boxLoaded = false; // the current box holds the current sheet
    bool m_loadingBox = false; // a box is being filled by the program
    bool m_findAvailable = false;
    bool m_ending = false;
    bool m_sendingKey = false;
    int m_buttonLook = -1; // the flags the buttons' pictures and captions show
    bool m_finalDone = false;
    CloseReason m_closeReason = CloseReason::User;
};

} // namespace brevix
