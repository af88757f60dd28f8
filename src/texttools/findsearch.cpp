/*
 * Walks the sheets' text with a Matcher to find the next match or count all of them, and reports
 * the outcome through the Prompter. FindNext and CountAll both start with FindMatch, which moves a
 * 1-based sheet and an offset on to the match. They share FindState: replaceReady makes a search
 * step off the match already selected, and sheetTouched makes the next match found the start of a
 * new cycle. The first match of a cycle is kept there, and reaching it again ends the cycle.
 */
#include "findsearch.h"

#include "findmatcher.h"
#include "notepad/notepad.h"
#include "platform/prompter.h"

namespace brevix
{

using findmatch::FoldChar;
using findmatch::FoldInto;
using findmatch::Matcher;
using findmatch::Unlimited;
using findmatch::WordLetterAt;

namespace
{

const QString FindNextCaption = QStringLiteral("Brevix - Find & Replace - Find Next");
const QString CountAllCaption = QStringLiteral("Brevix - Find & Replace - Count All");

const QString NoMatch = QStringLiteral("NO Matching Text Was Found.");

void Information(Prompter &prompter, const QString &text, const QString &caption)
{
    prompter.ask({ text, caption, MessageIcon::Information, MessageButtons::Ok, Answer::Ok });
}

} // namespace

void ShowCountAnswer(
    Prompter &prompter, int count, const QString &noun, const QString &rest, const QString &caption)
{
    QString text = NoMatch;
    // The noun takes its "s" only above 1: "1 Occurrence Found." but "2 Occurrences Found.". A
    // count of 0 or below keeps the NoMatch text.
    if (count > 0)
        text = QString::number(count) + QLatin1Char(' ') + noun
            + (count > 1 ? QStringLiteral("s") : QString()) + QLatin1Char(' ') + rest;
    Information(prompter, text, caption);
}

QString FoldCase(QStringView text)
{
    QString out;
    FoldInto(text, out);
    return out;
}

bool IsWordLetter(QChar c)
{
    // After folding, one range test covers both cases. Digits and underscores fall outside it, so
    // they count as word boundaries.
    const QChar u = FoldChar(c);
    return u >= QLatin1Char('A') && u <= QLatin1Char('Z');
}

// Two empty texts compare equal here, so a caller that needs a real selection must rule out an
// empty one first, as FindWindow::applySelectionRule does.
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
    // A line break shows as one pilcrow: the carriage return becomes the sign and the line feed is
    // dropped, which keeps the menu caption on one line.
    for (QChar c : findText) {
        if (c == QLatin1Char('\r'))
            shortForm += QChar(0xB6);
        else if (c != QLatin1Char('\n'))
            shortForm += c;
    }
    // The length is tested after line breaks are shortened. 11 characters still show whole; 12
    // become the first 10 and three dots.
    if (shortForm.size() > 11)
        shortForm = shortForm.left(10) + QStringLiteral("...");
    return QStringLiteral("Find &Next Occurrence of \"") + shortForm + QLatin1Char('"');
}

bool FindMatch(const NotePad &np, const QString &findText, const FindOptions &o, bool replaceReady,
    int &sheet, int &pos)
{
    if (findText.isEmpty())
        return false;
    const int n = findmatch::SheetsInUse(np);
    const Matcher matcher(o.matchCase ? findText : FoldCase(findText), o.matchCase);
    const qsizetype m = matcher.size();
    const int d = o.backward ? -1 : 1;
    // The clamp and the modulo below both need n to be at least 1.
    const int s = std::clamp(sheet, 1, n);
    const qsizetype p = pos;
    // With all sheets the starting sheet is visited twice, first from the caret and last for the
    // part skipped. With n = 3 and s = 2 the order is 2, 3, 1, 2 forward and 2, 1, 3, 2 backward.
    const int lastK = o.allSheets ? n : 0;
    for (int step = 0; step <= lastK; ++step) {
        const int k = step * d;
        const int index = ((s + n + k - 1) % n + n) % n;
        const QString &text = np.sheets[static_cast<size_t>(index)].text();
        // A sheet shorter than the search text is passed over, which also keeps L, the last offset
        // where a match can start, from going negative.
        if (text.size() < m)
            continue;
        const qsizetype L = text.size() - m;
        auto accept = [&](qsizetype c) {
            return !o.wholeWord || (!WordLetterAt(text, c - 1) && !WordLetterAt(text, c + m));
        };
        qsizetype found = -1;
        if (step == 0) {
            // When the match at p is already selected, the search starts one character beside it,
            // or it would be found again. Backward from p = 0 this gives -1, and the step finds
            // nothing here.
            const qsizetype first = replaceReady ? p + d : p;
            if (d > 0)
                found = matcher.find(text, first, L, accept);
            else if (first >= 0)
                found = matcher.findBack(text, std::min(first, L), 0, accept);
        } else if (step == n && d > 0) {
            // Back on the starting sheet, the range ends at p inclusive, so a sole match that is
            // already selected is found again. FindNext relies on this to notice that the cycle is
            // complete.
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
    work.showBusy(true);
    const bool found = FindMatch(np, findText, options, state.replaceReady, s, p);
    work.showBusy(false);
    if (!found) {
        // The cycle's first match and sheetTouched stay as they were; only the claim that the
        // selection is a match is withdrawn.
        state.replaceReady = false;
        Information(prompter, NoMatch, FindNextCaption);
        return r;
    }
    if (state.sheetTouched) {
        state.firstSheet = s;
        // Suppose the only match is at offset 5, with all sheets on. The first call stores 5 here;
        // the next starts at 6, wraps round to 5 and takes the branch below.
        state.firstPos = p;
    } else if (s == state.firstSheet && p == state.firstPos) {
        Information(prompter, QStringLiteral("Brevix Has Performed the Requested Search."),
            FindNextCaption);
        // Without this, the next call would reach the same match and show the message again
        // instead of selecting it.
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
    const int n = findmatch::SheetsInUse(np);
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
        // The caret plays no part here, since a full round over the sheets meets the matches on
        // both sides of it.
        int total = 0;
        for (int i = 0; i < n; ++i)
            total += count(i, 0, Unlimited);
        return total;
    }
    // On the current sheet alone, a selected match is left out of the count. With it at 5, forward
    // counts from 6 on and backward counts offsets 0 to 4.
    const qsizetype first = replaceReady ? qsizetype(caret) + (o.backward ? -1 : 1) : caret;
    if (o.backward)
        return first < 0 ? 0 : count(current, 0, first);
    return count(current, first, Unlimited);
}

int CountAll(const NotePad &np, const QString &findText, const FindOptions &options, int caret,
    const QString &selected, FindState &state, Prompter &prompter, const FindWork &work)
{
    work.showBusy(true);
    int s = np.currentSheet + 1;
    int p = caret;
    int count = 0;
    if (FindMatch(np, findText, options, state.replaceReady, s, p)) {
        state.firstSheet = s;
        state.firstPos = p;
        count = CountMatches(np, findText, options, caret, state.replaceReady);
    }
    // This has to follow the search and the count, which both use the old value to decide where to
    // start.
    state.replaceReady = SelectionMatches(selected, findText, options.matchCase);
    state.sheetTouched = true;
    work.showBusy(false);
    ShowCountAnswer(
        prompter, count, QStringLiteral("Occurrence"), QStringLiteral("Found."), CountAllCaption);
    return count;
}

bool AnySheetHasText(const NotePad &np)
{
    // Both limits matter: sheets beyond the number in the settings are ignored even if they hold
    // text, and MaxSheets bounds the index.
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
