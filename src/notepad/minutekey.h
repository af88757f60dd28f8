#pragma once

#include <QDateTime>

#include <cstdint>

namespace brevix
{

// Division that rounds toward minus infinity, as the calendar terms need.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// A MinuteKey is a fixed-point number with four decimals, held as a count of
// ten-thousandths: the integer part counts days, the fraction is the minute of
// the day / 10000. Defined for the years 1997 to 9999, 0 for any other.
constexpr std::int64_t KeyUnitsPerDay = 10000;

// Key of day 0 of year y, in ten-thousandths.
std::int64_t YearBase(int y);
std::int64_t MinuteKey(const QDate &date, int hour, int minute);
std::int64_t MinuteKey(const QDateTime &t);

bool IsLeapYear(int year);
// Days of month 1..12 of a year; 31 for any other month number.
int DaysInMonth(int month, int year);
// Days of the year before the first day of month m. Month numbers past 12
// run on into the following years, as a day past a month's end does.
int DaysBeforeMonth(int month, int year);

} // namespace brevix
