#include "merge.h"

#include "notepadfile.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QHash>
#include <QLatin1StringView>
#include <QUtf8StringView>

#include <algorithm>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

// The line-by-line merge of one text: a bounded diff of each side against
// the base, and the hunks of both sides put together.

namespace brevix
{

QString BothTextsMineMarker()
{
    return QStringLiteral("<<<<<<< On THIS Computer (Brevix Kept Both Texts):");
}

QString BothTextsTheirsMarker()
{
    return QStringLiteral("======= In the OTHER Version:");
}

QString BothTextsEndMarker()
{
    return QStringLiteral(">>>>>>> End of Both Texts.");
}

namespace
{
// The lines of a text: each ends with CR LF but the last, which may be empty.
struct Lines {
    QStringView text;
    QList<qsizetype> starts;

    qsizetype count() const { return starts.size(); }
    qsizetype end(qsizetype i) const { return i + 1 < count() ? starts[i + 1] - 2 : text.size(); }
    QStringView line(qsizetype i) const { return text.sliced(starts[i], end(i) - starts[i]); }
    // Lines [a, b) as they stand, without the break after the last.
    QStringView run(qsizetype a, qsizetype b) const
    {
        return text.sliced(starts[a], end(b - 1) - starts[a]);
    }
};

Lines LinesOf(QStringView text)
{
    Lines lines { text, { 0 } };
    for (qsizetype at = text.indexOf(u"\r\n"); at >= 0; at = text.indexOf(u"\r\n", at + 2))
        lines.starts.append(at + 2);
    return lines;
}

// The merged text, piece by piece; a CR LF goes between two pieces.
class Output
{
public:
    void lines(const Lines &from, qsizetype a, qsizetype b)
    {
        if (a < b)
            m_pieces.append(from.run(a, b));
    }
    void line(const QString &own)
    {
        m_own.append(own);
        m_pieces.append(m_own.last());
    }
    QString text() const
    {
        qsizetype size = 0;
        for (QStringView p : m_pieces)
            size += p.size() + 2;
        QString out;
        out.reserve(std::max<qsizetype>(size - 2, 0));
        for (qsizetype i = 0; i < m_pieces.size(); ++i) {
            if (i > 0)
                out += QLatin1StringView("\r\n");
            out += m_pieces[i];
        }
        return out;
    }

private:
    QList<QStringView> m_pieces;
    QList<QString> m_own; // QList keeps its strings' data where it is when it grows
};

// Base lines [b0, b1) became the side's lines [s0, s1).
struct Hunk {
    qsizetype b0, b1, s0, s1;
};

// A diff costs at most this many changed lines and this many line
// comparisons; past that, the two texts are kept whole between markers.
constexpr int MaxChangedLines = 2000;
constexpr qint64 MaxComparisons = 100'000'000;

// The shortest edit script between a and b (as ids), in hunks; none when it
// would cost too much.
std::optional<QList<Hunk>> ShortestEdit(const std::vector<int> &a, const std::vector<int> &b)
{
    const qsizetype n = qsizetype(a.size());
    const qsizetype m = qsizetype(b.size());
    const qsizetype most = std::min<qsizetype>(n + m, MaxChangedLines);
    // The furthest x on each diagonal k, -most <= k <= most.
    std::vector<qsizetype> furthest(size_t(2 * most + 3), 0);
    const auto v
        = [&furthest, most](qsizetype k) -> qsizetype & { return furthest[size_t(k + most + 1)]; };
    // The same after each round, rounds one after the other (a text has
    // fewer lines than an int counts).
    std::vector<int> trace;
    std::vector<size_t> roundStart;
    qint64 work = 0;
    qsizetype found = -1;
    for (qsizetype d = 0; d <= most && found < 0; ++d) {
        for (qsizetype k = -d; k <= d; k += 2) {
            qsizetype x = (k == -d || (k != d && v(k - 1) < v(k + 1))) ? v(k + 1) : v(k - 1) + 1;
            qsizetype y = x - k;
            while (x < n && y < m && a[size_t(x)] == b[size_t(y)]) {
                ++x;
                ++y;
                ++work;
            }
            ++work;
            v(k) = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
        roundStart.push_back(trace.size());
        for (qsizetype k = -d; k <= d; ++k)
            trace.push_back(int(v(k)));
        if (work > MaxComparisons)
            return std::nullopt;
    }
    if (found < 0)
        return std::nullopt;

    // Back from the end: the runs of equal lines, last first.
    struct Run {
        qsizetype x, y, length;
    };
    std::vector<Run> runs;
    qsizetype x = n;
    qsizetype y = m;
    for (qsizetype d = found; d > 0; --d) {
        const qsizetype k = x - y;
        const auto before
            = [&](qsizetype kk) { return trace[roundStart[size_t(d - 1)] + size_t(kk + d - 1)]; };
        const bool down = k == -d || (k != d && before(k - 1) < before(k + 1));
        const qsizetype pk = down ? k + 1 : k - 1;
        const qsizetype px = before(pk);
        const qsizetype sx = down ? px : px + 1;
        if (x > sx)
            runs.push_back({ sx, sx - k, x - sx });
        x = px;
        y = px - pk;
    }
    if (x > 0)
        runs.push_back({ 0, 0, x });

    QList<Hunk> hunks;
    qsizetype ax = 0;
    qsizetype by = 0;
    for (auto r = runs.rbegin(); r != runs.rend(); ++r) {
        if (r->x > ax || r->y > by)
            hunks.append({ ax, r->x, by, r->y });
        ax = r->x + r->length;
        by = r->y + r->length;
    }
    if (ax < n || by < m)
        hunks.append({ ax, n, by, m });
    return hunks;
}

// How the side's lines differ from the base's, in hunks of base line
// numbers; none when the diff would cost too much.
std::optional<QList<Hunk>> Diff(const Lines &base, const Lines &side)
{
    const qsizetype nb = base.count();
    const qsizetype ns = side.count();
    qsizetype p = 0;
    while (p < nb && p < ns && base.line(p) == side.line(p))
        ++p;
    qsizetype q = 0;
    while (q < nb - p && q < ns - p && base.line(nb - 1 - q) == side.line(ns - 1 - q))
        ++q;
    const qsizetype be = nb - q;
    const qsizetype se = ns - q;
    if (p == be && p == se)
        return QList<Hunk>();
    if (p == be || p == se)
        return QList<Hunk> { { p, be, p, se } };

    // Lines as numbers, equal lines one number.
    QHash<QStringView, int> ids;
    ids.reserve(be - p + se - p);
    const auto stableIds = [&ids](const Lines &lines, qsizetype from, qsizetype to) {
        std::vector<int> out;
        out.reserve(size_t(to - from));
        for (qsizetype i = from; i < to; ++i) {
            const QStringView l = lines.line(i);
            auto it = ids.find(l);
            if (it == ids.end())
                it = ids.insert(l, int(ids.size()));
            out.push_back(*it);
        }
        return out;
    };
    const std::vector<int> a = stableIds(base, p, be);
    const std::vector<int> b = stableIds(side, p, se);
    std::optional<QList<Hunk>> hunks = ShortestEdit(a, b);
    if (!hunks)
        return std::nullopt;
    for (Hunk &h : *hunks) {
        h.b0 += p;
        h.b1 += p;
        h.s0 += p;
        h.s1 += p;
    }
    return hunks;
}

// Whether two changes of the base's lines [a0, a1) and [b0, b1) meet: they
// share a line, one adds lines inside the other's, or both add at one place.
bool Meet(qsizetype a0, qsizetype a1, qsizetype b0, qsizetype b1)
{
    if (a0 < a1 && b0 < b1)
        return a0 < b1 && b0 < a1;
    if (a0 == a1 && b0 == b1)
        return a0 == b0;
    if (a0 == a1)
        return b0 < a0 && a0 < b1;
    return a0 < b0 && b0 < a1;
}

// A side's version of the base's lines [from, to), with its hunks there.
struct Region {
    const Lines *base;
    const Lines *side;
    QList<Hunk> hunks;
    qsizetype from = 0, to = 0;

    template <typename F> void forEachRun(F f) const
    {
        qsizetype at = from;
        for (const Hunk &h : hunks) {
            if (at < h.b0)
                f(*base, at, h.b0);
            if (h.s0 < h.s1)
                f(*side, h.s0, h.s1);
            at = h.b1;
        }
        if (at < to)
            f(*base, at, to);
    }
    QList<QStringView> lines() const
    {
        QList<QStringView> out;
        forEachRun([&out](const Lines &l, qsizetype a, qsizetype b) {
            for (qsizetype i = a; i < b; ++i)
                out.append(l.line(i));
        });
        return out;
    }
    void writeTo(Output &out) const
    {
        forEachRun([&out](const Lines &l, qsizetype a, qsizetype b) { out.lines(l, a, b); });
    }
    QString joined() const
    {
        Output out;
        writeTo(out);
        return out.text();
    }
};

void WriteBoth(Output &out, const Region &mine, const Region &theirs)
{
    out.line(BothTextsMineMarker());
    mine.writeTo(out);
    out.line(BothTextsTheirsMarker());
    theirs.writeTo(out);
    out.line(BothTextsEndMarker());
}

// Where both sides changed the same lines of a history sheet: entries each
// side added at one place are both kept, mine first; where both only cut
// the oldest end (the maximum length), the shorter cut stands.
std::optional<QString> HistoryResolution(
    const Lines &base, const Region &mine, const Region &theirs, qsizetype from, qsizetype to)
{
    if (from == to) {
        Output out;
        mine.writeTo(out);
        theirs.writeTo(out);
        return out.text();
    }
    const QStringView b = base.run(from, to);
    if (b.isEmpty())
        return std::nullopt;
    const QString m = mine.joined();
    const QString t = theirs.joined();
    if (m.startsWith(b) && t.startsWith(b))
        return m + t.sliced(b.size());
    if (m.endsWith(b) && t.endsWith(b))
        return m.chopped(b.size()) + t;
    const bool cutAtStart = from == 0 && b.endsWith(m) && b.endsWith(t);
    const bool cutAtEnd = to == base.count() && b.startsWith(m) && b.startsWith(t);
    if (cutAtStart || cutAtEnd)
        return m.size() <= t.size() ? m : t;
    return std::nullopt;
}

// The texts could not be diffed at a bearable cost: what all three share at
// the start and the end stays, and both versions of the rest are kept.
QString KeepBoth(const Lines &base, const Lines &mine, const Lines &theirs)
{
    const qsizetype most = std::min({ base.count(), mine.count(), theirs.count() });
    qsizetype p = 0;
    while (p < most && mine.line(p) == base.line(p) && theirs.line(p) == base.line(p))
        ++p;
    qsizetype q = 0;
    while (q < most - p && mine.line(mine.count() - 1 - q) == base.line(base.count() - 1 - q)
        && theirs.line(theirs.count() - 1 - q) == base.line(base.count() - 1 - q))
        ++q;
    Output out;
    out.lines(base, 0, p);
    out.line(BothTextsMineMarker());
    out.lines(mine, p, mine.count() - q);
    out.line(BothTextsTheirsMarker());
    out.lines(theirs, p, theirs.count() - q);
    out.line(BothTextsEndMarker());
    out.lines(base, base.count() - q, base.count());
    return out.text();
}

} // namespace

TextMergeResult MergeTexts(
    const QString &base, const QString &mine, const QString &theirs, bool history)
{
    if (mine == theirs || base == theirs)
        return { mine, false };
    if (base == mine)
        return { theirs, false };
    const Lines b = LinesOf(base);
    const Lines m = LinesOf(mine);
    const Lines t = LinesOf(theirs);
    const std::optional<QList<Hunk>> dm = Diff(b, m);
    const std::optional<QList<Hunk>> dt = Diff(b, t);
    if (!dm || !dt)
        return { KeepBoth(b, m, t), true };

    TextMergeResult result;
    Output out;
    qsizetype at = 0; // base lines before it are written
    qsizetype i = 0;
    qsizetype j = 0;
    const auto earlier
        = [](const Hunk &x, const Hunk &y) { return x.b0 < y.b0 || (x.b0 == y.b0 && x.b1 < y.b1); };
    while (i < dm->size() || j < dt->size()) {
        // The changes that meet, from the earliest on, make one stretch.
        Region rm { &b, &m, {} };
        Region rt { &b, &t, {} };
        const bool mineFirst = j >= dt->size() || (i < dm->size() && earlier((*dm)[i], (*dt)[j]));
        const Hunk &first = mineFirst ? (*dm)[i++] : (*dt)[j++];
        (mineFirst ? rm : rt).hunks.append(first);
        qsizetype from = first.b0;
        qsizetype to = first.b1;
        for (bool grew = true; grew;) {
            grew = false;
            for (auto [hunks, k, region] :
                { std::tuple(&*dm, &i, &rm), std::tuple(&*dt, &j, &rt) }) {
                while (*k < hunks->size() && Meet((*hunks)[*k].b0, (*hunks)[*k].b1, from, to)) {
                    const Hunk &h = (*hunks)[(*k)++];
                    region->hunks.append(h);
                    from = std::min(from, h.b0);
                    to = std::max(to, h.b1);
                    grew = true;
                }
            }
        }
        rm.from = rt.from = from;
        rm.to = rt.to = to;
        out.lines(b, at, from);
        at = to;
        if (rt.hunks.isEmpty() || (!rm.hunks.isEmpty() && rm.lines() == rt.lines())) {
            rm.writeTo(out); // mine's change alone, or the same change on both sides
        } else if (rm.hunks.isEmpty()) {
            rt.writeTo(out);
        } else if (const std::optional<QString> h
            = history ? HistoryResolution(b, rm, rt, from, to) : std::nullopt) {
            out.line(*h);
        } else {
            WriteBoth(out, rm, rt);
            result.both = true;
        }
    }
    out.lines(b, at, b.count());
    result.text = out.text();
    return result;
}
} // namespace brevix
