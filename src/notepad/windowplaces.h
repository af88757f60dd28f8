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
    // The part windows may use, without the desktop's panels; empty: all of it.
    QRectF available;
};

// Top-left corner for window (outer size) centred over `over`, or over the
// screen's available area when over is empty; kept inside that area, allowing
// one pixel past its right and bottom edges, never past its left or top, so
// that a title bar is never under a panel.
QPointF CentreForm(QSizeF window, const QRectF *over, const ScreenTwips &screen);

// A stored window place held to what the screens can show: no larger than the
// screens together, and with a piece of its top edge, where the title bar is,
// on one of them so that the user can reach it; otherwise it is moved inside
// the first screen. Places and screens in twips.
QRectF ReachablePlace(QRectF window, const QList<QRectF> &screens, double pixelX, double pixelY);

} // namespace brevix
