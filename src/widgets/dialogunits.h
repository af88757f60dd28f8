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

// A window too large for its screen is drawn smaller: its font, the fonts it
// gives its controls (ShrunkFont) and its dialog units, by one factor (below
// the design's too). Done in the window's constructor before its controls are
// made, or on a window whose layout follows its font as it goes (the main
// window). A factor of 1 or more leaves the window as it is.
void ShrinkWindow(QWidget &window, double factor);
// The factor the window was shrunk by; 1 when it was not.
double WindowShrink(const QWidget &window);
// A font a shrunk window gives one of its controls, shrunk with it.
QFont ShrunkFont(const QWidget &window, const QFont &font);

// How much the windows of one name are shrunk, so that a window made again
// comes out smaller. In the window's constructor, once it has its name,
// before its controls: the window shrunk as the windows of its name are.
void ShrinkAsNamed(QWidget &window);
// The factor by which a window of outer size `outer` fits into `room` (1 when it does).
double FitFactor(QSize outer, QSize room);
// The windows of this name are shrunk by `factor` more from now on.
void ShrinkNamed(const QString &name, double factor);

} // namespace brevix
