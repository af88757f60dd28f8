/*
 * Follows the clipboard selection over a Wayland connection of its own and reads it through pipes.
 * Registry events fill Globals; device events then bring offers, their formats and the selection,
 * which State turns into a Reading at the end of a queue. A Reading goes through startPipe,
 * readPipe and stageDone, first for the password hint and then for the text, until finish marks it
 * done and publish emits it from the front. An offer is held by the map, the selection or a
 * Reading.
 */
#include "datacontrol.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QSocketNotifier>
#include <QTimer>

#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <list>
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
    auto *g = static_cast<Globals *>(data);
    // Version 1 of both is all a history needs: no primary selection.
    if (!g->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        g->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!g->manager
        && std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
        g->manager = static_cast<zwlr_data_control_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
}

// libwayland aborts on an event whose listener entry is null, so even an ignored event needs a
// function.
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

namespace
{
// One selection on its way in: its mark, then its text, each through a pipe.
struct Reading {
    zwlr_data_control_offer_v1 *offer = nullptr;
    ClipboardOffer result;
    bool told = false;
    bool hintStage = false;
    bool done = false;
    int fd = -1;
    QSocketNotifier *notifier = nullptr;
    QTimer *deadline = nullptr;
    QByteArray hint;
    std::unique_ptr<TextCollector> text;
};
} // namespace

struct DataControlWatcher::State {
    DataControlWatcher *owner = nullptr;
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    Globals globals;
    zwlr_data_control_device_v1 *device = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
    // Offers introduced and their formats, until they are the selection or gone.
    std::map<zwlr_data_control_offer_v1 *, QStringList> offers;
    // The present selection, as last told of.
    zwlr_data_control_offer_v1 *selection = nullptr;
    ClipboardOffer present;
    bool starting = true; // the selection told of now was there before
    // Goes up by one at each selection, a cleared one included, so publish can tell whether a
    // finished Reading is still the present one.
    quint64 serial = 0;
    bool broken = false;
    std::function<TextLimit()> limit;
    // In the order the selections came; each is told of once it and those
    // before it are read.
    std::list<std::unique_ptr<Reading>> readings;

    // The pipes close and the readings let go of their offers first, then the protocol objects go,
    // and the connection they live on goes last. The null checks allow for a State that
    // connectToDesktop gave up halfway.
    ~State()
    {
        for (auto &r : readings) {
            closePipe(*r);
            release(std::exchange(r->offer, nullptr));
        }
        readings.clear();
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
        // A result other than 0 means events are already queued; they are dispatched below without
        // reading the socket. After a 0 the read must follow, as it ends the announced intent to
        // read.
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
        // EAGAIN means the socket is full for now: the requests stay in libwayland's buffer for a
        // later flush and the connection is still good.
        if (!broken && wl_display_flush(display) < 0 && errno != EAGAIN)
            fail();
    }

    void fail()
    {
        if (broken)
            return;
        broken = true;
        for (auto &r : readings)
            closePipe(*r);
        if (notifier)
            notifier->setEnabled(false);
        emit owner->lost();
    }

    // An offer goes once it is neither the selection nor being read.
    void release(zwlr_data_control_offer_v1 *offer)
    {
        if (!offer || offer == selection)
            return;
        for (const auto &r : readings)
            if (r->offer == offer)
                return;
        zwlr_data_control_offer_v1_destroy(offer);
    }

    // A null offer means the selection was cleared; it still gets a serial and is told of, with no
    // formats.
    void newSelection(zwlr_data_control_offer_v1 *offer)
    {
        zwlr_data_control_offer_v1 *previous = std::exchange(selection, offer);
        present = {};
        present.serial = ++serial;
        if (offer) {
            auto it = offers.find(offer);
            if (it != offers.end()) {
                present.formats = it->second;
                // From here the offer belongs to selection; left in the map it would be destroyed
                // twice by the destructor.
                offers.erase(it);
            }
        }
        release(previous);
        const TextLimit l = limit ? limit() : TextLimit {};
        // There is text, but the limit forbids reading it now. The Reading then gets no offer and
        // is done at once, yet still waits its turn behind earlier ones.
        present.unread = offer && !l.read && !TextFormatOf(present.formats).isEmpty();
        startReading(present.unread ? nullptr : offer, present, !starting, l);
    }

    void startReading(zwlr_data_control_offer_v1 *offer, const ClipboardOffer &base, bool told,
        const TextLimit &l)
    {
        auto r = std::make_unique<Reading>();
        r->offer = offer;
        r->result = base;
        r->told = told;
        // The list holds pointers, so this reference, which the notifier and timer lambdas capture
        // too, stays good while the list grows or shrinks around it.
        Reading &reading = *r;
        readings.push_back(std::move(r));
        if (!offer) {
            reading.done = true;
            return publish();
        }
        // The mark first, then the text: both from this one offer.
        const QString format = TextFormatOf(base.formats);
        reading.text = std::make_unique<TextCollector>(l);
        if (base.formats.contains(PasswordHintFormat)) {
            reading.hintStage = true;
            startPipe(reading, QString(PasswordHintFormat));
        } else if (!format.isEmpty()) {
            startPipe(reading, format);
        } else {
            finish(reading);
        }
    }

    void startPipe(Reading &r, const QString &format)
    {
        int fds[2];
        // Without a pipe the stage counts as incomplete: a hint becomes secret, a text is left
        // out.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return stageDone(r, false);
        // Only this end is non-blocking: the owner writes at its own pace.
        ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        // libwayland duplicates the descriptor for sending, so our write end can close right
        // after. It has to: while a copy is open here, read would never report the end of the
        // data.
        zwlr_data_control_offer_v1_receive(r.offer, format.toUtf8().constData(), fds[1]);
        ::close(fds[1]);
        flush();
        r.fd = fds[0];
        r.notifier = new QSocketNotifier(r.fd, QSocketNotifier::Read, owner);
        QObject::connect(
            r.notifier, &QSocketNotifier::activated, owner, [this, &r] { readPipe(r); });
        r.deadline = new QTimer(owner);
        r.deadline->setSingleShot(true);
        QObject::connect(r.deadline, &QTimer::timeout, owner, [this, &r] { stageDone(r, false); });
        r.deadline->start(ReadTimeLimitMs);
    }

    // The notifier goes later: this may run inside its own signal.
    static void closePipe(Reading &r)
    {
        if (r.deadline) {
            r.deadline->stop();
            r.deadline->deleteLater();
            r.deadline = nullptr;
        }
        if (r.notifier) {
            r.notifier->setEnabled(false);
            r.notifier->deleteLater();
            r.notifier = nullptr;
        }
        if (r.fd >= 0)
            ::close(r.fd);
        r.fd = -1;
    }

    void readPipe(Reading &r)
    {
        char buffer[65536];
        while (r.fd >= 0) {
            const ssize_t n = ::read(r.fd, buffer, sizeof buffer);
            if (n > 0) {
                // What the history cannot keep is read and let go, so that
                // the owner ends its writing as it should.
                const QByteArrayView bytes(buffer, n);
                // The hint is capped at 4096 bytes: with 4000 held and 200 arriving, 96 are kept,
                // and once it is full the rest is read and dropped.
                if (r.hintStage)
                    r.hint.append(bytes.first(std::min<qsizetype>(n, 4096 - r.hint.size())));
                else if (r.text->wants(n, 0))
                    r.text->add(bytes);
                else
                    r.text->skip(n);
                // Each piece restarts the wait: an owner sending something every 2 seconds is not
                // cut off, one silent for 3 is.
                r.deadline->start(ReadTimeLimitMs);
                continue;
            }
            // The owner closed its end, so the data is whole. stageDone may destroy r, hence the
            // return straight after.
            if (n == 0)
                return stageDone(r, true);
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN)
                return;
            return stageDone(r, false);
        }
    }

    // Ends one pipe and picks the next step. After the hint, the same Reading goes round again for
    // the text, unless the offer is secret or has no text format. A timeout or read error comes in
    // with complete false.
    void stageDone(Reading &r, bool complete)
    {
        closePipe(r);
        if (r.hintStage) {
            r.hintStage = false;
            // A mark that could not be read may have said secret.
            r.result.passwordHint = complete ? r.hint : QByteArrayLiteral("secret");
            const QString format = TextFormatOf(r.result.formats);
            if (!IsSecretOffer(r.result) && !format.isEmpty())
                return startPipe(r, format);
            return finish(r);
        }
        // An owner that stopped handing over gives no text, not a part of one.
        if (complete)
            r.text->finishInto(r.result);
        finish(r);
    }

    void finish(Reading &r)
    {
        // Worked out before the collector goes, and kept in a local because publish may destroy r.
        // The bound is 1 MiB, 1048576 bytes, and must be exceeded.
        const bool large = r.text && r.text->total() > (qsizetype(1) << 20);
        r.text.reset();
        r.done = true;
        // The exchange empties r.offer before release looks through the readings; otherwise r
        // would count as a reader and the offer would stay.
        release(std::exchange(r.offer, nullptr));
        publish();
        if (large)
            GiveBackFreedMemory();
    }

    // Offers go out in the order they came.
    void publish()
    {
        // If selection 5 is read before 4, it waits here; when 4 finishes, both go out, 4 first.
        while (!readings.empty() && readings.front()->done) {
            const std::unique_ptr<Reading> r = std::move(readings.front());
            readings.pop_front();
            // A late result for an older selection is told of but does not replace the present
            // one.
            if (r->result.serial == present.serial)
                present = r->result;
            emit owner->offered(r->result, r->told);
        }
    }

    // Fetches text that the limit held back when the selection came. Once it is read, unread is
    // false and a further call does nothing; meanwhile the loop below prevents a second reading.
    void readPresent()
    {
        if (broken || !selection || !present.unread)
            return;
        for (const auto &r : readings)
            if (r->offer == selection)
                return;
        const TextLimit l = limit ? limit() : TextLimit {};
        if (!l.read)
            return;
        ClipboardOffer base = present;
        base.unread = false;
        // base keeps its serial, so publish writes the result into present; it is told of as a
        // change even if it was there at the start.
        startReading(selection, base, true, l);
    }
};

namespace
{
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
// The listener has to be added here, before the offer's format events, which follow this one, are
// dispatched.
void OnDataOffer(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
{
    auto *s = static_cast<DataControlWatcher::State *>(data);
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
        s->offers.erase(offer);
        zwlr_data_control_offer_v1_destroy(offer);
    }
}

const zwlr_data_control_device_v1_listener DeviceListener { OnDataOffer, OnSelection, OnFinished,
    OnPrimarySelection };
} // namespace

std::unique_ptr<DataControlWatcher> DataControlWatcher::connectToDesktop()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return nullptr;
    // On an early return below, State's destructor frees whatever was acquired.
    auto s = std::make_unique<State>();
    s->display = wl_display_connect(nullptr);
    if (!s->display)
        return nullptr;
    s->registry = wl_display_get_registry(s->display);
    wl_registry_add_listener(s->registry, &RegistryListener, &s->globals);
    if (wl_display_roundtrip(s->display) < 0 || !s->globals.manager || !s->globals.seat)
        return nullptr;
    return std::unique_ptr<DataControlWatcher>(new DataControlWatcher(std::move(s)));
}

DataControlWatcher::DataControlWatcher(std::unique_ptr<State> state)
    : d(std::move(state))
{
    d->owner = this;
    d->device = zwlr_data_control_manager_v1_get_data_device(d->globals.manager, d->globals.seat);
    zwlr_data_control_device_v1_add_listener(d->device, &DeviceListener, d.get());
    // What the device tells at once is the selection that was already there.
    if (wl_display_roundtrip(d->display) < 0)
        d->fail();
    // Each Reading took its told flag when it began, so one still waiting on its hint keeps told
    // false after this.
    d->starting = false;
    if (d->broken)
        return;
    d->notifier
        = std::make_unique<QSocketNotifier>(wl_display_get_fd(d->display), QSocketNotifier::Read);
    connect(d->notifier.get(), &QSocketNotifier::activated, this, [this] { d->dispatch(); });
    d->flush();
}

// Defaulted here and not in the header, because destroying the pointer needs the complete State.
DataControlWatcher::~DataControlWatcher() = default;

void DataControlWatcher::setTextLimit(std::function<TextLimit()> limit)
{
    d->limit = std::move(limit);
}

void DataControlWatcher::readPresent()
{
    d->readPresent();
}

ClipboardOffer DataControlWatcher::present() const
{
    return d->present;
}

} // namespace brevix
