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

#ifdef __SSE2__
// How many of the sixteen bytes at p, loaded into block, are plain ASCII
// before the first that is not.
int AsciiPrefixOf16(const unsigned char *p, __m128i &block)
{
    block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const int high = _mm_movemask_epi8(block);
    return high == 0 ? 16 : __builtin_ctz(unsigned(high));
}
#endif

// Walks UTF-8 from p towards end while `left` UTF-16 units are still
// wanted, checking every character; p and left show where it stopped.
Walked WalkUtf8(const unsigned char *&p, const unsigned char *end, qint64 &left)
{
    while (left > 0 && p < end) {
        // Plain ASCII, one unit a byte, sixteen bytes at a time up to the
        // first byte that is not.
#ifdef __SSE2__
        if (left >= 16 && end - p >= 16) {
            __m128i block;
            const int ascii = AsciiPrefixOf16(p, block);
            p += ascii;
            left -= ascii;
            if (ascii == 16)
                continue;
        }
#endif
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            --left;
            continue;
        }
        const qsizetype room = end - p;
        if (c >= 0xC2 && c <= 0xDF) {
            if (room < 2 || (p[1] & 0xC0) != 0x80)
                return Walked::NotUtf8;
            p += 2;
            --left;
        } else if ((c & 0xF0) == 0xE0) {
            if (room < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
                return Walked::NotUtf8;
            // No overlong forms, no surrogates.
            if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0))
                return Walked::NotUtf8;
            p += 3;
            --left;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (room < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
                return Walked::NotUtf8;
            // No overlong forms, nothing past U+10FFFF.
            if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90))
                return Walked::NotUtf8;
            if (left < 2)
                return Walked::PairSplit;
            p += 4;
            left -= 2;
        } else {
            return Walked::NotUtf8;
        }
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

QString DecodeCheckedUtf8(QByteArrayView bytes, qsizetype units)
{
    QString out(units, Qt::Uninitialized);
    char16_t *w = reinterpret_cast<char16_t *>(out.data());
    char16_t *const wEnd = w + units;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    while (p < end && w < wEnd) {
#ifdef __SSE2__
        // Plain ASCII widened sixteen bytes at a time, up to the first byte
        // that is not (what is written past it is overwritten next).
        if (end - p >= 16 && wEnd - w >= 16) {
            __m128i block;
            const int ascii = AsciiPrefixOf16(p, block);
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i *>(w), _mm_unpacklo_epi8(block, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(w + 8), _mm_unpackhi_epi8(block, zero));
            p += ascii;
            w += ascii;
            if (ascii == 16)
                continue;
        }
#endif
        const unsigned char c = *p;
        if (c < 0x80) {
            *w++ = c;
            ++p;
        } else if (c < 0xE0) {
            *w++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (c < 0xF0) {
            *w++ = char16_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else {
            const char32_t cp
                = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            *w++ = QChar::highSurrogate(cp);
            if (w < wEnd)
                *w++ = QChar::lowSurrogate(cp);
            p += 4;
        }
    }
    out.truncate(w - reinterpret_cast<char16_t *>(out.data()));
    return out;
}

QString DecodeFileText(QByteArrayView bytes)
{
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : DecodeWindows1252(bytes);
}

} // namespace brevix
