// The edit commands on the current box: undo, cut, copy, paste, delete,
// the date and time, sorting and summing.
#include "mainwindowfixture.h"

#include "mainwindow/sheetbox.h"

#include <QLabel>
#include <QTest>

using namespace brevix;
using namespace brevix::test;

namespace
{

using Fixture = MainWindowFixture;

} // namespace

class TestEditCommands : public QObject
{
    Q_OBJECT
private slots:
    void editCommands();
    void lineDeletingKeysKeepText();
    void sortCommand();
};

void TestEditCommands::editCommands()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("hello world"));
    f.start();
    QVERIFY(!f.item("mnuPasteItem")->isEnabled());
    f.box()->setSelection(0, 5);
    f.item("mnuCopyItem")->trigger(); // Copy enables Paste, whatever the clipboard held
    QVERIFY(f.item("mnuPasteItem")->isEnabled());
    f.box()->setSelection(5, 6);
    f.item("mnuDeleteItem")->trigger();
    QCOMPARE(f.box()->storedText(), QStringLiteral("hello"));
    // One level of undo: Undo takes the delete back, a second Undo redoes it.
    f.item("mnuUndoItem")->trigger();
    QCOMPARE(f.box()->storedText(), QStringLiteral("hello world"));
    f.item("mnuUndoItem")->trigger();
    QCOMPARE(f.box()->storedText(), QStringLiteral("hello"));

    // Typing is one action; Undo takes back the whole run only.
    QTest::keyClicks(f.box(), QStringLiteral(" there"));
    QTest::keyClick(f.box(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.box()->storedText(), QStringLiteral("hello"));

    // Insert date (year first) replaces the selection, selects it, disables undo.
    f.clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    f.box()->setSelection(0, 5);
    f.item("mnuDateRevItem")->trigger();
    const QString date = QStringLiteral("2024/03/05");
    QCOMPARE(f.box()->storedText(), date);
    QCOMPARE(f.box()->selStart(), 0);
    QCOMPARE(f.box()->selLength(), date.size());
    QVERIFY(!f.item("mnuUndoItem")->isEnabled());
    // The box's own key does no more than its disabled item.
    QTest::keyClick(f.box(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.box()->storedText(), date);
}

void TestEditCommands::lineDeletingKeysKeepText()
{
    // Where the desktop binds keys to deleting (part of) a line, they are
    // still the keys of menu items; with the item disabled the box keeps
    // its text.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine);
    keys += QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine);
    if (keys.isEmpty())
        QSKIP("this desktop binds no key to deleting a line");
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("hello world"));
    f.start();
    for (const QKeySequence &k : keys) {
        f.item("mnuDateRevItem")->setEnabled(false); // frees Ctrl+U for the box
        f.box()->setSelection(5, 0);
        QTest::keySequence(f.box(), k);
        QCOMPARE(f.box()->storedText(), QStringLiteral("hello world"));
    }
    QVERIFY(!f.np.session.modified);
}

void TestEditCommands::sortCommand()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("b\r\na\r\nc"));
    f.start();
    f.box()->setSelection(0, 4);
    f.item("mnuSortItem")->trigger();
    QCOMPARE(f.box()->storedText(), QStringLiteral("a\r\nb\r\nc"));
    QCOMPARE(f.box()->selStart(), 0);
    QCOMPARE(f.box()->selLength(), 6);
    QVERIFY(f.np.session.modified);
    QVERIFY(!f.item("mnuUndoItem")->isEnabled());
    QVERIFY(f.item("mnuSortItem")->isEnabled());
    QCOMPARE(f.window.cursor().shape(), Qt::ArrowCursor);

    // Lines already in order leave Modified as it was.
    f.store.saveNotePad();
    QVERIFY(!f.np.session.modified);
    f.box()->setSelection(0, 4);
    f.item("mnuSortItem")->trigger();
    QVERIFY(!f.np.session.modified);

    // The summation command shows its window with the results.
    f.box()->setStoredText(QStringLiteral("12\r\n30"));
    f.box()->setSelection(0, 2);
    QString found;
    WhenModal(&f.summation, [&] {
        QVERIFY(!f.item("mnuHideItem")->isEnabled());
        found = f.summation.findChild<QLabel *>(QStringLiteral("lblFound"))->text();
        f.summation.accept();
    });
    f.item("mnuSommaItem")->trigger();
    QCOMPARE(found, QStringLiteral("2"));
    QVERIFY(f.item("mnuHideItem")->isEnabled());
}

QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
