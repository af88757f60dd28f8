/*
 * Checks sheet-number wording and the moving of a sheet one place left or right in a NotePad. The
 * shift tests build a NotePad in memory, call ShiftSheet on its current sheet, then compare the
 * sheets and the numbers that refer to them. A fake beeper counts the refusals.
 */
#include "fakes.h"
#include "notepad/notepad.h"
#include "texttools/sheetops.h"

#include <QTest>

using namespace brevix;

namespace
{

// An alarm line whose Show field (positions 47 to 58) is show.
// A line whose other fields are odd ("0" everywhere after Show): only the
// sheet number may change.
Alarm AlarmLine(const QString &status, const QString &show)
{
    // 8 + 38 = 46 characters come first, so show starts at position 47 and its 12 end at 58.
    // leftJustified pads but doesn't cut, so a longer show would push into the fields after it.
    QString line = status.leftJustified(8) + QString(38, QLatin1Char(' ')) + show.leftJustified(12);
    return Alarm::fromLine(line.leftJustified(81, QLatin1Char('0')));
}

} // namespace

class TestSheetOps : public QObject
{
    Q_OBJECT
private slots:
    void ordinal_data();
    void ordinal();
    void shiftRight();
    void shiftBeyondTheEnds();
};

void TestSheetOps::ordinal_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    const std::pair<int, const char *> rows[]
        = { { 1, "1-st" }, { 2, "2-nd" }, { 3, "3-rd" }, { 4, "4-th" }, { 11, "11-th" },
              { 12, "12-th" }, { 13, "13-th" }, { 21, "21-st" }, { 22, "22-nd" }, { 23, "23-rd" },
              { 64, "64-th" }, { 111, "111-st" }, { 0, "0-th" }, { 10, "10-th" }, { 14, "14-th" } };
    // The expected text doubles as the row's name, so a failure shows which ordinal broke.
    for (const auto &[n, text] : rows)
        QTest::newRow(text) << n << QString::fromLatin1(text);
}

void TestSheetOps::ordinal()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    QCOMPARE(Ordinal(n), text);
}

void TestSheetOps::shiftRight()
{
    NotePad np;
    np.settings.numberOfSheets = 5;
    for (int i = 0; i < 5; ++i) {
        Sheet &s = np.sheets[size_t(i)];
        s.caption = QStringLiteral("Tab %1").arg(i + 1);
        s.setText(QStringLiteral("text %1").arg(i + 1));
    }
    Sheet &third = np.sheets[2];
    third.look.scrollBarX = 1;
    third.sortCases = true;
    third.look.backColor = 0x00112233;
    third.look.fontColor = 0x00445566;
    third.look.fontName = QStringLiteral("Times New Roman");
    third.look.fontSize = 14.5f;
    third.look.effects = { true, false, true, false };
    third.selStart = 2;
    third.selLength = 3;
    // Copies, not references: after the shift, third still refers to slot 2, which then holds the
    // other sheet.
    const Sheet oldThird = np.sheets[2], oldFourth = np.sheets[3];

    // Only entries that start with the number of a swapped sheet may change; the bracketed 03, the
    // plain text and sheet 5 must stay as they are.
    np.alarms.columns[0] = { AlarmLine(" ON", "03) Tab 3"), AlarmLine(" ON", "04) Tab 4"),
        AlarmLine("OFF", "[03 message]"), AlarmLine(" ON", "Nothing"),
        AlarmLine(" ON", "05) Tab 5") };
    np.alarms.columns[1] = { AlarmLine("Delayed", "04) Tab 4"), AlarmLine("Delayed", "03) Tab 3") };
    // These two count sheets from 1, while currentSheet counts from 0: tab 3 is index 2, the sheet
    // being moved, and tab 4 is the neighbour it swaps with.
    np.settings.startingTab = 3;
    np.clipHistory.tab = 4;
    np.currentSheet = 2;
    test::FakeBeeper beeper;

    QVERIFY(ShiftSheet(np, +1, beeper));
    QCOMPARE(beeper.beeps, 0);
    QCOMPARE(np.currentSheet, 3);
    QCOMPARE(np.sheets[3], oldThird);
    QCOMPARE(np.sheets[2], oldFourth);
    QCOMPARE(np.settings.startingTab, 4);
    QCOMPARE(np.clipHistory.tab, 3);

    const AlarmList ordinary { AlarmLine(" ON", "04) Tab 3"), AlarmLine(" ON", "03) Tab 4"),
        AlarmLine("OFF", "[03 message]"), AlarmLine(" ON", "Nothing"),
        AlarmLine(" ON", "05) Tab 5") };
    const AlarmList delayed { AlarmLine("Delayed", "03) Tab 4"),
        AlarmLine("Delayed", "04) Tab 3") };
    QCOMPARE(np.alarms.columns[0], ordinary);
    QCOMPARE(np.alarms.columns[1], delayed);

    // Zero never follows a sheet.
    np.settings.startingTab = 0;
    np.clipHistory.tab = 0;
    // The current sheet is now index 3, so this undoes the first shift.
    QVERIFY(ShiftSheet(np, -1, beeper));
    QCOMPARE(np.settings.startingTab, 0);
    QCOMPARE(np.clipHistory.tab, 0);
    QCOMPARE(np.currentSheet, 2);
    QCOMPARE(np.sheets[2], oldThird);
}

void TestSheetOps::shiftBeyondTheEnds()
{
    NotePad np;
    np.settings.numberOfSheets = 3;
    const NotePad before = np;
    test::FakeBeeper beeper;
    np.currentSheet = 0;
    QVERIFY(!ShiftSheet(np, -1, beeper));
    np.currentSheet = 2;
    QVERIFY(!ShiftSheet(np, +1, beeper));
    // From index 2 of 3 sheets, a step of 2 is refused as well, which makes one beep for each of
    // the three calls.
    QVERIFY(!ShiftSheet(np, 2, beeper));
    QCOMPARE(beeper.beeps, 3);
    QCOMPARE(np.sheets, before.sheets);
}

QTEST_GUILESS_MAIN(TestSheetOps)
#include "tst_sheetops.moc"
