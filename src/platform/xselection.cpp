#include "xselection.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <poll.h>
#include <vector>

namespace brevix
{

namespace
{
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> Owned(T *reply)
{
    return Reply<T>(reply, &std::free);
}

// The formats the history knows by name; the others stay unnamed.
const char *const KnownNames[] = { "CLIPBOARD", "TARGETS", "INCR", "ATOM", "UTF8_STRING", "STRING",
    "TEXT", "text/plain;charset=utf-8", "text/plain;charset=UTF-8", "text/plain",
    "x-kde-passwordManagerHint" };

// Properties of the watcher's window that answers are put in: one for each
// request under way.
constexpr int PropertyCount = 16;

// The most read from the X server in one request.
constexpr qsizetype SliceBytes = qsizetype(1) << 20;

// Brevix's own windows (Qt's connection to the same display), whose offers
// are its own copies: nobody marks those later.
bool OwnWindow(xcb_window_t window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !qGuiApp)
        return false;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *qt = x11 ? x11->connection() : nullptr;
    if (!qt)
        return false;
    const xcb_setup_t *setup = xcb_get_setup(qt);
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}
} // namespace

namespace
{
// One offer: an owner's taking of the clipboard at its own time.
struct Offer {
    quint64 serial = 0;
    xcb_window_t owner = XCB_NONE;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    bool own = false;
    bool told = false;
    ClipboardOffer result;
    bool done = false; // read, or given up
    bool published = false;
    // The reading of its text.
    TextLimit limit;
    std::unique_ptr<TextCollector> text;
    xcb_atom_t incr = XCB_NONE; // the property an incremental transfer comes in
    qsizetype expected = 0; // the size the owner announced for it
    QTimer *deadline = nullptr;
    // The later look for a mark.
    bool markPending = false;
    bool confirmWhenOwnerDone = false;
    QTimer *markTimer = nullptr;
};

// A request to an owner, waiting for its answer.
struct Request {
    enum Kind { Targets, Hint, Text, CheckTargets, CheckHint };
    Offer *offer = nullptr;
    Kind kind = Targets;
    xcb_atom_t target = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    // A newer owner was told of before the answer came: the request may
    // have reached it instead (an owner need not look at the time asked).
    bool suspect = false;
};
} // namespace

struct XSelectionWatcher::State {
    XSelectionWatcher *owner = nullptr;
    xcb_connection_t *c = nullptr;
    xcb_window_t window = XCB_NONE;
    uint8_t fixesEvent = 0;
    std::map<QByteArray, xcb_atom_t> atoms;
    std::map<xcb_atom_t, QString> names;
    std::vector<xcb_atom_t> freeProperties;
    std::vector<xcb_atom_t> draining; // given up on: what still comes is let go
    std::unique_ptr<QSocketNotifier> notifier;
    std::function<TextLimit()> limit;
    std::list<std::unique_ptr<Offer>> offers; // oldest first
    std::list<Request> requests; // in the order they were made
    quint64 serial = 0;
    bool broken = false;
    bool settling = false;
    QList<quint64> settledSecret;

    ~State()
    {
        for (auto &o : offers)
            dropTimers(*o);
        notifier.reset();
        if (c) {
            if (window != XCB_NONE)
                xcb_destroy_window(c, window);
            xcb_disconnect(c);
        }
    }

    xcb_atom_t atom(const char *name) const { return atoms.at(QByteArray(name)); }

    bool connect()
    {
        int screenNumber = 0;
        c = xcb_connect(nullptr, &screenNumber);
        if (!c || xcb_connection_has_error(c))
            return false;
        const xcb_query_extension_reply_t *fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (!fixes || !fixes->present)
            return false;
        fixesEvent = fixes->first_event;
        Owned(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
        // Every name at once, then the answers.
        std::vector<QByteArray> wanted(std::begin(KnownNames), std::end(KnownNames));
        for (int i = 0; i < PropertyCount; ++i)
            wanted.push_back("BREVIX_SELECTION_" + QByteArray::number(i));
        std::vector<xcb_intern_atom_cookie_t> cookies;
        cookies.reserve(wanted.size());
        for (const QByteArray &n : wanted)
            cookies.push_back(xcb_intern_atom(c, 0, uint16_t(n.size()), n.constData()));
        for (size_t i = 0; i < wanted.size(); ++i) {
            auto reply = Owned(xcb_intern_atom_reply(c, cookies[i], nullptr));
            if (!reply)
                return false;
            atoms[wanted[i]] = reply->atom;
            if (i < std::size(KnownNames))
                names[reply->atom] = QString::fromLatin1(wanted[i]);
            else
                freeProperties.push_back(reply->atom);
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber && it.rem > 0; ++i)
            xcb_screen_next(&it);
        if (it.rem <= 0)
            return false;
        window = xcb_generate_id(c);
        const uint32_t mask[] = { XCB_EVENT_MASK_PROPERTY_CHANGE };
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, it.data->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, mask);
        xcb_xfixes_select_selection_input(c, window, atom("CLIPBOARD"),
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        // The owner there now is the offer before the watch.
        auto present = Owned(xcb_get_selection_owner_reply(
            c, xcb_get_selection_owner(c, atom("CLIPBOARD")), nullptr));
        if (!present)
            return false;
        newOffer(present->owner, XCB_CURRENT_TIME, false);
        xcb_flush(c);
        return !xcb_connection_has_error(c);
    }

    void fail()
    {
        if (broken)
            return;
        broken = true;
        if (notifier)
            notifier->setEnabled(false);
        emit owner->lost();
    }

    void dispatch()
    {
        if (broken)
            return;
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            handle(e);
            std::free(e);
        }
        if (xcb_connection_has_error(c))
            return fail();
        forget();
        xcb_flush(c);
    }

    void handle(const xcb_generic_event_t *e)
    {
        const uint8_t type = e->response_type & 0x7F;
        if (type == fixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
            const auto *n = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(e);
            if (n->selection == atom("CLIPBOARD"))
                newOffer(n->owner, n->selection_timestamp, true);
        } else if (type == XCB_SELECTION_NOTIFY) {
            answered(*reinterpret_cast<const xcb_selection_notify_event_t *>(e));
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
            if (p->window == window && p->state == XCB_PROPERTY_NEW_VALUE)
                propertyCame(p->atom);
        }
    }

    void newOffer(xcb_window_t ownerWindow, xcb_timestamp_t time, bool told)
    {
        // The offer there at the start is read without its owner's time
        // (nothing told it): an answer may now come from the new owner.
        for (auto &before : offers)
            if (before->time == XCB_CURRENT_TIME && !before->done)
                giveUp(*before);
        for (Request &r : requests)
            r.suspect = true;
        auto o = std::make_unique<Offer>();
        o->serial = ++serial;
        o->owner = ownerWindow;
        o->time = time;
        o->own = ownerWindow != XCB_NONE && OwnWindow(ownerWindow);
        o->told = told;
        o->result.serial = o->serial;
        o->limit = limit ? limit() : TextLimit {};
        Offer &offer = *o;
        offers.push_back(std::move(o));
        if (ownerWindow == XCB_NONE || !offer.limit.read) {
            offer.result.unread = ownerWindow != XCB_NONE;
            return finish(offer);
        }
        startReading(offer);
    }

    void startReading(Offer &o)
    {
        o.deadline = new QTimer(owner);
        o.deadline->setSingleShot(true);
        QObject::connect(o.deadline, &QTimer::timeout, owner, [this, &o] {
            giveUp(o);
            forget();
        });
        if (!ask(o, Request::Targets, atom("TARGETS")))
            finish(o);
    }

    // Asks the owner of the offer for one format; false where no property
    // is free for the answer, or the offer is no longer the newest: a
    // request goes to whoever owns the clipboard now.
    bool ask(Offer &o, Request::Kind kind, xcb_atom_t target)
    {
        if (freeProperties.empty() || offers.empty() || offers.back().get() != &o)
            return false;
        Request r;
        r.offer = &o;
        r.kind = kind;
        r.target = target;
        r.property = freeProperties.back();
        freeProperties.pop_back();
        requests.push_back(r);
        xcb_delete_property(c, window, r.property);
        xcb_convert_selection(c, window, atom("CLIPBOARD"), target, r.property, o.time);
        xcb_flush(c);
        if (o.deadline && kind != Request::CheckTargets && kind != Request::CheckHint)
            o.deadline->start(ReadTimeLimitMs);
        return true;
    }

    void freeProperty(xcb_atom_t property)
    {
        if (property != XCB_NONE)
            freeProperties.push_back(property);
    }

    void answered(const xcb_selection_notify_event_t &e)
    {
        if (e.requestor != window)
            return;
        // A refusal names no property: the request of its time, else the oldest.
        const auto matches = [&](const Request &r) {
            return r.target == e.target && (e.property == XCB_NONE || r.property == e.property);
        };
        auto it = std::find_if(requests.begin(), requests.end(),
            [&](const Request &r) { return matches(r) && r.offer->time == e.time; });
        if (it == requests.end())
            it = std::find_if(requests.begin(), requests.end(), matches);
        if (it == requests.end()) {
            // An answer to a reading given up on.
            if (e.property != XCB_NONE)
                xcb_delete_property(c, window, e.property);
            return;
        }
        const Request r = *it;
        requests.erase(it);
        Offer &o = *r.offer;
        if (r.suspect && e.property != XCB_NONE) {
            // Let go: in pieces, what still comes into it is let go too.
            auto head = Owned(xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, e.property, XCB_ATOM_ANY, 0, 0), nullptr));
            xcb_delete_property(c, window, e.property);
            if (head && head->type == atom("INCR"))
                drain(e.property);
            else
                freeProperty(e.property);
        }
        const bool refused = e.property == XCB_NONE || r.suspect;
        const xcb_atom_t property = r.suspect && e.property != XCB_NONE ? XCB_NONE : r.property;
        if (r.suspect && r.kind == Request::CheckHint)
            return confirm(o);
        switch (r.kind) {
        case Request::Targets:
            return targetsCame(
                o, refused ? QList<xcb_atom_t>() : atomList(r.property), refused, property);
        case Request::Hint: {
            const QByteArray hint = refused ? QByteArray() : smallValue(r.property);
            freeProperty(property);
            // A mark that cannot be read may have said secret.
            o.result.passwordHint = refused ? QByteArrayLiteral("secret") : hint;
            if (IsSecretOffer(o.result))
                return finish(o);
            return askText(o);
        }
        case Request::Text:
            if (refused) {
                freeProperty(property);
                return finish(o);
            }
            return textCame(o, r.property);
        case Request::CheckTargets: {
            const QList<xcb_atom_t> list = refused ? QList<xcb_atom_t>() : atomList(r.property);
            freeProperty(property);
            if (!refused && list.contains(atom("x-kde-passwordManagerHint"))) {
                if (!ask(o, Request::CheckHint, atom("x-kde-passwordManagerHint")))
                    withdraw(o);
                return;
            }
            return confirm(o);
        }
        case Request::CheckHint: {
            const QByteArray hint = refused ? QByteArrayLiteral("secret") : smallValue(r.property);
            freeProperty(property);
            return IsSecretHint(hint) ? withdraw(o) : confirm(o);
        }
        }
    }

    // The atoms of a TARGETS answer; the property is freed for the next
    // request (the caller gives it back).
    QList<xcb_atom_t> atomList(xcb_atom_t property)
    {
        QList<xcb_atom_t> list;
        auto reply = Owned(xcb_get_property_reply(
            c, xcb_get_property(c, 1, window, property, XCB_ATOM_ANY, 0, 4096), nullptr));
        if (reply && reply->format == 32) {
            const auto *a = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
            list = QList<xcb_atom_t>(a, a + xcb_get_property_value_length(reply.get()) / 4);
        }
        return list;
    }

    QByteArray smallValue(xcb_atom_t property)
    {
        auto reply = Owned(xcb_get_property_reply(
            c, xcb_get_property(c, 1, window, property, XCB_ATOM_ANY, 0, 1024), nullptr));
        if (!reply || reply->type == atom("INCR"))
            return {};
        return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
            xcb_get_property_value_length(reply.get()));
    }

    void targetsCame(Offer &o, const QList<xcb_atom_t> &list, bool refused, xcb_atom_t property)
    {
        freeProperty(property);
        if (refused)
            return finish(o);
        for (xcb_atom_t a : list) {
            auto n = names.find(a);
            if (n != names.end() && !o.result.formats.contains(n->second))
                o.result.formats << n->second;
        }
        // The mark first, then the text: both from this one offer.
        if (o.result.formats.contains(PasswordHintFormat)) {
            if (!ask(o, Request::Hint, atom("x-kde-passwordManagerHint")))
                finish(o);
            return;
        }
        askText(o);
    }

    void askText(Offer &o)
    {
        const QString format = TextFormatOf(o.result.formats);
        if (format.isEmpty() || !ask(o, Request::Text, atom(format.toLatin1().constData())))
            finish(o);
    }

    void textCame(Offer &o, xcb_atom_t property)
    {
        auto head = Owned(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, property, XCB_ATOM_ANY, 0, 1), nullptr));
        if (!head) {
            freeProperty(property);
            return finish(o);
        }
        if (head->type == atom("INCR")) {
            // In pieces: each deleted piece asks the owner for the next.
            if (xcb_get_property_value_length(head.get()) >= 4)
                o.expected = *static_cast<const uint32_t *>(xcb_get_property_value(head.get()));
            o.text = std::make_unique<TextCollector>(o.limit, false, o.expected);
            o.incr = property;
            xcb_delete_property(c, window, property);
            xcb_flush(c);
            o.deadline->start(ReadTimeLimitMs);
            return;
        }
        const qsizetype size = xcb_get_property_value_length(head.get()) + head->bytes_after;
        o.text = std::make_unique<TextCollector>(o.limit, head->type == XCB_ATOM_STRING, size);
        take(o, property, size, size);
        xcb_delete_property(c, window, property);
        freeProperty(property);
        finishText(o, true);
    }

    void propertyCame(xcb_atom_t property)
    {
        if (std::find(draining.begin(), draining.end(), property) != draining.end()) {
            xcb_delete_property(c, window, property);
            return;
        }
        auto it = std::find_if(offers.begin(), offers.end(),
            [&](const std::unique_ptr<Offer> &o) { return o->incr == property; });
        if (it == offers.end())
            return;
        Offer &o = **it;
        auto head = Owned(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, property, XCB_ATOM_ANY, 0, 0), nullptr));
        if (!head)
            return;
        const qsizetype size = head->bytes_after;
        if (size == 0) {
            // The last, empty piece.
            xcb_delete_property(c, window, property);
            o.incr = XCB_NONE;
            freeProperty(property);
            return finishText(o, true);
        }
        take(o, property, size, o.expected);
        xcb_delete_property(c, window, property);
        xcb_flush(c);
        o.deadline->start(ReadTimeLimitMs);
    }

    // One property of `size` bytes, of a text of `expected` bytes in all:
    // only the part the history can keep is read, the rest passed over.
    void take(Offer &o, xcb_atom_t property, qsizetype size, qsizetype expected)
    {
        TextCollector &t = *o.text;
        const qsizetype most = o.limit.bytesToRead();
        qsizetype from = 0, to = size;
        switch (o.limit.keep) {
        case TextLimit::Keep::Whole:
            if (!t.wants(size, expected))
                to = 0;
            break;
        case TextLimit::Keep::Head:
            to = std::clamp<qsizetype>(most - t.total(), 0, size);
            break;
        case TextLimit::Keep::Tail:
            // What lies before this piece's own last `most` bytes is never in
            // the text's end; nor what lies before the end the owner announced.
            from = std::max<qsizetype>(size - most, 0);
            if (expected > 0)
                from = std::max(from, std::clamp<qsizetype>(expected - most - t.total(), 0, size));
            from &= ~qsizetype(3);
            break;
        }
        t.skip(from);
        qsizetype at = from;
        while (at < to) {
            const qsizetype want = std::min(SliceBytes, to - at);
            auto slice = Owned(xcb_get_property_reply(c,
                xcb_get_property(c, 0, window, property, XCB_ATOM_ANY, uint32_t(at / 4),
                    uint32_t((want + 3) / 4)),
                nullptr));
            const qsizetype got = slice ? xcb_get_property_value_length(slice.get()) : 0;
            if (got <= 0)
                break;
            const qsizetype used = std::min(got, to - at);
            t.add(QByteArrayView(
                static_cast<const char *>(xcb_get_property_value(slice.get())), used));
            at += used;
        }
        t.skip(size - at);
    }

    void finishText(Offer &o, bool complete)
    {
        const bool large = o.text && o.text->total() > (qsizetype(1) << 20);
        // An owner that stopped handing over gives no text, not a part of one.
        if (complete && o.text)
            o.text->finishInto(o.result);
        o.text.reset();
        finish(o);
        if (large)
            GiveBackFreedMemory();
    }

    // A property an answer may still come into: what comes is let go, and
    // it goes back into use once nothing came for a while.
    void drain(xcb_atom_t property)
    {
        draining.push_back(property);
        QTimer::singleShot(10 * ReadTimeLimitMs, owner, [this, property] {
            auto it = std::find(draining.begin(), draining.end(), property);
            if (it != draining.end()) {
                draining.erase(it);
                freeProperties.push_back(property);
            }
        });
    }

    // An owner that stopped answering or handing over: no text, not a part
    // of one; what it still sends is let go.
    void giveUp(Offer &o)
    {
        if (o.done)
            return;
        for (auto it = requests.begin(); it != requests.end();) {
            if (it->offer == &o && it->kind != Request::CheckTargets
                && it->kind != Request::CheckHint) {
                drain(it->property);
                it = requests.erase(it);
            } else {
                ++it;
            }
        }
        if (o.incr != XCB_NONE) {
            xcb_delete_property(c, window, o.incr);
            xcb_flush(c);
            drain(std::exchange(o.incr, XCB_NONE));
        }
        finishText(o, false);
    }

    void finish(Offer &o)
    {
        if (o.done)
            return;
        o.done = true;
        if (o.deadline)
            o.deadline->stop();
        const bool secret = IsSecretOffer(o.result);
        // Taken again by its owner, marked: what it offered just before was its too.
        for (auto &other : offers) {
            if (other->serial >= o.serial || other->owner != o.owner)
                continue;
            if (secret && other->markPending)
                withdraw(*other);
            else if (!secret && other->confirmWhenOwnerDone)
                confirm(*other);
        }
        // An owner may mark its offer a moment late: asked once more then.
        if (!o.own && o.told && !secret && !o.result.text.isEmpty()) {
            o.markPending = true;
            o.markTimer = new QTimer(owner);
            o.markTimer->setSingleShot(true);
            QObject::connect(o.markTimer, &QTimer::timeout, owner, [this, &o] {
                recheck(o);
                forget();
            });
            o.markTimer->start(MarkTimeMs);
        }
        publish();
    }

    bool checking(const Offer &o) const
    {
        return std::any_of(requests.begin(), requests.end(), [&](const Request &r) {
            return r.offer == &o
                && (r.kind == Request::CheckTargets || r.kind == Request::CheckHint);
        });
    }

    // The look for a late mark, a tick after the offer came; an owner that
    // does not answer it in time is taken to have said nothing more.
    void recheck(Offer &o)
    {
        if (!o.markPending)
            return;
        if (checking(o)) {
            for (auto it = requests.begin(); it != requests.end();)
                if (it->offer == &o) {
                    drain(it->property);
                    it = requests.erase(it);
                } else {
                    ++it;
                }
            return confirm(o);
        }
        startCheck(o);
    }

    void startCheck(Offer &o)
    {
        o.markTimer->stop();
        // Replaced meanwhile: its owner can mark it no more, except by
        // taking the clipboard again (see finish).
        if (offers.back().get() != &o)
            return confirm(o);
        if (!ask(o, Request::CheckTargets, atom("TARGETS")))
            return o.markTimer->start(MarkTimeMs);
        o.markTimer->start(ReadTimeLimitMs);
    }

    void confirm(Offer &o)
    {
        if (!o.markPending)
            return;
        // Refused because the owner took the clipboard again: its new offer
        // tells whether this one was a secret too.
        for (const auto &later : offers)
            if (later->serial > o.serial && later->owner == o.owner && !later->done) {
                o.confirmWhenOwnerDone = true;
                return;
            }
        o.markPending = false;
        o.confirmWhenOwnerDone = false;
        emit owner->settled(o.serial);
    }

    void withdraw(Offer &o)
    {
        if (!o.markPending)
            return;
        o.markPending = false;
        o.confirmWhenOwnerDone = false;
        if (settling)
            settledSecret << o.serial;
        else
            emit owner->withdrawn(o.serial);
    }

    // Offers go out in the order they came, each once it is read.
    void publish()
    {
        if (!owner)
            return; // still connecting: the offer there now is not told of
        for (auto &o : offers) {
            if (!o->done)
                break;
            if (o->published)
                continue;
            o->published = true;
            emit owner->offered(o->result, o->told);
        }
    }

    static void dropTimers(Offer &o)
    {
        for (QTimer *t : { o.deadline, o.markTimer })
            if (t) {
                t->stop();
                t->deleteLater();
            }
        o.deadline = nullptr;
        o.markTimer = nullptr;
    }

    // What is told of and needs no later look is let go; the newest stays,
    // for readPresent(). Only between events and timers: never while an
    // offer is at hand.
    void forget()
    {
        for (auto it = offers.begin(); it != offers.end() && std::next(it) != offers.end();) {
            Offer &o = **it;
            const bool asked = std::any_of(
                requests.begin(), requests.end(), [&](const Request &r) { return r.offer == &o; });
            if (o.published && !o.markPending && !o.confirmWhenOwnerDone && !asked
                && o.incr == XCB_NONE) {
                dropTimers(o);
                it = offers.erase(it);
            } else {
                ++it;
            }
        }
    }

    void readPresent()
    {
        if (broken)
            return;
        dispatch(); // the newest offer, as the X server knows it
        if (offers.empty())
            return;
        Offer &present = *offers.back();
        if (!present.done || !present.result.unread)
            return;
        if (present.time == XCB_CURRENT_TIME) {
            auto now = Owned(xcb_get_selection_owner_reply(
                c, xcb_get_selection_owner(c, atom("CLIPBOARD")), nullptr));
            if (!now || now->owner != present.owner)
                return; // gone: a newer offer is on its way
        }
        present.limit = limit ? limit() : TextLimit {};
        if (!present.limit.read)
            return;
        present.result.unread = false;
        present.done = false;
        present.published = false;
        present.told = true;
        startReading(present);
        xcb_flush(c);
    }

    QList<quint64> settleNow()
    {
        settledSecret.clear();
        settling = true;
        for (auto &o : offers)
            if (o->markPending && !checking(*o))
                startCheck(*o);
        const QDeadlineTimer deadline(SettleTimeMs);
        const auto pending = [this] {
            return std::any_of(offers.begin(), offers.end(),
                [](const std::unique_ptr<Offer> &o) { return o->markPending; });
        };
        while (!broken && pending() && !deadline.hasExpired()) {
            pollfd p { xcb_get_file_descriptor(c), POLLIN, 0 };
            if (::poll(&p, 1, int(std::max<qint64>(1, deadline.remainingTime()))) < 0
                && errno != EINTR)
                break;
            dispatch();
        }
        settling = false;
        return std::exchange(settledSecret, {});
    }
};

std::unique_ptr<XSelectionWatcher> XSelectionWatcher::connectToDisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    auto s = std::make_unique<State>();
    if (!s->connect())
        return nullptr;
    return std::unique_ptr<XSelectionWatcher>(new XSelectionWatcher(std::move(s)));
}

XSelectionWatcher::XSelectionWatcher(std::unique_ptr<State> state)
    : d(std::move(state))
{
    d->owner = this;
    for (auto &o : d->offers)
        o->published = o->done;
    d->notifier
        = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(d->c), QSocketNotifier::Read);
    connect(d->notifier.get(), &QSocketNotifier::activated, this, [this] { d->dispatch(); });
    // Events that came with the answers read so far wait in the queue.
    QTimer::singleShot(0, this, [this] { d->dispatch(); });
}

XSelectionWatcher::~XSelectionWatcher() = default;

void XSelectionWatcher::setTextLimit(std::function<TextLimit()> limit)
{
    d->limit = std::move(limit);
}

void XSelectionWatcher::readPresent()
{
    d->readPresent();
    d->dispatch();
}

ClipboardOffer XSelectionWatcher::present() const
{
    return d->offers.empty() ? ClipboardOffer {} : d->offers.back()->result;
}

bool XSelectionWatcher::mayWithdraw(quint64 serial) const
{
    return std::any_of(
        d->offers.begin(), d->offers.end(), [serial](const std::unique_ptr<Offer> &o) {
            return o->serial == serial && o->markPending;
        });
}

QList<quint64> XSelectionWatcher::settle()
{
    return d->settleNow();
}

} // namespace brevix
