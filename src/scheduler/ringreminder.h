#pragma once

#include <QDateTime>
#include <QObject>

class QTimer;

namespace brevix
{

class Beeper;
class Clock;

// Sounds the ring again once a minute while an alarm window waits for its
// answer, for at most a quarter of an hour after its ring. One reminder
// serves every alarm window: a window that comes up starts the minute
// anew, so two rings never sound over each other.
class RingReminder : public QObject
{
    Q_OBJECT
public:
    static constexpr int PeriodMs = 60 * 1000;
    // Reminders after a ring: one at each of its next fifteen minutes.
    static constexpr int Reminders = 15;

    RingReminder(Clock &clock, Beeper &beeper, QObject *parent = nullptr);

    // An alarm window has come up; its ring has just sounded.
    void windowUp();
    // An alarm window has its answer (or went away without one).
    void windowAnswered();
    // Windows waiting for their answer, and whether a reminder is still to come.
    int windowsUp() const { return m_windowsUp; }
    bool reminding() const;

    // The minute is over: the ring sounds again, unless the quarter of an
    // hour has passed by the clock (the machine slept meanwhile, say).
    // The timer's slot, and the tests' way to let a minute pass.
    void remind();

private:
    Clock &m_clock;
    Beeper &m_beeper;
    QTimer *m_timer;
    QDateTime m_rang; // the newest window's ring
    int m_windowsUp = 0;
    int m_left = 0; // reminders still to sound after that ring
};

} // namespace brevix
