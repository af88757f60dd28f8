/*
 * Works out a window's size with its frame and moves the window to the place CentreForm returns,
 * converting pixels to twips for that call and back afterwards.
 */
#include "centring.h"

#include "notepad/windowplaces.h"
#include "platform/screen.h"

#include <QWidget>

namespace brevix
{

QSize OuterSize(const QWidget &window)
{
    const QSize framed = window.frameGeometry().size();
    // Equal sizes mean no frame is known yet; a bare 300 by 138 window then counts as 308 by 169.
    if (framed != window.size())
        return framed;
    // A thin border and a title bar.
    return window.size() + QSize(8, 31);
}

void CentreOnScreen(QWidget &window, QSize outer, const Screen &screen)
{
    const QSize px = screen.sizePixels();
    const double tx = screen.twipsPerPixelX(), ty = screen.twipsPerPixelY();
    const QRect area = screen.availablePixels();
    const ScreenTwips twips { px.width() * tx, px.height() * ty, tx, ty,
        QRectF(area.x() * tx, area.y() * ty, area.width() * tx, area.height() * ty) };
    const QPointF at = CentreForm(QSizeF(outer.width() * tx, outer.height() * ty), nullptr, twips);
    window.move(qRound(at.x() / tx), qRound(at.y() / ty));
}

} // namespace brevix
