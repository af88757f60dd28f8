#include "ticker.h"

#include "notepad/notepad.h"
#include "platform/clipboard.h"
#include "platform/minutesleeper.h"

#include <QDateTime>
#include <QTimer>

namespace brevix
{

Ticker::Ticker(NotePad &notePad, Clock &clock, Clipboard &clipboard, Beeper &beeper,
    Prompter &prompter, Screen &screen, AlarmEffects &effects, TickHost &host, QObject *parent)
    : QObject(parent)
    , m_np(notePad)
    , m_clipboard(clipboard)
    , m_beeper(beeper)
    , m_host(host)
    , m_alarmTimer(std::make_unique<AlarmTimer>(notePad, clock, prompter, screen, effects))
{
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("tmrAlarm"));
    m_timer->setInterval(666);
    // Queued, so that the timer goes on firing while a tick waits on an
    // alarm window.
    connect(m_timer, &QTimer::timeout, this,
        [this] { QMetaObject::invokeMethod(this, &Ticker::tick, Qt::QueuedConnection); });
    m_minuteSleeper = new MinuteSleeper(nullptr, this);
    // After a resume (or a clock set) the check also lists what was missed.
    connect(m_minuteSleeper, &MinuteSleeper::woke, this, [this](bool clockChanged) {
        if (clockChanged)
            m_alarmTimer->listMissedAtNextCheck();
        QMetaObject::invokeMethod(this, &Ticker::tick, Qt::QueuedConnection);
    });
    connect(&m_clipboard, &Clipboard::changed, this, [this] {
        m_clipboardChanged = true;
        if (!m_takenOut.isEmpty() && m_np.session.lastClipText == m_takenOut)
            m_np.session.lastClipText.clear();
        m_takenOut.clear();
        if (m_np.clipHistory.tab != 0)
            wake();
    });
}

Ticker::~Ticker() = default;

void Ticker::start()
{
    m_timer->start();
}

void Ticker::stop()
{
    m_stopped = true;
    m_timer->stop();
    m_minuteSleeper->cancel();
}

void Ticker::tick()
{
    if (m_stopped)
        return;
    m_host.prepareForTick();
    capture();
    // Idle again once the alarms of the minute have rung and been saved.
    if (m_alarmTimer->tick())
        m_host.ringsOver();
    planNextTick();
}

void Ticker::capture()
{
    // Where the clipboard tells of its changes it is looked at only after
    // one; with the history off not at all (a change stays noted).
    if (m_np.clipHistory.tab == 0 || (m_clipboard.reportsChanges() && !m_clipboardChanged))
        return;
    m_clipboardChanged = false;
    const CaptureResult r = CaptureClipboard(m_np, m_clipboard, m_host.captureView(), m_beeper);
    if (r.unsettled)
        m_clipboardChanged = true;
    if (r.takenBack) {
        m_boxEntry.clear();
        m_host.historyTakenBack();
    }
    if (r.added && m_host.historyAdded())
        m_boxEntry = m_np.session.lastClipText;
}

void Ticker::entryUndone(bool out)
{
    m_takenOut = out ? m_boxEntry : QString();
}

void Ticker::planNextTick()
{
    // Hidden, idle, with the minute checked and the clipboard telling of its
    // changes (or no history to take them), a tick would find nothing to do
    // until the next minute.
    const bool history = m_np.clipHistory.tab != 0;
    const CaptureView window = m_host.captureView();
    const bool watched = window.windowShown || !window.hideEnabled || m_alarmTimer->somethingDue()
        || (history && (m_clipboardChanged || !m_clipboard.reportsChanges()));
    if (watched) {
        wake();
        return;
    }
    m_sleeping = true;
    m_timer->stop();
    m_minuteSleeper->sleepUntil(NextMinuteStart(QDateTime::currentMSecsSinceEpoch()) + 5);
}

void Ticker::wake()
{
    if (!m_sleeping)
        return;
    m_sleeping = false;
    m_minuteSleeper->cancel();
    m_timer->start(666);
}

} // namespace brevix
