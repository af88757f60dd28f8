#pragma once

#include <QDateTime>
#include <QStringView>

#include <cstdint>

namespace brevix
{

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

// True when the date's day of the month satisfies the order: the two
// characters at positions 30-31 of an alarm line ("  ", " n" or "-n").
bool OrdineGiusto(QStringView order, const QDate &date);

// Days of the Gregorian calendar counted from 1 January 1601 (day 1). The
// day of the year is that of the line's own day and month, so a day past a
// month's end counts on into the next months.
std::int64_t DayNumber(int day, int month, int year);

struct CalendarDate {
    int day = 0;
    int month = 0;
    int year = 0;
    bool operator==(const CalendarDate &) const = default;
};
// The date of day number n (n >= 1): the inverse of DayNumber.
CalendarDate AGiuliano(std::int64_t n);

} // namespace brevix
