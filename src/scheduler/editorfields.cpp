/*
 * Translates between an alarm's fields and the choices and texts of the alarm editor. One group of
 * functions builds the item lists, and a second turns field values into indexes in those lists and
 * back, so the order of the items and the index arithmetic must change together. Index 0 stands
 * for "ALL", or for showing nothing, and -1 says that no item fits. The rest reads typed hours and
 * years, words captions and questions, refreshes stored alarms and judges an edited one.
 */
#include "editorfields.h"

#include "scheduler/recurrence.h"

#include <QDate>

#include <cmath>

namespace brevix
{

namespace
{

const QStringList unitNames = { QStringLiteral("(Never)"), QStringLiteral("Minutes"),
    QStringLiteral("Hours"), QStringLiteral("Days"), QStringLiteral("Weeks"),
    QStringLiteral("Months"), QStringLiteral("Years") };

// Pads with zeros up to width; a longer number keeps all its digits.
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
            // Only the first point belongs to the number: "1.2.3" reads as 1.2.
            point = true;
            number += c;
        } else
            break;
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    // Text without a digit fails to convert and reads as 0, so callers can't tell it from a typed
    // zero by the value alone.
    if (!ok)
        return 0;
    return negative ? -v : v;
}

// Separates a typed "0" or "00" from text with no number in it, which LeadingValue also reads as
// 0.
bool ZerosOnly(const QString &text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t.count(QLatin1Char('0')) == t.size();
}

} // namespace

QStringList MonthItems()
{
    QStringList items { QStringLiteral("ALL") };
    for (int m = 1; m <= 12; ++m)
        items << Alarm::monthName(m);
    return items;
}

// The weekdays take indexes 1 to 7 and the days of the month follow, day 1 at index 8. DayIndexOf
// and DayOf count on this order.
QStringList DayItems()
{
    QStringList items { QStringLiteral("ALL") };
    for (int k = 1; k <= 7; ++k)
        items << Alarm::weekdayName(k).trimmed();
    for (int d = 1; d <= 31; ++d)
        items << (d < 10 ? QStringLiteral("  ") : QString()) + Alarm::dayText(d).trimmed();
    return items;
}

// Indexes 1 to 5 count from the start of the month and 6 to 10 from its end, as OrderIndexOf and
// OrderOf expect.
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
    // Hour h lands at index h + 1: hour 0 is "12 AM" at index 1, hour 13 is "01 PM" at index 14.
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
    // Sheet n lands at index n + 1, behind the two fixed items; ShowIndexOf uses the same offset.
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

int MonthIndexOf(std::optional<int> month)
{
    const int m = month.value_or(0);
    return m <= 12 ? m : -1;
}

int DayIndexOf(Alarm::Day day)
{
    switch (day.kind) {
    case Alarm::Day::Kind::Every:
        return 0;
    case Alarm::Day::Kind::Weekday:
        return day.number;
    case Alarm::Day::Kind::OfMonth:
        break;
    }
    return day.number >= 1 && day.number <= 31 ? day.number + FirstDayOfMonthItem - 1 : -1;
}

int OrderIndexOf(std::optional<int> order)
{
    if (!order)
        return 0;
    if (*order >= 1 && *order <= 5)
        return *order;
    // Order -1 gives index 6 and -5 gives index 10.
    if (*order <= -1 && *order >= -5)
        return 5 - *order;
    return -1;
}

int HourIndexOf(std::optional<int> hour)
{
    return hour ? *hour + 1 : 0;
}

// Finds the hour item for typed text, complete or not. The index now shown matters only for a bare
// number that could be morning or afternoon.
int TypedHourIndex(const QString &typed, int shown)
{
    const QString t = typed.trimmed().toUpper();
    if (t.isEmpty())
        return -1;
    // Any beginning of "ALL" will do, so "A" alone means every hour. Empty text has to be turned
    // away first, because every string starts with it.
    if (QStringLiteral("ALL").startsWith(t))
        return 0;
    qsizetype digits = 0;
    while (digits < t.size() && t[digits] >= u'0' && t[digits] <= u'9')
        ++digits;
    if (digits == 0 || digits > 2)
        return -1;
    const int n = t.left(digits).toInt();
    const QString half = t.mid(digits).trimmed();
    if (half.isEmpty()) {
        // 0 and 13 to 23 fit only a 24-hour clock, so they name one hour: 15 gives index 16.
        if (n == 0 || (n > 12 && n < 24))
            return HourIndexOf(n);
        if (n > 12)
            return -1;
        // A bare 1 to 12 fits two hours. "3" stays at index 16 when 03 PM is shown and otherwise
        // gives index 4, 03 AM. The remainder turns 12 into 0, so 12 AM is hour 0 and 12 PM is
        // hour 12.
        const int morning = HourIndexOf(n % 12);
        const int afternoon = HourIndexOf(n % 12 + 12);
        return shown == afternoon ? afternoon : morning;
    }
    // Once something follows the digits, only the 12-hour clock counts: "0 AM" and "15 PM" are
    // refused.
    if (n < 1 || n > 12)
        return -1;
    if (QStringLiteral("AM").startsWith(half))
        return HourIndexOf(n % 12);
    if (QStringLiteral("PM").startsWith(half))
        return HourIndexOf(n % 12 + 12);
    return -1;
}

int MinuteIndexOf(std::optional<int> minute)
{
    if (!minute)
        return 0;
    return *minute <= 59 ? *minute + 1 : -1;
}

int ShowIndexOf(const Alarm &alarm, int itemCount)
{
    int index = 1; // a message, or a field that reads as no sheet
    if (alarm.shows() == Alarm::Shows::Nothing)
        index = 0;
    else if (alarm.shows() == Alarm::Shows::Sheet)
        index = alarm.sheet() + 1;
    // A sheet past the end of the list has no item, so it gives -1.
    return index < itemCount ? index : -1;
}

Alarm::Day DayOf(int index)
{
    if (IsWeekdayItem(index))
        return Alarm::Day::weekday(index);
    if (IsDayOfMonthItem(index))
        return Alarm::Day::ofMonth(index - FirstDayOfMonthItem + 1);
    // Index 0 and any index outside both ranges, -1 included, mean every day.
    return Alarm::Day::every();
}

std::optional<int> OrderOf(int index)
{
    if (index >= 1 && index <= 5)
        return index;
    // The inverse of OrderIndexOf: index 6 gives -1, index 10 gives -5.
    if (index >= 6 && index <= 10)
        return -(index - 5);
    return std::nullopt;
}

QString CounterCaption(std::optional<int> counter)
{
    if (!counter)
        return NoCounter;
    return QLatin1Char(' ') + Alarm::counterText(*counter).trimmed() + QLatin1Char(' ');
}

QString RepeatButtonCaption(std::optional<int> countValue, std::optional<Alarm::Unit> unitValue)
{
    // A missing unit does not equal None, so it passes on and is shown as asterisks, like a
    // missing count.
    if (unitValue == Alarm::Unit::None)
        return RepeatButtonPlain;
    const QString count = countValue ? QString::number(*countValue) : QStringLiteral("****");
    QString unit = QStringLiteral("*******");
    if (unitValue) {
        // A unit the layout does not know reads as the list's first item.
        const int u = int(*unitValue);
        unit = u < unitNames.size() ? unitNames[u] : unitNames[0];
    }
    // A count of 1 takes the singular by dropping the last letter: "Hours" becomes "Hour".
    if (count == QLatin1String("1"))
        return QStringLiteral("R&epeat Every ") + unit.chopped(1) + QStringLiteral("...");
    return QStringLiteral("R&epeat Every ") + count + QLatin1Char(' ') + unit
        + QStringLiteral("...");
}

QString YearFieldFor(const QString &typed, int presentYear)
{
    // With 2024 as the present year, century is 20 and p2 is 24: typed 24 to 99 give 2024 to 2099,
    // 1 to 23 give 2101 to 2123, and "0" gives 2100.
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
        // The sign comes before the padded digits and counts towards the four characters: -5 gives
        // "-005", 150 gives "150 " and 12345 is cut to "1234".
        const QString text = r < 0 ? QLatin1Char('-') + magnitude : magnitude;
        return (text + QLatin1Char(' ')).left(4);
    };
    // A year is written in four digits, as long as it has no more.
    const auto year = [&](double value) {
        const long long r = std::llround(value);
        return r <= 9999 ? digits(r, 4) : written(value);
    };
    if (v == 0)
        return ZerosOnly(typed) ? year(100 * century + 100) : QStringLiteral("ALL ");
    // Two digits name a year of the hundred that begins with the present one.
    if (v >= 1 && v <= p2 - 1)
        return year(100 * century + 100 + v);
    if (v >= p2 && v <= 99)
        return year(100 * century + v);
    return written(v);
}

// True for text without a number too, such as "ALL", but not for an empty field.
bool ReadsAsZero(const QString &typed)
{
    return !typed.isEmpty() && LeadingValue(typed) == 0;
}

void BringLinesUpToDate(AlarmTable &table, const QStringList &captions)
{
    for (AlarmList &list : table.columns) {
        for (Alarm &alarm : list) {
            if (alarm.shows() == Alarm::Shows::Sheet) {
                const int n = alarm.sheet();
                // Sheet numbers start at 1, so the last valid one equals the number of captions.
                // An alarm pointing past it is turned to its message, since there is no caption to
                // give it.
                if (n > captions.size())
                    alarm.showMessage();
                else
                    alarm.setSheetCaption(captions[n - 1]);
            }
            alarm.markRepeat();
        }
    }
}

// Date, time and order are left out of the comparison, so an alarm that differs from the new one
// only in when it rings still counts as the same.
bool SameAsNewAlarm(const Alarm &alarm, const Alarm &newAlarm)
{
    return alarm.status() == newAlarm.status() && alarm.shows() == newAlarm.shows()
        && alarm.message() == newAlarm.message() && alarm.startFile() == newAlarm.startFile()
        && alarm.counter() == newAlarm.counter() && alarm.repeatCount() == newAlarm.repeatCount()
        && alarm.repeatUnit() == newAlarm.repeatUnit();
}

// Returns the text of the first fault found, or an empty string when the alarm can be accepted;
// the order of the tests decides which one is reported.
QString EditedLineFault(const Alarm &alarm, const QDateTime &now)
{
    // An alarm that is off cannot ring, so a past moment keeps nobody from editing it.
    if (alarm.isActive() && LastMinutePassed(alarm, now))
        return NotInFuture;
    if (alarm.shows() == Alarm::Shows::Nothing && alarm.startFile().isEmpty())
        return NothingToDo;
    const int year = alarm.year().value_or(0);
    const int month = alarm.month().value_or(0);
    const int day = alarm.day().dayOfMonth();
    // 29 February is refused only for a fixed year that is no leap year; with every year chosen it
    // passes, as some years have that day.
    if (year > 0 && !QDate::isLeapYear(year) && month == 2 && day == 29)
        return NoSuchDate;
    if (month == 2 && (day == 30 || day == 31))
        return NoSuchDate;
    if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11))
        return NoSuchDate;
    const Alarm::Day::Kind kind = alarm.day().kind;
    // A repeat needs one definite moment to count from: year, month, hour and minute all set, and
    // a day that names a single date. A weekday does so only with an order, such as the second
    // Sunday.
    if (alarm.repeatUnit() != Alarm::Unit::None
        && (!alarm.year() || !alarm.month() || !alarm.hour() || !alarm.minute()
            || kind == Alarm::Day::Kind::Every
            || (kind == Alarm::Day::Kind::Weekday && !alarm.order())))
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
