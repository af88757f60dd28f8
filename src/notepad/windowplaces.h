#pragma once

#include <QList>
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

// A stored window place held to what the screens can show: no larger than the
// screens together, and with a piece of its top edge, where the title bar is,
// on one of them so that the user can reach it; otherwise it is moved inside
// the first screen. Places and screens in twips.
QRectF ReachablePlace(QRectF window, const QList<QRectF> &screens, double pixelX, double pixelY);

} // namespace brevix
