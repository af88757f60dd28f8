/*
 * Gathers a selection's text within a memory limit and queues each offer until the history takes
 * it. A TextCollector is asked by wants() about each piece, gets it through add() or skip(), and
 * finally puts the text into a ClipboardOffer with finishInto(). OfferedClipboard turns such an
 * offer into a ClipText on its waiting list, which takeOffers() empties. Offers are named by
 * serial, written as a stamp, and a later withdrawal refers to its offer by that stamp.
 */
#include "clipboardoffer.h"

#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace brevix
{

QString TextFormatOf(const QStringList &formats)
{
    // UTF-8 first; the X names come from programs bridged from X.
    static const QStringList preferred { QStringLiteral("text/plain;charset=utf-8"),
        QStringLiteral("text/plain;charset=UTF-8"), QStringLiteral("UTF8_STRING"),
        QStringLiteral("text/plain"), QStringLiteral("STRING"), QStringLiteral("TEXT") };
    // The order of this list decides, not the owner's: an offer of TEXT and UTF8_STRING is read as
    // UTF8_STRING.
    for (const QString &p : preferred)
        if (formats.contains(p))
            return p;
    return {};
}

bool IsSecretOffer(const ClipboardOffer &offer)
{
    return offer.formats.contains(PasswordHintFormat) && IsSecretHint(offer.passwordHint);
}

TextCollector::TextCollector(const TextLimit &limit, bool latin1, qsizetype sizeHint)
    : m_limit(limit)
    , m_latin1(latin1)
    , m_decoder(latin1 ? QStringConverter::Latin1 : QStringConverter::Utf8)
{
    // The hint only sizes the buffer ahead; add() enlarges it when more comes. m_text is thus
    // longer than its content, and m_used counts the units really decoded.
    if (limit.keep == TextLimit::Keep::Whole && sizeHint > 0)
        m_text.resize(std::min(sizeHint, TextLimit::WholeBytes) + 4);
}

bool TextCollector::wants(qsizetype n, qsizetype expected) const
{
    const qsizetype most = m_limit.bytesToRead();
    switch (m_limit.keep) {
    case TextLimit::Keep::Whole:
        return !m_over && m_total + n <= most && expected <= most;
    case TextLimit::Keep::Head:
        return m_total < most;
    case TextLimit::Keep::Tail:
        // Only pieces reaching into the last `most` bytes count. With 10 units, `most` is 34: of
        // 100 expected bytes the part from 66 on is wanted, so after 60 bytes a piece of 6 can be
        // skipped but one of 7 cannot.
        return expected <= 0 || m_total + n > expected - most;
    }
    return true;
}

void TextCollector::add(QByteArrayView bytes)
{
    const qsizetype most = m_limit.bytesToRead();
    // Skipped bytes are counted in this total as well, so finishInto() can tell that a text was
    // longer though part of it was never added.
    m_total += bytes.size();
    switch (m_limit.keep) {
    case TextLimit::Keep::Whole:
        if (m_over || m_total > most) {
            // Not taken at all: what was decoded goes at once.
            m_over = true;
            m_text = QString();
            m_used = 0;
            return;
        }
        // At least doubling the buffer keeps many small pieces from each causing a new copy of the
        // text.
        if (m_text.size() - m_used < m_decoder.requiredSpace(bytes.size()))
            m_text.resize(
                std::max(2 * m_text.size(), m_used + m_decoder.requiredSpace(bytes.size())));
        // The decoder keeps its state between calls, so a UTF-8 sequence divided between two
        // pieces is still read as one character. The end pointer it returns gives the new m_used.
        m_used = m_decoder.appendToBuffer(m_text.data() + m_used, bytes) - m_text.constData();
        return;
    case TextLimit::Keep::Head:
        m_bytes.append(
            bytes.first(std::min(bytes.size(), std::max<qsizetype>(0, most - m_bytes.size()))));
        return;
    case TextLimit::Keep::Tail:
        // The last `most` bytes, trimmed now and then rather than at each
        // piece, in room for twice that.
        if (bytes.size() >= most) {
            m_bytes.resize(most);
            std::memcpy(m_bytes.data(), bytes.last(most).data(), size_t(most));
            return;
        }
        // With `most` at 34, 60 bytes held and 10 arriving would pass 68, so 36 are removed: the
        // 24 left and the 10 new ones make exactly 34.
        if (m_bytes.size() + bytes.size() > 2 * most)
            m_bytes.remove(0, m_bytes.size() - (most - bytes.size()));
        if (m_bytes.capacity() < 2 * most)
            m_bytes.reserve(2 * most);
        m_bytes.append(bytes);
        return;
    }
}

// Meant to be called once, after the last piece: the total, the over mark and the decoder are not
// reset for another text.
void TextCollector::finishInto(ClipboardOffer &offer)
{
    const qsizetype most = m_limit.bytesToRead();
    QString text;
    bool longer = false;
    if (m_limit.keep == TextLimit::Keep::Whole) {
        longer = m_over || m_total > most;
        m_text.resize(longer ? 0 : m_used);
        text = std::exchange(m_text, {});
    } else {
        longer = m_total > most;
        const bool tail = m_limit.keep == TextLimit::Keep::Tail;
        // Between trims add() may hold up to twice `most`, so the surplus at the front goes here.
        if (tail && m_bytes.size() > most)
            m_bytes.remove(0, m_bytes.size() - most);
        // Latin-1 has one byte to a character, so a cut cannot divide one. In UTF-8 it can, but
        // only where the text was longer than the bytes kept.
        if (m_latin1)
            text = QString::fromLatin1(m_bytes);
        else if (longer)
            text = DecodeUtf8Part(m_bytes, tail);
        else
            text = QString::fromUtf8(m_bytes);
        m_bytes = QByteArray();
        // Bytes for three times as many characters as may be needed: of a
        // longer text, no more than the characters kept.
        if (longer && text.size() > m_limit.units)
            text = tail ? QStringView(text).last(m_limit.units).toString()
                        : QStringView(text).first(m_limit.units).toString();
    }
    m_used = 0;
    // In the one buffer the text was decoded into.
    EndLinesInCrLf(text, offer.lineEnds);
    // Room made for more characters than came (a text of many-byte ones).
    if (text.capacity() > text.size() + text.size() / 4 + 64)
        text.squeeze();
    offer.text = std::move(text);
    offer.longer = longer;
}

// malloc_trim belongs to glibc; with other C libraries this does nothing.
void GiveBackFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void OfferedClipboard::takeOffer(const ClipboardOffer &offer, bool told)
{
    // The present offer and the queue are both brought up to date before changed() is emitted, so
    // a slot called directly by it already finds the new offer.
    m_offer = offer;
    m_any = true;
    ClipText t;
    // A secret offer is still queued, with its mark and stamp but without its text.
    t.secret = IsSecretOffer(offer);
    if (!t.secret)
        t.text = offer.text;
    t.unread = offer.unread;
    t.longer = offer.longer;
    t.crlf = true;
    t.lineEnds = offer.lineEnds;
    t.stamp = StampOf(offer.serial);
    m_waiting << t;
    if (m_waiting.size() > KeptOffers)
        m_waiting.removeFirst();
    if (told)
        emit changed();
}

void OfferedClipboard::withdrawOffer(quint64 serial)
{
    // The notice carries no text and goes behind whatever is waiting, so an offer not yet taken
    // comes out before its withdrawal.
    ClipText t;
    t.withdrawn = true;
    t.secret = true;
    t.stamp = StampOf(serial);
    m_waiting << t;
    emit changed();
}

void OfferedClipboard::offerSettled(quint64 serial)
{
    Q_UNUSED(serial);
    // The history forgets what it kept to take the offer back.
    emit changed();
}

void OfferedClipboard::setText(const QString &text)
{
    // Neither the present offer nor the queue changes here; the written text appears in them only
    // if it comes back through takeOffer().
    if (m_writer)
        m_writer(text);
}

QByteArray OfferedClipboard::offerStamp() const
{
    // m_any tells "no offer yet" from an offer whose serial is 0.
    return m_any ? StampOf(m_offer.serial) : QByteArray();
}

QList<ClipText> OfferedClipboard::takeOffers(const TextLimit &limit)
{
    Q_UNUSED(limit); // each was read by the limit in force when it came
    return std::exchange(m_waiting, {});
}

void OfferedClipboard::readPresent()
{
    if (m_source && m_any)
        m_source->readPresent();
}

namespace
{
quint64 SerialOf(const QByteArray &stamp)
{
    // The reverse of StampOf: "offer 17" gives 17, and a stamp of another form gives 0.
    return stamp.startsWith("offer ") ? stamp.mid(6).toULongLong() : 0;
}
} // namespace

bool OfferedClipboard::mayWithdraw(const QByteArray &stamp) const
{
    return m_source && m_source->mayWithdraw(SerialOf(stamp));
}

QList<QByteArray> OfferedClipboard::settle()
{
    QList<QByteArray> stamps;
    if (m_source)
        for (quint64 serial : m_source->settle())
            stamps << StampOf(serial);
    // Those found out before, not yet taken back.
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        // Withdrawals reported here leave the queue, so takeOffers() does not give them again;
        // ordinary offers stay. A stamp found both by the source and here is listed twice.
        if (it->withdrawn) {
            stamps << it->stamp;
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
    return stamps;
}

} // namespace brevix
