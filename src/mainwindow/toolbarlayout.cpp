/*
 * Pure arithmetic for the main window, with no state of its own. LayoutMainWindow raises the outer
 * size to the minimum and derives each rectangle from the raised size; ToolBarBand feeds both that
 * minimum and the strip and box heights, so they stay in step with the toolbar. Two small rules
 * for alarms and the tray tip stand beside it.
 */
#include "toolbarlayout.h"

#include <algorithm>

namespace brevix
{

int ToolBarBand(const ToolBarFlags &flags)
{
    if (!flags.visible())
        return 0;
    const int h0 = (flags.picture && flags.text) ? 40 : 23;
    return flags.bottom ? h0 : h0 - 1;
}

int ToolButtonHeight(const ToolBarFlags &flags)
{
    return (flags.picture && flags.text) ? 40 : 23;
}

std::array<QRect, ToolButtonCount> ToolBarButtonRects(
    int b, int outerW, int outerH, const ToolBarFlags &flags)
{
    std::array<QRect, ToolButtonCount> r {};
    if (!flags.visible())
        return r;
    const int h = ToolButtonHeight(flags);
    const int a = outerW - 8;
    const int c = a - 9 * b;
    const int w = (b + 1) / 2;
    const int f = c / 2;
    // At the bottom the buttons end at outerH - 46 in both sizes (86 - 40 and 69 - 23), which is
    // the client area's lower edge.
    int top = 1;
    if (flags.bottom)
        top = outerH - ((flags.picture && flags.text) ? 86 : 69);
    // For outerW 508, b is 54, so c = 14, f = 7 and w = 27: the lefts run 0, 54, 108, 169, 223,
    // 250, 277, 338, 392, 446, and the last button ends at 500, the client width.
    const std::array<int, ToolButtonCount> lefts { 0, b, 2 * b, f + 3 * b, f + 4 * b, f + 4 * b + w,
        f + 4 * b + 2 * w, c + 6 * b, c + 7 * b, c + 8 * b };
    for (int i = 0; i < ToolButtonCount; ++i) {
        const int width = (i == ButtonSX || i == ButtonDX) ? w : b;
        r[size_t(i)] = QRect(lefts[size_t(i)], top, width, h);
    }
    return r;
}

QSize MinimumOuterSize(int tabRowHeight, const ToolBarFlags &flags)
{
    return { 508, ToolBarBand(flags) + tabRowHeight + 132 };
}

MainLayout LayoutMainWindow(int outerW, int outerH, int t, const ToolBarFlags &flags)
{
    const int r = ToolBarBand(flags);
    const QSize min = MinimumOuterSize(t, flags);
    const int W = std::max(outerW, min.width());
    const int H = std::max(outerH, min.height());

    MainLayout l;
    l.outer = QSize(W, H);
    l.separator = QRect(-4, 0, W + 8, 2);
    l.tabStrip = QRect(0, flags.bottom ? 6 : r + 6, W - 8, H - (r + 52));
    l.boxes = QRect(7, flags.bottom ? t + 15 : r + t + 15, W - 23, H - (r + t + 69));
    l.buttonWidth = (W - 22) / 9;
    l.buttons = ToolBarButtonRects(l.buttonWidth, W, H, flags);
    return l;
}

bool AlarmsActive(const AlarmTable &alarms)
{
    const AlarmList &ordinary = alarms.ordinary();
    if (ordinary.size() + alarms.delayed().size() < 1)
        return false;
    // Delayed alarms count only while there is no ordinary one.
    return ordinary.isEmpty() || std::any_of(ordinary.begin(), ordinary.end(), [](const Alarm &a) {
        return a.isActive();
    });
}

QString TrayTipText(const QString &caption)
{
    // A caption of 62 characters or more loses its closing space.
    return (QLatin1Char(' ') + caption + QLatin1Char(' ')).left(63);
}

} // namespace brevix
