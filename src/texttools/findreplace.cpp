#include "findreplace.h"

#include "findmatcher.h"
#include "notepad/notepad.h"
#include "platform/prompter.h"

#include <array>
#include <cstring>
#include <memory>
#include <utility>

namespace brevix
{

using findmatch::FoldChar;
using findmatch::Matcher;
using findmatch::Unlimited;

namespace
{

const QString ReplaceAllCaption = QStringLiteral("Brevix - Find & Replace - Replace All");

// A sheet's text with a gap at the place of the last edit, so that edits
// near one another cost only the distance between them.
class GapText
{
public:
    explicit GapText(const QString &text) { reset(text); }

    // The text lies in [0, m_gs) and [m_ge, m_cap); what is between them is the gap.
    qsizetype size() const { return m_cap - (m_ge - m_gs); }
    // An index from m_gs on skips the gap: with a gap from 5 to 9, character 5 is read from place
    // 9.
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
            // Doubling keeps the copying rare over many edits. The tail goes to the end of the new
            // buffer, so the added room all becomes gap; both halves have moved, hence both epochs
            // change.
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
        // Writing here changes neither epoch: a forward visit searches only after the gap, and a
        // backward one goes on below pos.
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
    // A backward visit collects its ranges from the top down, so turning them round can replace a
    // sort.
    if (std::is_sorted(r.rbegin(), r.rend()))
        std::reverse(r.begin(), r.end());
    else if (!std::is_sorted(r.begin(), r.end()))
        std::sort(r.begin(), r.end());
    Ranges out;
    for (const auto &x : r) {
        // Ranges are closed, so neighbours join too: 0..3 and 4..6 become 0..6.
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
        , m_n(findmatch::SheetsInUse(np))
    {
    }

    int run(int current, qsizetype caret)
    {
        const qsizetype m = m_t.size();
        for (int i = 0; i < m_n; ++i) {
            // The edits go into these copies, and the sheets keep their text until finish(). Each
            // copy starts with its whole length still to be searched.
            m_text.emplace_back(m_np.sheets[static_cast<size_t>(i)].text());
            m_todo.push_back({ { 0, Unlimited } });
        }
        const bool forward = !m_o.backward;
        // The first search starts at the caret and takes a match there; the
        // rest of the current sheet comes at the end of the round.
        Ranges rest, now;
        // With a caret of 10, forward looks at 10 and up now and leaves 0..9 for later; backward
        // looks at 0..10 now and leaves the starts from 11 on.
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
        // A single sheet gets one pass from the caret; the starts in rest are not visited.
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

    // Goes through the ranges from low to high. They are given in positions from before this
    // visit, so shift moves those still ahead by the length change of the edits made below them.
    // Entries in later need no such care, since the edits that follow lie above them.
    void visitForward(int sheet, const Ranges &ranges, Ranges later)
    {
        GapText &g = m_text[static_cast<size_t>(sheet)];
        const qsizetype m = m_t.size(), r = m_r.size(), delta = r - m;
        // A start up to m - 1 before the edit has a window reaching into it; for whole words the
        // start m before it also counts, because the letter after its window changed. With m = 3,
        // r = 2 and an edit at 10, whole words give 7..10 for later and candidates up to 12.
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
                    // With the gap at x, the text from x on is contiguous and the search results
                    // count from x.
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
                    // The start q itself is kept for the next round, since this one goes on at q +
                    // 1.
                    later.push_back({ std::max<qsizetype>(q - behindFrom, 0), q });
                    // The inserted text adds new candidates even where the range would have ended.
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
                    // The starts inside the inserted text are done. With an empty replacement q +
                    // 1 is used, because q is left for the next round.
                    x = std::max(q + r, q + 1);
                    break;
                }
            }
        }
        m_todo[static_cast<size_t>(sheet)] = Merged(std::move(later));
    }

    // The mirror image, from high to low. Edits here lie above the ranges still to come, which
    // thus need no shift, while they move what later already holds.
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
                    // The window at x must lie before the gap as a whole; before() starts at 0, so
                    // the result is already a position in the sheet.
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
                    // Adding the final shift at the end leaves exactly the effect of the edits
                    // made afterwards. An entry at 50 after a shift of -2 is stored as 52, and
                    // with a final shift of -6 it ends at 46.
                    later.push_back({ q - shift, q + std::max<qsizetype>(behindTo, 0) - shift });
                    // Starts below the edit whose windows changed can match in this same pass, so
                    // the range grows downwards.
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
                    // The next window to try ends right before the inserted text; the ones
                    // overlapping it have been compared above.
                    x = q - m;
                    if (m == 1)
                        x = q - 1;
                    break;
                }
            }
        }
        for (auto &range : later) {
            range.first += shift;
            // Shifting an open end would turn it into an ordinary bound.
            if (range.second < Unlimited / 2)
                range.second += shift;
        }
        m_todo[static_cast<size_t>(sheet)] = Merged(std::move(later));
    }

    // Up to this many starts are compared in place, which spares moving the gap there.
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
    const int n = findmatch::SheetsInUse(np);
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
    work.showBusy(true);
    state.replaceReady = false;
    const int count = ReplaceMatches(np, findText, replaceText, options, caret);
    state.replaceReady = false;
    if (count > 0 && work.replaced)
        work.replaced(count);
    work.showBusy(false);
    ShowCountAnswer(prompter, count, QStringLiteral("Replacement"),
        QStringLiteral("Was Performed."), ReplaceAllCaption);
    return count;
}

} // namespace brevix
