/*
 * Checks finding, counting and replacing across the sheets of a NotePad, first in fixed cases and
 * then against a slow reference. Pad() builds the sheets, a FindState carries the search from one
 * call to the next, and the FakePrompter records the messages and supplies the answers. The Plain
 * functions spell out the same search candidate by candidate, and the last two tests require the
 * real routines to agree with them in result, position and text. A deliberate change to the search
 * order therefore has to be made in the Plain functions too.
 */
#include "fakes.h"
#include "notepad/notepad.h"
#include "texttools/findreplace.h"

#include <QRandomGenerator>
#include <QTest>

using namespace brevix;

namespace
{

// current counts from 0, whereas the sheet number handed to the match functions counts from 1.
NotePad Pad(const QStringList &texts, int current = 0)
{
    NotePad np;
    np.settings.numberOfSheets = int(texts.size());
    for (int i = 0; i < texts.size(); ++i)
        np.sheets[size_t(i)].setText(texts[i]);
    np.currentSheet = current;
    return np;
}

// The search routine written out candidate by candidate.
bool PlainFindMatch(
    const NotePad &np, const QString &find, const FindOptions &o, bool ready, int &s, int &p)
{
    // s and p give the sheet and offset to start from and are overwritten only on a match. ready
    // means that p is a match already dealt with, so the search starts one place beyond it.
    const int n = np.settings.numberOfSheets;
    const QString t = o.matchCase ? find : find.toUpper();
    const int d = o.backward ? -1 : 1;
    // Only A to Z count as letters, in either case. An accented letter, a digit or an underscore
    // therefore bounds a word, and so does either end of the text.
    auto letter = [](const QString &x, qsizetype i) {
        if (i < 0 || i >= x.size())
            return false;
        const QChar u = x[i].toUpper();
        return u >= 'A' && u <= 'Z';
    };
    // Over all sheets the start sheet is visited twice, first and last, so that the part on the
    // other side of the caret is covered too. With n = 5 and s = 3, k = 0, 3 and 5 give the
    // indexes 2, 0 and 2. Otherwise only k = 0 is run.
    for (int k = 0; o.allSheets ? std::abs(k) <= n : k == 0; k += d) {
        const int index = ((s + n + k - 1) % n + n) % n;
        const QString text = np.sheets[size_t(index)].text();
        const QString S = o.matchCase ? text : text.toUpper();
        if (S.size() < t.size())
            continue;
        // The last offset at which the search text still fits; the check above keeps it from being
        // negative.
        const qsizetype L = S.size() - t.size();
        QList<qsizetype> cands;
        if (k == 0) {
            // Backward, the start is capped at L: for "ab" in "ab ab" with the caret at 5, the
            // first candidate is 3. A ready match at offset 0 gives -1, which leaves no candidates
            // on this visit.
            const qsizetype first = ready ? p + d : p;
            if (d > 0)
                for (qsizetype c = first; c <= L; ++c)
                    cands << c;
            else
                for (qsizetype c = std::min(first, L); c >= 0; --c)
                    cands << c;
        } else if (k == n) {
            // The forward search ends with the start sheet up to and including p. Including p lets
            // a sole match be found again, which is how a full cycle is noticed.
            for (qsizetype c = 0; c <= std::min<qsizetype>(p, L); ++c)
                cands << c;
        } else if (d > 0) {
            for (qsizetype c = 0; c <= L; ++c)
                cands << c;
        } else {
            // The last backward visit has k == -n and so lands here: it goes through the whole
            // start sheet, not just the part after the caret.
            for (qsizetype c = L; c >= 0; --c)
                cands << c;
        }
        for (qsizetype c : cands) {
            if (S.mid(c, t.size()) != t)
                continue;
            if (o.wholeWord && (letter(S, c - 1) || letter(S, c + t.size())))
                continue;
            s = index + 1;
            p = int(c);
            return true;
        }
    }
    return false;
}

// Counts matches until the first one comes round again or, on a single sheet, until none is left.
// Each search moves on by one place, so overlapping matches count separately.
int PlainCount(const NotePad &np, const QString &find, const FindOptions &o, int caret, bool ready)
{
    int s = np.currentSheet + 1, p = caret, count = 0, fs = 0, fp = 0;
    // True until the first match is stored in fs and fp. The comparison is skipped for that match,
    // which would otherwise equal itself and end the count at once.
    bool touched = true;
    while (PlainFindMatch(np, find, o, ready, s, p)) {
        ready = true;
        if (touched) {
            fs = s;
            fp = p;
        } else if (s == fs && p == fp) {
            break;
        }
        touched = false;
        ++count;
    }
    return count;
}

// -1 when the loop does not end within its budget.
int PlainReplace(
    NotePad &np, const QString &find, const QString &repl, const FindOptions &o, int caret)
{
    int s = np.currentSheet + 1, p = caret, count = 0;
    bool ready = false;
    while (PlainFindMatch(np, find, o, ready, s, p)) {
        // p stays at the start of the inserted text and the next search begins one place beyond
        // it. A match newly formed at p itself is thus met only when the search comes round again.
        QString &text = np.sheets[size_t(s - 1)].editText();
        text = text.left(p) + repl + text.mid(p + find.size());
        ready = true;
        // Replacements can form new matches, so the loop has no natural bound for every pair of
        // texts.
        if (++count > 2000)
            return -1;
    }
    return count;
}

// bounded() excludes its upper limit, so the added 1 makes maxLength itself possible; the text may
// also be empty.
QString RandomText(QRandomGenerator &rng, const QString &alphabet, int maxLength)
{
    QString s;
    const int len = int(rng.bounded(maxLength + 1));
    for (int i = 0; i < len; ++i)
        s += alphabet[int(rng.bounded(alphabet.size()))];
    return s;
}

// The values 0 to 15 cover every combination of the four options.
FindOptions Options(int bits)
{
    return { bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8) };
}

} // namespace

class TestFindReplace : public QObject
{
    Q_OBJECT
private slots:
    void visitingOrder_data();
    void visitingOrder();
    void wholeWord_data();
    void wholeWord();
    void overlapping();
    void findNextCycle();
    void findNextOneSheet();
    void countAllMessages();
    void replaceAllRefusedAndAsked();
    void replaceAllMessage();
    void nextItemCaption_data();
    void nextItemCaption();
    void selectionRule();
    void randomAgainstPlainLoops();
    void longSheets();
};

// One match per sheet at offset = sheet number, so the visited sheets and
// offsets show the order.
void TestFindReplace::visitingOrder_data()
{
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QString>("visits"); // sheet:offset, one per Find Next
    // The caret at 4 lies between the matches at 0 and 9 of sheet 3. Forward, 9 comes first and 0
    // only on the return to that sheet; backward it is the other way round.
    QTest::newRow("forward from sheet 3") << false << "3:9 4:0 5:0 1:0 2:0 3:0 3:9";
    QTest::newRow("backward from sheet 3") << true << "3:0 2:0 1:0 5:0 4:0 3:9 3:0";
}

void TestFindReplace::visitingOrder()
{
    QFETCH(bool, backward);
    QFETCH(QString, visits);
    NotePad np = Pad({ "x...", "x...", "x...caretx...", "x...", "x..." }, 2);
    FindOptions o;
    o.backward = backward;
    FindState state;
    state.sheetTouched = true;
    test::FakePrompter prompter;
    int caret = 4; // between the two matches of sheet 3
    QStringList seen;
    for (int i = 0; i < 7; ++i) {
        const FindNextResult r = FindNext(np, QStringLiteral("x"), o, caret, state, prompter);
        if (r.outcome == FindNextResult::CycleComplete) {
            seen << QStringLiteral("cycle");
            continue;
        }
        QCOMPARE(r.outcome, FindNextResult::Found);
        seen << QStringLiteral("%1:%2").arg(r.sheet + 1).arg(r.pos);
        // The next search starts from the current sheet and the caret, so the test moves both to
        // the match.
        np.currentSheet = r.sheet;
        caret = r.pos;
    }
    // The seventh search comes back to the first match and completes the cycle.
    QStringList expected = visits.split(' ');
    expected[6] = QStringLiteral("cycle");
    QCOMPARE(seen, expected);
    // Seven searches leave a single message, so a plain match has to stay silent.
    QCOMPARE(prompter.texts(), QStringList { "Brevix Has Performed the Requested Search." });
}

void TestFindReplace::wholeWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::newRow("cat1") << "cat1" << true;
    QTest::newRow("(cat)") << "(cat)" << true;
    QTest::newRow("écat") << QString::fromUtf8("\u00e9cat") << true;
    QTest::newRow("start and end") << "cat" << true;
    QTest::newRow("_cat_") << "_cat_" << true;
    QTest::newRow("cats") << "cats" << false;
    QTest::newRow("Bobcat") << "Bobcat" << false;
    QTest::newRow("CATS, case ignored by the letters test") << "xCAT" << false;
    QTest::newRow("shorter than the search text") << "ca" << false;
}

void TestFindReplace::wholeWord()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    for (bool matchCase : { false, true }) {
        NotePad np = Pad({ text });
        FindOptions o;
        o.wholeWord = true;
        o.matchCase = matchCase;
        // With case respected, "cat" would not occur in "xCAT" at all. Searching for "CAT" makes
        // sure that the letter before it is what rejects the match.
        const QString find = matchCase && text == "xCAT" ? "CAT" : "cat";
        int s = 1, p = 0;
        QCOMPARE(FindMatch(np, find, o, false, s, p), found);
        o.wholeWord = false;
        // Without the whole-word rule the other texts would match, but a text shorter than the
        // search text still must not.
        if (text == "ca")
            QVERIFY(!FindMatch(np, find, o, false, s, p));
    }
}

void TestFindReplace::overlapping()
{
    NotePad np = Pad({ "xxxx", "", "yy" });
    FindState state;
    test::FakePrompter prompter;
    // "xx" fits into "xxxx" at 0, 1 and 2, which makes three although the matches overlap. The
    // empty sheet and the one without a match add nothing.
    QCOMPARE(CountAll(np, "xx", FindOptions {}, 0, QString(), state, prompter), 3);
    QCOMPARE(prompter.messages.back(),
        (Message { "3 Occurrences Found.", "Brevix - Find & Replace - Count All",
            MessageIcon::Information, MessageButtons::Ok, Answer::Ok }));
    QVERIFY(state.sheetTouched);
    // The first match is remembered with its sheet counted from 1 and its offset from 0.
    QCOMPARE(state.firstSheet, 1);
    QCOMPARE(state.firstPos, 0);
}

// A single match in the whole NotePad: found, cycle complete, found again.
void TestFindReplace::findNextCycle()
{
    NotePad np = Pad({ "abc", "the needle", "xyz" }, 0);
    FindState state;
    state.sheetTouched = true;
    test::FakePrompter prompter;
    FindNextResult r = FindNext(np, "needle", FindOptions {}, 0, state, prompter);
    QCOMPARE(r.outcome, FindNextResult::Found);
    QCOMPARE(r.sheet, 1);
    QCOMPARE(np.sheets[1].selStart, 4);
    QCOMPARE(np.sheets[1].selLength, 6);
    QVERIFY(state.replaceReady);
    np.currentSheet = 1;
    // replaceReady is set by now, so the search steps past offset 4, goes through the other sheets
    // and comes back to the same match. That completes the cycle, and the same call made once more
    // finds it again.
    r = FindNext(np, "needle", FindOptions {}, 4, state, prompter);
    QCOMPARE(r.outcome, FindNextResult::CycleComplete);
    QCOMPARE(prompter.messages.back(),
        (Message { "Brevix Has Performed the Requested Search.",
            "Brevix - Find & Replace - Find Next", MessageIcon::Information, MessageButtons::Ok,
            Answer::Ok }));
    r = FindNext(np, "needle", FindOptions {}, 4, state, prompter);
    QCOMPARE(r.outcome, FindNextResult::Found);
    QCOMPARE(r.pos, 4);
}

void TestFindReplace::findNextOneSheet()
{
    NotePad np = Pad({ "ab ab", "ab" }, 0);
    FindOptions o;
    o.allSheets = false;
    FindState state;
    test::FakePrompter prompter;
    QCOMPARE(FindNext(np, "ab", o, 0, state, prompter).pos, 0);
    // The caret is still 0, but the match found there has set replaceReady, so the search goes on
    // to 3.
    QCOMPARE(FindNext(np, "ab", o, 0, state, prompter).pos, 3);
    // Past offset 3 the text no longer fits. The "ab" on the second sheet is not considered,
    // because allSheets is off.
    QCOMPARE(FindNext(np, "ab", o, 3, state, prompter).outcome, FindNextResult::NotFound);
    QVERIFY(!state.replaceReady);
    QCOMPARE(prompter.messages.back(),
        (Message { "NO Matching Text Was Found.", "Brevix - Find & Replace - Find Next",
            MessageIcon::Information, MessageButtons::Ok, Answer::Ok }));
    // Backward from the very end finds the last match of the sheet.
    o.backward = true;
    state.replaceReady = false;
    QCOMPARE(FindNext(np, "ab", o, 5, state, prompter).pos, 3);
}

void TestFindReplace::countAllMessages()
{
    NotePad np = Pad({ "one cat here", "dog" }, 0);
    FindOptions o;
    o.allSheets = false;
    FindState state;
    test::FakePrompter prompter;
    QCOMPARE(CountAll(np, "cat", o, 0, QString(), state, prompter), 1);
    QCOMPARE(CountAll(np, "cow", o, 0, QString(), state, prompter), 0);
    QCOMPARE(
        prompter.texts(), (QStringList { "1 Occurrence Found.", "NO Matching Text Was Found." }));
    // The selection rule sets Replace afterwards.
    CountAll(np, "cat", o, 4, "CAT", state, prompter);
    // The selected "CAT" equals "cat" when case is ignored, so it counts as a match ready to be
    // replaced.
    QVERIFY(state.replaceReady);
}

void TestFindReplace::replaceAllRefusedAndAsked()
{
    NotePad np = Pad({ "cat cat" });
    FindState state;
    test::FakePrompter prompter;
    FindOptions o;
    // With case ignored "Cats" contains "cat", so the replacement is refused before any question.
    // The result -1 stands for nothing attempted, as distinct from 0 for nothing found.
    QCOMPARE(ReplaceAll(np, "cat", "Cats", o, 0, state, prompter), -1);
    QCOMPARE(prompter.messages.back(),
        (Message { "The Text in Demand is Contained in the Replacing Text.\r\n\r\nThis Would "
                   "Give Rise to an Infinite Loop.",
            "Brevix Warning!", MessageIcon::Warning, MessageButtons::Ok, Answer::Ok }));
    QCOMPARE(np.sheets[0].text(), QStringLiteral("cat cat"));

    // With case respected "Cats" no longer contains "cat", so the same call gets as far as the
    // question.
    o.matchCase = true;
    // No is the default answer.
    QCOMPARE(ReplaceAll(np, "cat", "Cats", o, 0, state, prompter), -1);
    QCOMPARE(prompter.messages.back(),
        (Message { "Do You Want to Replace Everything?", "Brevix Warning!", MessageIcon::Question,
            MessageButtons::YesNo, Answer::No }));
    QCOMPARE(np.sheets[0].text(), QStringLiteral("cat cat"));
    prompter.answers.push_back(Answer::Yes);
    QCOMPARE(ReplaceAll(np, "cat", "Cats", o, 0, state, prompter), 2);
    QCOMPARE(np.sheets[0].text(), QStringLiteral("Cats Cats"));
}

void TestFindReplace::replaceAllMessage()
{
    NotePad np = Pad({ "a-a", "a" });
    FindState state;
    state.replaceReady = true;
    test::FakePrompter prompter;
    // Each call takes a Yes for its question and an Ok for its closing message. The third closing
    // message is left to the prompter's default.
    prompter.answers = { Answer::Yes, Answer::Ok, Answer::Yes, Answer::Ok, Answer::Yes };
    QCOMPARE(ReplaceAll(np, "a", "b", FindOptions {}, 0, state, prompter), 3);
    QCOMPARE(prompter.messages.back(),
        (Message { "3 Replacements Was Performed.", "Brevix - Find & Replace - Replace All",
            MessageIcon::Information, MessageButtons::Ok, Answer::Ok }));
    QVERIFY(!state.replaceReady);
    // The first call turned the sheets into "b-b" and "b", so "b-" occurs once.
    QCOMPARE(ReplaceAll(np, "b-", "c", FindOptions {}, 0, state, prompter), 1);
    QCOMPARE(prompter.messages.back().text, QStringLiteral("1 Replacement Was Performed."));
    QCOMPARE(ReplaceAll(np, "zz", "c", FindOptions {}, 0, state, prompter), 0);
    QCOMPARE(prompter.messages.back().text, QStringLiteral("NO Matching Text Was Found."));
}

void TestFindReplace::nextItemCaption_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("caption");
    QTest::newRow("empty") << ""
                           << "Find &Next Occurrence";
    // Up to 11 characters are shown whole. With 12 the text is cut to its first 10 and three dots,
    // and a line break of two characters becomes one pilcrow sign.
    QTest::newRow("11 characters") << "abcdefghijk"
                                   << "Find &Next Occurrence of \"abcdefghijk\"";
    QTest::newRow("12 characters") << "abcdefghijkl"
                                   << "Find &Next Occurrence of \"abcdefghij...\"";
    QTest::newRow("two lines") << "ab\r\ncd" << QString("Find &Next Occurrence of \"ab\u00B6cd\"");
}

void TestFindReplace::nextItemCaption()
{
    QFETCH(QString, find);
    QFETCH(QString, caption);
    QCOMPARE(NextItemCaption(find), caption);
}

void TestFindReplace::selectionRule()
{
    // The selection has to equal the search text as a whole, with case ignored or not as the last
    // argument says; a mere part does not count.
    QVERIFY(SelectionMatches("CaT", "cat", false));
    QVERIFY(!SelectionMatches("CaT", "cat", true));
    QVERIFY(SelectionMatches("cat", "cat", true));
    QVERIFY(!SelectionMatches("ca", "cat", false));
}

// The linear loops against the search loop run literally, on small texts
// full of overlaps, matches that form across replacements and case pairs.
void TestFindReplace::randomAgainstPlainLoops()
{
    // The fixed seed repeats the same cases in every run, so a failure can be reproduced.
    QRandomGenerator rng(1234);
    const QString alphabet = QStringLiteral("aAbB -");
    // Finds that begin or end with a word boundary let a replacement turn a
    // rejected whole word next to it into a match.
    const QStringList finds { "a", "ab", "aa", "aba", "bab", "a b", "Ab", "a-", "-a", "b " };
    const QStringList repls { "", "b", "ba", "bb", "x", "-a", "aab", "B", "a-", "-", " ", "1" };
    int compared = 0, endless = 0;
    const QStringList tokens { "a-", "-a", "a", "-", "b", " " };
    for (int round = 0; round < 40000; ++round) {
        const int n = 1 + int(rng.bounded(4));
        QStringList texts;
        for (int i = 0; i < n; ++i) {
            // Odd rounds use single random characters, even rounds join up to six of the tokens
            // above.
            if (round % 2) {
                texts << RandomText(rng, alphabet, 12);
                continue;
            }
            // Words and boundaries in runs, where whole words appear and vanish.
            QString t;
            for (int k = int(rng.bounded(7)); k > 0; --k)
                t += tokens[int(rng.bounded(tokens.size()))];
            texts << t;
        }
        const int current = int(rng.bounded(n));
        // The added 1 allows the caret to stand after the last character, and gives 0 on an empty
        // sheet.
        const int caret = int(rng.bounded(texts[current].size() + 1));
        const FindOptions o = Options(int(rng.bounded(16)));
        const QString find = finds[int(rng.bounded(finds.size()))];
        const QString repl = repls[int(rng.bounded(repls.size()))];
        const bool ready = rng.bounded(2);
        const NotePad np = Pad(texts, current);

        int s1 = current + 1, p1 = caret, s2 = s1, p2 = p1;
        QCOMPARE(FindMatch(np, find, o, ready, s1, p1), PlainFindMatch(np, find, o, ready, s2, p2));
        // The positions are compared without a match as well: both routines then have to leave
        // them as they were.
        QCOMPARE(s1, s2);
        QCOMPARE(p1, p2);
        QCOMPARE(CountMatches(np, find, o, caret, ready), PlainCount(np, find, o, caret, ready));

        // A replacement that contains the search text could go on matching forever, as "aab" does
        // for "a". ReplaceAll() refuses such pairs, so they are left out here, after finding and
        // counting have been compared.
        const bool contained
            = o.matchCase ? repl.contains(find) : repl.toUpper().contains(find.toUpper());
        if (contained)
            continue;
        NotePad plain = np, fast = np;
        const int expected = PlainReplace(plain, find, repl, o, caret);
        if (expected < 0) {
            ++endless;
            continue;
        }
        QCOMPARE(ReplaceMatches(fast, find, repl, o, caret), expected);
        // An equal count does not prove that the same places were replaced, so the texts are
        // compared as well.
        for (int i = 0; i < n; ++i)
            QCOMPARE(fast.sheets[size_t(i)].text(), plain.sheets[size_t(i)].text());
        ++compared;
    }
    // Guards the test itself: if the texts or the skipping changed so that few rounds reached the
    // comparison, this would fail. The next check requires that no admitted pair runs out of the
    // budget of 2000.
    QVERIFY(compared > 20000);
    QCOMPARE(endless, 0);
}

// Sheets far longer than the pieces the search upper-cases at a time, with
// matches on and near the joins.
void TestFindReplace::longSheets()
{
    QRandomGenerator rng(99);
    // Sixteen rounds, so that each combination of options is used once.
    for (int round = 0; round < 16; ++round) {
        QStringList texts;
        for (int i = 0; i < 2; ++i) {
            QString t(70000 + int(rng.bounded(70000)), QLatin1Char('x'));
            for (int k = 0; k < 60; ++k) {
                // About one piece in four starts at a multiple of 32768 or up to three places
                // before it. At 32766, for example, " ab " puts its a at 32767 and its b at 32768,
                // one on each side of the join.
                const int at = rng.bounded(4) == 0
                    ? 32768 * (1 + int(rng.bounded(3))) - int(rng.bounded(4))
                    : int(rng.bounded(t.size() - 4));
                // A sheet may have as few as 70000 characters, so a place near 98304 can lie
                // beyond its end and is then skipped.
                if (at >= 0 && at + 4 <= t.size())
                    t.replace(
                        at, 4, rng.bounded(2) ? QStringLiteral(" ab ") : QStringLiteral("aBab"));
            }
            texts << t;
        }
        const FindOptions o = Options(round % 16);
        const int current = int(rng.bounded(2));
        const int caret = int(rng.bounded(texts[current].size() + 1));
        const NotePad np = Pad(texts, current);
        for (bool ready : { false, true }) {
            int s1 = current + 1, p1 = caret, s2 = s1, p2 = p1;
            QCOMPARE(
                FindMatch(np, "ab", o, ready, s1, p1), PlainFindMatch(np, "ab", o, ready, s2, p2));
            QCOMPARE(s1, s2);
            QCOMPARE(p1, p2);
            QCOMPARE(
                CountMatches(np, "ab", o, caret, ready), PlainCount(np, "ab", o, caret, ready));
        }
        NotePad plain = np, fast = np;
        // Replacing "ab" by "b" can form a new match, as "aab" becomes "ab". Each replacement
        // still removes an a, and a sheet has at most 120 of them, so the loop stays well within
        // its budget.
        const int expected = PlainReplace(plain, "ab", "b", o, caret);
        QVERIFY(expected >= 0);
        QCOMPARE(ReplaceMatches(fast, "ab", "b", o, caret), expected);
        QCOMPARE(fast.sheets[0].text(), plain.sheets[0].text());
        QCOMPARE(fast.sheets[1].text(), plain.sheets[1].text());
    }
}

QTEST_GUILESS_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
