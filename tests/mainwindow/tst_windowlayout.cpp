// The resize handling: the toolbar's buttons, its flags and the window's minimum.
#include "mainwindowfixture.h"

#include "mainwindow/menus.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/tabstrip.h"
#include "mainwindow/toolbarbutton.h"

#include <QFontMetrics>
#include <QMenuBar>
#include <QTest>

using namespace brevix;
using namespace brevix::test;

namespace
{

using Fixture = MainWindowFixture;

} // namespace

// Each test starts its own window through the fixture and compares live widget geometry in pixels,
// so no test depends on settings another one changed. The expected numbers are exact, so a change
// to the layout arithmetic has to be carried into them.
class TestWindowLayout : public QObject
{
    Q_OBJECT
private slots:
    void toolbarWidths_data();
    void toolbarWidths();
    void captionsReadWholeAtTheDefaultSize();
    void toolbarFlags();
};

// Each row gives an outer window width and the left edge expected for each button. In the first
// row the last button starts at 884 and must end at 1000 - 8 = 992, so it is 108 wide; in the
// second it runs from 454 to 509.
void TestWindowLayout::toolbarWidths_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<QList<int>>("lefts");
    QTest::newRow("1000") << 1000 << QList<int> { 0, 108, 216, 334, 442, 496, 550, 668, 776, 884 };
    QTest::newRow("517") << 517 << QList<int> { 0, 55, 110, 172, 227, 255, 283, 344, 399, 454 };
}

void TestWindowLayout::toolbarWidths()
{
    QFETCH(int, W);
    QFETCH(QList<int>, lefts);
    Fixture f;
    f.start();
    const int menu = f.window.menuBar()->height();
    // W and 500 are outer sizes, so the frame's share comes off both. The menu bar's height goes
    // back on because the window's own size includes it while the central widget's does not.
    f.window.resize(W - OuterExtraWidth, 500 - OuterExtraHeight + menu);
    QTRY_COMPARE(f.window.centralWidget()->width(), W - OuterExtraWidth);
    const int clientHeight = f.window.centralWidget()->height();
    for (int i = 0; i < ToolButtonCount; ++i) {
        const QRect g = f.window.menus().button(ToolButton(i))->geometry();
        QCOMPARE(g.left(), lefts[i]);
        QCOMPARE(g.height(), 40);
        // QRect's bottom() and right() name the last pixel inside the rectangle, hence the + 1
        // here and in the check of the exit button.
        QCOMPARE(g.bottom() + 1, clientHeight); // at the bottom of the client area
    }
    QCOMPARE(f.window.menus().button(ButtonExit)->geometry().right() + 1, W - 8);
}

// At its default size the window is wide enough for every button's caption,
// and stands where the defaults put it: its right border one pixel past the
// screen's edge.
void TestWindowLayout::captionsReadWholeAtTheDefaultSize()
{
    Fixture f;
    f.start();
    const WindowPlaces &p = f.np.places;
    QVERIFY(p.brevixWidth >= 552);
    QCOMPARE(p.brevixLeft + p.brevixWidth, 1920 + 1.0);
    for (int i = 0; i < ToolButtonCount; ++i) {
        const ToolBarButton *b = f.window.menus().button(ToolButton(i));
        // The ampersand only marks the shortcut letter and takes no room on the button, so it must
        // not be measured.
        const QString caption = QString(b->text()).remove(u'&');
        QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(caption) + 6 <= b->width(),
            qPrintable(caption));
    }
}

void TestWindowLayout::toolbarFlags()
{
    Fixture f;
    f.start();
    // The steps below build on one another: every trigger flips one flag and leaves the others as
    // the step before set them, so their order matters. The tab row's height depends on the font
    // and is therefore measured, not written as a number.
    const int t = f.window.sheets().tabStrip()->tabRowHeight();
    QCOMPARE(f.window.sheets().tabStrip()->y(), 6);
    QVERIFY(f.item("mnu2BottomItem")->isChecked());

    f.item("mnu2BottomItem")->trigger(); // to the top
    QVERIFY(!f.np.settings.toolBarBottom);
    QVERIFY(f.np.session.modified);
    QCOMPARE(f.window.menus().button(ButtonSort)->y(), 1);
    // The full toolbar at the top pushes the tab strip down by 39, from 6 to 45. With one of the
    // two flags off the push is only 22, to 28.
    QCOMPARE(f.window.sheets().tabStrip()->y(), 45);
    QCOMPARE(f.window.sheets().box(0)->y(), 39 + t + 15);

    f.item("mnu2PictureItem")->trigger(); // text only
    QCOMPARE(f.window.menus().button(ButtonSort)->height(), 23);
    QVERIFY(f.window.menus().button(ButtonSort)->icon().isNull());
    QCOMPARE(f.window.menus().button(ButtonSort)->text(), QStringLiteral("S&ort"));
    QCOMPARE(f.window.sheets().tabStrip()->y(), 28);

    f.item("mnu2TextItem")->trigger(); // neither: the toolbar is gone
    QVERIFY(!f.window.menus().button(ButtonSort)->isVisible());
    QCOMPARE(f.window.sheets().tabStrip()->y(), 6);
    const int h = f.window.centralWidget()->height();
    QCOMPARE(f.window.sheets().tabStrip()->height(), h + OuterExtraHeight - 52);

    f.item("mnu2PictureItem")->trigger(); // pictures only
    QVERIFY(f.window.menus().button(ButtonSort)->isVisible());
    QVERIFY(f.window.menus().button(ButtonSort)->text().isEmpty());
    QVERIFY(!f.window.menus().button(ButtonSort)->icon().isNull());
    QCOMPARE(f.window.menus().button(ButtonSort)->height(), 23);

    // The window cannot be made smaller than its minimum.
    f.window.resize(100, 50);
    // The request for 100 by 50 must be held at the minimum, with the pictures-only toolbar still
    // at the top.
    QTRY_VERIFY(f.window.centralWidget()->width() >= 500);
    QVERIFY(f.window.centralWidget()->height() >= 22 + t + 132 - OuterExtraHeight);
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
