#include "sortlines.h"

#include "platform/prompter.h"

#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace brevix
{

namespace
{

const QString CrLf = QStringLiteral("\r\n");

// Order of the lines under the plain selection sort: for j from the last
// index down, the lowest index among the greatest (descending: least)
// remaining lines is exchanged with line j. A tournament tree over the
// positions holds, for each subtree, the greatest rank with its lowest
// position, so each pick and exchange costs O(log n).
std::vector<int> SelectionOrder(const std::vector<int> &rank, int ranks, bool ascending)
{
    const int count = static_cast<int>(rank.size());
    int leaves = 1;
    while (leaves < count)
        leaves *= 2;
    // Key: rank above, then the position's complement, so that the greater
    // key is the greater rank and, among equal ranks, the lower position.
    constexpr std::int64_t Empty = -1;
    auto key = [](int r, int pos) {
        return (static_cast<std::int64_t>(r) << 32) | static_cast<std::uint32_t>(0x7fffffff - pos);
    };
    std::vector<std::int64_t> tree(2 * static_cast<size_t>(leaves), Empty);
    std::vector<int> at(static_cast<size_t>(count)); // rank of the line now at each position
    std::vector<int> line(
        static_cast<size_t>(count)); // original index of the line at each position
    for (int i = 0; i < count; ++i) {
        const int r
            = ascending ? rank[static_cast<size_t>(i)] : ranks - 1 - rank[static_cast<size_t>(i)];
        at[static_cast<size_t>(i)] = r;
        line[static_cast<size_t>(i)] = i;
        tree[static_cast<size_t>(leaves) + static_cast<size_t>(i)] = key(r, i);
    }
    for (int n = leaves - 1; n >= 1; --n)
        tree[static_cast<size_t>(n)]
            = std::max(tree[2 * static_cast<size_t>(n)], tree[2 * static_cast<size_t>(n) + 1]);
    auto set = [&](int pos, std::int64_t value) {
        size_t n = static_cast<size_t>(leaves) + static_cast<size_t>(pos);
        tree[n] = value;
        for (n /= 2; n >= 1; n /= 2)
            tree[n] = std::max(tree[2 * n], tree[2 * n + 1]);
    };
    for (int j = count - 1; j >= 1; --j) {
        const int best = 0x7fffffff - static_cast<int>(tree[1] & 0xffffffff);
        if (best != j) {
            std::swap(at[static_cast<size_t>(best)], at[static_cast<size_t>(j)]);
            std::swap(line[static_cast<size_t>(best)], line[static_cast<size_t>(j)]);
            set(best, key(at[static_cast<size_t>(best)], best));
        }
        set(j, Empty); // position j is final
    }
    return line;
}

// Four characters of a key from offset `from`, for quick comparisons;
// shorter keys are padded with zero, which keeps the order of the full
// comparison.
std::uint64_t Prefix(QStringView k, qsizetype from)
{
    std::uint64_t p = 0;
    for (qsizetype i = from; i < from + 4; ++i)
        p = (p << 16) | (i < k.size() ? k[i].unicode() : 0u);
    return p;
}

} // namespace

SortResult SortLines(const QString &text, int start, int length, bool ascending, bool caseSensitive)
{
    SortResult result;
    start = std::clamp(start, 0, static_cast<int>(text.size()));
    length = std::clamp(length, 0, static_cast<int>(text.size()) - start);

    // The text as the sort sees it: with a final line break. Head, block and
    // tail are ranges of it: [0, headEnd), [headEnd, blockEnd), [blockEnd, end).
    const bool appended = !text.endsWith(CrLf);
    const QString withBreak = appended ? text + CrLf : QString();
    const QStringView v = appended ? QStringView(withBreak) : QStringView(text);
    qsizetype headEnd = start;
    qsizetype blockEnd = start + length;

    if (headEnd > 0 && !v.left(headEnd).endsWith(CrLf)) {
        const qsizetype last = v.left(headEnd).lastIndexOf(CrLf);
        headEnd = last >= 0 ? last + 2 : 0;
    }
    if (blockEnd < v.size() && !v.mid(headEnd, blockEnd - headEnd).endsWith(CrLf)) {
        const qsizetype first = v.indexOf(CrLf, blockEnd);
        if (first >= 0)
            blockEnd = first + 2;
    }

    std::vector<QStringView> lines;
    const QStringView block = v.mid(headEnd, blockEnd - headEnd);
    for (qsizetype from = 0; from < block.size();) {
        // A CR found alone is fast to look for; most are followed by LF.
        qsizetype end = from;
        for (;;) {
            end = block.indexOf(QLatin1Char('\r'), end);
            if (end < 0 || (end + 1 < block.size() && block[end + 1] == QLatin1Char('\n')))
                break;
            ++end;
        }
        end = end < 0 ? block.size() : end + 2;
        lines.push_back(block.mid(from, end - from));
        if (lines.size() > static_cast<size_t>(MaxSortLines)) {
            result.outcome = SortResult::TooManyLines;
            return result;
        }
        from = end;
    }
    if (lines.size() < 2)
        return result;
    const int count = static_cast<int>(lines.size());

    // Keys compared by character code; the upper-case forms unless cases count.
    std::vector<QStringView> keys(lines);
    QString folded;
    std::vector<QString> localeKeys;
    if (!caseSensitive) {
        const QLocale locale;
        // Where the locale upper-cases a to z as A to Z, plain ASCII lines
        // need not go through it, which is most of the cost.
        const bool asciiPlain = locale.toUpper(QStringLiteral("abcdefghijklmnopqrstuvwxyz"))
            == QLatin1String("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        folded.resize(block.size());
        QChar *out = folded.data();
        localeKeys.reserve(16);
        std::vector<std::pair<int, size_t>> other; // line, index in localeKeys
        for (int l = 0; l < count; ++l) {
            const QStringView line = lines[static_cast<size_t>(l)];
            const qsizetype at = line.data() - block.data();
            const char16_t *in = reinterpret_cast<const char16_t *>(line.data());
            char16_t *o = reinterpret_cast<char16_t *>(out + at);
            char16_t seen = 0;
            // Branch-free, as the letters' cases come in any order.
            for (qsizetype i = 0; i < line.size(); ++i) {
                const char16_t u = in[i];
                seen |= u;
                o[i] = char16_t(u - (char16_t(u - u'a') < 26u ? 32 : 0));
            }
            if (asciiPlain && seen < 0x80) {
                keys[static_cast<size_t>(l)] = QStringView(folded).mid(at, line.size());
            } else {
                other.emplace_back(l, localeKeys.size());
                localeKeys.push_back(locale.toUpper(line.toString()));
            }
        }
        for (const auto &[l, k] : other)
            keys[static_cast<size_t>(l)] = localeKeys[k];
    }

    struct Head {
        std::uint64_t first, second; // characters 0 to 3 and 4 to 7
    };
    std::vector<Head> heads(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QStringView k = keys[static_cast<size_t>(i)];
        heads[static_cast<size_t>(i)] = { Prefix(k, 0), Prefix(k, 4) };
    }
    auto compare = [&](int a, int b) {
        const Head &ha = heads[static_cast<size_t>(a)], &hb = heads[static_cast<size_t>(b)];
        if (ha.first != hb.first)
            return ha.first < hb.first ? -1 : 1;
        if (ha.second != hb.second)
            return ha.second < hb.second ? -1 : 1;
        const QStringView ka = keys[static_cast<size_t>(a)], kb = keys[static_cast<size_t>(b)];
        if (ka.size() <= 8 && kb.size() <= 8)
            return ka.size() == kb.size() ? 0 : (ka.size() < kb.size() ? -1 : 1);
        return ka.mid(std::min<qsizetype>(8, ka.size()))
            .compare(kb.mid(std::min<qsizetype>(8, kb.size())), Qt::CaseSensitive);
    };
    std::vector<int> byKey(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        byKey[static_cast<size_t>(i)] = i;
    std::sort(byKey.begin(), byKey.end(), [&](int a, int b) { return compare(a, b) < 0; });
    std::vector<int> rank(static_cast<size_t>(count));
    int ranks = 0;
    bool twins = false; // equal keys on lines that differ (in case)
    for (int i = 0; i < count; ++i) {
        const int a = i > 0 ? byKey[static_cast<size_t>(i - 1)] : 0;
        const int b = byKey[static_cast<size_t>(i)];
        if (i > 0 && compare(a, b) != 0)
            ++ranks;
        else if (i > 0 && lines[static_cast<size_t>(a)] != lines[static_cast<size_t>(b)])
            twins = true;
        rank[static_cast<size_t>(b)] = ranks;
    }
    ++ranks;

    // Without such twins the selection sort's result is the sorted order;
    // with them, where each twin ends up needs the simulation.
    std::vector<int> order;
    if (twins) {
        order = SelectionOrder(rank, ranks, ascending);
    } else {
        order = std::move(byKey);
        if (!ascending)
            std::reverse(order.begin(), order.end());
    }
    result.outcome = SortResult::Sorted;
    QString &out = result.text;
    out.reserve(v.size());
    out.append(v.left(headEnd));
    for (int i : order)
        out.append(lines[static_cast<size_t>(i)]);
    out.append(v.mid(blockEnd));
    if (appended)
        out.chop(2);
    result.selStart = static_cast<int>(headEnd);
    result.selLength = std::min(
        static_cast<int>(blockEnd - headEnd), static_cast<int>(out.size()) - result.selStart);
    return result;
}

SortResult SortLines(const QString &text, int start, int length, bool ascending, bool caseSensitive,
    Prompter &prompter)
{
    SortResult result = SortLines(text, start, length, ascending, caseSensitive);
    if (result.outcome == SortResult::TooManyLines)
        prompter.warn(QStringLiteral("You Can NOT Sort More Than 32,768 Lines."));
    return result;
}

} // namespace brevix
