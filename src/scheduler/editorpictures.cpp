/*
 * Draws an icon in code for a one-letter command: a transparent pixmap, a thin dark pen and a
 * shared page helper are set up first, then the switch paints the shapes for that letter, and an
 * unknown letter leaves the picture blank.
 */
#include "editorpictures.h"

#include <QPainter>
#include <QPixmap>

namespace brevix
{

// The pictures of the list commands, drawn on a 16 by 16 grid.
QIcon CommandPicture(char which)
{
    QPixmap pix(16, 16);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    const auto page = [&](QRectF r) {
        p.setBrush(Qt::white);
        p.drawRect(r);
        // The ruled lines stop short of the bottom edge: a page from 1.5 to 11.5 gets them at 4.5,
        // 7 and 9.5.
        for (double y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
            p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    };
    switch (which) {
    case 'u': // scissors
        p.drawEllipse(QRectF(2, 10, 4, 4));
        p.drawEllipse(QRectF(10, 10, 4, 4));
        p.drawLine(QPointF(5, 10), QPointF(11, 2));
        p.drawLine(QPointF(11, 10), QPointF(5, 2));
        break;
    case 'c': // two pages
        page(QRectF(1.5, 1.5, 8, 10));
        // Drawn second, so its white fill covers the corner of the first page.
        page(QRectF(6.5, 4.5, 8, 10));
        break;
    case 'p': // a page on a board
        p.setBrush(QColor(190, 140, 70));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        page(QRectF(6.5, 5.5, 8, 9));
        break;
    case 'l': // every line marked
        p.setBrush(QColor(50, 90, 200));
        for (int y : { 2, 7, 12 })
            p.drawRect(QRectF(1.5, y + 0.5, 13, 3));
        break;
    case 'a': // a plus
        p.setPen(QPen(QColor(20, 130, 40), 3));
        p.drawLine(QPointF(8, 2), QPointF(8, 14));
        p.drawLine(QPointF(2, 8), QPointF(14, 8));
        break;
    case 'v': // a cross
        p.setPen(QPen(QColor(190, 30, 30), 3));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
        break;
    }
    return QIcon(pix);
}

} // namespace brevix
