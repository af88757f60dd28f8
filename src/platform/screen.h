#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace brevix
{

// The primary display, in pixels, and its twips-per-pixel ratios.
class Screen
{
public:
    virtual ~Screen() = default;
    virtual QSize sizePixels() const = 0;
    virtual double twipsPerPixelX() const = 0;
    virtual double twipsPerPixelY() const = 0;
    // Every screen of the desktop, in pixels of the desktop's coordinates.
    virtual QList<QRect> screensPixels() const { return { QRect(QPoint(0, 0), sizePixels()) }; }
};

} // namespace brevix
