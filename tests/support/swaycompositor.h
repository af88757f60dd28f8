// A headless sway for end-to-end tests, with its own configuration and
// runtime folder, and a data-control selection owner of the test's own.
#pragma once

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSocketNotifier>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <wayland-client.h>

#include <csignal>
#include <cstring>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace brevix::test
{
// sway refuses to run as root: there it runs as this ordinary user, and so
// does the rest of the test, since its XWayland admits only its own user.
constexpr const char *CompositorUser = "nobody";

// start() either fills in socket, display and xauthority and returns true, or leaves its reason in
// failure and returns false with sway stopped. The order of the members matters: they are
// destroyed in reverse, so the QProcess, whose destructor kills a process still running and waits
// for it, goes before the temporary folder that sway works in.
struct Compositor {
    QTemporaryDir home;
    QProcess sway;
    QString socket; // WAYLAND_DISPLAY, a full path
    QString display; // its XWayland's DISPLAY
    QString xauthority; // and the key to it
    // The run folder's programs and files where the test can read them
    // once it runs as the compositor's user (BecomeCompositorClient).
    QString runFolder;
    QString failure;

    bool start()
    {
        if (!home.isValid())
            return fail(QStringLiteral("no temporary folder"));
        // sway puts its Wayland and IPC sockets here, so the folder is kept to its owner, as
        // XDG_RUNTIME_DIR is expected to be.
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // This file has two uses: its content gives the XWayland address, and its appearance is
        // the sign that sway is up.
        const QString displayFile = home.filePath(QStringLiteral("display"));
        QFile config(home.filePath(QStringLiteral("config")));
        if (!config.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write the configuration"));
        // The line is written under a .part name and then renamed within the same folder, so the
        // waiting loop below can't find the file while it is still empty or half written.
        config.write("xwayland enable\n"
                     "exec sh -c 'echo \"$DISPLAY $XAUTHORITY\" > "
            + displayFile.toUtf8() + ".part && mv " + displayFile.toUtf8() + ".part "
            + displayFile.toUtf8() + "'\n");
        config.close();

        // The environment starts out empty instead of as a copy of the test's own, so a desktop
        // session's WAYLAND_DISPLAY or DISPLAY doesn't reach sway. PATH is carried over because
        // sway, sh and mv are looked up through it.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config.d")));
        // No screen, graphics card or input device is needed: the outputs are virtual, pixman
        // draws in software, and the absence of input devices is accepted.
        env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        sway.setProcessEnvironment(env);
        // This runs in the child between fork and exec. The kernel ties the signal to the thread
        // that started the child, so start() belongs on a thread that lives as long as the
        // compositor is wanted. It also drops the setting when a process changes its user, so the
        // setpriv branch below has to ask for it again.
        sway.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        sway.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sway.setStandardOutputFile(QProcess::nullDevice());
        const QStringList swayArguments { QStringLiteral("-c"), config.fileName() };
        if (::geteuid() == 0) {
            const passwd *user = ::getpwnam(CompositorUser);
            if (!user)
                return fail(QStringLiteral("no user %1 to run sway").arg(CompositorUser));
            // Both folders were made by root and are closed to others. Unless they change hands,
            // sway as the ordinary user could neither reach its configuration nor create its
            // sockets.
            for (const QString &path : { home.path(), runtime })
                if (::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) != 0)
                    return fail(QStringLiteral("cannot hand %1 to %2").arg(path, CompositorUser));
            sway.start(QStringLiteral("setpriv"),
                QStringList { QStringLiteral("--reuid=%1").arg(user->pw_uid),
                    QStringLiteral("--regid=%1").arg(user->pw_gid),
                    QStringLiteral("--clear-groups"),
                    // It ends with this test, whatever becomes of it.
                    QStringLiteral("--pdeathsig=TERM"), QStringLiteral("--"),
                    QStringLiteral("sway") }
                    + swayArguments);
        } else {
            sway.start(QStringLiteral("sway"), swayArguments);
        }
        if (!sway.waitForStarted())
            return fail(QStringLiteral("sway does not start: ") + sway.errorString());
        // Ready once its configuration ran: the socket is there by then.
        const QDeadlineTimer ready(20000);
        // Looks every 20 ms for at most 20 seconds, and gives up at once when sway has exited, so
        // a bad configuration doesn't cost the whole wait.
        while (!QFile::exists(displayFile)) {
            if (sway.state() != QProcess::Running || ready.hasExpired())
                return fail(QStringLiteral("sway did not come up"));
            QThread::msleep(20);
        }
        QFile file(displayFile);
        file.open(QIODevice::ReadOnly);
        // A line ":1 /tmp/key" gives display ":1" and xauthority "/tmp/key"; the newline from echo
        // hangs on the last part, hence the trimming. With no XAUTHORITY the second part is the
        // bare newline and xauthority ends up empty, which is not treated as a failure.
        const QStringList x = QString::fromUtf8(file.readAll()).split(u' ', Qt::SkipEmptyParts);
        display = x.value(0).trimmed();
        xauthority = x.value(1).trimmed();
        // QDir lists sockets only under its System filter. The name is joined to the folder below
        // because libwayland takes an absolute path in WAYLAND_DISPLAY without consulting
        // XDG_RUNTIME_DIR.
        const QStringList sockets
            = QDir(runtime).entryList({ QStringLiteral("wayland-*") }, QDir::System);
        for (const QString &s : sockets)
            if (!s.endsWith(u".lock"))
                socket = runtime + u'/' + s;
        if (socket.isEmpty() || display.isEmpty())
            return fail(QStringLiteral("sway gave no Wayland socket or XWayland display"));
        return true;
    }

    // Returns false so that start() can leave with a single statement. It may be called before
    // sway was launched, since stop() then does nothing.
    bool fail(const QString &why)
    {
        failure = why;
        stop();
        return false;
    }

    // Asks sway to end and kills it if it is still there after 10 seconds. Calling it again is
    // harmless. It keeps working after BecomeCompositorClient, because the test and sway then run
    // as the same user and may signal each other.
    void stop()
    {
        if (sway.state() == QProcess::NotRunning)
            return;
        sway.terminate();
        if (!sway.waitForFinished(10000)) {
            sway.kill();
            sway.waitForFinished();
        }
    }

    // The socket is found by the start of its name, as the rest is chosen by sway. The result is
    // empty when there is no such socket.
    QString ipcSocket() const
    {
        const QStringList s = QDir(home.filePath(QStringLiteral("runtime")))
                                  .entryList({ QStringLiteral("sway-ipc.*") }, QDir::System);
        return s.isEmpty() ? QString() : home.filePath(QStringLiteral("runtime/") + s.first());
    }
};

// The test's own selection owner: one text offered with a password
// manager's mark beside it, through data-control, as a password manager does.
class MarkedSource
{
public:
    // Any early return leaves ok() false and the remaining pointers null, which the destructor
    // allows for.
    MarkedSource(QByteArray text, QByteArray mark)
        : m_text(std::move(text))
        , m_mark(std::move(mark))
    {
        // A null name means the compositor in WAYLAND_DISPLAY, so that variable has to be set
        // first, as BecomeCompositorClient does.
        m_display = wl_display_connect(nullptr);
        if (!m_display)
            return;
        m_registry = wl_display_get_registry(m_display);
        wl_registry_add_listener(m_registry, &RegistryListener, this);
        // The globals are announced during this round trip: onGlobal runs inside it and fills
        // m_manager and m_seat, which are null until then.
        wl_display_roundtrip(m_display);
        if (!m_manager || !m_seat)
            return;
        m_device = zwlr_data_control_manager_v1_get_data_device(m_manager, m_seat);
        zwlr_data_control_device_v1_add_listener(m_device, &DeviceListener, this);
        m_source = zwlr_data_control_manager_v1_create_data_source(m_manager);
        zwlr_data_control_source_v1_add_listener(m_source, &SourceListener, this);
        // The formats have to be offered before set_selection; the protocol treats a later offer
        // as an error.
        zwlr_data_control_source_v1_offer(m_source, "text/plain;charset=utf-8");
        zwlr_data_control_source_v1_offer(m_source, "x-kde-passwordManagerHint");
        zwlr_data_control_device_v1_set_selection(m_device, m_source);
        // Requests only gather in a client-side buffer until they are flushed, so without this the
        // compositor might not hear of the selection.
        wl_display_flush(m_display);
        m_notifier = std::make_unique<QSocketNotifier>(
            wl_display_get_fd(m_display), QSocketNotifier::Read);
        // From here on, events are handled only while this thread runs a Qt event loop; a paste
        // waits for its data until then. A negative result means that the connection is broken,
        // and the notifier is switched off because the dead socket would keep waking it. The flush
        // sends whatever the handlers requested.
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            if (wl_display_dispatch(m_display) < 0)
                m_notifier->setEnabled(false);
            wl_display_flush(m_display);
        });
        m_ok = true;
    }
    ~MarkedSource()
    {
        // The notifier goes first, so that nothing watches the descriptor while the connection is
        // taken down. The source may be null already, when onCancelled has destroyed it.
        m_notifier.reset();
        if (m_source)
            zwlr_data_control_source_v1_destroy(m_source);
        // Offers the compositor sent meanwhile are let go before the connection
        // ends: an object left behind would outlive it.
        if (m_device)
            wl_display_roundtrip(m_display);
        for (zwlr_data_control_offer_v1 *offer : m_offers)
            zwlr_data_control_offer_v1_destroy(offer);
        if (m_device)
            zwlr_data_control_device_v1_destroy(m_device);
        if (m_manager)
            zwlr_data_control_manager_v1_destroy(m_manager);
        if (m_seat)
            wl_seat_destroy(m_seat);
        if (m_registry)
            wl_registry_destroy(m_registry);
        if (m_display)
            wl_display_disconnect(m_display);
    }
    bool ok() const { return m_ok; }
    // Holds one entry per request in order of arrival, repeats included, and the mark's own format
    // is listed like the text's.
    QStringList sent; // the formats asked for

private:
    static void onGlobal(
        void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
    {
        auto *self = static_cast<MarkedSource *>(data);
        // The first seat announced is kept. Both globals are bound at version 1, so the compositor
        // sends only the events of that version.
        if (!self->m_seat && std::strcmp(interface, wl_seat_interface.name) == 0)
            self->m_seat
                = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
            self->m_manager = static_cast<zwlr_data_control_manager_v1 *>(
                wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
    }
    static void onGlobalRemove(void *, wl_registry *, uint32_t) { }
    // The mark is sent for its own format, and the text for any other. The descriptor belongs to
    // this handler, and closing it is what tells the reader that the data has ended.
    static void onSend(void *data, zwlr_data_control_source_v1 *, const char *mime, int32_t fd)
    {
        auto *self = static_cast<MarkedSource *>(data);
        const QByteArray &bytes
            = std::strcmp(mime, "x-kde-passwordManagerHint") == 0 ? self->m_mark : self->m_text;
        self->sent << QString::fromUtf8(mime);
        [[maybe_unused]] const auto n = ::write(fd, bytes.constData(), size_t(bytes.size()));
        ::close(fd);
    }
    // Comes when the selection passes to another owner. Clearing m_source keeps the destructor
    // from destroying the source a second time.
    static void onCancelled(void *data, zwlr_data_control_source_v1 *source)
    {
        auto *self = static_cast<MarkedSource *>(data);
        zwlr_data_control_source_v1_destroy(source);
        self->m_source = nullptr;
    }
    // The device is told of every selection, this source's own too.
    static void onDataOffer(
        void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
    {
        // Each offer is an object the client must destroy itself. They are gathered here unread
        // and released in the destructor.
        static_cast<MarkedSource *>(data)->m_offers.push_back(offer);
    }
    static void onSelection(void *, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *) { }
    static void onFinished(void *, zwlr_data_control_device_v1 *) { }
    // The fourth entry is for the primary selection, whose event has the same signature as the
    // selection's, so one handler that does nothing fills both.
    static constexpr zwlr_data_control_device_v1_listener DeviceListener { onDataOffer, onSelection,
        onFinished, onSelection };
    static constexpr wl_registry_listener RegistryListener { onGlobal, onGlobalRemove };
    static constexpr zwlr_data_control_source_v1_listener SourceListener { onSend, onCancelled };

    QByteArray m_text, m_mark;
    bool m_ok = false;
    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    wl_seat *m_seat = nullptr;
    zwlr_data_control_manager_v1 *m_manager = nullptr;
    zwlr_data_control_device_v1 *m_device = nullptr;
    std::vector<zwlr_data_control_offer_v1 *> m_offers;
    zwlr_data_control_source_v1 *m_source = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// The windows sway shows, each as its tree node (pid, focused, shell).
inline QList<QJsonObject> SwayWindows(const Compositor &sway)
{
    QProcess msg;
    msg.start(QStringLiteral("swaymsg"),
        { QStringLiteral("-s"), sway.ipcSocket(), QStringLiteral("-t"), QStringLiteral("get_tree"),
            QStringLiteral("-r") });
    msg.waitForFinished();
    QList<QJsonObject> windows;
    // The tree is walked with a list used as a stack, so the windows come out in no order that a
    // test should rely on. If swaymsg gives no usable JSON, the walk starts from one empty object
    // and the result is an empty list.
    QList<QJsonObject> nodes { QJsonDocument::fromJson(msg.readAllStandardOutput()).object() };
    while (!nodes.isEmpty()) {
        const QJsonObject n = nodes.takeLast();
        // Outputs, workspaces and plain containers are nodes as well; a pid is what marks a
        // window.
        if (n.contains(u"pid"))
            windows << n;
        // Floating windows hang in a list of their own, and dialogs would be missed without it.
        for (const char *key : { "nodes", "floating_nodes" })
            for (const QJsonValue &c : n.value(QLatin1String(key)).toArray())
                nodes << c.toObject();
    }
    return windows;
}

// The pid of the window sway gives the keyboard focus, 0 for none.
inline qint64 FocusedPid(const Compositor &sway)
{
    // An empty workspace can hold the focus itself, but it has no pid and isn't in this list, so
    // the answer is then 0.
    for (const QJsonObject &w : SwayWindows(sway))
        if (w.value(u"focused").toBool())
            return w.value(u"pid").toInteger();
    return 0;
}

// Runs the rest of this test process as the compositor's user, a client of
// that compositor only (through XWayland where Qt is concerned). The files
// of runDir are copied first where that user reaches them: the build folder
// may lie where only root does (under /root).
inline bool BecomeCompositorClient(Compositor &sway, const QString &runDir = {})
{
    sway.runFolder = runDir;
    // The copying has to happen while the process is still root, since the source may be
    // unreadable afterwards. Only files directly in runDir are taken, not its subfolders.
    // QFile::copy keeps the permissions, so programs stay executable.
    if (::geteuid() == 0 && !runDir.isEmpty()) {
        sway.runFolder = sway.home.filePath(QStringLiteral("run"));
        if (!QDir().mkpath(sway.runFolder))
            return false;
        for (const QFileInfo &f : QDir(runDir).entryInfoList(QDir::Files))
            if (!QFile::copy(f.filePath(), sway.runFolder + QLatin1Char('/') + f.fileName()))
                return false;
    }
    if (::geteuid() == 0) {
        // The order is fixed: setgroups and setgid need root's rights, which setuid gives up for
        // good, so the user has to change last.
        const passwd *user = ::getpwnam(CompositorUser);
        if (!user || ::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0
            || ::setuid(user->pw_uid) != 0) {
            std::fprintf(stderr, "FAIL: cannot become %s\n", CompositorUser);
            return false;
        }
        // Root's HOME and runtime folder would be closed to the new user, so both now point into
        // the compositor's folder.
        qputenv("HOME", QFile::encodeName(sway.home.path()));
        qputenv(
            "XDG_RUNTIME_DIR", QFile::encodeName(sway.home.filePath(QStringLiteral("runtime"))));
    }
    // Qt and libwayland read these when they connect, so this function has to run after a
    // successful start() and before the QApplication or a MarkedSource is created.
    qputenv("WAYLAND_DISPLAY", sway.socket.toUtf8());
    qputenv("DISPLAY", sway.display.toUtf8());
    qputenv("XAUTHORITY", sway.xauthority.toUtf8());
    return true;
}

} // namespace brevix::test
