#include "toolbarbutton.h"

#include "widgets/accessiblename.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace brevix
{

ToolBarButton::ToolBarButton(const QString &name, bool twoState, QWidget *parent)
    : QToolButton(parent)
    , m_twoState(twoState)
{
    setObjectName(name);
    setCheckable(twoState);
    // Reached by Tab like any button; a click leaves the keyboard in the sheet.
    setFocusPolicy(Qt::TabFocus);
    setAutoRaise(false);
    if (twoState)
        ReadAsPushButton(this);
    connect(this, &QAbstractButton::clicked, this, &ToolBarButton::activate);
}

void ToolBarButton::activate()
{
    if (isEnabled() && !(m_twoState && isChecked() && !m_pressRunsWhenDown))
        emit commandRequested();
}

void ToolBarButton::nextCheckState()
{
    // Shown pressed by its window's state only, never by a click.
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
        activate();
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
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!e->isAutoRepeat() && e->modifiers() == Qt::NoModifier) {
            activate();
            return;
        }
        break;
    default:
        break;
    }
    e->ignore();
}

void ToolBarButton::keyReleaseEvent(QKeyEvent *e)
{
    // The press ran the command.
    e->ignore();
}

} // namespace brevix
