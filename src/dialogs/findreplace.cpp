/*
 * Finds, counts and replaces text across the sheets of a NotePad, with options for case, whole
 * words, direction and all sheets. Case is ignored by upper-casing both sides one UTF-16 unit at a
 * time, so a position in folded text is also the position in the sheet. Matcher does the scanning,
 * Cerca carries it from sheet to sheet, and SheetSweep rebuilds a sheet during a replacement.
 * FindNext, CountAll and ReplaceAll add the messages and share a FindState, which remembers where
 * a search cycle began and whether the next search must step past the match at the caret.
 */
#include "findreplace.h"

#include "notepad/notepad.h"
#include "platform/prompter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace brevix {

namespace {

const QString FindNextCaption = QStringLiteral("Brevix - Find & Replace - Find Next");
const QString CountAllCaption = QStringLiteral("Brevix - Find & Replace - Count All");
const QString ReplaceAllCaption = QStringLiteral("Brevix - Find & Replace - Replace All");
const QString NoMatch = QStringLiteral("NO Matching Text Was Found.");
// Stands for "no bound". Taking a quarter of the largest value leaves room to add text positions
// to it without overflow.
constexpr qsizetype Unlimited = std::numeric_limits<qsizetype>::max() / 4;

// One unit in, one unit out: the offsets of matches and the length of a selection depend on this.
// For example 'a' (0x61) becomes 0x41, 'A'.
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

// Declared ahead because Matcher::fold calls it before its definition.
void FoldInto(QStringView text, QString &out);

void Information(Prompter &prompter, const QString &text, const QString &caption)
{
    prompter.ask({text, caption, MessageIcon::Information, MessageButtons::Ok, Answer::Ok});
}

// The clamp keeps sheet indexes inside np.sheets and keeps the modulo in the sheet loops from
// dividing by zero, whatever the settings hold.
int SheetCount(const NotePad &np)
{
    return std::clamp(np.settings.numberOfSheets, 1, MaxSheets);
}

// The search text with its failure tables, for scans in both directions
// that look at every character a bounded number of times.
class Matcher
{
public:
    // The search text must already be folded when matchCase is false; only the scanned text is
    // folded here. The reversed copy and its own table serve backward().
    Matcher(const QString &folded, bool matchCase)
        : m_t(folded), m_rev(folded), m_matchCase(matchCase)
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
    template<typename Accept>
    qsizetype find(QStringView x, qsizetype from, qsizetype maxStart, Accept accept,
                   quint64 epoch = 0) const
    {
        // With Match Case the text is compared as it stands, so neither the buffer nor the epoch
        // plays a part.
        if (m_matchCase)
            return forward(x, from, maxStart, accept);
        const qsizetype m = m_t.size();
        maxStart = std::min(maxStart, x.size() - m);
        for (qsizetype pos = std::max<qsizetype>(from, 0); pos <= maxStart;) {
            const QChar *at = x.data() + pos;
            // A piece carries m - 1 characters beyond its last new start, so a match across the
            // border of two pieces is not lost. With m = 3 and a long text, the first piece holds
            // 32770 characters and serves the starts 0 to 32767; the next one begins at 32768.
            if (!cached(at, at + m, epoch))
                fold(at, std::min(x.size() - pos, chunkSize() + m - 1), epoch);
            const qsizetype off = at - m_cachedFrom;
            const qsizetype last = std::min(maxStart - pos, (m_cachedTo - at) - m);
            // The scan runs in buffer offsets, but accept() must see positions in x, so pos is
            // added back.
            const qsizetype found = forward(QStringView(m_buffer).mid(off, last + m), 0, last,
                                            [&](qsizetype c) { return accept(pos + c); });
            if (found >= 0)
                return pos + found;
            pos += last + 1;
        }
        return -1;
    }

    // The mirror of find(): pieces are folded so that they end with the window at pos, and the
    // scan moves towards the start of x. A negative from gives -1.
    template<typename Accept>
    qsizetype findBack(QStringView x, qsizetype from, qsizetype minStart, Accept accept,
                       quint64 epoch = 0) const
    {
        if (m_matchCase)
            return backward(x, from, minStart, accept);
        const qsizetype m = m_t.size();
        minStart = std::max<qsizetype>(minStart, 0);
        for (qsizetype pos = std::min(from, x.size() - m); pos >= minStart;) {
            const QChar *end = x.data() + pos + m; // past the window at pos
            if (!cached(end - m, end, epoch)) {
                // With m = 3 and 100000 characters, the first piece covers 67230 to 99999. The
                // next window starts at 67229 and so overlaps that piece by m - 1 characters.
                const qsizetype len = std::min(pos + m, chunkSize() + m - 1);
                fold(end - len, len, epoch);
            }
            // A kept piece may reach further left than minStart allows, so the later of the two
            // bounds applies.
            const qsizetype first = std::max(minStart, qsizetype(m_cachedFrom - x.data()));
            const qsizetype off = (x.data() + first) - m_cachedFrom;
            const qsizetype found = backward(QStringView(m_buffer).mid(off, pos - first + m),
                                             pos - first, 0,
                                             [&](qsizetype c) { return accept(first + c); });
            if (found >= 0)
                return first + found;
            pos = first - 1;
        }
        return -1;
    }

    // First start in [from, maxStart] of hay (starts whose window fits) that
    // accept() takes, or -1.
    template<typename Accept>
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
                // With nothing matched yet, jump to the next place where the first character
                // occurs. Cutting hay at end keeps the jump inside the last permitted window.
                const qsizetype next = hay.left(end).indexOf(t[0], i);
                if (next < 0)
                    return -1;
                i = next;
            }
            // On a mismatch, fall back to the longest beginning of the search text that still
            // fits, without moving i back.
            while (state > 0 && h[i] != t[state])
                state = m_fail[static_cast<size_t>(state - 1)];
            if (h[i] == t[state])
                ++state;
            if (state == m) {
                const qsizetype start = i - m + 1;
                if (accept(start))
                    return start;
                // A declined match keeps its longest reusable part, so overlapping matches are
                // offered too: "AA" in "AAAA" is offered at 0, 1 and 2.
                state = m_fail[static_cast<size_t>(state - 1)];
            }
        }
        return -1;
    }

    // Last start in [minStart, from] of hay that accept() takes, or -1.
    template<typename Accept>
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
        // Reads leftwards and compares with the reversed search text, so when the last character
        // fits, i is already the start of the match.
        for (qsizetype i = from + m - 1; i >= minStart; --i) {
            if (state == 0) {
                const qsizetype next = hay.left(i + 1).lastIndexOf(t[0]);
                // This also catches the -1 of lastIndexOf, because minStart is not negative here.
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
    // Entry i is the length of the longest proper beginning of t that also ends at i. "ABAB" gives
    // 0, 0, 1, 2: after a mismatch behind "ABAB", two characters still count as matched.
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

    // Grows with the search text so that the m - 1 characters folded twice at each border stay
    // below a quarter of a piece.
    qsizetype chunkSize() const { return std::max<qsizetype>(ChunkSize, 4 * m_t.size()); }

    // Compares addresses, not contents. Memory that was freed and used again can have the same
    // address, which is why the epoch must agree as well. The null test matters because the first
    // epoch may equal the initial 0.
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

    // The cache changes inside const calls, so two threads must not use one Matcher at the same
    // time.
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

// Positions outside the text count as no letter, so both ends of a sheet are word borders.
bool WordLetterAt(QStringView s, qsizetype i)
{
    return i >= 0 && i < s.size() && IsWordLetter(s[i]);
}

} // namespace

namespace {

void FoldInto(QStringView text, QString &out)
{
    // out takes exactly the length of text; Matcher relies on this when it turns buffer offsets
    // into text positions.
    out.resize(text.size());
    const char16_t *in = text.utf16();
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    const qsizetype n = text.size();
    constexpr qsizetype Block = 64;
    qsizetype i = 0;
    // Runs of plain ASCII, the common case, in a loop the compiler can widen.
    for (; i + Block <= n; i += Block) {
        // Or-ing the block shows in one test whether a unit at or above 0x80 is present; one such
        // unit sends the whole block to FoldChar.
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
                // Bit 7 of a lane marks "at least a" here and "past z" in the next sum. For 'a',
                // 0x61 + 0x1F = 0x80 sets the first and 0x61 + 5 = 0x66 leaves the second clear.
                // For '{', 0x7B + 5 = 0x80 sets the second, so it is left alone.
                const std::uint64_t atLeastA = w + Lanes * (0x80 - 'a');
                const std::uint64_t pastZ = w + Lanes * (0x80 - 'z' - 1);
                const std::uint64_t lower = atLeastA & ~pastZ & (Lanes * 0x80);
                // The mark 0x80 shifted by two is 0x20, the distance between a small letter and
                // its capital. Lanes without a mark lose nothing.
                w -= lower >> 2;
                std::memcpy(o + i + j, &w, sizeof w);
            }
        } else {
            for (qsizetype j = 0; j < Block; ++j)
                o[i + j] = FoldChar(QChar(in[i + j])).unicode();
        }
    }
    // The last characters, fewer than a block, go one by one.
    for (; i < n; ++i)
        o[i] = FoldChar(QChar(in[i])).unicode();
}

} // namespace

// Search texts given to Matcher must be folded by this function, as it shares FoldInto with the
// scanned text.
QString FoldCase(QStringView text)
{
    QString out;
    FoldInto(text, out);
    return out;
}

// Folding first lets one range test cover both cases. Digits, underscores and letters such as 'é'
// fall outside it, so a whole-word search for "cat" accepts "cat5".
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

// A carriage return shows as a pilcrow and a line feed is dropped, so a CR LF pair takes one
// character of the caption.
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
    // Eleven characters are shown whole; from twelve on, the first ten and three dots are shown.
    if (shortForm.size() > 11)
        shortForm = shortForm.left(10) + QStringLiteral("...");
    return QStringLiteral("Find &Next Occurrence of \"") + shortForm + QLatin1Char('"');
}

// On entry sheet (counted from 1) and pos give the start of the search, on success the match;
// without a match both keep their values. With replaceReady the match at pos is skipped, so a
// repeated search moves on.
bool Cerca(const NotePad &np, const QString &findText, const FindOptions &o, bool replaceReady,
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
    // With all sheets there are n + 1 steps: the starting sheet comes up again at the end, for the
    // part the first step left out.
    const int lastK = o.allSheets ? n : 0;
    for (int step = 0; step <= lastK; ++step) {
        const int k = step * d;
        // Adding n before the modulo keeps the index from going negative on the way back. With
        // three sheets, starting at sheet 1 and searching backward, the indexes are 0, 2, 1, 0.
        const int index = ((s + n + k - 1) % n + n) % n;
        const QString &text = np.sheets[static_cast<size_t>(index)].text;
        // Skipping short sheets keeps L, the last possible start, from being negative.
        if (text.size() < m)
            continue;
                const qsizetype L = text.size() - m;
        auto accept = [&](qsizetype c) {
            return !o.wholeWord
                    || (!WordLetterAt(text, c - 1) && !WordLetterAt(text, c + m));
        };
        qsizetype found = -1;
        if (step == 0) {
            // One step, not the length of the match, so overlapping matches are found as well.
            // Backward from 0 this gives -1, and the search goes on to the sheet before.
            const qsizetype first = replaceReady ? p + d : p;
            if (d > 0)
                found = matcher.find(text, first, L, accept);
            else if (first >= 0)
                found = matcher.findBack(text, std::min(first, L), 0, accept);
        } else if (step == n && d > 0) {
            // The bound p is inclusive: a lone match at the caret is found again, which lets
            // FindNext notice that the cycle is complete.
            found = matcher.find(text, 0, p, accept);
        } else {
            found = d > 0 ? matcher.find(text, 0, L, accept)
                          : matcher.findBack(text, L, 0, accept);
        }
        if (found >= 0) {
            sheet = index + 1;
            pos = static_cast<int>(found);
            return true;
        }
    }
    return false;
}

// Selects the next match and reports it in r. state.firstSheet and state.firstPos hold the first
// match of a cycle; reaching it again ends the cycle with a message and leaves the selection
// alone. np.currentSheet is not changed here, so the caller learns the sheet, counted from 0, from
// r.sheet.
FindNextResult FindNext(NotePad &np, const QString &findText, const FindOptions &options,
                        int caret, FindState &state, Prompter &prompter)
{
    FindNextResult r;
    int s = np.currentSheet + 1;
    int p = caret;
    if (!Cerca(np, findText, options, state.replaceReady, s, p)) {
        state.replaceReady = false;
        Information(prompter, NoMatch, FindNextCaption);
        return r;
    }
    // A set sheetTouched means a new cycle, so this match becomes its first.
    if (state.sheetTouched) {
        state.firstSheet = s;
        state.firstPos = p;
    } else if (s == state.firstSheet && p == state.firstPos) {
        Information(prompter, QStringLiteral("Brevix Has Performed the Requested Search."),
                    FindNextCaption);
        // Lets the next search begin a new cycle at this match instead of reporting the end again.
        state.sheetTouched = true;
        r.outcome = FindNextResult::CycleComplete;
        return r;
    }
    // The next search must step past the match selected now.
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

// Counts what repeated searches from the caret would visit, overlapping matches included. On a
// single sheet this is the part from the caret on in the search direction; with all sheets the
// caret does not matter.
int CountMatches(const NotePad &np, const QString &findText, const FindOptions &o, int caret,
                 bool replaceReady)
{
    if (findText.isEmpty())
        return 0;
    const int n = SheetCount(np);
    const Matcher matcher(o.matchCase ? findText : FoldCase(findText), o.matchCase);
    const qsizetype m = matcher.size();
    auto count = [&](int index, qsizetype lo, qsizetype hi) {
        const QString &text = np.sheets[static_cast<size_t>(index)].text;
        if (text.size() < m || lo > hi)
            return 0;
                int c = 0;
        // accept() counts and declines, so one scan visits every match.
        matcher.find(text, lo, hi, [&](qsizetype at) {
            if (!o.wholeWord
                || (!WordLetterAt(text, at - 1) && !WordLetterAt(text, at + m)))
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
    // Shifts the start as Cerca does, so that a match already selected is left out of the count.
    const qsizetype first = replaceReady ? qsizetype(caret) + (o.backward ? -1 : 1) : caret;
    if (o.backward)
        return first < 0 ? 0 : count(current, 0, first);
    return count(current, first, Unlimited);
}

// Shows the count without moving the selection: s and p are copies. The search before the count
// supplies the first match for state and saves the counting when there is none.
int CountAll(const NotePad &np, const QString &findText, const FindOptions &options, int caret,
             const QString &selected, FindState &state, Prompter &prompter)
{
    int s = np.currentSheet + 1;
    int p = caret;
    int count = 0;
    if (Cerca(np, findText, options, state.replaceReady, s, p)) {
        state.firstSheet = s;
        state.firstPos = p;
        count = CountMatches(np, findText, options, caret, state.replaceReady);
    }
    // If the selection is itself an occurrence, the next search has to step past it.
    state.replaceReady = SelectionMatches(selected, findText, options.matchCase);
    state.sheetTouched = true;
    QString text = NoMatch;
    if (count > 0)
        text = QString::number(count) + QStringLiteral(" Occurrence")
                + (count > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(" Found.");
    Information(prompter, text, CountAllCaption);
    return count;
}

namespace {

// Replace All on one sheet in one direction, as the search loop does it:
// after each replacement the next candidate is one character past the start
// of the inserted text (backward: one before it). The text is rebuilt once,
// so the work is linear in the text.
class SheetSweep
{
public:
    // epoch: a number no earlier sweep with this matcher used, as each sweep
    // reads a text of its own.
    SheetSweep(const Matcher &matcher, const QString &replaceText, const FindOptions &o,
               quint64 epoch)
        : m_matcher(matcher), m_r(replaceText), m_o(o), m_epoch(epoch)
    {

    }

    // Both results are read after the sweep. lastMatch is a position in the rebuilt text and stays
    // -1 until something is replaced.
    int replacements = 0;
    qsizetype lastMatch = -1;

    // Forward from candidate `first`; until the first match no candidate
    // beyond `limit` counts.
    QString forward(const QString &x, qsizetype first, qsizetype limit)
    {
        const qsizetype m = m_matcher.size();
        const QString &t = m_matcher.text();
        QString out;
        if (first > x.size() || x.size() < m)
            return x;
        first = std::max<qsizetype>(first, 0);
        out.reserve(x.size());
        out.append(QStringView(x).left(first));
        qsizetype i = first;      // next character of x not yet in out
        qsizetype next = first;   // next candidate, in the coordinates of out + x[i..]
        for (;;) {
            bool replaced = false;
            // Candidates that begin inside what out already holds (after a
            // replacement) and run on into x.
            for (qsizetype q = next; q < out.size(); ++q) {
                if (q > limit)
                    return finish(out, x, i);
                const qsizetype need = q + m - out.size();
                // A window inside the inserted text cannot match: the
                // replacement never contains the search text.
                if (need <= 0)
                    continue;
                // need grows with q, so once a window runs past the end of x, the later ones do
                // too.
                if (i + need > x.size())
                    return finish(out, x, i);
                bool equal = true;
                for (qsizetype j = 0; j < m && equal; ++j) {
                    const qsizetype v = q + j;
                    const QChar c = v < out.size() ? fold(out[v]) : fold(x[i + v - out.size()]);
                    equal = c == t[j];
                }
                if (!equal)
                    continue;
                if (m_o.wholeWord) {
                    const bool before = q > 0 && IsWordLetter(out[q - 1]);
                    const bool after = i + need < x.size() && IsWordLetter(x[i + need]);
                    if (before || after)
                        continue;
                }
                // The match lies partly in each text: its beginning is cut from out, and the need
                // characters in x are passed over.
                out.truncate(q);
                out += m_r;
                i += need;
                record(q, limit);
                next = q + 1;
                replaced = true;
                break;
            }
            if (replaced)
                continue;
            // Candidates wholly inside the rest of x.
            const qsizetype base = out.size() - i; // out + x[i..] position minus x position
            const qsizetype maxStart = limit >= Unlimited ? Unlimited : limit - base;
            // An empty replacement still moves the next candidate one on.
            const qsizetype from = i + std::max<qsizetype>(0, next - out.size());
            const qsizetype found = m_matcher.find(x, from, maxStart, [&](qsizetype c) {
                if (!m_o.wholeWord)
                    return true;
                // At c == i the character to the left has already moved to out, possibly as the
                // end of a replacement, so it is read there.
                const bool before = c > i ? IsWordLetter(x[c - 1])
                                          : (!out.isEmpty() && IsWordLetter(out.back()));
                return !before && !WordLetterAt(x, c + m);
            }, m_epoch);
            if (found < 0)
                return finish(out, x, i);
            out.append(QStringView(x).mid(i, found - i));
            const qsizetype q = out.size();
            out += m_r;
            i = found + m;
            record(q, limit);
            next = q + 1;
        }
    }

    // Backward from candidate `first` (the last candidate when beyond it).
    QString backward(const QString &x, qsizetype first)
    {
        const qsizetype m = m_matcher.size();
        const QString &t = m_matcher.text();
        if (first < 0 || x.size() < m)
            return x;
        first = std::min(first, x.size() - m);
        // The text is x[0..i) followed by the reverse of rev.
        QString rev;
        // Keeping the right part reversed makes putting text in front of it a cheap append.
        // x[0..i) stays untouched, so positions in it remain valid.
        qsizetype i = x.size();
        qsizetype next = first;
        auto right = [&](qsizetype j) { return rev[rev.size() - 1 - j]; };
        for (;;) {
            bool replaced = false;
            // Candidates whose window runs into the part already rebuilt.
            for (qsizetype q = std::min(next, i - 1); q > i - m && q >= 0; --q) {
                const qsizetype need = q + m - i; // characters taken from the right part
                // This window runs past the end of the text; one further left may still fit, so
                // the loop goes on.
                if (need > rev.size())
                    continue;
                bool equal = true;
                for (qsizetype j = 0; j < m && equal; ++j) {
                    const qsizetype v = q + j;
                    const QChar c = v < i ? fold(x[v]) : fold(right(v - i));
                    equal = c == t[j];
                }
                if (!equal)
                    continue;
                if (m_o.wholeWord) {
                    const bool before = q > 0 && IsWordLetter(x[q - 1]);
                    const bool after = need < rev.size() && IsWordLetter(right(need));
                    if (before || after)
                        continue;
                }
                // The end of rev is the beginning of the right part, so chopping removes just the
                // characters the match used there.
                rev.chop(need);
                i = q;
                prependRight(rev);
                ++replacements;
                lastMatch = q;
                next = q - 1;
                replaced = true;
                break;
            }
            if (replaced) {
                if (next < 0)
                    return finishBack(x, i, rev);
                continue;
            }
            const qsizetype from = std::min(next, i - m);
            // The shortened view still points into x, so a piece folded earlier in this sweep
            // stays usable.
            const qsizetype found = m_matcher.findBack(QStringView(x).left(i), from, 0, [&](qsizetype c) {
                if (!m_o.wholeWord)
                    return true;
                const bool before = c > 0 && IsWordLetter(x[c - 1]);
                const bool after = c + m < i ? IsWordLetter(x[c + m])
                                             : (!rev.isEmpty() && IsWordLetter(right(0)));
                return !before && !after;
            }, m_epoch);
            if (found < 0)
                return finishBack(x, i, rev);
            // The stretch between this match and i is unchanged; it goes into rev last character
            // first, before the replacement.
            for (qsizetype j = i - 1; j >= found + m; --j)
                rev += x[j];
            i = found;
            prependRight(rev);
            ++replacements;
            lastMatch = found;
            next = found - 1;
            if (next < 0)
                return finishBack(x, i, rev);
        }
    }

private:
    // For windows that span two strings, where Matcher's buffer cannot serve; it must fold as
    // FoldInto does.
    QChar fold(QChar c) const { return m_o.matchCase ? c : FoldChar(c); }

    // limit refers to the caller's variable. The bound only holds for the first match; once
    // something is replaced, the sweep runs on to the end of the sheet.
    void record(qsizetype q, qsizetype &limit)
    {
        ++replacements;
        lastMatch = q;
        limit = Unlimited;
    }

    void prependRight(QString &rev) const
    {
        for (qsizetype j = m_r.size() - 1; j >= 0; --j)
            rev += m_r[j];
    }

    static QString finish(QString &out, const QString &x, qsizetype i)
    {
        out.append(QStringView(x).mid(i));
        return out;
    }

    static QString finishBack(const QString &x, qsizetype i, QString &rev)
    {
        std::reverse(rev.begin(), rev.end());
        return x.left(i) + rev;
    }

    // Held by reference, like m_o, so the matcher and the options must outlive the sweep.
    const Matcher &m_matcher;
    QString m_r;
    const FindOptions &m_o;
    quint64 m_epoch;
};

} // namespace

// Replaces without asking and returns the number of replacements. Sheets are swept from the caret
// on; with all sheets the loop ends after a full round from the last replacement that brings no
// new one.
int ReplaceMatches(NotePad &np, const QString &findText, const QString &replaceText,
                   const FindOptions &o, int caret)
{
    if (findText.isEmpty())
        return 0;
    const int n = SheetCount(np);
    const QString folded = o.matchCase ? findText : FoldCase(findText);
    // Such a replacement would never end; Replace All refuses it first.
    if ((o.matchCase ? replaceText : FoldCase(replaceText)).contains(folded))
        return 0;
    const Matcher matcher(folded, o.matchCase);
    int total = 0;
    qsizetype anchorPos = caret;
    bool firstSearch = true; // the first search takes a match at the caret itself
    int cur = std::clamp(np.currentSheet, 0, n - 1);
    int k = 0; // sheets moved since the anchor, as the search counts them
    quint64 visits = 0;
    const int d = o.backward ? -1 : 1;
    for (;;) {
        // Storing a result can free memory that a later text then occupies, so a fresh epoch per
        // sweep keeps the matcher from using a stale piece.
        SheetSweep sweep(matcher, replaceText, o, ++visits);
        QString &text = np.sheets[static_cast<size_t>(cur)].text;
        QString result;
        if (!o.backward) {
            if (k == 0)
                result = sweep.forward(text, firstSearch ? anchorPos : anchorPos + 1, Unlimited);
            else if (k == n)
                result = sweep.forward(text, 0, anchorPos);
            else
                result = sweep.forward(text, 0, Unlimited);
        } else {
            if (k == 0)
                result = sweep.backward(text, firstSearch ? anchorPos : anchorPos - 1);
            else
                result = sweep.backward(text, Unlimited);
        }
        if (sweep.replacements > 0) {
            text = result;
            total += sweep.replacements;
            anchorPos = sweep.lastMatch;
            firstSearch = false;
            // Each change makes its sheet the new anchor. With one sheet "aabb", all sheets on and
            // the caret at 0, removing "ab" leaves "ab", the second visit removes that, and the
            // third finds nothing: two replacements.
            k = 0;
        } else if (k == n || !o.allSheets) {
            break;
        }
        if (!o.allSheets)
            break;
        ++k;
        cur = ((cur + d) % n + n) % n;
    }
    return total;
}

// Returns -1 when the request is refused or not confirmed, with np and state unchanged, and 0 when
// nothing matched.
int ReplaceAll(NotePad &np, const QString &findText, const QString &replaceText,
               const FindOptions &options, int caret, FindState &state, Prompter &prompter)
{
    // The test follows the case option: replacing "Cat" by "cat" is refused without Match Case and
    // permitted with it. An empty search text is contained in any text, so it is refused here too.
    const bool contained = options.matchCase
            ? replaceText.contains(findText)
            : FoldCase(replaceText).contains(FoldCase(findText));
    if (contained) {
        prompter.warn(QStringLiteral("The Text in Demand is Contained in the Replacing Text.")
                      + QStringLiteral("\r\n\r\n")
                      + QStringLiteral("This Would Give Rise to an Infinite Loop."));
        return -1;
    }
    if (prompter.ask({QStringLiteral("Do You Want to Replace Everything?"), WarningCaption,
                      MessageIcon::Question, MessageButtons::YesNo, Answer::No})
        != Answer::Yes)
        return -1;
    state.replaceReady = false;
    const int count = ReplaceMatches(np, findText, replaceText, options, caret);
    state.replaceReady = false;
    QString text = NoMatch;
    if (count > 0)
        text = QString::number(count) + QStringLiteral(" Replacement")
                + (count > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(" Was Performed.");
    Information(prompter, text, ReplaceAllCaption);
    return count;
}

} // namespace brevix
