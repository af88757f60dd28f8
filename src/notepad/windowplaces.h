#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

namespace brevix
{

class Screen;

// The one conversion between twips (1/1440 inch: Brevix.ini and the
// placement rule) and pixels (the windows and the NotePad in memory), with
// the screen's twips per pixel across (x) and down (y).
struct TwipScale {
    double x = 15;
    double y = 15;

    // The screen's ratios; 15 (96 dots per inch) where it gives none that can be used.
    static TwipScale of(const Screen &screen);

    double pixelsX(double twips) const { return twips / x; }
    double pixelsY(double twips) const { return twips / y; }
    double twipsX(double pixels) const { return pixels * x; }
    double twipsY(double pixels) const { return pixels * y; }
    QSizeF twips(QSizeF pixels) const
    {
        return { twipsX(pixels.width()), twipsY(pixels.height()) };
    }
    QRectF twips(const QRectF &pixels) const
    {
        return { twipsX(pixels.x()), twipsY(pixels.y()), twipsX(pixels.width()),
            twipsY(pixels.height()) };
    }
    QRectF pixels(const QRectF &twips) const
    {
        return { pixelsX(twips.x()), pixelsY(twips.y()), pixelsX(twips.width()),
            pixelsY(twips.height()) };
    }
};

// The pixel a window stands at for a stored coordinate in pixels (which may
// fall between two pixels when the file held a place the program did not write).
int ShownPixel(double place);

// A window now stands at pixel: its stored coordinate follows it, unless the
// window still stands where that coordinate puts it. So a place read from
// the file goes back to the file as it was, until its window is moved.
void FollowWindow(double &place, int pixel);

// The primary screen as the placement rule sees it, in twips.
struct ScreenTwips {
    double width = 0;
    double height = 0;
    double pixelX = 15; // one pixel's worth of twips
    double pixelY = 15;
    // The part windows may use, without the desktop's panels; empty: all of it.
    QRectF available;

    static ScreenTwips of(const Screen &screen);
};

// Top-left corner for window (outer size) centred over `over`, or over the
// screen's available area when over is empty; kept inside that area, allowing
// one pixel past its right and bottom edges, never past its left or top, so
// that a title bar is never under a panel.
QPointF CentreForm(QSizeF window, const QRectF *over, const ScreenTwips &screen);

// Where a window's frame goes so that the window lies inside the available
// area of a screen: the area its centre lies in, else the one it covers most;
// moved, never resized, one pixel past the area's right and bottom edges
// allowed as by the placement rule, never past its left or top (a frame
// larger than the area keeps its top left corner there). In pixels.
QPoint InsideArea(const QRect &frame, const QList<QRect> &areas);

// A stored window place held to what the screens can show: no larger than the
// screens together, and with a piece of its top edge, where the title bar is,
// on one of them so that the user can reach it; otherwise it is moved inside
// the first screen. Places and screens in twips.
QRectF ReachablePlace(QRectF window, const QList<QRectF> &screens, double pixelX, double pixelY);

} // namespace brevix
