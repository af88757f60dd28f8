/*
 * Keeps a row of tabs inset by 2 pixels at either side and paints the panel's frame below it. Both
 * the frame and outside callers take the row's height from tabRowHeight().
 */
#include "tabstrip.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

namespace brevix
{

TabStrip::TabStrip(QWidget *parent)
    : QWidget(parent)
    , m_bar(new QTabBar(this))
{
    setObjectName(QStringLiteral("tabBrevix"));
    m_bar->setObjectName(QStringLiteral("tabBrevixTabs"));
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(true);
    m_bar->setDrawBase(false);
    m_bar->setFocusPolicy(Qt::StrongFocus);
    m_bar->move(2, 0);
}

int TabStrip::tabRowHeight() const
{
    // Without tabs there is no rectangle to measure, so the bar's size hint serves instead.
    if (m_bar->count() > 0)
        return m_bar->tabRect(0).height();
    return m_bar->sizeHint().height();
}

void TabStrip::resizeEvent(QResizeEvent *)
{
    m_bar->setGeometry(2, 0, std::max(0, width() - 4), m_bar->sizeHint().height());
}

void TabStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.tabBarSize = m_bar->size();
    // The frame overlaps the tabs by one pixel: for a row 24 high it starts at 23.
    const int top = tabRowHeight() - 1;
    option.rect = QRect(0, top, width(), height() - top);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}

} // namespace brevix
