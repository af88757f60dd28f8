#pragma once

#include <QToolButton>

namespace brevix
{

// A toolbar button that runs its command on the press of the left button,
// not on its release. Two-state buttons show pressed (checked) while their
// window is open; the window sets that, never a click.
class ToolBarButton : public QToolButton
{
    Q_OBJECT
public:
    ToolBarButton(const QString &name, bool twoState, QWidget *parent = nullptr);

    bool isTwoState() const { return m_twoState; }
    // A two-state button whose press runs its command also while it is
    // pressed: a toggle, whose command releases it.
    void setPressRunsWhenDown(bool runs) { m_pressRunsWhenDown = runs; }
    // Shown pressed (two-state buttons).
    bool isPressedDown() const { return isChecked(); }
    void setPressedDown(bool down) { setChecked(down); }
    // Its access key, Space on it or a screen reader's press: the command,
    // as a press of the left button runs it.
    void activate();

signals:
    // Left press, or its access key (two-state buttons only while released).
    void commandRequested();
    void popupRequested(const QPoint &globalPos);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void nextCheckState() override;

private:
    bool m_twoState;
    bool m_pressRunsWhenDown = false;
};

} // namespace brevix
