#include "mainwindow/toolbarlayout.h"

#include <QTest>

using namespace brevix;

class TestToolBarLayout : public QObject
{
    Q_OBJECT
private slots:
    void buttons_data();
    void buttons();
    void bandAndBoxes_data();
    void bandAndBoxes();
    void minimumSize();
    void alarmsActive_data();
    void alarmsActive();
    void trayTip();
};

void TestToolBarLayout::buttons_data()
{
    // QFETCH finds a column by this name and needs the same type, while every row must give its
    // values in the order the columns are added.
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("b");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<QList<int>>("widths");
    // b = 108, w = 54, c = 20, f = 10; cmdExit ends at W - 8.
    QTest::newRow("1000") << 1000 << 108
                          << QList<int> { 0, 108, 216, 334, 442, 496, 550, 668, 776, 884 }
                          << QList<int> { 108, 108, 108, 108, 54, 54, 108, 108, 108, 108 };
    // Odd b: b = 55, w = 28, c = 14, f = 7; the middle group is 166 wide.
    QTest::newRow("517") << 517 << 55
                         << QList<int> { 0, 55, 110, 172, 227, 255, 283, 344, 399, 454 }
                         << QList<int> { 55, 55, 55, 55, 28, 28, 55, 55, 55, 55 };
}

void TestToolBarLayout::buttons()
{
    QFETCH(int, W);
    QFETCH(int, b);
    QFETCH(QList<int>, lefts);
    QFETCH(QList<int>, widths);
    const MainLayout l = LayoutMainWindow(W, 600, 20, { true, true, true });
    QCOMPARE(l.buttonWidth, b);
    for (int i = 0; i < ToolButtonCount; ++i) {
        QCOMPARE(l.buttons[size_t(i)].left(), lefts[i]);
        QCOMPARE(l.buttons[size_t(i)].width(), widths[i]);
    }
    const QRect exit = l.buttons[ButtonExit];
    // left() + width() is the true edge; QRect::right() lies one pixel before it.
    QCOMPARE(exit.left() + exit.width(), W - 8);
    // The gaps around the middle group.
    const int gap1 = l.buttons[ButtonOptions].left() - (l.buttons[ButtonFind].left() + b);
    const int middleEnd = l.buttons[ButtonAlarm].left() + b;
    const int gap2 = l.buttons[ButtonHelp].left() - middleEnd;
    // Eight buttons are b wide and two are half that, rounded up, so the ten take 9 * b, plus 1
    // when b is odd. For 517 that leaves 509 - 495 - 1 = 13 pixels for both gaps.
    QCOMPARE(gap1 + gap2, W - 8 - 9 * b - (b % 2));
    // The sum above holds for any split, so this row also pins the split: the left gap gets the
    // odd pixel.
    if (W == 517) {
        QCOMPARE(middleEnd - l.buttons[ButtonOptions].left(), 166);
        QCOMPARE(gap1, 7);
        QCOMPARE(gap2, 6);
    }
}

void TestToolBarLayout::bandAndBoxes_data()
{
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("text");
    QTest::addColumn<int>("height"); // button height, 0 for none
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<int>("tabTop");
    QTest::addColumn<int>("tabHeight");
    QTest::addColumn<int>("boxTop");
    // H = 500, t = 20.
    QTest::newRow("bottom, both") << true << true << true << 40 << 414 << 6 << 408 << 35;
    QTest::newRow("bottom, picture") << true << true << false << 23 << 431 << 6 << 425 << 35;
    QTest::newRow("bottom, text") << true << false << true << 23 << 431 << 6 << 425 << 35;
    // A toolbar at the top starts at 1 and leaves 4 pixels before the tab strip: 1 + 40 + 4 = 45.
    // The strip still ends at 454, so it is 409 high, and the boxes start 29 below its top.
    QTest::newRow("top, both") << false << true << true << 40 << 1 << 45 << 409 << 74;
    QTest::newRow("top, text") << false << false << true << 23 << 1 << 28 << 426 << 57;
    // No toolbar: the tab strip takes its band.
    QTest::newRow("bottom, none") << true << false << false << 0 << 0 << 6 << 448 << 35;
    QTest::newRow("top, none") << false << false << false << 0 << 0 << 6 << 448 << 35;
}

void TestToolBarLayout::bandAndBoxes()
{
    QFETCH(bool, bottom);
    QFETCH(bool, picture);
    QFETCH(bool, text);
    QFETCH(int, height);
    QFETCH(int, buttonTop);
    QFETCH(int, tabTop);
    QFETCH(int, tabHeight);
    QFETCH(int, boxTop);
    const MainLayout l = LayoutMainWindow(600, 500, 20, { bottom, picture, text });
    QCOMPARE(l.tabStrip, QRect(0, tabTop, 592, tabHeight));
    QCOMPARE(l.boxes.top(), boxTop);
    QCOMPARE(l.boxes.left(), 7);
    QCOMPARE(l.boxes.width(), 577);
    // The boxes end 8 pixels above the tab strip's bottom edge.
    QCOMPARE(l.boxes.top() + l.boxes.height(), l.tabStrip.top() + l.tabStrip.height() - 8);
    for (const QRect &r : l.buttons) {
        QCOMPARE(r.height(), height);
        // Without a toolbar the button rectangles only have to be flat; the 0 in those rows'
        // buttonTop column is a filler.
        if (height)
            QCOMPARE(r.top(), buttonTop);
    }
    // At the bottom the toolbar ends at the bottom of the client area.
    if (height && bottom)
        QCOMPARE(buttonTop + height, 500 - OuterExtraHeight);
}

void TestToolBarLayout::minimumSize()
{
    const ToolBarFlags both { true, true, true };
    // Each minimum leaves the tab strip 100 pixels high: 192 - 46 (OuterExtraHeight) - 6 above the
    // strip - 40 for the buttons. With the toolbar on top it is 174 - 46 - 28.
    QCOMPARE(MinimumOuterSize(20, both), QSize(508, 192));
    QCOMPARE(MinimumOuterSize(20, { false, true, false }), QSize(508, 174));
    QCOMPARE(MinimumOuterSize(20, { true, false, false }), QSize(508, 152));
    // A size below the minimum is raised to it, and outer reports the size really used.
    const MainLayout l = LayoutMainWindow(300, 100, 20, both);
    QCOMPARE(l.outer, QSize(508, 192));
    QCOMPARE(l.tabStrip.width(), 500);
}

void TestToolBarLayout::alarmsActive_data()
{
    QTest::addColumn<QStringList>("ordinary");
    QTest::addColumn<QStringList>("delayed");
    QTest::addColumn<bool>("active");
    const QString on = QStringLiteral(" ON     2024");
    const QString off = QStringLiteral("OFF     2024");
    const QString delayed = QStringLiteral("Delayed 2024");
    QTest::newRow("none") << QStringList {} << QStringList {} << false;
    QTest::newRow("one on") << QStringList { on } << QStringList {} << true;
    QTest::newRow("all off") << QStringList { off, off } << QStringList {} << false;
    // Ordinary lines decide whenever there are some; delayed lines count only when the ordinary
    // list is empty, as in the last row.
    QTest::newRow("all off, a delayed line")
        << QStringList { off } << QStringList { delayed } << false;
    QTest::newRow("mixed") << QStringList { off, on } << QStringList {} << true;
    QTest::newRow("only delayed") << QStringList {} << QStringList { delayed } << true;
}

void TestToolBarLayout::alarmsActive()
{
    QFETCH(QStringList, ordinary);
    QFETCH(QStringList, delayed);
    QFETCH(bool, active);
    AlarmTable t;
    for (const QString &line : ordinary)
        t.ordinary() << Alarm::fromLine(line);
    for (const QString &line : delayed)
        t.delayed() << Alarm::fromLine(line);
    QCOMPARE(AlarmsActive(t), active);
}

void TestToolBarLayout::trayTip()
{
    QCOMPARE(TrayTipText(QStringLiteral("Brevix")), QStringLiteral(" Brevix "));
    // The text has 20 + 80 characters and gains a blank in front; the cut to 63 must come off the
    // end so that the name survives.
    const QString tip = TrayTipText(QStringLiteral("Brevix by Quenbry - ") + QString(80, u'x'));
    QCOMPARE(tip.size(), 63);
    QVERIFY(tip.startsWith(QStringLiteral(" Brevix by Quenbry - x")));
}

QTEST_APPLESS_MAIN(TestToolBarLayout)
#include "tst_toolbarlayout.moc"
