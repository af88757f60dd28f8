#include "sheetbinding.h"

#include "mainwindow/sheetbox.h"
#include "notepad/boxtext.h"

#include <QTextDocument>

#include <algorithm>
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
// What the box takes, in units of about a microsecond (measured on 64 MiB
// of short lines): an edit 3, filling it 2 a line and 1 for 200 characters.
constexpr qint64 EditCost = 3;
constexpr qint64 FillPerLine = 2;
constexpr qint64 CharactersPerFillUnit = 200;
// A few milliseconds either way: edits then, which keep the user's place.
constexpr qint64 FewEdits = 3000;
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

bool SheetBinding::textReplacedAt(
    const QString &before, const Replacements &done, const QString &after)
{
    // A box that cannot be seen is filled once it shows; a replacement that
    // adds or removes line breaks changes the box's blocks, and so many
    // edits that filling the box costs less take it whole.
    if (!m_box->isVisible() || m_box->window()->isMinimized() || done.starts.empty())
        return false;
    const auto hasBreak = [](QStringView t) { return t.contains(u'\r') || t.contains(u'\n'); };
    if (hasBreak(done.with) || hasBreak(QStringView(before).mid(done.starts.front(), done.length)))
        return false;
    const QTextDocument &doc = *m_box->document();
    const qint64 fillCost
        = FillPerLine * doc.blockCount() + doc.characterCount() / CharactersPerFillUnit;
    if (qint64(done.starts.size()) * EditCost > std::max(fillCost, FewEdits))
        return false;
    const Applying applying(m_applying);
    if (!m_box->replaceAt(done, after))
        return false;
    // The selection stays where it was in the sheet, as after a filling.
    const Sheet &s = sheet();
    m_box->setSelection(s.selStart, s.selLength);
    return true;
}

void SheetBinding::selectionSet(std::int32_t start, std::int32_t length)
{
    const Applying applying(m_applying);
    m_box->setSelection(start, length);
}

} // namespace brevix
