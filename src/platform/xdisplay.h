#pragma once

#include <xcb/xcb.h>

namespace brevix
{

// Qt's own connection to the X server; null on other platforms.
xcb_connection_t *XConnection();
// The screen DISPLAY names (":0.1" is screen 1), and its root window.
xcb_window_t DefaultRoot(xcb_connection_t *c, int &screenNumber);
// The atom of name; none when the server does not answer.
xcb_atom_t XAtom(xcb_connection_t *c, const char *name);

} // namespace brevix
