/*
 * Derives two scale factors by comparing a font's average character with the design font's, then
 * multiplies design coordinates by them and rounds to whole pixels.
 */
#include "widgets/dialogunits.h"

#include <QFontMetricsF>
#include <QString>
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

DialogUnits::DialogUnits(const QWidget &widget)
    : DialogUnits(widget.window()->font())
{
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
