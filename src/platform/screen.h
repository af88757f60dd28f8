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
    // The part of the primary display windows may use: without the desktop's
    // panels, in pixels of the desktop's coordinates.
    virtual QRect availablePixels() const { return QRect(QPoint(0, 0), sizePixels()); }
    // The part of every screen of the desktop that windows may use, in pixels
    // of the desktop's coordinates.
    virtual QList<QRect> screensPixels() const { return { availablePixels() }; }
};

} // namespace brevix
