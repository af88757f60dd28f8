#include "windowplaces.h"

#include <cmath>

namespace brevix
{

namespace
{
double place(double refStart, double refSize, double size, double screenSize, double onePixel)
{
    double start = std::round(refStart + (refSize - size) / 2);
    if (start + size > screenSize + onePixel)
        start = screenSize + onePixel - size;
    if (start < 0)
        start = 0;
    return start;
}
} // namespace

QPointF CentreForm(QSizeF window, const QRectF *over, const ScreenTwips &screen)
{
    const QRectF ref = over ? *over : QRectF(0, 0, screen.width, screen.height);
    return { place(ref.left(), ref.width(), window.width(), screen.width, screen.pixelX),
        place(ref.top(), ref.height(), window.height(), screen.height, screen.pixelY) };
}

} // namespace brevix
