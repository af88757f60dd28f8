#pragma once

#include <QTabBar>
#include <QWidget>

namespace brevix
{

// The tab strip: the row of tabs, one per sheet, over a panel the sheet boxes
// lie on.
class TabStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TabStrip(QWidget *parent = nullptr);

    QTabBar *tabBar() const { return m_bar; }
    // The height of the first tab (the row of tabs).
    int tabRowHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QTabBar *m_bar;
};

} // namespace brevix
