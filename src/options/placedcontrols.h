#pragma once

#include "options/workingcopy.h"
#include "widgets/dialogunits.h"

#include <QCheckBox>
#include <QPoint>
#include <QString>

namespace brevix
{

// The controls of the options dialog's pages, placed by hand at the design's
// positions in dialog units.

// A box the user switches between on and off only; the program may show it grey.
class TwoWayCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override
    {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

// The widget with its objectName: the control's name, which tests find it by.
template <typename T> T *Named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// A check box at `at`, sized to its caption.
inline QCheckBox *PlacedCheck(QWidget *parent, const QString &name, const QString &text, QPoint at)
{
    auto *box = Named(new QCheckBox(text, parent), name);
    box->move(DialogUnits(*parent).point(at));
    box->adjustSize();
    return box;
}

inline Qt::CheckState CheckStateOf(Common value)
{
    return value == Common::On ? Qt::Checked
        : value == Common::Off ? Qt::Unchecked
                               : Qt::PartiallyChecked;
}

// The pages' frames: left edge, width and height, in design pixels.
constexpr int PageLeft = 208;
constexpr int PageWidth = 396;
constexpr int PageHeight = 350;

} // namespace brevix
