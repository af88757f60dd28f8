#include "centring.h"

#include "notepad/windowplaces.h"
#include "platform/screen.h"
#include "widgets/dialogunits.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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
// The borders and the title bar of the most generous desktops.
constexpr QMargins LargeFrame(6, 38, 6, 8);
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

QMargins ExpectedFrame(const QWidget &window)
{
    const QMargins told = ToldFrame(window);
    if (!told.isNull())
        return told;
    const QVariant seen = window.property(FrameProperty);
    if (seen.isValid())
        return seen.value<QMargins>();
    if (DesktopWithoutFrames())
        return {};
    // Never framed: as large as desktops draw frames, and as the one seen around
    // another window of the program, so that it is never cut at the screen's edge.
    const QMargins other = LastFrame();
    return { std::max(other.left(), LargeFrame.left()), std::max(other.top(), LargeFrame.top()),
        std::max(other.right(), LargeFrame.right()),
        std::max(other.bottom(), LargeFrame.bottom()) };
}

QSize ExpectedOuterSize(const QWidget &window)
{
    return window.size().grownBy(ExpectedFrame(window));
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
    // The toolkit's own record of where the desktop put the window, kept
    // from the desktop's reports (the widget's own may still be the place
    // it asked for).
    const QPoint at = window.windowHandle()->framePosition();
    // Noted for the time it is hidden again, when the toolkit no longer knows.
    const_cast<QWidget &>(window).setProperty(PlaceProperty, at);
    DesktopFrame(window);
    return at;
}

void PlaceFrame(QWidget &window, QPoint topLeft)
{
    window.setProperty(PlaceProperty, topLeft);
    // Before its native window exists, the toolkit asks the desktop to put
    // the frame there; after, the window is moved and then told that the
    // place is its frame's, which the desktop then honours.
    window.move(topLeft);
    if (window.testAttribute(Qt::WA_WState_Created) && window.windowHandle())
        window.windowHandle()->setFramePosition(topLeft);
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
    // Shown the first time, it stands where it was placed: until the desktop
    // has moved it there, the toolkit holds that place as its own.
    const QVariant placedAt = window.property(PlaceProperty);
    const QPoint at
        = !shownBefore && placedAt.isValid() ? placedAt.toPoint() : FrameTopLeft(window);
    bool resized = false;
    if (window.minimumSize() != window.maximumSize()) {
        // No larger than the area it is to stand on, within the frame, nor
        // smaller than it can be.
        const QSize frameExtra = ExpectedOuterSize(window) - window.size();
        const QPoint inside = InsideArea(QRect(at, ExpectedOuterSize(window)), areas);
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
        if (window.width() > fits.width() || window.height() > fits.height()) {
            window.resize(window.size().boundedTo(fits));
            resized = true;
        }
    }
    // Shown the first time, a window never placed is the desktop's to place.
    if (!placed && !shownBefore)
        return;
    const QPoint held = InsideArea(QRect(at, ExpectedOuterSize(window)), areas);
    // A resize gives the window its place as its client area's again.
    if (held != at || resized) {
        PlaceFrame(window, held);
    } else if (shownBefore && !window.testAttribute(Qt::WA_Moved) && window.windowHandle()) {
        // Shown again where the desktop first put it, it opens there: asked
        // for at its own place, the desktop does not place it anew.
        window.setAttribute(Qt::WA_Moved);
        window.windowHandle()->setGeometry(window.windowHandle()->geometry());
    }
}

void CentreOnScreen(QWidget &window, QSize outer, const Screen &screen)
{
    // The placement rule counts in twips.
    const TwipScale scale = TwipScale::of(screen);
    const QPointF at = CentreForm(scale.twips(QSizeF(outer)), nullptr, ScreenTwips::of(screen));
    PlaceFrame(
        window, QPoint(ShownPixel(scale.pixelsX(at.x())), ShownPixel(scale.pixelsY(at.y()))));
}

ScreenKeeper::ScreenKeeper(QWidget &window, const Screen &screen)
    : QObject(&window)
    , m_window(window)
    , m_screen(screen)
{
    window.installEventFilter(this);
}

bool ScreenKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // Before the desktop maps it: inside the screen, where it stood.
    if (watched == &m_window && event->type() == QEvent::Show)
        KeepOnScreen(m_window, m_screen);
    return false;
}

} // namespace brevix
