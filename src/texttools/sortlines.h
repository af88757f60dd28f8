#pragma once

#include <QString>

namespace brevix
{

class Prompter;

// Most lines one sort takes on.
constexpr int MaxSortLines = 32768;

struct SortResult {
    enum Outcome {
        Sorted, // text and selection below are the new ones (the text may be unchanged)
        TooFewLines, // fewer than two lines after widening: nothing changes
        TooManyLines // more than MaxSortLines: nothing changes, the user is warned
    };
    Outcome outcome = TooFewLines;
    QString text; // the whole new text (Sorted only)
    int selStart = 0; // the sorted block, limited to the end of the text
    int selLength = 0;
    bool changed() const { return outcome == Sorted; }
};

// Sorts the lines (each with its CR LF) touched by the selection of text:
// widened to whole lines, compared by character code, on the upper-case
// forms unless caseSensitive. The order among lines that differ only in case
// is the one the plain selection sort (lowest index among the greatest lines
// goes last) gives, in O(n log n).
SortResult SortLines(
    const QString &text, int start, int length, bool ascending, bool caseSensitive);

// SortLines plus its warning "You Can NOT Sort More Than 32,768 Lines.".
SortResult SortLines(const QString &text, int start, int length, bool ascending, bool caseSensitive,
    Prompter &prompter);

} // namespace brevix
