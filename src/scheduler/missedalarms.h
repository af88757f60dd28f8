#pragma once

#include "notepad/notepad.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <cstdint>

namespace brevix
{

// An alarm whose minute passed unchecked, and the first such minute.
struct MissedAlarm {
    Alarm alarm;
    QDateTime due;
    bool operator==(const MissedAlarm &) const = default;
};

struct MissedAlarms {
    QList<MissedAlarm> listed; // the first 20, earliest first
    int more = 0; // those left out
    bool isEmpty() const { return listed.isEmpty(); }
};

// The alarms of both lists whose minutes passed after lastCheck and up to now
// without ringing: those the late rule does not ring at now, since their
// pattern resolved on the present date falls outside the interval (a daily
// 23:00 alarm whose minute passed while Brevix was not running). Only the last
// 366 days are looked at.
MissedAlarms FindMissedAlarms(const AlarmList &ordinary, const AlarmList &delayed,
    std::int64_t lastCheck, const QDateTime &now);

// The information box that lists them, and its caption.
inline const QString MissedAlarmsCaption = QStringLiteral("Brevix Alarm!");
QString MissedAlarmsText(const MissedAlarms &missed, const QLocale &locale);

// The local minute a MinuteKey stands for; invalid outside 1997 to 9999.
QDateTime MomentOfKey(std::int64_t key);

} // namespace brevix
