/*
 * Turns stored colour numbers into screen colours and back, and picks text colours that stand out
 * from their background. A stored number is either plain red, green and blue or a system colour
 * looked up in the given palette, so the second kind follows the desktop's theme while the first
 * stays fixed. The readability half measures the light of two colours, compares them as a ratio
 * and tests each candidate against one shared limit.
 */
#include "storedcolour.h"

#include <cmath>
#include <cstdint>

namespace brevix
{

namespace
{
QPalette::ColorRole systemRole(int index)
{
    switch (index) {
    case 2:
    case 13:
        return QPalette::Highlight; // active caption, highlight
    case 9:
    case 14:
        return QPalette::HighlightedText; // caption text, highlighted text
    case 5:
        return QPalette::Base; // window background
    case 6:
    case 16:
        return QPalette::Dark; // window frame, button shadow
    case 7:
    case 8:
        return QPalette::Text; // menu text, window text
    case 15:
    case 0:
        return QPalette::Button; // button face, scroll bar
    case 18:
        return QPalette::ButtonText;
    case 17:
        return QPalette::PlaceholderText; // grey text
    case 20:
        return QPalette::Light;
    case 21:
        return QPalette::Shadow;
    case 22:
        return QPalette::Midlight;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    case 12:
        return QPalette::Mid; // application workspace
    default:
        return QPalette::Window; // desktop, menus, borders
    }
}
} // namespace

QColor StoredColour(Colour colour, const QPalette &palette)
{
    const auto bits = static_cast<std::uint32_t>(colour);
    // Read from the Active group, so the colour stays the same in a window without the focus.
    // 0x80000005 has index 5 and gives Base.
    if (bits & 0x80000000u)
        return palette.color(QPalette::Active, systemRole(int(bits & 0xFFu)));
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

Colour ColourOf(const QColor &c)
{
    return Colour(c.red() | (c.green() << 8) | (c.blue() << 16));
}

namespace
{
double Luminance(const QColor &c)
{
    const auto linear
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

constexpr double ReadableRatio = 4.5;
} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 keeps the divisor above zero. Black on white gives 1.05 / 0.05 = 21, in either
    // order of the arguments.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &background, std::initializer_list<QColor> wanted)
{
    for (const QColor &c : wanted)
        if (ContrastRatio(c, background) >= ReadableRatio)
            return c;
    const QColor first = wanted.size() ? *wanted.begin() : QColor(Qt::black);
    // Toward the end of the scale that lies farther from the background.
    const QColor end = ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background)
        ? QColor(Qt::white)
        : QColor(Qt::black);
    // The first tenth that passes is taken, so the colour moves little from the wanted one. Step
    // 10 is the end itself; the ratios of white and black against one background multiply to 21,
    // so the better of them is at least 4.58 and passes.
    for (int step = 1; step <= 10; ++step) {
        const double t = step / 10.0;
        const QColor mixed = QColor::fromRgbF(float(first.redF() + (end.redF() - first.redF()) * t),
            float(first.greenF() + (end.greenF() - first.greenF()) * t),
            float(first.blueF() + (end.blueF() - first.blueF()) * t));
        if (ContrastRatio(mixed, background) >= ReadableRatio)
            return mixed;
    }
    return end;
}

} // namespace brevix
