#include "clipboard.h"

namespace brevix
{

QList<ClipText> Clipboard::takeOffers(const TextLimit &limit)
{
    // The text and its mark are two requests to the clipboard's owner, which
    // may change its offer in between: the mark is read on both sides of the
    // text, inside two readings of the offer's stamp. A marked text is not read.
    const QByteArray stamp = offerStamp();
    const bool secretBefore = isSecret();
    QString whole = secretBefore ? QString() : text();
    const bool secretAfter = isSecret();
    ClipText t;
    if (!secretBefore && !secretAfter)
        t = KeptPart(std::move(whole), limit);
    t.secret = secretBefore || secretAfter;
    t.unsettled = secretBefore != secretAfter || offerStamp() != stamp;
    t.stamp = stamp;
    return { t };
}

bool IsSecretHint(const QByteArray &hint)
{
    QByteArrayView h(hint);
    // Some owners hand over a C string with its terminating NUL.
    while (h.endsWith('\0'))
        h.chop(1);
    return h.trimmed().compare("secret", Qt::CaseInsensitive) == 0;
}

ClipText KeptPart(QString text, const TextLimit &limit)
{
    ClipText t;
    switch (limit.keep) {
    case TextLimit::Keep::Whole:
        // A character is at least one byte of UTF-8: more characters than
        // the limit's bytes are certainly over it.
        t.longer = text.size() > TextLimit::WholeBytes;
        if (!t.longer)
            t.text = std::move(text);
        break;
    case TextLimit::Keep::Head:
    case TextLimit::Keep::Tail:
        t.longer = text.size() > limit.units;
        // A copy of the part, so that the whole text's memory goes with it.
        if (!t.longer)
            t.text = std::move(text);
        else if (limit.keep == TextLimit::Keep::Head)
            t.text = QStringView(text).first(limit.units).toString();
        else
            t.text = QStringView(text).last(limit.units).toString();
        break;
    }
    return t;
}

QString DecodeUtf8Part(QByteArrayView bytes, bool tail)
{
    const auto continuation = [](char c) { return (uchar(c) & 0xC0) == 0x80; };
    if (tail) {
        // Up to three bytes of a sequence whose start was cut off.
        for (int i = 0; i < 3 && !bytes.isEmpty() && continuation(bytes.front()); ++i)
            bytes = bytes.sliced(1);
        return QString::fromUtf8(bytes);
    }
    // The last sequence, where its end was cut off.
    for (qsizetype back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const uchar lead = uchar(bytes[bytes.size() - back]);
        if ((lead & 0xC0) == 0x80)
            continue;
        const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length > back)
            bytes.chop(back);
        break;
    }
    return QString::fromUtf8(bytes);
}

} // namespace brevix
