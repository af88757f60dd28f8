#include "datekeys.h"

namespace brevix
{

namespace
{
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
} // namespace

std::int64_t YearBase(int y)
{
    // The leap-day term counts a leap year's extra day from its own 1 January,
    // and the century terms are exact fractions, not whole days: stored keys
    // depend on both.
    std::int64_t base = (365 * std::int64_t(y - 1997) + floorDiv(y - 1996, 4)) * KeyUnitsPerDay;
    if (y > 2000)
        base += -std::int64_t(y - 2000) * 100 + std::int64_t(y - 2000) * 25;
    return base;
}

std::int64_t MinuteKey(const QDate &date, int hour, int minute)
{
    const int y = date.year();
    if (!date.isValid() || y < 1997 || y > 9999)
        return 0;
    return std::int64_t(date.dayOfYear()) * KeyUnitsPerDay + YearBase(y) + 60 * hour + minute;
}

std::int64_t MinuteKey(const QDateTime &t)
{
    return MinuteKey(t.date(), t.time().hour(), t.time().minute());
}

} // namespace brevix

namespace brevix
{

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

bool OrdineGiusto(QStringView order, const QDate &date)
{
    const QChar first = order.size() > 0 ? order[0] : QLatin1Char(' ');
    const QChar second = order.size() > 1 ? order[1] : QLatin1Char(' ');
    if (first == QLatin1Char(' ') && second == QLatin1Char(' '))
        return true;
    const int length = date.daysInMonth();
    const int d = date.day();
    const int n = second.isDigit() && second.unicode() < 128 ? second.unicode() - '0' : 0;
    if (first != QLatin1Char(' '))
        return length - 7 * n + 1 <= d && d <= length - 7 * n + 7;
    return 7 * n - 6 <= d && d <= 7 * n;
}

std::int64_t DayNumber(int day, int month, int year)
{
    const std::int64_t k = year - 1601;
    return 365 * k + floorDiv(k, 4) - floorDiv(k, 100) + floorDiv(k, 400)
        + DaysBeforeMonth(month, year) + day;
}

CalendarDate AGiuliano(std::int64_t n)
{
    std::int64_t a = n - 1;
    std::int64_t q = floorDiv(a, 146097);
    std::int64_t year = 1601 + 400 * q;
    a -= 146097 * q;
    q = a / 36524;
    if (q == 4)
        q = 3;
    year += 100 * q;
    a -= 36524 * q;
    q = a / 1461;
    year += 4 * q;
    a -= 1461 * q;
    q = a / 365;
    if (q == 4)
        q = 3;
    year += q;
    const int e = int(a - 365 * q + 1);
    const int y = int(year);
    const int x = IsLeapYear(y) ? 1 : 0;
    static const int before[] = { 334, 304, 273, 243, 212, 181, 151, 120, 90, 59 };
    for (int i = 0; i < 10; ++i)
        if (e > before[i] + x)
            return { e - before[i] - x, 12 - i, y };
    if (e >= 32)
        return { e - 31, 2, y };
    return { e, 1, y };
}

} // namespace brevix
