#pragma once

// The search of the find window: the match rules, Find Next and Count All.
// The replacing (findreplace.h) runs on the same rules and state.

#include <QString>
#include <QStringView>

#include <functional>

namespace brevix
{

struct NotePad;
class Prompter;

// The four check boxes of frmTrova.
struct FindOptions {
    bool matchCase = false; // chkDifferenze
    bool backward = false; // chkDirezione
    bool allSheets = true; // chkDove
    bool wholeWord = false; // chkParola
};

// State shared by the find dialog and the main window.
struct FindState {
    bool replaceReady = false; // cmdSostituisci enabled: the selection is the current match
    bool sheetTouched = false; // the next match found starts a new search cycle
    int firstSheet = 0; // FirstMatch: 1-based sheet and offset
    int firstPos = -1;
};

// Upper-cases character by character, so offsets stay the same.
QString FoldCase(QStringView text);
// A letter for the whole-word test: A to Z after upper-casing.
bool IsWordLetter(QChar c);

// The selection rule of cmdSostituisci.
bool SelectionMatches(const QString &selected, const QString &findText, bool matchCase);

// mnuNextItem's caption for a search text.
QString NextItemCaption(const QString &findText);

// Looks for findText from (sheet 1-based, pos) over the first NumberOfSheets
// sheets; on a match sets sheet and pos and gives true, else leaves them.
bool FindMatch(const NotePad &notePad, const QString &findText, const FindOptions &options,
    bool replaceReady, int &sheet, int &pos);

// What a window does around the long work of a search; either may be empty.
struct FindWork {
    // The hourglass pointers on (true) while the sheets are searched, off
    // (false) before any message.
    std::function<void(bool)> busy;
    // Replace All has changed the sheets (the count, above 0): the window
    // shows them before the message tells the count.
    std::function<void(int)> replaced;

    void showBusy(bool on) const
    {
        if (busy)
            busy(on);
    }
};

// The answer of Count All and Replace All (information icon, OK, the
// command's caption): the count, then the noun with "s" when above 1, then
// the rest ('3 Replacements Was Performed.'); "NO Matching Text Was Found."
// when the count is 0.
void ShowCountAnswer(Prompter &prompter, int count, const QString &noun, const QString &rest,
    const QString &caption);

struct FindNextResult {
    enum Outcome { NotFound, CycleComplete, Found };
    Outcome outcome = NotFound;
    int sheet = 0; // 0-based sheet of the match (Found)
    int pos = 0;
    int length = 0;
};

// Find Next from the caret of the current sheet. On Found, that sheet's
// Selection is the match; the window sets the box's selection when it is the
// current sheet, then shows the sheet (Show tab) and focuses the box.
// Messages: "NO Matching Text Was Found." and "Brevix Has Performed the
// Requested Search.".
FindNextResult FindNext(NotePad &notePad, const QString &findText, const FindOptions &options,
    int caret, FindState &state, Prompter &prompter, const FindWork &work = {});

// Count All from the caret: the count, also shown as its message. selected
// is the current box's selected text (for the selection rule at the end).
int CountAll(const NotePad &notePad, const QString &findText, const FindOptions &options, int caret,
    const QString &selected, FindState &state, Prompter &prompter, const FindWork &work = {});

// The counting loop alone, without messages or state.
int CountMatches(const NotePad &notePad, const QString &findText, const FindOptions &options,
    int caret, bool replaceReady);

// Find and print have something to work on: some sheet has text.
bool AnySheetHasText(const NotePad &np);
// After an edit emptied the current box: another sheet still has text.
bool OtherSheetHasText(const NotePad &np);

} // namespace brevix
