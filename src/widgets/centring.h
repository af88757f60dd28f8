#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>

class QWidget;

namespace brevix
{

class Screen;

// The frame the desktop draws around a window: as the desktop tells it while
// the window is shown, else as it was last seen around the window or, for a
// window not framed yet, around any window of the program; none where the
// desktop draws no frames. Noted whenever it is asked while the window is shown.
QMargins DesktopFrame(const QWidget &window);

// A window's outer size, its frame included: with the frame the desktop
// draws, before any was seen with a common one.
QSize OuterSize(const QWidget &window);
// The outer size a window must find room for on the screen: with the frame
// the desktop draws around it once seen, before that with the larger of the
// ones desktops draw and the one seen around another window.
QSize ExpectedOuterSize(const QWidget &window);

// Where the window's frame stands: while the desktop frames the shown window,
// its client area less the frame around it (*framed true, as always where
// windows have no frames); else where PlaceFrame put it, or where the shown
// window stood framed last (*framed false). Noted whenever it is asked.
QPoint FrameTopLeft(const QWidget &window, bool *framed = nullptr);

// Puts the window's frame, its top left corner, at topLeft: a window not yet
// shown, one hidden again, one being shown or shown. The toolkit forgets a
// hidden window's frame and would put its client area there instead, under
// its title bar, 20 pixels lower at each opening; so the place is given as
// the frame's. The last change of its geometry: a resize after it makes the
// place the client area's again.
void PlaceFrame(QWidget &window, QPoint topLeft);

// A window being shown, inside the available area of the screens: a
// resizable one no larger than the area, and one the program placed (or
// the user moved) with its frame inside it. The desktop places the others.
void KeepOnScreen(QWidget &window, const Screen &screen);

// Keeps a window on the screen whenever it shows (KeepOnScreen). A child of
// the window.
class ScreenKeeper : public QObject
{
    Q_OBJECT
public:
    ScreenKeeper(QWidget &window, const Screen &screen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    const Screen &m_screen;
};

// Moves a window so that its outer size (frame included) is centred on the
// screen's available area (without panels) and kept inside it, by the same
// rule as the stored window places.
void CentreOnScreen(QWidget &window, QSize outer, const Screen &screen);

} // namespace brevix
