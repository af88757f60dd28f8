#pragma once

#include "scheduler/alarmcheck.h"

#include <QObject>

class QWidget;

namespace brevix
{

class AlarmWindow;
class Beeper;
class Menus;
class NotePadStore;
class RepeatDialog;
class Sheets;
class Shell;
class TrayIcon;

// What a ringing alarm does on the desktop: it starts its file, brings the
// main window forward and a sheet up, sounds, shows the alarm window and
// takes the repeat chosen there, rebuilds the tray icon, and saves after
// the rings. While the alarms of a minute ring nothing makes the main
// window idle.
class RingEffects : public QObject, public AlarmEffects
{
    Q_OBJECT
public:
    // window: the main window, brought forward and named in the tray's tip.
    RingEffects(QWidget &window, Menus &menus, Sheets &sheets, TrayIcon &tray, Shell &shell,
        Beeper &beeper);

    void setStore(NotePadStore *store) { m_store = store; }
    void setWindows(RepeatDialog *repeat, AlarmWindow *alarm);
    // The timer whose rings keep the window busy.
    void watch(const AlarmTimer *timer) { m_timer = timer; }
    // The notices of saves that had no one to ask (an alarm's save).
    void showHeldNotices();

    // AlarmEffects
    bool isIdle() const override;
    void setIdle(bool idle) override;
    void processEvents() override;
    bool startFile(const QString &path, QString &why) override;
    void bringMainWindowForward() override;
    void showTab(int sheet) override;
    void resetRepeatChoice() override;
    void beep() override;
    RepeatChoice showAlarmWindow(const AlarmWindowRequest &request) override;
    void rebuildTrayIcon() override;
    void saveNotePad() override;

private:
    QWidget &m_window;
    Menus &m_menus;
    Sheets &m_sheets;
    TrayIcon &m_tray;
    Shell &m_shell;
    Beeper &m_beeper;
    NotePadStore *m_store = nullptr;
    RepeatDialog *m_repeat = nullptr;
    AlarmWindow *m_alarm = nullptr;
    const AlarmTimer *m_timer = nullptr;
};

} // namespace brevix
