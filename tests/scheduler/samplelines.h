#pragma once

// Alarm lines the scheduler's tests build their cases from.

#include "scheduler/alarmline.h"

#include <QDateTime>
#include <QString>

namespace brevix::test
{

inline QDateTime at(int y, int mo, int d, int h, int mi, int sec = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, sec));
}

// An alarm showing `message` every day at hour:minute (-1 for "ALL").
inline QString daily(int hour, int minute, const QString &message = QStringLiteral("Wake"))
{
    using namespace alarmline;
    QString line = NewAlarmLine(at(2024, 1, 1, 0, 0));
    SetYear(line, u"ALL ");
    SetMonth(line, 0);
    SetDay(line, u"ALL");
    SetHour(line, hour);
    SetMinute(line, minute);
    SetMessage(line, message);
    return line;
}

// A one-time alarm at t showing `message`.
inline QString exact(const QDateTime &t, const QString &message = QStringLiteral("Once"))
{
    QString line = alarmline::NewAlarmLine(t);
    alarmline::SetMessage(line, message);
    return line;
}

} // namespace brevix::test
