#include "centring.h"

#include "notepad/windowplaces.h"

#include <QWidget>

namespace brevix
{

QSize OuterSize(const QWidget &window)
{
    const QSize framed = window.frameGeometry().size();
    if (framed != window.size())
        return framed;
    // A thin border and a title bar.
    return window.size() + QSize(8, 31);
}

void CentreOnScreen(QWidget &window, QSize outer, const Screen &screen)
{
    // The placement rule counts in twips.
    const TwipScale scale = TwipScale::of(screen);
    const QPointF at = CentreForm(scale.twips(QSizeF(outer)), nullptr, ScreenTwips::of(screen));
    window.move(ShownPixel(scale.pixelsX(at.x())), ShownPixel(scale.pixelsY(at.y())));
}

} // namespace brevix
