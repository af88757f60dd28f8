#pragma once

#include <QString>

namespace brevix
{

struct NotePad;
class Beeper;
class Clipboard;

// What the capture reads from the main window.
struct CaptureView {
    bool boxFocused = false; // the keyboard focus is in the current box
    bool windowShown = false; // WindowShown
    bool hideEnabled = false; // mnuHideItem enabled
};

struct CaptureResult {
    bool added
        = false; // an entry went into the history sheet (the caller marks the NotePad modified)
    bool unsettled = false; // the offer changed while it was read: read it again next tick
};

// One capture of the clipboard into the history sheet. A text the clipboard
// marks as secret is never added, nor one that may belong to another offer
// than the mark read with it: that one is looked at again at the next tick.
// Where the clipboard stamps its offers, a text is added when two captures
// in a row read it with the same stamp.
// Lone LF and CR characters are added as CR LF, the sheets' line end.
// The entry and the cut to the maximum length are edits of the history
// sheet's text, so a sheet on screen shows them as edits at their place.
CaptureResult CaptureClipboard(
    NotePad &notePad, const Clipboard &clipboard, const CaptureView &view, Beeper &beeper);

} // namespace brevix
