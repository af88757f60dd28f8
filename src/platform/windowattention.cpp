#include "windowattention.h"

#include "xdisplay.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace brevix
{

namespace
{

using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

// ICCCM's WM_HINTS: nine 32-bit fields, the first the flags.
constexpr std::size_t HintFields = 9;
constexpr std::uint32_t UrgencyHint = 1U << 8;

void SetUrgency(QWindow &window, bool urgent)
{
    xcb_connection_t *c = XConnection();
    if (!c || !window.handle())
        return;
    const auto id = xcb_window_t(window.winId());
    Reply reply(xcb_get_property_reply(c,
                    xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, HintFields),
                    nullptr),
        &std::free);
    std::array<std::uint32_t, HintFields> hints {};
    if (reply && reply->format == 32) {
        const int length = xcb_get_property_value_length(reply.get());
        std::memcpy(hints.data(), xcb_get_property_value(reply.get()),
            std::min(std::size_t(std::max(length, 0)), sizeof hints));
    }
    const std::uint32_t flags = urgent ? hints[0] | UrgencyHint : hints[0] & ~UrgencyHint;
    if (flags == hints[0] && reply && reply->format == 32)
        return;
    hints[0] = flags;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
        HintFields, hints.data());
    xcb_flush(c);
}

// The window manager's _NET_WM_STATE_DEMANDS_ATTENTION: asked of the window
// manager for a window it shows, written into the property of one it does
// not show yet (Qt keeps what it finds there when it shows the window).
void SetDemandsAttention(QWindow &window, bool demands)
{
    xcb_connection_t *c = XConnection();
    if (!c || !window.handle())
        return;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t state = XAtom(c, "_NET_WM_STATE");
    const xcb_atom_t attention = XAtom(c, "_NET_WM_STATE_DEMANDS_ATTENTION");
    if (state == XCB_ATOM_NONE || attention == XCB_ATOM_NONE)
        return;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &std::free);
    if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED) {
        int screen = 0;
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = state;
        event.data.data32[0] = demands ? 1 : 0;
        event.data.data32[1] = attention;
        event.data.data32[3] = 1; // from an application
        xcb_send_event(c, 0, DefaultRoot(c, screen),
            XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
            reinterpret_cast<const char *>(&event));
        xcb_flush(c);
        return;
    }
    Reply reply(xcb_get_property_reply(
                    c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr),
        &std::free);
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *first = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        atoms.assign(first, first + xcb_get_property_value_length(reply.get()) / 4);
    }
    const auto found = std::find(atoms.begin(), atoms.end(), attention);
    if (demands == (found != atoms.end()))
        return;
    if (demands)
        atoms.push_back(attention);
    else
        atoms.erase(found);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
        std::uint32_t(atoms.size()), atoms.data());
    xcb_flush(c);
}

} // namespace

void AskForAttention(QWindow &window)
{
    if (window.isVisible() && HasKeyboard(window))
        return;
    SetUrgency(window, true);
    SetDemandsAttention(window, true);
}

void EndAttention(QWindow &window)
{
    SetUrgency(window, false);
    SetDemandsAttention(window, false);
}

void ShowLeavingKeyboard(QWidget &window)
{
    // Read by Qt's platforms as the window is shown: on X it then carries
    // no time of the user's, which the window manager takes to leave the
    // keyboard where it is.
    window.winId();
    QWindow *handle = window.windowHandle();
    const char *quiet = "_q_showWithoutActivating";
    const QVariant before = handle ? handle->property(quiet) : QVariant();
    if (handle)
        handle->setProperty(quiet, true);
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    if (handle)
        handle->setProperty(quiet, before);
    window.raise();
}

namespace
{

// The window the window manager calls active; nothing where it does not say.
std::optional<xcb_window_t> ActiveXWindow()
{
    xcb_connection_t *c = XConnection();
    if (!c)
        return std::nullopt;
    int screen = 0;
    const xcb_window_t root = DefaultRoot(c, screen);
    const xcb_atom_t active = XAtom(c, "_NET_ACTIVE_WINDOW");
    if (root == XCB_WINDOW_NONE || active == XCB_ATOM_NONE)
        return std::nullopt;
    Reply reply(xcb_get_property_reply(
                    c, xcb_get_property(c, 0, root, active, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32
        || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    xcb_window_t window = XCB_WINDOW_NONE;
    std::memcpy(&window, xcb_get_property_value(reply.get()), sizeof window);
    return window;
}

} // namespace

bool NoWindowActive()
{
    const std::optional<xcb_window_t> active = ActiveXWindow();
    if (!active)
        return false;
    if (*active == XCB_WINDOW_NONE)
        return true;
    // Some window managers still name a window that has gone from the screen.
    xcb_connection_t *c = XConnection();
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, *active), nullptr),
        &std::free);
    return !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE;
}

bool HasKeyboard(QWindow &window)
{
    // Qt calls a modal window active as soon as it is shown; the window
    // manager knows better.
    if (const std::optional<xcb_window_t> active = ActiveXWindow())
        return window.handle() && *active == xcb_window_t(window.winId());
    return window.isActive();
}

} // namespace brevix
