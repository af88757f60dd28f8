#pragma once

// How the find compares a search text with the sheets: the case folding that
// keeps every offset, the whole-word test and the scanner that both the search
// (findsearch.cpp) and the replacing (findreplace.cpp) run on.

#include "texttools/findsearch.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <limits>
#include <vector>

namespace brevix::findmatch
{

// An end of a range of starts that lies past every text.
constexpr qsizetype Unlimited = std::numeric_limits<qsizetype>::max() / 4;

// One character upper-cased, or itself: never a different number of characters.
inline QChar FoldChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : c;
    // Surrogate halves stay as they are, so every offset keeps its meaning.
    if (c.isSurrogate())
        return c;
    return c.toUpper();
}

// FoldChar over a whole text, into out (resized to its length).
void FoldInto(QStringView text, QString &out);

// The sheets a search visits: the first NumberOfSheets, at least one.
int SheetsInUse(const NotePad &notePad);

inline bool WordLetterAt(QStringView s, qsizetype i)
{
    return i >= 0 && i < s.size() && IsWordLetter(s[i]);
}

// The search text with its failure tables, for scans in both directions
// that look at every character a bounded number of times.
class Matcher
{
public:
    Matcher(const QString &folded, bool matchCase)
        : m_t(folded)
        , m_rev(folded)
        , m_matchCase(matchCase)
    {
        std::reverse(m_rev.begin(), m_rev.end());
        m_fail = Table(m_t);
        m_failRev = Table(m_rev);
    }
    qsizetype size() const { return m_t.size(); }
    const QString &text() const { return m_t; }

    // forward() and backward() on the text as compared: without Match Case
    // it is upper-cased a piece at a time into a buffer that stays in the
    // cache, instead of into a copy of a whole sheet. The piece is kept for
    // the next call while the memory it came from is unchanged: the caller
    // passes an epoch that changes whenever that memory may have changed.
    template <typename Accept>
    qsizetype find(
        QStringView x, qsizetype from, qsizetype maxStart, Accept accept, quint64 epoch = 0) const
    {
        if (m_matchCase)
            return forward(x, from, maxStart, accept);
        const qsizetype m = m_t.size();
        maxStart = std::min(maxStart, x.size() - m);
        for (qsizetype pos = std::max<qsizetype>(from, 0); pos <= maxStart;) {
            const QChar *at = x.data() + pos;
            if (!cached(at, at + m, epoch))
                fold(at, std::min(x.size() - pos, chunkSize() + m - 1), epoch);
            const qsizetype off = at - m_cachedFrom;
            const qsizetype last = std::min(maxStart - pos, (m_cachedTo - at) - m);
            const qsizetype found = forward(QStringView(m_buffer).mid(off, last + m), 0, last,
                [&](qsizetype c) { return accept(pos + c); });
            if (found >= 0)
                return pos + found;
            pos += last + 1;
        }
        return -1;
    }

    template <typename Accept>
    qsizetype findBack(
        QStringView x, qsizetype from, qsizetype minStart, Accept accept, quint64 epoch = 0) const
    {
        if (m_matchCase)
            return backward(x, from, minStart, accept);
        const qsizetype m = m_t.size();
        minStart = std::max<qsizetype>(minStart, 0);
        for (qsizetype pos = std::min(from, x.size() - m); pos >= minStart;) {
            const QChar *end = x.data() + pos + m; // past the window at pos
            if (!cached(end - m, end, epoch)) {
                const qsizetype len = std::min(pos + m, chunkSize() + m - 1);
                fold(end - len, len, epoch);
            }
            const qsizetype first = std::max(minStart, qsizetype(m_cachedFrom - x.data()));
            const qsizetype off = (x.data() + first) - m_cachedFrom;
            const qsizetype found = backward(QStringView(m_buffer).mid(off, pos - first + m),
                pos - first, 0, [&](qsizetype c) { return accept(first + c); });
            if (found >= 0)
                return first + found;
            pos = first - 1;
        }
        return -1;
    }

    // First start in [from, maxStart] of hay (starts whose window fits) that
    // accept() takes, or -1.
    template <typename Accept>
    qsizetype forward(QStringView hay, qsizetype from, qsizetype maxStart, Accept accept) const
    {
        const qsizetype m = m_t.size();
        maxStart = std::min(maxStart, hay.size() - m);
        if (from < 0)
            from = 0;
        if (m == 0 || from > maxStart)
            return -1;
        const QChar *h = hay.data();
        const QChar *t = m_t.constData();
        const qsizetype end = maxStart + m; // scan no further than the last window allowed
        qsizetype state = 0;
        for (qsizetype i = from; i < end; ++i) {
            if (state == 0) {
                const qsizetype next = hay.left(end).indexOf(t[0], i);
                if (next < 0)
                    return -1;
                i = next;
            }
            while (state > 0 && h[i] != t[state])
                state = m_fail[static_cast<size_t>(state - 1)];
            if (h[i] == t[state])
                ++state;
            if (state == m) {
                const qsizetype start = i - m + 1;
                if (accept(start))
                    return start;
                state = m_fail[static_cast<size_t>(state - 1)];
            }
        }
        return -1;
    }

    // Last start in [minStart, from] of hay that accept() takes, or -1.
    template <typename Accept>
    qsizetype backward(QStringView hay, qsizetype from, qsizetype minStart, Accept accept) const
    {
        const qsizetype m = m_t.size();
        from = std::min(from, hay.size() - m);
        minStart = std::max<qsizetype>(minStart, 0);
        if (m == 0 || from < minStart)
            return -1;
        const QChar *h = hay.data();
        const QChar *t = m_rev.constData();
        qsizetype state = 0;
        for (qsizetype i = from + m - 1; i >= minStart; --i) {
            if (state == 0) {
                const qsizetype next = hay.left(i + 1).lastIndexOf(t[0]);
                if (next < minStart)
                    return -1;
                i = next;
            }
            while (state > 0 && h[i] != t[state])
                state = m_failRev[static_cast<size_t>(state - 1)];
            if (h[i] == t[state])
                ++state;
            if (state == m) {
                if (accept(i))
                    return i;
                state = m_failRev[static_cast<size_t>(state - 1)];
            }
        }
        return -1;
    }

private:
    static std::vector<qsizetype> Table(const QString &t)
    {
        std::vector<qsizetype> fail(static_cast<size_t>(t.size()), 0);
        qsizetype k = 0;
        for (qsizetype i = 1; i < t.size(); ++i) {
            while (k > 0 && t[i] != t[k])
                k = fail[static_cast<size_t>(k - 1)];
            if (t[i] == t[k])
                ++k;
            fail[static_cast<size_t>(i)] = k;
        }
        return fail;
    }

    static constexpr qsizetype ChunkSize = 1 << 15;

    qsizetype chunkSize() const { return std::max<qsizetype>(ChunkSize, 4 * m_t.size()); }

    bool cached(const QChar *from, const QChar *to, quint64 epoch) const
    {
        return m_cachedFrom && epoch == m_cachedEpoch && from >= m_cachedFrom && to <= m_cachedTo;
    }

    void fold(const QChar *from, qsizetype length, quint64 epoch) const
    {
        FoldInto(QStringView(from, length), m_buffer);
        m_cachedFrom = from;
        m_cachedTo = from + length;
        m_cachedEpoch = epoch;
    }

    mutable const QChar *m_cachedFrom = nullptr;
    mutable const QChar *m_cachedTo = nullptr;
    mutable quint64 m_cachedEpoch = 0;

    QString m_t;
    QString m_rev;
    bool m_matchCase;
    mutable QString m_buffer;
    std::vector<qsizetype> m_fail;
    std::vector<qsizetype> m_failRev;
};

} // namespace brevix::findmatch
