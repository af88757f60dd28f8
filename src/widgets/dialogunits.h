#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace brevix
{

// The font the hand-placed windows were drawn for: the toolkit's default face
// at 9 points. At this font a window is placed exactly by its design numbers.
QFont DesignFont();

// The design's pixels read as dialog units: each number grows by the ratio of
// a font's average character (the alphabet's mean width across, the line
// height down) to the design font's. A font no larger than the design font
// keeps the design as it is, so nothing drawn to size (pictures, scroll
// arrows) is squeezed.
class DialogUnits
{
public:
    explicit DialogUnits(const QFont &font);
    // The units of the window the widget belongs to, in the window's font
    // (a frame's own caption font does not count).
    explicit DialogUnits(const QWidget &widget);

    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }

    int x(int designX) const;
    int y(int designY) const;
    QPoint point(int designX, int designY) const { return { x(designX), y(designY) }; }
    QPoint point(QPoint design) const { return point(design.x(), design.y()); }
    QSize size(int designWidth, int designHeight) const
    {
        return { x(designWidth), y(designHeight) };
    }
    // The edges are scaled, not the size, so controls that touch in the design
    // still touch and never overlap.
    QRect rect(int designX, int designY, int designWidth, int designHeight) const;
    QRect rect(const QRect &design) const
    {
        return rect(design.x(), design.y(), design.width(), design.height());
    }

private:
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
};

} // namespace brevix
