#include "notepad.h"

#include "platform/codepage.h"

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
}

void SheetText::decode() const
{
    const QByteArrayView bytes(m_bytes, m_byteCount);
    // The reader checked the bytes; a leading U+FEFF stays part of the text.
    m_text = m_utf8 ? DecodeCheckedUtf8(bytes, m_units) : DecodeWindows1252(bytes);
    release();
}

void SheetText::release() const
{
    // The block goes once no sheet of its file needs it.
    m_encoded = false;
    m_block.reset();
}

} // namespace brevix
