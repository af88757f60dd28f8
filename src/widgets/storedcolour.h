#pragma once

#include "notepad/notepad.h"

#include <QColor>
#include <QPalette>

namespace brevix
{

// A stored colour as shown: an RGB value as it is, a system colour (top bit
// set, the index in the low byte) as the palette's colour of the nearest role.
QColor StoredColour(Colour colour, const QPalette &palette);
// A chosen colour as it is stored: its RGB value, 0x00BBGGRR.
Colour ColourOf(const QColor &colour);

} // namespace brevix
