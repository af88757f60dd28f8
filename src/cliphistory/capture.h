#pragma once

#include <QString>

namespace brevix
{

struct NotePad;
class Beeper;
class Clipboard;

// What the capture reads from the main window.
struct CaptureView {
    QString boxText; // the current box's text
    bool boxFocused = false; // the keyboard focus is in the current box
    bool windowShown = false; // WindowShown
    bool hideEnabled = false; // mnuHideItem enabled
};

struct CaptureResult {
    bool added
        = false; // an entry went into the history sheet (the caller marks the NotePad modified)
    bool unsettled = false; // the offer changed while it was read: read it again next tick
    bool showInBox
        = false; // the history sheet is current: put boxText and the selection into the box
    QString boxText;
    int selStart = 0;
    int selLength = 0;
};

// One capture of the clipboard into the history sheet. A text the clipboard
// marks as secret is never added, nor one that may belong to another offer
// than the mark read with it: that one is looked at again at the next tick.
// Where the clipboard stamps its offers, a text is added when two captures
// in a row read it with the same stamp.
// Lone LF and CR characters are added as CR LF, the sheets' line end.
CaptureResult CaptureClipboard(
    NotePad &notePad, const Clipboard &clipboard, const CaptureView &view, Beeper &beeper);

} // namespace brevix
