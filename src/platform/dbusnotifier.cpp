/*
 * Shows one notice at a time through the desktop's notification service and turns the service's
 * signals into answers. notify() reaches the bus if need be, withdraws the notice before and sends
 * the new one; the service's number for it arrives later and is kept in m_id. Signals are matched
 * against that number, and m_wanted tells a late reply whether its notice is still wanted.
 */
#include "dbusnotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

namespace brevix
{

namespace
{
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

// The service's reason for a notice closed by CloseNotification.
constexpr uint ClosedByCall = 3;
} // namespace

// The name belongs to no connection, so m_bus starts out disconnected; the first notify() puts the
// session bus in its place.
DBusNotifier::DBusNotifier(QObject *parent)
    : QObject(parent)
    , m_bus(QStringLiteral("brevix-no-bus"))
    , m_sessionBus(true)
{
}

DBusNotifier::DBusNotifier(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    listen();
}

void DBusNotifier::listen()
{
    if (!m_bus.isConnected())
        return;
    // Any sender: naming the service would make Qt look up its owner, and wait for the answer.
    m_bus.connect(QString(), Path, Interface, QStringLiteral("ActionInvoked"), this,
        SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(QString(), Path, Interface, QStringLiteral("NotificationClosed"), this,
        SLOT(onNotificationClosed(uint, uint)));
}

QDBusConnection DBusNotifier::SessionBus()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool named = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
        || (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")));
    if (!named)
        return QDBusConnection(QStringLiteral("brevix-no-bus"));
    return QDBusConnection::sessionBus();
}

void DBusNotifier::notify(const QString &summary, const QString &body)
{
    if (m_sessionBus) {
        // Cleared before the attempt, so the bus is looked for once; if that fails, later notices
        // return just below.
        m_sessionBus = false;
        m_bus = SessionBus();
        listen();
    }
    if (!m_bus.isConnected())
        return;
    withdraw();
    QDBusMessage call
        = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    QVariantMap hints;
    // The service expects the urgency as a single byte, so the type matters as much as the value.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("brevix"));
    // The first 0 asks for a new notice instead of replacing one; the last 0 asks that it not
    // expire by itself.
    call << QStringLiteral("Brevix") << uint(0) << QStringLiteral("brevix") << summary << body
         << QStringList { QString::fromLatin1(OkAction), QStringLiteral("OK"),
                QString::fromLatin1(RepeatAction), QStringLiteral("Repeat...") }
         << hints << int(0);
    // Two quick notices get 1 and 2, and m_wanted is then 2. When the reply to 1 comes, it no
    // longer matches and that notice is closed by its number.
    const quint64 asked = ++m_asked;
    m_wanted = asked;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, asked](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<uint> reply = *w;
            if (reply.isError())
                return;
            if (asked == m_wanted)
                m_id = reply.value();
            else
                close(reply.value()); // withdrawn before the service numbered it
        });
}

void DBusNotifier::withdraw()
{
    // Also disowns a notice whose number has not come yet; its reply will find 0 here and close
    // it.
    m_wanted = 0;
    if (m_id != 0)
        close(m_id);
    m_id = 0;
}

void DBusNotifier::close(uint id)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service, Path, Interface, QStringLiteral("CloseNotification"));
    call << id;
    m_bus.asyncCall(call);
}

void DBusNotifier::onActionInvoked(uint id, const QString &action)
{
    // The signals tell of other programs' notices too. 0 stands for no notice up and must not
    // match.
    if (id == 0 || id != m_id)
        return;
    if (action == QLatin1String(OkAction))
        answered(NoticeAnswer::Ok);
    else if (action == QLatin1String(RepeatAction))
        answered(NoticeAnswer::Repeat);
}

void DBusNotifier::onNotificationClosed(uint id, uint reason)
{
    if (id == 0 || id != m_id)
        return;
    // Cleared before answering, so that whatever the answer sets off finds no notice up.
    m_id = 0;
    m_wanted = 0;
    if (reason != ClosedByCall)
        answered(NoticeAnswer::Dismissed);
}

} // namespace brevix
