#pragma once

#include "notifier.h"

#include <QDBusConnection>
#include <QImage>
#include <QObject>

namespace brevix
{

// Notices on the session bus's org.freedesktop.Notifications: urgency
// critical, the actions OK and Repeat..., withdrawn with CloseNotification.
// Every call is asynchronous, so a missing or slow service never holds up the
// program.
class DBusNotifier : public QObject, public Notifier
{
    Q_OBJECT
public:
    // On the session bus, reached at the first notice: a program that never
    // rings never connects, and nothing on the bus wakes it before.
    explicit DBusNotifier(QObject *parent = nullptr);
    // On a bus of the caller's (a test's own).
    explicit DBusNotifier(const QDBusConnection &bus, QObject *parent = nullptr);
    // The session bus where the desktop names one, else a disconnected bus:
    // no bus is started for Brevix's sake.
    static QDBusConnection SessionBus();

    // The notice names the program's icon; where the desktop has no icon of
    // that name (Brevix run from its build folder), it carries this picture.
    static constexpr const char *IconName = "brevix";
    void setPicture(const QImage &picture) { m_picture = picture; }
    // An icon of that name is installed where the desktop looks for icons.
    static bool IconInstalled(const QString &name);

    void notify(const QString &summary, const QString &body) override;
    void withdraw() override;
    // A notice is up, numbered by the service.
    bool shown() const { return m_id != 0; }

    static constexpr const char *OkAction = "ok";
    static constexpr const char *RepeatAction = "repeat";

private slots:
    void onActionInvoked(uint id, const QString &action);
    void onNotificationClosed(uint id, uint reason);

private:
    void listen();
    void close(uint id);

    QDBusConnection m_bus;
    QImage m_picture;
    bool m_sessionBus = false; // still to be reached
    uint m_id = 0; // the notice up, as the service numbered it
    quint64 m_asked = 0; // notices asked for
    quint64 m_wanted = 0; // the one still wanted; 0 once withdrawn
};

} // namespace brevix
