#include "mainwindow/sheetbox.h"

#include <QApplication>
#include <QMimeData>
#include <QScreen>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using namespace brevix;

namespace
{
// What the display shows of the box's viewport.
QImage onScreen(const SheetBox &box)
{
    const QWidget *viewport = box.viewport();
    const QPoint at = viewport->mapTo(box.window(), QPoint());
    return box.screen()
        ->grabWindow(box.window()->winId(), at.x(), at.y(), viewport->width(), viewport->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The columns where two images differ.
QList<int> columnsApart(const QImage &a, const QImage &b)
{
    QList<int> columns;
    for (int x = 0; x < a.width(); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                columns << x;
                break;
            }
    return columns;
}
} // namespace

class TestSheetCaret : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void blinksOverTheTextsOwnPixels();
    void followsTheCaret();
    void dragShowsTheDropPlace();
    void longLinesKeepTheirAnalysis();
};

void TestSheetCaret::initTestCase()
{
    QGuiApplication::styleHints()->setCursorFlashTime(200);
}

// Shown, the caret comes and goes in its one column; gone, the box shows
// exactly what it shows without the focus.
void TestSheetCaret::blinksOverTheTextsOwnPixels()
{
    QWidget window;
    SheetBox box(0, &window);
    box.setGeometry(0, 0, 300, 200);
    window.resize(300, 200);
    box.setStoredText(QStringLiteral("some words\r\nand more"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box.setFocus();
    QTRY_VERIFY(box.hasFocus());
    box.setSelection(5, 0);

    QElapsedTimer waited;
    waited.start();
    // Frames until both states were seen twice (a blink each way).
    QList<QImage> frames;
    while (waited.elapsed() < 20000 && frames.size() < 4) {
        QTest::qWait(20);
        const QImage frame = onScreen(box);
        if (frames.isEmpty() || frame != frames.last())
            frames << frame;
    }
    QVERIFY2(frames.size() >= 3, "the caret does not blink");
    const QList<int> apart = columnsApart(frames[0], frames[1]);
    QVERIFY(!apart.isEmpty() && apart.size() <= 3);
    const int caretX = box.cursorRect().x();
    QVERIFY(std::abs(apart.first() - caretX) <= 1);
    QCOMPARE(frames[2], frames[0]);

    box.clearFocus();
    QTRY_VERIFY(!box.hasFocus());
    QTest::qWait(50);
    const QImage unfocused = onScreen(box);
    QVERIFY(frames[0] == unfocused || frames[1] == unfocused);
    // Without the focus it stays away.
    QTest::qWait(300);
    QCOMPARE(onScreen(box), unfocused);
}

// Moved, the caret shows at its new place and nowhere else.
void TestSheetCaret::followsTheCaret()
{
    // A blink slow enough that the caret stays on between two looks.
    QGuiApplication::styleHints()->setCursorFlashTime(4000);
    QWidget window;
    SheetBox box(0, &window);
    box.setGeometry(0, 0, 300, 200);
    window.resize(300, 200);
    box.setStoredText(QStringLiteral("some words\r\nand more"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box.setFocus();
    QTRY_VERIFY(box.hasFocus());
    box.clearFocus();
    QTRY_VERIFY(!box.hasFocus());
    QTest::qWait(50);
    const QImage bare = onScreen(box);
    box.setFocus();
    QTRY_VERIFY(box.hasFocus());
    const auto caretAtItsPlace = [&] {
        const QList<int> apart = columnsApart(onScreen(box), bare);
        return !apart.isEmpty() && std::abs(apart.first() - box.cursorRect().x()) <= 1
            && apart.last() - apart.first() <= 2;
    };
    for (int at : { 2, 9, 15 }) {
        box.setSelection(at, 0);
        QTRY_VERIFY2(caretAtItsPlace(), qPrintable(QString::number(at)));
    }
    QGuiApplication::styleHints()->setCursorFlashTime(200);
}

// While a drag is over the box, the drop place shows as Qt's caret.
void TestSheetCaret::dragShowsTheDropPlace()
{
    SheetBox box(0);
    box.setStoredText(QStringLiteral("text"));
    box.show();
    QCOMPARE(box.cursorWidth(), 0);
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &enter);
    QCOMPARE(box.cursorWidth(), 1);
    QDragLeaveEvent leave;
    QApplication::sendEvent(box.viewport(), &leave);
    QCOMPARE(box.cursorWidth(), 0);
}

// A long line keeps its layout's analysis, filled in or typed; a short one
// does not need to.
void TestSheetCaret::longLinesKeepTheirAnalysis()
{
    SheetBox box(1);
    box.setStoredText(
        QStringLiteral("short\r\n") + QString(3000, u'x') + QStringLiteral("\r\nend"));
    QTextBlock block = box.document()->firstBlock();
    QVERIFY(!block.layout()->cacheEnabled());
    QVERIFY(block.next().layout()->cacheEnabled());
    QVERIFY(!block.next().next().layout()->cacheEnabled());
    QTextCursor c(box.document());
    c.movePosition(QTextCursor::End);
    c.insertText(QString(2000, u'y'));
    QVERIFY(box.document()->lastBlock().layout()->cacheEnabled());
}

QTEST_MAIN(TestSheetCaret)
#include "tst_sheetcaret.moc"
