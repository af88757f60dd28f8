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

} // namespace brevix
