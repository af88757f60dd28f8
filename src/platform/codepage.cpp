#include "codepage.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cstring>
#include <limits>

namespace brevix
{

namespace
{
// 0x80..0x9F; the five undefined codes map to the C1 control of the same value.
constexpr char16_t HighControls[32]
    = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
          0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };
} // namespace

QChar Windows1252Char(unsigned char code)
{
    if (code >= 0x80 && code <= 0x9F)
        return QChar(HighControls[code - 0x80]);
    return QChar(char16_t(code));
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = Windows1252Char(static_cast<unsigned char>(bytes[i]));
    return out;
}

std::optional<unsigned char> Windows1252Code(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

namespace
{
enum class Walked { Ok, NotUtf8, PairSplit };

// Walks UTF-8 from p towards end while `left` UTF-16 units are still
// wanted, checking every character; p and left show where it stopped.
Walked WalkUtf8(const unsigned char *&p, const unsigned char *end, qint64 &left)
{
    while (left > 0 && p < end) {
        // Plain ASCII, one unit a byte, sixteen or eight bytes at a time.
#ifdef __SSE2__
        while (left >= 16 && end - p >= 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            if (_mm_movemask_epi8(block) != 0)
                break;
            p += 16;
            left -= 16;
        }
#endif
        while (left >= 8 && end - p >= 8) {
            quint64 word;
            memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
            left -= 8;
        }
        if (left == 0 || p >= end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            --left;
            continue;
        }
        int extra;
        char32_t min;
        char32_t cp;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return Walked::NotUtf8;
        }
        if (end - p <= extra)
            return Walked::NotUtf8; // cut off by the end of the bytes
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return Walked::NotUtf8;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return Walked::NotUtf8;
        const int unitsOfChar = cp >= 0x10000 ? 2 : 1;
        if (unitsOfChar > left)
            return Walked::PairSplit;
        p += extra + 1;
        left -= unitsOfChar;
    }
    return Walked::Ok;
}
} // namespace

bool IsValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    qint64 left = std::numeric_limits<qint64>::max();
    return WalkUtf8(p, p + bytes.size(), left) == Walked::Ok;
}

Utf8Span Utf8SpanOfUnits(QByteArrayView bytes, qint64 units)
{
    const auto *const begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *p = begin;
    qint64 left = units;
    switch (WalkUtf8(p, begin + bytes.size(), left)) {
    case Walked::NotUtf8:
        return { Utf8Span::NotUtf8, 0 };
    case Walked::PairSplit:
        return { Utf8Span::TooShort, 0 };
    case Walked::Ok:
        break;
    }
    if (left > 0)
        return { Utf8Span::TooShort, 0 };
    return { Utf8Span::Ok, qsizetype(p - begin) };
}

QString DecodeFileText(QByteArrayView bytes)
{
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : DecodeWindows1252(bytes);
}

} // namespace brevix
