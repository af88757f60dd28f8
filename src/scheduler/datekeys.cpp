/*
 * Does calendar arithmetic in whole numbers: it tests a day against a week counted from either end
 * of its month, and converts dates to a running day count and back.
 */
#include "datekeys.h"

#include <cstdlib>

namespace brevix
{

bool OrderMatchesDate(std::optional<int> order, const QDate &date)
{
    if (!order)
        return true;
    const int length = date.daysInMonth();
    const int d = date.day();
    const int n = std::abs(*order);
    // In a 31-day month, order -1 covers days 25 to 31.
    if (*order < 0)
        return length - 7 * n + 1 <= d && d <= length - 7 * n + 7;
    return 7 * n - 6 <= d && d <= 7 * n;
}

std::int64_t DayNumber(int day, int month, int year)
{
    const std::int64_t k = year - 1601;
    return 365 * k + FloorDiv(k, 4) - FloorDiv(k, 100) + FloorDiv(k, 400)
        + DaysBeforeMonth(month, year) + day;
}

CalendarDate DateOfDayNumber(std::int64_t n)
{
    std::int64_t a = n - 1;
    std::int64_t q = FloorDiv(a, 146097);
    std::int64_t year = 1601 + 400 * q;
    a -= 146097 * q;
    q = a / 36524;
    // The last day of a 400-year block gives 146096 / 36524 = 4, but it still belongs to the
    // fourth century, index 3.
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
