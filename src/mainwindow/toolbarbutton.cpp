#include "toolbarbutton.h"

#include <QMouseEvent>

namespace brevix
{

ToolBarButton::ToolBarButton(const QString &name, bool twoState, QWidget *parent)
    : QToolButton(parent)
    , m_twoState(twoState)
{
    setObjectName(name);
    setCheckable(twoState);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
}

bool ToolBarButton::event(QEvent *e)
{
    // A disabled button still lies on the toolbar: its right press opens
    // the toolbar's menu as the background around it does.
    if (e->type() == QEvent::MouseButtonPress && !isEnabled()) {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() == Qt::RightButton) {
            emit popupRequested(me->globalPosition().toPoint());
            return true;
        }
    }
    if (e->type() == QEvent::Shortcut) {
        if (isEnabled() && !(m_twoState && isChecked() && !m_pressRunsWhenDown))
            emit commandRequested();
        return true;
    }
    return QToolButton::event(e);
}

void ToolBarButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::RightButton) {
        emit popupRequested(e->globalPosition().toPoint());
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    if (m_twoState && isChecked() && !m_pressRunsWhenDown)
        return; // already pressed: its window is open
    emit commandRequested();
}

void ToolBarButton::mouseReleaseEvent(QMouseEvent *)
{
    // The press ran the command; the release runs nothing more.
}

void ToolBarButton::mouseDoubleClickEvent(QMouseEvent *e)
{
    mousePressEvent(e);
}

void ToolBarButton::keyPressEvent(QKeyEvent *e)
{
    e->ignore();
}

} // namespace brevix
