#include "notepad.h"

#include "platform/codepage.h"

#include <QStringDecoder>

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
        // A leading U+FEFF is part of the text, not a mark to drop.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        m_text = decoder.decode(m_bytes);
    } else {
        m_text = DecodeWindows1252(m_bytes);
    }
    m_bytes = QByteArray();
}

} // namespace brevix
