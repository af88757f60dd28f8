#include "otherwindows.h"

#include "mainwindow/menus.h"
#include "mainwindow/sheets.h"
#include "notepad/windowplaces.h"
#include "widgets/centring.h"

#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace brevix
{

void SetStaysOnTop(QWidget *w, bool on, bool show)
{
    if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    const bool visible = w->isVisible();
    if (w->windowHandle()) {
        // In place: setting the flag on the widget would hide the window
        // and make it anew, and the keyboard focus would be lost.
        const Qt::WindowFlags flags = w->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
        w->overrideWindowFlags(flags);
        w->windowHandle()->setFlags(flags);
        if (!visible && show) {
            w->setAttribute(Qt::WA_ShowWithoutActivating);
            w->show();
            w->setAttribute(Qt::WA_ShowWithoutActivating, false);
        }
        return;
    }
    const QRect place = w->geometry();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    w->setGeometry(place);
    if (visible || show) {
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

OtherWindows::OtherWindows(
    NotePad &notePad, Menus &menus, Sheets &sheets, const Screen &screen, QObject *parent)
    : QObject(parent)
    , m_np(notePad)
    , m_menus(menus)
    , m_sheets(sheets)
    , m_screen(screen)
{
}

void OtherWindows::add(QWidget *window, StoredPlace place, OnTop onTop)
{
    if (!window || contains(window))
        return;
    const Entry &e = m_entries.emplace_back(Entry { window, place, onTop });
    // A window made after Always on Top was set takes it too; it is hidden
    // still, so changing its flag shows nothing.
    const bool on = onTop == OnTop::Always || m_alwaysOnTop;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != on)
        window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (place.left)
        applyPlace(e);
    window->installEventFilter(this);
    // Inside the screen whenever it shows, where it stood.
    if (!window->findChild<ScreenKeeper *>(QString(), Qt::FindDirectChildrenOnly))
        new ScreenKeeper(*window, m_screen);
}

void OtherWindows::clear()
{
    for (const Entry &e : m_entries)
        e.window->removeEventFilter(this);
    m_entries.clear();
}

bool OtherWindows::contains(const QWidget *window) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
        [window](const Entry &e) { return e.window == window; });
}

void OtherWindows::applyPlace(const Entry &e)
{
    // 0, 0 is a place like any other: the screen's top left corner.
    PlaceFrame(*e.window,
        QPoint(ShownPixel(m_np.places.*e.place.left), ShownPixel(m_np.places.*e.place.top)));
}

void OtherWindows::applyPlaces()
{
    for (const Entry &e : m_entries)
        if (e.place.left)
            applyPlace(e);
}

void OtherWindows::setAlwaysOnTop(bool on)
{
    m_alwaysOnTop = on;
    for (const Entry &e : m_entries)
        if (e.onTop == OnTop::FollowsSetting)
            SetStaysOnTop(e.window, on, false);
}

bool OtherWindows::runModal(QDialog *dialog, const std::function<void()> &first)
{
    if (!m_menus.isIdle())
        return false;
    if (first)
        first();
    m_menus.setIdle(false);
    dialog->exec();
    m_menus.setIdle(true);
    m_sheets.focusBox();
    return true;
}

bool OtherWindows::eventFilter(QObject *watched, QEvent *event)
{
    // Each window is the main window's transient, so the desktop keeps it above
    // the main window, also while one of its boxes is up. The show event comes
    // before the window is mapped, when the desktop still reads the owner.
    if (event->type() == QEvent::Show) {
        auto *owner = qobject_cast<QWidget *>(parent());
        auto *window = qobject_cast<QWidget *>(watched);
        if (owner && window && owner->windowHandle() && window->windowHandle()
            && window->windowHandle() != owner->windowHandle())
            window->windowHandle()->setTransientParent(owner->windowHandle());
        return false;
    }
    // A moved window's place travels through the NotePad file, once the
    // desktop has framed it: before that its place is its client area's.
    if (event->type() != QEvent::Move)
        return false;
    for (const Entry &e : m_entries) {
        if (e.window != watched || !e.window->isVisible())
            continue;
        // Noted for every window, so that it opens again where it stood.
        bool framed = false;
        const QPoint at = FrameTopLeft(*e.window, &framed);
        if (!framed || !e.place.left)
            continue;
        FollowWindow(m_np.places.*e.place.left, at.x());
        FollowWindow(m_np.places.*e.place.top, at.y());
    }
    return false;
}

} // namespace brevix
