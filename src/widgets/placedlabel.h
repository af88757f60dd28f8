#pragma once

#include "widgets/accessiblename.h"
#include "widgets/dialogunits.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPoint>
#include <QString>

namespace brevix
{

// A label of the fixed-place layouts: named for tests, at its design place
// (in the parent's dialog units), sized to its text.
inline QLabel *PlacedLabel(QWidget *parent, const QString &name, const QString &text, QPoint at)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(DialogUnits(*parent).point(at));
    l->adjustSize();
    return l;
}

// A right-aligned label whose right edge stands at the design's right, sized to its text.
inline QLabel *PlacedLabelRightAt(
    QWidget *parent, const QString &name, const QString &text, int right, int top)
{
    auto *l = PlacedLabel(parent, name, text, { 0, top });
    l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const DialogUnits units(*parent);
    l->move(units.x(right) - l->width(), units.y(top));
    return l;
}

// A caption a little too wide for its room at this font (a shrunk window's
// rounding) made a little smaller until it reads whole; one that fits stays.
inline void FitCaptionWidth(QLabel *label, int room)
{
    const QString shown = WithoutAccessMark(label->text());
    for (QFont f = label->font();
         QFontMetrics(f).horizontalAdvance(shown) > room && f.pointSizeF() > 4;) {
        f.setPointSizeF(f.pointSizeF() - 0.25);
        label->setFont(f);
        label->adjustSize();
    }
}

} // namespace brevix
