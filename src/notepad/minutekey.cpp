#include "minutekey.h"

namespace brevix
{

std::int64_t YearBase(int y)
{
    // The leap-day term counts a leap year's extra day from its own 1 January,
    // and the century terms are exact fractions, not whole days: stored keys
    // depend on both.
    std::int64_t base = (365 * std::int64_t(y - 1997) + FloorDiv(y - 1996, 4)) * KeyUnitsPerDay;
    if (y > 2000)
        base += -std::int64_t(y - 2000) * 100 + std::int64_t(y - 2000) * 25;
    return base;
}

std::int64_t MinuteKey(const QDate &date, int hour, int minute)
{
    const int y = date.year();
    if (!date.isValid() || y < 1997 || y > 9999)
        return 0;
    return std::int64_t(date.dayOfYear()) * KeyUnitsPerDay + YearBase(y) + 60 * std::int64_t(hour)
        + minute;
}

std::int64_t MinuteKey(const QDateTime &t)
{
    return MinuteKey(t.date(), t.time().hour(), t.time().minute());
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year)
{
    switch (month) {
    case 2:
        return IsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

int DaysBeforeMonth(int month, int year)
{
    int days = 0;
    for (int k = 1; k < month; ++k)
        days += DaysInMonth((k - 1) % 12 + 1, year + (k - 1) / 12);
    return days;
}

} // namespace brevix
