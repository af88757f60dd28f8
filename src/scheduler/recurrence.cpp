/*
 * Moves a repeating alarm on by one step of its count and unit, and tells whether the last minute
 * an alarm can stand for has gone by. Moments are packed into decimal numbers, year first and
 * minute last, so that comparing two integers compares two times. AdvanceByRepeat lets move change
 * the alarm in place and puts a copy back when the move fails or does not land after now, so the
 * caller gets either a moved alarm or the one it passed in.
 */
#include "recurrence.h"

#include "datekeys.h"
#include "platform/prompter.h"

namespace brevix
{

namespace
{

// YYYYMMDDhhmm of the alarm's own fields; "ALL" and weekdays count as 0.
std::int64_t alarmValue(const Alarm &a)
{
    // 15 March 2024, 09:05 gives 202403150905.
    return std::int64_t(a.year().value_or(0)) * 100000000
        + std::int64_t(a.month().value_or(0)) * 1000000 + std::int64_t(a.day().dayOfMonth()) * 10000
        + std::int64_t(a.hour().value_or(0)) * 100 + a.minute().value_or(0);
}

// The move itself; false where the alarm lacks what the move needs.
bool move(Alarm &a, int c, Alarm::Unit u)
{
    std::int64_t hours = 0;
    switch (u) {
    case Alarm::Unit::Minutes: {
        if (!a.minute())
            return false;
        // Minute 50 plus 25 is 75: the minute becomes 15 and one hour is carried to the shared
        // part below.
        const int s = c + *a.minute();
        hours = s / 60;
        a.setMinute(s % 60);
        break;
    }
    case Alarm::Unit::Hours:
        hours = c;
        break;
    case Alarm::Unit::Days:
        hours = 24 * std::int64_t(c);
        break;
    case Alarm::Unit::Weeks:
        hours = 168 * std::int64_t(c);
        break;
    case Alarm::Unit::Months: {
        const int mo = a.month().value_or(0);
        if (mo == 0)
            return false;
        int s = c + mo;
        int carry = 0;
        if (s >= 13) {
            // Taking off 1 first keeps December in its own year: month 11 plus 13 is 24, which
            // gives month 12 and a carry of one year, not month 0 and two.
            carry = (s - 1) / 12;
            s = (s - 1) % 12 + 1;
        }
        a.setMonth(s);
        if (carry > 0) {
            const int y = a.year().value_or(0);
            if (y == 0 || y + carry > 9999)
                return false;
            a.setYear(y + carry);
        }
        break;
    }
    case Alarm::Unit::Years: {
        const int y = a.year().value_or(0);
        if (y == 0 || y + c > 9999)
            return false;
        a.setYear(y + c);
        break;
    }
    case Alarm::Unit::None:
    case Alarm::Unit::Unknown:
        // A unit the line format does not know cannot be repeated.
        return false;
    }

    // Months, years and minutes that stay within their hour carry nothing further.
    if (hours <= 0)
        return true;

    std::int64_t days = 0;
    // Whole days leave the hour alone, so an alarm with no fixed hour can still move by days or
    // weeks. Otherwise hour 23 plus 2 is 25: hour 1 and one day carried.
    if (hours % 24 != 0) {
        if (!a.hour())
            return false;
        const std::int64_t s = hours + *a.hour();
        days = s / 24;
        a.setHour(int(s % 24));
    } else {
        days = hours / 24;
    }

    if (days > 0) {
        const int dd = a.day().dayOfMonth();
        const int mm = a.month().value_or(0);
        const int yy = a.year().value_or(0);
        // A day can be carried only on a full date; a weekday counts as day 0 and is refused here.
        if (dd == 0 || mm == 0 || yy < 1997)
            return false;
        const CalendarDate next = DateOfDayNumber(DayNumber(dd, mm, yy) + days);
        if (next.year > 9999)
            return false;
        a.setDay(Alarm::Day::ofMonth(next.day));
        a.setMonth(next.month);
        a.setYear(next.year);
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

AdvanceResult AdvanceByRepeat(Alarm &alarm, const QDateTime &now, Prompter &prompter)
{
    const int c = alarm.repeatCount();
    const Alarm::Unit u = alarm.repeatUnit();
    if (c == 0 || u == Alarm::Unit::None)
        return AdvanceResult::NoRepeat;

    // The move writes fields as it goes and may fail halfway, so the copy is the way back.
    const Alarm copy = alarm;
    // Just one step is tried: a 10:00 alarm repeated by 5 minutes at 10:07 would land on 10:05, so
    // it fails.
    if (!move(alarm, c, u) || NowValue(now) >= alarmValue(alarm)) {
        alarm = copy;
        prompter.warn(QStringLiteral("The Current Alarm Can NOT Be Repeated."));
        return AdvanceResult::Failed;
    }
    return AdvanceResult::Moved;
}

bool LastMinutePassed(const Alarm &alarm, const QDateTime &now)
{
    // Open fields take their latest value, and year 10000 keeps an alarm without a year from
    // running out.
    const int y = alarm.year().value_or(10000);
    const int m = alarm.month().value_or(12);
    int d = alarm.day().dayOfMonth();
    // Without a day of the month the month's last day counts; February with no year gets 29.
    if (d == 0)
        d = (m == 2 && y == 10000) ? 29 : DaysInMonth(m, y);
    const int hr = alarm.hour().value_or(23);
    const int mi = alarm.minute().value_or(59);
    const std::int64_t latest = std::int64_t(y) * 100000000 + std::int64_t(m) * 1000000
        + std::int64_t(d) * 10000 + std::int64_t(hr) * 100 + mi;
    return NowValue(now) >= latest;
}

} // namespace brevix
