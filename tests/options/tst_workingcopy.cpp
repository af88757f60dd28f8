/*
 * Checks the code between the NotePad and the options controls. TakeOptionsCopy hands out the
 * sheets' captions and looks as a working copy; the tests edit that copy and an OptionsChoice, and
 * ApplyOptions brings both back into the NotePad, held to its ranges. CommonLookOf reduces the
 * looks of the selected sheets to one, and smaller functions turn typed text into stored values.
 * Tests share no state, but within a test the copy must be taken before it is applied.
 */
#include "options/workingcopy.h"

#include <QtTest>

using namespace brevix;

class TestWorkingCopy : public QObject
{
    Q_OBJECT

private slots:
    void rebuildLines();
    void maxLength_data();
    void maxLength();
    void captionFromAnswer_data();
    void captionFromAnswer();
    void separatorFromBox();
    void copyOfUnusedSlots();
    void commonLook();
    void backupRingShrinks_data();
    void backupRingShrinks();
    void currentSheetStaysAmongTheSheets();
    void choiceHeldToTheRanges();
};

void TestWorkingCopy::rebuildLines()
{
    // The index is the number of minutes, 0 to 60, which makes 61 lines. The padding is part of
    // each text: two blanks before a one-digit number, five before a word.
    const QStringList lines = RebuildTrayIconLines();
    QCOMPARE(lines.size(), 61);
    QCOMPARE(lines[0], QStringLiteral("     (Never)"));
    QCOMPARE(lines[1], QStringLiteral("     Minute"));
    QCOMPARE(lines[2], QStringLiteral("  2 Minutes"));
    QCOMPARE(lines[9], QStringLiteral("  9 Minutes"));
    QCOMPARE(lines[10], QStringLiteral("10 Minutes"));
    QCOMPARE(lines[29], QStringLiteral("29 Minutes"));
    QCOMPARE(lines[30], QStringLiteral("     Half-Hour"));
    QCOMPARE(lines[31], QStringLiteral("31 Minutes"));
    QCOMPARE(lines[59], QStringLiteral("59 Minutes"));
    QCOMPARE(lines[60], QStringLiteral("     Hour"));
}

void TestWorkingCopy::maxLength_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("beep");
    // The beep goes with a number outside 0 to 65535: 70000 comes down to 65535 and -3 up to 0,
    // both with a beep, while 65535 itself passes in silence.
    QTest::newRow("too long") << "70000"
                              << "65535" << true;
    QTest::newRow("largest") << "65535"
                             << "65535" << false;
    QTest::newRow("negative") << "-3"
                              << "0" << true;
    // Reading ends at the first character after the digits, without a beep and without rounding:
    // 12.7 gives 12, and "  42x" gives 42 with its leading blanks skipped.
    QTest::newRow("fraction") << "12.7"
                              << "12" << false;
    QTest::newRow("blanks and tail") << "  42x"
                                     << "42" << false;
    QTest::newRow("no number") << "abc"
                               << "0" << false;
    QTest::newRow("empty") << ""
                           << "0" << false;
    QTest::newRow("only a point") << ".5"
                                  << "0" << false;
}

void TestWorkingCopy::maxLength()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, beep);
    const MaxLengthText out = CorrectMaxLength(typed);
    QCOMPARE(out.text, text);
    QCOMPARE(out.beep, beep);
}

void TestWorkingCopy::captionFromAnswer_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<std::optional<QString>>("caption");
    QTest::addColumn<bool>("tooLong");
    const QString seventy = QString(60, u'a') + QStringLiteral("0123456789");
    QTest::newRow("70 characters")
        << std::optional(seventy) << std::optional(seventy.left(64)) << true;
    QTest::newRow("64 characters")
        << std::optional(seventy.left(64)) << std::optional(seventy.left(64)) << false;
    // An emptied box gives no caption at all, just as a cancelled one does, and not an empty
    // caption.
    QTest::newRow("empty") << std::optional(QString()) << std::optional<QString>() << false;
    QTest::newRow("cancelled") << std::optional<QString>() << std::optional<QString>() << false;
    QTest::newRow("blanks kept") << std::optional(QStringLiteral(" Memo "))
                                 << std::optional(QStringLiteral(" Memo ")) << false;
}

void TestWorkingCopy::captionFromAnswer()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(std::optional<QString>, caption);
    QFETCH(bool, tooLong);
    // Starts as the opposite of what is expected, so the test fails if CaptionFromAnswer leaves
    // the flag unwritten.
    bool cut = !tooLong;
    QCOMPARE(CaptionFromAnswer(answer, &cut), caption);
    QCOMPARE(cut, tooLong);
}

void TestWorkingCopy::separatorFromBox()
{
    // Starts true, so the flag must be written even when nothing is lost. Turning a line feed into
    // CR LF does not count as a loss.
    bool dropped = true;
    QCOMPARE(SeparatorFromBox(QStringLiteral("\n-+-\n"), &dropped), QStringLiteral("\r\n-+-\r\n"));
    QVERIFY(!dropped);
    // Characters without a single-byte code are refused; those with one stay.
    QCOMPARE(
        SeparatorFromBox(QStringLiteral("a\u4e2db\u20ac"), &dropped), QStringLiteral("ab\u20ac"));
    QVERIFY(dropped);
    // At most 2,001 stored characters: a line break that no longer fits whole goes too.
    const QString full = SeparatorFromBox(QString(2000, u'x') + QStringLiteral("\nyz"), &dropped);
    // 2,000 x leave one place. The break needs two, CR and LF, so it is left out whole; y then
    // takes place 2,001 and z is dropped.
    QCOMPARE(full.size(), 2001);
    QVERIFY(full.endsWith(QStringLiteral("xy")));
    QVERIFY(dropped);
    QCOMPARE(SeparatorToBox(QStringLiteral("\r\na\rb\r\n")), QStringLiteral("\na\nb\n"));
    // A lone CR in a box is a break like any other.
    QCOMPARE(SeparatorFromBox(QStringLiteral("a\rb")), QStringLiteral("a\r\nb"));
}

void TestWorkingCopy::copyOfUnusedSlots()
{
    NotePad np;
    np.settings.numberOfSheets = 3;
    np.currentSheet = 1;
    np.sheets[1].look.fontName = QStringLiteral("Liberation Serif");
    np.sheets[1].look.scrollBarX = 1;
    np.sheets[1].caption = QStringLiteral("Memo");
    np.sheets[5].caption = QStringLiteral("Old");
    np.sheets[5].selStart = 4;
    np.sheets[5].selLength = 2;
    np.sheets[2].selStart = 7;
    const OptionsCopy copy = TakeOptionsCopy(np);
    QCOMPARE(copy.sheets[1].caption, QStringLiteral("Memo"));
    QCOMPARE(copy.sheets[0].look.fontName, QStringLiteral("Courier New"));
    // A slot beyond the sheets looks like the current sheet and is captioned "-".
    QCOMPARE(copy.sheets[5].caption, QStringLiteral("-"));
    QCOMPARE(copy.sheets[5].look.fontName, QStringLiteral("Liberation Serif"));
    QCOMPARE(copy.sheets[5].look.scrollBarX, 1);
    // Taking the copy also changes the NotePad itself: the selection of an unused slot goes back
    // to 0. That is why these lines look at np and not at the copy.
    QCOMPARE(np.sheets[5].selStart, 0);
    QCOMPARE(np.sheets[5].selLength, 0);
    QCOMPARE(np.sheets[2].selStart, 7); // a sheet in use keeps its selection
}

void TestWorkingCopy::commonLook()
{
    OptionsCopy copy;
    copy.sheets[0].look.fontName = QStringLiteral("A");
    copy.sheets[0].look.fontSize = 10;
    copy.sheets[0].look.effects.bold = true;
    copy.sheets[1].look.fontName = QStringLiteral("B");
    copy.sheets[1].look.fontSize = 10;
    copy.sheets[1].look.scrollBarX = 1;
    copy.sheets[1].look.effects.italic = true;

    // The braces name the selected sheets, the last argument the focused one. The two sheets
    // differ in scrollBarX, which gives Mixed, and agree in sortCases.
    CommonLook look = CommonLookOf(copy, { 0, 1 }, 1);
    QCOMPARE(look.scrollBarX, Common::Mixed);
    QCOMPARE(look.sortCases, Common::Off);
    QCOMPARE(look.look.fontName, QStringLiteral("B")); // differs: the focused sheet's
    QCOMPARE(look.look.fontSize, 10.0f); // shared
    // The effects come from the focused sheet as one value and are not merged: the bold of sheet 0
    // does not come along.
    QCOMPARE(look.look.effects, (FontEffects { false, true, false, false }));

    // The focused sheet is not selected here. What the selection shares goes before the focused
    // sheet's value, so the font is B and not A.
    look = CommonLookOf(copy, { 1 }, 0);
    QCOMPARE(look.scrollBarX, Common::On);
    QCOMPARE(look.look.fontName, QStringLiteral("B"));

    // Nothing selected: both boxes grey, the rest from the focused sheet.
    look = CommonLookOf(copy, {}, 0);
    QCOMPARE(look.scrollBarX, Common::Mixed);
    QCOMPARE(look.sortCases, Common::Mixed);
    QCOMPARE(look.look.fontName, QStringLiteral("A"));
    QVERIFY(look.look.effects.bold);
}

void TestWorkingCopy::backupRingShrinks_data()
{
    QTest::addColumn<int>("backups");
    QTest::addColumn<int>("lastBefore");
    QTest::addColumn<int>("lastAfter");
    // Slots count from 0: a ring of 3 has slots 0 to 2, and a newest slot beyond them, 7 or 3
    // alike, moves to 2.
    QTest::newRow("10 -> 3 over slot 7") << 3 << 7 << 2;
    QTest::newRow("slot inside the ring") << 3 << 1 << 1;
    QTest::newRow("slot on the new size") << 3 << 3 << 2;
    // Without backups there is no last slot to move to, as size less one would be -1; the old slot
    // stays.
    QTest::newRow("no backups keeps the slot") << 0 << 7 << 7;
}

void TestWorkingCopy::backupRingShrinks()
{
    QFETCH(int, backups);
    QFETCH(int, lastBefore);
    QFETCH(int, lastAfter);
    NotePad np;
    np.settings.numberOfBackups = 10;
    np.settings.lastBackup = lastBefore;
    OptionsChoice choice { np.settings, np.clipHistory };
    choice.settings.numberOfBackups = backups;
    ApplyOptions(np, TakeOptionsCopy(np), choice);
    QCOMPARE(np.settings.numberOfBackups, backups);
    QCOMPARE(np.settings.lastBackup, lastAfter);
}

void TestWorkingCopy::currentSheetStaysAmongTheSheets()
{
    NotePad np;
    np.currentSheet = 6;
    OptionsCopy copy = TakeOptionsCopy(np);
    copy.sheets[3].caption = QStringLiteral("Four");
    OptionsChoice choice;
    choice.settings.numberOfSheets = 4;
    QVERIFY(ApplyOptions(np, copy, choice));
    QCOMPARE(np.settings.numberOfSheets, 4);
    // Four sheets leave the indices 0 to 3, so the current sheet 6 moves to 3.
    QCOMPARE(np.currentSheet, 3);
    QCOMPARE(np.sheets[3].caption, QStringLiteral("Four"));
    choice.settings.numberOfSheets = 4;
    // The same copy and choice applied once more give false, since the number of sheets is already
    // 4.
    QVERIFY(!ApplyOptions(np, copy, choice));
}

// What the controls hold is brought into the NotePad's ranges; always on
// top, the newest backup slot and the tabs font are not the choice's.
void TestWorkingCopy::choiceHeldToTheRanges()
{
    NotePad np;
    np.settings.alwaysOnTop = true;
    np.settings.lastBackup = 4;
    OptionsCopy copy = TakeOptionsCopy(np);
    // The tabs font travels in the copy; the "Other" put into the choice below must not arrive.
    copy.tabsFont.name = QStringLiteral("Liberation Serif");
    OptionsChoice choice;
    choice.settings.numberOfSheets = 70;
    choice.settings.rebuildTrayIcon = 99;
    choice.settings.numberOfBackups = 120;
    choice.settings.startingTab = 80;
    choice.settings.alwaysOnTop = false;
    choice.settings.lastBackup = 0;
    choice.settings.tabsFont.name = QStringLiteral("Other");
    choice.history.tab = 65;
    choice.history.maxLength = 70000;
    choice.history.separator = QString(MaxSeparatorLength + 5, u'-');
    QVERIFY(ApplyOptions(np, copy, choice));
    const ProgramSettings &s = np.settings;
    QCOMPARE(s.numberOfSheets, MaxSheets);
    QCOMPARE(s.rebuildTrayIcon, 60);
    QCOMPARE(s.numberOfBackups, 99);
    QCOMPARE(s.startingTab, MaxSheets);
    QCOMPARE(np.clipHistory.tab, MaxSheets);
    QCOMPARE(np.clipHistory.maxLength, 65535);
    QCOMPARE(np.clipHistory.separator.size(), MaxSeparatorLength);
    QVERIFY(s.alwaysOnTop);
    QCOMPARE(s.lastBackup, 4);
    QCOMPARE(s.tabsFont.name, QStringLiteral("Liberation Serif"));

    // Both tabs are held to the sheet count as corrected, not as asked for: 0 sheets become 1, and
    // the starting tab 80 and history tab 65 then become 1 as well.
    choice.settings.numberOfSheets = 0;
    choice.settings.numberOfBackups = 3;
    choice.history.maxLength = -5;
    ApplyOptions(np, copy, choice);
    QCOMPARE(s.numberOfSheets, 1);
    QCOMPARE(s.startingTab, 1);
    QCOMPARE(np.clipHistory.tab, 1);
    QCOMPARE(np.clipHistory.maxLength, 0);
    // The NotePad's own slot 4, not the 0 in the choice, is what gets fitted into the new ring of
    // 3.
    QCOMPARE(s.lastBackup, 2);
}

// This main makes a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestWorkingCopy)
#include "tst_workingcopy.moc"
