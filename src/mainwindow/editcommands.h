#pragma once

#include <QObject>

class QWidget;

namespace brevix
{

class Beeper;
class Clock;
class Menus;
class OtherWindows;
class Prompter;
class Sheets;
class SummationWindow;
struct NotePad;

// The commands on the text of the current box: insert the date or time,
// undo, cut, copy, paste and delete, select all, sort and sum.
class EditCommands : public QObject
{
    Q_OBJECT
public:
    enum class Insert { Date, DateYearFirst, Time };
    enum class Edit { Undo, Cut, Copy, Paste, Delete };

    // window shows the wait cursor while a sort or sum runs.
    EditCommands(NotePad &notePad, Sheets &sheets, Menus &menus, OtherWindows &windows,
        Clock &clock, Prompter &prompter, Beeper &beeper, QWidget &window);

    void setSummationWindow(SummationWindow *window) { m_summation = window; }

    void insertDateTime(Insert which);
    void edit(Edit which);
    void selectAll();
    void sort(bool ascending);
    void sum();

private:
    NotePad &m_np;
    Sheets &m_sheets;
    Menus &m_menus;
    OtherWindows &m_windows;
    Clock &m_clock;
    Prompter &m_prompter;
    Beeper &m_beeper;
    QWidget &m_window;
    SummationWindow *m_summation = nullptr;
};

} // namespace brevix
