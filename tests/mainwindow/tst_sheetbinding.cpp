// A sheet and its box kept in step: the text as given, one copy after edits.
#include "mainwindowfixture.h"

#include "mainwindow/sheetbox.h"
#include "notepad/notepadfile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace brevix;
using namespace brevix::test;

namespace
{

using Fixture = MainWindowFixture;

} // namespace

class TestSheetBinding : public QObject
{
    Q_OBJECT
private slots:
    void showingKeepsSheetText();
    void typingLeavesTheTextInTheBox();
};

void TestSheetBinding::showingKeepsSheetText()
{
    // Lone CR and LF, which the box shows as line breaks, survive being
    // shown, flushed and saved without an edit; the box is filled once.
    Fixture f;
    const QString text = QStringLiteral("one\ntwo\rthree\r\nfour");
    f.np.sheets[1].setText(text);
    f.np.sheets[1].selStart = 8;
    f.np.sheets[1].selLength = 5;
    f.np.currentSheet = 1;
    QSignalSpy fills(f.window.sheets().box(0), &QPlainTextEdit::textChanged);
    f.start();
    QCOMPARE(fills.count(), 1);
    QCOMPARE(f.box()->textCursor().selectedText(), QStringLiteral("three"));
    QCOMPARE(f.box()->selStart(), 8);
    QCOMPARE(f.box()->selLength(), 5);
    QCOMPARE(f.np.sheets[1].text(), text);
    f.window.showTab(3);
    f.window.showTab(2);
    QCOMPARE(f.np.sheets[1].text(), text);
    f.store.saveNotePad();
    NotePad back;
    QFile file(f.store.notePadPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(ReadNotePad(back, file.readAll()).ok);
    QCOMPARE(back.sheets[1].text(), text);
    QCOMPARE(back.sheets[1].selStart, 8);
    QCOMPARE(back.sheets[1].selLength, 5);
    QVERIFY(!f.np.session.modified);

    // An edit makes the box's text the sheet's, its breaks as CR LF.
    f.box()->setSelection(0, 0);
    QTest::keyClicks(f.box(), QStringLiteral("0"));
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("0one\r\ntwo\r\nthree\r\nfour"));
    QVERIFY(f.np.session.modified);
}

void TestSheetBinding::typingLeavesTheTextInTheBox()
{
    // A long sheet is not copied out of the box per key: the sheet takes the
    // box's text once, when it is read after the edits.
    Fixture f;
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("line %1 of a long sheet\r\n").arg(i);
    f.np.sheets[0].setText(text);
    f.start();
    const SheetBinding &binding = f.window.sheets().binding();
    const int pulls = binding.pulls();
    f.box()->setSelection(int(text.size()), 0);
    QTest::keyClicks(f.box(), QStringLiteral("typed"));
    QTest::keyClick(f.box(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(f.box(), QStringLiteral("end"));
    QCOMPARE(binding.pulls(), pulls);
    QVERIFY(f.np.session.modified);
    const QString expected = text + QStringLiteral("typed\r\nend");
    QCOMPARE(f.np.sheets[0].selStart, int(expected.size())); // the caret follows at once
    QCOMPARE(f.np.sheets[0].text(), expected);
    QCOMPARE(f.np.sheets[0].text(), expected);
    QCOMPARE(binding.pulls(), pulls + 1);
}

QTEST_MAIN(TestSheetBinding)
#include "tst_sheetbinding.moc"
