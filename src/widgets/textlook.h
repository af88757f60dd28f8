#pragma once

#include "notepad/notepad.h"

#include <QFont>

class QWidget;

namespace brevix
{

// A stored font as shown: its face, its size kept within 1..256 points, and
// the four effects.
QFont LookFont(const QString &name, double size, const FontEffects &effects);

// The stored back and text colours of a text box, focused or not.
void ApplyLookColours(QWidget &box, Colour back, Colour fore);

} // namespace brevix
