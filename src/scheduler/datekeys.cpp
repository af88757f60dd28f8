#include "datekeys.h"

namespace brevix {

namespace {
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
    std::int64_t base =
        (365 * std::int64_t(y - 1997) + floorDiv(y - 1996, 4)) * KeyUnitsPerDay;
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
