#include "findreplace.h"

#include "notepad/notepad.h"
#include "platform/prompter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace brevix
{

namespace
{

const QString FindNextCaption = QStringLiteral("Brevix - Find & Replace - Find Next");
const QString CountAllCaption = QStringLiteral("Brevix - Find & Replace - Count All");
const QString ReplaceAllCaption = QStringLiteral("Brevix - Find & Replace - Replace All");
const QString NoMatch = QStringLiteral("NO Matching Text Was Found.");
constexpr qsizetype Unlimited = std::numeric_limits<qsizetype>::max() / 4;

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

void FoldInto(QStringView text, QString &out);

void Information(Prompter &prompter, const QString &text, const QString &caption)
{
    prompter.ask({ text, caption, MessageIcon::Information, MessageButtons::Ok, Answer::Ok });
}

void Busy(const FindWork &work, bool busy)
{
    if (work.busy)
        work.busy(busy);
}

int SheetCount(const NotePad &np)
{
    return std::clamp(np.settings.numberOfSheets, 1, MaxSheets);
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

bool WordLetterAt(QStringView s, qsizetype i)
{
    return i >= 0 && i < s.size() && IsWordLetter(s[i]);
}

} // namespace

namespace
{

void FoldInto(QStringView text, QString &out)
{
    out.resize(text.size());
    const char16_t *in = text.utf16();
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    const qsizetype n = text.size();
    constexpr qsizetype Block = 64;
    qsizetype i = 0;
    // Runs of plain ASCII, the common case, in a loop the compiler can widen.
    for (; i + Block <= n; i += Block) {
        char16_t seen = 0;
        for (qsizetype j = 0; j < Block; ++j)
            seen |= in[i + j];
        if (seen < 0x80) {
            // Four characters per word: every lane is below 0x80, so the
            // sums never carry into the next lane.
            constexpr std::uint64_t Lanes = 0x0001000100010001ull;
            for (qsizetype j = 0; j < Block; j += 4) {
                std::uint64_t w;
                std::memcpy(&w, in + i + j, sizeof w);
                const std::uint64_t atLeastA = w + Lanes * (0x80 - 'a');
                const std::uint64_t pastZ = w + Lanes * (0x80 - 'z' - 1);
                const std::uint64_t lower = atLeastA & ~pastZ & (Lanes * 0x80);
                w -= lower >> 2;
                std::memcpy(o + i + j, &w, sizeof w);
            }
        } else {
            for (qsizetype j = 0; j < Block; ++j)
                o[i + j] = FoldChar(QChar(in[i + j])).unicode();
        }
    }
    for (; i < n; ++i)
        o[i] = FoldChar(QChar(in[i])).unicode();
}

} // namespace

QString FoldCase(QStringView text)
{
    QString out;
    FoldInto(text, out);
    return out;
}

bool IsWordLetter(QChar c)
{
    const QChar u = FoldChar(c);
    return u >= QLatin1Char('A') && u <= QLatin1Char('Z');
}

bool SelectionMatches(const QString &selected, const QString &findText, bool matchCase)
{
    if (matchCase)
        return selected == findText;
    return FoldCase(selected) == FoldCase(findText);
}

QString NextItemCaption(const QString &findText)
{
    if (findText.isEmpty())
        return QStringLiteral("Find &Next Occurrence");
    QString shortForm;
    for (QChar c : findText) {
        if (c == QLatin1Char('\r'))
            shortForm += QChar(0xB6);
        else if (c != QLatin1Char('\n'))
            shortForm += c;
    }
    if (shortForm.size() > 11)
        shortForm = shortForm.left(10) + QStringLiteral("...");
    return QStringLiteral("Find &Next Occurrence of \"") + shortForm + QLatin1Char('"');
}

bool FindMatch(const NotePad &np, const QString &findText, const FindOptions &o, bool replaceReady,
    int &sheet, int &pos)
{
    if (findText.isEmpty())
        return false;
    const int n = SheetCount(np);
    const Matcher matcher(o.matchCase ? findText : FoldCase(findText), o.matchCase);
    const qsizetype m = matcher.size();
    const int d = o.backward ? -1 : 1;
    const int s = std::clamp(sheet, 1, n);
    const qsizetype p = pos;
    const int lastK = o.allSheets ? n : 0;
    for (int step = 0; step <= lastK; ++step) {
        const int k = step * d;
        const int index = ((s + n + k - 1) % n + n) % n;
        const QString &text = np.sheets[static_cast<size_t>(index)].text();
        if (text.size() < m)
            continue;
        const qsizetype L = text.size() - m;
        auto accept = [&](qsizetype c) {
            return !o.wholeWord || (!WordLetterAt(text, c - 1) && !WordLetterAt(text, c + m));
        };
        qsizetype found = -1;
        if (step == 0) {
            const qsizetype first = replaceReady ? p + d : p;
            if (d > 0)
                found = matcher.find(text, first, L, accept);
            else if (first >= 0)
                found = matcher.findBack(text, std::min(first, L), 0, accept);
        } else if (step == n && d > 0) {
            found = matcher.find(text, 0, p, accept);
        } else {
            found = d > 0 ? matcher.find(text, 0, L, accept) : matcher.findBack(text, L, 0, accept);
        }
        if (found >= 0) {
            sheet = index + 1;
            pos = static_cast<int>(found);
            return true;
        }
    }
    return false;
}

FindNextResult FindNext(NotePad &np, const QString &findText, const FindOptions &options, int caret,
    FindState &state, Prompter &prompter, const FindWork &work)
{
    FindNextResult r;
    int s = np.currentSheet + 1;
    int p = caret;
    Busy(work, true);
    const bool found = FindMatch(np, findText, options, state.replaceReady, s, p);
    Busy(work, false);
    if (!found) {
        state.replaceReady = false;
        Information(prompter, NoMatch, FindNextCaption);
        return r;
    }
    if (state.sheetTouched) {
        state.firstSheet = s;
        state.firstPos = p;
    } else if (s == state.firstSheet && p == state.firstPos) {
        Information(prompter, QStringLiteral("Brevix Has Performed the Requested Search."),
            FindNextCaption);
        state.sheetTouched = true;
        r.outcome = FindNextResult::CycleComplete;
        return r;
    }
    state.replaceReady = true;
    Sheet &sheet = np.sheets[static_cast<size_t>(s - 1)];
    sheet.selStart = p;
    sheet.selLength = static_cast<int>(findText.size());
    state.sheetTouched = false;
    r.outcome = FindNextResult::Found;
    r.sheet = s - 1;
    r.pos = p;
    r.length = sheet.selLength;
    return r;
}

int CountMatches(
    const NotePad &np, const QString &findText, const FindOptions &o, int caret, bool replaceReady)
{
    if (findText.isEmpty())
        return 0;
    const int n = SheetCount(np);
    const Matcher matcher(o.matchCase ? findText : FoldCase(findText), o.matchCase);
    const qsizetype m = matcher.size();
    auto count = [&](int index, qsizetype lo, qsizetype hi) {
        const QString &text = np.sheets[static_cast<size_t>(index)].text();
        if (text.size() < m || lo > hi)
            return 0;
        int c = 0;
        // accept() counts and declines, so one scan visits every match.
        matcher.find(text, lo, hi, [&](qsizetype at) {
            if (!o.wholeWord || (!WordLetterAt(text, at - 1) && !WordLetterAt(text, at + m)))
                ++c;
            return false;
        });
        return c;
    };
    const int current = std::clamp(np.currentSheet, 0, n - 1);
    // Every search after the first starts next to the match before, so the
    // loop visits each match once; with all sheets it comes round to the
    // first one and stops there.
    if (o.allSheets) {
        int total = 0;
        for (int i = 0; i < n; ++i)
            total += count(i, 0, Unlimited);
        return total;
    }
    const qsizetype first = replaceReady ? qsizetype(caret) + (o.backward ? -1 : 1) : caret;
    if (o.backward)
        return first < 0 ? 0 : count(current, 0, first);
    return count(current, first, Unlimited);
}

int CountAll(const NotePad &np, const QString &findText, const FindOptions &options, int caret,
    const QString &selected, FindState &state, Prompter &prompter, const FindWork &work)
{
    Busy(work, true);
    int s = np.currentSheet + 1;
    int p = caret;
    int count = 0;
    if (FindMatch(np, findText, options, state.replaceReady, s, p)) {
        state.firstSheet = s;
        state.firstPos = p;
        count = CountMatches(np, findText, options, caret, state.replaceReady);
    }
    state.replaceReady = SelectionMatches(selected, findText, options.matchCase);
    state.sheetTouched = true;
    Busy(work, false);
    QString text = NoMatch;
    if (count > 0)
        text = QString::number(count) + QStringLiteral(" Occurrence")
            + (count > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(" Found.");
    Information(prompter, text, CountAllCaption);
    return count;
}

namespace
{

// A sheet's text with a gap at the place of the last edit, so that edits
// near one another cost only the distance between them.
class GapText
{
public:
    explicit GapText(const QString &text) { reset(text); }

    qsizetype size() const { return m_cap - (m_ge - m_gs); }
    QChar at(qsizetype i) const { return QChar(m_buf[i < m_gs ? i : i + m_ge - m_gs]); }
    // The text before and after the gap, each contiguous.
    QStringView before() const { return QStringView(m_buf.get(), m_gs); }
    QStringView after() const { return QStringView(m_buf.get() + m_ge, m_cap - m_ge); }

    // Moving the gap down rewrites memory after it, moving it up memory
    // before it: the epochs tell the searches' kept pieces.
    void moveGap(qsizetype pos, quint64 &afterEpoch, quint64 &beforeEpoch)
    {
        char16_t *b = m_buf.get();
        if (pos < m_gs) {
            const qsizetype k = m_gs - pos;
            std::memmove(b + m_ge - k, b + pos, size_t(k) * sizeof(char16_t));
            m_gs = pos;
            m_ge -= k;
            ++afterEpoch;
        } else if (pos > m_gs) {
            const qsizetype k = pos - m_gs;
            std::memmove(b + m_gs, b + m_ge, size_t(k) * sizeof(char16_t));
            m_gs += k;
            m_ge += k;
            ++beforeEpoch;
        }
    }

    // Replaces length characters at pos; the gap then follows the new text.
    void replace(qsizetype pos, qsizetype length, QStringView with, quint64 &afterEpoch,
        quint64 &beforeEpoch)
    {
        moveGap(pos, afterEpoch, beforeEpoch);
        m_ge += length;
        if (m_ge - m_gs < with.size()) {
            const qsizetype tail = m_cap - m_ge;
            const qsizetype cap = m_cap * 2 + with.size() + Spare;
            std::unique_ptr<char16_t[]> grown(new char16_t[size_t(cap)]);
            std::memcpy(grown.get(), m_buf.get(), size_t(m_gs) * sizeof(char16_t));
            std::memcpy(
                grown.get() + cap - tail, m_buf.get() + m_ge, size_t(tail) * sizeof(char16_t));
            m_buf = std::move(grown);
            m_cap = cap;
            m_ge = cap - tail;
            ++afterEpoch;
            ++beforeEpoch;
        }
        std::memcpy(m_buf.get() + m_gs, with.utf16(), size_t(with.size()) * sizeof(char16_t));
        m_gs += with.size();
    }

    QString toString() const
    {
        QString s(size(), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(s.data());
        std::memcpy(out, m_buf.get(), size_t(m_gs) * sizeof(char16_t));
        std::memcpy(out + m_gs, m_buf.get() + m_ge, size_t(m_cap - m_ge) * sizeof(char16_t));
        return s;
    }

private:
    void reset(const QString &text)
    {
        m_cap = text.size() + Spare;
        m_buf.reset(new char16_t[size_t(m_cap)]); // left uninitialised: the gap is never read
        std::memcpy(m_buf.get(), text.utf16(), size_t(text.size()) * sizeof(char16_t));
        m_gs = text.size();
        m_ge = m_cap;
    }

    static constexpr qsizetype Spare = 64;
    std::unique_ptr<char16_t[]> m_buf;
    qsizetype m_cap = 0;
    qsizetype m_gs = 0;
    qsizetype m_ge = 0;
};

// Candidate starts a later pass has to look at again: closed ranges.
using Ranges = std::vector<std::pair<qsizetype, qsizetype>>;

Ranges Merged(Ranges r)
{
    if (std::is_sorted(r.rbegin(), r.rend()))
        std::reverse(r.begin(), r.end());
    else if (!std::is_sorted(r.begin(), r.end()))
        std::sort(r.begin(), r.end());
    Ranges out;
    for (const auto &x : r) {
        if (!out.empty() && x.first <= out.back().second + 1)
            out.back().second = std::max(out.back().second, x.second);
        else
            out.push_back(x);
    }
    return out;
}

// Replace All as the search loop does it, without its rescans: the loop
// goes round the sheets until a whole round finds nothing, and a place can
// only match again where a replacement changed its window (or the letters
// next to it, for whole words). So each sheet keeps the ranges of starts
// that changed since the loop last looked at them, and a round looks at
// those only. After a replacement the next candidate is one character past
// the start of the inserted text (backward: one before it).
class ReplaceLoop
{
public:
    ReplaceLoop(
        NotePad &np, const QString &folded, const QString &replaceText, const FindOptions &o)
        : m_np(np)
        , m_matcher(folded, o.matchCase)
        , m_t(folded)
        , m_r(replaceText)
        , m_o(o)
        , m_n(std::clamp(np.settings.numberOfSheets, 1, MaxSheets))
    {
    }

    int run(int current, qsizetype caret)
    {
        const qsizetype m = m_t.size();
        for (int i = 0; i < m_n; ++i) {
            m_text.emplace_back(m_np.sheets[static_cast<size_t>(i)].text());
            m_todo.push_back({ { 0, Unlimited } });
        }
        const bool forward = !m_o.backward;
        // The first search starts at the caret and takes a match there; the
        // rest of the current sheet comes at the end of the round.
        Ranges rest, now;
        if (forward) {
            rest = caret > 0 ? Ranges { { 0, caret - 1 } } : Ranges {};
            now = { { caret, Unlimited } };
        } else {
            rest = { { caret + 1, Unlimited } };
            now = caret >= 0 ? Ranges { { 0, caret } } : Ranges {};
        }
        Q_UNUSED(m)
        int sheet = current;
        m_todo[static_cast<size_t>(current)].clear();
        visit(sheet, now, rest);
        if (!m_o.allSheets)
            return finish();
        // Round and round until no sheet has anything left to look at.
        for (int idle = 0; idle < m_n;) {
            sheet = ((sheet + (forward ? 1 : -1)) % m_n + m_n) % m_n;
            Ranges todo;
            todo.swap(m_todo[static_cast<size_t>(sheet)]);
            if (todo.empty()) {
                ++idle;
                continue;
            }
            idle = 0;
            visit(sheet, todo, {});
        }
        return finish();
    }

private:
    int finish()
    {
        for (int i = 0; i < m_n; ++i)
            if (m_changed[static_cast<size_t>(i)])
                m_np.sheets[static_cast<size_t>(i)].setReplaced(
                    m_text[static_cast<size_t>(i)].toString(),
                    { std::move(m_starts[static_cast<size_t>(i)]), m_t.size(), m_r });
        return m_count;
    }

    bool letterAt(const GapText &g, qsizetype i) const
    {
        return i >= 0 && i < g.size() && IsWordLetter(g.at(i));
    }

    bool wordOk(const GapText &g, qsizetype c) const
    {
        return !m_o.wholeWord || (!letterAt(g, c - 1) && !letterAt(g, c + m_t.size()));
    }

    // The window at c compared character by character (it may run across the gap).
    bool matchesAt(const GapText &g, qsizetype c) const
    {
        const qsizetype m = m_t.size();
        if (c < 0 || c + m > g.size())
            return false;
        for (qsizetype j = 0; j < m; ++j) {
            const QChar ch = m_o.matchCase ? g.at(c + j) : FoldChar(g.at(c + j));
            if (ch != m_t[j])
                return false;
        }
        return wordOk(g, c);
    }

    void edit(int sheet, GapText &g, qsizetype q)
    {
        g.replace(q, m_t.size(), m_r, m_afterEpoch, m_beforeEpoch);
        ++m_count;
        m_changed[static_cast<size_t>(sheet)] = true;
        // A shown sheet takes the same edits, not its whole text again.
        m_starts[static_cast<size_t>(sheet)].push_back(q);
    }

    // later: starts the next round looks at anyway.
    void visit(int sheet, const Ranges &ranges, const Ranges &later)
    {
        // The pieces kept from the last visit may hold text edited since.
        ++m_afterEpoch;
        ++m_beforeEpoch;
        if (m_o.backward)
            visitBackward(sheet, ranges, later);
        else
            visitForward(sheet, ranges, later);
    }

    void visitForward(int sheet, const Ranges &ranges, Ranges later)
    {
        GapText &g = m_text[static_cast<size_t>(sheet)];
        const qsizetype m = m_t.size(), r = m_r.size(), delta = r - m;
        const qsizetype behindFrom = m_o.wholeWord ? m : m - 1;
        const qsizetype aheadTo = m_o.wholeWord ? r : r - 1;
        // later gains the starts behind the cursor that changed.
        qsizetype shift = 0; // of the ranges still ahead, by the edits before them
        qsizetype x = 0; // next candidate
        for (const auto &[a0, b0] : ranges) {
            qsizetype b = b0 >= Unlimited ? Unlimited : b0 + shift;
            x = std::max(x, a0 + shift);
            for (;;) {
                const qsizetype hi = std::min(b, g.size() - m);
                if (x > hi)
                    break;
                qsizetype found = -1;
                if (hi - x < ShortRange) {
                    // A few starts near an edit: no need to move the gap there.
                    for (qsizetype c = x; c <= hi && found < 0; ++c)
                        if (matchesAt(g, c))
                            found = c - x;
                } else {
                    g.moveGap(x, m_afterEpoch, m_beforeEpoch);
                    found = m_matcher.find(
                        g.after(), 0, hi - x, [&](qsizetype c) { return wordOk(g, x + c); },
                        m_afterEpoch);
                }
                if (found < 0) {
                    x = hi + 1;
                    break;
                }
                qsizetype q = x + found;
                for (;;) {
                    edit(sheet, g, q);
                    shift += delta;
                    if (b < Unlimited)
                        b += delta;
                    later.push_back({ std::max<qsizetype>(q - behindFrom, 0), q });
                    b = std::max(b, q + aheadTo);
                    // Windows that begin inside the inserted text run across the gap.
                    qsizetype y = q + 1;
                    for (; y < q + r && y <= std::min(b, g.size() - m); ++y)
                        if (matchesAt(g, y))
                            break;
                    if (y < q + r && y <= std::min(b, g.size() - m)) {
                        q = y;
                        continue;
                    }
                    x = std::max(q + r, q + 1);
                    break;
                }
            }
        }
        m_todo[static_cast<size_t>(sheet)] = Merged(std::move(later));
    }

    void visitBackward(int sheet, const Ranges &ranges, Ranges later)
    {
        GapText &g = m_text[static_cast<size_t>(sheet)];
        const qsizetype m = m_t.size(), r = m_r.size(), delta = r - m;
        const qsizetype aheadFrom = m_o.wholeWord ? m : m - 1;
        const qsizetype behindTo = m_o.wholeWord ? r : r - 1;
        // later gains the starts above the cursor that changed, kept less the
        // shift of the edits made below them afterwards.
        qsizetype shift = 0;
        qsizetype x = Unlimited; // next candidate
        for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
            qsizetype a = it->first;
            x = std::min(x, it->second);
            for (;;) {
                x = std::min(x, g.size() - m);
                if (x < a || x < 0)
                    break;
                qsizetype found = -1;
                if (x - a < ShortRange) {
                    for (qsizetype c = x; c >= std::max<qsizetype>(a, 0) && found < 0; --c)
                        if (matchesAt(g, c))
                            found = c;
                } else {
                    g.moveGap(x + m, m_afterEpoch, m_beforeEpoch);
                    found = m_matcher.findBack(
                        g.before(), x, a, [&](qsizetype c) { return wordOk(g, c); }, m_beforeEpoch);
                }
                if (found < 0) {
                    x = a - 1;
                    break;
                }
                qsizetype q = found;
                for (;;) {
                    edit(sheet, g, q);
                    shift += delta;
                    later.push_back({ q - shift, q + std::max<qsizetype>(behindTo, 0) - shift });
                    a = std::min(a, q - aheadFrom);
                    // Windows that end inside the inserted text run across the gap.
                    qsizetype y = q - 1;
                    for (; y > q - m && y >= std::max<qsizetype>(a, 0); --y)
                        if (matchesAt(g, y))
                            break;
                    if (y > q - m && y >= std::max<qsizetype>(a, 0)) {
                        q = y;
                        continue;
                    }
                    x = q - m;
                    if (m == 1)
                        x = q - 1;
                    break;
                }
            }
        }
        for (auto &range : later) {
            range.first += shift;
            if (range.second < Unlimited / 2)
                range.second += shift;
        }
        m_todo[static_cast<size_t>(sheet)] = Merged(std::move(later));
    }

    static constexpr qsizetype ShortRange = 64;

    NotePad &m_np;
    Matcher m_matcher;
    QString m_t;
    QString m_r;
    const FindOptions &m_o;
    int m_n;
    std::vector<GapText> m_text;
    std::vector<Ranges> m_todo;
    std::array<bool, MaxSheets> m_changed {};
    std::array<std::vector<qsizetype>, MaxSheets> m_starts;
    quint64 m_afterEpoch = 1;
    quint64 m_beforeEpoch = 1;
    int m_count = 0;
};

} // namespace

int ReplaceMatches(NotePad &np, const QString &findText, const QString &replaceText,
    const FindOptions &o, int caret)
{
    if (findText.isEmpty())
        return 0;
    const QString folded = o.matchCase ? findText : FoldCase(findText);
    // Such a replacement would never end; Replace All refuses it first.
    if ((o.matchCase ? replaceText : FoldCase(replaceText)).contains(folded))
        return 0;
    const int n = std::clamp(np.settings.numberOfSheets, 1, MaxSheets);
    ReplaceLoop loop(np, folded, replaceText, o);
    return loop.run(std::clamp(np.currentSheet, 0, n - 1), caret);
}

int ReplaceAll(NotePad &np, const QString &findText, const QString &replaceText,
    const FindOptions &options, int caret, FindState &state, Prompter &prompter,
    const FindWork &work)
{
    const bool contained = options.matchCase ? replaceText.contains(findText)
                                             : FoldCase(replaceText).contains(FoldCase(findText));
    if (contained) {
        prompter.warn(QStringLiteral("The Text in Demand is Contained in the Replacing Text.")
            + QStringLiteral("\r\n\r\n")
            + QStringLiteral("This Would Give Rise to an Infinite Loop."));
        return -1;
    }
    if (prompter.ask({ QStringLiteral("Do You Want to Replace Everything?"), WarningCaption,
            MessageIcon::Question, MessageButtons::YesNo, Answer::No })
        != Answer::Yes)
        return -1;
    Busy(work, true);
    state.replaceReady = false;
    const int count = ReplaceMatches(np, findText, replaceText, options, caret);
    state.replaceReady = false;
    if (count > 0 && work.replaced)
        work.replaced(count);
    Busy(work, false);
    QString text = NoMatch;
    if (count > 0)
        text = QString::number(count) + QStringLiteral(" Replacement")
            + (count > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(" Was Performed.");
    Information(prompter, text, ReplaceAllCaption);
    return count;
}

bool AnySheetHasText(const NotePad &np)
{
    for (int i = 0; i < np.settings.numberOfSheets && i < MaxSheets; ++i)
        if (np.sheets[size_t(i)].textLength() > 0)
            return true;
    return false;
}

bool OtherSheetHasText(const NotePad &np)
{
    for (int i = 0; i < np.settings.numberOfSheets && i < MaxSheets; ++i)
        if (i != np.currentSheet && np.sheets[size_t(i)].textLength() > 0)
            return true;
    return false;
}

} // namespace brevix
