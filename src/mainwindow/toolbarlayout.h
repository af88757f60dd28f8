#pragma once

#include "notepad/notepad.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace brevix
{

// The ten toolbar buttons, left to right.
enum ToolButton : int {
    ButtonSort,
    ButtonTros,
    ButtonFind,
    ButtonOptions,
    ButtonSX,
    ButtonDX,
    ButtonAlarm,
    ButtonHelp,
    ButtonHide,
    ButtonExit,
    ToolButtonCount
};

struct ToolBarFlags {
    bool bottom = true;
    bool picture = true;
    bool text = true;
    bool visible() const { return picture || text; }
};

// The window is laid out in its client area; W and H are the outer size the
// layout rules count from: client width + 8, client height + 46 (frame,
// caption bar and menu bar of the desktop the numbers come from).
constexpr int OuterExtraWidth = 8;
constexpr int OuterExtraHeight = 46;

// Height of the band the toolbar takes away from the tab strip (r).
int ToolBarBand(const ToolBarFlags &flags);
// Height of one button.
int ToolButtonHeight(const ToolBarFlags &flags);

// ToolBarButtonRects(b): the buttons' rectangles in client coordinates for the outer
// size W x H; all empty when the toolbar is hidden.
std::array<QRect, ToolButtonCount> ToolBarButtonRects(
    int b, int outerW, int outerH, const ToolBarFlags &flags);

struct MainLayout {
    QSize outer; // W x H after the minimum size
    QRect separator; // the line under the menu bar
    QRect tabStrip;
    QRect boxes; // both sheet boxes lie here
    int buttonWidth = 0; // b
    std::array<QRect, ToolButtonCount> buttons;
};

// The smallest outer size for a tab row of height t.
QSize MinimumOuterSize(int tabRowHeight, const ToolBarFlags &flags);

// The resize handling: the window at outer size W x H (snapped to the
// minimum), the tab strip whose row of tabs is t high, the boxes and the
// toolbar.
MainLayout LayoutMainWindow(int outerW, int outerH, int tabRowHeight, const ToolBarFlags &flags);

// The alarms count as active when there is at least one line and
// not every ordinary line is "OFF".
bool AlarmsActive(const AlarmTable &alarms);

// The tray icon's tip: the caption between two spaces, cut to 63 characters.
QString TrayTipText(const QString &caption);

// Enabling of the commands that shift the current sheet left or right.
inline bool CanShiftLeft(int currentSheet)
{
    return currentSheet > 0;
}
inline bool CanShiftRight(int currentSheet, int numberOfSheets)
{
    return currentSheet < numberOfSheets - 1;
}

} // namespace brevix
