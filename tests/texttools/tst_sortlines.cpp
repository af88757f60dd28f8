/*
 * Checks SortLines, which sorts the selected lines of a text, in three ways: a table of small
 * cases with known results, the limit of 32,768 lines, and random texts whose results must equal
 * those of a plain selection sort. PlainSortLines is that reference: it widens the selection to
 * whole lines, cuts them apart, sorts them and rebuilds the text with a new selection. Lines end
 * in CRLF, and positions and lengths count both characters of it.
 */
#include "fakes.h"
#include "texttools/sortlines.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

using namespace brevix;

namespace
{

// The sort exactly as the command describes it: widen, cut, selection sort.
SortResult PlainSortLines(const QString &text, int s, int n, bool ascending, bool cases)
{
    SortResult r;
    const QString crlf = QStringLiteral("\r\n");
    QString head = text.left(s), block = text.mid(s, n), tail = text.mid(s + n);
    // Without a final line break the last line would run into the next one after moving up, so a
    // break is lent here and taken off again at the end.
    const bool appended = !text.endsWith(crlf);
    if (appended)
        tail += crlf;
    // The selection starts inside a line, so the start of that line moves from head to block; with
    // no earlier break that is all of head. A start between CR and LF is caught here too, since
    // head then ends in a bare CR.
    if (!head.isEmpty() && !head.endsWith(crlf)) {
        const qsizetype last = head.lastIndexOf(crlf);
        if (last >= 0) {
            block = head.mid(last + 2) + block;
            head = head.left(last + 2);
        } else {
            block = head + block;
            head.clear();
        }
    }
    // A selection that ends inside a line takes the rest of it, and an empty one at a line's start
    // takes the whole line. If it ends between CR and LF, the first full break in tail is the next
    // line's, so that line joins the block as well.
    if (!tail.isEmpty() && !block.endsWith(crlf)) {
        const qsizetype first = tail.indexOf(crlf);
        if (first >= 0) {
            block += tail.left(first + 2);
            tail = tail.mid(first + 2);
        }
    }
    QStringList lines;
    while (!block.isEmpty()) {
        const qsizetype e = block.indexOf(crlf);
        // A piece without a CRLF is kept whole. It arises when the selection ends between the CR
        // and LF that close the text, where tail has no full break left to give.
        const qsizetype len = e < 0 ? block.size() : e + 2;
        lines << block.left(len);
        block.remove(0, len);
    }
    if (lines.size() > 32768) {
        r.outcome = SortResult::TooManyLines;
        return r;
    }
    // r still has the outcome that a new SortResult starts with, and its text stays unset.
    if (lines.size() < 2)
        return r;
    const QLocale locale;
    // Lines are compared with their breaks, by character code. CR (13) comes after tab (9), so a
    // line of a, tab, b goes before a line of a alone. Without cases both sides are upper-cased
    // first, which puts _ (95) after the letters A to Z (65 to 90).
    auto cmp = [&](const QString &a, const QString &b) {
        return cases ? a.compare(b) : locale.toUpper(a).compare(locale.toUpper(b));
    };
    for (qsizetype j = lines.size() - 1; j >= 1; --j) {
        qsizetype best = 0;
        for (qsizetype k = 1; k <= j; ++k) {
            const int c = cmp(lines[k], lines[best]);
            // The strict comparison keeps the first of equal lines, and the swap then puts it last
            // in the unsorted part. So with case ignored, a, A turns into A, a, while b, A, a goes
            // through a, A, b to A, a, b.
            if (ascending ? c > 0 : c < 0)
                best = k;
        }
        lines.swapItemsAt(best, j);
    }
    r.outcome = SortResult::Sorted;
    const QString sorted = lines.join(QString());
    r.text = head + sorted + tail;
    if (appended)
        r.text.chop(2);
    r.selStart = int(head.size());
    // Once the lent break is gone, the selection must not reach past the text. For x, b, a with
    // the last two lines selected, sorted has 6 characters, but only 7 - 3 = 4 remain.
    r.selLength = std::min(int(sorted.size()), int(r.text.size()) - r.selStart);
    return r;
}

QString Lines(const QStringList &l)
{
    return l.join(QStringLiteral("\r\n"));
}

} // namespace

class TestSortLines : public QObject
{
    Q_OBJECT
private slots:
    void cases_data();
    void cases();
    void lineLimit();
    void matchesSelectionSort();
};

void TestSortLines::cases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<bool>("cases");
    QTest::addColumn<QString>("expected"); // empty: nothing changes
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");

    const QString abc = Lines({ "zero", "d2", "c3", "b4", "a5", "" });
    // "zero\r\n" is 6 characters; the selection starts inside line 2 and ends inside line 4.
    QTest::newRow("widened to whole lines")
        << abc << 7 << 8 << true << false << Lines({ "zero", "b4", "c3", "d2", "a5", "" }) << 6
        << 12;
    // The selection ends at 6 + 8 = 14, exactly where the line c3 stops, so b4 is not drawn in.
    QTest::newRow("ends right after a line break")
        << abc << 6 << 8 << true << false << Lines({ "zero", "c3", "d2", "b4", "a5", "" }) << 6
        << 8;
    QTest::newRow("inside one line") << abc << 7 << 1 << true << false << QString() << 0 << 0;
    QTest::newRow("no final line break: last line moves up")
        << Lines({ "x", "b", "a" }) << 3 << 4 << true << false << Lines({ "x", "a", "b" }) << 3
        << 4;
    QTest::newRow("a then A") << Lines({ "a", "A" }) << 0 << 4 << true << false
                              << Lines({ "A", "a" }) << 0 << 4;
    QTest::newRow("b A a") << Lines({ "b", "A", "a" }) << 0 << 7 << true << false
                           << Lines({ "A", "a", "b" }) << 0 << 7;
    QTest::newRow("cases: B before a")
        << Lines({ "a", "B", "" }) << 0 << 6 << true << true << Lines({ "B", "a", "" }) << 0 << 6;
    QTest::newRow("no cases: a before B")
        << Lines({ "B", "a", "" }) << 0 << 6 << true << false << Lines({ "a", "B", "" }) << 0 << 6;
    QTest::newRow("upper-case forms: AXB before a_b")
        << Lines({ "a_b", "AXB", "" }) << 0 << 10 << true << false << Lines({ "AXB", "a_b", "" })
        << 0 << 10;
    QTest::newRow("descending") << Lines({ "1", "3", "2", "" }) << 0 << 9 << false << false
                                << Lines({ "3", "2", "1", "" }) << 0 << 9;
    QTest::newRow("line break sorts after a tab") << Lines({ "ab", "a\tb", "" }) << 0 << 9 << true
                                                  << true << Lines({ "a\tb", "ab", "" }) << 0 << 9;
    QTest::newRow("already sorted: same text")
        << Lines({ "a", "b", "" }) << 0 << 6 << true << false << Lines({ "a", "b", "" }) << 0 << 6;
}

void TestSortLines::cases()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, ascending);
    QFETCH(bool, cases);
    QFETCH(QString, expected);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    const SortResult r = SortLines(text, start, length, ascending, cases);
    if (expected.isEmpty()) {
        QCOMPARE(r.outcome, SortResult::TooFewLines);
        return;
    }
    QCOMPARE(r.outcome, SortResult::Sorted);
    QCOMPARE(r.text, expected);
    QCOMPARE(r.selStart, selStart);
    QCOMPARE(r.selLength, selLength);
}

void TestSortLines::lineLimit()
{
    QStringList lines;
    // 7919 is odd and so shares no factor with 32768, which makes all the numbers different while
    // leaving them out of order.
    for (int i = 0; i < 32768; ++i)
        lines << QString::number((i * 7919) % 32768);
    const QString exact = Lines(lines);
    test::FakePrompter prompter;
    // Exactly 32768 lines must still pass without a message, even though the last has no line
    // break.
    const SortResult ok = SortLines(exact, 0, int(exact.size()), true, false, prompter);
    QCOMPARE(ok.outcome, SortResult::Sorted);
    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(ok.text.size(), exact.size());

    lines << QStringLiteral("one more");
    const QString over = Lines(lines);
    const SortResult refused = SortLines(over, 0, int(over.size()), true, false, prompter);
    QCOMPARE(refused.outcome, SortResult::TooManyLines);
    QCOMPARE(prompter.messages.size(), 1);
    const Message expected { QStringLiteral("You Can NOT Sort More Than 32,768 Lines."),
        QStringLiteral("Brevix Warning!"), MessageIcon::Warning, MessageButtons::Ok, Answer::Ok };
    QCOMPARE(prompter.messages[0], expected);
}

// Many lines that differ only in case, where the selection sort's order is
// not a stable sort's.
void TestSortLines::matchesSelectionSort()
{
    // The fixed seed gives the same texts from run to run, so a failure can be repeated.
    QRandomGenerator rng(4711);
    const QString alphabet = QStringLiteral("aAbB\t_");
    for (int round = 0; round < 400; ++round) {
        const int count = 1 + int(rng.bounded(40));
        QString text;
        for (int i = 0; i < count; ++i) {
            const int len = int(rng.bounded(4));
            for (int j = 0; j < len; ++j)
                text += alphabet[int(rng.bounded(alphabet.size()))];
            if (i + 1 < count || rng.bounded(2))
                text += QStringLiteral("\r\n");
        }
        // Now and then a lone CR or LF, to split a line break at the selection's edges.
        if (rng.bounded(4) == 0)
            text.insert(int(rng.bounded(text.size() + 1)), rng.bounded(2) ? u'\r' : u'\n');
        // The + 1 lets the selection start or stop at the very end of the text, and keeps the
        // bound above zero when the text is empty.
        const int start = int(rng.bounded(text.size() + 1));
        const int length = int(rng.bounded(text.size() - start + 1));
        const bool ascending = rng.bounded(2);
        const bool cases = rng.bounded(3) == 0;
        const SortResult fast = SortLines(text, start, length, ascending, cases);
        const SortResult plain = PlainSortLines(text, start, length, ascending, cases);
        QCOMPARE(fast.outcome, plain.outcome);
        QCOMPARE(fast.text, plain.text);
        QCOMPARE(fast.selStart, plain.selStart);
        QCOMPARE(fast.selLength, plain.selLength);
    }
}

QTEST_GUILESS_MAIN(TestSortLines)
#include "tst_sortlines.moc"
