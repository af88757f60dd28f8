#include "sheetbinding.h"

#include "mainwindow/sheetbox.h"
#include "notepad/boxtext.h"

#include <utility>

namespace brevix
{

namespace
{
// Marks the program's own changes to the box while they run.
class Applying
{
public:
    explicit Applying(bool &flag)
        : m_flag(flag)
        , m_was(std::exchange(flag, true))
    {
    }
    ~Applying() { m_flag = m_was; }
    Applying(const Applying &) = delete;
    Applying &operator=(const Applying &) = delete;

private:
    bool &m_flag;
    bool m_was;
};
} // namespace

SheetBinding::SheetBinding(NotePad &notePad)
    : m_np(notePad)
{
}

SheetBinding::~SheetBinding()
{
    if (m_box)
        sheet().storedText().forgetView();
}

void SheetBinding::bind(int sheet, SheetBox *box)
{
    unbind();
    Sheet &s = m_np.sheets[size_t(sheet)];
    {
        const Applying applying(m_applying);
        box->applyLook(s);
        // A screen reader names the box after the sheet it shows.
        box->setAccessibleName(s.caption);
        box->setStoredText(s.text());
        box->setSelection(s.selStart, s.selLength);
        ++m_fills;
    }
    m_sheet = sheet;
    m_box = box;
    s.storedText().attach(this);
}

void SheetBinding::unbind()
{
    m_setAside = false;
    if (!m_box)
        return;
    sheet().storedText().detach(); // takes the box's last edits
    m_box = nullptr;
    m_sheet = -1;
}

const QString &SheetBinding::lastTaken() const
{
    return sheet().storedText().lastTaken();
}

void SheetBinding::boxTextChanged(SheetBox *box)
{
    if (box == m_box && !m_applying)
        sheet().storedText().markStale();
}

void SheetBinding::boxSelectionChanged(SheetBox *box)
{
    if (box != m_box || m_applying)
        return;
    Sheet &s = sheet();
    s.selStart = box->selStart();
    s.selLength = box->selLength();
}

QString SheetBinding::shownText() const
{
    ++m_pulls;
    return m_box->storedText();
}

void SheetBinding::textReplaced()
{
    // The sheet has let go already; the box keeps what it shows until it is
    // filled again.
    m_box = nullptr;
    m_sheet = -1;
}

void SheetBinding::textEdited(
    const QString &before, qsizetype start, qsizetype length, const QString &with, bool continues)
{
    if (!m_box->isVisible() || m_box->window()->isMinimized()) {
        // Laying out a text nobody sees (the window is in the tray or the
        // task bar) could cost far more than the change itself.
        sheet().storedText().detach();
        m_box = nullptr;
        m_sheet = -1;
        m_setAside = true;
        return;
    }
    const Applying applying(m_applying);
    m_box->editRange(BoxOffset(before, start), BoxOffset(before, start + length), ToBoxText(with),
        sheet().storedText().lastTaken(), continues);
    Sheet &s = sheet();
    s.selStart = m_box->selStart();
    s.selLength = m_box->selLength();
}

void SheetBinding::selectionSet(std::int32_t start, std::int32_t length)
{
    const Applying applying(m_applying);
    m_box->setSelection(start, length);
}

} // namespace brevix
