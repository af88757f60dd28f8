/*
 * Keeps the clipboard as the latest whole offer: takeOffer replaces it and, when told, emits
 * changed(); text, mark and stamp are then read from that one copy. Writes go to m_writer and
 * leave the kept offer as it was.
 */
#include "clipboardoffer.h"

namespace brevix
{

QString TextFormatOf(const QStringList &formats)
{
    // UTF-8 first; the X names come from programs bridged from X.
    static const QStringList preferred { QStringLiteral("text/plain;charset=utf-8"),
        QStringLiteral("text/plain;charset=UTF-8"), QStringLiteral("UTF8_STRING"),
        QStringLiteral("text/plain"), QStringLiteral("STRING"), QStringLiteral("TEXT") };
    for (const QString &p : preferred)
        if (formats.contains(p))
            return p;
    return {};
}

bool IsSecretOffer(const ClipboardOffer &offer)
{
    return offer.formats.contains(PasswordHintFormat) && offer.passwordHint == "secret";
}

void OfferedClipboard::takeOffer(const ClipboardOffer &offer, bool told)
{
    m_offer = offer;
    m_any = true;
    if (told)
        emit changed();
}

void OfferedClipboard::setText(const QString &text)
{
    if (m_writer)
        m_writer(text);
}

QByteArray OfferedClipboard::offerStamp() const
{
    // Before the first offer there is nothing to name; afterwards offers 7 and 8 differ here even
    // with equal text.
    if (!m_any)
        return {};
    return "offer " + QByteArray::number(m_offer.serial);
}

} // namespace brevix
