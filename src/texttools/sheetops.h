#pragma once

#include "notepad/ordinal.h"

#include <QString>

namespace brevix
{

struct NotePadDocument;
class Beeper;

// Exchanges the current sheet with its neighbour in direction d (-1 left,
// +1 right): captions, texts, looks, selections; the sheet references in
// both alarm lists, StartingTab and ClipHistory.Tab follow their sheets;
// the moved sheet becomes current; the caller marks the NotePad modified.
// Beyond the first or last sheet, or for another d: a beep, nothing else;
// false. The window then shows the current sheet (Select sheet).
bool ShiftSheet(NotePadDocument &notePad, int d, Beeper &beeper);

} // namespace brevix
