/*
 * Follows the selection of a Wayland seat on a connection separate from Qt's and emits each one
 * once it is read. connectToDesktop binds the seat and the manager, the constructor asks for the
 * device, and from then on a socket notifier drives dispatch(), which runs the protocol's
 * callbacks. A new selection passes through newSelection, startRead, readPipe and readDone, first
 * for the password mark when it is offered, then for the text, and ends in publish(). All of this
 * shares one State, which owns the protocol objects and the pipe; a newer selection drops a
 * reading still under way.
 */
#include "datacontrol.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QSocketNotifier>
#include <QTimer>

#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace brevix
{

namespace
{
struct Globals {
    wl_seat *seat = nullptr;
    zwlr_data_control_manager_v1 *manager = nullptr;
};

void OnGlobal(
    void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t /*version*/)
{
    // The first seat and the first manager named are kept; later ones are passed over.
    auto *g = static_cast<Globals *>(data);
    // Version 1 of both is all a history needs: no primary selection.
    if (!g->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        g->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!g->manager
        && std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
        g->manager = static_cast<zwlr_data_control_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
}

// Nothing needs doing, but libwayland aborts on an event whose listener entry is null.
void OnGlobalRemove(void *, wl_registry *, uint32_t) { }

const wl_registry_listener RegistryListener { OnGlobal, OnGlobalRemove };
} // namespace

bool DesktopOffersDataControl()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    Globals g;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &g);
    // The registry names its globals before it answers the roundtrip, so one is enough to know
    // whether both are there.
    const bool answered = wl_display_roundtrip(display) >= 0;
    const bool offered = answered && g.manager && g.seat;
    if (g.manager)
        zwlr_data_control_manager_v1_destroy(g.manager);
    if (g.seat)
        wl_seat_destroy(g.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
}

struct DataControlWatcher::State {
    DataControlWatcher *owner = nullptr;
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    Globals globals;
    zwlr_data_control_device_v1 *device = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
    // Offers introduced and their formats, until they are the selection or gone.
    std::map<zwlr_data_control_offer_v1 *, QStringList> offers;
    // The selection being read.
    zwlr_data_control_offer_v1 *selection = nullptr;
    ClipboardOffer reading;
    bool readingTold = false;
    bool hintPending = false;
    bool starting = true; // the selection told of now was there before
    quint64 serial = 0;
    bool broken = false;
    // One format of the selection on its way through a pipe.
    int pipeFd = -1;
    QSocketNotifier *pipeNotifier = nullptr;
    QTimer pipeDeadline;
    QByteArray pipeBytes;

    // Protocol objects go before the connection they belong to, and the notifier before the
    // disconnect closes the socket it watches. The null checks matter because connectToDesktop can
    // drop a State that is only partly filled.
    ~State()
    {
        closePipe();
        notifier.reset();
        for (auto &[offer, formats] : offers)
            zwlr_data_control_offer_v1_destroy(offer);
        if (selection)
            zwlr_data_control_offer_v1_destroy(selection);
        if (device)
            zwlr_data_control_device_v1_destroy(device);
        if (globals.manager)
            zwlr_data_control_manager_v1_destroy(globals.manager);
        if (globals.seat)
            wl_seat_destroy(globals.seat);
        if (registry)
            wl_registry_destroy(registry);
        if (display)
            wl_display_disconnect(display);
    }

    void dispatch()
    {
        if (broken)
            return;
        // A nonzero result means events are already queued: they must be dispatched before the
        // socket may be read again, so this round skips the read.
        if (wl_display_prepare_read(display) == 0) {
            if (wl_display_read_events(display) < 0)
                return fail();
        }
        if (wl_display_dispatch_pending(display) < 0)
            return fail();
        flush();
    }

    void flush()
    {
        // EAGAIN means the socket is full for now, not that the connection is lost.
        if (!broken && wl_display_flush(display) < 0 && errno != EAGAIN)
            fail();
    }

    void fail()
    {
        if (broken)
            return;
        // Set before the signal, so that lost() is emitted once however many calls fail
        // afterwards.
        broken = true;
        closePipe();
        // There is no notifier yet while the constructor runs its roundtrip.
        if (notifier)
            notifier->setEnabled(false);
        emit owner->lost();
    }

    void newSelection(zwlr_data_control_offer_v1 *offer)
    {
        // The older selection's pipe goes first; otherwise its bytes could be taken for the new
        // one's. A reading cut short here is not published.
        closePipe();
        if (selection)
            zwlr_data_control_offer_v1_destroy(selection);
        selection = offer;
        reading = {};
        // A null offer, an emptied clipboard, gets a serial too and is published with no formats
        // and no text.
        reading.serial = ++serial;
        // Fixed now rather than at publish(): the reading may end after the constructor has
        // cleared starting, and the selection found at the start must still count as not told.
        readingTold = !starting;
        if (offer) {
            auto it = offers.find(offer);
            if (it != offers.end()) {
                reading.formats = it->second;
                // Ownership moves from the map to selection, so that the offer is destroyed once.
                offers.erase(it);
            }
        }
        // The mark first, then the text: both from this one offer.
        hintPending = offer && reading.formats.contains(PasswordHintFormat);
        if (hintPending)
            startRead(QString(PasswordHintFormat));
        else
            readText();
    }

    void readText()
    {
        const QString format = selection ? TextFormatOf(reading.formats) : QString();
        if (format.isEmpty())
            return publish();
        startRead(format);
    }

    void startRead(const QString &format)
    {
        int fds[2];
        // Without a pipe the step still ends through readDone, so a mark that cannot be asked for
        // counts as secret.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return readDone(false);
        // Only this end is non-blocking: the owner writes at its own pace.
        ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        // libwayland sends a duplicate of the write end, so ours is closed right after. Left open,
        // it would keep read() from ever reporting the end of the data.
        zwlr_data_control_offer_v1_receive(selection, format.toUtf8().constData(), fds[1]);
        ::close(fds[1]);
        // The request has to leave now, or the owner would not learn that data is wanted.
        flush();
        pipeFd = fds[0];
        pipeBytes.clear();
        pipeNotifier = new QSocketNotifier(pipeFd, QSocketNotifier::Read, owner);
        QObject::connect(pipeNotifier, &QSocketNotifier::activated, owner, [this] { readPipe(); });
        // The limit covers the whole format: readPipe does not restart it when bytes arrive, so a
        // slow trickle ends after 3000 ms as well.
        pipeDeadline.start(ReadTimeLimitMs);
    }

    // The notifier goes later: this may run inside its own signal.
    void closePipe()
    {
        pipeDeadline.stop();
        // The notifier is switched off before the descriptor is closed, since the system may give
        // the same number to another file at once.
        if (pipeNotifier) {
            pipeNotifier->setEnabled(false);
            pipeNotifier->deleteLater();
            pipeNotifier = nullptr;
        }
        if (pipeFd >= 0)
            ::close(pipeFd);
        pipeFd = -1;
    }

    void readPipe()
    {
        char buffer[65536];
        while (pipeFd >= 0) {
            const ssize_t n = ::read(pipeFd, buffer, sizeof buffer);
            if (n > 0) {
                // Checked before appending, so pipeBytes never grows past ReadSizeLimit (64 MiB).
                // A text over the limit is given up whole, not cut.
                if (pipeBytes.size() + n > ReadSizeLimit)
                    return readDone(false);
                pipeBytes.append(buffer, n);
                continue;
            }
            if (n == 0)
                return readDone(true);
            if (errno == EINTR)
                continue;
            // Nothing more for now; the notifier calls again when the owner has written more.
            if (errno == EAGAIN)
                return;
            return readDone(false);
        }
    }

    // Ends one format, whether complete, failed, too large or timed out. hintPending tells which
    // one it was: after the mark the text is read, after the text the offer is published. An
    // incomplete text becomes an empty one, never a part.
    void readDone(bool complete)
    {
        const QByteArray bytes = complete ? pipeBytes : QByteArray();
        closePipe();
        pipeBytes.clear();
        if (hintPending) {
            hintPending = false;
            // A mark that could not be read may have said secret.
            reading.passwordHint = complete ? bytes.trimmed() : QByteArrayLiteral("secret");
            return readText();
        }
        reading.text = complete ? QString::fromUtf8(bytes) : QString();
        publish();
    }

    void publish() { emit owner->offered(reading, readingTold); }
};

namespace
{
// The formats arrive one by one after the offer is introduced. An offer no longer in the map has
// become the selection or is gone, and its formats are not added.
void OnOfferFormat(void *data, zwlr_data_control_offer_v1 *offer, const char *mimeType)
{
    auto *offers = static_cast<std::map<zwlr_data_control_offer_v1 *, QStringList> *>(data);
    auto it = offers->find(offer);
    if (it != offers->end())
        it->second << QString::fromUtf8(mimeType);
}

const zwlr_data_control_offer_v1_listener OfferListener { OnOfferFormat };
} // namespace

namespace
{
void OnDataOffer(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
{
    auto *s = static_cast<DataControlWatcher::State *>(data);
    // The entry and the listener must be in place before the next events are dispatched, because
    // those list the offer's formats.
    s->offers[offer] = {};
    zwlr_data_control_offer_v1_add_listener(offer, &OfferListener, &s->offers);
}

void OnSelection(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
{
    static_cast<DataControlWatcher::State *>(data)->newSelection(offer);
}

void OnFinished(void *data, zwlr_data_control_device_v1 *)
{
    static_cast<DataControlWatcher::State *>(data)->fail();
}

void OnPrimarySelection(
    void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
{
    // Not bound for, but an offer told of is ours to destroy.
    auto *s = static_cast<DataControlWatcher::State *>(data);
    if (offer) {
        // Out of the map first, or State's destructor would destroy the offer a second time.
        s->offers.erase(offer);
        zwlr_data_control_offer_v1_destroy(offer);
    }
}

// libwayland calls these by position, in the order of the protocol's events.
const zwlr_data_control_device_v1_listener DeviceListener { OnDataOffer, OnSelection, OnFinished,
    OnPrimarySelection };
} // namespace

std::unique_ptr<DataControlWatcher> DataControlWatcher::connectToDesktop()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return nullptr;
    auto s = std::make_unique<State>();
    s->display = wl_display_connect(nullptr);
    if (!s->display)
        return nullptr;
    s->registry = wl_display_get_registry(s->display);
    wl_registry_add_listener(s->registry, &RegistryListener, &s->globals);
    // On an early return State's destructor releases whatever was made up to here.
    if (wl_display_roundtrip(s->display) < 0 || !s->globals.manager || !s->globals.seat)
        return nullptr;
    return std::unique_ptr<DataControlWatcher>(new DataControlWatcher(std::move(s)));
}

DataControlWatcher::DataControlWatcher(std::unique_ptr<State> state)
    : d(std::move(state))
{
    d->owner = this;
    d->pipeDeadline.setSingleShot(true);
    connect(&d->pipeDeadline, &QTimer::timeout, this, [this] { d->readDone(false); });
    d->device = zwlr_data_control_manager_v1_get_data_device(d->globals.manager, d->globals.seat);
    // The listener gets the State itself, whose address stays the same when the unique_ptr owning
    // it is moved.
    zwlr_data_control_device_v1_add_listener(d->device, &DeviceListener, d.get());
    // What the device tells at once is the selection that was already there.
    if (wl_display_roundtrip(d->display) < 0)
        d->fail();
    d->starting = false;
    if (d->broken)
        return;
    d->notifier
        = std::make_unique<QSocketNotifier>(wl_display_get_fd(d->display), QSocketNotifier::Read);
    connect(d->notifier.get(), &QSocketNotifier::activated, this, [this] { d->dispatch(); });
    d->flush();
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares it.
DataControlWatcher::~DataControlWatcher() = default;

} // namespace brevix
