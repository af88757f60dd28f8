#pragma once

#include <QSize>

class QWidget;

namespace brevix
{

class Screen;

// A window's outer size, its frame included: the real one once the desktop
// has framed the window, before that its size with a common frame.
QSize OuterSize(const QWidget &window);

// Moves a window so that its outer size (frame included) is centred on the
// screen's available area (without panels) and kept inside it, by the same
// rule as the stored window places.
void CentreOnScreen(QWidget &window, QSize outer, const Screen &screen);

} // namespace brevix
