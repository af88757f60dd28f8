#pragma once

#include "mainwindow/menus.h"
#include "mainwindow/ticker.h"
#include "mainwindow/toolbarlayout.h"
#include "notepad/notepad.h"
#include "notepad/storage.h"

#include <QMainWindow>

#include <functional>
#include <memory>

namespace brevix
{

class AboutBox;
class AlarmWindow;
class Beeper;
class Clipboard;
class DialogCommands;
class EarlyKeys;
class EditCommands;
class FindCommands;
class FindWindow;
class HelpViewer;
class NoticeBar;
class OptionsDialog;
class OtherWindows;
class PrintDialog;
class RepeatDialog;
class RestoreDialog;
class RingEffects;
class Sheets;
class Shell;
class Shutdown;
class StatisticsWindow;
class SummationWindow;
class TrayIcon;
class WindowLayout;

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
// the tray icon, the dialogs' commands, and the timer that drives the
// clipboard history and the alarms. Each of those is a part of its own; the
// window wires them together, lays them out, gathers the facts its commands'
// states follow, and runs the activation refresh.
class MainWindow : public QMainWindow,
                   public NotePadView,
                   public CommandFactsSource,
                   public TickHost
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
    DialogCommands &dialogs() const { return *m_dialogs; }
    TrayIcon &tray() const { return *m_tray; }
    Shutdown &shutdown() const { return *m_shutdown; }
    WindowLayout &windowLayout() const { return *m_layout; }

    // NotePadView
    void modifiedChanged(bool modified) override;
    void backupMade() override;
    void notePadReplaced() override;
    void showCurrentSheet() override;
    void notesTaken() override;
    void tell(const Notice &notice) override;
    void withdraw(const QString &offer) override;
    QSizeF windowSize(PlacedWindow window) const override;
    int defaultMainWidth() const override;

    // CommandFactsSource
    CommandFacts commandFacts(CommandEvent event) const override;

    // TickHost
    void prepareForTick() override;
    CaptureView captureView() const override;
    bool historyAdded() override;
    void historyTakenBack() override;
    void ringsOver() override;

    // Idle: no dialog, ring or sheet shift is running (the Hide command
    // shows it); never while the alarms of a minute ring.
    bool isIdle() const;
    void setIdle(bool idle);
    // Tab n (1-based).
    void showTab(int sheet);

    void activationRefresh();
    void layoutWindow();
    // Hide into the tray, or show again.
    void systemTray();
    void saveChangesNow();
    // Always on Top for every window but the alarm window.
    void setAlwaysOnTop(bool on);
    void toggleAlwaysOnTop() { setAlwaysOnTop(!m_alwaysOnTop); }
    // A second start in the same folder asked for this one.
    void bringForward();
    // The NotePad's folder changed (the watch), or the program has started:
    // the store takes the changes in as soon as no dialog works on a copy.
    void outsideChanged();
    NoticeBar &noticeBar() const { return *m_notice; }

    // One tick of the timer: the clipboard capture, then the alarm check.
    void tick();
    // Start-up is complete: the timer starts. No tick builds windows or rings
    // while start-up is still asking its questions.
    void startTicking();

    // The next activation refreshes nothing (the help viewer takes it).
    bool skipNextActivate = false;

signals:
    void firstShown();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void storePlace();
    void fitScreen();
    void applyPlace();

    NotePad &m_np;
    Clipboard &m_clipboard;
    Screen &m_screen;
    ProgramWindows m_windows;
    QString m_commandLine;
    NotePadStore *m_store = nullptr;
    std::unique_ptr<EarlyKeys> m_earlyKeys;

    QWidget *m_client = nullptr;
    Menus *m_menus = nullptr;
    Sheets *m_sheets = nullptr;
    OtherWindows *m_otherWindows = nullptr;
    EditCommands *m_edit = nullptr;
    FindCommands *m_find = nullptr;
    DialogCommands *m_dialogs = nullptr;
    TrayIcon *m_tray = nullptr;
    Shutdown *m_shutdown = nullptr;
    RingEffects *m_ring = nullptr;
    Ticker *m_ticker = nullptr;
    WindowLayout *m_layout = nullptr;
    NoticeBar *m_notice = nullptr;
    bool m_outsideWaiting = false; // a change waits for the dialogs to close

    bool m_alwaysOnTop = false; // applied to the windows
    bool m_firstActivationDone = false;
    bool m_firstShowDone = false;
    bool m_firstPaintDone = false;
};

} // namespace brevix
