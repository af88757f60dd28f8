/*
 * Checks the printing logic without a dialog or a real printer: line wrapping, the reading of tab
 * lists, headings, copies, page division and the document's name. A fake device records lines,
 * fonts and pages, while fakes for beeps and messages record the rest. The lower tests call the
 * text and list functions directly; the upper ones build a print job on a small notepad and pass
 * it with a choice to PrintSheets, then look at the outcome and at what the device recorded.
 */
#include "commalocale.h"
#include "fakeprintdevice.h"
#include "fakes.h"
#include "notepad/notepad.h"
#include "texttools/printlayout.h"

#include <QTest>

using namespace brevix;

namespace
{

// Makes a notepad with exactly as many sheets as there are texts. Sheets without a given caption
// are called T1, T2 and so on, so a list test can rely on words that match none of them.
NotePad Pad(const QStringList &texts, const QStringList &captions = {})
{
    NotePad np;
    np.settings.numberOfSheets = int(texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        np.sheets[size_t(i)].setText(texts[i]);
        np.sheets[size_t(i)].caption
            = i < captions.size() ? captions[i] : QStringLiteral("T%1").arg(i + 1);
    }
    return np;
}

} // namespace

class TestPrintLayout : public QObject
{
    Q_OBJECT
private slots:
    void printText_data();
    void printText();
    void tabsList_data();
    void tabsList();
    void tabsListUnderDecimalComma();
    void printSheet();
    void pagesAndCopies_data();
    void pagesAndCopies();
    void nothingToPrint();
    void failure();
    void documentName_data();
    void documentName();
};

// The widths can be read as numbers of characters: at 4.0, "abcdefghij" is cut after four. A line
// breaks after the last blank, +, -, _ or = that fits, and that character stays at the end of its
// line.
void TestPrintLayout::printText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("scrollBarX");
    QTest::addColumn<double>("width");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("beeps");
    QTest::newRow("empty text") << "" << 0 << 10.0 << QStringList { "" } << 0;
    // A closing line break adds no empty line, though a wholly empty text still prints one.
    QTest::newRow("line breaks, none at the end") << "ab\r\ncd\r\n"
                                                  << 0 << 10.0 << QStringList { "ab", "cd" } << 0;
    QTest::newRow("after a blank")
        << "aaa bbb ccc" << 0 << 8.0 << QStringList { "aaa bbb ", "ccc" } << 0;
    QTest::newRow("after +") << "aaaa+bbbb" << 0 << 6.0 << QStringList { "aaaa+", "bbbb" } << 0;
    QTest::newRow("after -") << "aaaa-bbbb" << 0 << 6.0 << QStringList { "aaaa-", "bbbb" } << 0;
    QTest::newRow("after _") << "aaaa_bbbb" << 0 << 6.0 << QStringList { "aaaa_", "bbbb" } << 0;
    QTest::newRow("after =") << "aaaa=bbbb" << 0 << 6.0 << QStringList { "aaaa=", "bbbb" } << 0;
    QTest::newRow("not after other characters")
        << "aaaa/bbbb" << 0 << 6.0 << QStringList { "aaaa/b", "bbb" } << 0;
    // "ab cd" fills the width of 5 exactly and the next blank no longer fits, so the break goes
    // back to the first blank. The rest, "cd ef", then fits exactly.
    QTest::newRow("break character is the overflow")
        << "ab cd ef" << 0 << 5.0 << QStringList { "ab ", "cd ef" } << 0;
    QTest::newRow("long word cut")
        << "abcdefghij" << 0 << 4.0 << QStringList { "abcd", "efgh", "ij" } << 0;
    // A scroll bar value of 1 turns wrapping off: the first line stays whole at 13 characters in a
    // width of 4.
    QTest::newRow("no wrap") << "aaaa bbbb cccc\r\nx" << 1 << 4.0
                             << QStringList { "aaaa bbbb cccc", "x" } << 0;
    // Not even one character fits, so cutting could never get ahead. The text is given up with one
    // beep for both of its lines, and the call still returns true.
    QTest::newRow("a character wider than the page")
        << "ab\r\ncd" << 0 << 0.5 << QStringList {} << 1;
}

void TestPrintLayout::printText()
{
    QFETCH(QString, text);
    QFETCH(int, scrollBarX);
    QFETCH(double, width);
    QFETCH(QStringList, lines);
    QFETCH(int, beeps);
    test::FakePrintDevice device;
    device.width = width;
    test::FakeBeeper beeper;
    QVERIFY(PrintText(text, scrollBarX, device, beeper));
    QCOMPARE(device.lines, lines);
    QCOMPARE(beeper.beeps, beeps);
}

// Expected tabs in the order of the list, repeats included. What is not a usable tab number or
// interval is looked for in the captions, so "0" finds "x10" while "0-5" and "12" find nothing.
void TestPrintLayout::tabsList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<int>>("sheets"); // 1-based tabs
    QTest::newRow("example") << "Memo, 4-7, 1, 9" << QList<int> { 2, 8, 4, 5, 6, 7, 1, 9 };
    QTest::newRow("empty first item") << ",1" << QList<int> { 1 };
    QTest::newRow("twice") << "1,,1" << QList<int> { 1, 1 };
    QTest::newRow("0 is a caption") << "0" << QList<int> { 10 };
    QTest::newRow("0-5 is a caption") << "0-5" << QList<int> {};
    QTest::newRow("beyond the sheets") << "12" << QList<int> {};
    QTest::newRow("open interval") << "3-99" << QList<int> { 3, 4, 5, 6, 7, 8, 9, 10 };
    QTest::newRow("reversed interval") << "7-4" << QList<int> { 4, 5, 6, 7 };
    QTest::newRow("up to") << " -3 " << QList<int> { 1, 2, 3 };
    QTest::newRow("caption any case") << "memo" << QList<int> { 2, 8 };
    QTest::newRow("blanks inside a number") << "1 0" << QList<int> { 10 };
    // Rounding half to even acts here on the 0-based index: 2.5 - 1 = 1.5 goes to 2, which is tab
    // 3, and 1.5 - 1 = 0.5 goes to 0, which is tab 1.
    QTest::newRow("half to even") << "2.5" << QList<int> { 3 };
    QTest::newRow("half to even 2") << "1.5" << QList<int> { 1 };
    // The ends fit rounding as tab numbers, without taking off 1 first: 1.5 goes to 2 and 3.5 to
    // 4.
    QTest::newRow("decimal interval") << "1.5-3.5" << QList<int> { 2, 3, 4 };
}

void TestPrintLayout::tabsList()
{
    QFETCH(QString, list);
    QFETCH(QList<int>, sheets);
    // "old memo" shows that a word is also found inside a caption. The ten captions set the upper
    // end at which "3-99" stops.
    const QStringList captions { "a", "Memo List", "c", "d", "e", "f", "g", "old memo", "i",
        "x10" };
    QList<int> tabs;
    // The function gives 0-based indexes; the data rows use the numbers a user types.
    for (int i : TabsListSheets(list, captions))
        tabs << i + 1;
    QCOMPARE(tabs, sheets);
}

// A typed "." stays the decimal point when the C library's is a comma.
void TestPrintLayout::tabsListUnderDecimalComma()
{
    test::CommaNumericLocale comma;
    // The locale has to be built on the computer. Without it the test would run with a decimal
    // point and prove nothing, so it is skipped.
    if (!comma.active())
        QSKIP("no localedef to build a decimal-comma locale");
    // The leading blank is passed over, the sign counts, and reading stops at the first character
    // that is no part of the number.
    QCOMPARE(LeadingNumber(" -2.5x"), -2.5);
    // Index 2 is tab 3, the same result as for "2.5" above. Were the point not understood, the
    // number would end at 2 and give index 1.
    QCOMPARE(TabsListSheets("2.5", { "a", "b", "c" }), QList<int> { 2 });
}

// A heading takes four lines: two blank ones, the caption and another blank one, all in the
// enlarged tabs font. The text follows in the sheet's own font.
void TestPrintLayout::printSheet()
{
    NotePad np = Pad({ "one\r\ntwo", "", "sel" }, { "First", "Second", "Third" });
    np.settings.tabsFont = { QStringLiteral("Times New Roman"), 12, { true, false, false, false } };
    np.sheets[0].look.fontName = QStringLiteral("Courier New");
    np.sheets[0].look.fontSize = 9;
    np.currentSheet = 0;
    test::FakePrintDevice device;
    test::FakeBeeper beeper;
    PrintJob job(np, device, beeper);
    QCOMPARE(job.printSheet(0), 1);
    QCOMPARE(device.lines, (QStringList { "", "", "First", "", "one", "two" }));
    // The expected size is calculated and not written out, so that it is turned into text just as
    // the product 1.666 * 12 = 19.992 is.
    const QString tabs = QStringLiteral("Times New Roman %1").arg(1.666 * 12);
    QCOMPARE(
        device.fonts, (QStringList { tabs, tabs, tabs, tabs, "Courier New 9", "Courier New 9" }));
    // An empty sheet returns 0 and leaves no heading behind, so the lines of the next call start
    // at position 6.
    QCOMPARE(job.printSheet(1), 0);
    job.selectedText = QStringLiteral("two");
    // An index of -1 prints the selected text, with the current sheet's caption after "from: ".
    QCOMPARE(job.printSheet(-1), 1);
    QCOMPARE(device.lines.mid(6), (QStringList { "", "", "from: First", "", "two" }));
    // Two calls out of three printed something; the empty sheet is not counted, the selected text
    // is.
    QCOMPARE(job.sheetsPrinted(), 2);
}

// The pad has four sheets, one of them empty, so two divided copies make 3 x 2 = 6 pages.
// Continuous copies still start on a new page each.
void TestPrintLayout::pagesAndCopies_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<bool>("divide");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("pages");
    QTest::newRow("1 tab/page, 3 sheets, 2 copies") << int(PrintRange::All) << true << 2 << 6;
    QTest::newRow("continuous, 2 copies") << int(PrintRange::All) << false << 2 << 2;
    QTest::newRow("current tab, 3 copies") << int(PrintRange::CurrentTab) << true << 3 << 3;
}

void TestPrintLayout::pagesAndCopies()
{
    QFETCH(int, range);
    QFETCH(bool, divide);
    QFETCH(int, copies);
    QFETCH(int, pages);
    NotePad np = Pad({ "a", "b", "", "c" });
    test::FakePrintDevice device;
    test::FakeBeeper beeper;
    test::FakePrompter prompter;
    PrintJob job(np, device, beeper);
    PrintChoice choice;
    choice.range = PrintRange(range);
    // Follows the dialog's rule that only All and Tabs can be divided, so the current tab row has
    // its one-per-page choice without the division being enabled.
    choice.divisionEnabled = choice.range == PrintRange::All || choice.range == PrintRange::Tabs;
    choice.onePerPage = divide;
    choice.copies = copies;
    choice.orientation = PrintDevice::Landscape;
    QCOMPARE(PrintSheets(job, choice, device, prompter), PrintOutcome::Printed);
    QVERIFY(device.ended);
    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(device.orientation(), int(PrintDevice::Landscape));
    QCOMPARE(device.pages.size(), pages);
    for (const QStringList &page : device.pages)
        QCOMPARE(page.mid(0, 2), (QStringList { "", "" })); // every page starts with a heading
}

void TestPrintLayout::nothingToPrint()
{
    NotePad np = Pad({ "", "" });
    test::FakePrintDevice device;
    test::FakeBeeper beeper;
    test::FakePrompter prompter;
    PrintJob job(np, device, beeper);
    PrintChoice choice;
    choice.range = PrintRange::All;
    choice.divisionEnabled = true;
    QCOMPARE(PrintSheets(job, choice, device, prompter), PrintOutcome::NothingToPrint);
    // The second attempt uses the same job and device, and must end the same way although the
    // reason differs: here the list matches no tab at all.
    choice.range = PrintRange::Tabs;
    choice.tabsList = QStringLiteral("nothing like it");
    QCOMPARE(PrintSheets(job, choice, device, prompter), PrintOutcome::NothingToPrint);
    const Message expected { "There Is NOTHING To Print.", "Brevix - Warning!",
        MessageIcon::Information, MessageButtons::Ok, Answer::Ok };
    QCOMPARE(prompter.messages, (QList<Message> { expected, expected }));
    QVERIFY(device.lines.isEmpty());
    // With nothing to print the document is never closed, as no output was begun. After a failure,
    // in the next test, it is.
    QVERIFY(!device.ended);
}

void TestPrintLayout::failure()
{
    NotePad np = Pad({ "a", "b" });
    test::FakePrintDevice device;
    device.failAfter = 3;
    test::FakeBeeper beeper;
    test::FakePrompter prompter;
    PrintJob job(np, device, beeper);
    PrintChoice choice;
    choice.range = PrintRange::All;
    QCOMPARE(PrintSheets(job, choice, device, prompter), PrintOutcome::Failed);
    QCOMPARE(prompter.messages,
        (QList<Message> { { "Brevix Can NOT Print:\r\n\r\nThe printer is out of paper.",
            "Brevix Warning!", MessageIcon::Warning, MessageButtons::Ok, Answer::Ok } }));
    // The document must be ended even though printing broke off.
    QVERIFY(device.ended);
}

// One tab named twice is still one sheet, so its caption becomes the document's name. "1-2" gives
// the general name even though only "Phones" is given a text below: the name follows the tabs
// chosen.
void TestPrintLayout::documentName_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("name");
    QTest::newRow("current tab") << int(PrintRange::CurrentTab) << ""
                                 << "Brevix - Phones";
    QTest::newRow("selected text") << int(PrintRange::SelectedText) << ""
                                   << "Brevix - Selected Text";
    QTest::newRow("all") << int(PrintRange::All) << ""
                         << "Brevix - Sheets";
    QTest::newRow("one tab twice") << int(PrintRange::Tabs) << "2,2"
                                   << "Brevix - Phones";
    QTest::newRow("two tabs") << int(PrintRange::Tabs) << "1-2"
                              << "Brevix - Sheets";
}

void TestPrintLayout::documentName()
{
    QFETCH(int, range);
    QFETCH(QString, list);
    QFETCH(QString, name);
    NotePad np;
    np.settings.numberOfSheets = 3;
    np.sheets[0].caption = QStringLiteral("Memo");
    np.sheets[1].caption = QStringLiteral("Phones");
    np.sheets[1].setText(QStringLiteral("Anna"));
    np.currentSheet = 1;
    test::FakePrintDevice device;
    test::FakeBeeper beeper;
    test::FakePrompter prompter;
    PrintJob job(np, device, beeper);
    // Set for each row, not just the one that prints it, so the other rows also show that a
    // selection does not affect their names.
    job.selectedText = QStringLiteral("Anna");
    PrintChoice choice;
    choice.range = PrintRange(range);
    choice.tabsList = list;
    QCOMPARE(PrintSheets(job, choice, device, prompter), PrintOutcome::Printed);
    QCOMPARE(device.documentName, name);
}

// Runs without a graphical application, as the fake device stands in for printers and fonts.
QTEST_GUILESS_MAIN(TestPrintLayout)
#include "tst_printlayout.moc"
