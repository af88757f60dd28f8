#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class QTimer;
class QWidget;

namespace brevix
{

class Menus;
class NotePadStore;
class Sheets;
class TrayHostWatch;
struct NotePad;

// The icon in the desktop's notification area, and hiding the main window
// into it and bringing it back. Without a notification area hiding
// minimises the window to the task bar instead, so it can always come back.
// A notification area that comes later is taken from then on: the window
// minimised for want of it goes into it.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    TrayIcon(QWidget &window, NotePad &notePad, Menus &menus, Sheets &sheets);

    void setStore(NotePadStore *store) { m_store = store; }
    // Test seam: whether the desktop has a notification area.
    void setSystemTrayAvailable(bool available)
    {
        m_checked = true;
        m_available = available;
    }
    // Asks the desktop, unless a test has said; without a notification area
    // watches for one to come.
    void checkAvailability();
    // A notification area has come: the icon goes into it, and a window
    // minimised for want of it (or hidden waiting for it) is hidden there.
    void trayAppeared();
    // Hiding without a notification area first waits this long for one,
    // hidden, before minimising (a start hidden at log-in, before the panel).
    void waitForTray();
    // Test seam: how long waitForTray waits.
    void setTrayWait(int milliseconds) { m_trayWaitMs = milliseconds; }

    // The load step of the main window, once it has been painted (asking the
    // desktop for its notification area can take longer than showing it):
    // the icon, unless only the About box is wanted, and the leftover
    // temporary files.
    void setLoadStep(bool addIcon)
    {
        m_loadStepPending = true;
        m_iconAtLoadStep = addIcon;
    }
    void finishLoadStep();

    // The icon with the shown picture and the tip of caption.
    void add(const QString &caption);
    void remove();
    // Takes the icon away and adds it again, as the desktop may have lost it.
    void rebuild(const QString &caption);
    void setToolTip(const QString &caption);
    QString toolTip() const;
    int picture() const { return m_picture; }

    // The main window is shown, not hidden into the tray.
    bool windowShown() const { return m_windowShown; }
    void setWindowShown(bool shown) { m_windowShown = shown; }
    // Hides the main window into the tray (saving a modified NotePad), or
    // shows it again, with the keyboard unless told otherwise.
    enum class Keyboard { Taken, Left };
    void toggleWindow(Keyboard keyboard = Keyboard::Taken);
    // A click on the icon, taken only while the main window is idle.
    void activated(QSystemTrayIcon::ActivationReason reason);
    // Shows the window again, as the tray icon would; a ring leaves the
    // keyboard with the program the user types in.
    void bringBack(Keyboard keyboard = Keyboard::Taken);
    // A second start in the same folder asked for this one: the window
    // comes out of the tray (unless a dialog holds it there), or forward.
    void bringForward();
    // The window came back from the task bar by the desktop's own means.
    void restoredFromTaskBar();

signals:
    // Before the main window hides, and before it shows again (also when
    // the desktop brings it back from the task bar).
    void windowHiding();
    void windowShowing();

private:
    void setPicture(int picture);
    void toggleGuarded(Keyboard keyboard = Keyboard::Taken);
    void createIcon();
    void hostAppeared();
    void trayWaitOver();

    QWidget &m_window;
    NotePad &m_np;
    Menus &m_menus;
    Sheets &m_sheets;
    NotePadStore *m_store = nullptr;
    // Made only once a notification area is there: Qt decides at the first
    // icon which kind of area it talks to, and keeps to it.
    QSystemTrayIcon *m_tray = nullptr;
    TrayHostWatch *m_watch = nullptr;
    QTimer *m_trayWait = nullptr;
    int m_trayWaitMs = 30000;
    QString m_toolTip;
    bool m_added = false;
    bool m_available = false;
    bool m_checked = false;
    bool m_windowShown = false;
    bool m_toggleRunning = false;
    bool m_loadStepPending = false;
    bool m_iconAtLoadStep = false;
    int m_picture = 0;
};

} // namespace brevix
