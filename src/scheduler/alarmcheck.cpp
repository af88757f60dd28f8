#include "alarmcheck.h"

#include "datekeys.h"
#include "missedalarms.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "recurrence.h"

#include <algorithm>

namespace brevix
{

QString StartFileFailureMessage(const QString &file, const QString &why)
{
    QString text = QStringLiteral("The Alarm/Scheduler Can NOT Start the File:\r\n\r\n") + file;
    if (!why.isEmpty())
        text += QStringLiteral("\r\n\r\n") + why;
    return text;
}

namespace
{

// Days before the alarm's month, counted in the present year, whatever its year says.
int DaysBeforeAlarmMonth(const Alarm &a, const QDate &today)
{
    const int m = a.month().value_or(today.month());
    return m > 0 ? DaysBeforeMonth(m, today.year()) : 0;
}

// The alarm's day of the month on the present date; a weekday is the most
// recent such day, today included, which may fall in the previous month (0
// or below).
int AlarmDay(const Alarm &a, const QDate &today)
{
    const Alarm::Day day = a.day();
    switch (day.kind) {
    case Alarm::Day::Kind::Every:
        return today.day();
    case Alarm::Day::Kind::Weekday: {
        const int w = today.dayOfWeek() % 7 + 1;
        int d = today.day() - w + day.number;
        if (d > today.day())
            d -= 7;
        return d;
    }
    case Alarm::Day::Kind::OfMonth:
        break;
    }
    return day.number;
}

} // namespace

std::int64_t MatchKey(const Alarm &alarm, const QDateTime &now)
{
    const QDate today = now.date();
    std::int64_t key = YearBase(alarm.year().value_or(today.year()));
    key += std::int64_t(DaysBeforeAlarmMonth(alarm, today)) * KeyUnitsPerDay;
    key += std::int64_t(AlarmDay(alarm, today)) * KeyUnitsPerDay;
    const int hour = alarm.hour().value_or(now.time().hour());
    const int minute = alarm.minute().value_or(now.time().minute());
    return key + 60 * std::int64_t(hour) + minute;
}

QDateTime DueMoment(const Alarm &alarm, const QDateTime &now)
{
    const QDate today = now.date();
    const QDate date
        = QDate(alarm.year().value_or(today.year()), 1, 1)
              .addDays(DaysBeforeAlarmMonth(alarm, today) + AlarmDay(alarm, today) - 1);
    const int hour = alarm.hour().value_or(now.time().hour());
    const int minute = alarm.minute().value_or(now.time().minute());
    return QDateTime(date, QTime(hour, minute));
}

bool IsDue(const Alarm &alarm, const QDateTime &now, std::int64_t lastCheck, std::int64_t key)
{
    if (!alarm.isActive())
        return false;
    const std::int64_t match = MatchKey(alarm, now);
    return match > lastCheck && match <= key && OrderMatchesDate(alarm.order(), now.date());
}

AlarmTimer::AlarmTimer(
    NotePad &notePad, Clock &clock, Prompter &prompter, Screen &screen, AlarmEffects &effects)
    : m_np(notePad)
    , m_clock(clock)
    , m_prompter(prompter)
    , m_screen(screen)
    , m_effects(effects)
{
}

bool AlarmTimer::tick()
{
    // Within one minute the key stays what it was: while no check waits and
    // no tray minute is to count, the tick has nothing to do. The local time
    // (and the time zone file behind it) is not looked at, and pending
    // events are left to the event loop, which runs them right after.
    const qint64 minute = m_clock.epochMinute();
    if (minute == m_lastMinute && !somethingDue())
        return false;
    const QDateTime now = m_clock.now();
    const std::int64_t key = MinuteKey(now);
    m_lastMinute = minute;
    m_lastKey = key;

    countTrayMinute(key);
    m_effects.processEvents();

    if (m_ringing || !m_effects.isIdle() || key == m_np.lastCheck || now.date().year() > 9999)
        return false;

    // The clock went back within the day (autumn change, or set back by hand):
    // the repeated minutes have been checked already, so wait until they pass.
    const bool wentBack
        = m_lastCheckDate.isValid() && now.date() == m_lastCheckDate && key < m_np.lastCheck;
    m_lastCheckDate = now.date();
    if (wentBack)
        return false;

    // The missed ones are found before the rings move lines forward or take
    // delayed ones away, from the last check the rings are about to replace.
    MissedAlarms missed;
    if (m_listMissed) {
        m_listMissed = false;
        missed
            = FindMissedAlarms(m_np.alarms.ordinary(), m_np.alarms.delayed(), m_np.lastCheck, now);
    }
    m_ringing = true;
    const bool rang = checkAlarms(now, key);
    m_np.lastCheck = key;
    if (rang)
        m_effects.saveNotePad();
    // Still ringing while the box is open, so that no check runs inside it.
    if (!missed.isEmpty())
        m_prompter.ask({ MissedAlarmsText(missed, QLocale::system()), MissedAlarmsCaption,
            MessageIcon::Information, MessageButtons::Ok, Answer::Ok });
    m_ringing = false;
    return rang;
}

void AlarmTimer::countTrayMinute(std::int64_t key)
{
    const int every = m_np.settings.rebuildTrayIcon;
    if (every <= 0)
        return;
    if (key != m_np.session.lastTickKey) {
        m_np.session.trayMinuteCount = (std::max(m_np.session.trayMinuteCount, 0) + 1) % every;
        if (m_np.session.trayMinuteCount == 0)
            m_effects.rebuildTrayIcon();
    }
    m_np.session.lastTickKey = key;
}

bool AlarmTimer::checkAlarms(const QDateTime &now, std::int64_t key)
{
    bool rang = false;
    const qsizetype ordinary = m_np.alarms.ordinary().size();
    for (qsizetype row = 0; row < ordinary && row < m_np.alarms.ordinary().size(); ++row) {
        if (IsDue(m_np.alarms.ordinary().at(row), now, m_np.lastCheck, key)) {
            ring(0, int(row), now, key);
            rang = true;
        }
    }
    // Backwards: a ring may remove the row just visited.
    for (qsizetype row = m_np.alarms.delayed().size() - 1; row >= 0; --row) {
        if (row >= m_np.alarms.delayed().size())
            continue;
        if (IsDue(m_np.alarms.delayed().at(row), now, m_np.lastCheck, key)) {
            ring(1, int(row), now, key);
            rang = true;
        }
    }
    return rang;
}

void AlarmTimer::ring(int column, int row, const QDateTime &now, std::int64_t key)
{
    AlarmList &list = m_np.alarms.columns[size_t(column)];
    if (row < 0 || row >= list.size())
        return;
    // Before the ring moves the line on: a moment before the present minute was missed by then.
    std::optional<QDateTime> lateDue;
    if (MatchKey(list.at(row), now) < key)
        lateDue = DueMoment(list.at(row), now);

    m_effects.setIdle(false);

    Alarm alarm = list.at(row);
    if (!alarm.isDelayed()) {
        alarm.setCounter(std::min(alarm.counter().value_or(0), CounterCap - 1) + 1);
        if (alarm.status() == Alarm::Status::OnThenOff)
            alarm.setStatus(Alarm::Status::Off);
        if (alarm.repeatUnit() != Alarm::Unit::None)
            AdvanceByRepeat(alarm, m_clock.now(), m_prompter);
        list[row] = alarm;
    }

    const QString file = alarm.startFile();
    QString why;
    if (!file.isEmpty() && !m_effects.startFile(file, why))
        m_prompter.warn(StartFileFailureMessage(file, why));

    m_effects.processEvents();

    const RingTexts texts = RingTextsFor(alarm, m_np);
    if (texts.bringForward)
        m_effects.bringMainWindowForward();
    if (texts.showTab > 0)
        m_effects.showTab(texts.showTab);

    m_effects.resetRepeatChoice();
    m_effects.beep();

    std::optional<Alarm> delayedAlarm;
    if (texts.showsWindow) {
        AlarmWindowRequest request;
        request.caption = AlarmWindowCaption(alarm);
        request.text = texts.box;
        request.repeatCaption = RepeatDialogCaption(texts.summary);
        request.repeatEnabled = RepeatEnabled(int(m_np.alarms.delayed().size()));
        request.style = m_np.alarmStyle;
        request.layout = AlarmWindowLayoutFor(m_np.alarmStyle.fontSize, m_screen.sizePixels());
        request.lateDue = lateDue;
        const RepeatChoice choice = m_effects.showAlarmWindow(request);
        if (choice.unit > 0) {
            // The window may have been open for a while: the repeat counts from now.
            delayedAlarm = MakeDelayedAlarm(alarm, choice, m_clock.now(), m_prompter);
            if (!delayedAlarm)
                m_effects.resetRepeatChoice();
        }
    }

    UpdateDelayedList(m_np.alarms.delayed(), alarm, delayedAlarm);

    m_effects.setIdle(true);
}

} // namespace brevix
