/*
 * Sorts the lines a selection touches and returns the new text with the selection to set. The
 * selection is widened to whole lines, the block is cut into views that keep their line ends, and
 * the lines are ranked by key. SelectionOrder() then turns the ranks into the order a plain
 * selection sort gives, which for equal lines can differ from a stable sort's. The overload with a
 * Prompter adds the warning for too many lines.
 */
#include "sortlines.h"

#include "platform/prompter.h"

#include <QLocale>

#include <algorithm>
#include <set>
#include <vector>

namespace brevix {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Order of the lines under the plain selection sort: for j from the last
// index down, the lowest index among the greatest (descending: least)
// remaining lines is exchanged with line j. Lines are ranked once; a set of
// positions per rank then gives each pick in O(log n).
std::vector<int> SelectionOrder(const std::vector<int> &rank, int ranks, bool ascending)
{
    const int count = static_cast<int>(rank.size());
    std::vector<int> at(rank); // rank of the line now at each position
    if (!ascending)
        for (int &r : at)
            r = ranks - 1 - r;
    std::vector<std::set<int>> where(static_cast<size_t>(ranks));
    for (int i = 0; i < count; ++i)
        where[static_cast<size_t>(at[static_cast<size_t>(i)])].insert(i);

    std::vector<int> line(static_cast<size_t>(count)); // original index of the line at each position
    for (int i = 0; i < count; ++i)
        line[static_cast<size_t>(i)] = i;

    int top = ranks - 1;
    for (int j = count - 1; j >= 1; --j) {
        while (where[static_cast<size_t>(top)].empty())
            --top;
        std::set<int> &best = where[static_cast<size_t>(top)];
        const int b = *best.begin();
        // Taken before the swap below, after which at[j] holds the rank of the picked line.
        const int rj = at[static_cast<size_t>(j)];
        // Position j leaves the unsorted part; position b takes line j's line.
        where[static_cast<size_t>(rj)].erase(j);
        if (b != j) {
            // If line j has the picked line's rank, both sets are the same one, so b must be
            // erased before it is inserted; the other way round the position would be lost.
            best.erase(b);
            where[static_cast<size_t>(rj)].insert(b);
            std::swap(at[static_cast<size_t>(b)], at[static_cast<size_t>(j)]);
            std::swap(line[static_cast<size_t>(b)], line[static_cast<size_t>(j)]);
        }
    }
    return line;
}

} // namespace

SortResult SortLines(const QString &text, int start, int length, bool ascending,
                     bool caseSensitive)
{
    SortResult result;
    start = std::clamp(start, 0, static_cast<int>(text.size()));
    // Uses the clamped start, so start + length stays within the text: with 10 characters, start 8
    // and length 5 give length 2.
    length = std::clamp(length, 0, static_cast<int>(text.size()) - start);

    QString head = text.left(start);
    QString block = text.mid(start, length);
    QString tail = text.mid(start + length);
    // The last line gets an end for the time of the sort, or it would run into the line placed
    // after it. The end of the result is cut again: "b" CRLF "a" becomes "a" CRLF "b".
    const bool appended = !text.endsWith(CrLf);
    if (appended)
        tail += CrLf;

    // A selection that starts inside a line takes in the line's beginning: for "ab" CRLF "cd" and
    // start 5, the "c" moves from head to block and head keeps "ab" CRLF.
    if (!head.isEmpty() && !head.endsWith(CrLf)) {
        const qsizetype last = head.lastIndexOf(CrLf);
        if (last >= 0) {
            block.prepend(head.mid(last + 2));
            head.truncate(last + 2);
        } else {
            block.prepend(head);
            head.clear();
        }
    }
    if (!tail.isEmpty() && !block.endsWith(CrLf)) {
        const qsizetype first = tail.indexOf(CrLf);
        if (first >= 0) {
            block += tail.left(first + 2);
            tail.remove(0, first + 2);
        }
    }

    // These are views into block, so block must stay unchanged until the sorted text is put
    // together.
    std::vector<QStringView> lines;
    const QStringView all(block);
    for (qsizetype from = 0; from < all.size();) {
        qsizetype end = all.indexOf(CrLf, from);
        end = end < 0 ? all.size() : end + 2;
        lines.push_back(all.mid(from, end - from));
        // Tested after the line is added, so exactly MaxSortLines lines still pass.
        if (lines.size() > static_cast<size_t>(MaxSortLines)) {
            result.outcome = SortResult::TooManyLines;
            return result;
        }
        from = end;
    }
    // Nothing to reorder: neither outcome nor text has been set here, so a caller has to look at
    // the outcome before it uses the text.
    if (lines.size() < 2)
        return result;

    // Keys compared by character code; the upper-case forms unless cases count.
    std::vector<QString> keys;
    if (!caseSensitive) {
        const QLocale locale;
        keys.reserve(lines.size());
        for (QStringView l : lines)
            keys.push_back(locale.toUpper(l.toString()));
    }
    auto key = [&](int i) -> QStringView {
        return caseSensitive ? lines[static_cast<size_t>(i)] : QStringView(keys[static_cast<size_t>(i)]);
    };
    const int count = static_cast<int>(lines.size());
    std::vector<int> byKey(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        byKey[static_cast<size_t>(i)] = i;
    // std::sort may leave equal keys in any order, which does no harm because they get the same
    // rank.
    std::sort(byKey.begin(), byKey.end(), [&](int a, int b) {
        return key(a).compare(key(b), Qt::CaseSensitive) < 0;
    });
    std::vector<int> rank(static_cast<size_t>(count));
    int ranks = 0;
    // Equal keys share a rank and the ranks have no gaps: keys B, A, B give 1, 0, 1, and the
    // increment after the loop makes the number of ranks 2.
    for (int i = 0; i < count; ++i) {
        if (i > 0 && key(byKey[static_cast<size_t>(i - 1)]) != key(byKey[static_cast<size_t>(i)]))
            ++ranks;
        rank[static_cast<size_t>(byKey[static_cast<size_t>(i)])] = ranks;
    }
    ++ranks;

    const std::vector<int> order = SelectionOrder(rank, ranks, ascending);
    QString sorted;
    sorted.reserve(block.size());
    for (int i : order)
        sorted += lines[static_cast<size_t>(i)];

    result.outcome = SortResult::Sorted;
    result.text = head + sorted + tail;
    if (appended)
        result.text.chop(2);
    result.selStart = static_cast<int>(head.size());
    // With an empty tail the two characters cut above belonged to the sorted block, so the
    // selection is shortened to end with the text.
    result.selLength = std::min(static_cast<int>(sorted.size()),
                                static_cast<int>(result.text.size()) - result.selStart);
    return result;
}

SortResult SortLines(const QString &text, int start, int length, bool ascending,
                     bool caseSensitive, Prompter &prompter)
{
    SortResult result = SortLines(text, start, length, ascending, caseSensitive);
    if (result.outcome == SortResult::TooManyLines)
        prompter.warn(QStringLiteral("You Can NOT Sort More Than 32,768 Lines."));
    return result;
}

} // namespace brevix
