#pragma once

#include "notepad/notepad.h"

#include <QColor>
#include <QPalette>

#include <initializer_list>

namespace brevix
{

// A stored colour as shown: an RGB value as it is, a system colour (top bit
// set, the index in the low byte) as the palette's colour of the nearest role.
QColor StoredColour(Colour colour, const QPalette &palette);
// A chosen colour as it is stored: its RGB value, 0x00BBGGRR.
Colour ColourOf(const QColor &colour);

// How far apart two colours read, from 1 (the same light) to 21 (black on white).
double ContrastRatio(const QColor &a, const QColor &b);
// A text colour that reads on background (4.5 : 1 at least): the first
// wanted colour that does, else the first one mixed toward white or black
// until it does.
QColor ReadableOn(const QColor &background, std::initializer_list<QColor> wanted);

} // namespace brevix
