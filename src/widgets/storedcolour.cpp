#include "storedcolour.h"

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
    if (bits & 0x80000000u)
        return palette.color(QPalette::Active, systemRole(int(bits & 0xFFu)));
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

Colour ColourOf(const QColor &c)
{
    return Colour(c.red() | (c.green() << 8) | (c.blue() << 16));
}

} // namespace brevix
