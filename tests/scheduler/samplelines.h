#pragma once

// Alarms the scheduler's tests build their cases from.

#include "notepad/alarm.h"

#include <QDateTime>
#include <QString>

namespace brevix::test
{

inline QDateTime at(int y, int mo, int d, int h, int mi, int sec = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, sec));
}

// The characters of a stored line at pos .. pos + width - 1, 1-based as the
// layout names them; spaces past its end.
inline QString Field(const QString &line, int pos, int width)
{
    return line.mid(pos - 1, width).leftJustified(width, QLatin1Char(' '));
}
inline QString Field(const Alarm &alarm, int pos, int width)
{
    return Field(alarm.line(), pos, width);
}
inline QChar At(const QString &line, int pos)
{
    return Field(line, pos, 1).at(0);
}
inline QChar At(const Alarm &alarm, int pos)
{
    return At(alarm.line(), pos);
}

// The rings an alarm counted; -1 where its counter is blank.
inline int Counter(const Alarm &alarm)
{
    return alarm.counter().value_or(-1);
}

// An alarm showing `message` every day at hour:minute (-1 for "ALL").
inline Alarm daily(int hour, int minute, const QString &message = QStringLiteral("Wake"))
{
    Alarm a = Alarm::newAt(at(2024, 1, 1, 0, 0));
    a.setYear(std::nullopt);
    a.setMonth(std::nullopt);
    a.setDay(Alarm::Day::every());
    a.setHour(hour);
    a.setMinute(minute);
    a.setMessage(message);
    return a;
}

// A one-time alarm at t showing `message`.
inline Alarm exact(const QDateTime &t, const QString &message = QStringLiteral("Once"))
{
    Alarm a = Alarm::newAt(t);
    a.setMessage(message);
    return a;
}

} // namespace brevix::test
