/*
 * Moves a repeating alarm line to its next occurrence by rewriting its fields in place, and tells
 * whether a line has run out of future minutes. AdvanceByRepeat lets move do the arithmetic and
 * then checks the outcome against the present; if either step fails it puts the old line back.
 * Moments are compared as whole numbers with the year in front, as NowValue and lineValue build
 * them.
 */
#include "recurrence.h"

#include "alarmline.h"
#include "datekeys.h"
#include "platform/prompter.h"

namespace brevix
{

using namespace alarmline;

namespace
{

// YYYYMMDDhhmm of the line's own fields; "ALL" and weekdays count as 0.
std::int64_t lineValue(const QString &line)
{
    return std::int64_t(Year(line)) * 100000000 + std::int64_t(Month(line)) * 1000000
        + std::int64_t(DayOfMonth(line)) * 10000 + std::int64_t(Hour24(line)) * 100 + Minute(line);
}

// The move itself; false where the line lacks what the move needs.
bool move(QString &line, int c, QChar u)
{
    std::int64_t hours = 0;
    switch (u.unicode()) {
    case '1': {
        const int m = Minute(line);
        // Minute 0 may be a real 00 or no number at all, so the text itself decides; without a
        // definite minute nothing can be added.
        if (m == 0 && Field(line, 39, 2) != QLatin1String("00"))
            return false;
        const int s = c + m;
        // With minute 45 and a count of 90, s is 135: minute 15 is written and 2 hours go on to
        // the code below.
        hours = s / 60;
        line.replace(38, 2, QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0')));
        break;
    }
    case '2':
        hours = c;
        break;
    case '3':
        hours = 24 * std::int64_t(c);
        break;
    case '4':
        hours = 168 * std::int64_t(c);
        break;
    case '5': {
        const int mo = Month(line);
        if (mo == 0)
            return false;
        int s = c + mo;
        int carry = 0;
        // November plus 3 months makes 14, which gives carry 1 and February.
        if (s >= 13) {
            carry = (s - 1) / 12;
            s = (s - 1) % 12 + 1;
        }
        // Only positions 15-23: position 24 stays as it was.
        line.replace(14, 9, MonthName(s).leftJustified(9, QLatin1Char(' ')));
        if (carry > 0) {
            const int y = Year(line);
            if (y == 0 || y + carry > 9999)
                return false;
            SetYearNumber(line, y + carry);
        }
        break;
    }
    case '6': {
        const int y = Year(line);
        if (y == 0 || y + c > 9999)
            return false;
        SetYearNumber(line, y + c);
        break;
    }
    default:
        // A unit the line format does not know cannot be repeated.
        return false;
    }

    if (hours <= 0)
        return true;

    std::int64_t days = 0;
    // Whole days leave the clock alone, so the hour field is not needed then.
    if (hours % 24 != 0) {
        const int hr = Hour12(line);
        if (hr == 0)
            return false;
        // The remainder turns 12 into 0, so 12 AM is hour 0. 11 PM plus 2 hours makes 2 + 11 + 12
        // = 25: one day on, at 01 AM.
        std::int64_t s = hours + hr % 12 + (IsPM(line) ? 12 : 0);
        days = s / 24;
        s %= 24;
        // Positions 36-37 and the half only; the rest of the hour field stays.
        const int h12 = s % 12 == 0 ? 12 : int(s % 12);
        line.replace(35, 2, QStringLiteral("%1").arg(h12, 2, 10, QLatin1Char('0')));
        line.replace(42, 2, s < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    } else {
        days = hours / 24;
    }

    if (days > 0) {
        const int dd = DayOfMonth(line);
        const int mm = Month(line);
        const int yy = Year(line);
        if (dd == 0 || mm == 0 || yy < 1997)
            return false;
        const CalendarDate next = DateOfDayNumber(DayNumber(dd, mm, yy) + days);
        if (next.year > 9999)
            return false;
        SetDay(line, DayValue(next.day));
        line.replace(14, 9, MonthName(next.month).leftJustified(9, QLatin1Char(' ')));
        SetYearNumber(line, next.year);
    }
    return true;
}

} // namespace

std::int64_t NowValue(const QDateTime &now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    return std::int64_t(d.year()) * 100000000 + std::int64_t(d.month()) * 1000000
        + std::int64_t(d.day()) * 10000 + std::int64_t(t.hour()) * 100 + t.minute();
}

AdvanceResult AdvanceByRepeat(QString &line, const QDateTime &now, Prompter &prompter)
{
    const int c = RepeatCount(line);
    const QChar u = RepeatUnit(line);
    if (c == 0 || u == QLatin1Char('N'))
        return AdvanceResult::NoRepeat;

    const QString copy = line;
    // The move may have rewritten some fields before it gave up, so the copy restores the whole
    // line. The line is moved once only: a daily alarm three days old still lies in the past
    // afterwards and fails.
    if (!move(line, c, u) || NowValue(now) >= lineValue(line)) {
        line = copy;
        prompter.warn(QStringLiteral("The Current Alarm Can NOT Be Repeated."));
        return AdvanceResult::Failed;
    }
    return AdvanceResult::Moved;
}

bool LastMinutePassed(const QString &line, const QDateTime &now)
{
    // 10000 lies above a four-digit present year, so a line with year ALL does not count as
    // passed.
    const int y = YearIsAll(line) ? 10000 : Year(line);
    const int m = MonthIsAll(line) ? 12 : Month(line);
    int d = DayOfMonth(line);
    // A weekday or ALL stands for the month's last day, the latest it could be.
    if (d == 0)
        d = (m == 2 && y == 10000) ? 29 : DaysInMonth(m, y);
    const int hr = HourIsAll(line) ? 23 : Hour24(line);
    const int mi = MinuteIsAll(line) ? 59 : Minute(line);
    const std::int64_t latest = std::int64_t(y) * 100000000 + std::int64_t(m) * 1000000
        + std::int64_t(d) * 10000 + std::int64_t(hr) * 100 + mi;
    return NowValue(now) >= latest;
}

} // namespace brevix
