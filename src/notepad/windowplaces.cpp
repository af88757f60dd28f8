/*
 * Converts between pixels and twips and works out where windows go. TwipScale::of() and
 * ScreenTwips::of() take the measures from the Screen; CentreForm(), InsideArea() and
 * ReachablePlace() then compute from their arguments alone and keep no state. Where a window does
 * not fit, its left and top edges take precedence over the right and bottom ones.
 */
#include "windowplaces.h"

#include "platform/screen.h"

#include <algorithm>
#include <cmath>

namespace brevix
{

TwipScale TwipScale::of(const Screen &screen)
{
    // Each axis falls back to 15 twips per pixel by itself, so that a zero, negative or non-finite
    // scale does not carry into the places computed with it.
    const auto usable
        = [](double perPixel) { return std::isfinite(perPixel) && perPixel > 0 ? perPixel : 15.0; };
    return { usable(screen.twipsPerPixelX()), usable(screen.twipsPerPixelY()) };
}

int ShownPixel(double place)
{
    // A place no screen can show stays a number a window can take.
    constexpr double Limit = 1 << 30;
    // Clamped before rounding, so the result fits an int. NaN and the infinities become 0, not the
    // limit.
    return int(std::lround(std::isfinite(place) ? std::clamp(place, -Limit, Limit) : 0.0));
}

// Keeps the fraction of a place while the window stands where that place is shown: at 100.4, pixel
// 100 changes nothing and pixel 101 makes it 101.
void FollowWindow(double &place, int pixel)
{
    if (ShownPixel(place) != pixel)
        place = pixel;
}

ScreenTwips ScreenTwips::of(const Screen &screen)
{
    const TwipScale scale = TwipScale::of(screen);
    const QSize size = screen.sizePixels();
    return { scale.twipsX(size.width()), scale.twipsY(size.height()), scale.x, scale.y,
        scale.twips(QRectF(screen.availablePixels())) };
}

namespace
{
// One axis of the centring. The far edge may pass the area by one pixel, and the near edge is
// checked last so that it wins: a size of 1200 over an area of 0 to 1000 first gives -100, then
// -185 with a pixel of 15, and ends at 0.
double place(double refStart, double refSize, double size, double areaStart, double areaSize,
    double onePixel)
{
    double start = std::round(refStart + (refSize - size) / 2);
    if (start + size > areaStart + areaSize + onePixel)
        start = areaStart + areaSize + onePixel - size;
    if (start < areaStart)
        start = areaStart;
    return start;
}
} // namespace

QPointF CentreForm(QSizeF window, const QRectF *over, const ScreenTwips &screen)
{
    // The area limits the result even when the window is centred over another one.
    const QRectF area
        = screen.available.isEmpty() ? QRectF(0, 0, screen.width, screen.height) : screen.available;
    const QRectF ref = over ? *over : area;
    return { place(
                 ref.left(), ref.width(), window.width(), area.left(), area.width(), screen.pixelX),
        place(ref.top(), ref.height(), window.height(), area.top(), area.height(), screen.pixelY) };
}

QPoint InsideArea(const QRect &frame, const QList<QRect> &areas)
{
    if (areas.isEmpty())
        return frame.topLeft();
    const QRect *area = nullptr;
    // Below zero, so that a frame touching no area still gets the first one and area is set after
    // the loop.
    qint64 most = -1;
    for (const QRect &a : areas) {
        if (a.contains(frame.center())) {
            area = &a;
            break;
        }
        const QRect common = a.intersected(frame);
        const qint64 covered = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (covered > most) {
            most = covered;
            area = &a;
        }
    }
    const auto held = [](int start, int size, int areaStart, int areaSize) {
        // The near edge wins again: at 1800 with a width of 500 in an area 1920 wide from 0, the
        // start becomes 1421.
        return std::max(areaStart, std::min(start, areaStart + areaSize + 1 - size));
    };
    return { held(frame.left(), frame.width(), area->left(), area->width()),
        held(frame.top(), frame.height(), area->top(), area->height()) };
}

QRectF ReachablePlace(QRectF window, const QList<QRectF> &screens, double pixelX, double pixelY)
{
    if (screens.isEmpty())
        return window;
    QRectF all;
    for (const QRectF &s : screens)
        all = all.united(s);
    window.setWidth(std::clamp(window.width(), 0.0, all.width()));
    window.setHeight(std::clamp(window.height(), 0.0, all.height()));

    // A grip of 40 by 8 pixels (less for a narrower window) under the top edge.
    const double gripWidth = std::min(window.width(), 40 * pixelX);
    for (const QRectF &s : screens) {
        const QRectF top(window.left(), window.top(), window.width(), 8 * pixelY);
        const QRectF onScreen = top.intersected(s);
        // The grip has to lie on one screen by itself, not spread over two; the half twip allows
        // for rounding.
        if (onScreen.width() >= gripWidth && onScreen.height() >= 8 * pixelY - 0.5)
            return window;
    }
    const QRectF &first = screens.first();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not permit: a window wider than the first screen starts at its left edge.
    const double left = std::clamp(window.left(), first.left(),
        std::max(first.left(), first.right() + pixelX - window.width()));
    const double top = std::clamp(window.top(), first.top(),
        std::max(first.top(), first.bottom() + pixelY - window.height()));
    window.moveTo(left, top);
    return window;
}

} // namespace brevix
