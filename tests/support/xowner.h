// An X clipboard owner of the test's own, on a connection of its own, as a
// password manager or a slow program offers its text: with the secret mark
// from the start or a moment late (on the same offer, or by taking the
// clipboard again), in pieces (INCR), or stalling in the middle. It answers
// on the test's event loop and records what it was asked for.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QSocketNotifier>
#include <QStringList>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace brevix::test
{

class XOwner
{
public:
    struct Offer {
        QByteArray text;
        QByteArray mark; // content of x-kde-passwordManagerHint; empty: not listed
        qsizetype piece = 0; // > 0: handed over in pieces of this size (INCR)
        bool stall = false; // in pieces: the first piece never comes
    };

    XOwner()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (!m_c || xcb_connection_has_error(m_c))
            return;
        for (const char *n : { "CLIPBOARD", "TARGETS", "TIMESTAMP", "UTF8_STRING", "INCR", "ATOM",
                 "INTEGER", "x-kde-passwordManagerHint" })
            m_atoms[n] = intern(n);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        const uint32_t mask[] = { XCB_EVENT_MASK_PROPERTY_CHANGE };
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, mask);
        xcb_flush(m_c);
        m_notifier = std::make_unique<QSocketNotifier>(
            xcb_get_file_descriptor(m_c), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { dispatch(); });
    }
    ~XOwner()
    {
        m_notifier.reset();
        if (m_c)
            xcb_disconnect(m_c);
    }
    XOwner(const XOwner &) = delete;
    XOwner &operator=(const XOwner &) = delete;

    bool ok() const { return m_c && !xcb_connection_has_error(m_c) && m_window; }
    xcb_window_t window() const { return m_window; }

    // Takes the clipboard (again) with this offer, at a time of its own.
    void offer(const Offer &o)
    {
        m_offer = o;
        xcb_set_selection_owner(m_c, m_window, atom("CLIPBOARD"), XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }
    // The mark comes to the offer at hand, which keeps its time.
    void markLate(const QByteArray &mark) { m_offer.mark = mark; }
    // Gives the clipboard up, as a program that ends does.
    void release()
    {
        xcb_set_selection_owner(m_c, XCB_NONE, atom("CLIPBOARD"), XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }

    // The formats asked for, in order, by every requestor.
    QStringList asked;
    int piecesSent = 0;

private:
    xcb_atom_t intern(const char *name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
            xcb_intern_atom_reply(
                m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return r ? r->atom : xcb_atom_t(XCB_NONE);
    }
    xcb_atom_t atom(const char *name) const { return m_atoms.at(name); }

    QString nameOf(xcb_atom_t a)
    {
        std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> r(
            xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, a), nullptr), &std::free);
        return r ? QString::fromLatin1(
                   xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get()))
                 : QString();
    }

    void dispatch()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
            const uint8_t type = e->response_type & 0x7F;
            if (type == XCB_SELECTION_REQUEST)
                request(*reinterpret_cast<xcb_selection_request_event_t *>(e));
            else if (type == XCB_PROPERTY_NOTIFY)
                deleted(*reinterpret_cast<xcb_property_notify_event_t *>(e));
            std::free(e);
        }
        xcb_flush(m_c);
    }

    void request(const xcb_selection_request_event_t &r)
    {
        asked << nameOf(r.target);
        xcb_atom_t property = r.property == XCB_NONE ? r.target : r.property;
        if (r.target == atom("TARGETS")) {
            QList<xcb_atom_t> targets { atom("TARGETS"), atom("TIMESTAMP"), atom("UTF8_STRING") };
            if (!m_offer.mark.isEmpty())
                targets << atom("x-kde-passwordManagerHint");
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, r.requestor, property, atom("ATOM"), 32,
                uint32_t(targets.size()), targets.constData());
        } else if (r.target == atom("x-kde-passwordManagerHint") && !m_offer.mark.isEmpty()) {
            put(r.requestor, property, atom("UTF8_STRING"), m_offer.mark);
        } else if (r.target == atom("UTF8_STRING")) {
            if (m_offer.piece > 0 && m_offer.text.size() > m_offer.piece) {
                // Pieces follow as the requestor deletes each one.
                const uint32_t size = uint32_t(m_offer.text.size());
                const uint32_t events[] = { XCB_EVENT_MASK_PROPERTY_CHANGE };
                xcb_change_window_attributes(m_c, r.requestor, XCB_CW_EVENT_MASK, events);
                xcb_change_property(
                    m_c, XCB_PROP_MODE_REPLACE, r.requestor, property, atom("INCR"), 32, 1, &size);
                m_transfers[{ r.requestor, property }] = { m_offer, 0 };
            } else {
                put(r.requestor, property, atom("UTF8_STRING"), m_offer.text);
            }
        } else {
            property = XCB_NONE;
        }
        xcb_selection_notify_event_t n {};
        n.response_type = XCB_SELECTION_NOTIFY;
        n.time = r.time;
        n.requestor = r.requestor;
        n.selection = r.selection;
        n.target = r.target;
        n.property = property;
        xcb_send_event(m_c, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char *>(&n));
        xcb_flush(m_c);
    }

    void put(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, const QByteArray &bytes)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, property, type, 8,
            uint32_t(bytes.size()), bytes.constData());
    }

    // The requestor took a piece: the next one, or the empty end.
    void deleted(const xcb_property_notify_event_t &e)
    {
        if (e.state != XCB_PROPERTY_DELETE)
            return;
        auto it = m_transfers.find({ e.window, e.atom });
        if (it == m_transfers.end() || it->second.offer.stall)
            return;
        Transfer &t = it->second;
        const QByteArray piece = t.offer.text.mid(t.sent, t.offer.piece);
        put(e.window, e.atom, atom("UTF8_STRING"), piece);
        ++piecesSent;
        t.sent += piece.size();
        if (piece.isEmpty())
            m_transfers.erase(it);
        xcb_flush(m_c);
    }

    struct Transfer {
        Offer offer;
        qsizetype sent = 0;
    };
    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_window = XCB_NONE;
    std::map<QByteArray, xcb_atom_t> m_atoms;
    std::unique_ptr<QSocketNotifier> m_notifier;
    Offer m_offer;
    std::map<std::pair<xcb_window_t, xcb_atom_t>, Transfer> m_transfers;
};

// An owner that answers on a thread of its own, for a test whose own
// thread waits on the X server meanwhile.
class XOwnerThread
{
public:
    XOwnerThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        run([this](XOwner *) { m_owner = std::make_unique<XOwner>(); });
    }
    ~XOwnerThread()
    {
        run([this](XOwner *) { m_owner.reset(); });
        m_thread.quit();
        m_thread.wait();
    }
    // Runs `work` with the owner on its thread, and waits for it.
    template <typename Work> void run(Work work)
    {
        QMetaObject::invokeMethod(
            &m_context, [&] { work(m_owner.get()); }, Qt::BlockingQueuedConnection);
    }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<XOwner> m_owner;
};

// The owner of the X clipboard now, on a connection of its own.
inline xcb_window_t ClipboardOwner()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    xcb_window_t owner = XCB_NONE;
    if (c && !xcb_connection_has_error(c)) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> a(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, "CLIPBOARD"), nullptr), &std::free);
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> o(a
                ? xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a->atom), nullptr)
                : nullptr,
            &std::free);
        if (o)
            owner = o->owner;
    }
    if (c)
        xcb_disconnect(c);
    return owner;
}

} // namespace brevix::test
