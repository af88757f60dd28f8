#pragma once

#include <QDateTime>

#include <cstdint>

namespace brevix {

// A MinuteKey is a fixed-point number with four decimals, held as a count of
// ten-thousandths: the integer part counts days, the fraction is the minute of
// the day / 10000. Defined for the years 1997 to 9999, 0 for any other.
constexpr std::int64_t KeyUnitsPerDay = 10000;

// Key of day 0 of year y, in ten-thousandths.
std::int64_t YearBase(int y);
std::int64_t MinuteKey(const QDate &date, int hour, int minute);
std::int64_t MinuteKey(const QDateTime &t);

} // namespace brevix
