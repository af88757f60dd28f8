/*
 * Adds up the numbers standing in one column range of a text and prepares total, mean and spread
 * for display. Summation drives this: SelectedColumns turns the selection into tab-expanded
 * columns, SumColumns cuts that range from each line and parses it, and SummationTexts formats the
 * sums. No state is kept between calls, and an empty optional means that the input was refused.
 * LayoutSummationWindow stands apart and works from label widths, so the labels need their final
 * texts and sizes before it runs.
 */
#include "summation.h"

#include "platform/prompter.h"

#include <QtMath>

#include <charconv>
#include <cmath>

namespace brevix
{

namespace
{

const QString CrLf = QStringLiteral("\r\n");
const QString SumCaption = QStringLiteral("Brevix - Summation Results");

bool IsNumberChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
        || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// Columns a tab at column x fills: up to the next multiple of 8.
int TabWidth(int column)
{
    // Columns count from 1, so the stops lie at 9, 17 and so on: a tab at column 1 gives 8, one at
    // column 8 gives 1. The result is never 0.
    return 8 * ((column + 7) / 8) - column + 1;
}

int AdvanceColumn(int column, QChar c)
{
    return column + (c == QLatin1Char('\t') ? TabWidth(column) : 1);
}

} // namespace

std::optional<QString> CellNumberText(const QString &cell)
{
    // Trims to the outermost number characters, so "EUR 1,234.50 net" is read as "1234.50". Commas
    // and apostrophes don't count as such at the ends. A cell without number characters leaves
    // first beyond last.
    qsizetype first = 0;
    while (first < cell.size() && !IsNumberChar(cell[first]))
        ++first;
    qsizetype last = cell.size() - 1;
    while (last >= first && !IsNumberChar(cell[last]))
        --last;
    if (first > last)
        return std::nullopt;
    // The characters outside the number characters became blanks and were
    // trimmed with the blanks next to them; inside, blanks stay.
    QString r;
    bool point = false;
    bool digit = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = cell[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            r += c;
            digit = true;
        } else if (c == QLatin1Char('.')) {
            if (point)
                return std::nullopt;
            point = true;
            r += c;
        } else if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            if (!r.isEmpty())
                return std::nullopt;
            r += c;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('\'')) {
            continue;
        } else {
            // A blank between digits ends here, so "12 34" in one cell is no number rather than
            // 1234.
            return std::nullopt;
        }
    }
    if (!digit)
        return std::nullopt;
    return r;
}

std::optional<double> DecimalValue(QStringView text)
{
    QByteArray bytes = text.toLatin1();
    // from_chars takes no "+"; strtod would follow LC_NUMERIC.
    if (bytes.startsWith('+')) {
        bytes.remove(0, 1);
        // With the plus gone, "+-5" would parse as -5, so a second sign is refused.
        if (bytes.startsWith('-'))
            return std::nullopt;
    }
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    double v = 0;
    const std::from_chars_result r = std::from_chars(first, last, v, std::chars_format::fixed);
    if (r.ptr != last)
        return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        // Too small to tell from zero reads as zero; too large is no value.
        const qsizetype point = bytes.indexOf('.');
        // The parser leaves v untouched on a range error, so the digits decide: a non-zero digit
        // ahead of the point means too large, otherwise the value is too small.
        const QByteArray whole = point < 0 ? bytes : bytes.left(point);
        for (char c : whole)
            if (c >= '1' && c <= '9')
                return std::nullopt;
        return bytes.startsWith('-') ? -0.0 : 0.0;
    }
    if (r.ec != std::errc() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> CellNumberValue(const QString &cell)
{
    const std::optional<QString> r = CellNumberText(cell);
    if (!r)
        return std::nullopt;
    return DecimalValue(*r);
}

QString PaddedNumberText(const QString &formatted, int sign, QChar decimalPoint)
{
    QString x = formatted;
    if (!x.isEmpty() && !x.back().isDigit())
        x.chop(1);
    const bool negative = x.startsWith(QLatin1Char('-'));
    int blanks = 0;
    // Blanks everything ahead of the first significant digit but keeps the length, so that digits
    // stay in place: "0,005" becomes four blanks and "5". A zero right before the decimal
    // separator stays, as in "0.5", and the last character is never touched, so "0" survives.
    for (qsizetype i = 0; i + 1 < x.size(); ++i) {
        const QChar c = x[i];
        if (c.isDigit() && c != QLatin1Char('0'))
            break;
        if (c == QLatin1Char('0') && x[i + 1] == decimalPoint)
            break;
        x[i] = QLatin1Char(' ');
        ++blanks;
    }
    // The loop blanked the minus too. "-0,005" has five blanks, so the minus goes to index 4,
    // right before the 5. A positive text gains one blank to match the length of its negative
    // neighbours.
    if (sign < 0) {
        if (negative) {
            if (blanks > 0)
                x[blanks - 1] = QLatin1Char('-');
        } else {
            x.prepend(QLatin1Char(' '));
        }
    }
    return x;
}

int PatternDigits(double total)
{
    // The 0.0001 keeps the logarithm of zero finite and lifts exact powers of ten over rounding
    // errors, so 1000 gives 4. Small totals can give zero or less: 0.05 gives -1, which
    // FormatInPattern raises to 1.
    const double digits = std::floor(std::log(std::fabs(total) + 0.0001) / std::log(10.0));
    // A total past the largest double has no digit count to cast.
    return 1 + static_cast<int>(digits < 309 ? digits : 309);
}

QString GroupedNumber(qint64 n, const QLocale &locale)
{
    // Negating as unsigned also covers the smallest qint64, where a signed negation would
    // overflow.
    const QString digits
        = QString::number(n < 0 ? -static_cast<quint64>(n) : static_cast<quint64>(n));
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += locale.groupSeparator();
        out += digits[i];
    }
    return n < 0 ? QLatin1Char('-') + out : out;
}

QString FormatInPattern(double x, int digits, const QLocale &locale)
{
    const int places = std::max(digits, 1);
    // Works on the magnitude and adds the sign last. For 5 with 4 digits, "5.000" loses its
    // decimals, is padded to "0005" and comes out as "0,005." with English separators.
    QString fixed = QString::number(std::fabs(x), 'f', 3); // "1234.500"
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString integer = fixed.left(point);
    QString decimals = fixed.mid(point + 1);
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (integer.size() < places)
        integer = QString(places - integer.size(), QLatin1Char('0')) + integer;
    QString grouped;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        // A pattern with groups groups every digit, also those of a value
        // longer than its placeholders; one without groups groups none.
        if (i > 0 && (integer.size() - i) % 3 == 0 && places > 3)
            grouped += locale.groupSeparator();
        grouped += integer[i];
    }
    // Tested after rounding, so -0.0004 shows as zero without a minus.
    const bool zero = integer.count(QLatin1Char('0')) == integer.size() && decimals.isEmpty();
    QString out = grouped + locale.decimalPoint() + decimals;
    if (x < 0 && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

std::optional<ColumnRange> SelectedColumns(const QString &text, int start, int length)
{
    start = std::clamp(start, 0, static_cast<int>(text.size()));
    length = std::clamp(length, 0, static_cast<int>(text.size()) - start);
    const QStringView head = QStringView(text).left(start);
    const QStringView selected = QStringView(text).mid(start, length);
    QStringView before = head; // the line's characters before the selection
    if (!head.isEmpty() && !head.endsWith(CrLf)) {
        const qsizetype last = head.lastIndexOf(CrLf);
        before = last >= 0 ? head.mid(last + 2) : head;
    } else {
        before = QStringView();
    }
    // The pieces are joined before the search so that a selection starting between CR and LF still
    // meets the line break. A break is accepted only when nothing follows it.
    const QString part = before.toString() + selected.toString();
    const qsizetype crlf = part.indexOf(CrLf);
    if (crlf >= 0 && crlf + 2 < part.size())
        return std::nullopt;

    // Replays the line from column 1, because a tab's width depends on where it stands: in a tab
    // followed by "ab", selecting "b" gives first column 10 and width 1.
    int column = 1;
    for (QChar c : before)
        column = AdvanceColumn(column, c);
    ColumnRange range;
    range.firstColumn = column;
    for (QChar c : selected)
        column = AdvanceColumn(column, c);
    range.width = column - range.firstColumn;
    // CR and LF each advanced the column by one above but are no part of the cell.
    if (selected.endsWith(CrLf))
        range.width -= 2;
    return range;
}

QString ColumnCell(QStringView line, const ColumnRange &columns)
{
    const int first = columns.firstColumn;
    const int end = first + std::max(columns.width, 0); // one past the cell
    // Starting from blanks at full width means that tabs and short lines need no filling. A width
    // of zero gives an empty cell, which holds no number.
    QString cell(end - first, QLatin1Char(' '));
    int column = 1;
    for (QChar c : line) {
        if (column >= end)
            break;
        if (c == QLatin1Char('\t')) {
            column += TabWidth(column); // blanks, already in the cell
        } else {
            if (column >= first)
                cell[column - first] = c;
            ++column;
        }
    }
    return cell;
}

SummationTotals SumColumns(const QString &text, const ColumnRange &columns)
{
    SummationTotals t;
    const QStringView all(text);
    for (qsizetype from = 0; from < all.size();) {
        qsizetype end = all.indexOf(CrLf, from);
        // A last line without CR LF runs to the end of the text, while a final CR LF starts no
        // further empty line.
        const qsizetype next = end < 0 ? all.size() : end + 2;
        if (end < 0)
            end = all.size();
        if (const std::optional<double> v
            = CellNumberValue(ColumnCell(all.mid(from, end - from), columns))) {
            ++t.count;
            t.total += *v;
            t.squares += *v * *v;
        }
        from = next;
    }
    return t;
}

SummationResult SummationTexts(const SummationTotals &t, int selectionLength, const QLocale &locale)
{
    SummationResult r;
    const int n = std::max(t.count, 1);
    const double mean = t.total / n;
    // Mean of the squares less the square of the mean: 2 and 6 give total 8, squares 40, mean 4
    // and variance 20 - 16 = 4.
    const double variance = t.squares / n - mean * mean;
    // Rounding can take it just below zero when all numbers are equal.
    const double spread = variance > 0 ? std::sqrt(variance) : 0.0;
    // The total's pattern and sign serve all three numbers so that their integer digits line up:
    // under a total of 1,012, a mean of 506 gets two blanks in front.
    const int digits = PatternDigits(t.total);
    const int sign = t.total < 0 ? -1 : (t.total > 0 ? 1 : 0);
    const QChar point
        = locale.decimalPoint().isEmpty() ? QLatin1Char('.') : locale.decimalPoint().at(0);
    r.total = PaddedNumberText(FormatInPattern(t.total, digits, locale), sign, point);
    r.mean = PaddedNumberText(FormatInPattern(mean, digits, locale), sign, point);
    r.spread = PaddedNumberText(FormatInPattern(spread, digits, locale), sign, point) + QChar(0xB2);
    r.count = GroupedNumber(t.count, locale);
    // The first plural follows the count found, the second the selection's length in characters,
    // so one selected tab still reads as a single column.
    r.countCaption = QStringLiteral("Number") + (t.count > 1 ? QStringLiteral("s") : QString())
        + QStringLiteral(" Found in the Selected Column")
        + (selectionLength > 1 ? QStringLiteral("s") : QString()) + QLatin1Char('.');
    return r;
}

SummationOutcome Summation(
    const QString &text, int start, int length, Prompter &prompter, const QLocale &locale)
{
    SummationOutcome out;
    const std::optional<ColumnRange> columns = SelectedColumns(text, start, length);
    if (!columns) {
        out.kind = SummationOutcome::MoreThanOneLine;
        prompter.warn(QStringLiteral("You Can NOT Select More Than One Line."));
        return out;
    }
    out.columns = *columns;
    out.totals = SumColumns(text, *columns);
    if (out.totals.count == 0) {
        out.kind = SummationOutcome::NoNumbers;
        prompter.ask({ QStringLiteral("In the Selected Columns There Are NO Valid Numbers!"),
            SumCaption, MessageIcon::Information, MessageButtons::Ok, Answer::Ok });
        return out;
    }
    out.kind = SummationOutcome::Results;
    out.texts = SummationTexts(out.totals, length, locale);
    return out;
}

SummationLayout LayoutSummationWindow(int foundWidth, int trovatiWidth, int totalWidth,
    int meanWidth, int varianceWidth, int okWidth, int windowHeight, QSize screen, TwipScale scale,
    double unitsAcross)
{
    // The design's pixels grow across with the desktop's font (unitsAcross per pixel).
    const auto across
        = [unitsAcross](double pixels) { return int(std::lround(pixels * unitsAcross)); };
    SummationLayout l;
    // 2475 twips wide by design.
    l.windowWidth = across(scale.pixelsX(2475));
    // The caption starts after the count, whose width varies. At unitsAcross 1, a count 20 wide
    // and a caption 200 wide put it at 82 and need 82 + 200 + 18 = 300 pixels; the window grows to
    // that but never drops below its design width.
    l.trovatiLeft = across(62) + foundWidth;
    if (l.trovatiLeft + trovatiWidth + across(18) > l.windowWidth)
        l.windowWidth = l.trovatiLeft + trovatiWidth + across(18);
    for (int w : { totalWidth, meanWidth, varianceWidth })
        if (across(126) + w > l.windowWidth)
            l.windowWidth = across(126) + w;
    // Centring needs the final width, so it follows both widening steps.
    l.okLeft = (l.windowWidth - okWidth) / 2;
    l.top = (screen.height() - windowHeight) / 2;
    l.left = (screen.width() - l.windowWidth) / 2;
    return l;
}

} // namespace brevix
