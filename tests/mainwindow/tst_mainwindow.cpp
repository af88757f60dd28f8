// The main window itself: its first activation, its place and its
// windows' places, Always on Top.
#include "mainwindowfixture.h"

#include "mainwindow/menus.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/tabstrip.h"
#include "mainwindow/toolbarbutton.h"
#include "mainwindow/trayicon.h"
#include "notepad/notepadfile.h"
#include "widgets/centring.h"

#include <QFile>
#include <QTest>
#include <QWindow>

using namespace brevix;
using namespace brevix::test;

namespace
{

using Fixture = MainWindowFixture;

// Counts the events of one type a watched object gets.
class EventCounter : public QObject
{
public:
    EventCounter(QEvent::Type type, int &count)
        : m_type(type)
        , m_count(count)
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int &m_count;
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void firstActivation();
    void placesTravelThroughTheNotePad();
    void absurdPlaceFromTheFile();
    void defaultAboutPlaceKeepsItOnScreen();
    void alwaysOnTopLeavesAlarmWindow();
};

void TestMainWindow::firstActivation()
{
    Fixture f;
    f.np.sheets[2].setText(QStringLiteral("third\r\nsheet"));
    f.np.sheets[2].selStart = 7;
    f.np.sheets[2].selLength = 5;
    f.np.currentSheet = 2;
    QCOMPARE(f.window.cursor().shape(), Qt::BusyCursor);
    QVERIFY(!f.window.menus().button(ButtonHide)->isEnabled());
    QVERIFY(!f.window.isIdle());
    f.start();
    QVERIFY(f.window.isIdle());
    QVERIFY(!f.np.session.justLoaded);
    QCOMPARE(f.window.sheets().tabStrip()->tabBar()->currentIndex(), 2);
    QCOMPARE(f.box()->storedText(), QStringLiteral("third\r\nsheet"));
    QCOMPARE(f.box()->selStart(), 7);
    QCOMPARE(f.box()->selLength(), 5);
    QVERIFY(f.box()->isVisible());
    QVERIFY(!f.window.sheets().box(1)->isVisible());
    QVERIFY(f.item("mnuHideItem")->isEnabled());
    QVERIFY(f.window.menus().button(ButtonHide)->isEnabled());
    QVERIFY(f.window.menus().button(ButtonSX)->isEnabled());
    QVERIFY(f.window.menus().button(ButtonDX)->isEnabled());
    QCOMPARE(f.window.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(f.window.tray().toolTip(), QStringLiteral(" Brevix "));
    QVERIFY(!f.np.session.modified);
    // With one sheet neither shift is possible; on the last only the left one.
    f.np.settings.numberOfSheets = 3;
    f.window.menus().refresh(CommandEvent::Shifted);
    QVERIFY(f.item("mnuSXItem")->isEnabled());
    QVERIFY(!f.item("mnuDXItem")->isEnabled());
    f.np.settings.numberOfSheets = 1;
    f.np.currentSheet = 0;
    f.window.menus().refresh(CommandEvent::Shifted);
    QVERIFY(!f.item("mnuSXItem")->isEnabled());
    QVERIFY(!f.item("mnuPDXItem")->isEnabled());
}

void TestMainWindow::placesTravelThroughTheNotePad()
{
    Fixture f;
    f.np.places.brevixLeft = 100;
    f.np.places.brevixTop = 50;
    f.np.places.brevixWidth = 700;
    f.np.places.brevixHeight = 450;
    f.np.places.aboutLeft = 30;
    f.np.places.aboutTop = 20;
    f.start();
    QCOMPARE(f.window.pos(), QPoint(100, 50));
    QCOMPARE(
        f.window.centralWidget()->size(), QSize(700 - OuterExtraWidth, 450 - OuterExtraHeight));
    QCOMPARE(f.about.pos(), QPoint(30, 20));
    f.window.move(120, 60);
    f.window.resize(f.window.width() + 10, f.window.height());
    QTRY_COMPARE(f.np.places.brevixLeft, 120.0);
    QCOMPARE(f.np.places.brevixTop, 60.0);
    QCOMPARE(f.np.places.brevixWidth, 710.0);
    QCOMPARE(f.np.places.brevixHeight, 450.0);

    // A place between two pixels (1000 twips) stays as read while the
    // window stands on the pixel it gives.
    f.np.places.brevixLeft = 1000 / 15.0;
    f.window.notePadReplaced();
    QCOMPARE(f.window.pos().x(), 67);
    QCoreApplication::processEvents();
    QCOMPARE(f.np.places.brevixLeft, 1000 / 15.0);
    QCOMPARE(f.np.places.brevixWidth, 710.0);

    // The screen's top left corner is a place too.
    f.np.places.aboutLeft = 0;
    f.np.places.aboutTop = 0;
    f.window.notePadReplaced();
    QCOMPARE(f.about.pos(), QPoint(0, 0));
}

// A file's absurd size and place give a window the screen can show, its
// title bar on the screen.
void TestMainWindow::absurdPlaceFromTheFile()
{
    Fixture f;
    NotePad seed = f.np;
    seed.places.brevixWidth = 2147483647;
    seed.places.brevixHeight = 2147483647;
    seed.places.brevixLeft = -2147483647;
    seed.places.brevixTop = 2147483647;
    QFile file(f.store.notePadPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SerializeNotePad(seed, f.dir.path()));
    file.close();
    QString path = f.store.notePadPath();
    QCOMPARE(f.store.loadNotePad(path), LoadOutcome::Loaded);
    f.start();
    QVERIFY(f.window.width() <= 1920 && f.window.height() <= 1080);
    QVERIFY(QRect(0, 0, 1920, 1080).contains(f.window.pos() + QPoint(20, 4)));
}

// At the first start the defaults centre the About box and the options
// dialog over the main window by their real outer sizes, and keep all of
// them on a 1280-pixel screen.
void TestMainWindow::defaultAboutPlaceKeepsItOnScreen()
{
    Fixture f;
    f.screen.size = QSize(1280, 1024);
    f.store.applyDefaults(true);
    const struct {
        QWidget *window;
        double left, top;
    } placed[] = { { &f.about, f.np.places.aboutLeft, f.np.places.aboutTop },
        { &f.options, f.np.places.optionsLeft, f.np.places.optionsTop } };
    for (const auto &p : placed) {
        const QRect outer(QPoint(ShownPixel(p.left), ShownPixel(p.top)), OuterSize(*p.window));
        QVERIFY2(outer.right() <= 1280, qPrintable(p.window->objectName()));
        QVERIFY(outer.left() >= 0 && outer.top() >= 0);
        QVERIFY(outer.bottom() <= 1024);
    }
}

void TestMainWindow::alwaysOnTopLeavesAlarmWindow()
{
    Fixture f;
    f.start();
    QVERIFY(f.alarm.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The window stays as it is, the keyboard in its sheet: typing goes on.
    f.box()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.box());
    const WId id = f.window.winId();
    int hidden = 0;
    EventCounter hides(QEvent::Hide, hidden);
    f.window.installEventFilter(&hides);
    f.item("mnuTopItem")->trigger();
    QVERIFY(f.item("mnuTopItem")->isChecked());
    QVERIFY(f.np.settings.alwaysOnTop);
    QVERIFY(f.window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(f.window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(hidden, 0);
    QCOMPARE(f.window.winId(), id);
    QCOMPARE(QApplication::focusWidget(), f.box());
    QTest::keyClicks(f.box(), QStringLiteral("on"));
    QCOMPARE(f.box()->toPlainText(), QStringLiteral("on"));
    QVERIFY(f.about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(f.window.isVisible());
    f.item("mnuTopItem")->trigger();
    QVERIFY(!f.item("mnuTopItem")->isChecked());
    QVERIFY(!f.window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!f.about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(f.alarm.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // With Always on Top the help contents hide the window into the tray.
    f.item("mnuTopItem")->trigger();
    f.item("mnuHelpItem")->trigger();
    QVERIFY(!f.window.tray().windowShown());
    QVERIFY(f.window.skipNextActivate);
    f.help.quit();
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
