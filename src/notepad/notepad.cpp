/*
 * Moves a sheet's text between three places: encoded bytes in a shared block, a decoded QString,
 * and an attached view holding newer edits. Reads settle it in the QString, pulling from a stale
 * view or decoding on demand. Assignment and setEncoded let the view go, while replace and
 * setReplaced offer it the change as an edit.
 */
#include "notepad.h"

#include "platform/codepage.h"

#include <utility>

namespace brevix
{

void SheetText::setEncoded(std::shared_ptr<const char> block, const char *bytes,
    qsizetype byteCount, qsizetype units, bool utf8)
{
    m_text = QString();
    m_block = std::move(block);
    m_bytes = bytes;
    m_byteCount = byteCount;
    m_units = units;
    m_utf8 = utf8;
    m_encoded = true;
    m_stale = false;
    dropView();
}

SheetText::SheetText(const SheetText &other)
{
    *this = other;
}

SheetText &SheetText::operator=(const SheetText &other)
{
    if (this == &other)
        return *this;
    // Edits still in the other's view are taken first; text still encoded is copied undecoded,
    // sharing the block.
    if (other.m_stale)
        other.pull();
    m_text = other.m_text;
    m_encoded = other.m_encoded;
    m_block = other.m_block;
    m_bytes = other.m_bytes;
    m_byteCount = other.m_byteCount;
    m_units = other.m_units;
    m_utf8 = other.m_utf8;
    m_stale = false;
    dropView();
    return *this;
}

SheetText::~SheetText()
{
    dropView();
}

void SheetText::replace(qsizetype start, qsizetype length, const QString &with, bool continues)
{
    // get() also pulls or decodes, so start counts in the current text.
    const QString before = get();
    m_text.replace(start, length, with);
    if (m_view)
        m_view->textEdited(before, start, length, with, continues);
}

void SheetText::setReplaced(QString text, const Replacements &done)
{
    const QString before = get();
    m_text = std::move(text);
    m_stale = false;
    release();
    if (m_view && m_view->textReplacedAt(before, done, m_text))
        return;
    dropView();
}

void SheetText::attach(SheetTextView *view)
{
    dropView();
    get();
    m_view = view;
    m_stale = false;
}

void SheetText::detach()
{
    // Must run while m_view is set, since pull() reads from it.
    if (m_stale)
        pull();
    m_view = nullptr;
}

void SheetText::pull() const
{
    m_text = m_view->shownText();
    m_stale = false;
    release();
}

void SheetText::dropView()
{
    // m_view is cleared before the call, so the callback already finds the text without a view.
    if (SheetTextView *view = std::exchange(m_view, nullptr))
        view->textReplaced();
}

void SheetText::decode() const
{
    const QByteArrayView bytes(m_bytes, m_byteCount);
    // The reader checked the bytes; a leading U+FEFF stays part of the text.
    m_text = m_utf8 ? DecodeCheckedUtf8(bytes, m_units) : DecodeWindows1252(bytes);
    // Only after decoding, as m_bytes points into the block.
    release();
}

void SheetText::release() const
{
    // The block goes once no sheet of its file needs it.
    m_encoded = false;
    m_block.reset();
}

} // namespace brevix
