#pragma once

#include <QDateTime>

namespace brevix
{

// Local time, the only way the program reads the clock.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Whole minutes since the epoch. Unlike the local time it needs no look at
    // the time zone (which the system keeps in a file), so it is cheap to
    // read at every tick: a local minute changes only when this one does.
    virtual qint64 epochMinute() const { return now().toSecsSinceEpoch() / 60; }
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 epochMinute() const override { return QDateTime::currentSecsSinceEpoch() / 60; }
};

} // namespace brevix
