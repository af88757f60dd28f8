/*
 * Reads and edits alarms kept as fixed-column text, where a value is found by its position alone.
 * Fixed fields are cut out with Field and, for numbers, passed to NumericValue. Writers go through
 * put, which overwrites exactly as many characters as it is given, so later columns do not shift.
 * The path and message behind the fixed part are cut by the lengths in 71-76, so rebuildTail
 * writes lengths and texts together. The sort key is the line's own text, so editing a line inside
 * a sorted list can put it out of order.
 */
#include "alarmline.h"

#include <QLocale>

#include <algorithm>
#include <array>

namespace brevix::alarmline
{

namespace
{

// Fills a short line so that writers stay inside it.
void ensureFixed(QString &line)
{
    if (line.size() < FixedLength)
        line += QString(FixedLength - line.size(), QLatin1Char(' '));
}

void put(QString &line, int pos, QStringView text)
{
    // QString::replace does nothing when the position lies past the end, so without this fill the
    // value would be lost on a short line.
    ensureFixed(line);
    line.replace(pos - 1, text.size(), text.toString());
}

// The width is a minimum: digits(7, 3) is "007", but digits(1000, 3) has four characters and would
// push later columns along.
QString digits(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Cuts as well as fills, so a short value written with it also wipes what a longer one left in the
// field.
QString padded(QStringView text, int width)
{
    QString s = text.left(width).toString();
    if (s.size() < width)
        s += QString(width - s.size(), QLatin1Char(' '));
    return s;
}

QString ordinalSuffix(int n)
{
    // The teens come before the last digit is looked at: 12 gives "th", while 22 gives "nd".
    if (n % 100 >= 11 && n % 100 <= 13)
        return QStringLiteral("th");
    switch (n % 10) {
    case 1:
        return QStringLiteral("st");
    case 2:
        return QStringLiteral("nd");
    case 3:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

QString oneLine(const QString &text)
{
    QString s = text.left(MaxTailText);
    // Never keep half of a character that needs two.
    if (s.size() == MaxTailText && s.back().isHighSurrogate())
        s.chop(1);
    // Each line-break character becomes one space, so "\r\n" gives two and the length stays as cut
    // above.
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// The two digits in front are what Month reads back, and they make the names sort in calendar
// order.
const std::array<const char *, 12> monthNames = { "01-Jan.", "02-Feb.", "03-March", "04-April",
    "05-May", "06-June", "07-July", "08-August", "09-Sept.", "10-Oct.", "11-Nov.", "12-Dec." };
const std::array<const char *, 7> weekdayNames
    = { "Sun. ", "Mon. ", "Tues.", "Wed. ", "Thur.", "Fri. ", "Sat. " };

// Rebuilds positions 71-76 and the tail from two texts.
void rebuildTail(QString &line, const QString &path, const QString &message)
{
    ensureFixed(line);
    // Both texts must be at most 999 long: a four-digit length would shift the repeat fields in
    // 77-81, which are copied over unchanged.
    QString out = line.left(70);
    out += digits(int(path.size()), 3);
    out += digits(int(message.size()), 3);
    out += line.mid(76, 5);
    out += path;
    out += message;
    line = out;
}

} // namespace

int NumericValue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    int value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // Fields are at most a few digits; a longer run saturates instead of overflowing.
        if (value > 99999999)
            return 999999999;
        value = value * 10 + (text[i].unicode() - '0');
    }
    return value;
}

QString Field(const QString &line, int pos, int width)
{
    // A start past the end is pulled back to it; the empty view then becomes width spaces.
    return padded(QStringView(line).mid(std::min<qsizetype>(pos - 1, line.size())), width);
}

// The columns are derived from the header's spacing: "Year" starts at offset 8 and "Month" at 14,
// so the year is taken from positions 9-14. Moving a title changes which characters are spoken.
QString SpokenLine(const QString &line)
{
    // From position 71 on the fields lie past the list's right edge.
    constexpr qsizetype VisibleLength = 70;
    QStringList parts;
    qsizetype start = 0;
    while (start < ListHeader.size()) {
        const qsizetype titleEnd = ListHeader.indexOf(QLatin1Char(' '), start);
        qsizetype next = titleEnd < 0 ? ListHeader.size() : titleEnd;
        while (next < ListHeader.size() && ListHeader[next] == QLatin1Char(' '))
            ++next;
        // The last column reaches to the end of what the list shows.
        const qsizetype end = next < ListHeader.size() ? next : VisibleLength;
        const QString title = ListHeader.mid(start, (titleEnd < 0 ? next : titleEnd) - start);
        const QString value = Field(line, int(start) + 1, int(end - start)).simplified();
        if (!value.isEmpty())
            parts << title + QLatin1Char(' ') + value;
        start = next;
    }
    return parts.join(QStringLiteral(", "));
}

QChar At(const QString &line, int pos)
{
    return pos >= 1 && pos <= line.size() ? line[pos - 1] : QLatin1Char(' ');
}

int FieldValue(const QString &line, int pos, int width)
{
    return NumericValue(Field(line, pos, width));
}

QString MonthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(monthNames[size_t(month - 1)]);
}

// The leading space keeps the last digit in the second place, so DayOfMonth reads " 9" as 9 and "
// 9th" sorts before "10th".
QString DayValue(int day)
{
    QString s = day < 10 ? QStringLiteral(" %1").arg(day) : QString::number(day);
    return padded(s + ordinalSuffix(day), 5);
}

QString WeekdayName(int k)
{
    if (k < 1 || k > 7)
        return {};
    return QString::fromLatin1(weekdayNames[size_t(k - 1)]);
}

QString OrderValue(int index)
{
    if (index < 1 || index > 10)
        return QStringLiteral("    ");
    // Indexes 6 to 10 count 1 to 5 again behind a minus sign: 7 gives "-2nd".
    const int n = index > 5 ? index - 5 : index;
    return (index > 5 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(n)
        + ordinalSuffix(n);
}

QString ShowNothing()
{
    return QStringLiteral("Nothing     ");
}

// The cut to 12 comes after the bracket is added, so "Lunch" gives "[Lunch]" and five spaces,
// while a message of 11 or more characters fills the field without its closing bracket.
QString MessageReference(const QString &message)
{
    return padded(QLatin1Char('[') + message.left(11) + QLatin1Char(']'), 12);
}

QString SheetReference(int sheet, const QString &caption)
{
    return digits(sheet, 2) + QStringLiteral(") ") + padded(caption, 8);
}

QChar UserGroupSeparator()
{
    // The field keeps one character for it.
    const QString sep = QLocale::system().groupSeparator();
    return sep.isEmpty() ? QLatin1Char(',') : sep[0];
}

QString FormatCounter(int n, QChar groupSeparator)
{
    if (groupSeparator.isNull())
        groupSeparator = UserGroupSeparator();
    n = std::max(n, 0);
    QString plain = QString::number(n);
    QString grouped;
    // A separator goes in where the digits left are a multiple of three: for 1234 that is i = 1,
    // with 4 - 1 = 3 left, giving "  1,234".
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (i > 0 && (plain.size() - i) % 3 == 0)
            grouped += groupSeparator;
        grouped += plain[i];
    }
    return grouped.rightJustified(7, QLatin1Char(' '));
}

bool IsOff(const QString &line)
{
    return Field(line, 1, 3) == QLatin1String("OFF");
}

// Tests only that "OFF" is absent, so "Delayed" and even a blank line count as active.
bool IsActive(const QString &line)
{
    return !IsOff(line);
}

bool IsDelayed(const QString &line)
{
    return line.startsWith(QLatin1String("Delayed"));
}

bool OffAfterRing(const QString &line)
{
    return Field(line, 4, 4) == QLatin1String("/OFF");
}

bool YearIsAll(const QString &line)
{
    return Field(line, 9, 3) == QLatin1String("ALL");
}

int Year(const QString &line)
{
    return FieldValue(line, 9, 4);
}

bool MonthIsAll(const QString &line)
{
    return Field(line, 15, 3) == QLatin1String("ALL");
}

int Month(const QString &line)
{
    return FieldValue(line, 15, 2);
}

bool DayIsAll(const QString &line)
{
    return Field(line, 25, 3) == QLatin1String("ALL");
}

// Two characters are enough: "12th " gives 12, and "Mon. " has no leading digit and gives 0.
int DayOfMonth(const QString &line)
{
    return FieldValue(line, 25, 2);
}

QString DayName(const QString &line)
{
    return Field(line, 25, 5).trimmed();
}

int WeekdayNumber(const QString &line)
{
    const QString name = DayName(line);
    for (int k = 1; k <= 7; ++k)
        if (name == WeekdayName(k).trimmed())
            return k;
    return 0;
}

QString Order(const QString &line)
{
    return Field(line, 30, 2);
}

bool HourIsAll(const QString &line)
{
    return Field(line, 35, 3) == QLatin1String("ALL");
}

int Hour12(const QString &line)
{
    return FieldValue(line, 36, 2);
}

bool IsPM(const QString &line)
{
    return Field(line, 43, 2) == QLatin1String("PM");
}

// The remainder turns 12 AM into 0 and 12 PM into 12. An "ALL" hour without PM also gives 0, the
// same as midnight, so HourIsAll has to be asked first.
int Hour24(const QString &line)
{
    return Hour12(line) % 12 + (IsPM(line) ? 12 : 0);
}

// Steps over the minutes in 38-41: " 08" and " AM" join to "08 AM".
QString HourText(const QString &line)
{
    return (Field(line, 35, 3) + Field(line, 42, 3)).trimmed();
}

bool MinuteIsAll(const QString &line)
{
    return Field(line, 39, 3) == QLatin1String("ALL");
}

// "ALL" reads as 0 here, just like a full hour; MinuteIsAll tells them apart.
int Minute(const QString &line)
{
    return FieldValue(line, 39, 2);
}

ShowForm Show(const QString &line)
{
    const QChar c = At(line, 47);
    if (c == QLatin1Char('N'))
        return ShowForm::Nothing;
    if (c == QLatin1Char('['))
        return ShowForm::Message;
    // A sheet reference begins with its number, so a field without a number above 0 falls through
    // to Other.
    if (ShowSheet(line) > 0)
        return ShowForm::Sheet;
    return ShowForm::Other;
}

int ShowSheet(const QString &line)
{
    return FieldValue(line, 47, 2);
}

// FormatCounter's separator falls on position 63, so "  1,234" is read as "  1" and "234", giving
// 1234. A blanked counter gives 0.
int Counter(const QString &line)
{
    return NumericValue(Field(line, 60, 3) + Field(line, 64, 3));
}

int StartLength(const QString &line)
{
    return FieldValue(line, 71, 3);
}

int MessageLength(const QString &line)
{
    return FieldValue(line, 74, 3);
}

int RepeatCount(const QString &line)
{
    return FieldValue(line, 77, 4);
}

QChar RepeatUnit(const QString &line)
{
    return At(line, 81);
}

int RepeatUnitValue(const QString &line)
{
    return FieldValue(line, 81, 1);
}

QString StartFile(const QString &line)
{
    return line.mid(FixedLength, StartLength(line));
}

// The message starts where the path ends: a path of 10 characters puts it at offset 91. If the
// line ends early, what is there is returned.
QString Message(const QString &line)
{
    if (line.size() <= FixedLength + StartLength(line))
        return {};
    return line.mid(FixedLength + StartLength(line), MessageLength(line));
}

// Leaves positions 4-7 alone, so a "/OFF" there stays; SwitchOffAfterRing clears it.
void SetStatusOn(QString &line, bool on)
{
    put(line, 1, on ? u" ON" : u"OFF");
}

void SetOffAfterRing(QString &line, bool off)
{
    // On a "Delayed" line positions 4-7 hold "ayed", and writing there would break the word.
    if (Field(line, 1, 3) == QLatin1String(" ON"))
        put(line, 4, off ? u"/OFF" : u"    ");
}

void SwitchOffAfterRing(QString &line)
{
    put(line, 1, u"OFF    ");
}

void MakeDelayed(QString &line)
{
    put(line, 1, u"Delayed");
}

void SetYear(QString &line, QStringView fourChars)
{
    put(line, 9, padded(fourChars, 4));
}

void SetYearNumber(QString &line, int year)
{
    // The cap at 9999 keeps the year to four digits; a fifth would run into position 13.
    if (year <= 0)
        put(line, 9, u"ALL ");
    else
        put(line, 9, digits(std::min(year, 9999), 4));
}

void SetMonth(QString &line, int month)
{
    put(line, 15, padded(month >= 1 && month <= 12 ? MonthName(month) : QStringLiteral("ALL"), 10));
}

void SetDay(QString &line, QStringView value)
{
    put(line, 25, padded(value, 5));
}

void SetOrder(QString &line, QStringView value)
{
    put(line, 30, padded(value, 4));
}

// Hour 0 becomes 12 AM and 13 becomes 01 PM. The colon in 38 is shared with SetMinute, and both
// write it.
void SetHour(QString &line, int hour24)
{
    if (hour24 < 0 || hour24 > 23) {
        put(line, 35, u"ALL:");
        put(line, 43, u"  ");
        return;
    }
    const int h12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
    put(line, 35, QLatin1Char(' ') + digits(h12, 2) + QLatin1Char(':'));
    put(line, 43, hour24 < 12 ? u"AM" : u"PM");
}

// The space after the two digits wipes the last "L" of an earlier "ALL".
void SetMinute(QString &line, int minute)
{
    if (minute < 0 || minute > 59)
        put(line, 38, u":ALL");
    else
        put(line, 38, QLatin1Char(':') + digits(minute, 2) + QLatin1Char(' '));
}

void SetShow(QString &line, QStringView twelve)
{
    put(line, 47, padded(twelve, 12));
}

void SetCounter(QString &line, int n, QChar groupSeparator)
{
    // Seven characters hold at most "999,999".
    put(line, 60, FormatCounter(std::clamp(n, 0, 999999), groupSeparator));
}

void BlankCounter(QString &line)
{
    put(line, 60, u"       ");
}

void SetRepeat(QString &line, int count, QChar unit)
{
    put(line, 77, digits(std::clamp(count, 0, 9999), 4));
    put(line, 81, QString(unit));
    // Has to follow the write to 81, because the mark is derived from the unit found there.
    SetRepeatMark(line);
}

void SetRepeatMark(QString &line)
{
    put(line, 68, At(line, 81) == QLatin1Char('N') ? u" " : u"R");
}

void SetStartFile(QString &line, const QString &path)
{
    const QString p = oneLine(path);
    // The old message is read out by the old lengths before the line is replaced.
    rebuildTail(line, p, Message(line));
    put(line, 46, p.isEmpty() ? u" " : u"*");
}

void SetMessage(QString &line, const QString &message)
{
    const QString m = oneLine(message);
    rebuildTail(line, StartFile(line), m);
    // Only a message reference follows the new text; "Nothing" or a sheet stays as chosen.
    if (At(line, 47) == QLatin1Char('['))
        SetShow(line, MessageReference(m));
}

QString NewLineHead(const QDateTime &now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    // The day is filled to 11 characters, which covers the blank order field and the space before
    // the hour.
    QString head = QStringLiteral(" ON     ") + digits(d.year(), 4) + QStringLiteral("  ")
        + padded(MonthName(d.month()), 10) + padded(DayValue(d.day()), 11) + digits(h12, 2)
        + QLatin1Char(':') + digits(t.minute(), 2) + QStringLiteral("  ")
        + (t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM")) + QLatin1Char(' ');
    return head;
}

QString NewAlarmLine(const QDateTime &now)
{
    // The head's last space is dropped because the literal brings its own: 44 + 37 = 81
    // characters.
    return NewLineHead(now).left(44) + QStringLiteral("  []                 0    0000000000N");
}

QString EmptyAlarmLine()
{
    return QStringLiteral(
        "OFF     ALL   ALL       ALL       ALL:ALL     Nothing            0    0000000000N");
}

// Works as a sort by status, then year, month and day, since the columns stand in that order. A
// space sorts before letters, so " ON" lines come first, then "Delayed", then "OFF"; numbered
// years come before "ALL".
bool LineLess(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

void SortLines(QStringList &lines)
{
    // Stable, so lines that differ only in case keep their order.
    std::stable_sort(lines.begin(), lines.end(), LineLess);
}

// The list must already be in LineLess order, because the place is found by binary search.
int InsertSorted(QStringList &lines, const QString &line)
{
    const auto it = std::upper_bound(lines.begin(), lines.end(), line, LineLess);
    const int index = int(it - lines.begin());
    lines.insert(index, line);
    return index;
}

// The count is taken before adding, so 2000 still admits the 2,001st line.
bool CanAdd(int count)
{
    return count <= 2000;
}

bool CanPasteNew(int count)
{
    return count < 2001;
}

} // namespace brevix::alarmline
