#pragma once

#include "platform/clipboard.h"

#include <QString>

namespace brevix
{

struct NotePad;
struct ClipHistory;
class Beeper;

// What the capture reads from the main window.
struct CaptureView {
    bool boxFocused = false; // the keyboard focus is in the current box
    bool windowShown = false; // WindowShown
    bool hideEnabled = false; // mnuHideItem enabled
};

struct CaptureResult {
    bool added = false; // an entry went into the history sheet
    bool takenBack = false; // an entry whose owner marked it secret came out again
    bool unsettled = false; // an offer changed while it was read: look again next tick
    // The history sheet changed: the caller marks the NotePad modified.
    bool changed() const { return added || takenBack; }
};

// What of a clipboard text the history can keep, by its settings: nothing
// with the history off; with a maximum length, the first or last characters
// the cut can leave (one more, for the line end the cut looks at); without
// one, a text up to TextLimit::WholeBytes.
TextLimit HistoryTextLimit(const ClipHistory &history);

// One capture of the clipboard into the history sheet: every offer the
// clipboard has seen since the last one, in order. A text the clipboard
// marks as secret is never added, nor one that may belong to another offer
// than the mark read with it: that one is looked at again at the next tick.
// An offer seen before (its stamp) is nothing new. An entry whose owner
// marks it secret a moment later is taken back out: the edits that put it
// in are undone exactly, later entries staying, text typed since untouched.
// Lone LF and CR characters are added as CR LF, the sheets' line end.
// The entry and the cut to the maximum length are edits of the history
// sheet's text, so a sheet on screen shows them as edits at their place.
CaptureResult CaptureClipboard(
    NotePad &notePad, Clipboard &clipboard, const CaptureView &view, Beeper &beeper);

// Before a save: every entry whose owner might still mark it as secret is
// asked about now, and taken back out when it was marked. True when the
// history changed.
bool SettleCaptures(NotePad &notePad, Clipboard &clipboard);

// At start-up, before the NotePad is loaded: the offer on the clipboard now
// is never taken. Where nothing names offers, its text is read for that.
void NoteClipboardAtStart(NotePad &notePad, Clipboard &clipboard);
// After the load: with a history, the start's text is read too, so that the
// same text copied again later is not taken either.
void ReadClipboardAtStart(NotePad &notePad, Clipboard &clipboard);

} // namespace brevix
