#include "widgets/dialogunits.h"

#include <QFontMetricsF>
#include <QHash>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace brevix
{

namespace
{

// The average character of a font: the mean advance of the alphabet's 52
// letters, and the line height.
QSizeF AverageCharacter(const QFont &font)
{
    static const QString Alphabet
        = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetricsF metrics(font);
    return { metrics.horizontalAdvance(Alphabet) / double(Alphabet.size()), metrics.height() };
}

int Scaled(int value, double scale)
{
    return int(std::lround(value * scale));
}

} // namespace

QFont DesignFont()
{
    return QFont(QStringLiteral("Sans Serif"), 9);
}

DialogUnits::DialogUnits(const QFont &font)
{
    const QSizeF design = AverageCharacter(DesignFont());
    const QSizeF actual = AverageCharacter(font);
    // If the design font has no measurable size, both factors stay 1.0 and nothing is divided by
    // zero.
    if (design.width() > 0 && design.height() > 0) {
        m_scaleX = std::max(1.0, actual.width() / design.width());
        m_scaleY = std::max(1.0, actual.height() / design.height());
    }
}

namespace
{
constexpr char ShrinkProperty[] = "brevixShrink";
constexpr char UnitsProperty[] = "brevixUnits";

QHash<QString, double> &NamedShrinks()
{
    static QHash<QString, double> shrinks;
    return shrinks;
}
} // namespace

DialogUnits::DialogUnits(const QWidget &widget)
{
    const QWidget *window = widget.window();
    const QVariant shrunk = window->property(UnitsProperty);
    if (shrunk.isValid()) {
        m_scaleX = shrunk.toSizeF().width();
        m_scaleY = shrunk.toSizeF().height();
        return;
    }
    *this = DialogUnits(window->font());
}

namespace
{
// Fonts do not shrink in proportion to their size (hinting rounds each
// letter): a shrunk window's captions come out a little smaller than its
// boxes, so that none of them is cut.
constexpr double CaptionRoom = 0.96;

QFont ScaledFont(QFont font, double factor)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * factor));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    return font;
}
} // namespace

void ShrinkWindow(QWidget &window, double factor)
{
    if (!(factor < 1.0) || !(factor > 0.0))
        return;
    // Smaller than it is now, units and font alike.
    const DialogUnits units(window);
    window.setProperty(ShrinkProperty, WindowShrink(window) * factor);
    window.setProperty(UnitsProperty, QSizeF(units.scaleX() * factor, units.scaleY() * factor));
    // The window's font keeps the room once, whatever the shrinks before.
    const double before = WindowShrink(window) / factor;
    const double room = before < 1.0 ? 1.0 : CaptionRoom;
    window.setFont(ScaledFont(window.font(), factor * room));
}

double WindowShrink(const QWidget &window)
{
    const double shrink = window.window()->property(ShrinkProperty).toDouble();
    return shrink > 0.0 && shrink < 1.0 ? shrink : 1.0;
}

QFont ShrunkFont(const QWidget &window, const QFont &font)
{
    const double shrink = WindowShrink(window);
    return shrink < 1.0 ? ScaledFont(font, shrink * CaptionRoom) : font;
}

void ShrinkAsNamed(QWidget &window)
{
    ShrinkWindow(window, NamedShrinks().value(window.objectName(), 1.0));
}

double FitFactor(QSize outer, QSize room)
{
    if (outer.isEmpty() || room.isEmpty())
        return 1.0;
    return std::min(
        { 1.0, double(room.width()) / outer.width(), double(room.height()) / outer.height() });
}

void ShrinkNamed(const QString &name, double factor)
{
    if (factor < 1.0 && factor > 0.0)
        NamedShrinks()[name] = NamedShrinks().value(name, 1.0) * factor;
}

int DialogUnits::x(int designX) const
{
    return Scaled(designX, m_scaleX);
}

int DialogUnits::y(int designY) const
{
    return Scaled(designY, m_scaleY);
}

QRect DialogUnits::rect(int designX, int designY, int designWidth, int designHeight) const
{
    const int left = x(designX);
    const int top = y(designY);
    // At scale 1.5, left 1 and width 3 give edges 2 and 6, so the width is 4. Scaling the width
    // alone would give 5 and overlap a neighbour that starts at design 4.
    return { left, top, x(designX + designWidth) - left, y(designY + designHeight) - top };
}

} // namespace brevix
