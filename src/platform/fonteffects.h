#pragma once

namespace brevix
{

// The effects of a font, as sheets, tabs and the printer use them.
// Stored always in this order: Bold, Italic, Strikethrough, Underline.
struct FontEffects {
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool underline = false;
    bool operator==(const FontEffects &) const = default;
};

} // namespace brevix
