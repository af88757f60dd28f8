/*
 * Tests the dialog that shows the summation results: its texts and fonts, the width it takes from
 * them, its place on the screen and how it closes. Each test builds a window on a FakeScreen,
 * whose size and twips per pixel it can change first, passes the texts in through setResults and
 * then reads the child widgets by object name. Geometry is checked without showing the window, so
 * it must be final once setResults returns.
 */
#include "fakes.h"
#include "texttools/summationwindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace brevix;

namespace
{
// findChild returns null for an unknown name and the callers use the result at once, so these
// names must match the object names set in the window.
QLabel *label(QWidget *w, const char *name)
{
    return w->findChild<QLabel *>(QString::fromLatin1(name));
}

// The braces fill SummationResult by position: count, caption, total, mean, spread. The last two
// are fixed and belong to a total of 1,234.5 from two numbers.
SummationResult texts(const QString &count, const QString &caption, const QString &total)
{
    return { count, caption, total, QStringLiteral("  617.25"), QStringLiteral("  383.25²") };
}
} // namespace

class TestSummationWindow : public QObject
{
    Q_OBJECT

private slots:
    void textsAndLook();
    void layoutWindow_data();
    void layoutWindow();
    void okHides();
    void keptOnSmallScreen();
};

void TestSummationWindow::textsAndLook()
{
    test::FakeScreen screen;
    SummationWindow w(screen);
    w.setResults(texts(QStringLiteral("2"),
        QStringLiteral("Numbers Found in the Selected Columns."), QStringLiteral("1,234.5")));
    QCOMPARE(w.windowTitle(), QStringLiteral("Brevix - Summation Results"));
    QCOMPARE(label(&w, "lblFound")->text(), QStringLiteral("2"));
    QVERIFY(label(&w, "lblFound")->font().bold());
    QCOMPARE(
        label(&w, "lblTrovati")->text(), QStringLiteral("Numbers Found in the Selected Columns."));
    QCOMPARE(label(&w, "lblTotale")->text(), QStringLiteral("Total:"));
    QCOMPARE(label(&w, "lblMedia")->text(), QStringLiteral("Mean:"));
    QCOMPARE(label(&w, "lblVarianza")->text(), QStringLiteral("Variance:"));
    for (const char *name : { "lblTotale", "lblMedia", "lblVarianza" }) {
        // 45 wide at 59, or wider to the left for a wider font: the right edge stays.
        QCOMPARE(label(&w, name)->geometry().right(), 59 + 45 - 1);
        // The label grows when its font needs more than 45 pixels. As the right edge is fixed at
        // 103, it can only grow to the left, away from the values at 108.
        QVERIFY(label(&w, name)->width() >= std::max(45, label(&w, name)->sizeHint().width()));
        QVERIFY(label(&w, name)->alignment() & Qt::AlignRight);
    }
    QCOMPARE(label(&w, "lblTotal")->text(), QStringLiteral("1,234.5"));
    QCOMPARE(label(&w, "lblMean")->text(), QStringLiteral("  617.25"));
    QCOMPARE(label(&w, "lblVariance")->text(), QStringLiteral("  383.25²"));
    // The three values stand one under another in a fixed-width bold font, leading spaces kept.
    for (const char *name : { "lblTotal", "lblMean", "lblVariance" }) {
        const QFont f = label(&w, name)->font();
        QCOMPARE(f.family(), QStringLiteral("Courier New"));
        QCOMPARE(f.pointSizeF(), 9.75);
        QVERIFY(f.bold());
        QCOMPARE(label(&w, name)->x(), 108);
    }
    // The mean has 8 characters with its two leading spaces, the total 7. In a fixed-width font it
    // is wider only if those spaces are kept.
    QVERIFY(label(&w, "lblMean")->width() > label(&w, "lblTotal")->width());
    QCOMPARE(label(&w, "imgFumetto")->geometry(), QRect(11, 10, 32, 32));
    auto *ok = w.findChild<QPushButton *>("cmdOK");
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QCOMPARE(ok->size(), QSize(81, 25));
    QCOMPARE(ok->y(), 102);
    // Return clicks the default button of a dialog, and okHides sends that key.
    QVERIFY(ok->isDefault());
}

void TestSummationWindow::layoutWindow_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("widest"); // what sets the width
    QTest::newRow("short texts") << 15.0 << "Found."
                                 << "7"
                                 << "";
    // With 12 twips to a pixel the least width is 2475 / 12 = 206 pixels, against 165 with 15.
    QTest::newRow("120 dpi") << 12.0 << "Found."
                             << "7"
                             << "";
    QTest::newRow("long caption") << 15.0 << "Numbers Found in the Selected Columns."
                                  << "7"
                                  << "lblTrovati";
    QTest::newRow("long total") << 15.0 << "N."
                                << "123,456,789,012,345.678"
                                << "lblTotal";
}

void TestSummationWindow::layoutWindow()
{
    QFETCH(double, twips);
    QFETCH(QString, caption);
    QFETCH(QString, total);
    QFETCH(QString, widest);
    test::FakeScreen screen;
    screen.twips = twips;
    SummationWindow w(screen);
    // The texts must be set before anything is measured, since the labels take their widths from
    // them.
    w.setResults(
        { QStringLiteral("1"), caption, total, QStringLiteral("7"), QStringLiteral("0²") });

    QLabel *found = label(&w, "lblFound");
    QLabel *trovati = label(&w, "lblTrovati");
    QCOMPARE(trovati->x(), 62 + found->width());
    QCOMPARE(trovati->y(), 10);

    // Outer width: 2475 twips at least, widened for the captions; the frame takes 6 pixels.
    int outer = qRound(2475 / twips);
    // With an empty widest, outer keeps the least width. right() is the last pixel inside the
    // label, so 1 is added before the margin of 18.
    if (widest == QLatin1String("lblTrovati"))
        outer = trovati->geometry().right() + 1 + 18;
    else if (widest == QLatin1String("lblTotal"))
        outer = 126 + label(&w, "lblTotal")->width();
    // Guards the row itself: a text too short to pass the least width could not be what sets it.
    QVERIFY(outer >= qRound(2475 / twips));
    // For short texts at 15 twips this is 165 - 6 = 159. The button is still centred by the outer
    // width, at (165 - 81) / 2 = 42.
    QCOMPARE(w.width(), outer - 6);
    QCOMPARE(w.findChild<QPushButton *>("cmdOK")->x(), (outer - 81) / 2);
    for (QLabel *l : w.findChildren<QLabel *>())
        QVERIFY2(l->geometry().right() < w.width(), qPrintable(l->objectName()));

    // Centred on the screen.
    const QRect frame = w.frameGeometry();
    // One pixel of tolerance covers the halving of an odd difference in whole numbers.
    QVERIFY(qAbs(frame.left() - (1920 - frame.width()) / 2) <= 1);
    QVERIFY(qAbs(frame.top() - (1080 - frame.height()) / 2) <= 1);
}

void TestSummationWindow::okHides()
{
    test::FakeScreen screen;
    SummationWindow w(screen);
    w.setResults(texts(QStringLiteral("1"), QStringLiteral("Number Found in the Selected Column."),
        QStringLiteral("7")));
    for (auto key : { Qt::Key_Return, Qt::Key_Escape }) {
        // exec blocks until the dialog closes, so the key press is queued first and arrives once
        // its event loop runs. A key that did not close the window would leave exec waiting.
        QTimer::singleShot(0, &w, [&w, key] { QTest::keyClick(&w, key); });
        w.exec();
        QVERIFY(!w.isVisible());
    }
    // The same window opens a third time, so closing may only hide it. Here the result is checked
    // too: OK has to accept.
    QTimer::singleShot(0, &w, [&w] { w.findChild<QPushButton *>("cmdOK")->click(); });
    QCOMPARE(w.exec(), int(QDialog::Accepted));
}

void TestSummationWindow::keptOnSmallScreen()
{
    // Wider than the screen: it starts at the left edge instead of beyond it.
    test::FakeScreen screen;
    // The size is changed before the window is built, so that it is in force whenever the window
    // asks for it.
    screen.size = QSize(200, 100);
    SummationWindow w(screen);
    w.setResults({ QStringLiteral("1"), QStringLiteral("Number Found in the Selected Column."),
        QStringLiteral("123,456,789,012,345.678"), QStringLiteral("7"), QStringLiteral("0²") });
    // Makes sure the case is real: centring a window wider than 200 would give a negative left
    // edge.
    QVERIFY(w.frameGeometry().width() > 200);
    // The top is held at 0 as well, since the button alone reaches down to 102 + 25 = 127 on a
    // screen 100 high.
    QCOMPARE(w.pos(), QPoint(0, 0));
}

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestSummationWindow)
#include "tst_summationwindow.moc"
