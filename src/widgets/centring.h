#pragma once

#include <QSize>

class QWidget;

namespace brevix
{

class Screen;

// Moves a window so that its outer size (frame included) is centred on the
// screen and kept inside it, by the same rule as the stored window places.
void CentreOnScreen(QWidget &window, QSize outer, const Screen &screen);

} // namespace brevix
