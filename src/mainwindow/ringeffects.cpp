#include "ringeffects.h"

#include "mainwindow/menus.h"
#include "mainwindow/sheets.h"
#include "mainwindow/trayicon.h"
#include "notepad/storage.h"
#include "platform/shell.h"
#include "platform/windowattention.h"
#include "scheduler/alarmwindow.h"
#include "scheduler/repeatdialog.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace brevix
{

RingEffects::RingEffects(
    QWidget &window, Menus &menus, Sheets &sheets, TrayIcon &tray, Shell &shell, Beeper &beeper)
    : QObject(&window)
    , m_window(window)
    , m_menus(menus)
    , m_sheets(sheets)
    , m_tray(tray)
    , m_shell(shell)
    , m_beeper(beeper)
{
}

void RingEffects::setWindows(RepeatDialog *repeat, AlarmWindow *alarm)
{
    m_repeat = repeat;
    m_alarm = alarm;
}

bool RingEffects::isIdle() const
{
    return m_menus.isIdle();
}

void RingEffects::setIdle(bool idle)
{
    // Nothing, an activation of the main window included, makes it idle
    // while the alarms of a minute ring.
    m_menus.setIdle(idle && !(m_timer && m_timer->ringing()));
}

void RingEffects::processEvents()
{
    QCoreApplication::processEvents();
}

bool RingEffects::startFile(const QString &path, QString &why)
{
    return m_shell.open(path, why);
}

void RingEffects::bringMainWindowForward()
{
    // Shown and raised; the keyboard stays with the program the user types in.
    if (m_tray.windowShown()) {
        ShowLeavingKeyboard(m_window);
    } else {
        m_tray.bringBack(TrayIcon::Keyboard::Left);
    }
}

void RingEffects::showTab(int sheet)
{
    m_sheets.showTab(sheet);
}

void RingEffects::resetRepeatChoice()
{
    if (m_repeat)
        m_repeat->resetChoice();
}

void RingEffects::beep()
{
    m_beeper.ringAlarm();
}

RepeatChoice RingEffects::showAlarmWindow(const AlarmWindowRequest &request)
{
    if (!m_alarm || !m_repeat)
        return {};
    return m_alarm->ring(request);
}

void RingEffects::rebuildTrayIcon()
{
    m_tray.rebuild(m_window.windowTitle());
}

void RingEffects::saveNotePad()
{
    if (!m_store)
        return;
    // After a ring nobody may be there to answer: what the save could not
    // ask is told once the window is seen.
    m_store->saveNotePad(SaveAsking::NoOneToAsk);
    if (m_store->hasHeldNotices() && m_window.isVisible() && !m_window.isMinimized())
        QTimer::singleShot(0, this, &RingEffects::showHeldNotices);
}

void RingEffects::showHeldNotices()
{
    if (m_store && m_store->hasHeldNotices() && m_menus.isIdle())
        m_store->showHeldNotices();
}

} // namespace brevix
