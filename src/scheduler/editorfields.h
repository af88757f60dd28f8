#pragma once

#include "notepad/notepad.h"

#include <QChar>
#include <QDateTime>
#include <QList>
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

// --- The common value of the selected lines --------------------------------

// The text at positions pos .. pos + width - 1 when every line of rows has
// it; none when they differ or rows is empty.
std::optional<QString> CommonField(
    const QStringList &lines, const QList<int> &rows, int pos, int width);
std::optional<QString> CommonMessage(const QStringList &lines, const QList<int> &rows);
std::optional<QString> CommonStartFile(const QStringList &lines, const QList<int> &rows);
std::optional<QString> CommonHourText(const QStringList &lines, const QList<int> &rows);

// The item a common field stands for; -1 for none.
int MonthIndexOf(const QString &field); // positions 15-23
int DayIndexOf(const QString &field); // positions 25-29
int OrderIndexOf(const QString &field); // positions 30-33
int HourIndexOf(const QString &hourText); // "08 AM", "ALL"
int MinuteIndexOf(const QString &field); // positions 39-41
int ShowIndexOf(const QString &field, int itemCount); // positions 47-58

// What the field items write.
QString DayFieldOf(int index); // positions 25-29
inline int HourOf(int index)
{
    return index - 1; // -1 for "ALL"
}
inline int MinuteOf(int index)
{
    return index - 1;
}

// The mixed-value markers.
inline const QString MixedYear = QStringLiteral("****");
inline const QString MixedText = QString(80, QLatin1Char('*'));
inline const QString MixedCounter = QStringLiteral(" ****** ");
inline const QString NoCounter = QStringLiteral("  ");

// lblCounter: " n " for a common Counter, the marker otherwise.
QString CounterCaption(const std::optional<QString> &counter);
// cmdDelay: "R&epeat Alarm(s)..." without a repeat, else "R&epeat Every n Units...".
QString RepeatButtonCaption(
    const std::optional<QString> &countField, const std::optional<QString> &unitField);
inline const QString RepeatButtonPlain = QStringLiteral("R&epeat Alarm(s)...");

// --- Writing ---------------------------------------------------------------

// The four characters of positions 9-12 a typed year stands for, in the
// present year: a year within the century's window, "ALL " for no number.
QString YearFieldFor(const QString &typed, int presentYear);
// A typed text that reads as 0 but is not empty: in the delayed list it
// stands for the present year.
bool ReadsAsZero(const QString &typed);

// Every line of both lists brought up to date with the sheets in use
// (captions of sheets 1 .. n): references to gone sheets show their message,
// the others take the present caption; RepeatMark agrees with RepeatUnit.
void BringLinesUpToDate(AlarmTable &table, const QStringList &captions);

// Add selects every line still exactly as Add made it.
bool SameAsNewLine(const QString &line, const QString &newLine);

// --- OK's check ------------------------------------------------------------

// Why the line cannot be stored, or empty when it can.
QString EditedLineFault(const QString &line, const QDateTime &now);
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
