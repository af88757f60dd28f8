#pragma once

#include "notepad/windowplaces.h"

#include <QLocale>
#include <QSize>
#include <QString>
#include <QStringView>

#include <optional>

namespace brevix
{

class Prompter;

// The number read from a cell: digits, one ".", a leading sign, with "," and
// "'" skipped; the normalised text (e.g. "-0.5" is "-.5"), or nothing.
std::optional<QString> CellNumberText(const QString &cell);
// An optional sign, digits and one "." as a value, whatever the C library's
// numeric locale (the application sets it from the user's); nothing when
// it is not such a text or lies beyond a finite double.
std::optional<double> DecimalValue(QStringView text);
// CellNumberText's text as a value; nothing when the cell holds no number (or one too
// large to be a finite double).
std::optional<double> CellNumberValue(const QString &cell);

// Turns a value already formatted in the number pattern into its display
// text: leading zeros and separators become blanks, the minus sign moves to
// the first digit, a positive value under a negative total gains a blank.
// decimalPoint is the separator the pattern used.
QString PaddedNumberText(const QString &formatted, int sign, QChar decimalPoint = QLatin1Char('.'));

// Integer digits of the pattern for a total: 1 + floor(log10(|total| + 0.0001)).
int PatternDigits(double total);
// x in the pattern of `digits` zero placeholders, grouped by three, then up
// to three rounded decimals; the decimal separator always shown.
QString FormatInPattern(double x, int digits, const QLocale &locale = QLocale());
// n with the locale's thousands separator ("###,###,##0").
QString GroupedNumber(qint64 n, const QLocale &locale = QLocale());

// The column range of a one-line selection, in columns of the tab-expanded
// line (tab stops every 8 columns).
struct ColumnRange {
    int firstColumn = 1; // 1-based
    int width = 0;
};

struct SummationTotals {
    int count = 0; // N
    double total = 0; // S
    double squares = 0; // Q
};

// What frmSomma shows.
struct SummationResult {
    QString count; // lblFound
    QString countCaption; // lblTrovati
    QString total; // lblTotal
    QString mean; // lblMean
    QString spread; // lblVariance, ending in "²"
};

struct SummationOutcome {
    enum Kind { MoreThanOneLine, NoNumbers, Results };
    Kind kind = NoNumbers;
    ColumnRange columns;
    SummationTotals totals;
    SummationResult texts; // Results only
};

// The column range of the selection (start, length) of text, or nothing when
// the selection runs over more than one line (its own final CR LF allowed).
std::optional<ColumnRange> SelectedColumns(const QString &text, int start, int length);
// The cell of one line (without its CR LF) at the columns, blanks where short.
QString ColumnCell(QStringView line, const ColumnRange &columns);
// Reads the columns on every line of text.
SummationTotals SumColumns(const QString &text, const ColumnRange &columns);
// The shown texts for the totals; selectionLength decides the caption's plural.
SummationResult SummationTexts(
    const SummationTotals &totals, int selectionLength, const QLocale &locale = QLocale());

// The whole command on the current sheet: the warning "You Can NOT Select More
// Than One Line." or the information "In the Selected Columns There Are NO
// Valid Numbers!" through the prompter, else the results to show (the caller
// beeps and shows frmSomma).
SummationOutcome Summation(const QString &text, int start, int length, Prompter &prompter,
    const QLocale &locale = QLocale());

// Layout of frmSomma for its label widths, in pixels.
struct SummationLayout {
    int windowWidth = 0;
    int trovatiLeft = 0; // lblTrovati
    int okLeft = 0; // cmdOK
    int left = 0; // window on the screen
    int top = 0;
};
SummationLayout LayoutSummationWindow(int foundWidth, int trovatiWidth, int totalWidth,
    int meanWidth, int varianceWidth, int okWidth, int windowHeight, QSize screen,
    TwipScale scale = {}, double unitsAcross = 1.0);

} // namespace brevix
