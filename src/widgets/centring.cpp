#include "centring.h"

#include "notepad/windowplaces.h"
#include "platform/screen.h"
#include "widgets/dialogunits.h"

#include <QGuiApplication>
#include <QLayout>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace brevix
{

namespace
{
constexpr char FrameProperty[] = "brevixDesktopFrame";
constexpr char PlaceProperty[] = "brevixFramePlace";

// The frame last seen around any window of the program.
QMargins &LastFrame()
{
    static QMargins seen;
    return seen;
}

// The frame the desktop tells of now, around a shown window.
QMargins ToldFrame(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    if (!handle || !window.isVisible())
        return {};
    return handle->frameMargins();
}

// Windows there have no frames: their places are their client areas'.
bool DesktopWithoutFrames()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// A thin border and a title bar, as most desktops draw them.
constexpr QMargins CommonFrame(4, 27, 4, 4);
} // namespace

QMargins DesktopFrame(const QWidget &window)
{
    const QMargins told = ToldFrame(window);
    if (!told.isNull()) {
        // A cache of what the desktop told: the window's look is not changed.
        const_cast<QWidget &>(window).setProperty(FrameProperty, QVariant::fromValue(told));
        LastFrame() = told;
        return told;
    }
    const QVariant seen = window.property(FrameProperty);
    if (seen.isValid())
        return seen.value<QMargins>();
    if (!LastFrame().isNull() || DesktopWithoutFrames())
        return LastFrame();
    return CommonFrame;
}

QSize OuterSize(const QWidget &window)
{
    const QMargins frame = DesktopFrame(window);
    return window.size().grownBy(frame.isNull() ? CommonFrame : frame);
}

QPoint FrameTopLeft(const QWidget &window, bool *framed)
{
    const QMargins told = ToldFrame(window);
    const bool sure = !told.isNull() || (DesktopWithoutFrames() && window.isVisible());
    if (framed)
        *framed = sure;
    if (!sure) {
        const QVariant placed = window.property(PlaceProperty);
        return placed.isValid() ? placed.toPoint() : window.pos();
    }
    const QPoint at = window.geometry().topLeft() - QPoint(told.left(), told.top());
    // Noted for the time it is hidden again, when the toolkit no longer knows.
    const_cast<QWidget &>(window).setProperty(PlaceProperty, at);
    DesktopFrame(window);
    return at;
}

void PlaceFrame(QWidget &window, QPoint topLeft)
{
    window.setProperty(PlaceProperty, topLeft);
    // Before its native window exists, the toolkit asks the desktop to put the frame there.
    if (!window.testAttribute(Qt::WA_WState_Created)) {
        window.move(topLeft);
        return;
    }
    const QMargins frame = DesktopFrame(window);
    window.setGeometry(
        QRect(topLeft + QPoint(frame.left(), frame.top()), window.geometry().size()));
}

bool KeptOnScreenOnceFramed(QWidget &window, const Screen &screen)
{
    bool framed = false;
    FrameTopLeft(window, &framed);
    if (framed)
        KeepOnScreen(window, screen);
    return framed;
}

void KeepOnScreen(QWidget &window, const Screen &screen)
{
    const QList<QRect> areas = screen.screensPixels();
    if (areas.isEmpty())
        return;
    // Asked before its place is noted below.
    const bool placed
        = window.testAttribute(Qt::WA_Moved) || window.property(PlaceProperty).isValid();
    const bool shownBefore = window.property(FrameProperty).isValid();
    const QPoint at = FrameTopLeft(window);
    if (window.minimumSize() != window.maximumSize()) {
        // No larger than the area it is to stand on, within the frame, nor
        // smaller than it can be.
        const QSize frameExtra = OuterSize(window) - window.size();
        const QPoint inside = InsideArea(QRect(at, OuterSize(window)), areas);
        QRect area = areas.first();
        for (const QRect &a : areas)
            if (a.contains(inside))
                area = a;
        const QSize room = area.size() - frameExtra;
        // A window laid out by its font that cannot be made small enough is
        // drawn smaller.
        for (int tries = 0; tries < 4 && window.layout(); ++tries) {
            const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
            if (least.width() <= room.width() && least.height() <= room.height())
                break;
            // Parts of a fixed size (scroll bars, frames) do not shrink with the font.
            ShrinkWindow(window, FitFactor(least, room) * 0.95);
            window.layout()->activate();
        }
        const QSize fits = room.expandedTo(window.minimumSize());
        if (window.width() > fits.width() || window.height() > fits.height())
            window.resize(window.size().boundedTo(fits));
    }
    // Shown the first time, a window never placed is the desktop's to place.
    if (!placed && !shownBefore)
        return;
    // Shown again, it opens where it stood: the toolkit has forgotten its
    // frame, and the desktop might place it anew.
    const QPoint held = InsideArea(QRect(at, OuterSize(window)), areas);
    if (held != at || shownBefore)
        PlaceFrame(window, held);
}

QPoint HeldOnScreen(const QWidget &window, QPoint topLeft, const Screen &screen)
{
    return InsideArea(QRect(topLeft, OuterSize(window)), screen.screensPixels());
}

void CentreOnScreen(QWidget &window, QSize outer, const Screen &screen)
{
    // The placement rule counts in twips.
    const TwipScale scale = TwipScale::of(screen);
    const QPointF at = CentreForm(scale.twips(QSizeF(outer)), nullptr, ScreenTwips::of(screen));
    PlaceFrame(
        window, QPoint(ShownPixel(scale.pixelsX(at.x())), ShownPixel(scale.pixelsY(at.y()))));
}

} // namespace brevix
