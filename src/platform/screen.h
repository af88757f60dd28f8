#pragma once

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
};

} // namespace brevix
