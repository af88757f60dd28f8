// The sheet boxes: long runs of characters and long lines.
#include "mainwindowfixture.h"

#include "mainwindow/sheetbox.h"

#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace brevix;
using namespace brevix::test;

namespace
{

using Fixture = MainWindowFixture;

} // namespace

// A run of more than SheetBox::LongRun characters makes a wrapping box switch from word wrap to
// WrapAnywhere. The rows test that limit on text set before the window starts; the second test
// crosses it by typing and by pasting, and checks that caret, selection and undo survive the
// switch.
class TestSheetBox : public QObject
{
    Q_OBJECT
private slots:
    void longRunBreaksAnywhere_data();
    void longRunBreaksAnywhere();
    void longLineKeepsCaretSelectionAndUndo();
};

// Each row pairs a text with whether it must switch the box. A run of exactly LongRun characters
// still wraps at words, one more switches. Two full runs with CR LF between them do not, since a
// line break ends a run and the lengths are not added up.
void TestSheetBox::longRunBreaksAnywhere_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    const QString run(SheetBox::LongRun, u'x');
    QTest::newRow("words") << QStringLiteral("some words\r\nand more") << false;
    QTest::newRow("run at the limit") << QStringLiteral("a ") + run + QStringLiteral(" b") << false;
    QTest::newRow("run past the limit")
        << QStringLiteral("a ") + run + QStringLiteral("x b") << true;
    QTest::newRow("runs split by a break") << run + QStringLiteral("\r\n") + run << false;
    QTest::newRow("one long line") << QString(100000, u'y') << true;
}

void TestSheetBox::longRunBreaksAnywhere()
{
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    Fixture f;
    f.np.sheets[0].setText(text);
    // Both sheets hold the same text, so the two boxes compared below differ by scrollBarX alone.
    f.np.sheets[1].setText(text);
    f.np.sheets[1].look.scrollBarX = 1;
    f.start();
    SheetBox *wrapping = f.box();
    QCOMPARE(wrapping->breaksAnywhere(), anywhere);
    QCOMPARE(wrapping->wordWrapMode(),
        anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    QCOMPARE(wrapping->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(wrapping->storedText(), text);
    // Each line of the box stays within its width.
    wrapping->resize(300, 200);
    // Lets pending resize and layout events run, so that the lines measured below belong to the
    // new width.
    QCoreApplication::processEvents();
    const QTextBlock block = wrapping->document()->firstBlock();
    QTextLayout *layout = block.layout();
    QVERIFY(layout->lineCount() >= 1);
    for (int i = 0; i < layout->lineCount(); ++i)
        QVERIFY(layout->lineAt(i).naturalTextWidth() <= wrapping->viewport()->width());

    // The scrolling box never wraps: its long line is one line.
    f.window.showTab(2);
    SheetBox *scrolling = f.box();
    QVERIFY(scrolling != wrapping);
    QCOMPARE(scrolling->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(scrolling->storedText(), text);
    QCOMPARE(scrolling->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TestSheetBox::longLineKeepsCaretSelectionAndUndo()
{
    Fixture f;
    const QString run(SheetBox::LongRun, u'x');
    f.np.sheets[0].setText(QStringLiteral("first line\r\n") + run);
    f.start();
    SheetBox *b = f.box();
    QVERIFY(!b->breaksAnywhere());
    // Typing past the limit turns it on; the word wrap of other lines aside,
    // nothing else of the box changes.
    b->setSelection(12 + SheetBox::LongRun, 0);
    // The caret stands at the end of the run: "first line" is 10 characters and CR LF counts as 2,
    // so the run starts at 12.
    QTest::keyClicks(b, QStringLiteral("y"));
    QVERIFY(b->breaksAnywhere());
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("first line\r\n") + run + QStringLiteral("y"));
    QCOMPARE(b->selStart(), 13 + SheetBox::LongRun);
    // Ten characters from position 5 cover " line" (5), CR LF (2) and "xxx" (3). Qt's own
    // selectedText has one paragraph separator for the break.
    b->setSelection(5, 10);
    QCOMPARE(b->selStart(), 5);
    QCOMPARE(b->selLength(), 10);
    QCOMPARE(f.np.sheets[0].selStart, 5);
    QCOMPARE(b->textCursor().selectedText(),
        QStringLiteral(" line") + QChar::ParagraphSeparator + QStringLiteral("xxx"));
    QVERIFY(b->canUndo());
    // One undo must take back just the typed y, so the switch of wrap mode may neither add an undo
    // step nor clear the history.
    b->undoLast();
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("first line\r\n") + run);

    // A long run pasted into an ordinary sheet is laid out the cheap way at once.
    Fixture g;
    g.np.sheets[0].setText(QStringLiteral("words"));
    g.start();
    g.box()->setSelection(5, 0);
    QGuiApplication::clipboard()->setText(QString(100000, u'z'));
    g.box()->paste();
    QVERIFY(g.box()->breaksAnywhere());
    QCOMPARE(g.np.sheets[0].text(), QStringLiteral("words") + QString(100000, u'z'));
}

QTEST_MAIN(TestSheetBox)
#include "tst_sheetbox.moc"
