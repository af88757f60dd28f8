#pragma once

#include <QObject>

class QSocketNotifier;
class QTimer;

namespace brevix
{

// The start of the wall-clock minute after the moment, in ms since the epoch.
qint64 NextMinuteStart(qint64 msecsSinceEpoch);

// The kernel's wall-clock timer (a timerfd on CLOCK_REALTIME), as system
// calls a test can stand in for.
class WallTimerSystem
{
public:
    enum class Read { Nothing, Expired, ClockChanged };
    virtual ~WallTimerSystem() = default;
    // A descriptor that becomes readable when the timer is due, or -1.
    virtual int create();
    // Due at the moment (ms since the epoch) by the wall clock, and cancelled
    // when the clock is set; at 0, disarmed.
    virtual bool armAt(int fd, qint64 msecsSinceEpoch);
    virtual Read read(int fd);
    virtual void close(int fd);
};

// Sleeps until a moment of the wall clock. On Linux the kernel wakes it at
// that moment whatever happened meanwhile, and at once when the clock is set
// or the machine resumes (woke(true)); elsewhere a plain timer counts down.
class MinuteSleeper : public QObject
{
    Q_OBJECT
public:
    // system: the kernel's own when null.
    explicit MinuteSleeper(WallTimerSystem *system = nullptr, QObject *parent = nullptr);
    ~MinuteSleeper() override;

    void sleepUntil(qint64 msecsSinceEpoch);
    void cancel();
    bool sleeping() const { return m_sleeping; }
    // The kernel's wall-clock timer is used (false: the plain timer).
    bool onWallClock() const { return m_fd >= 0; }

signals:
    // The moment has come, or the clock was set (the owner checks at once
    // and sleeps again).
    void woke(bool clockChanged);

private:
    void makeTimer();
    void onReadable();

    WallTimerSystem m_kernel;
    WallTimerSystem &m_system;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_timer = nullptr;
    bool m_sleeping = false;
};

} // namespace brevix
