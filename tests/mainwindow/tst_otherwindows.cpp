#include "fakes.h"

#include "mainwindow/menus.h"
#include "mainwindow/otherwindows.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/sheets.h"
#include "mainwindow/toolbarbutton.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace brevix;
using namespace brevix::test;

namespace
{

// The list with the parts it needs, on a bare window.
struct Fixture {
    Fixture()
        : menus(window, window, np)
        , sheets(np, menus, prompter, beeper, window)
        , windows(np, menus, sheets, screen, &window)
    {
    }

    NotePad np;
    FakePrompter prompter;
    FakeBeeper beeper;
    FakeScreen screen;
    QMainWindow window;
    Menus menus;
    Sheets sheets;
    OtherWindows windows;
};

constexpr StoredPlace FindPlace { &WindowPlaces::findLeft, &WindowPlaces::findTop };

bool OnTop(const QWidget &w)
{
    return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

class TestOtherWindows : public QObject
{
    Q_OBJECT
private slots:
    void placeAppliedAndStored();
    void alwaysOnTop();
    void transientsOfTheMainWindow();
    void runModalKeepsMainWindowBusy();
};

void TestOtherWindows::placeAppliedAndStored()
{
    Fixture f;
    QDialog dialog;
    dialog.move(7, 9);
    f.np.places.findLeft = 30;
    f.np.places.findTop = 20;
    f.windows.add(&dialog, FindPlace);
    f.windows.add(&dialog, FindPlace); // a second registration changes nothing
    QCOMPARE(dialog.pos(), QPoint(30, 20));

    // Moved while hidden (by the program), the stored place stays.
    dialog.move(40, 40);
    QCOMPARE(f.np.places.findLeft, 30.0);
    // Moved while shown, it travels into the NotePad.
    dialog.show();
    dialog.move(50, 60);
    QTRY_COMPARE(f.np.places.findLeft, 50.0);
    QCOMPARE(f.np.places.findTop, 60.0);
    dialog.hide();

    // A place between two pixels, as a file may hold (1000 twips at 15 a
    // pixel), stays as it was while the window stands on its pixel.
    dialog.show();
    f.np.places.findLeft = 1000 / 15.0;
    f.windows.applyPlaces();
    QCOMPARE(dialog.x(), 67);
    QCoreApplication::processEvents();
    QCOMPARE(f.np.places.findLeft, 1000 / 15.0);
    dialog.move(68, 60);
    QTRY_COMPARE(f.np.places.findLeft, 68.0);
    dialog.hide();

    // A load brings its place, the screen's top left corner too.
    f.np.places.findLeft = 100;
    f.np.places.findTop = 80;
    f.windows.applyPlaces();
    QCOMPARE(dialog.pos(), QPoint(100, 80));
    f.np.places.findLeft = 0;
    f.np.places.findTop = 0;
    f.windows.applyPlaces();
    QCOMPARE(dialog.pos(), QPoint(0, 0));

    // Once the list is cleared the window's moves are its own.
    f.windows.clear();
    QVERIFY(!f.windows.contains(&dialog));
    dialog.show();
    dialog.move(10, 10);
    QCoreApplication::processEvents();
    QCOMPARE(f.np.places.findLeft, 0.0);
}

void TestOtherWindows::alwaysOnTop()
{
    Fixture f;
    QDialog follows, always, later;
    f.windows.add(&follows);
    f.windows.add(&always, {}, OtherWindows::OnTop::Always);
    QVERIFY(!OnTop(follows));
    QVERIFY(OnTop(always));

    follows.show();
    f.windows.setAlwaysOnTop(true);
    QVERIFY(OnTop(follows));
    QVERIFY(follows.isVisible()); // a shown window stays shown
    QVERIFY(!always.isVisible()); // a hidden one stays hidden
    // A window registered while the setting is on takes it.
    f.windows.add(&later);
    QVERIFY(OnTop(later));

    f.windows.setAlwaysOnTop(false);
    QVERIFY(!OnTop(follows));
    QVERIFY(!OnTop(later));
    QVERIFY(OnTop(always));
}

// The desktop keeps a transient above its owner: a window of the program
// never drops behind the main window.
void TestOtherWindows::transientsOfTheMainWindow()
{
    Fixture f;
    QDialog placed;
    QWidget unplaced;
    f.windows.add(&placed, FindPlace);
    f.windows.add(&unplaced);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    for (QWidget *w : { static_cast<QWidget *>(&placed), &unplaced }) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->windowHandle()->transientParent(), f.window.windowHandle());
        // Made anew for Always on Top, it is a transient again.
        f.windows.setAlwaysOnTop(true);
        QCOMPARE(w->windowHandle()->transientParent(), f.window.windowHandle());
        f.windows.setAlwaysOnTop(false);
        w->hide();
    }
}

void TestOtherWindows::runModalKeepsMainWindowBusy()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("note"));
    f.sheets.rebuildTabs();
    f.sheets.selectSheet();
    QTest::keyClicks(f.sheets.currentBox(), QStringLiteral("d"));
    QDialog dialog;
    f.windows.add(&dialog);

    // Not idle (before the first activation, or inside another command): nothing opens.
    // The sheet reads as typed all the same.
    QVERIFY(!f.menus.isIdle());
    QVERIFY(!f.windows.runModal(&dialog));
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("dnote"));

    f.menus.setIdle(true);
    bool busy = false;
    QString flushed;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (QApplication::activeModalWidget() != &dialog)
            return;
        poll.stop();
        busy = !f.menus.isIdle() && !f.menus.item(Command::Hide)->isEnabled()
            && !f.menus.button(ButtonHide)->isEnabled();
        flushed = f.np.sheets[0].text();
        dialog.accept();
    });
    poll.start(10);
    QVERIFY(f.windows.runModal(&dialog));
    QVERIFY(busy);
    QCOMPARE(flushed, QStringLiteral("dnote"));
    QVERIFY(f.menus.isIdle());
    QVERIFY(f.menus.item(Command::Hide)->isEnabled());
    QVERIFY(f.menus.button(ButtonHide)->isEnabled());
}

QTEST_MAIN(TestOtherWindows)
#include "tst_otherwindows.moc"
