/*
 * Turns stored font and colour settings into Qt fonts and palettes, and maps a family picked in
 * the font dialog back to the name to store.
 */
#include "textlook.h"

#include "widgets/storedcolour.h"

#include <QWidget>

#include <algorithm>

namespace brevix
{

QFont LookFont(const QString &name, double size, const FontEffects &effects)
{
    QFont f(name);
    f.setPointSizeF(std::clamp(size, 1.0, 256.0));
    f.setBold(effects.bold);
    f.setItalic(effects.italic);
    f.setStrikeOut(effects.strikethrough);
    f.setUnderline(effects.underline);
    return f;
}

QFont FontForDialog(const QFont &font)
{
    QFont shown = font;
    shown.setFamilies({ QFontInfo(font).family() });
    return shown;
}

QString ChosenFontName(const QString &chosenFamily, const QString &storedName)
{
    return chosenFamily == QFontInfo(QFont(storedName)).family() ? storedName : chosenFamily;
}

void ApplyLookColours(QWidget &box, Colour back, Colour fore)
{
    QPalette p = box.palette();
    // System colours come from a fresh palette, not the box's own, whose Base and Text an earlier
    // call may have replaced.
    const QPalette standard;
    const QColor b = StoredColour(back, standard);
    const QColor t = StoredColour(fore, standard);
    // The Disabled group is left as it was.
    for (auto group : { QPalette::Active, QPalette::Inactive }) {
        p.setColor(group, QPalette::Base, b);
        p.setColor(group, QPalette::Text, t);
    }
    box.setPalette(p);
}

} // namespace brevix
