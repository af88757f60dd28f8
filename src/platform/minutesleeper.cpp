/*
 * Turns a wall-clock moment into one woke() signal, through a timerfd on Linux or a QTimer
 * elsewhere. sleepUntil() arms the timer; when the descriptor becomes readable, the notifier calls
 * onReadable(), which reads it and emits. The QTimer is also made later if arming the descriptor
 * fails. Each wake ends the sleep, so the owner must call sleepUntil() again for the next one.
 */
#include "minutesleeper.h"

#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace brevix
{

qint64 NextMinuteStart(qint64 msecsSinceEpoch)
{
    constexpr qint64 minute = 60000;
    qint64 start = msecsSinceEpoch - msecsSinceEpoch % minute;
    // The remainder of a negative number is negative, so the subtraction rounded up: -1 gives 0,
    // corrected to -60000, and the result is 0. A moment exactly on a minute gives the next: 60000
    // gives 120000.
    if (msecsSinceEpoch % minute < 0)
        start -= minute;
    return start + minute;
}

#ifdef Q_OS_LINUX
int WallTimerSystem::create()
{
    return timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
}

bool WallTimerSystem::armAt(int fd, qint64 msecsSinceEpoch)
{
    itimerspec spec {};
    spec.it_value.tv_sec = time_t(msecsSinceEpoch / 1000);
    spec.it_value.tv_nsec = long(msecsSinceEpoch % 1000) * 1000000L;
    // A zero time disarms the timer, so it needs no flags.
    const int flags = msecsSinceEpoch > 0 ? TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET : 0;
    return timerfd_settime(fd, flags, &spec, nullptr) == 0;
}

WallTimerSystem::Read WallTimerSystem::read(int fd)
{
    std::uint64_t expirations = 0;
    if (::read(fd, &expirations, sizeof expirations) == ssize_t(sizeof expirations))
        return Read::Expired;
    // ECANCELED reports a set clock; an empty non-blocking read gives EAGAIN, hence Nothing.
    return errno == ECANCELED ? Read::ClockChanged : Read::Nothing;
}

void WallTimerSystem::close(int fd)
{
    ::close(fd);
}
#else
int WallTimerSystem::create()
{
    return -1;
}
bool WallTimerSystem::armAt(int, qint64)
{
    return false;
}
WallTimerSystem::Read WallTimerSystem::read(int)
{
    return Read::Nothing;
}
void WallTimerSystem::close(int) { }
#endif

MinuteSleeper::MinuteSleeper(WallTimerSystem *system, QObject *parent)
    : QObject(parent)
    , m_system(system ? *system : m_kernel)
{
    m_fd = m_system.create();
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &MinuteSleeper::onReadable);
        return;
    }
    makeTimer();
}

void MinuteSleeper::makeTimer()
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_sleeping = false;
        emit woke(false);
    });
}

MinuteSleeper::~MinuteSleeper()
{
    if (m_fd >= 0) {
        // The notifier must go before the descriptor it watches is closed.
        delete m_notifier;
        m_system.close(m_fd);
    }
}

void MinuteSleeper::sleepUntil(qint64 msecsSinceEpoch)
{
    m_sleeping = true;
    // At least 1, because 0 would disarm the timer instead of waking at once.
    if (m_fd >= 0 && m_system.armAt(m_fd, std::max<qint64>(msecsSinceEpoch, 1)))
        return;
    // The kernel refused the timer: count down instead.
    if (!m_timer)
        makeTimer();
    const qint64 wait = msecsSinceEpoch - QDateTime::currentMSecsSinceEpoch();
    // A past moment fires with no delay; the limit of 86400000 ms fits an int.
    m_timer->start(int(std::clamp<qint64>(wait, 0, qint64(24) * 3600 * 1000)));
}

void MinuteSleeper::cancel()
{
    m_sleeping = false;
    if (m_fd >= 0)
        m_system.armAt(m_fd, 0);
    if (m_timer)
        m_timer->stop();
}

void MinuteSleeper::onReadable()
{
    switch (m_system.read(m_fd)) {
    case WallTimerSystem::Read::Expired:
        // Cleared before the signal, so that a handler may call sleepUntil() again.
        m_sleeping = false;
        emit woke(false);
        break;
    case WallTimerSystem::Read::ClockChanged:
        // The kernel keeps the timer; the owner checks now and arms it anew.
        m_sleeping = false;
        emit woke(true);
        break;
    case WallTimerSystem::Read::Nothing:
        break;
    }
}

} // namespace brevix
