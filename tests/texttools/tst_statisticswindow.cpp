#include "fakes.h"
#include "notepad/notepad.h"
#include "notepad/storage.h"
#include "texttools/statisticswindow.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace brevix;

namespace
{
// A NotePad of two sheets in a folder of its own, and its statistics window.
struct Fixture {
    Fixture()
    {
        np.settings.numberOfSheets = 2;
        np.sheets[0].caption = QStringLiteral("Twelve chars"); // 12 characters
        np.sheets[1].caption = QStringLiteral("Thirteen char"); // 13 characters
        np.sheets[0].setText(QStringLiteral("ab cd\r\nef"));
        np.sheets[1].setText(QStringLiteral("one two three"));
        store.setProgramDir(dir.path());
    }
    QString iniPath() const { return dir.filePath(QStringLiteral("Brevix.ini")); }
    QPushButton *button(const char *name) const
    {
        return window.findChild<QPushButton *>(QLatin1String(name));
    }
    QLabel *label(const char *name) const
    {
        return window.findChild<QLabel *>(QLatin1String(name));
    }
    QPlainTextEdit *box() const
    {
        return window.findChild<QPlainTextEdit *>(QStringLiteral("txtStat"));
    }
    QString selection() const
    {
        return box()->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
    }
    QString firstRow() const { return box()->toPlainText().section('\n', 0, 0); }

    QTemporaryDir dir;
    NotePad np;
    test::FakePrompter prompter;
    test::FakeClock clock;
    test::FakeScreen screen;
    test::FakeClipboard clipboard;
    NotePadStore store { np, prompter, clock, screen };
    mutable StatisticsWindow window { np, store, clipboard };
};

const QString FirstRow = QStringLiteral(" ALL [02]         | 01) Twelve chars | 02) Thirteen c...");

// A row of small counts: each right-aligned in 7 characters of its 17.
QString CountsRow(std::initializer_list<int> counts)
{
    QStringList cells;
    for (int c : counts)
        cells << QString::number(c).rightJustified(7) + QString(10, ' ');
    return ' ' + cells.join(QStringLiteral("| "));
}
} // namespace

class TestStatisticsWindow : public QObject
{
    Q_OBJECT

private slots:
    void tableAndFileFacts();
    void highlightFlips();
    void refreshSavesAndRecounts();
    void refreshWaitsForModified();
    void copyAndItsEnabling();
    void okAndEscHide_data();
    void okAndEscHide();
};

void TestStatisticsWindow::tableAndFileFacts()
{
    Fixture f;
    f.window.show();
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Brevix - Show NotePad Statistics"));
    QVERIFY(!f.window.windowIcon().isNull());
    // A caption of 12 characters shows whole, one of 13 as 10 and "...".
    QCOMPARE(f.firstRow(), FirstRow);
    QCOMPARE(f.box()->toPlainText().split('\n').value(1), CountsRow({ 3, 2, 1 }));
    QVERIFY(f.box()->font().underline());
    QCOMPARE(f.box()->font().family(), QStringLiteral("Courier New"));

    // No file yet.
    QCOMPARE(f.label("lblFileName")->text(), QStringLiteral("Brevix.ini"));
    QCOMPARE(f.label("lblPath")->text(), QDir::toNativeSeparators(f.dir.path()));
    QCOMPARE(f.label("lblLength")->text(), QStringLiteral("0.0 KBytes  (0 Bytes)"));
    QCOMPARE(f.label("lblModified")->text(), QStringLiteral("The File Does NOT Exist!"));
    for (const char *name : { "lblR", "lblH", "lblS", "lblA", "lblC" })
        QVERIFY2(!f.label(name)->isEnabled(), name);

    // A read-only file of 3,210 bytes, seen at the next opening.
    f.window.hide();
    QFile ini(f.iniPath());
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QByteArray(3210, 'x'));
    ini.close();
    QVERIFY(ini.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    f.window.show();
    QCOMPARE(f.label("lblLength")->text(), QStringLiteral("3.1 KBytes  (3,210 Bytes)"));
    QVERIFY(f.label("lblModified")->text().contains(QStringLiteral(",  ")));
    QVERIFY(f.label("lblR")->isEnabled());
    QVERIFY(!f.label("lblH")->isEnabled());
    QVERIFY(f.window.statistics().report.contains(QStringLiteral("Attributes: Read-only\r\n")));
}

void TestStatisticsWindow::highlightFlips()
{
    Fixture f;
    f.np.currentSheet = 1;
    f.window.show();
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // Opening highlights the current sheet's header cell with the blank before it.
    QCOMPARE(f.window.focusWidget(), f.box());
    QCOMPARE(f.selection(), QStringLiteral(" 02) Thirteen c..."));
    QCOMPARE(f.selection().size(), 18);

    // Each click flips between the whole first row (with its line break) and the cell.
    QWidget *viewport = f.box()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, 30));
    QTRY_COMPARE(f.selection(), FirstRow + '\n');
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, 30));
    QTRY_COMPARE(f.selection(), QStringLiteral(" 02) Thirteen c..."));
    // A double-click flips twice: its first click and the double-click itself.
    // (press, release, double-click, release, as the desktop sends them).
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, 30));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(20, 30));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(20, 30));
    QTRY_COMPARE(f.selection(), QStringLiteral(" 02) Thirteen c..."));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, 30));
    QTRY_COMPARE(f.selection(), FirstRow + '\n');

    // Coming back to the box by the keyboard flips it too.
    f.button("cmdCopy")->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(f.button("cmdCopy"), Qt::Key_Backtab);
    QCOMPARE(f.window.focusWidget(), f.box());
    QTRY_COMPARE(f.selection(), QStringLiteral(" 02) Thirteen c..."));
}

void TestStatisticsWindow::refreshSavesAndRecounts()
{
    Fixture f;
    f.window.show();
    QPushButton *refresh = f.button("cmdRefresh");
    QVERIFY(!refresh->isEnabled());
    QVERIFY(f.window.refreshRunning());

    // The clipboard history writes into the NotePad while the window is open.
    f.np.sheets[1].editText() += QStringLiteral(" four\r\nfive");
    f.np.session.modified = true;
    QTRY_VERIFY(refresh->isEnabled());
    QTest::mouseClick(refresh, Qt::LeftButton);
    QVERIFY(QFile::exists(f.iniPath()));
    QVERIFY(!f.np.session.modified);
    QCOMPARE(f.box()->toPlainText().split('\n').value(2), CountsRow({ 8, 3, 5 }));
    QVERIFY(f.label("lblLength")->text() != QStringLiteral("0.0 KBytes  (0 Bytes)"));
    // The timer takes the button back within a tick.
    QTRY_VERIFY_WITH_TIMEOUT(!refresh->isEnabled(), 1000);
}

void TestStatisticsWindow::refreshWaitsForModified()
{
    Fixture f;
    f.window.show();
    QPushButton *refresh = f.button("cmdRefresh");
    f.np.session.modified = true;
    QTRY_VERIFY(refresh->isEnabled());
    // Saved elsewhere before the next tick: the button is still enabled, but
    // there is nothing to save and nothing to count again.
    f.np.session.modified = false;
    f.np.sheets[0].setText({});
    const QString before = f.box()->toPlainText();
    QTest::mouseClick(refresh, Qt::LeftButton);
    QVERIFY(!QFile::exists(f.iniPath()));
    QCOMPARE(f.box()->toPlainText(), before);
}

void TestStatisticsWindow::copyAndItsEnabling()
{
    Fixture f;
    f.clipboard.content = QStringLiteral("something else");
    f.window.show();
    QPushButton *copy = f.button("cmdCopy");
    QVERIFY(copy->isEnabled());
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(f.clipboard.content, f.window.statistics().report);
    QVERIFY(f.clipboard.content.startsWith(QStringLiteral(
        "Brevix by Quenbry - NotePad Statistics\r\n\r\n  FileName: Brevix.ini\r\n")));
    QVERIFY(f.clipboard.content.endsWith(QStringLiteral("     Sheet:") + FirstRow
        + QStringLiteral("\r\n     Lines:") + CountsRow({ 3, 2, 1 })
        + QStringLiteral("\r\n     Words:") + CountsRow({ 6, 3, 3 })
        + QStringLiteral("\r\nCharacters:") + CountsRow({ 17, 6, 11 })
        + QStringLiteral("\r\n   Strokes:") + CountsRow({ 20, 7, 13 }) + QStringLiteral("\r\n")));
    QVERIFY(!copy->isEnabled());

    // Opening again with the report on the clipboard leaves Copy disabled.
    f.window.hide();
    f.window.show();
    QVERIFY(!copy->isEnabled());
    // Another text on the clipboard: a key or a click in the box enables it.
    f.clipboard.content = QStringLiteral("copied elsewhere");
    QTest::keyClick(f.box(), Qt::Key_Right);
    QVERIFY(copy->isEnabled());
    f.clipboard.content = f.window.statistics().report;
    QTest::mouseClick(f.box()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!copy->isEnabled());
}

void TestStatisticsWindow::okAndEscHide_data()
{
    QTest::addColumn<bool>("esc");
    QTest::newRow("OK") << false;
    QTest::newRow("Esc") << true;
}

void TestStatisticsWindow::okAndEscHide()
{
    QFETCH(bool, esc);
    Fixture f;
    bool closedByUs = false;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget() == &f.window);
        QVERIFY(f.window.refreshRunning());
        if (esc)
            QTest::keyClick(&f.window, Qt::Key_Escape);
        else
            QTest::keyClick(f.box(), Qt::Key_Return); // OK is the default button
        closedByUs = true;
    });
    f.window.exec();
    QVERIFY(closedByUs);
    QVERIFY(!f.window.isVisible());
    QVERIFY(!f.window.refreshRunning());
}

QTEST_MAIN(TestStatisticsWindow)
#include "tst_statisticswindow.moc"
