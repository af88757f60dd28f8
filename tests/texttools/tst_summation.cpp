/*
 * Tests summing a column of numbers in plain text, from reading one cell to the finished result
 * texts and the placing of their window. A selection within one line gives a range of columns, the
 * cells in that range are read row by row, and total, mean and spread come back both as values and
 * as texts with their decimal points lined up. The helpers are tested on their own first, then
 * Summation runs them as a whole against a FakePrompter that collects the messages it shows.
 */
#include "commalocale.h"
#include "fakes.h"
#include "texttools/summation.h"

#include <QTest>

#include <limits>

using namespace brevix;

class TestSummation : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs every private slot as a test, except that a name ending in _data fills the
    // table for the slot of the same name and runs before it. Rename the two together, or the test
    // loses its rows.
    void cellNumberText_data();
    void cellNumberText();
    void cellNumberUnderDecimalComma();
    void patternDigits_data();
    void patternDigits();
    void workedExample_data();
    void workedExample();
    void columns_data();
    void columns();
    void messages();
    void smallCases_data();
    void smallCases();
    void layoutWindow();
};

void TestSummation::cellNumberText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("1,234.50") << "1,234.50" << true << 1234.5;
    QTest::newRow("$12") << "$12" << true << 12.0;
    QTest::newRow("12 kg") << "12 kg" << true << 12.0;
    // Brackets are dropped like a currency sign or a unit and do not mean a negative amount, so
    // (7) reads as 7.
    QTest::newRow("(7)") << "(7)" << true << 7.0;
    QTest::newRow("-.5") << "-.5" << true << -0.5;
    QTest::newRow("+3") << "+3" << true << 3.0;
    // A comma is removed even where it groups no thousands, so 1,5 becomes 15 and not one and a
    // half.
    QTest::newRow("1,5") << "1,5" << true << 15.0;
    QTest::newRow("1'000") << "1'000" << true << 1000.0;
    QTest::newRow("5.") << "  5.  " << true << 5.0;
    // Between digits the reading is strict: a space, a second point or an exponent letter rejects
    // the whole cell. In rejected rows the 0.0 only fills the column, as the test does not compare
    // it.
    QTest::newRow("1 234") << "1 234" << false << 0.0;
    QTest::newRow("1.2.3") << "1.2.3" << false << 0.0;
    QTest::newRow("12-") << "12-" << false << 0.0;
    QTest::newRow("1e5") << "1e5" << false << 0.0;
    QTest::newRow("spaces") << "     " << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("lone sign") << " - " << false << 0.0;
    QTest::newRow("sign and point") << "+." << false << 0.0;
    // 400 nines lie beyond the range of a double, so the cell is refused instead of adding
    // infinity to a total.
    QTest::newRow("too large") << QString(400, QLatin1Char('9')) << false << 0.0;
    // The opposite extreme is still a number: a digit 401 places after the point underflows to
    // zero, and the cell counts.
    QTest::newRow("too small") << "-0." + QString(400, QLatin1Char('0')) + "1" << true << -0.0;
}

void TestSummation::cellNumberText()
{
    QFETCH(QString, cell);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const std::optional<double> v = CellNumberValue(cell);
    QCOMPARE(v.has_value(), isNumber);
    // A failed QCOMPARE leaves the function, so here isNumber also says whether v holds a value
    // and may be dereferenced.
    if (isNumber)
        QCOMPARE(*v, value);
}

// The cells' "." stays the decimal point when the C library's is a comma.
void TestSummation::cellNumberUnderDecimalComma()
{
    // A local object, so it exists until the function returns and all the calls below run within
    // its lifetime.
    test::CommaNumericLocale comma;
    if (!comma.active())
        QSKIP("no localedef to build a decimal-comma locale");
    QCOMPARE(CellNumberValue("1,234.50"), std::optional<double>(1234.5));
    QCOMPARE(CellNumberValue("-.5"), std::optional<double>(-0.5));
    QCOMPARE(CellNumberValue("+3"), std::optional<double>(3));
    test::FakePrompter prompter;
    // The four selected characters are 0.25. The second row ends after three of those columns and
    // is still read as 0.5, which gives 0.75.
    const SummationOutcome r = Summation("0.25\r\n0.5", 0, 4, prompter, QLocale::c());
    QCOMPARE(r.kind, SummationOutcome::Results);
    QCOMPARE(r.totals.total, 0.75);
}

void TestSummation::patternDigits_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<int>("digits");
    // Zero gives -3, so the result is not a plain count of digits and can be negative.
    QTest::newRow("0") << 0.0 << -3;
    QTest::newRow("999") << 999.0 << 3;
    // 999 and 1000 pin the step from three digits to four. A logarithm that comes out just under 3
    // for 1000 would give 3 here.
    QTest::newRow("1000") << 1000.0 << 4;
    QTest::newRow("-1234.5") << -1234.5 << 4;
    // 1.7e308 has 309 digits before the point, the most a finite double can have; infinity is
    // given one more.
    QTest::newRow("largest double") << 1.7e308 << 309;
    // Two cells near the largest double add up past it.
    QTest::newRow("overflowed") << std::numeric_limits<double>::infinity() << 310;
}

void TestSummation::patternDigits()
{
    QFETCH(double, total);
    QFETCH(int, digits);
    QCOMPARE(PatternDigits(total), digits);
}

void TestSummation::workedExample_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("spread");
    // The mean is 1234.5 / 2 = 617.25. Both numbers lie 383.25 away from it, so the variance is
    // 383.25 squared, and the text shows it as that root followed by a superscript two. Two
    // leading spaces bring the point under the one in 1,234.5.
    QTest::newRow("positive") << "1000.5\r\n234"
                              << "1,234.5"
                              << "  617.25" << QString("  383.25\u00B2");
    // The minus sign of the total takes a place of its own, so the unsigned spread needs three
    // leading spaces where the mean needs two.
    QTest::newRow("negative") << "-1000.5\r\n-234"
                              << "-1,234.5"
                              << "  -617.25" << QString("   383.25\u00B2");
}

void TestSummation::workedExample()
{
    QFETCH(QString, text);
    QFETCH(QString, total);
    QFETCH(QString, mean);
    QFETCH(QString, spread);
    test::FakePrompter prompter;
    // Seven characters are exactly -1000.5. In the positive text they are 1000.5 and the carriage
    // return, which still counts as one line.
    const SummationOutcome r = Summation(text, 0, 7, prompter, QLocale::c());
    QCOMPARE(r.kind, SummationOutcome::Results);
    QCOMPARE(r.totals.count, 2);
    QCOMPARE(r.texts.total, total);
    QCOMPARE(r.texts.mean, mean);
    QCOMPARE(r.texts.spread, spread);
    QCOMPARE(r.texts.count, QStringLiteral("2"));
    QCOMPARE(r.texts.countCaption, QStringLiteral("Numbers Found in the Selected Columns."));
    QVERIFY(prompter.messages.isEmpty());
}

void TestSummation::columns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("total");

    const QString table = "a   10  x\r\nb   20  y\r\nc   30  z";
    // The first row takes 9 characters and a line break of 2, so the second starts at offset 11
    // and offset 15 is its column 5. The selection only picks the columns: 10, 20 and 30 are all
    // added.
    QTest::newRow("second row sums all rows") << table << 15 << 2 << 5 << 2 << 3 << 60.0;
    // The row with x ends before column 4, so it adds neither to the count nor to the total.
    QTest::newRow("short row is not counted")
        << "ab 1\r\nx\r\ncd 2" << 3 << 1 << 4 << 1 << 2 << 3.0;
    // After two tabs a number starts at column 17, whatever stands before them.
    QTest::newRow("tabs") << "\t\t5\r\nab\tc\t7\r\nabcde\t\t9" << 2 << 1 << 17 << 1 << 3 << 21.0;
    // Tab stops are 8 columns apart, so the tab at column 5 ends at column 8 and the number starts
    // at column 9, although its offset is 5.
    QTest::newRow("tab at column 5") << "abcd\t42\r\nwxyz\t8" << 5 << 2 << 9 << 2 << 2 << 50.0;
    // The line break belongs to the selection but not to the width, which stays 2. The empty piece
    // after the last break is not counted.
    QTest::newRow("whole line with its line break") << "12\r\n30\r\n"
                                                    << 0 << 4 << 1 << 2 << 2 << 42.0;
    // The selected tab covers columns 2 to 8 and the digit stands in column 9, so two characters
    // make a width of 8.
    QTest::newRow("tab inside the selection") << "1\t2\r\n" << 1 << 2 << 2 << 8 << 1 << 2.0;
}

void TestSummation::columns()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, firstColumn);
    QFETCH(int, width);
    QFETCH(int, count);
    QFETCH(double, total);
    const std::optional<ColumnRange> range = SelectedColumns(text, start, length);
    QVERIFY(range);
    QCOMPARE(range->firstColumn, firstColumn);
    QCOMPARE(range->width, width);
    const SummationTotals t = SumColumns(text, *range);
    QCOMPARE(t.count, count);
    QCOMPARE(t.total, total);
}

void TestSummation::messages()
{
    test::FakePrompter prompter;
    const SummationOutcome two = Summation("1\r\n2", 0, 4, prompter);
    QCOMPARE(two.kind, SummationOutcome::MoreThanOneLine);
    const SummationOutcome none = Summation("abc\r\ndef", 0, 2, prompter);
    QCOMPARE(none.kind, SummationOutcome::NoNumbers);
    const QList<Message> expected { { "You Can NOT Select More Than One Line.", "Brevix Warning!",
                                        MessageIcon::Warning, MessageButtons::Ok, Answer::Ok },
        { "In the Selected Columns There Are NO Valid Numbers!", "Brevix - Summation Results",
            MessageIcon::Information, MessageButtons::Ok, Answer::Ok } };
    // Both calls share one prompter, so this also checks their order and that each shows exactly
    // one message.
    QCOMPARE(prompter.messages, expected);
}

void TestSummation::smallCases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("spread");
    QTest::addColumn<QString>("caption");
    QTest::newRow("5 and -5") << " 5\r\n-5" << 2 << "0"
                              << "0" << QString("5\u00B2")
                              << "Numbers Found in the Selected Columns.";
    // The caption has two plurals of its own: Number follows the count of numbers found, Column
    // the width of the selection. One number in three columns gives "Number" with "Columns", as in
    // the row for 0.5.
    QTest::newRow("single 7") << "7" << 1 << "7"
                              << "7" << QString("0\u00B2")
                              << "Number Found in the Selected Column.";
    // In doubles 0.1 + 0.1 + 0.1 is 0.30000000000000004, so the texts have to round this away, and
    // the spread must come out as a plain 0.
    QTest::newRow("equal numbers")
        << "0.1\r\n0.1\r\n0.1" << 3 << "0.3"
        << "0.1" << QString("0\u00B2") << "Numbers Found in the Selected Columns.";
    QTest::newRow("half a unit") << "0.5" << 3 << "0.5"
                                 << "0.5" << QString("0\u00B2")
                                 << "Number Found in the Selected Columns.";
    QTest::newRow("seven digits") << "1234567\r\n1" << 7 << "1,234,568"
                                  << "  617,284" << QString("  617,283\u00B2")
                                  << "Numbers Found in the Selected Columns.";
    // The sum is 1,234 and the mean 617, so each number lies 5,000,000 away. The spread has more
    // digits than the total and must not be cut to its length.
    QTest::newRow("spread longer than the total")
        << " 5000617\r\n-4999383" << 8 << "1,234"
        << "  617" << QString("5,000,000\u00B2") << "Numbers Found in the Selected Columns.";
    // Grouping follows the total: beside a total of 0 the spread stays 1000 without a comma, while
    // beside 1,234 it was grouped.
    QTest::newRow("no groups in a short pattern")
        << " 1000\r\n-1000" << 5 << "0"
        << "0" << QString("1000\u00B2") << "Numbers Found in the Selected Columns.";
}

void TestSummation::smallCases()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QString, total);
    QFETCH(QString, mean);
    QFETCH(QString, spread);
    QFETCH(QString, caption);
    test::FakePrompter prompter;
    const SummationOutcome r = Summation(text, 0, length, prompter, QLocale::c());
    QCOMPARE(r.kind, SummationOutcome::Results);
    QCOMPARE(r.texts.total, total);
    QCOMPARE(r.texts.mean, mean);
    QCOMPARE(r.texts.spread, spread);
    QCOMPARE(r.texts.countCaption, caption);
}

void TestSummation::layoutWindow()
{
    // Narrow labels keep the designed 165 pixels; a wide result widens it.
    SummationLayout l = LayoutSummationWindow(10, 60, 30, 30, 30, 81, 138, QSize(1920, 1080));
    QCOMPARE(l.windowWidth, 165);
    QCOMPARE(l.trovatiLeft, 72);
    // The button is centred in the window: (165 - 81) / 2 = 42.
    QCOMPARE(l.okLeft, 42);
    QCOMPARE(l.left, (1920 - 165) / 2);
    QCOMPARE(l.top, (1080 - 138) / 2);
    l = LayoutSummationWindow(10, 200, 50, 60, 300, 81, 138, QSize(1920, 1080));
    // The widest value sets the width here: 126 + 300 = 426, more than the 290 that the caption
    // needs.
    QCOMPARE(l.windowWidth, 426);
    l = LayoutSummationWindow(10, 200, 50, 60, 40, 81, 138, QSize(1920, 1080));
    // Now the caption wins: it starts at 62 + 10 = 72, is 200 wide and keeps 18 free on its right,
    // while the values need only 126 + 60 = 186.
    QCOMPARE(l.windowWidth, 72 + 200 + 18);
}

// No widget is created here, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TestSummation)
#include "tst_summation.moc"
