/*
 * Converts sheet text between its stored form, with CR LF breaks, and the box form, with a single
 * line feed, and carries caret offsets across the two. The functions keep no state, so an offset
 * only makes sense with the text it was counted in. Offsets out of range are clamped to the ends
 * of the text rather than refused.
 */
#include "boxtext.h"

#include <algorithm>

namespace brevix
{

QString ToBoxText(const QString &stored)
{
    if (!stored.contains(QLatin1Char('\r')))
        return stored;
    // Written through pointers, not appended a character at a time: this
    // runs over a large sheet each time it is shown.
    QString out(stored.size(), Qt::Uninitialized);
    const char16_t *in = reinterpret_cast<const char16_t *>(stored.constData());
    const char16_t *end = in + stored.size();
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    char16_t *const first = to;
    while (in < end) {
        const char16_t c = *in++;
        if (c == u'\r') {
            *to++ = u'\n';
            if (in < end && *in == u'\n')
                ++in;
        } else {
            *to++ = c;
        }
    }
    // Each CR LF pair took two places and wrote one, so the buffer, sized for the whole stored
    // text, is cut to what was written.
    out.truncate(to - first);
    return out;
}

QString FromBoxText(const QString &box)
{
    QString out = box;
    out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out;
}

bool HasCrLfBreaksOnly(const QString &stored)
{
    const qsizetype n = stored.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = stored.at(i);
        if (c == QLatin1Char('\n'))
            return false;
        if (c == QLatin1Char('\r')) {
            if (i + 1 >= n || stored.at(i + 1) != QLatin1Char('\n'))
                return false;
            ++i;
        }
    }
    return true;
}

int BoxOffset(const QString &stored, std::int64_t storedOffset)
{
    const qsizetype end = std::clamp<std::int64_t>(storedOffset, 0, stored.size());
    qsizetype box = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (stored.at(i) == QLatin1Char('\r') && i + 1 < stored.size()
            && stored.at(i + 1) == QLatin1Char('\n')) {
            // With stored "a", CR, LF, "b" the offsets 0 to 4 give 0, 1, 1, 2, 3; offset 2 stops
            // here, before the pair is counted.
            if (i + 1 == end)
                break; // between CR and LF
            ++i;
        }
        ++box;
    }
    return int(box);
}

std::int32_t StoredOffset(const QString &box, int boxOffset)
{
    const qsizetype end = std::clamp<qsizetype>(boxOffset, 0, box.size());
    // Each line feed before the offset stands for two stored characters: offset 2 in "a", LF, "b"
    // gives 2 + 1 = 3.
    return std::int32_t(end + box.left(end).count(QLatin1Char('\n')));
}

std::int32_t StoredOffsetIn(const QString &stored, int boxOffset)
{
    const qsizetype n = stored.size();
    qsizetype i = 0;
    for (int box = 0; box < boxOffset && i < n; ++box)
        i += stored.at(i) == QLatin1Char('\r') && i + 1 < n && stored.at(i + 1) == QLatin1Char('\n')
            ? 2
            : 1;
    return std::int32_t(i);
}

} // namespace brevix
