#pragma once

#include "widgets/dialogunits.h"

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

} // namespace brevix
