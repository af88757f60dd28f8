/*
 * Checks the functions that read and write one alarm as a text line with fixed columns: 81
 * characters of status, date, time, show reference, counter, lengths and repeat, followed by the
 * start file and the message themselves. Many cases take sampleLine or EmptyAlarmLine, change the
 * QString in place through a writer and read it back through a reader or by raw position.
 * Positions given to Field and At count from 1 while QString calls count from 0, so position 60 is
 * index 59. The two texts at the end are found through the three-digit lengths at 71 to 76, so a
 * change of text must change its length as well.
 */
#include "scheduler/alarmline.h"

#include <QTest>

#include <functional>

using namespace brevix;
using namespace brevix::alarmline;

namespace
{

// An active alarm for 2024-06-15 02:05 PM with a message and a file.
QString sampleLine()
{
    // 14:05 is stored as 02:05 with PM in a field of its own. The file set here has 10 characters
    // and the message 7, and the repeat row of writersStayInTheirPositions depends on that: its
    // expected text contains 010 and 007.
    QString line = NewAlarmLine(QDateTime(QDate(2024, 6, 15), QTime(14, 5)));
    SetStartFile(line, QStringLiteral("C:\\run.bat"));
    SetMessage(line, QStringLiteral("Dentist"));
    return line;
}

// Characters that differ between two lines of equal length, as 1-based positions.
QList<int> changedPositions(const QString &a, const QString &b)
{
    // Looks at the common length alone, so a line that grew or shrank gives no sign of it here;
    // the caller has to compare the sizes first. Index 0 is reported as position 1 to agree with
    // Field.
    QList<int> out;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            out << int(i + 1);
    return out;
}

} // namespace

class TestAlarmLine : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs a slot once for each row that its _data partner adds. The two are matched by
    // name, so they have to be renamed together.
    void spokenLine_data();
    void spokenLine();
    void numericValue_data();
    void numericValue();
    void standardLines();
    void readers();
    void hourOfTwelveHourClock_data();
    void hourOfTwelveHourClock();
    void writersStayInTheirPositions_data();
    void writersStayInTheirPositions();
    void dayValues();
    void showForms_data();
    void showForms();
    void counter_data();
    void counter();
    void tailRebuild();
    void tailTextsHeldTo999AndOneLine();
    void damagedLinesAreReadSafely();
    void listOrder();
    void limit();
    void headerStandsOverItsFields();
};

void TestAlarmLine::numericValue_data()
{
    // Leading blanks are passed over and digits count up to the first other character, so "12th"
    // gives 12, while "[Din" and "-5" give 0. ALL, empty and damaged fields therefore all read as
    // 0. Fourteen nines stop at 999999999, which still fits an int.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("ALL") << "ALL" << 0;
    QTest::newRow("space nine") << " 9" << 9;
    QTest::newRow("leading zero") << "03" << 3;
    QTest::newRow("spaces zero") << "  0" << 0;
    QTest::newRow("bracket") << "[Din" << 0;
    QTest::newRow("star") << "*" << 0;
    QTest::newRow("minus") << "-5" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("digits then letters") << "12th" << 12;
    QTest::newRow("long run saturates") << "99999999999999" << 999999999;
}

void TestAlarmLine::numericValue()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(NumericValue(text), value);
}

void TestAlarmLine::standardLines()
{
    const QString added = NewAlarmLine(QDateTime(QDate(2024, 3, 3), QTime(14, 5)));
    // The month is padded to ten characters from position 15, and a one-digit day gets a blank in
    // front. The last eleven characters, from 71, are start length 000, message length 000, repeat
    // count 0000 and repeat unit N.
    QCOMPARE(added,
        QStringLiteral(" ON     2024  03-March   3rd       02:05  PM  []                 0    "
                       "0000000000N"));
    QCOMPARE(added.size(), FixedLength);
    // Seven minutes past midnight is 12:07 AM, as a twelve-hour clock has no hour 0. The first 45
    // characters end just before the start mark at 46.
    QCOMPARE(NewAlarmLine(QDateTime(QDate(2024, 12, 25), QTime(0, 7))).mid(0, 45),
        QStringLiteral(" ON     2024  12-Dec.   25th       12:07  AM "));
    QCOMPARE(NewLineHead(QDateTime(QDate(2024, 3, 3), QTime(14, 5))), added.left(45));

    // An empty line already has the full fixed length, so the writers can be used on it at once.
    // It is switched off, and its date and time fields say ALL.
    const QString empty = EmptyAlarmLine();
    QCOMPARE(empty.size(), FixedLength);
    QVERIFY(IsOff(empty));
    QVERIFY(YearIsAll(empty) && MonthIsAll(empty) && DayIsAll(empty));
    QVERIFY(HourIsAll(empty) && MinuteIsAll(empty));
    QCOMPARE(Show(empty), ShowForm::Nothing);
    QCOMPARE(Counter(empty), 0);
    QCOMPARE(RepeatUnit(empty), QLatin1Char('N'));
}

void TestAlarmLine::readers()
{
    const QString line = sampleLine();
    QVERIFY(IsActive(line));
    QVERIFY(!IsDelayed(line));
    QVERIFY(!OffAfterRing(line));
    // A line with a date has no weekday, so WeekdayNumber gives 0 and Order two blanks. The weekly
    // line further down is the reverse case: its day field holds a weekday name and DayOfMonth
    // gives 0.
    QCOMPARE(Year(line), 2024);
    QCOMPARE(Month(line), 6);
    QCOMPARE(DayOfMonth(line), 15);
    QCOMPARE(WeekdayNumber(line), 0);
    QCOMPARE(Order(line), QStringLiteral("  "));
    QCOMPARE(Hour24(line), 14);
    QCOMPARE(HourText(line), QStringLiteral("02 PM"));
    QCOMPARE(Minute(line), 5);
    QCOMPARE(StartFile(line), QStringLiteral("C:\\run.bat"));
    QCOMPARE(Message(line), QStringLiteral("Dentist"));
    QCOMPARE(At(line, 46), QLatin1Char('*'));

    QString weekly = line;
    // Order returns two characters of its four-character field, so the ordinal ending is dropped
    // and "-2" remains. Year 0 and month 0 are the numbers for ALL, in writing and in reading.
    SetDay(weekly, WeekdayName(5));
    SetOrder(weekly, OrderValue(7));
    SetYearNumber(weekly, 0);
    SetMonth(weekly, 0);
    QCOMPARE(WeekdayNumber(weekly), 5);
    QCOMPARE(DayName(weekly), QStringLiteral("Thur."));
    QCOMPARE(DayOfMonth(weekly), 0);
    QCOMPARE(Order(weekly), QStringLiteral("-2"));
    QCOMPARE(Year(weekly), 0);
    QVERIFY(YearIsAll(weekly));
    QCOMPARE(Month(weekly), 0);

    QString delayed = line;
    // "Delayed" fills positions 1 to 7, over the status and the place of "/OFF". Such a line still
    // counts as active, so a test for " ON" alone would miss it.
    MakeDelayed(delayed);
    QVERIFY(IsDelayed(delayed) && IsActive(delayed));
    QString onOff = line;
    SetOffAfterRing(onOff, true);
    QVERIFY(OffAfterRing(onOff) && IsActive(onOff));
    // Turns " ON/OFF" into "OFF" and four blanks, clearing the mark along with the status. With
    // the blank that stands at position 8 this makes the five blanks expected below.
    SwitchOffAfterRing(onOff);
    QString offLine = onOff;
    SetOffAfterRing(offLine, true); // only " ON" lines carry "/OFF"
    QCOMPARE(offLine, onOff);
    QVERIFY(onOff.startsWith(QLatin1String("OFF     ")));
    QVERIFY(!IsActive(onOff));
}

void TestAlarmLine::hourOfTwelveHourClock_data()
{
    QTest::addColumn<int>("hour24");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // Hours 0 and 12 are both written as 12 and differ by AM and PM alone, so reading back has to
    // use both fields. A negative hour means ALL.
    QTest::newRow("midnight") << 0 << " 12:"
                              << "12 AM";
    QTest::newRow("morning") << 8 << " 08:"
                             << "08 AM";
    QTest::newRow("noon") << 12 << " 12:"
                          << "12 PM";
    QTest::newRow("night") << 23 << " 11:"
                           << "11 PM";
    QTest::newRow("all") << -1 << "ALL:"
                         << "ALL";
}

void TestAlarmLine::hourOfTwelveHourClock()
{
    QFETCH(int, hour24);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QString line = sampleLine();
    SetHour(line, hour24);
    // Four characters from 35 take in the colon at 38, which has the same place in " 08:" and
    // "ALL:". With ALL, the AM/PM field at 43 has to go blank, or the old PM would remain beside
    // it.
    QCOMPARE(Field(line, 35, 4), field);
    QCOMPARE(HourText(line), text);
    QCOMPARE(HourIsAll(line), hour24 < 0);
    if (hour24 >= 0)
        QCOMPARE(Hour24(line), hour24);
    else
        QCOMPARE(Field(line, 43, 2), QStringLiteral("  "));
}

using Writer = std::function<void(QString &)>;
// Lets the std::function travel through QTest's data table, which stores its cells by metatype.
// The macro specialises a Qt template and so has to stand outside any namespace.
Q_DECLARE_METATYPE(Writer)

void TestAlarmLine::writersStayInTheirPositions_data()
{
    // Both from and to are 1-based and inclusive, so written needs exactly to - from + 1
    // characters, padding blanks included.
    struct Case {
        const char *name;
        Writer writer;
        int from, to;
        const char *written;
    };
    // Values shorter than their field are padded: month 8 gives "08-August" and one blank for 15
    // to 24. Counter 5000000 would need nine characters with its separators and is held at
    // 999,999. In the repeat row, R and two blanks are followed by the untouched lengths 010 and
    // 007, then count 0015 and unit 1.
    const Case cases[] = {
        { "status off", [](QString &l) { SetStatusOn(l, false); }, 1, 3, "OFF" },
        { "off after", [](QString &l) { SetOffAfterRing(l, true); }, 4, 7, "/OFF" },
        { "switch off", [](QString &l) { SwitchOffAfterRing(l); }, 1, 7, "OFF    " },
        { "delayed", [](QString &l) { MakeDelayed(l); }, 1, 7, "Delayed" },
        { "year all", [](QString &l) { SetYear(l, u"ALL "); }, 9, 12, "ALL " },
        { "year", [](QString &l) { SetYearNumber(l, 2030); }, 9, 12, "2030" },
        { "month", [](QString &l) { SetMonth(l, 8); }, 15, 24, "08-August " },
        { "month all", [](QString &l) { SetMonth(l, 0); }, 15, 24, "ALL       " },
        { "day", [](QString &l) { SetDay(l, DayValue(2)); }, 25, 29, " 2nd " },
        { "order", [](QString &l) { SetOrder(l, OrderValue(3)); }, 30, 33, " 3rd" },
        { "minute", [](QString &l) { SetMinute(l, 59); }, 38, 41, ":59 " },
        { "minute all", [](QString &l) { SetMinute(l, -1); }, 38, 41, ":ALL" },
        { "show", [](QString &l) { SetShow(l, ShowNothing()); }, 47, 58, "Nothing     " },
        { "counter", [](QString &l) { SetCounter(l, 1234, QLatin1Char(',')); }, 60, 66, "  1,234" },
        { "counter beyond the field", [](QString &l) { SetCounter(l, 5000000, QLatin1Char(',')); },
            60, 66, "999,999" },
        { "blank counter", [](QString &l) { BlankCounter(l); }, 60, 66, "       " },
        { "repeat", [](QString &l) { SetRepeat(l, 15, QLatin1Char('1')); }, 68, 81,
            "R  01000700151" },
    };
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("written");
    for (const Case &c : cases)
        QTest::newRow(c.name) << c.writer << c.from << c.to << QString::fromLatin1(c.written);
}

void TestAlarmLine::writersStayInTheirPositions()
{
    QFETCH(Writer, writer);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, written);
    const QString before = sampleLine();
    QString after = before;
    writer(after);
    // The size has to be compared first, since changedPositions sees just the common length. The
    // loop then catches a write that spills into a neighbouring field, and the last comparison a
    // wrong or badly padded value within the field itself.
    QCOMPARE(after.size(), before.size());
    for (int pos : changedPositions(before, after))
        QVERIFY2(pos >= from && pos <= to, qPrintable(QStringLiteral("position %1").arg(pos)));
    QCOMPARE(Field(after, from, to - from + 1), written);
}

void TestAlarmLine::dayValues()
{
    // 11, 12 and 13 take "th" although they end in 1, 2 and 3; 22 and 31 go back to "nd" and "st".
    // The texts are five characters wide, the width of the day field, so writing one moves nothing
    // behind it.
    QCOMPARE(DayValue(1), QStringLiteral(" 1st "));
    QCOMPARE(DayValue(3), QStringLiteral(" 3rd "));
    QCOMPARE(DayValue(11), QStringLiteral("11th "));
    QCOMPARE(DayValue(12), QStringLiteral("12th "));
    QCOMPARE(DayValue(13), QStringLiteral("13th "));
    QCOMPARE(DayValue(22), QStringLiteral("22nd "));
    QCOMPARE(DayValue(31), QStringLiteral("31st "));
    QCOMPARE(WeekdayName(3), QStringLiteral("Tues."));
    QCOMPARE(WeekdayName(5), QStringLiteral("Thur."));
    QCOMPARE(WeekdayName(1), QStringLiteral("Sun. "));
    // Order texts are four wide: 0 is the blank order, 5 the last forward one checked here, and 6
    // begins the negative ones with "-1st".
    QCOMPARE(OrderValue(0), QStringLiteral("    "));
    QCOMPARE(OrderValue(5), QStringLiteral(" 5th"));
    QCOMPARE(OrderValue(6), QStringLiteral("-1st"));
    QCOMPARE(MonthName(9), QStringLiteral("09-Sept."));
    // There is no name for month 0, so the ALL that SetMonth writes for 0 does not come from here.
    QCOMPARE(MonthName(0), QString());
}

void TestAlarmLine::showForms_data()
{
    QTest::addColumn<QString>("show");
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("sheet");
    // The form is recognised from the text itself. "05) Thirteen" is sheet 5, while "00)" has the
    // same shape but names no sheet and falls to Other, with 0 as its sheet number.
    QTest::newRow("empty message") << MessageReference({}) << int(ShowForm::Message) << 0;
    QTest::newRow("nothing") << ShowNothing() << int(ShowForm::Nothing) << 0;
    QTest::newRow("sheet") << SheetReference(5, QStringLiteral("Thirteen char"))
                           << int(ShowForm::Sheet) << 5;
    QTest::newRow("damaged") << QStringLiteral("00) gone") << int(ShowForm::Other) << 0;
}

void TestAlarmLine::showForms()
{
    QFETCH(QString, show);
    QFETCH(int, form);
    QFETCH(int, sheet);
    QString line = sampleLine();
    SetShow(line, show);
    QCOMPARE(int(Show(line)), form);
    QCOMPARE(ShowSheet(line), sheet);

    QCOMPARE(MessageReference({}), QStringLiteral("[]          "));
    // Twelve characters hold the opening bracket and eleven more. Ten letters leave room for the
    // closing bracket, an eleventh takes its place, and what follows is cut. A sheet reference
    // spends four characters on number, bracket and blank, which leaves eight for the name.
    QCOMPARE(MessageReference(QStringLiteral("0123456789")), QStringLiteral("[0123456789]"));
    QCOMPARE(MessageReference(QStringLiteral("0123456789A")), QStringLiteral("[0123456789A"));
    QCOMPARE(MessageReference(QStringLiteral("0123456789ABC")), QStringLiteral("[0123456789A"));
    QCOMPARE(SheetReference(5, QStringLiteral("Thirteen char")), QStringLiteral("05) Thirteen"));
    QCOMPARE(SheetReference(12, QStringLiteral("Ab")), QStringLiteral("12) Ab      "));
}

void TestAlarmLine::counter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    // Whatever character stands between the digit groups is passed over, so a counter stays
    // readable after the separator changes. A blank field reads as 0.
    QTest::newRow("grouped") << "  1,234" << 1234;
    QTest::newRow("any separator") << "  1x234" << 1234;
    QTest::newRow("zero") << "      0" << 0;
    QTest::newRow("blank") << "       " << 0;
    QTest::newRow("largest") << "999,999" << 999999;
    QTest::newRow("old generation's largest") << " 32,767" << 32767;
}

void TestAlarmLine::counter()
{
    QFETCH(QString, field);
    QFETCH(int, value);
    QString line = sampleLine();
    // Index 59 is position 60. Seven characters replace seven, so the fields behind the counter
    // keep their places.
    line.replace(59, 7, field);
    QCOMPARE(Counter(line), value);
    // The way back is tried just for texts that FormatCounter would write itself; "  1x234" and
    // the blank field can be read but are not produced.
    if (field.contains(QLatin1Char(',')) || field.trimmed() == QLatin1String("0"))
        QCOMPARE(FormatCounter(value, QLatin1Char(',')), field);
    QCOMPARE(
        FormatCounter(1234567, QLatin1Char('.')).size(), 9); // wider than the field: callers cap
    QCOMPARE(FormatCounter(5, QLatin1Char('.')), QStringLiteral("      5"));
    QCOMPARE(FormatCounter(12345, QLatin1Char('.')), QStringLiteral(" 12.345"));
}

void TestAlarmLine::tailRebuild()
{
    QString line = EmptyAlarmLine();
    SetShow(line, MessageReference({}));
    SetMessage(line, QStringLiteral("Call Anna"));
    // With a bracketed reference in place, SetMessage refreshes it, writes length 009 behind start
    // length 000 and appends the nine characters: 81 + 9 = 90.
    QCOMPARE(Field(line, 47, 12), QStringLiteral("[Call Anna] "));
    QCOMPARE(Field(line, 71, 6), QStringLiteral("000009"));
    QCOMPARE(line.size(), 90);

    SetStartFile(line, QStringLiteral("/usr/bin/xclock"));
    // The file goes in ahead of the message, which moves 15 characters along and is still found
    // through the new start length.
    QCOMPARE(StartFile(line), QStringLiteral("/usr/bin/xclock"));
    QCOMPARE(Message(line), QStringLiteral("Call Anna"));
    QCOMPARE(StartLength(line), 15);
    QCOMPARE(At(line, 46), QLatin1Char('*'));
    QCOMPARE(line.size(), 81 + 15 + 9);
    // Repeat count and unit lie between the lengths and the texts, and rebuilding the tail must
    // leave them alone.
    QCOMPARE(Field(line, 77, 5), QStringLiteral("0000N"));

    // A sheet reference is not replaced by a new message.
    SetShow(line, SheetReference(2, QStringLiteral("Work")));
    SetMessage(line, QStringLiteral("Other text"));
    QCOMPARE(Field(line, 47, 12), QStringLiteral("02) Work    "));
    QCOMPARE(Message(line), QStringLiteral("Other text"));

    SetStartFile(line, {});
    // Taking the file away clears the mark at 46 too; left behind, it would announce a file that
    // is no longer there.
    QCOMPARE(At(line, 46), QLatin1Char(' '));
    QCOMPARE(line.size(), 81 + 10);
    QCOMPARE(StartFile(line), QString());
}

void TestAlarmLine::tailTextsHeldTo999AndOneLine()
{
    QString line = EmptyAlarmLine();
    SetStartFile(line, QString(1023, QLatin1Char('p')));
    SetMessage(line, QString(1023, QLatin1Char('m')));
    // Three digits can state no length above 999, so longer texts are cut: 1023 becomes 999 in
    // both, and the line has 81 + 999 + 999 = 2079 characters.
    QCOMPARE(Field(line, 71, 6), QStringLiteral("999999"));
    QCOMPARE(line.size(), 81 + 999 + 999);

    // A clef (two UTF-16 units) across the cut goes whole.
    SetMessage(line, QString(998, QLatin1Char('m')) + QStringLiteral("\U0001D11E"));
    // 998 letters and the pair make 1000 units. A cut at 999 would leave half a character, so one
    // unit more is given up.
    QCOMPARE(MessageLength(line), 998);

    // An alarm has to stay on one line, so carriage return and line feed each become a blank,
    // which is why two blanks are expected.
    SetMessage(line, QStringLiteral("two\r\nlines"));
    QCOMPARE(Message(line), QStringLiteral("two  lines"));
    QVERIFY(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
}

void TestAlarmLine::damagedLinesAreReadSafely()
{
    // Lengths that claim more than the line holds, and lines cut short.
    QString claims = EmptyAlarmLine();
    // Index 70 is position 71, where the lengths begin. The file claims 999 characters and gets
    // the three that exist, which leaves none for the message.
    claims.replace(70, 6, QStringLiteral("999999"));
    claims += QStringLiteral("abc");
    QCOMPARE(StartFile(claims), QStringLiteral("abc"));
    QCOMPARE(Message(claims), QString());

    // A reader whose field lies beyond the end gives 0 or an empty text. SetMessage first brings
    // the line up to its fixed length, as the message length would otherwise have no place to
    // stand.
    for (const QString &bad : { QString(), QStringLiteral("ON"), EmptyAlarmLine().left(50) }) {
        QCOMPARE(Counter(bad), 0);
        QCOMPARE(RepeatCount(bad), 0);
        QCOMPARE(StartFile(bad), QString());
        QString written = bad;
        SetMessage(written, QStringLiteral("x"));
        QVERIFY(written.size() >= FixedLength);
        QCOMPARE(Message(written), QStringLiteral("x"));
    }
    // Letters where digits belong read as their numeric value.
    QString letters = EmptyAlarmLine();
    // The second character is the letter O, so reading stops after the 2.
    letters.replace(8, 4, QStringLiteral("2O24"));
    QCOMPARE(Year(letters), 2);
}

void TestAlarmLine::listOrder()
{
    const QString on = sampleLine();
    QString off = on;
    SetStatusOn(off, false);
    QString delayed = on;
    MakeDelayed(delayed);
    QString allYear = on;
    SetYear(allYear, u"ALL ");
    QString lower = on;
    lower.replace(QStringLiteral("Dentist"), QStringLiteral("dentist"));

    // A blank sorts before D and D before O, which puts " ON" lines ahead of "Delayed" and "OFF".
    // Among the " ON" lines the digits of 2024 come before the A of ALL.
    QStringList lines { off, allYear, delayed, on };
    SortLines(lines);
    QCOMPARE(lines, (QStringList { on, allYear, delayed, off }));

    // Upper and lower case are not told apart: the equal-but-for-case line goes after.
    QCOMPARE(InsertSorted(lines, lower), 1);
    // The returned 1 is the index where the line now stands, directly behind its equal at 0.
    QCOMPARE(lines.at(1), lower);
    QVERIFY(!LineLess(on, lower) && !LineLess(lower, on));
}

void TestAlarmLine::limit()
{
    // 2000 is the highest value that both checks accept.
    QVERIFY(CanAdd(2000));
    QVERIFY(!CanAdd(2001));
    QVERIFY(CanPasteNew(2000));
    QVERIFY(!CanPasteNew(2001));
}

void TestAlarmLine::headerStandsOverItsFields()
{
    // Where each field of a line begins (Time at the hour's leading space,
    // Show at StartMark, which belongs to it on screen).
    const std::pair<const char *, int> columns[]
        = { { "Status", 1 }, { "Year", 9 }, { "Month", 15 }, { "Day", 25 }, { "Time", 35 },
              { "Show", 46 }, { "Counter", 60 }, { "R.", 68 } };
    // A title that is not found gives -1 and so 0 here, which matches no column. Header and field
    // positions can therefore be changed only together.
    for (const auto &[title, pos] : columns)
        QCOMPARE(ListHeader.indexOf(QLatin1String(title)) + 1, pos);
}

// Creates a QCoreApplication without a GUI, so cases in this program cannot use widgets.
QTEST_GUILESS_MAIN(TestAlarmLine)
// A screen reader hears the visible columns by their titles, not the raw fields.
void TestAlarmLine::spokenLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("spoken");
    // Each filled column is spoken as its title and its text. In the second row the blanks inside
    // "[Dentist   ]" shrink to one, and weekday and order are spoken together as Day. The short
    // line ends after its status, and the columns it lacks are left out instead of being named
    // without a value.
    QTest::newRow("empty line") << EmptyAlarmLine()
                                << QStringLiteral("Status OFF, Year ALL, Month ALL, Day ALL, "
                                                  "Time ALL:ALL, Show Nothing, Counter 0");
    QTest::newRow("a message every day")
        << QStringLiteral(
               " ON     2024  05-May.   Sun. -1st 08 AM:30    [Dentist   ]       0    0000000000N")
        << QStringLiteral("Status ON, Year 2024, Month 05-May., Day Sun. "
                          "-1st, Time 08 AM:30, Show [Dentist ], Counter 0");
    QTest::newRow("a short damaged line")
        << QStringLiteral(" ON/OFF") << QStringLiteral("Status ON/OFF");
}

void TestAlarmLine::spokenLine()
{
    QFETCH(QString, line);
    QFETCH(QString, spoken);
    QCOMPARE(SpokenLine(line), spoken);
    // Lengths, repeat count and unit are bookkeeping and must not be read aloud.
    QVERIFY(!SpokenLine(line).contains(QLatin1String("0000000000N")));
}

#include "tst_alarmline.moc"
