#pragma once

#include "notepad/storage.h"

#include <QObject>

#include <functional>

class QWidget;

namespace brevix
{

class Menus;
class NotePadStore;
class Prompter;
class Sheets;
class TrayIcon;
struct NotePad;

// Why the main window is asked to close.
enum class CloseReason { User, Program, LogOff, TaskManager };

// The end of the program: closing the main window (which may only hide it,
// or ask first), the Exit command, log-off and the task manager's end, and
// the final save.
class Shutdown : public QObject
{
    Q_OBJECT
public:
    Shutdown(QWidget &window, NotePad &notePad, Prompter &prompter, Menus &menus, Sheets &sheets,
        TrayIcon &tray);

    void setStore(NotePadStore *store) { m_store = store; }
    // Ends the process; tests count the calls instead.
    std::function<void()> endProgram;
    bool isEnding() const { return m_ending; }
    // cmdExit shows pressed: the program ends, or asks whether to.
    bool exitPressed() const { return m_exitPressed; }

    void exitCommand();
    // The main window's close event: true when the window may close.
    bool closeRequested();
    // Log-off or the task manager: save without questions and end.
    void endFromDesktop(CloseReason reason);
    // The session asks for the program's data (a log-off, which another
    // program may still cancel, or a checkpoint): save without questions and
    // go on; the end comes with quitting() when the session really ends.
    void saveForSession();
    // The application is quitting by a way of its own (its event loop ended).
    void quitting();

signals:
    // The program ends now: whatever runs on its own stops.
    void ending();

private:
    void setExitPressed(bool pressed);
    void finalSteps(SaveAsking asking = SaveAsking::MayAsk);
    void endNow();

    QWidget &m_window;
    NotePad &m_np;
    Prompter &m_prompter;
    Menus &m_menus;
    Sheets &m_sheets;
    TrayIcon &m_tray;
    NotePadStore *m_store = nullptr;
    bool m_ending = false;
    bool m_exitPressed = false;
    bool m_finalDone = false;
    CloseReason m_closeReason = CloseReason::User;
};

} // namespace brevix
