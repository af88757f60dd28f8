// The tray icon: hiding and showing, its clicks, a notification area that
// comes late, and the load step.
#include "mainwindowfixture.h"
#include "testfiles.h"

#include "mainwindow/sheetbox.h"
#include "mainwindow/trayicon.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brevix;
using namespace brevix::test;

namespace
{

using Fixture = MainWindowFixture;

} // namespace

class TestTrayIcon : public QObject
{
    Q_OBJECT
private slots:
    void hideSavesOnlyWhenModified();
    void trayClicks();
    void lateTrayTakesTheWindow();
    void tempFolderLeftAlone();
};

void TestTrayIcon::hideSavesOnlyWhenModified()
{
    Fixture f;
    f.start();
    QVERIFY(f.window.tray().windowShown());
    QCOMPARE(f.window.tray().picture(), 5);
    f.item("mnuHideItem")->trigger();
    QVERIFY(!f.window.tray().windowShown());
    QCOMPARE(f.window.tray().picture(), 6);
    QVERIFY(!f.saved());

    f.window.tray().activated(QSystemTrayIcon::Trigger); // shows it again
    QVERIFY(f.window.tray().windowShown());
    QCOMPARE(f.window.tray().picture(), 5);
    QTest::keyClicks(f.box(), QStringLiteral("note"));
    f.window.systemTray();
    QVERIFY(f.saved());
    QVERIFY(!f.np.session.modified);
    QVERIFY(!f.item("mnuSaveItem")->isChecked());
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("note"));
}

void TestTrayIcon::trayClicks()
{
    Fixture f;
    f.start();
    f.window.tray().activated(QSystemTrayIcon::Trigger);
    QVERIFY(!f.window.tray().windowShown());
    f.window.tray().activated(QSystemTrayIcon::Context);
    QVERIFY(f.window.tray().windowShown());
    // A double-click: its press and its double-click message each toggle.
    f.window.tray().activated(QSystemTrayIcon::Trigger);
    f.window.tray().activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(f.window.tray().windowShown());
    f.window.tray().activated(QSystemTrayIcon::MiddleClick);
    QVERIFY(f.window.tray().windowShown());
    // Ignored while a dialog of the main window is open.
    f.window.setIdle(false);
    f.window.tray().activated(QSystemTrayIcon::Trigger);
    QVERIFY(f.window.tray().windowShown());
}

// Started with /M and no notification area: hidden while one may come, on
// the task bar once the wait is over; an area that comes then takes the
// window (hidden, not minimised), and Hide hides from then on.
void TestTrayIcon::lateTrayTakesTheWindow()
{
    Fixture f(QStringLiteral("/M"));
    f.window.tray().setSystemTrayAvailable(false);
    f.window.tray().setTrayWait(60000);
    f.start();
    QVERIFY(!f.window.tray().windowShown());
    QVERIFY(!f.window.isVisible());
    QVERIFY(!f.window.findChild<QSystemTrayIcon *>(QStringLiteral("picNotifier")));
    f.window.tray().trayAppeared();
    QVERIFY(!f.window.isVisible());
    auto *icon = f.window.findChild<QSystemTrayIcon *>(QStringLiteral("picNotifier"));
    QVERIFY(icon);
    QCOMPARE(icon->toolTip(), QStringLiteral(" Brevix "));

    Fixture late(QStringLiteral("/M"));
    late.window.tray().setSystemTrayAvailable(false);
    late.window.tray().setTrayWait(1);
    late.start();
    QTRY_VERIFY(late.window.isMinimized());
    QVERIFY(late.window.isVisible());
    // Hide keeps minimising while there is no area.
    late.window.tray().bringBack();
    QVERIFY(!late.window.isMinimized());
    late.window.systemTray();
    QVERIFY(late.window.isMinimized());
    late.window.tray().trayAppeared();
    QVERIFY(!late.window.isVisible());
    QVERIFY(!late.window.isMinimized());
    QVERIFY(!late.window.tray().windowShown());
    late.window.tray().bringBack();
    QVERIFY(late.window.isVisible());
    QVERIFY(!late.window.isMinimized());
    late.window.systemTray();
    QVERIFY(!late.window.isVisible());
    QVERIFY(!late.window.isMinimized());
}

void TestTrayIcon::tempFolderLeftAlone()
{
    // The ~*.tmp files of the temporary folder are other programs' (an office
    // suite's draft, another user's when run as root): the start keeps them all.
    QTemporaryDir temp, outside;
    const QString target = outside.filePath(QStringLiteral("~target.tmp"));
    QVERIFY(WriteBytes(target, "elsewhere"));
    const QStringList names { QStringLiteral("~WRL0001.tmp"), QStringLiteral("~a.txt"),
        QStringLiteral("~link.tmp"), QStringLiteral("~folder.tmp") };
    QVERIFY(WriteBytes(temp.filePath(names[0]), "an office suite's draft"));
    QVERIFY(WriteBytes(temp.filePath(names[1]), "text"));
    QVERIFY(QFile::link(target, temp.filePath(names[2])));
    QVERIFY(QDir(temp.path()).mkdir(names[3]));
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    {
        Fixture f;
        f.start();
    }
    qputenv("TMPDIR", oldTemp);
    QStringList left
        = QDir(temp.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected = names;
    expected.sort();
    QCOMPARE(left, expected);
    QCOMPARE(ReadBytes(temp.filePath(names[0])), QByteArray("an office suite's draft"));
    QCOMPARE(ReadBytes(target), QByteArray("elsewhere"));
}

QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
