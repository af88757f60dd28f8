/*
 * Finds out whether a notification area is there and reports when one comes, by two independent
 * routes: the owner of the X tray selection and a StatusNotifierItem watcher on the session bus.
 * The constructor subscribes to both, so either works where the other is missing. XFixes events
 * arrive through nativeEventFilter() and bus news through two handlers, and both routes end in
 * appeared(). hostMayBePresent() needs no instance and asks the same questions on the spot,
 * waiting for the answers.
 */
#include "trayhostwatch.h"

#include "xdisplay.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>

#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>

namespace brevix
{

namespace
{

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");

// Whether the watcher has a host that shows its items.
QDBusMessage HostRegisteredQuery()
{
    // The watcher's interface has the same name as its service, so WatcherService also serves as
    // the interface argument of Get.
    QDBusMessage get = QDBusMessage::createMethodCall(WatcherService, WatcherPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    return get;
}

xcb_atom_t TrayAtom(xcb_connection_t *c, int screenNumber)
{
    // Each screen has its own tray selection: screen 0 gives _NET_SYSTEM_TRAY_S0.
    return XAtom(c, ("_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber)).constData());
}

bool XTrayOwned()
{
    xcb_connection_t *c = XConnection();
    if (!c)
        return false;
    int screen = 0;
    DefaultRoot(c, screen);
    const xcb_atom_t atom = TrayAtom(c, screen);
    if (atom == XCB_ATOM_NONE)
        return false;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom), nullptr), &std::free);
    return reply && reply->owner != XCB_WINDOW_NONE;
}

} // namespace

TrayHostWatch::TrayHostWatch(QObject *parent)
    : QObject(parent)
{
    watchXTray();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // Fires only for a registration from now on; a watcher already on the bus is found by
        // hostMayBePresent().
        m_busWatch = new QDBusServiceWatcher(
            WatcherService, bus, QDBusServiceWatcher::WatchForRegistration, this);
        connect(m_busWatch, &QDBusServiceWatcher::serviceRegistered, this,
            &TrayHostWatch::watcherRegistered);
        // A watcher whose host comes after it says so.
        bus.connect(WatcherService, WatcherPath, WatcherService,
            QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(hostRegistered()));
    }
}

TrayHostWatch::~TrayHostWatch()
{
    // Non-zero only if watchXTray() got as far as installing the filter.
    if (m_selectionNotify)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TrayHostWatch::hostMayBePresent()
{
    const QString platform = QGuiApplication::platformName();
    // Elsewhere Qt's own answer is the only one.
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return true;
    if (XTrayOwned())
        return true;
    // A watcher without its host yet would have Qt settle on "no tray".
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Checked first so that the blocking call goes out only when the name has an owner.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(WatcherService))
        return false;
    // Can hold the caller for up to five seconds. An error, a timeout or an empty reply counts as
    // no host.
    const QDBusMessage reply = bus.call(HostRegisteredQuery(), QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

void TrayHostWatch::watchXTray()
{
    xcb_connection_t *c = XConnection();
    if (!c)
        return;
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!ext || !ext->present)
        return;
    // XFixes wants the version negotiated before its other requests; only the arrival of a reply
    // matters here.
    std::unique_ptr<xcb_xfixes_query_version_reply_t, decltype(&std::free)> version(
        xcb_xfixes_query_version_reply(c,
            xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr),
        &std::free);
    if (!version)
        return;
    int screen = 0;
    const xcb_window_t root = DefaultRoot(c, screen);
    m_trayAtom = TrayAtom(c, screen);
    if (root == XCB_WINDOW_NONE || m_trayAtom == XCB_ATOM_NONE)
        return;
    xcb_xfixes_select_selection_input(
        c, root, m_trayAtom, XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    // Without the flush the request could wait in xcb's output buffer and no event would come.
    xcb_flush(c);
    // The server assigns first_event at run time. Set last, so every early return above leaves 0,
    // meaning no filter to remove.
    m_selectionNotify = ext->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool TrayHostWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent by another client: 0xD7 and 0x57 both compare as 0x57.
    if ((event->response_type & 0x7f) != m_selectionNotify)
        return false;
    const auto *notify = static_cast<const xcb_xfixes_selection_notify_event_t *>(message);
    // An owner of none means the tray has gone, which is not reported.
    if (notify->selection == m_trayAtom && notify->owner != XCB_WINDOW_NONE)
        // Told once the event is handled: Qt learns of the tray from the
        // same server and takes its own note of it.
        QMetaObject::invokeMethod(this, &TrayHostWatch::appeared, Qt::QueuedConnection);
    // False for the matching event too, so that Qt still handles it.
    return false;
}

// Asks without blocking. If no host has registered yet the answer is false and nothing is emitted;
// hostRegistered() then brings the news.
void TrayHostWatch::watcherRegistered()
{
    // The watcher shows items only once a host has registered with it.
    auto *call = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(HostRegisteredQuery()), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        // Deferred, because the watcher is still emitting finished at this point.
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (!reply.isError() && reply.value().variant().toBool())
            emit appeared();
    });
}

void TrayHostWatch::hostRegistered()
{
    emit appeared();
}

} // namespace brevix
