/*
 * Carries out the commands that work on the current box's text. Date and time insertion and Select
 * All call the box directly, the undo, clipboard and delete commands reach it as key events, and
 * sort and sum work from the sheet's stored text and selection. Apart from Sum, Paste, Undo and
 * Delete, a command then tells Menus what happened through a CommandEvent, from which the command
 * states are worked out again.
 */
#include "editcommands.h"

#include "mainwindow/menus.h"
#include "mainwindow/otherwindows.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/sheets.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/shell.h"
#include "texttools/datetext.h"
#include "texttools/sortlines.h"
#include "texttools/summation.h"
#include "texttools/summationwindow.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace brevix
{

EditCommands::EditCommands(NotePad &notePad, Sheets &sheets, Menus &menus, OtherWindows &windows,
    Clock &clock, Prompter &prompter, Beeper &beeper, QWidget &window)
    : QObject(&window)
    , m_np(notePad)
    , m_sheets(sheets)
    , m_menus(menus)
    , m_windows(windows)
    , m_clock(clock)
    , m_prompter(prompter)
    , m_beeper(beeper)
    , m_window(window)
{
}

void EditCommands::insertDateTime(Insert which)
{
    const QDateTime now = m_clock.now();
    const QLocale locale;
    const QString text = which == Insert::Date ? ShortDateText(now.date(), locale)
        : which == Insert::DateYearFirst       ? YearFirstDateText(now.date(), locale)
                                               : TimeText(now.time(), locale);
    SheetBox *b = m_sheets.currentBox();
    // Read before the replacement, which moves the caret. With start 5 and a text of 10
    // characters, positions 5 to 15 end up selected, so inserting again at once replaces the text
    // instead of adding a second one.
    const std::int32_t start = b->selStart();
    b->replaceSelection(text);
    b->setSelection(start, std::int32_t(text.size()));
    m_menus.refresh(CommandEvent::UndoLost);
}

void EditCommands::edit(Edit which)
{
    SheetBox *b = m_sheets.currentBox();
    b->setFocus(Qt::OtherFocusReason);
    // Indexed by the value of Edit, so the rows must keep that enum's order: Edit::Copy is 2 and
    // picks Ctrl+C. A new Edit value needs its own row, or the lookup runs past the end.
    static constexpr std::array<std::pair<int, Qt::KeyboardModifiers::Int>, 5> keys { {
        { Qt::Key_Z, Qt::ControlModifier },
        { Qt::Key_X, Qt::ControlModifier },
        { Qt::Key_C, Qt::ControlModifier },
        { Qt::Key_V, Qt::ControlModifier },
        { Qt::Key_Backspace, Qt::NoModifier },
    } };
    const auto [key, mods] = keys[size_t(which)];
    // The key goes to the box itself, not back to the item that sends it.
    m_menus.setKeysToBox(true);
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(mods));
    QCoreApplication::sendEvent(b, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(mods));
    QCoreApplication::sendEvent(b, &release);
    // sendEvent returns only after the event was handled, so the routing covers both press and
    // release and ends here. Left on, it would keep later shortcuts from their menu items.
    m_menus.setKeysToBox(false);
    if (which == Edit::Cut || which == Edit::Copy)
        m_menus.refresh(CommandEvent::Copied);
}

void EditCommands::selectAll()
{
    SheetBox *b = m_sheets.currentBox();
    b->selectAll();
    m_menus.refresh(CommandEvent::SelectedAll);
    b->setFocus(Qt::OtherFocusReason);
}

void EditCommands::sort(bool ascending)
{
    // Its own item and button wait while it runs (its question may be up).
    if (!m_menus.states()[ascending ? Command::Sort : Command::SortReverse].enabled)
        return;
    // From here until SortDone a second call for the same direction stops at the check above.
    m_menus.refresh(ascending ? CommandEvent::SortStarted : CommandEvent::ReverseSortStarted);
    SheetBox *b = m_sheets.currentBox();
    m_window.setCursor(Qt::WaitCursor);
    const SortResult r = SortLines(m_np.current().text(), m_np.current().selStart,
        m_np.current().selLength, ascending, m_np.current().sortCases, m_prompter);
    // An unchanged result leaves the box's text and selection untouched. Otherwise the text goes
    // in first, because the new selection counts positions in the sorted text.
    if (r.changed()) {
        b->setStoredText(r.text); // the change handling marks a real change
        b->setSelection(r.selStart, r.selLength);
    }
    m_window.unsetCursor();
    // Reached whether or not the text changed, so the command does not stay waiting.
    m_menus.refresh(CommandEvent::SortDone);
    m_sheets.focusBox();
}

void EditCommands::sum()
{
    if (!m_menus.isIdle())
        return;
    m_window.setCursor(Qt::WaitCursor);
    const SummationOutcome outcome = Summation(
        m_np.current().text(), m_np.current().selStart, m_np.current().selLength, m_prompter);
    // The wait cursor ends before the results window opens, since runModal returns only when that
    // window is closed.
    m_window.unsetCursor();
    // Any other outcome, or no summation window, shows no results and only gives the focus back to
    // the box.
    if (outcome.kind == SummationOutcome::Results && m_summation) {
        const SummationResult &t = outcome.texts;
        m_beeper.beep();
        m_summation->setResults({ t.count, t.countCaption, t.total, t.mean, t.spread });
        m_windows.runModal(m_summation);
    }
    m_sheets.focusBox();
}

} // namespace brevix
