#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace brevix
{

// The primary screen as the placement rule sees it, in twips.
struct ScreenTwips {
    double width = 0;
    double height = 0;
    double pixelX = 15; // one pixel's worth of twips
    double pixelY = 15;
};

// Top-left corner for window (outer size) centred over `over`, or over the
// screen when over is empty; kept inside the screen, allowing one pixel past
// the right and bottom edges, never past the left or top.
QPointF CentreForm(QSizeF window, const QRectF *over, const ScreenTwips &screen);

} // namespace brevix
