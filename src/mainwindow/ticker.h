#pragma once

#include "cliphistory/capture.h"
#include "scheduler/alarmcheck.h"

#include <QObject>

#include <memory>

class QTimer;

namespace brevix
{

class Beeper;
class Clipboard;
class Clock;
class MinuteSleeper;
class Prompter;
class Screen;
struct NotePad;

// What the tick asks of the main window.
class TickHost
{
public:
    virtual ~TickHost() = default;
    // The windows a ring shows, and the tray icon the tray minutes rebuild,
    // are made before the tick needs them.
    virtual void prepareForTick() = 0;
    // What the capture reads of the window (the skip rule), which also
    // says whether the window is watched: shown, or busy.
    virtual CaptureView captureView() const = 0;
    // An entry went into the history sheet; true where it went into a box
    // whose Undo takes it back.
    virtual bool historyAdded() = 0;
    // An entry whose owner marked it secret came out of the history sheet
    // again: no Undo may bring it back.
    virtual void historyTakenBack() = 0;
    // The alarms of the minute have rung and been saved: idle again.
    virtual void ringsOver() = 0;
};

// The main window's timer, tmrAlarm: every 666 ms the clipboard capture,
// then the alarm timer (the clock read once, the tray minute count, pending
// events, the alarm check while idle, the save after a ring). Hidden with
// nothing to watch, it sleeps until the next minute by the wall clock; a
// clipboard change, a clock set, a resume or showing the window wakes it.
class Ticker : public QObject
{
    Q_OBJECT
public:
    Ticker(NotePad &notePad, Clock &clock, Clipboard &clipboard, Beeper &beeper, Prompter &prompter,
        Screen &screen, AlarmEffects &effects, TickHost &host, QObject *parent);
    ~Ticker() override;

    // Start-up is complete: the timer starts. No tick builds windows or rings
    // while start-up is still asking its questions.
    void start();
    // The program ends: nothing ticks any more, not even a tick on its way.
    void stop();
    void tick();
    // After a tick: the next one in 666 ms, or the next minute.
    void planNextTick();
    void wake();
    // Undo took the last entry back out of the history sheet's box (out), or
    // put it in again. Taken out, it is not the last text taken any more
    // once the clipboard has a new offer: the same text copied anew comes in
    // again, while the copy still there does not. Where the clipboard does
    // not tell of its offers, a new one cannot be told from the one there.
    void entryUndone(bool out);
    // The alarms of a minute are ringing.
    bool ringing() const { return m_alarmTimer->ringing(); }
    const AlarmTimer &alarmTimer() const { return *m_alarmTimer; }

private:
    void capture();

    NotePad &m_np;
    Clipboard &m_clipboard;
    Beeper &m_beeper;
    TickHost &m_host;
    std::unique_ptr<AlarmTimer> m_alarmTimer;
    QTimer *m_timer = nullptr;
    MinuteSleeper *m_minuteSleeper = nullptr;
    bool m_clipboardChanged = false; // a new offer not yet read (where the clipboard tells)
    QString m_boxEntry; // the clipboard text of the last entry a box took
    QString m_takenOut; // an entry's text that Undo took out again
    bool m_sleeping = false; // the wall clock's next minute is awaited, not tmrAlarm
    bool m_stopped = false;
};

} // namespace brevix
