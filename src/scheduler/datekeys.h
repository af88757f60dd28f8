#pragma once

#include "notepad/minutekey.h"

#include <QDate>

#include <cstdint>
#include <optional>

namespace brevix
{

// True when the date's day of the month satisfies an alarm's order: none
// (every day does), n (the n-th seven days of the month) or -n (the n-th
// seven days from its end). An order of 0 is satisfied by no day.
bool OrderMatchesDate(std::optional<int> order, const QDate &date);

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
CalendarDate DateOfDayNumber(std::int64_t n);

} // namespace brevix
