#pragma once

#include "notepad/notepad.h"

#include <QObject>

#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace brevix
{

class Menus;
class Screen;
class Sheets;

// The two members of WindowPlaces that hold a window's top left corner.
struct StoredPlace {
    double WindowPlaces::*left = nullptr;
    double WindowPlaces::*top = nullptr;
};

// Makes window topmost or ordinary at its present place; a visible window
// (or one that show asks for) is shown again without activating it.
void SetStaysOnTop(QWidget *window, bool on, bool show);

// The program's windows other than the main window, in one list.
//
// To register a new window, call add() once with the two members of
// WindowPlaces that hold its place; MainWindow::attachWindows does so for
// the windows start-up hands it, e.g.
//     w.add(m_windows.find, { &WindowPlaces::findLeft, &WindowPlaces::findTop });
// From then on its place is applied whenever a NotePad is loaded and stored
// whenever it moves, it is kept inside the screen whenever it shows (a place
// stored at another scale or for another screen never hides it), it follows
// Always on Top, it is shown as a transient of
// the main window (the parent given here), and runModal() shows it as a
// dialog of the main window (the main window busy
// meanwhile). A window without a stored place passes {}.
class OtherWindows : public QObject
{
    Q_OBJECT
public:
    // Always: topmost for the whole run, whatever Always on Top says.
    enum class OnTop { FollowsSetting, Always };

    OtherWindows(
        NotePad &notePad, Menus &menus, Sheets &sheets, const Screen &screen, QObject *parent);

    void add(QWidget *window, StoredPlace place = {}, OnTop onTop = OnTop::FollowsSetting);
    // The screen the windows are kept on.
    const Screen &screen() const { return m_screen; }
    void clear();
    bool contains(const QWidget *window) const;

    // The stored places onto the windows, after a load or the defaults.
    void applyPlaces();
    void setAlwaysOnTop(bool on);
    // Shows dialog modally while the main window is busy, `first` run
    // before (a dialog's own preparation, such as a save); false when the
    // main window was not idle.
    bool runModal(QDialog *dialog, const std::function<void()> &first = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        QWidget *window;
        StoredPlace place;
        OnTop onTop;
    };
    void applyPlace(const Entry &entry);

    NotePad &m_np;
    Menus &m_menus;
    Sheets &m_sheets;
    const Screen &m_screen;
    std::vector<Entry> m_entries;
    bool m_alwaysOnTop = false;
};

} // namespace brevix
