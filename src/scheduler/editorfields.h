#pragma once

#include "notepad/notepad.h"

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevix
{

// What the alarm editor's field controls show and write. A list item's index
// is what the field codes; the lines are those of the editor's list.

// The items of the field lists.
QStringList MonthItems(); // "ALL", "01-Jan." .. "12-Dec."
QStringList DayItems(); // "ALL", "Sun." .. "Sat.", "  1st" .. "  9th", "10th" .. "31st"
QStringList OrderItems(); // "ALL", "I" .. "V", "Last", "II Last" .. "V Last"
QStringList HourItems(); // "ALL", "12 AM", "01 AM" .. "11 PM": index i is hour i - 1
QStringList MinuteItems(); // "ALL", "00" .. "59": index i is minute i - 1
// "Nothing ...", "Message", then "nn) " and the caption of every sheet in use.
QStringList ShowItems(const QStringList &captions);
inline const QString ShowNothingItem
    = QStringLiteral("Nothing     (It Will Be Impossible to Manually Delay the Alarm!)");
inline const QString ShowMessageItem = QStringLiteral("Message");

constexpr int FirstDayOfMonthItem = 8; // day d is item d + 7
bool IsWeekdayItem(int index);
bool IsDayOfMonthItem(int index);

// The item an alarm's field stands for; -1 for none.
int MonthIndexOf(std::optional<int> month);
int DayIndexOf(Alarm::Day day);
int OrderIndexOf(std::optional<int> order);
int HourIndexOf(std::optional<int> hour);
// The hour item that the keys typed into the hour list spell: "ALL" or a
// start of it; a number of the 12-hour clock, "a" or "am", "p" or "pm" after
// it choosing its half; or an hour of the 24-hour clock ("0", "13" .. "23").
// A number that fits both halves keeps the item shown when the typing began
// where that is one of them, else takes the morning's, the first in the
// list. -1 where the keys spell no hour.
int TypedHourIndex(const QString &typed, int shown);
int MinuteIndexOf(std::optional<int> minute);
int ShowIndexOf(const Alarm &alarm, int itemCount);

// What the field items write.
inline std::optional<int> MonthOf(int index)
{
    return index > 0 ? std::optional(index) : std::nullopt; // 0 is "ALL"
}
Alarm::Day DayOf(int index);
std::optional<int> OrderOf(int index); // 0 none, 1..5 " n", 6..10 "-n"
inline std::optional<int> HourOf(int index)
{
    return index > 0 ? std::optional(index - 1) : std::nullopt;
}
inline std::optional<int> MinuteOf(int index)
{
    return index > 0 ? std::optional(index - 1) : std::nullopt;
}

// The mixed-value markers.
inline const QString MixedYear = QStringLiteral("****");
inline const QString MixedText = QString(80, QLatin1Char('*'));
inline const QString MixedCounter = QStringLiteral(" ****** ");
inline const QString NoCounter = QStringLiteral("  ");

// lblCounter for a counter all selected alarms share: " n ", or "  " for a blank one.
QString CounterCaption(std::optional<int> counter);
// cmdDelay: "R&epeat Alarm(s)..." without a repeat, else "R&epeat Every n Units...";
// an empty count or unit is one the selected alarms do not share.
QString RepeatButtonCaption(std::optional<int> count, std::optional<Alarm::Unit> unit);
inline const QString RepeatButtonPlain = QStringLiteral("R&epeat Alarm(s)...");

// --- Writing ---------------------------------------------------------------

// The four characters of the year field a typed year stands for, in the
// present year: a year within the century's window, "ALL " for no number.
QString YearFieldFor(const QString &typed, int presentYear);
// A typed text that reads as 0 but is not empty: in the delayed list it
// stands for the present year.
bool ReadsAsZero(const QString &typed);

// Every alarm of both lists brought up to date with the sheets in use
// (captions of sheets 1 .. n): references to gone sheets show their message,
// the others take the present caption; the repeat mark agrees with the unit.
void BringLinesUpToDate(AlarmTable &table, const QStringList &captions);

// Add selects every alarm still as Add made it: the same status, what it
// shows and does, no rings and no repeat.
bool SameAsNewAlarm(const Alarm &alarm, const Alarm &newAlarm);

// --- OK's check ------------------------------------------------------------

// Why the alarm cannot be stored, or empty when it can.
QString EditedLineFault(const Alarm &alarm, const QDateTime &now);
inline const QString NotInFuture = QStringLiteral("This Alarm Is NOT in the Future.");
inline const QString NothingToDo
    = QStringLiteral("Select either a File to Start or a Message/Tab to Show or Both of Them.");
inline const QString NoSuchDate = QStringLiteral("This Date Does NOT Exist.");
inline const QString RepeatNeedsExactTime
    = QStringLiteral("Repeated Alarm REQUIRES an Exact Starting Time.");

// The questions of Remove and Reset, for one or more lines.
QString RemoveQuestion(int selected);
QString ResetQuestion(int selected);

} // namespace brevix
