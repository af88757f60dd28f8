// Draws the pictures of Brevix into PNG files, one per picture and size.
// The PNGs are committed; run data/icons/make-pictures.sh after changing this.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace
{

// One palette for the whole set.
const QColor Ink(0x26, 0x33, 0x44);
const QColor Blue(0x2f, 0x6f, 0xc9);
const QColor LightBlue(0xb9, 0xd3, 0xf5);
const QColor Paper(0xff, 0xfd, 0xf4);
const QColor Amber(0xf2, 0xa9, 0x1c);
const QColor Red(0xd2, 0x3f, 0x3f);
const QColor Green(0x2f, 0x9e, 0x55);
const QColor Grey(0x9a, 0xa3, 0xae);

// Every picture is drawn on a 64 by 64 grid and scaled to the wanted size.
using Drawing = std::function<void(QPainter &)>;

// The width is in grid units and shrinks with the painter: the default 4 is one pixel wide in a 16
// pixel picture.
QPen inkPen(qreal w = 4, QColor c = Ink)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Draws the hands at three o'clock, since y grows downwards: with r = 26 the long hand reaches
// 16.12 up and the short one 12.48 right. The hub comes last to cover their joint. The painter is
// left without a pen, so a caller that goes on drawing must set its own.
void clockFace(QPainter &p, QPointF c, qreal r)
{
    p.setPen(inkPen(4));
    p.setBrush(Paper);
    p.drawEllipse(c, r, r);
    p.setPen(inkPen(4, Blue));
    p.drawLine(c, c + QPointF(0, -r * 0.62));
    p.drawLine(c, c + QPointF(r * 0.48, 0));
    p.setBrush(Ink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 3, 3);
}

// The outline mirrors about x = 32, running from the crown down the right side, along the rim at y
// = 46 and up the left.
QPainterPath bellPath()
{
    QPainterPath b;
    b.moveTo(32, 8);
    b.cubicTo(46, 8, 48, 20, 48, 30);
    b.lineTo(48, 38);
    b.lineTo(54, 46);
    b.lineTo(10, 46);
    b.lineTo(16, 38);
    b.lineTo(16, 30);
    b.cubicTo(16, 20, 18, 8, 32, 8);
    b.closeSubpath();
    return b;
}

void bell(QPainter &p, QColor fill)
{
    p.setPen(inkPen(4));
    p.setBrush(fill);
    p.drawPath(bellPath());
    p.drawEllipse(QPointF(32, 52), 5, 5);
}

// A page of notes with tabs on top: the program's own sign.
void notepad(QPainter &p, bool open)
{
    p.setPen(inkPen(3));
    p.setBrush(open ? Blue : Grey);
    p.drawRoundedRect(QRectF(10, 6, 14, 10), 3, 3);
    p.setBrush(open ? LightBlue : Grey.lighter(120));
    p.drawRoundedRect(QRectF(25, 6, 14, 10), 3, 3);
    p.drawRoundedRect(QRectF(40, 6, 14, 10), 3, 3);
    // The page starts at y = 12 and the tabs end at 16, so it must be painted after them to hide
    // their lower edges.
    p.setBrush(open ? Paper : Grey.lighter(140));
    p.setPen(inkPen(4));
    p.drawRoundedRect(QRectF(6, 12, 52, 46), 5, 5);
    p.setPen(inkPen(4, open ? Blue : Ink));
    // Rules at y = 24, 32, 40 and 48; the last stops at x = 36 like an unfinished line of text.
    for (int y = 24; y <= 48; y += 8)
        p.drawLine(QPointF(14, y), QPointF(y == 48 ? 36 : 50, y));
}

// The two points must differ, as the direction is divided by their distance. The painter's pen and
// brush are replaced.
void arrow(QPainter &p, QPointF from, QPointF to, QColor c, qreal w = 6)
{
    p.setPen(inkPen(w, c));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot((to - from).x(), (to - from).y());
    const QPointF n(-d.y(), d.x());
    const qreal head = 3 * w;
    QPolygonF tip;
    // The head's point lies 0.6 w beyond the end and its base 3 w behind it, 2.4 w to either side.
    // From (46, 26) to (46, 52) with w = 5, the point is at y = 55 and the base at y = 37, from x
    // = 34 to 58.
    tip << to + d * (w * 0.6) << to - d * head + n * head * 0.8 << to - d * head - n * head * 0.8;
    p.setPen(inkPen(2, c));
    p.setBrush(c);
    p.drawPolygon(tip);
}

void bars(QPainter &p, bool ascending)
{
    const qreal lengths[3] = { 14, 24, 34 };
    p.setPen(inkPen(7));
    for (int i = 0; i < 3; ++i) {
        // Descending reads the lengths backwards, 34, 24, 14. In both cases the arrow points
        // towards the longest bar.
        const qreal len = lengths[ascending ? i : 2 - i];
        const qreal y = 14 + i * 18;
        p.drawLine(QPointF(6, y), QPointF(6 + len, y));
    }
    if (ascending)
        arrow(p, QPointF(52, 8), QPointF(52, 46), Blue);
    else
        arrow(p, QPointF(52, 56), QPointF(52, 18), Blue);
}

// Keeps clear of the top of the grid, where the callers put their arrow. The strip is drawn after
// the tab, so that its edge closes the tab's foot.
void tabShape(QPainter &p)
{
    p.setPen(inkPen(4));
    p.setBrush(LightBlue);
    QPainterPath t;
    t.moveTo(10, 40);
    t.lineTo(16, 22);
    t.lineTo(48, 22);
    t.lineTo(54, 40);
    t.closeSubpath();
    p.drawPath(t);
    p.setBrush(Paper);
    p.drawRect(QRectF(4, 40, 56, 16));
}

void gear(QPainter &p)
{
    QPainterPath g;
    const QPointF c(32, 32);
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // Sixteen sectors of 22.5 degrees, alternately at radius 27 and 20; the half step centres
        // the first tooth on the angle 0, from -11.25 to 11.25 degrees.
        const qreal a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
        const qreal r = (i % 2 == 0) ? 27 : 20;
        const QPointF p0 = c + QPointF(std::cos(a0), std::sin(a0)) * r;
        const QPointF p1 = c + QPointF(std::cos(a1), std::sin(a1)) * r;
        if (i == 0)
            g.moveTo(p0);
        else
            g.lineTo(p0);
        g.lineTo(p1);
    }
    g.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 8, 8);
    p.setPen(inkPen(3.5));
    p.setBrush(Blue);
    // Subtracting the hole leaves the centre transparent instead of painting it over.
    p.drawPath(g.subtracted(hole));
}

const QList<QPair<QString, Drawing>> &drawings()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each name becomes the start of a file name.
    static const QList<QPair<QString, Drawing>> all = {
        { "picture01",
            [](QPainter &p) {
                clockFace(p, { 32, 32 }, 26);
            } },
        { "picture02",
            [](QPainter &p) {
                clockFace(p, { 28, 30 }, 23);
                p.setPen(inkPen(3));
                p.setBrush(Amber);
                p.drawEllipse(QPointF(47, 47), 14, 14);
                arrow(p, QPointF(40, 47), QPointF(53, 47), Ink, 4);
            } },
        { "picture03",
            [](QPainter &p) {
                bell(p, Grey.lighter(125));
                p.setPen(inkPen(7, Red));
                // Drawn last, to strike through the finished bell.
                p.drawLine(QPointF(10, 8), QPointF(54, 56));
            } },
        { "picture04",
            [](QPainter &p) {
                bell(p, Amber);
                p.setPen(inkPen(4, Blue));
                p.setBrush(Qt::NoBrush);
                // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. This
                // one runs from 100 to 220 degrees, and its mirror image on the right from -40 to
                // 80.
                p.drawArc(QRectF(0, 2, 14, 30), 100 * 16, 120 * 16);
                p.drawArc(QRectF(50, 2, 14, 30), -40 * 16, 120 * 16);
            } },
        { "picture05", [](QPainter &p) { notepad(p, true); } },
        { "picture06",
            [](QPainter &p) {
                notepad(p, false);
                arrow(p, QPointF(46, 26), QPointF(46, 52), Blue, 5);
            } },
        { "picture07", [](QPainter &p) { bars(p, true); } },
        { "picture08", [](QPainter &p) { bars(p, false); } },
        { "picture09",
            [](QPainter &p) {
                p.setPen(inkPen(9));
                // The handle starts about 17 units from the lens's centre, inside its radius of
                // 18, so the lens drawn afterwards hides the round end.
                p.drawLine(QPointF(38, 38), QPointF(56, 56));
                p.setPen(inkPen(5));
                p.setBrush(LightBlue);
                p.drawEllipse(QPointF(26, 26), 18, 18);
            } },
        { "picture10", [](QPainter &p) { gear(p); } },
        { "picture11",
            [](QPainter &p) {
                tabShape(p);
                arrow(p, QPointF(44, 12), QPointF(14, 12), Blue, 5);
            } },
        { "picture12",
            [](QPainter &p) {
                tabShape(p);
                arrow(p, QPointF(20, 12), QPointF(50, 12), Blue, 5);
            } },
        { "picture13",
            [](QPainter &p) {
                p.setPen(inkPen(3));
                p.setBrush(Blue);
                p.drawEllipse(QPointF(32, 32), 27, 27);
                QPainterPath q;
                QFont f(QStringLiteral("DejaVu Sans"));
                f.setBold(true);
                f.setPixelSize(40);
                q.addText(0, 0, f, QStringLiteral("?"));
                const QRectF b = q.boundingRect();
                p.setPen(Qt::NoPen);
                p.setBrush(Paper);
                // The text was added with its baseline at the origin; moving the centre of its
                // real outline to (32, 32) centres the sign whatever the font's metrics.
                p.drawPath(q.translated(32 - b.center().x(), 32 - b.center().y()));
            } },
        { "picture14",
            [](QPainter &p) {
                p.setPen(inkPen(4));
                p.setBrush(Paper);
                p.drawRoundedRect(QRectF(6, 6, 40, 30), 3, 3);
                p.setBrush(Blue);
                p.drawRect(QRectF(6, 6, 40, 7));
                p.setBrush(LightBlue);
                p.drawRoundedRect(QRectF(4, 50, 56, 10), 2, 2);
                arrow(p, QPointF(46, 22), QPointF(46, 42), Green, 5);
            } },
        { "picture15",
            [](QPainter &p) {
                p.setPen(inkPen(4));
                p.setBrush(LightBlue);
                p.drawRect(QRectF(8, 6, 30, 52));
                p.setBrush(Paper);
                QPolygonF door;
                // The door shares the frame's left edge, while its free edge hangs down to y = 62,
                // below the frame's 58, which makes it look swung open.
                door << QPointF(8, 6) << QPointF(26, 12) << QPointF(26, 62) << QPointF(8, 58);
                p.drawPolygon(door);
                arrow(p, QPointF(34, 32), QPointF(56, 32), Red, 5);
            } },
        { "brevix",
            [](QPainter &p) {
                notepad(p, true);
                p.save();
                // Moving before scaling keeps the offset in full grid units: a point x lands at 30
                // + 0.55 x, so the rim from 10 to 54 spans 35.5 to 59.7, in the lower right of the
                // page.
                p.translate(30, 28);
                p.scale(0.55, 0.55);
                bell(p, Amber);
                p.restore();
            } },
        { "balloon",
            [](QPainter &p) {
                QPainterPath b;
                b.addRoundedRect(QRectF(4, 6, 56, 38), 12, 12);
                QPainterPath tail;
                tail.moveTo(16, 40);
                tail.lineTo(12, 60);
                tail.lineTo(32, 42);
                tail.closeSubpath();
                p.setPen(inkPen(4));
                p.setBrush(Paper);
                // Uniting the shapes removes the outline where the tail, whose upper corners lie
                // inside the bubble, would cross its edge.
                p.drawPath(b.united(tail));
                p.setPen(Qt::NoPen);
                p.setBrush(Amber);
                for (int x : { 20, 32, 44 })
                    p.drawEllipse(QPointF(x, 25), 4.5, 4.5);
            } },
    };
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    // Needed before any drawing, because the question mark uses a font.
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    for (const auto &[name, draw] : drawings()) {
        for (int size : { 16, 24, 32, 48 }) {
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, so the background must be cleared first.
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            // From here on the drawings work in grid units; for size 16 the factor is 0.25.
            p.scale(size / 64.0, size / 64.0);
            draw(p);
            // Finishes painting before the image is saved, under a name such as picture01-16.png.
            p.end();
            image.save(out.filePath(QStringLiteral("%1-%2.png").arg(name).arg(size)));
        }
    }
    return 0;
}
