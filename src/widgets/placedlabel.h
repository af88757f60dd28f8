#pragma once

#include <QLabel>
#include <QPoint>
#include <QString>

namespace brevix
{

// A label of the fixed-place layouts: named for tests, at its place, sized to its text.
inline QLabel *PlacedLabel(QWidget *parent, const QString &name, const QString &text, QPoint at)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(at);
    l->adjustSize();
    return l;
}

// A right-aligned label whose right edge stands at right, sized to its text.
inline QLabel *PlacedLabelRightAt(
    QWidget *parent, const QString &name, const QString &text, int right, int top)
{
    auto *l = PlacedLabel(parent, name, text, { 0, top });
    l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    l->move(right - l->width(), top);
    return l;
}

} // namespace brevix
