/*
 * Places the parts of the main window's client area and opens the toolbar's pop-up menu. A resize
 * of the client area reaches eventFilter, which calls layOut; that converts the size to design
 * pixels, lets LayoutMainWindow compute the rectangles, scales them back and hands them to the
 * widgets. The toolbar flags are read from the settings at each layout, so toggleFlag only has to
 * flip one and lay out again.
 */
#include "windowlayout.h"

#include "mainwindow/menus.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/sheets.h"
#include "mainwindow/tabstrip.h"
#include "mainwindow/toolbarbutton.h"
#include "widgets/dialogunits.h"

#include <QFrame>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

namespace brevix
{

WindowLayout::WindowLayout(
    QWidget &window, QWidget &client, NotePad &notePad, Menus &menus, Sheets &sheets)
    : QObject(&window)
    , m_window(window)
    , m_client(client)
    , m_np(notePad)
    , m_menus(menus)
    , m_sheets(sheets)
{
    m_menuLine = new QFrame(&client);
    m_menuLine->setObjectName(QStringLiteral("fraMenu"));
    m_menuLine->setFrameShape(QFrame::HLine);
    m_menuLine->setFrameShadow(QFrame::Sunken);
    m_menuLine->lower(); // under the toolbar at the top
    client.installEventFilter(this);
    for (int i = 0; i < ToolButtonCount; ++i)
        connect(m_menus.button(ToolButton(i)), &ToolBarButton::popupRequested, this,
            &WindowLayout::showToolBarMenu);
}

ToolBarFlags WindowLayout::toolBarFlags() const
{
    const ProgramSettings &s = m_np.settings;
    return { s.toolBarBottom, s.buttonPicture, s.buttonText };
}

void WindowLayout::layOut()
{
    // The layout rules count in the design's pixels: the client area is read
    // back into them and their rectangles grow with the desktop's font.
    const DialogUnits units(m_window);
    // Rounds to the nearest design pixel: 23 pixels at a scale of 1.25 give 18.4, so 18.
    const auto design = [](int pixels, double scale) { return int(std::lround(pixels / scale)); };
    const ToolBarFlags flags = toolBarFlags();
    const int t = design(m_sheets.tabStrip()->tabRowHeight(), units.scaleY());
    const QSize min = MinimumOuterSize(t, flags);
    // LayoutMainWindow never goes below this minimum, so a smaller client area would be overrun by
    // its rectangles. The rules count in outer sizes, hence the subtraction: an outer width of 508
    // leaves 500.
    m_client.setMinimumSize(
        units.size(min.width() - OuterExtraWidth, min.height() - OuterExtraHeight));
    MainLayout l = LayoutMainWindow(design(m_client.width(), units.scaleX()) + OuterExtraWidth,
        design(m_client.height(), units.scaleY()) + OuterExtraHeight, t, flags);
    l.separator = units.rect(l.separator);
    l.tabStrip = units.rect(l.tabStrip);
    l.boxes = units.rect(l.boxes);
    for (QRect &b : l.buttons)
        b = units.rect(b);
    m_menuLine->setGeometry(l.separator);
    m_sheets.tabStrip()->setGeometry(l.tabStrip);
    for (int i = 0; i < 2; ++i)
        m_sheets.box(i)->setGeometry(l.boxes);
    m_menus.refresh(CommandEvent::LaidOut);
    m_menus.layOutButtons(l, flags);
}

void WindowLayout::toggleFlag(bool ProgramSettings::*flag)
{
    m_np.settings.*flag = !(m_np.settings.*flag);
    m_menus.refresh(CommandEvent::Refresh);
    m_sheets.markModified();
    // Last, because showing or hiding the toolbar changes its band, and with it the strip, the
    // boxes and the minimum size.
    layOut();
}

void WindowLayout::showToolBarMenu(const QPoint &globalPos)
{
    m_menus.refresh(CommandEvent::Refresh);
    m_menus.toolBarMenu()->exec(globalPos);
}

bool WindowLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_client)
        return false;
    if (event->type() == QEvent::Resize) {
        layOut();
    } else if (event->type() == QEvent::MouseButtonPress) {
        // A right press anywhere in the toolbar's band, gaps included.
        auto *me = static_cast<QMouseEvent *>(event);
        const QRect first = m_menus.button(ButtonSort)->geometry();
        const QRect last = m_menus.button(ButtonExit)->geometry();
        // The buttons share one top and height, so the first and last are enough to span the band.
        const QRect band(QPoint(first.left(), first.top()), QPoint(last.right(), first.bottom()));
        if (me->button() == Qt::RightButton && toolBarFlags().visible()
            && band.contains(me->position().toPoint())) {
            // exec returns only when the menu closes; the press is then consumed. Other events,
            // resizes included, go on to the client area.
            showToolBarMenu(me->globalPosition().toPoint());
            return true;
        }
    }
    return false;
}

} // namespace brevix
