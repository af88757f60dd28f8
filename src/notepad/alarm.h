#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace brevix
{

// The numeric value of a field or of a typed number: leading spaces skipped,
// then the decimal digits that follow; 0 when there are none ("ALL", "[",
// "-5"). A run too long for an int saturates.
int NumericValue(QStringView text);

// One alarm of the NotePad: when it rings, what it does then, and the line
// it is stored as.
//
// The line is the alarm's stored form (81 fixed-width characters, then the
// file to start and the message) and what the editor's list shows. An alarm
// keeps the line it was made from: a setter writes the positions of its own
// field, and only when the new value differs from what the line reads as. So
// a line nobody changed goes back into the file exactly as it came, however
// it was written, and a change touches nothing but its field.
//
// Any text makes an alarm; a position past the end of a short line reads as
// a space, and the first setter fills the line to its fixed width.
class Alarm
{
public:
    enum class Status {
        On,
        OnThenOff, // on, and switched off when it next rings
        Off,
        Delayed, // a line of the delayed list
    };
    // The number is the digit of the stored line and the index of the repeat
    // dialog's unit list.
    enum class Unit {
        None = 0,
        Minutes,
        Hours,
        Days,
        Weeks,
        Months,
        Years,
        Unknown, // a digit the layout does not know: it cannot be moved
    };
    struct Day {
        enum class Kind { Every, OfMonth, Weekday };
        Kind kind = Kind::Every;
        // The day of the month (0 when the field holds no number), or the
        // weekday, 1 Sunday .. 7 Saturday.
        int number = 0;
        static Day every() { return {}; }
        static Day ofMonth(int day) { return { Kind::OfMonth, day }; }
        static Day weekday(int k) { return { Kind::Weekday, k }; }
        int dayOfMonth() const { return kind == Kind::OfMonth ? number : 0; }
        int weekdayNumber() const { return kind == Kind::Weekday ? number : 0; }
        bool operator==(const Day &) const = default;
    };
    enum class Shows {
        Nothing, // only the file is started
        Message, // the message, in the alarm window
        Sheet, // a sheet is brought forward
        Unreadable, // a field that is none of these: the window comes up empty
    };

    static constexpr int FixedLength = 81;
    // StartLength and MessageLength have three digits.
    static constexpr int MaxText = 999;

    // The empty alarm: off, every field "ALL", showing nothing.
    Alarm();
    // The alarm a stored line stands for; the line is kept as it is.
    static Alarm fromLine(QString line);
    // A new alarm: on, for the minute of now, showing an empty message.
    static Alarm newAt(const QDateTime &now);

    // The stored line.
    const QString &line() const { return m_line; }
    // Two alarms are the same when their lines are.
    bool operator==(const Alarm &other) const { return m_line == other.m_line; }

    Status status() const { return m_status; }
    // Every alarm but an "OFF" one is examined by the alarm check.
    bool isActive() const { return m_status != Status::Off; }
    bool isDelayed() const { return m_status == Status::Delayed; }
    // Every year when empty; else the year (0 when the field holds no number).
    std::optional<int> year() const { return optional(m_year); }
    // The four characters of the year as written: "ALL ", digits, or what
    // the editor's typing rule left ("150 ").
    QString yearText() const;
    // Every month when empty; else 1..12 (what the field's digits read).
    std::optional<int> month() const { return optional(m_month); }
    Day day() const { return m_day; }
    // Which such weekday of the month: none when empty (every one); n the
    // n-th, -n the n-th from the end; 0 for a damaged order no day satisfies.
    std::optional<int> order() const { return m_hasOrder ? std::optional(m_order) : std::nullopt; }
    // Every hour when empty; else the hour of the 24-hour clock.
    std::optional<int> hour() const { return optional(m_hour); }
    std::optional<int> minute() const { return optional(m_minute); }
    Shows shows() const { return m_shows; }
    // The sheet a Sheet alarm brings forward, 1-based; 0 otherwise.
    int sheet() const { return m_shows == Shows::Sheet ? m_sheet : 0; }
    // The first eight characters of that sheet's caption, as written.
    QString sheetCaption() const;
    // The rings so far; empty where the field is blank (delayed lines).
    std::optional<int> counter() const { return optional(m_counter); }
    int repeatCount() const { return m_repeatCount; }
    Unit repeatUnit() const { return m_unit; }
    QString startFile() const;
    QString message() const;

    void setStatus(Status status);
    // Empty for every year; a year is written in four digits (0..9999).
    void setYear(std::optional<int> year);
    // Four characters as the editor's typing rule gives them.
    void setYearText(QStringView fourChars);
    // Empty (or outside 1..12) for every month.
    void setMonth(std::optional<int> month);
    // A day of the month outside 1..31 or a weekday outside 1..7 is every day.
    void setDay(Day day);
    // Empty for none; n or -n with n from 1 to 9.
    void setOrder(std::optional<int> order);
    // Empty (or outside 0..23) for every hour.
    void setHour(std::optional<int> hour);
    void setMinute(std::optional<int> minute);
    void showNothing();
    // The reference made from the alarm's own message.
    void showMessage();
    void showSheet(int sheet, const QString &caption);
    // A Sheet alarm's number, or its caption's first eight characters, alone.
    void setSheet(int sheet);
    void setSheetCaption(const QString &caption);
    // Empty blanks the field; a count is held to the field's 999,999 and
    // grouped with the separator given, or with the user's.
    void setCounter(std::optional<int> count, QChar groupSeparator = QChar());
    // The count (0..9999), the unit, and the repeat mark to agree with it.
    void setRepeat(int count, Unit unit);
    void setRepeatCount(int count);
    void setRepeatUnit(Unit unit);
    // Only the repeat mark, to agree with the unit: a ring may have left it behind.
    void markRepeat();
    // The two texts hold at most 999 characters each, on one line: a line
    // break would split the stored line, so it becomes a space.
    void setStartFile(const QString &path);
    void setMessage(const QString &message);

    // --- The texts of the fields' values ---------------------------------
    static QString monthName(int month); // "01-Jan." .. "12-Dec."; empty outside 1..12
    static QString weekdayName(int k); // 'Sun. ' .. 'Sat. ', five characters; empty outside 1..7
    static QString dayText(int day); // ' 1st ' .. '31st ', five characters
    static QString orderText(std::optional<int> order); // "    ", " 1st", "-2nd"
    static QString messageReference(const QString &message); // "[" + first 11 + "]", to 12
    static QString sheetReference(int sheet, const QString &caption); // "05) " + 8 of caption
    // n in the "###,##0" pattern, right-aligned in seven characters, with
    // the user's group separator unless one is given.
    static QString counterText(int n, QChar groupSeparator = QChar());
    static QChar userGroupSeparator();

private:
    static constexpr int Every = -1;
    static std::optional<int> optional(int value)
    {
        return value == Every ? std::nullopt : std::optional(value);
    }
    explicit Alarm(QString line);
    void read();
    void put(int pos, QStringView text);
    void rebuildTail(const QString &path, const QString &message);

    QString m_line;
    Status m_status = Status::Off;
    int m_year = Every;
    int m_month = Every;
    Day m_day;
    bool m_hasOrder = false;
    int m_order = 0;
    int m_hour = Every;
    int m_minute = Every;
    Shows m_shows = Shows::Nothing;
    int m_sheet = 0;
    int m_counter = Every;
    int m_repeatCount = 0;
    Unit m_unit = Unit::None;
    int m_startLength = 0;
    int m_messageLength = 0;
};

} // namespace brevix
