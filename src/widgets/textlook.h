#pragma once

#include "notepad/notepad.h"

#include <QFont>

class QWidget;

namespace brevix
{

// A stored font as shown: its face, its size kept within 1..256 points, and
// the four effects.
QFont LookFont(const QString &name, double size, const FontEffects &effects);

// A font as the font dialog can show it: under the family the system draws it
// with, so a stored name the system stands in for (a metric twin of Courier
// New) is the dialog's current family instead of its first one.
QFont FontForDialog(const QFont &font);

// The name to store from a font dialog opened on storedName: the stored name
// stays while the user kept the family it was shown under.
QString ChosenFontName(const QString &chosenFamily, const QString &storedName);

// The stored back and text colours of a text box, focused or not.
void ApplyLookColours(QWidget &box, Colour back, Colour fore);

} // namespace brevix
