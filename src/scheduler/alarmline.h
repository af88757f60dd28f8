#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace brevix
{

// An alarm line: 81 fixed-width characters, then StartFile and Message.
// Positions in this API are 1-based, as the layout of the line names them.
// Every reader takes a line of any length: a position past the end reads as
// a space, so a damaged line can never make a reader look outside it.
namespace alarmline
{

constexpr int FixedLength = 81;
// StartLength and MessageLength have three digits.
constexpr int MaxTailText = 999;

// The numeric value of a field: leading spaces skipped, then the decimal
// digits that follow; 0 when there are none ("ALL", "[", "*", "-").
int NumericValue(QStringView text);

// The characters at positions pos .. pos + width - 1, padded with spaces
// where the line is shorter.
QString Field(const QString &line, int pos, int width);
QChar At(const QString &line, int pos);
int FieldValue(const QString &line, int pos, int width);

// --- Texts of the field values -------------------------------------------

QString MonthName(int month); // "01-Jan." .. "12-Dec."; empty outside 1..12
QString DayValue(int day); // ' 1st ' .. '31st ', five characters
QString WeekdayName(int k); // 1 Sunday .. 7 Saturday: 'Sun. ' .. 'Sat. ', five characters
QString OrderValue(int index); // 0 "    ", 1..5 " 1st".." 5th", 6..10 "-1st".."-5th"
QString ShowNothing(); // "Nothing     "
QString MessageReference(const QString &message); // "[" + first 11 + "]", to 12
QString SheetReference(int sheet, const QString &caption); // "05) " + 8 of caption
// n in the "###,##0" pattern, right-aligned in seven characters. The
// separator is the user's group separator unless one is given.
QString FormatCounter(int n, QChar groupSeparator = QChar());
QChar UserGroupSeparator();

// --- Readers ---------------------------------------------------------------

bool IsOff(const QString &line); // first three characters "OFF"
bool IsActive(const QString &line); // " ON", " ON/OFF", "Delayed"
bool IsDelayed(const QString &line); // begins with "Delayed"
bool OffAfterRing(const QString &line); // positions 4-7 are "/OFF"

bool YearIsAll(const QString &line);
int Year(const QString &line); // 0 for "ALL "
bool MonthIsAll(const QString &line);
int Month(const QString &line); // 0 for "ALL"
bool DayIsAll(const QString &line);
int DayOfMonth(const QString &line); // 0 for "ALL" and weekday names
QString DayName(const QString &line); // positions 25-29 without surrounding spaces
int WeekdayNumber(const QString &line); // 1 Sunday .. 7 Saturday, 0 when Day is no weekday
QString Order(const QString &line); // positions 30-31
bool HourIsAll(const QString &line);
int Hour12(const QString &line); // numeric value of 36-37
bool IsPM(const QString &line);
int Hour24(const QString &line); // (hour mod 12) + 12 for PM
QString HourText(const QString &line); // "08 AM", "12 PM" or "ALL"
bool MinuteIsAll(const QString &line);
int Minute(const QString &line);

enum class ShowForm { Nothing, Message, Sheet, Other };
ShowForm Show(const QString &line);
int ShowSheet(const QString &line); // numeric value of 47-48

int Counter(const QString &line); // 60-62 then 64-66, the separator skipped
int StartLength(const QString &line);
int MessageLength(const QString &line);
int RepeatCount(const QString &line);
QChar RepeatUnit(const QString &line); // 'N' or '1'..'6' (position 81)
int RepeatUnitValue(const QString &line); // numeric value of position 81
QString StartFile(const QString &line);
QString Message(const QString &line);

// --- Writers: each replaces its own positions and nothing else -------------
// A line shorter than 81 characters is first filled with spaces to 81.

void SetStatusOn(QString &line, bool on); // 1-3
void SetOffAfterRing(QString &line, bool off); // 4-7, only on " ON" lines
void SwitchOffAfterRing(QString &line); // 1-7 "OFF    "
void MakeDelayed(QString &line); // 1-7 "Delayed"
void SetYear(QString &line, QStringView fourChars); // 9-12, "ALL " or the year's text
void SetYearNumber(QString &line, int year); // 9-12, four digits; 0 gives "ALL "
void SetMonth(QString &line, int month); // 15-24, 0 gives "ALL"
void SetDay(QString &line, QStringView value); // 25-29, filled to 5
void SetOrder(QString &line, QStringView value); // 30-33
void SetHour(QString &line, int hour24); // 35-38 and 43-44; -1 gives "ALL:"
void SetMinute(QString &line, int minute); // 38-41; -1 gives ":ALL"
void SetShow(QString &line, QStringView twelve); // 47-58
void SetCounter(QString &line, int n, QChar groupSeparator = QChar()); // 60-66
void BlankCounter(QString &line); // 60-66 seven spaces (delayed lines)
void SetRepeat(QString &line, int count, QChar unit); // 77-80, 81 and RepeatMark 68
void SetRepeatMark(QString &line); // 68 to agree with RepeatUnit
// Rebuild the tail. Texts are held to 999 characters, and a line break
// (which would split the stored line in two) becomes a space.
void SetStartFile(QString &line, const QString &path);
void SetMessage(QString &line, const QString &message);

// --- Standard lines --------------------------------------------------------

// Positions 1-45 of a new alarm for the minute of now.
QString NewLineHead(const QDateTime &now);
// Add in the editor: an active alarm for the minute of now showing an empty message.
QString NewAlarmLine(const QDateTime &now);
// Paste with nothing selected.
QString EmptyAlarmLine();

// --- The list --------------------------------------------------------------

// Case-insensitive order by whole text.
bool LineLess(const QString &a, const QString &b);
void SortLines(QStringList &lines);
// Inserts at the sorted place (after equal lines) and returns the index.
int InsertSorted(QStringList &lines, const QString &line);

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

} // namespace alarmline
} // namespace brevix
