#include "notepad.h"

#include "platform/codepage.h"

namespace brevix
{

void SheetText::setEncoded(QByteArray bytes, qsizetype units, bool utf8)
{
    m_text = QString();
    m_units = units;
    m_utf8 = utf8;
    m_bytes = bytes.isNull() ? QByteArray("") : std::move(bytes);
}

void SheetText::decode() const
{
    if (m_utf8) {
        // The reader checked the bytes; a leading U+FEFF stays part of the text.
        m_text = DecodeCheckedUtf8(m_bytes, m_units);
    } else {
        m_text = DecodeWindows1252(m_bytes);
    }
    m_bytes = QByteArray();
}

} // namespace brevix
