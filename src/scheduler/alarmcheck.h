#pragma once

#include "notepad/notepad.h"
#include "scheduler/ringing.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace brevix
{

class Clock;
class Prompter;
class Screen;

// The alarm's pattern resolved on the present date, as a MinuteKey: every
// "ALL" field takes the present value.
std::int64_t MatchKey(const Alarm &alarm, const QDateTime &now);
// The same moment as a local date and time: the one MatchKey stands for.
QDateTime DueMoment(const Alarm &alarm, const QDateTime &now);
// Whether the alarm rings at the check of now, which covers the minutes
// after lastCheck up to key (the MinuteKey of now).
bool IsDue(const Alarm &alarm, const QDateTime &now, std::int64_t lastCheck, std::int64_t key);

// What the alarm window is asked to show.
struct AlarmWindowRequest {
    QString caption; // frmMessaggio's caption
    QString text; // txtMessaggio
    QString repeatCaption; // frmDelay's caption
    bool repeatEnabled = true; // cmdRepeat
    AlarmStyle style; // the box's look
    AlarmWindowLayout layout; // the window is then centred on the screen
    std::optional<QDateTime> lateDue; // a late ring: when the alarm was due
};

// "The Alarm/Scheduler Can NOT Start the File:", the file, and why, when
// anything says why.
QString StartFileFailureMessage(const QString &file, const QString &why);

// Everything ringing needs from the desktop. The main window implements it;
// tests fake it. The calls come in the order a ring makes them.
class AlarmEffects
{
public:
    virtual ~AlarmEffects() = default;
    // Idle: no dialog, ring or sheet shift is running (the Hide command shows it).
    virtual bool isIdle() const = 0;
    virtual void setIdle(bool idle) = 0;
    // Let pending window events run.
    virtual void processEvents() { }
    // Open StartFile through the Shell; false when it could not, why saying so.
    virtual bool startFile(const QString &path, QString &why) = 0;
    // Show the main window again, or restore it from the tray; errors ignored.
    virtual void bringMainWindowForward() = 0;
    // Show tab n (1-based).
    virtual void showTab(int sheet) = 0;
    // The repeat dialog's delay goes back to "(Never)".
    virtual void resetRepeatChoice() = 0;
    // The ring's sound (the alarm event of the sound theme).
    virtual void beep() = 0;
    // Show the alarm window modally and return the repeat dialog's choice
    // once it has closed.
    virtual RepeatChoice showAlarmWindow(const AlarmWindowRequest &request) = 0;
    // Remove the tray icon and add it again with the start-up record.
    virtual void rebuildTrayIcon() = 0;
    // Copy the visible box into its sheet, then save the NotePad.
    virtual void saveNotePad() = 0;
};

// The tmrAlarm tick after the clipboard capture: the tray-rebuild count and
// the alarm check with its rings.
class AlarmTimer
{
public:
    AlarmTimer(
        NotePad &notePad, Clock &clock, Prompter &prompter, Screen &screen, AlarmEffects &effects);

    // One tick; true when an alarm rang (and the NotePad was saved).
    bool tick();
    // The alarms of a minute are ringing: from the first ring to the end of
    // the save after the last. No check runs meanwhile, whatever else makes
    // the program look idle.
    bool ringing() const { return m_ringing; }
    // A tick within the present minute would still have something to do:
    // the minute's check (or a tray minute) has not been done yet.
    bool somethingDue() const
    {
        return m_lastKey != m_np.lastCheck
            || (m_np.settings.rebuildTrayIcon > 0 && m_lastKey != m_np.session.lastTickKey);
    }

    // The next check also lists, in one information box after its rings, the
    // alarms whose minutes passed since the last check without ringing. So
    // it does at the start; the owner asks again after a resume or a clock
    // set while it slept.
    void listMissedAtNextCheck() { m_listMissed = true; }

    // Rings never pass this count; the seven-character field holds it.
    static constexpr int CounterCap = 999999;

private:
    void countTrayMinute(std::int64_t key);
    // Ring row `row` (0-based) of list `column`, changed in place. now and key
    // are the tick's; moving lines forward reads the clock again, since an
    // earlier ring of the same tick may have waited on its window.
    void ring(int column, int row, const QDateTime &now, std::int64_t key);
    bool checkAlarms(const QDateTime &now, std::int64_t key);

    NotePad &m_np;
    Clock &m_clock;
    Prompter &m_prompter;
    Screen &m_screen;
    AlarmEffects &m_effects;
    QDate m_lastCheckDate; // date of the previous check in this run
    qint64 m_lastMinute = -1; // Clock::epochMinute at the last reading of the local time
    std::int64_t m_lastKey = -1; // the MinuteKey then
    bool m_ringing = false;
    bool m_listMissed = true;
};

} // namespace brevix
