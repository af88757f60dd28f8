#pragma once

#include "notepad/notepad.h"

#include <QString>

namespace brevix
{

// The alarm editor's list of alarms: their order, the title row above them,
// and how many it takes.

// Case-insensitive order by whole line: " ON" lines first, then by year,
// month, day and the rest.
bool AlarmLess(const Alarm &a, const Alarm &b);
void SortAlarms(AlarmList &alarms);
// Inserts at the sorted place (after equal lines) and returns the index.
int InsertSorted(AlarmList &alarms, const Alarm &alarm);

// The editor's title row: each title stands over its field when drawn in a
// fixed-pitch font above the lines.
inline const QString ListHeader
    = QStringLiteral("Status  Year  Month     Day       Time       Show          Counter R.");
// A line as a screen reader says it: each visible field after its column
// title, blank fields left out ("Status ON, Year ALL, Month 05-May., ...").
QString SpokenLine(const QString &line);

// The 2,001-line limit.
bool CanAdd(int count); // Add: at most 2,000 lines before it
bool CanPasteNew(int count); // Paste without a selection: below 2,001
inline const QString TooManyAlarms = QStringLiteral("You Can NOT Set More Than 2,001 Alarms.");

} // namespace brevix
