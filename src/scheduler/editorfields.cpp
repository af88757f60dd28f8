/*
 * Translates between the fixed character positions of an alarm line and what the editor's controls
 * show. For display, a Common function reads one field from the selected rows, and where they
 * agree an IndexOf function turns the text into a place in the matching Items list. For writing,
 * DayFieldOf and YearFieldFor turn a choice or a typed text back into field characters, and
 * EditedLineFault checks the finished line. The index arithmetic rests on the order of the Items
 * lists, so an inserted or moved item breaks it.
 */
#include "editorfields.h"

#include "scheduler/alarmline.h"
#include "scheduler/recurrence.h"

#include <QDate>

#include <cmath>

namespace brevix
{

using namespace alarmline;

namespace
{

// The position is the RepeatUnit value, 0 to 6. The plurals end in one s, which
// RepeatButtonCaption cuts off for a count of 1.
const QStringList unitNames = { QStringLiteral("(Never)"), QStringLiteral("Minutes"),
    QStringLiteral("Hours"), QStringLiteral("Days"), QStringLiteral("Weeks"),
    QStringLiteral("Months"), QStringLiteral("Years") };

QString digits(long long value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The leading number of a typed text, sign and decimal point included.
double LeadingValue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    QString number;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            number += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else
            break;
    }
    // A text without digits, such as "-" or "abc", fails to convert and counts as 0. YearFieldFor
    // tells it from a typed 0 with ZerosOnly.
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (!ok)
        return 0;
    return negative ? -v : v;
}

// What is left after trimming must consist of zeros: " 00 " passes, while "0.0", "-0" and an empty
// text do not.
bool ZerosOnly(const QString &text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t.count(QLatin1Char('0')) == t.size();
}

// One differing row ends the search with none. With empty rows no value is ever set, so the result
// is none as well. The rows must be valid indexes into lines.
template <typename Read>
std::optional<QString> Common(const QStringList &lines, const QList<int> &rows, Read read)
{
    std::optional<QString> common;
    for (int r : rows) {
        const QString value = read(lines[r]);
        if (!common)
            common = value;
        else if (*common != value)
            return std::nullopt;
    }
    return common;
}

} // namespace

QStringList MonthItems()
{
    QStringList items { QStringLiteral("ALL") };
    for (int m = 1; m <= 12; ++m)
        items << MonthName(m);
    return items;
}

QStringList DayItems()
{
    QStringList items { QStringLiteral("ALL") };
    for (int k = 1; k <= 7; ++k)
        items << WeekdayName(k).trimmed();
    for (int d = 1; d <= 31; ++d)
        items << (d < 10 ? QStringLiteral("  ") : QString()) + DayValue(d).trimmed();
    return items;
}

QStringList OrderItems()
{
    return { QStringLiteral("ALL"), QStringLiteral("I"), QStringLiteral("II"),
        QStringLiteral("III"), QStringLiteral("IV"), QStringLiteral("V"), QStringLiteral("Last"),
        QStringLiteral("II Last"), QStringLiteral("III Last"), QStringLiteral("IV Last"),
        QStringLiteral("V Last") };
}

QStringList HourItems()
{
    QStringList items { QStringLiteral("ALL") };
    // Hours 0 and 12 are both written 12: h = 0 gives "12 AM", h = 12 gives "12 PM" and h = 13
    // gives "01 PM".
    for (int h = 0; h < 24; ++h)
        items << digits(h % 12 == 0 ? 12 : h % 12, 2)
                + (h < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
    return items;
}

QStringList MinuteItems()
{
    QStringList items { QStringLiteral("ALL") };
    for (int m = 0; m < 60; ++m)
        items << digits(m, 2);
    return items;
}

QStringList ShowItems(const QStringList &captions)
{
    QStringList items { ShowNothingItem, ShowMessageItem };
    // Sheet n lands at index n + 1, behind the two fixed items, which is the offset ShowIndexOf
    // adds.
    for (int n = 1; n <= captions.size(); ++n)
        items << digits(n, 2) + QStringLiteral(") ") + captions[n - 1];
    return items;
}

bool IsWeekdayItem(int index)
{
    return index >= 1 && index < FirstDayOfMonthItem;
}

bool IsDayOfMonthItem(int index)
{
    return index >= FirstDayOfMonthItem && index < FirstDayOfMonthItem + 31;
}

std::optional<QString> CommonField(
    const QStringList &lines, const QList<int> &rows, int pos, int width)
{
    return Common(lines, rows, [&](const QString &line) { return Field(line, pos, width); });
}

std::optional<QString> CommonMessage(const QStringList &lines, const QList<int> &rows)
{
    return Common(lines, rows, [](const QString &line) { return Message(line); });
}

std::optional<QString> CommonStartFile(const QStringList &lines, const QList<int> &rows)
{
    return Common(lines, rows, [](const QString &line) { return StartFile(line); });
}

std::optional<QString> CommonHourText(const QStringList &lines, const QList<int> &rows)
{
    return Common(lines, rows, [](const QString &line) { return HourText(line); });
}

int MonthIndexOf(const QString &field)
{
    const int m = NumericValue(QStringView(field).left(2));
    return m <= 12 ? m : -1;
}

int DayIndexOf(const QString &field)
{
    const QString day = field.trimmed();
    const QStringList items = DayItems();
    for (int i = 0; i < items.size(); ++i)
        if (items[i].trimmed() == day)
            return i;
    return -1;
}

int OrderIndexOf(const QString &field)
{
    if (field.trimmed().isEmpty())
        return 0;
    // The digit stands second and the sign first: " 2  " gives item 2, "II", and "-2  " gives 2 +
    // 5 = 7, "II Last".
    const int n = NumericValue(QStringView(field).mid(1, 1));
    if (n < 1 || n > 5)
        return -1;
    if (field[0] == QLatin1Char(' '))
        return n;
    if (field[0] == QLatin1Char('-'))
        return n + 5;
    return -1;
}

int HourIndexOf(const QString &hourText)
{
    return int(HourItems().indexOf(hourText));
}

int MinuteIndexOf(const QString &field)
{
    return int(MinuteItems().indexOf(field.trimmed()));
}

int ShowIndexOf(const QString &field, int itemCount)
{
    int index;
    if (field.startsWith(QLatin1Char('N')))
        index = 0;
    else if (field.startsWith(QLatin1Char('[')))
        index = 1;
    else
        index = NumericValue(QStringView(field).left(2)) + 1;
    // With two sheets there are four items, so "02" gives 3 and is found, while "03" gives 4 and
    // returns -1, as its sheet has no item.
    return index < itemCount ? index : -1;
}

QString DayFieldOf(int index)
{
    if (IsWeekdayItem(index))
        return WeekdayName(index);
    if (IsDayOfMonthItem(index))
        return DayValue(index - FirstDayOfMonthItem + 1);
    return QStringLiteral("ALL  ");
}

QString CounterCaption(const std::optional<QString> &counter)
{
    if (!counter)
        return MixedCounter;
    return QLatin1Char(' ') + QString(*counter).remove(QLatin1Char(' ')) + QLatin1Char(' ');
}

QString RepeatButtonCaption(
    const std::optional<QString> &countField, const std::optional<QString> &unitField)
{
    // A common unit of N wins over the counts: the plain caption appears even when the counts
    // differ.
    if (unitField && *unitField == QLatin1String("N"))
        return RepeatButtonPlain;
    const QString count
        = countField ? QString::number(NumericValue(*countField)) : QStringLiteral("****");
    QString unit = QStringLiteral("*******");
    if (unitField) {
        const int u = NumericValue(*unitField);
        unit = u < unitNames.size() ? unitNames[u] : unitNames[0];
    }
    if (count == QLatin1String("1"))
        return QStringLiteral("R&epeat Every ") + unit.chopped(1) + QStringLiteral("...");
    return QStringLiteral("R&epeat Every ") + count + QLatin1Char(' ') + unit
        + QStringLiteral("...");
}

QString YearFieldFor(const QString &typed, int presentYear)
{
    // Subtracting 1 makes a hundred run from 01 to 00: 2025 gives 20, and so does 2100, where a
    // typed 0 then means 2100.
    const int century = (presentYear - 1) / 100;
    const int p2 = presentYear % 100;
    const double v = LeadingValue(typed);
    // Other numbers: at least three digits and a space, cut to the field's
    // four characters.
    // The number is written from its decimal text, not through a 64-bit
    // integer: a typed value may lie far outside that range.
    const auto written = [](double value) {
        const double r = std::round(value);
        const QString magnitude
            = QString::number(std::fabs(r), 'f', 0).rightJustified(3, QLatin1Char('0'));
        const QString text = r < 0 ? QLatin1Char('-') + magnitude : magnitude;
        return (text + QLatin1Char(' ')).left(4);
    };
    // A year is written in four digits, as long as it has no more.
    const auto year = [&](double value) {
        const long long r = std::llround(value);
        return r <= 9999 ? digits(r, 4) : written(value);
    };
    // A text of zeros names the year that closes the hundred, 2100 when the present year is 2025.
    // Other texts worth 0, such as letters or nothing, mean no fixed year.
    if (v == 0)
        return ZerosOnly(typed) ? year(100 * century + 100) : QStringLiteral("ALL ");
    // Two digits name a year of the hundred that begins with the present one.
    if (v >= 1 && v <= p2 - 1)
        return year(100 * century + 100 + v);
    // In 2025 a typed 25 gives 2025 and 99 gives 2099, while 24 has already gone by and was turned
    // into 2124 above.
    if (v >= p2 && v <= 99)
        return year(100 * century + v);
    return written(v);
}

bool ReadsAsZero(const QString &typed)
{
    // Letters or a lone space count too, since LeadingValue gives 0 for them.
    return !typed.isEmpty() && LeadingValue(typed) == 0;
}

void BringLinesUpToDate(AlarmTable &table, const QStringList &captions)
{
    for (QStringList &list : table.columns) {
        for (QString &line : list) {
            if (Show(line) == ShowForm::Sheet) {
                const int n = ShowSheet(line);
                // A higher number refers to a gone sheet, so the line's own message takes its
                // place and captions is not indexed. Otherwise the first four characters of the
                // reference stay and only what follows them is renewed.
                if (n > captions.size())
                    SetShow(line, MessageReference(Message(line)));
                else
                    SetShow(line, Field(line, 47, 4) + SheetReference(n, captions[n - 1]).mid(4));
            }
            SetRepeatMark(line);
        }
    }
}

// Compares the first 8 and the last 37 characters and ignores what lies between, so two lines that
// differ only there count as the same.
bool SameAsNewLine(const QString &line, const QString &newLine)
{
    return line.left(8) == newLine.left(8) && line.right(37) == newLine.right(37);
}

// The tests run in order and the first that applies decides the message, so a line with two faults
// shows only the first.
QString EditedLineFault(const QString &line, const QDateTime &now)
{
    // A line that is off cannot ring, so a past moment keeps nobody from editing it.
    if (IsActive(line) && LastMinutePassed(line, now))
        return NotInFuture;
    if (Field(line, 46, 13) == QLatin1String(" Nothing     "))
        return NothingToDo;
    const int year = Year(line);
    const int month = Month(line);
    const QString day = Field(line, 25, 2);
    // 29 February is refused only for a definite year that is not a leap year. With the year left
    // at ALL the date does come round, so it passes.
    if (year > 0 && !QDate::isLeapYear(year) && Field(line, 15, 2) == QLatin1String("02")
        && day == QLatin1String("29"))
        return NoSuchDate;
    if (month == 2 && (day == QLatin1String("30") || day == QLatin1String("31")))
        return NoSuchDate;
    if (day == QLatin1String("31") && (month == 4 || month == 6 || month == 9 || month == 11))
        return NoSuchDate;
    // A repeat counts from one definite moment, so every field must be given. A weekday names a
    // single day only together with an order; with positions 30 to 33 blank it falls in every
    // week.
    if (RepeatUnitValue(line) > 0
        && (YearIsAll(line) || MonthIsAll(line) || HourIsAll(line) || MinuteIsAll(line)
            || DayIsAll(line)
            || (WeekdayNumber(line) > 0 && Field(line, 30, 4) == QLatin1String("    "))))
        return RepeatNeedsExactTime;
    return {};
}

QString RemoveQuestion(int selected)
{
    return QStringLiteral("Do You Want to Delete the Selected Alarm")
        + (selected == 1 ? QStringLiteral("?") : QStringLiteral("s?"));
}

QString ResetQuestion(int selected)
{
    return QStringLiteral("Do You Want to Reset the Selected Counter")
        + (selected == 1 ? QStringLiteral("?") : QStringLiteral("s?"));
}

} // namespace brevix
