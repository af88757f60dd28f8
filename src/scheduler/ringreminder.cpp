#include "ringreminder.h"

#include "platform/clock.h"
#include "platform/shell.h"

#include <QTimer>

namespace brevix
{

RingReminder::RingReminder(Clock &clock, Beeper &beeper, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_beeper(beeper)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(PeriodMs);
    connect(m_timer, &QTimer::timeout, this, &RingReminder::remind);
}

void RingReminder::windowUp()
{
    ++m_windowsUp;
    m_rang = m_clock.now();
    m_left = Reminders;
    m_timer->start();
}

void RingReminder::windowAnswered()
{
    if (m_windowsUp > 0)
        --m_windowsUp;
    if (m_windowsUp > 0)
        return;
    m_left = 0;
    m_timer->stop();
}

bool RingReminder::reminding() const
{
    return m_windowsUp > 0 && m_left > 0 && m_timer->isActive();
}

void RingReminder::remind()
{
    // Half a minute's grace for a timer that fires late; a clock that went
    // back or far on (a sleep, a change of the time) ends the reminders.
    const qint64 since = m_rang.secsTo(m_clock.now());
    if (m_windowsUp <= 0 || m_left <= 0 || since < 0 || since > Reminders * 60 + 30) {
        m_left = 0;
        m_timer->stop();
        return;
    }
    --m_left;
    m_beeper.ringAlarm();
    if (m_left == 0)
        m_timer->stop();
}

} // namespace brevix
