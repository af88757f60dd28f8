#include "clipboard.h"

#include <cstring>
#include <vector>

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

void EndLinesInCrLf(QString &text, QByteArray &lineEnds)
{
    lineEnds.clear();
    const bool cr = text.contains(u'\r');
    if (!cr && !text.contains(u'\n'))
        return;
    const qsizetype n = text.size();
    if (!cr) {
        // Line feeds alone, the common case: found by the fast search, the
        // runs between them moved once, from the end.
        std::vector<qsizetype> at;
        for (qsizetype i = 0; (i = QStringView(text).indexOf(u'\n', i)) >= 0; ++i)
            at.push_back(i);
        lineEnds = QByteArray(qsizetype(at.size()), 'n');
        text.resize(n + qsizetype(at.size()));
        char16_t *p = reinterpret_cast<char16_t *>(text.data());
        qsizetype end = n; // of the run still to move
        for (size_t k = at.size(); k-- > 0;) {
            const qsizetype shift = qsizetype(k) + 1;
            std::memmove(
                p + at[k] + 1 + shift, p + at[k] + 1, size_t(end - at[k] - 1) * sizeof(char16_t));
            p[at[k] + shift] = u'\n';
            p[at[k] + shift - 1] = u'\r';
            end = at[k];
        }
        return;
    }
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype lone = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n') {
            lineEnds += 'c';
            ++i;
        } else if (p[i] == u'\r' || p[i] == u'\n') {
            lineEnds += p[i] == u'\r' ? 'r' : 'n';
            ++lone;
        }
    }
    if (lone == 0) {
        lineEnds.clear();
        return;
    }
    text.resize(n + lone);
    char16_t *q = reinterpret_cast<char16_t *>(text.data());
    // From the end, so that nothing is overwritten before it is moved.
    qsizetype w = n + lone;
    for (qsizetype r = n; r-- > 0;) {
        const char16_t c = q[r];
        if (c == u'\n') {
            q[--w] = u'\n';
            if (r == 0 || q[r - 1] != u'\r')
                q[--w] = u'\r';
        } else if (c == u'\r' && (r + 1 >= n || q[r + 1] != u'\n')) {
            q[--w] = u'\n';
            q[--w] = u'\r';
        } else {
            q[--w] = c;
        }
    }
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
