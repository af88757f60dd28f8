// Keys typed at the main window before the loaded sheet is in its box.
#include "mainwindowfixture.h"

#include "mainwindow/sheetbox.h"

#include <QTest>

using namespace brevix;
using namespace brevix::test;

namespace
{

using Fixture = MainWindowFixture;

} // namespace

class TestEarlyKeys : public QObject
{
    Q_OBJECT
private slots:
    void keysBeforeTheFillGoIntoTheBox();
};

// A large NotePad keeps the box empty for a while after the window shows:
// what is typed at the window meanwhile goes into the sheet, in order, once
// the box is filled.
void TestEarlyKeys::keysBeforeTheFillGoIntoTheBox()
{
    Fixture f;
    f.np.sheets[1].setText(QStringLiteral("note"));
    f.np.sheets[1].selStart = 4;
    f.np.currentSheet = 1;
    f.np.session.justLoaded = true;
    f.window.notePadReplaced();
    f.window.show();
    QVERIFY(!f.box()->isVisible());
    QTest::keyClicks(&f.window, QStringLiteral("ab"));
    QTest::keyClick(&f.window, Qt::Key_Backspace);
    QTest::keyClick(&f.window, Qt::Key_Left);
    QTest::keyClicks(&f.window, QStringLiteral("X"));
    QTest::keyClick(&f.window, Qt::Key_Tab);
    QTest::keyClick(&f.window, Qt::Key_Return);
    QTest::keyClick(&f.window, Qt::Key_Home);
    QTest::keyClick(&f.window, Qt::Key_Delete);
    QTest::keyClick(&f.window, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(&f.window, QStringLiteral("y"));
    // Exit's key, pressed while its item could not take it, is no typing:
    // it does not wait for the box, nor end the program later.
    QTest::keyClick(&f.window, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("note"));
    QVERIFY(!f.np.session.modified);

    f.window.activationRefresh();
    QVERIFY(f.box()->isVisible());
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("ynoteX\t\r\n"));
    QCOMPARE(f.ended, 0);
    QVERIFY(f.np.session.modified);
    QVERIFY(f.item("mnuUndoItem")->isEnabled());
    // Handed over once: later typing follows, and a later activation adds
    // nothing.
    QTest::keyClicks(f.box(), QStringLiteral("z"));
    f.window.activationRefresh();
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("yznoteX\t\r\n"));
}

QTEST_MAIN(TestEarlyKeys)
#include "tst_earlykeys.moc"
