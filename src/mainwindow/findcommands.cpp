#include "findcommands.h"

#include "mainwindow/menus.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/sheets.h"

#include <QAction>
#include <QWidget>

namespace brevix
{

FindCommands::FindCommands(NotePad &notePad, Sheets &sheets, Menus &menus, QWidget &window)
    : QObject(&window)
    , m_np(notePad)
    , m_sheets(sheets)
    , m_menus(menus)
    , m_mainWindow(window)
{
}

void FindCommands::setWindow(FindWindow *window)
{
    if (m_window)
        m_window->setHost(nullptr);
    m_window = window;
    setOpen(false);
    if (m_window)
        m_window->setHost(this);
    else
        setNextItem(QStringLiteral("Find &Next Occurrence"), false);
}

void FindCommands::setOpen(bool open)
{
    m_open = open;
    m_menus.refresh(CommandEvent::Refresh);
}

void FindCommands::addFacts(CommandFacts &f) const
{
    f.findWindow = m_window != nullptr;
    f.findOpen = m_open;
    f.findNextEnabled = m_nextEnabled;
}

void FindCommands::toggle()
{
    if (!m_window || m_toggling)
        return;
    m_toggling = true;
    if (m_open) {
        setOpen(false);
        m_window->hide();
        m_sheets.focusBox();
    } else {
        setOpen(true);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    m_toggling = false;
}

void FindCommands::findNext()
{
    if (!m_window)
        return;
    // While the window is closed it has not followed the selection: a caret
    // moved since the last match must not make the search skip a place.
    if (!m_open)
        m_window->applySelectionRule();
    m_window->findNext();
}

void FindCommands::selectionChanged()
{
    if (m_window && m_open)
        m_window->applySelectionRule();
}

void FindCommands::followMainWindow(bool shown)
{
    if (!m_window || !m_open)
        return;
    // Hidden with the main window, the toggle stays on.
    if (shown)
        m_window->show();
    else
        m_window->hide();
}

void FindCommands::notePadReplaced()
{
    if (m_window)
        m_window->takeNotePad();
}

// --- FindHost -------------------------------------------------------------------

int FindCommands::selectionStart() const
{
    if (!m_sheets.boxLoaded())
        return m_np.current().selStart;
    return m_sheets.currentBox()->selStart();
}

QString FindCommands::selectedText() const
{
    if (!m_sheets.boxLoaded())
        return {};
    const SheetBox *box = m_sheets.currentBox();
    const QTextCursor c = box->textCursor();
    if (!c.hasSelection())
        return {};
    // Without a line break the box shows the selection exactly as the sheet
    // holds it; a break is taken from the sheet's own text (CR LF, or a lone
    // CR or LF).
    QString shown = c.selectedText();
    if (!shown.contains(QChar::ParagraphSeparator))
        return shown;
    const Sheet &current = m_np.current();
    return current.text().mid(current.selStart, current.selLength);
}

void FindCommands::setSelection(int start, int length)
{
    SheetBox *box = m_sheets.currentBox();
    box->setSelection(start, length);
    box->ensureCursorVisible();
}

void FindCommands::replaceSelection(const QString &text)
{
    m_sheets.currentBox()->replaceSelection(text);
}

void FindCommands::showSheetText()
{
    m_sheets.showReplacedText();
}

void FindCommands::showTab(int sheet)
{
    // The current sheet is in its box already, the match selected there:
    // loading it again would only cost time on a long sheet.
    if (sheet == m_np.currentSheet + 1 && m_sheets.boxLoaded()) {
        m_menus.refresh(CommandEvent::SelectionMoved);
        return;
    }
    m_sheets.showTab(sheet);
}

void FindCommands::focusBox()
{
    m_sheets.focusBox();
}

void FindCommands::markModified()
{
    m_sheets.markModified();
}

void FindCommands::disableUndo()
{
    m_menus.refresh(CommandEvent::UndoLost);
}

void FindCommands::setNextItem(const QString &caption, bool enabled)
{
    m_menus.item(Command::FindNext)->setText(caption);
    m_nextEnabled = enabled;
    m_menus.refresh(CommandEvent::Refresh);
}

void FindCommands::setBusy(bool busy)
{
    if (busy)
        m_mainWindow.setCursor(Qt::WaitCursor);
    else
        m_mainWindow.unsetCursor();
}

void FindCommands::findToggleOff()
{
    if (m_open)
        toggle();
}

bool FindCommands::sheetTouched() const
{
    return m_sheets.sheetTouched;
}

void FindCommands::setSheetTouched(bool touched)
{
    m_sheets.sheetTouched = touched;
}

} // namespace brevix
