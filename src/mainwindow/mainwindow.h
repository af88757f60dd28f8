#pragma once

#include "mainwindow/toolbarlayout.h"
#include "notepad/notepad.h"
#include "notepad/storage.h"
#include "scheduler/alarmcheck.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QKeyEvent;
class QTimer;

namespace brevix
{

class AboutBox;
class AlarmEditor;
class AlarmEditorLink;
class AlarmWindow;
class Beeper;
class Clipboard;
class EditCommands;
class FindCommands;
class FindWindow;
class FocusOnlyNotice;
class HelpViewer;
class Menus;
class MinuteSleeper;
class OptionsDialog;
class OptionsLink;
class OtherWindows;
class PrintDialog;
class RepeatDialog;
class RestoreDialog;
class Sheets;
class Shell;
class Shutdown;
class StatisticsWindow;
class SummationWindow;
class TrayIcon;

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

// The windows start-up creates after the main window; any may be missing
// (tests), and the commands that need a missing one stay disabled.
struct ProgramWindows {
    RepeatDialog *repeat = nullptr; // the repeat choice of a ringing alarm
    AboutBox *about = nullptr;
    AlarmWindow *alarm = nullptr; // a ringing alarm's message
    SummationWindow *summation = nullptr;
    HelpViewer *help = nullptr; // the viewer on Brevix.hlp
    OptionsDialog *options = nullptr;
    RestoreDialog *restore = nullptr;
    StatisticsWindow *statistics = nullptr;
    PrintDialog *print = nullptr;
    FindWindow *find = nullptr;
};

// The main window: the sheets behind their tabs, the menus and toolbar,
// the tray icon, and the timer that drives the clipboard history and the
// alarms. Each of those is a part of its own; the window wires them
// together, lays them out and runs the activation refresh and the tick.
class MainWindow : public QMainWindow, public NotePadView, public AlarmEffects
{
    Q_OBJECT
public:
    MainWindow(const MainWindowServices &services, const ProgramWindows &windows,
        const QString &commandLine, QWidget *parent = nullptr);
    ~MainWindow() override;

    void setStore(NotePadStore *store);
    // The other windows. Start-up makes them once the main window has been
    // painted and the event loop has run dry, so that it shows at once;
    // windowFactory makes them earlier where they are needed before (a tick).
    void attachWindows(const ProgramWindows &windows);
    std::function<void()> windowFactory;
    void ensureWindows();
    void buildWindows();

    Menus &menus() const { return *m_menus; }
    Sheets &sheets() const { return *m_sheets; }
    EditCommands &editCommands() const { return *m_edit; }
    FindCommands &find() const { return *m_find; }
    TrayIcon &tray() const { return *m_tray; }
    Shutdown &shutdown() const { return *m_shutdown; }

    // NotePadView
    void modifiedChanged(bool modified) override;
    void backupMade() override;
    void notePadReplaced() override;
    void showCurrentSheet() override;
    QSizeF windowSize(PlacedWindow window) const override;
    int defaultMainWidth() const override;

    // AlarmEffects
    bool isIdle() const override;
    void setIdle(bool idle) override;
    void processEvents() override;
    bool startFile(const QString &path, QString &why) override;
    void bringMainWindowForward() override;
    void showTab(int sheet) override;
    void resetRepeatChoice() override;
    void beep() override;
    RepeatChoice showAlarmWindow(const AlarmWindowRequest &request) override;
    void rebuildTrayIcon() override;
    void saveNotePad() override;
    // The notices of saves that had no one to ask (an alarm's save).
    void showHeldNotices();

    void activationRefresh();
    void layoutWindow();
    // Hide into the tray, or show again.
    void systemTray();
    void toggleToolBarFlag(bool ProgramSettings::*flag);
    void toggleAlwaysOnTop();
    enum class HelpTopic { Contents, Search, HelpOnHelp, WhatsNew };
    void showHelp(HelpTopic topic);
    void showAbout();
    // The alarm editor, through its toolbar toggle, which stays down while it is open.
    void showAlarmEditor();
    // Made on first use, then only shown and hidden; null without a repeat dialog.
    AlarmEditor *alarmEditor();
    void showStatistics();
    void showPrint();
    // The options dialog; notePadPage opens it on its NotePad Properties page.
    void showOptions(bool notePadPage);
    // The restore dialog, after a save when there are unsaved changes.
    void showRestore();
    // A second start in the same folder asked for this one.
    void bringForward();

    // One tick of the timer: the clipboard capture, then the alarm check.
    void tick();
    // After a tick: the next one in 666 ms, or, hidden with nothing to watch,
    // at the next minute (a clipboard change or showing the window wakes it).
    void planNextTick();
    void wakeTimer();
    // Start-up is complete: the timer starts. No tick builds windows or rings
    // while start-up is still asking its questions.
    void startTicking();

    // The next activation refreshes nothing (the help viewer takes it).
    bool skipNextActivate = false;

signals:
    void firstShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void wireMenus();
    void wireToolBar();
    void finishLoadStep();
    void storePlace();
    void applyPlace();
    ToolBarFlags toolBarFlags() const;
    // A restore dialog and at least one backup file for it.
    bool restoreAvailable() const;
    void showToolBarMenu(const QPoint &globalPos);
    // Until the loaded sheet is in its box, the keys that would go into it
    // wait here; handed over, in order, once the box is filled.
    bool keepKeyForBox(const QKeyEvent &key);
    void handKeptKeysToBox();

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
    std::unique_ptr<OptionsLink> m_optionsLink;
    // Said once a run: where only the focused program gets the clipboard.
    std::unique_ptr<FocusOnlyNotice> m_focusNotice;
    std::unique_ptr<AlarmEditorLink> m_alarmEditorLink;

    QWidget *m_client = nullptr;
    QFrame *m_menuLine = nullptr;
    Menus *m_menus = nullptr;
    Sheets *m_sheets = nullptr;
    OtherWindows *m_otherWindows = nullptr;
    EditCommands *m_edit = nullptr;
    FindCommands *m_find = nullptr;
    TrayIcon *m_tray = nullptr;
    Shutdown *m_shutdown = nullptr;
    QTimer *m_tickTimer = nullptr;
    bool m_clipboardChanged = false; // a new offer not yet read (where the clipboard tells)
    bool m_timerSleeping = false; // the wall clock's next minute is awaited, not tmrAlarm
    MinuteSleeper *m_minuteSleeper = nullptr;
    AlarmEditor *m_alarmEditor = nullptr;

    std::vector<std::unique_ptr<QKeyEvent>> m_keptKeys;
    bool m_loadStepPending = false;
    bool m_firstActivationDone = false;
    bool m_firstShowDone = false;
    bool m_firstPaintDone = false;
};

} // namespace brevix
