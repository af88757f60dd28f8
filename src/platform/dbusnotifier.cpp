/*
 * Shows one notice at a time through the desktop's notification service and passes on what the
 * user answers. notify sends the request without waiting, and the reply brings the number that
 * withdraw and the two signal slots go by. Since a notice can be withdrawn or replaced before that
 * reply comes, m_asked numbers the requests and m_wanted names the one whose reply still counts.
 */
#include "dbusnotifier.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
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

// The picture of a notice as the notification service's "image-data" hint has it:
// width, height, bytes a row, alpha, bits a sample, samples a pixel, the
// pixels in RGBA order.
struct NoticeImage {
    int width = 0;
    int height = 0;
    int rowStride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray pixels;
};

// The fields go out in the order the hint's structure fixes, so reordering them breaks the
// picture.
QDBusArgument &operator<<(QDBusArgument &argument, const NoticeImage &image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowStride << image.hasAlpha
             << image.bitsPerSample << image.channels << image.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, NoticeImage &image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha
        >> image.bitsPerSample >> image.channels >> image.pixels;
    argument.endStructure();
    return argument;
}

NoticeImage ImageData(const QImage &picture)
{
    // This format matches the struct's defaults, four samples of 8 bits with alpha. A picture 48
    // pixels wide then has rows of 48 * 4 = 192 bytes.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    NoticeImage image;
    image.width = rgba.width();
    image.height = rgba.height();
    image.rowStride = int(rgba.bytesPerLine());
    image.pixels = QByteArray(
        reinterpret_cast<const char *>(rgba.constBits()), qsizetype(rgba.sizeInBytes()));
    return image;
}

} // namespace

// The name belongs to no open connection, so m_bus starts disconnected; m_sessionBus makes the
// first notify replace it and listen.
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

bool DBusNotifier::IconInstalled(const QString &name)
{
    // Where icon themes are looked for: hicolor, which every theme falls
    // back to, at any size, and the old pixmaps folder.
    for (const QString &data :
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (QFileInfo::exists(data + QStringLiteral("/pixmaps/") + name + QStringLiteral(".png")))
            return true;
        const QDir hicolor(data + QStringLiteral("/icons/hicolor"));
        for (const QString &size : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const char *type : { ".png", ".svg" })
                if (QFileInfo::exists(hicolor.filePath(
                        size + QStringLiteral("/apps/") + name + QLatin1String(type))))
                    return true;
    }
    return false;
}

QDBusConnection DBusNotifier::SessionBus()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without an address Qt's call could start a bus, so it is made only if the variable is set or
    // the usual socket, such as /run/user/1000/bus, exists.
    const bool named = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
        || (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")));
    if (!named)
        return QDBusConnection(QStringLiteral("brevix-no-bus"));
    return QDBusConnection::sessionBus();
}

void DBusNotifier::notify(const QString &summary, const QString &body)
{
    if (m_sessionBus) {
        // Cleared before the attempt: the bus is looked for once, and without one later notices
        // return below.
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
    // The service expects urgency as a single byte, hence uchar; 2 is critical.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("brevix"));
    if (!m_picture.isNull() && !IconInstalled(QString::fromLatin1(IconName))) {
        static const QMetaType registered = qDBusRegisterMetaType<NoticeImage>();
        Q_UNUSED(registered);
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(ImageData(m_picture)));
    }
    // Order and integer types are fixed by the service: the uint 0 replaces no earlier notice, the
    // actions are pairs of key and label, and the int 0 at the end means the notice does not
    // expire.
    call << QStringLiteral("Brevix") << uint(0) << QString::fromLatin1(IconName) << summary << body
         << QStringList { QString::fromLatin1(OkAction), QStringLiteral("OK"),
                QString::fromLatin1(RepeatAction), QStringLiteral("Repeat...") }
         << hints << int(0);
    const quint64 asked = ++m_asked;
    m_wanted = asked;
    // A child of this object, so no reply reaches the lambda after the notifier is gone.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, asked](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<uint> reply = *w;
            if (reply.isError())
                return;
            // If request 5 is withdrawn and 6 sent before 5 is answered, 5 no longer equals
            // m_wanted and its notice is closed, leaving m_id for 6.
            if (asked == m_wanted)
                m_id = reply.value();
            else
                close(reply.value()); // withdrawn before the service numbered it
        });
}

void DBusNotifier::withdraw()
{
    // Also covers a request still unanswered: its reply will find no match and close the notice.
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
    // The signals can concern other programs' notices too, so the number decides; 0 means none is
    // up.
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
    // Cleared before answered, so a handler that calls notify starts with no notice up.
    m_id = 0;
    m_wanted = 0;
    if (reason != ClosedByCall)
        answered(NoticeAnswer::Dismissed);
}

} // namespace brevix
