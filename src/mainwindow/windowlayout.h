#pragma once

#include "mainwindow/toolbarlayout.h"
#include "notepad/notepad.h"

#include <QObject>

class QFrame;
class QPoint;
class QWidget;

namespace brevix
{

class Menus;
class Sheets;

// The resize handling of the main window: the line under the menu bar, the
// tab strip with the sheet boxes and the toolbar, placed for the client
// area's size and the toolbar flags; and the toolbar's pop-up menu, which
// flips those flags.
class WindowLayout : public QObject
{
    Q_OBJECT
public:
    // client: the main window's client area, where all of it lies.
    WindowLayout(QWidget &window, QWidget &client, NotePad &notePad, Menus &menus, Sheets &sheets);

    void layOut();
    ToolBarFlags toolBarFlags() const;
    // A toolbar flag of the pop-up menu: flipped, marked modified, laid out.
    void toggleFlag(bool ProgramSettings::*flag);
    void showToolBarMenu(const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    QWidget &m_client;
    NotePad &m_np;
    Menus &m_menus;
    Sheets &m_sheets;
    QFrame *m_menuLine = nullptr;
};

} // namespace brevix
