/*
 * Tests the alarm type, which is read from and written to one line of text: 81 characters of fixed
 * fields, then the start file and the message. Small helpers build such lines field by field and
 * turn an alarm into a readable summary of its typed values. One table of lines, both regular and
 * odd, feeds the tests of reading, of the trip through the notepad file and of setters that must
 * change nothing. Other tests apply one change to a sample alarm and check which positions of the
 * line moved. Positions in the helpers and tables count from 1, while direct string calls use
 * indexes from 0, so index 59 is position 60.
 */
#include "notepad/alarm.h"
#include "notepad/notepad.h"
#include "notepad/notepadfile.h"

#include <QTest>

#include <functional>

using namespace brevix;

namespace
{

// A line put together field by field, at the positions of the stored layout.
QString head(const char *status, const char *year, const char *month, const char *day,
    const char *order, const char *hour, const char *minute, const char *half)
{
    // The fields land at status 1-8, year 9-12, month 15-24, day 25-29, order 30-33, hour 35-37,
    // minute 39-41 and AM or PM 43-44, with filler between them. Arguments must already be padded
    // to these widths.
    const QString h = QLatin1String(status) + QLatin1String(year) + QStringLiteral("  ")
        + QLatin1String(month) + QLatin1String(day) + QLatin1String(order) + QLatin1Char(' ')
        + QLatin1String(hour) + QLatin1Char(':') + QLatin1String(minute) + QLatin1Char(' ')
        + QLatin1String(half) + QLatin1Char(' ');
    // An argument of the wrong width would shift all the fields after it, and the tests would then
    // fail in confusing places. Stopping at once points to the table entry itself.
    if (h.size() != 45)
        qFatal("a head of %d", int(h.size()));
    return h;
}

// Adds the rest of the fixed part to a head: the file mark at 46, what is shown at 47-58, the
// counter at 60-66, the repeat mark at 68, the two tail lengths at 71-76 and the repeat count and
// unit at 77-81. The mark is passed separately from the repeat field so that a row can make the
// two disagree.
QString line(const QString &head45, const char *show, const char *counter, char mark,
    const char *repeat, const QString &file = {}, const QString &message = {})
{
    // The shown text is decoded as UTF-8 because rows put accents and a clef in it. Its width of
    // 12 counts UTF-16 units, so the clef uses up two of them.
    QString l = head45 + (file.isEmpty() ? QLatin1Char(' ') : QLatin1Char('*'))
        + QString::fromUtf8(show) + QLatin1Char(' ') + QLatin1String(counter) + QLatin1Char(' ')
        + QLatin1Char(mark) + QStringLiteral("  ")
        + QString::number(file.size()).rightJustified(3, u'0')
        + QString::number(message.size()).rightJustified(3, u'0') + QLatin1String(repeat);
    if (l.size() != Alarm::FixedLength)
        qFatal("a line of %d", int(l.size()));
    return l + file + message;
}

// A field without a value, such as a year of ALL, becomes a star, which keeps it apart from a real
// 0 like the hour of midnight.
QString number(std::optional<int> v)
{
    return v ? QString::number(*v) : QStringLiteral("*");
}

// Every typed field of an alarm, in one line of text.
QString describe(const Alarm &a)
{
    // Indexed by the number of the status, so the names must stand in the same order as the enum's
    // values.
    static const char *const statuses[] = { "On", "OnThenOff", "Off", "Delayed" };
    QString day = QStringLiteral("*");
    if (a.day().kind == Alarm::Day::Kind::OfMonth)
        day = QStringLiteral("d%1").arg(a.day().number);
    else if (a.day().kind == Alarm::Day::Kind::Weekday)
        day = QStringLiteral("w%1").arg(a.day().number);
    // A dash means there is no order, while 0 means that something is there but does not read as
    // one, as with " x  " in the table.
    const QString order = a.order() ? QStringLiteral("%1").arg(*a.order()) : QStringLiteral("-");
    QString shows;
    switch (a.shows()) {
    case Alarm::Shows::Nothing:
        shows = QStringLiteral("nothing");
        break;
    case Alarm::Shows::Message:
        shows = QStringLiteral("message");
        break;
    case Alarm::Shows::Sheet:
        shows = QStringLiteral("sheet%1[%2]").arg(a.sheet()).arg(a.sheetCaption());
        break;
    case Alarm::Shows::Unreadable:
        shows = QStringLiteral("unreadable");
        break;
    }
    // A blank counter and a counter of 0 are different states, so they get different words.
    const QString counter = a.counter() ? QString::number(*a.counter()) : QStringLiteral("blank");
    // The first call fills %1 to %9 in one pass, and the next two fill %10 and %11. The texts come
    // last and together, so a percent sign with a digit in the start file cannot be taken for a
    // place to fill.
    return QStringLiteral("%1 %2 %3 %4 %5 %6:%7 %8 %9 %10x%11 |%12|%13")
        .arg(QLatin1String(statuses[int(a.status())]), number(a.year()), number(a.month()), day,
            order, number(a.hour()), number(a.minute()), shows, counter)
        .arg(a.repeatCount())
        .arg(int(a.repeatUnit()))
        .arg(a.startFile(), a.message());
}

// An active alarm for 2024-06-15 02:05 PM with a message and a file.
Alarm sample()
{
    // The tail lengths of this alarm are 010 for the ten characters of the file and 007 for
    // "Dentist". They appear again in the expected repeat fields of the setter table, so a change
    // to either text must be made there too.
    Alarm a = Alarm::newAt(QDateTime(QDate(2024, 6, 15), QTime(14, 5)));
    a.setStartFile(QStringLiteral("C:\\run.bat"));
    a.setMessage(QStringLiteral("Dentist"));
    return a;
}

// Takes a position counted from 1, as the layout is described. Padding the result keeps its width
// fixed even where the line ends early.
QString field(const QString &l, int pos, int width)
{
    return l.mid(pos - 1, width).leftJustified(width, u' ');
}

// Characters that differ between two lines of equal length, as 1-based positions.
QList<int> changedPositions(const QString &a, const QString &b)
{
    // Only the common length is compared, so a tail that grew or shrank would go unnoticed here.
    // The caller therefore checks first that both lines are equally long.
    QList<int> out;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            out << int(i + 1);
    return out;
}

using Change = std::function<void(Alarm &)>;

} // namespace

// The change functions travel through the test table as columns, and Qt must know a type before it
// can store it there.
Q_DECLARE_METATYPE(Change)

class TestAlarm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first and then calls the test of the same name once for
    // each row it added. The two names must therefore stay paired.
    void linesReadAndWrittenBack_data();
    void linesReadAndWrittenBack();
    void throughTheNotePadFile();
    void sameValueWritesNothing();
    void equalityIsTheLine();
    void numericValue_data();
    void numericValue();
    void standardLines();
    void readers();
    void hourOfTwelveHourClock_data();
    void hourOfTwelveHourClock();
    void settersStayInTheirPositions_data();
    void settersStayInTheirPositions();
    void fieldTexts();
    void showForms_data();
    void showForms();
    void counter_data();
    void counter();
    void tailRebuild();
    void tailTextsHeldTo999AndOneLine();
    void damagedLinesAreReadSafely();
};

namespace
{

// Lines as the program writes them, and as a ring, another locale or a hand
// left them: each reads as its fields and goes back exactly as it came.
struct Row {
    // Only the pointer is kept, so the name must be a string literal or otherwise outlive the row.
    const char *name;
    QString line;
    QString reads; // every typed field
};

// The one table behind several tests. A row added here is read, copied, sent through the notepad
// file and given its own values again, so its second text must hold for all of these. The first
// row is also the base of the equality test and has to keep a counter field that can be replaced.
QList<Row> Rows()
{
    QList<Row> rows;
    // Imitates the way Qt Test adds rows, so the table reads like a normal data function. The
    // returned helper refers to the last row in the list, and a later append may move that row, so
    // each chain must be finished before the next one starts.
    const auto newRow = [&rows](const char *name) {
        rows.append({ name, {}, {} });
        struct Adder {
            Row &row;
            int column = 0;
            // The first text of a chain becomes the line and the next one its expected reading. A
            // third would overwrite the reading.
            Adder &operator<<(const QString &text)
            {
                (column++ == 0 ? row.line : row.reads) = text;
                return *this;
            }
            Adder &operator<<(const char *text) { return *this << QString::fromUtf8(text); }
        };
        return Adder { rows.last() };
    };
    // The repeat field of an alarm that does not repeat: a count of 0000 and the unit N, which
    // reads as 0x0. By contrast, 00151 is a count of 15 with unit 1 and reads as 15x1.
    const char *none = "0000N";
    newRow("new alarm") << line(
        head(" ON     ", "2024", "03-March  ", " 3rd ", "    ", " 02", "05 ", "PM"), "[]          ",
        "      0", ' ', none)
                        << "On 2024 3 d3 - 14:5 message 0 0x0 ||";
    newRow("empty alarm") << Alarm().line() << "Off * * * - *:* nothing 0 0x0 ||";
    newRow("on then off, grouped counter, repeat, file and message")
        << line(head(" ON/OFF ", "2025", "12-Dec.   ", "31st ", "    ", " 11", "59 ", "PM"),
               "[Happy New Y", "  1,234", 'R', "00151", QStringLiteral("C:\\run.bat"),
               QStringLiteral("Happy New Year"))
        << "OnThenOff 2025 12 d31 - 23:59 message 1234 15x1 |C:\\run.bat|Happy New Year";
    // The sheet number and caption come from the line's own text. The field leaves eight
    // characters for the caption after "05) ".
    newRow("sheet reference") << line(
        head(" ON     ", "ALL ", "ALL       ", "ALL  ", "    ", " 08", "00 ", "AM"), "05) Thirteen",
        "     12", ' ', none) << "On * * * - 8:0 sheet5[Thirteen] 12 0x0 ||";
    newRow("nothing, starts a file")
        << line(head("OFF     ", "2026", "01-Jan.   ", " 9th ", "    ", " 07", "15 ", "AM"),
               "Nothing     ", "      3", ' ', none, QStringLiteral("/usr/bin/xclock"))
        << "Off 2026 1 d9 - 7:15 nothing 3 0x0 |/usr/bin/xclock|";
    newRow("the first Sunday") << line(
        head(" ON     ", "ALL ", "ALL       ", "Sun. ", " 1st", " 09", "30 ", "AM"), "[Church]    ",
        "      0", 'R', "00015", {}, QStringLiteral("Church"))
                               << "On * * w1 1 9:30 message 0 1x5 ||Church";
    // A minus sign counts from the end of the month, so -2nd with Thur. reads as weekday 5, order
    // -2.
    newRow("the second-last Thursday") << line(
        head(" ON     ", "2024", "ALL       ", "Thur.", "-2nd", " 06", "45 ", "PM"), "[]          ",
        "      0", ' ', none) << "On 2024 * w5 -2 18:45 message 0 0x0 ||";
    newRow("the last Tuesday") << line(
        head(" ON     ", "2024", "ALL       ", "Tues.", "-1st", " 06", "45 ", "PM"), "[]          ",
        "      0", ' ', none) << "On 2024 * w3 -1 18:45 message 0 0x0 ||";
    // On the twelve-hour clock 12 AM is hour 0 and 12 PM is hour 12. The next row is the other
    // half of the pair, and adding 12 for PM without this exception would give 24.
    newRow("12 AM") << line(
        head(" ON     ", "2024", "07-July   ", " 4th ", "    ", " 12", "30 ", "AM"), "[]          ",
        "      0", ' ', none)
                    << "On 2024 7 d4 - 0:30 message 0 0x0 ||";
    newRow("12 PM") << line(
        head(" ON     ", "2024", "07-July   ", " 4th ", "    ", " 12", "30 ", "PM"), "[]          ",
        "      0", ' ', none)
                    << "On 2024 7 d4 - 12:30 message 0 0x0 ||";
    newRow("every hour at half past") << line(
        head(" ON     ", "ALL ", "ALL       ", "ALL  ", "    ", "ALL", "30 ", "  "), "[]          ",
        "999,999", ' ', none) << "On * * * - *:30 message 999999 0x0 ||";
    newRow("every minute of eight") << line(
        head(" ON     ", "ALL ", "ALL       ", "ALL  ", "    ", " 08", "ALL", "AM"), "[]          ",
        "      0", ' ', none) << "On * * * - 8:* message 0 0x0 ||";
    newRow("delayed") << line(
        head("Delayed ", "2024", "06-June   ", "15th ", "    ", " 10", "20 ", "AM"), "[Tea]       ",
        "       ", ' ', none, {}, QStringLiteral("Tea"))
                      << "Delayed 2024 6 d15 - 10:20 message blank 0x0 ||Tea";
    // What the program would not write, but reads, keeps and writes back.
    newRow("another locale's group separator") << line(
        head(" ON     ", "2024", "06-June   ", "15th ", "    ", " 10", "20 ", "AM"), "[]          ",
        "  1.234", ' ', none) << "On 2024 6 d15 - 10:20 message 1234 0x0 ||";
    // The R at position 68 contradicts the count and unit after it. The reading follows the count
    // and unit, and the mark stays in the line as it came.
    newRow("stale repeat mark") << line(
        head("Delayed ", "2024", "06-June   ", "15th ", "    ", " 10", "20 ", "AM"), "[]          ",
        "       ", 'R', none) << "Delayed 2024 6 d15 - 10:20 message blank 0x0 ||";
    newRow("caption no longer the tab's") << line(
        head(" ON     ", "2024", "06-June   ", "15th ", "    ", " 10", "20 ", "AM"), "02) Old name",
        "      0", ' ', none) << "On 2024 6 d15 - 10:20 sheet2[Old name] 0 0x0 ||";
    // The message is read from the tail, not from the shortened copy in brackets, so the two may
    // differ without either being changed.
    newRow("stale message reference")
        << line(head(" ON     ", "2024", "06-June   ", "15th ", "    ", " 10", "20 ", "AM"),
               "[Old text]  ", "      0", ' ', none, {}, QStringLiteral("New text"))
        << "On 2024 6 d15 - 10:20 message 0 0x0 ||New text";
    // Numbers stop at the first character that is not a digit: the year has a letter O after the 2
    // and reads as 2, and 12ab in the repeat field gives 12. The lower-case pm does not count as
    // PM, so the hour stays 8. A counter of letters reads as 0, not as blank.
    newRow("hand-edited") << line(
        head(" on    x", "2O24", "6-June  x ", "7th  ", "    ", " 8 ", "5  ", "pm"), "[x]         ",
        "    abc", 'r', "12ab3")
                          << "On 2 6 d7 - 8:5 message 0 12x3 ||";
    // The status text alone makes an alarm read as delayed, whichever list holds it, and a counter
    // on such a line is kept.
    newRow("a delayed line among the ordinary ones") << line(
        head("Delayed ", "2024", "06-June   ", "15th ", "    ", " 10", "20 ", "AM"), "[]          ",
        "      4", ' ', none) << "Delayed 2024 6 d15 - 10:20 message 4 0x0 ||";
    // A unit digit without a known meaning is passed on as its number, here 7, and not turned into
    // no repeat.
    newRow("unknown repeat unit") << line(
        head(" ON     ", "2024", "06-June   ", "15th ", "    ", " 10", "20 ", "AM"), "[]          ",
        "      0", 'R', "00057") << "On 2024 6 d15 - 10:20 message 0 5x7 ||";
    newRow("unreadable show and order") << line(
        head(" ON     ", "2024", "06-June   ", "Sun. ", " x  ", " 10", "20 ", "AM"), "  xx        ",
        "      0", ' ', none) << "On 2024 6 w1 0 10:20 unreadable 0 0x0 ||";
    newRow("letters and a clef in the texts")
        << line(head(" ON     ", "2024", "06-June   ", "15th ", "    ", " 10", "20 ", "AM"),
               "[Città \u2713 \U0001D11E]", "      0", ' ', none, QStringLiteral("/tmp/é"),
               QStringLiteral("Città \u2713 \U0001D11E"))
        << QStringLiteral("On 2024 6 d15 - 10:20 message 0 0x0 |/tmp/é|Città \u2713 \U0001D11E");
    // A line end inside a line is only a CR LF pair: a lone one is kept.
    newRow("a lone line feed and return in the texts")
        << line(head(" ON     ", "2024", "06-June   ", "15th ", "    ", " 10", "20 ", "AM"),
               "[a\nb]       ", "      0", ' ', none, QStringLiteral("x\r"), QStringLiteral("a\nb"))
        << "On 2024 6 d15 - 10:20 message 0 0x0 |x\r|a\nb";
    // The length fields have three digits, so 999 is the most either tail can have. This line is
    // 81 + 999 + 999 = 2079 characters long.
    newRow("texts of 999") << line(
        head(" ON     ", "2024", "06-June   ", "15th ", "    ", " 10", "20 ", "AM"), "[mmmmmmmmmmm",
        "      0", ' ', none, QString(999, u'p'), QString(999, u'm'))
                           << "On 2024 6 d15 - 10:20 message 0 0x0 |" + QString(999, u'p') + "|"
            + QString(999, u'm');
    return rows;
}

} // namespace

void TestAlarm::linesReadAndWrittenBack_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reads");
    for (const Row &r : Rows())
        QTest::newRow(r.name) << r.line << r.reads;
}

void TestAlarm::linesReadAndWrittenBack()
{
    QFETCH(QString, line);
    QFETCH(QString, reads);
    // Reading must not tidy the line up: the text that comes back is compared whole, and only then
    // the values read from it.
    const Alarm a = Alarm::fromLine(line);
    QCOMPARE(a.line(), line);
    QCOMPARE(describe(a), reads);
    // A copy, assigned or moved, is the same alarm.
    Alarm b;
    b = a;
    QCOMPARE(b.line(), line);
    QVERIFY(b == a);
}

// The same lines go through the NotePad's reader and writer unchanged.
void TestAlarm::throughTheNotePadFile()
{
    const QList<Row> rows = Rows();
    NotePad np;
    for (const Row &r : rows) {
        // Every row goes into the ordinary list, and those whose text starts with Delayed go into
        // the delayed list as well, so both lists are written and read.
        np.alarms.ordinary() << Alarm::fromLine(r.line);
        if (r.line.startsWith(QLatin1String("Delayed")))
            np.alarms.delayed() << Alarm::fromLine(r.line);
    }
    const QByteArray file = SerializeNotePad(np, QStringLiteral("/opt/brevix"));
    // Looking for the line together with the line ends around it catches characters added or lost
    // at either end, which a search for the bare line would miss.
    for (const Row &r : rows)
        QVERIFY2(file.contains("\r\n" + r.line.toUtf8() + "\r\n"), r.name);
    NotePad back;
    const ReadResult read = ReadNotePad(back, file);
    QVERIFY2(read.ok, qPrintable(read.reason));
    QCOMPARE(back.alarms, np.alarms);
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(describe(back.alarms.ordinary()[i]), rows[i].reads);
    // Writing what was read must give the same bytes again, which also covers the parts of the
    // file outside the alarms.
    QCOMPARE(SerializeNotePad(back, QStringLiteral("/opt/brevix")), file);
}

// Setting a field to what it reads as leaves the line as it came, odd
// characters and all.
void TestAlarm::sameValueWritesNothing()
{
    // The odd rows matter most here. In the hand-edited one, setting the year to 2 must leave
    // "2O24" standing, and setting the hour to 8 must leave its spacing alone.
    for (const Row &r : Rows()) {
        const Alarm a = Alarm::fromLine(r.line);
        Alarm b = a;
        b.setStatus(a.status());
        b.setYear(a.year());
        b.setYearText(a.yearText());
        // A number outside 1 to 12 has no month name that could be written, so there is nothing to
        // set back. The day, order and minute below have similar limits; an order that reads as 0
        // is skipped, for example.
        if (!a.month() || (*a.month() >= 1 && *a.month() <= 12))
            b.setMonth(a.month());
        if (a.day().kind != Alarm::Day::Kind::OfMonth || a.day().number >= 1)
            b.setDay(a.day());
        if (!a.order() || *a.order() != 0)
            b.setOrder(a.order());
        b.setHour(a.hour());
        if (!a.minute() || *a.minute() <= 59)
            b.setMinute(a.minute());
        switch (a.shows()) {
        case Alarm::Shows::Nothing:
            b.showNothing();
            break;
        case Alarm::Shows::Message:
            b.showMessage();
            break;
        case Alarm::Shows::Sheet:
            // All three ways of setting a sheet reference are tried, the single parts and then
            // both together, and none may touch the line.
            b.setSheet(a.sheet());
            b.setSheetCaption(a.sheetCaption());
            b.showSheet(a.sheet(), a.sheetCaption());
            break;
        case Alarm::Shows::Unreadable:
            break;
        }
        // The separator is one that no row uses. If the counter were written again although its
        // value is the same, "  1,234" would become "  1#234" and the comparison would fail.
        b.setCounter(a.counter(), QLatin1Char('#'));
        b.setRepeatCount(a.repeatCount());
        // A text set with a line break in it gets a space there.
        if (!r.line.contains(QLatin1Char('\r')) && !r.line.contains(QLatin1Char('\n'))) {
            b.setStartFile(a.startFile());
            b.setMessage(a.message());
        }
        QVERIFY2(b.line() == r.line, r.name);
        QVERIFY(b == a);
    }
}

void TestAlarm::equalityIsTheLine()
{
    // Index 59 with a length of 7 covers the counter field, positions 60 to 66. Both lines read as
    // 1234 and differ only in the separator.
    const Alarm grouped = Alarm::fromLine(Rows()[0].line.replace(59, 7, QStringLiteral("  1,234")));
    const Alarm other = Alarm::fromLine(Rows()[0].line.replace(59, 7, QStringLiteral("  1.234")));
    // The same fields, written two ways: two alarms.
    QCOMPARE(describe(grouped), describe(other));
    QVERIFY(!(grouped == other));
    QVERIFY(Alarm::fromLine(grouped.line()) == grouped);
    // The first and last entries are equal, so a search from the end must give 2 for that alarm. A
    // comparison by fields would also give 2 for the other one.
    const AlarmList list { grouped, other, grouped };
    QCOMPARE(list.lastIndexOf(other), 1);
    QCOMPARE(list.lastIndexOf(grouped), 2);
}

// Leading spaces are skipped, digits are read up to the first other character, and a text with no
// digits there gives 0. A sign is not accepted, so -5 gives 0. A long run of digits stops at
// 999999999 instead of overflowing.
void TestAlarm::numericValue_data()
{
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

void TestAlarm::numericValue()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(NumericValue(text), value);
}

void TestAlarm::standardLines()
{
    const Alarm added = Alarm::newAt(QDateTime(QDate(2024, 3, 3), QTime(14, 5)));
    QCOMPARE(added.line(),
        QStringLiteral(" ON     2024  03-March   3rd       02:05  PM  []                 0    "
                       "0000000000N"));
    // Seven minutes past midnight is written as 12:07 AM. Only the first 45 characters are
    // compared, which is everything up to and including the time.
    QCOMPARE(Alarm::newAt(QDateTime(QDate(2024, 12, 25), QTime(0, 7))).line().left(45),
        QStringLiteral(" ON     2024  12-Dec.   25th       12:07  AM "));

    // An alarm made without arguments is switched off and shows nothing, and its date and time
    // fields say ALL, which read as no value. Its counter is a written 0, not a blank one.
    const Alarm empty;
    QCOMPARE(empty.line(),
        QStringLiteral(
            "OFF     ALL   ALL       ALL       ALL:ALL     Nothing            0    0000000000N"));
    QVERIFY(!empty.isActive());
    QVERIFY(!empty.year() && !empty.month() && empty.day() == Alarm::Day::every());
    QVERIFY(!empty.hour() && !empty.minute() && !empty.order());
    QCOMPARE(empty.shows(), Alarm::Shows::Nothing);
    QCOMPARE(empty.counter(), 0);
    QCOMPARE(empty.repeatUnit(), Alarm::Unit::None);
}

void TestAlarm::readers()
{
    const Alarm a = sample();
    QVERIFY(a.isActive());
    QVERIFY(!a.isDelayed());
    QCOMPARE(a.status(), Alarm::Status::On);
    QCOMPARE(a.year(), 2024);
    QCOMPARE(a.month(), 6);
    QCOMPARE(a.day(), Alarm::Day::ofMonth(15));
    QCOMPARE(a.order(), std::nullopt);
    QCOMPARE(a.hour(), 14);
    QCOMPARE(a.minute(), 5);
    QCOMPARE(a.startFile(), QStringLiteral("C:\\run.bat"));
    QCOMPARE(a.message(), QStringLiteral("Dentist"));
    // Index 45 holds the star that marks an alarm with a start file.
    QCOMPARE(a.line()[45], QLatin1Char('*'));

    Alarm weekly = a;
    // Turns the alarm into the second-last Thursday of any month. The day then holds a weekday, so
    // asking it for a day of the month gives 0.
    weekly.setDay(Alarm::Day::weekday(5));
    weekly.setOrder(-2);
    weekly.setYear(std::nullopt);
    weekly.setMonth(std::nullopt);
    QCOMPARE(weekly.day().weekdayNumber(), 5);
    QCOMPARE(weekly.day().dayOfMonth(), 0);
    // Day and order lie next to each other, so one piece of nine characters from position 25 shows
    // both.
    QCOMPARE(field(weekly.line(), 25, 9), QStringLiteral("Thur.-2nd"));
    QCOMPARE(weekly.order(), -2);
    QVERIFY(!weekly.year() && !weekly.month());
    QCOMPARE(weekly.yearText(), QStringLiteral("ALL "));

    Alarm delayed = a;
    delayed.setStatus(Alarm::Status::Delayed);
    // A delayed alarm counts as active too; of the four states, only Off does not.
    QVERIFY(delayed.isDelayed() && delayed.isActive());
    Alarm onOff = a;
    onOff.setStatus(Alarm::Status::OnThenOff);
    QVERIFY(onOff.line().startsWith(QLatin1String(" ON/OFF ")));
    QVERIFY(onOff.isActive());
    // As a ring switches it off: the whole status.
    onOff.setStatus(Alarm::Status::Off);
    // The status is compared with its padding, because a leftover from the longer ON/OFF text
    // would otherwise remain behind OFF.
    QVERIFY(onOff.line().startsWith(QLatin1String("OFF     ")));
    QVERIFY(!onOff.isActive());
    onOff.setStatus(Alarm::Status::On);
    QVERIFY(onOff.line().startsWith(QLatin1String(" ON     ")));
}

void TestAlarm::hourOfTwelveHourClock_data()
{
    QTest::addColumn<int>("hour24");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("midnight") << 0 << " 12:30  AM"
                              << "12 AM";
    QTest::newRow("morning") << 8 << " 08:30  AM"
                             << "08 AM";
    QTest::newRow("noon") << 12 << " 12:30  PM"
                          << "12 PM";
    QTest::newRow("night") << 23 << " 11:30  PM"
                           << "11 PM";
    // In this table -1 stands for every hour. The AM or PM part then becomes blank, since it has
    // no meaning without an hour.
    QTest::newRow("all") << -1 << "ALL:30    "
                         << "ALL";
}

void TestAlarm::hourOfTwelveHourClock()
{
    QFETCH(int, hour24);
    QFETCH(QString, field);
    QFETCH(QString, text);
    Alarm a = sample();
    a.setMinute(30);
    a.setHour(hour24);
    // The fetched column hides the helper of the same name, so the helper needs the leading
    // colons.
    QCOMPARE(::field(a.line(), 35, 10), field);
    // The hour as the editor's list names it: 35-37 and 42-44.
    QCOMPARE((::field(a.line(), 35, 3) + ::field(a.line(), 42, 3)).trimmed(), text);
    // A negative hour given to the setter reads back as no value, the same as ALL.
    QCOMPARE(a.hour(), hour24 < 0 ? std::nullopt : std::optional(hour24));
    QCOMPARE(Alarm::fromLine(a.line()).hour(), a.hour());
}

void TestAlarm::settersStayInTheirPositions_data()
{
    struct Case {
        const char *name;
        Change before; // makes the alarm the change starts from
        Change change;
        // The first and last position that may change, both included and counted from 1.
        int from, to;
        const char *written;
    };
    // Changes nothing, because the sample alarm is already on.
    const auto on = [](Alarm &) {};
    const auto onThenOff = [](Alarm &a) { a.setStatus(Alarm::Status::OnThenOff); };
    const auto toSheet = [](Alarm &a) { a.showSheet(3, QStringLiteral("Work")); };
    const auto nothing = [](Alarm &a) { a.showNothing(); };
    const auto weekday = [](Alarm &a) { a.setDay(Alarm::Day::weekday(1)); };
    // Puts the repeat mark, index 67, on an alarm that does not repeat, so that there is something
    // for markRepeat to clear.
    const auto staleMark = [](Alarm &a) {
        a = Alarm::fromLine(QString(a.line()).replace(67, 1, QStringLiteral("R")));
    };
    // A range may be wider than what really changes, since its whole text is compared. For the
    // repeat of 15 minutes the expected "R  01000700151" is the mark, two spaces, the tail lengths
    // 010 and 007, the count 0015 and the unit 1. A counter of 5000000 does not fit its seven
    // characters and is held at 999,999, and the caption "Ideas!!!?" loses its ninth character.
    const Case cases[] = {
        { "status off", on, [](Alarm &a) { a.setStatus(Alarm::Status::Off); }, 1, 3, "OFF" },
        { "on then off", on, onThenOff, 4, 7, "/OFF" },
        { "switched off", onThenOff, [](Alarm &a) { a.setStatus(Alarm::Status::Off); }, 1, 7,
            "OFF    " },
        { "back on", onThenOff, [](Alarm &a) { a.setStatus(Alarm::Status::On); }, 4, 7, "    " },
        { "delayed", on, [](Alarm &a) { a.setStatus(Alarm::Status::Delayed); }, 1, 7, "Delayed" },
        { "year all", on, [](Alarm &a) { a.setYear(std::nullopt); }, 9, 12, "ALL " },
        { "year", on, [](Alarm &a) { a.setYear(2030); }, 9, 12, "2030" },
        { "year as typed", on, [](Alarm &a) { a.setYearText(u"150 "); }, 9, 12, "150 " },
        { "month", on, [](Alarm &a) { a.setMonth(8); }, 15, 24, "08-August " },
        { "month all", on, [](Alarm &a) { a.setMonth(std::nullopt); }, 15, 24, "ALL       " },
        { "day", on, [](Alarm &a) { a.setDay(Alarm::Day::ofMonth(2)); }, 25, 29, " 2nd " },
        { "weekday", on, [](Alarm &a) { a.setDay(Alarm::Day::weekday(3)); }, 25, 29, "Tues." },
        { "day all", on, [](Alarm &a) { a.setDay(Alarm::Day::every()); }, 25, 29, "ALL  " },
        { "order", weekday, [](Alarm &a) { a.setOrder(3); }, 30, 33, " 3rd" },
        { "order from the end", weekday, [](Alarm &a) { a.setOrder(-5); }, 30, 33, "-5th" },
        { "hour", on, [](Alarm &a) { a.setHour(9); }, 35, 44, " 09:05  AM" },
        { "hour all", on, [](Alarm &a) { a.setHour(std::nullopt); }, 35, 44, "ALL:05    " },
        { "minute", on, [](Alarm &a) { a.setMinute(59); }, 38, 41, ":59 " },
        { "minute all", on, [](Alarm &a) { a.setMinute(std::nullopt); }, 38, 41, ":ALL" },
        { "nothing", on, nothing, 47, 58, "Nothing     " },
        { "message", nothing, [](Alarm &a) { a.showMessage(); }, 47, 58, "[Dentist]   " },
        { "sheet", on, toSheet, 47, 58, "03) Work    " },
        { "sheet number", toSheet, [](Alarm &a) { a.setSheet(4); }, 47, 48, "04" },
        { "sheet caption", toSheet,
            [](Alarm &a) { a.setSheetCaption(QStringLiteral("Ideas!!!?")); }, 51, 58, "Ideas!!!" },
        { "counter", on, [](Alarm &a) { a.setCounter(1234, QLatin1Char(',')); }, 60, 66,
            "  1,234" },
        { "counter beyond the field", on, [](Alarm &a) { a.setCounter(5000000, QLatin1Char(',')); },
            60, 66, "999,999" },
        { "blank counter", on, [](Alarm &a) { a.setCounter(std::nullopt); }, 60, 66, "       " },
        { "repeat", on, [](Alarm &a) { a.setRepeat(15, Alarm::Unit::Minutes); }, 68, 81,
            "R  01000700151" },
        { "repeat count", on, [](Alarm &a) { a.setRepeatCount(9999); }, 77, 80, "9999" },
        { "repeat unit", on, [](Alarm &a) { a.setRepeatUnit(Alarm::Unit::Years); }, 68, 81,
            "R  0100070000"
            "6" },
        { "no repeat", [](Alarm &a) { a.setRepeat(2, Alarm::Unit::Days); },
            [](Alarm &a) { a.setRepeatUnit(Alarm::Unit::None); }, 68, 81, "   0100070002N" },
        { "stale mark", staleMark, [](Alarm &a) { a.markRepeat(); }, 68, 68, " " },
    };
    // The columns must be added in the order in which the loop below fills them, and with the same
    // types.
    QTest::addColumn<Change>("before");
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("written");
    for (const Case &c : cases)
        QTest::newRow(c.name) << c.before << c.change << c.from << c.to
                              << QString::fromUtf8(c.written);
}

void TestAlarm::settersStayInTheirPositions()
{
    QFETCH(Change, before);
    QFETCH(Change, change);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, written);
    // Two copies are kept: the alarm after its preparation and the same alarm after the change.
    // Only the second step is measured, so what the preparation wrote does not count against the
    // range.
    Alarm start = sample();
    before(start);
    Alarm after = start;
    change(after);
    QCOMPARE(after.line().size(), start.line().size());
    for (int pos : changedPositions(start.line(), after.line()))
        QVERIFY2(pos >= from && pos <= to, qPrintable(QStringLiteral("position %1").arg(pos)));
    // Staying inside the range is not enough, so the whole range is compared too. Both ends are
    // included, hence the + 1: 60 to 66 is seven characters.
    QCOMPARE(field(after.line(), from, to - from + 1), written);
    // What is written reads back as the fields say.
    QCOMPARE(describe(Alarm::fromLine(after.line())), describe(after));
}

void TestAlarm::fieldTexts()
{
    QCOMPARE(Alarm::dayText(1), QStringLiteral(" 1st "));
    QCOMPARE(Alarm::dayText(3), QStringLiteral(" 3rd "));
    // 11, 12 and 13 take th although they end in 1, 2 and 3, while 22 and 31 follow their last
    // digit. The texts are padded to the five characters of the day field.
    QCOMPARE(Alarm::dayText(11), QStringLiteral("11th "));
    QCOMPARE(Alarm::dayText(12), QStringLiteral("12th "));
    QCOMPARE(Alarm::dayText(13), QStringLiteral("13th "));
    QCOMPARE(Alarm::dayText(22), QStringLiteral("22nd "));
    QCOMPARE(Alarm::dayText(31), QStringLiteral("31st "));
    QCOMPARE(Alarm::weekdayName(3), QStringLiteral("Tues."));
    QCOMPARE(Alarm::weekdayName(5), QStringLiteral("Thur."));
    QCOMPARE(Alarm::weekdayName(1), QStringLiteral("Sun. "));
    QCOMPARE(Alarm::orderText(std::nullopt), QStringLiteral("    "));
    QCOMPARE(Alarm::orderText(5), QStringLiteral(" 5th"));
    QCOMPARE(Alarm::orderText(-1), QStringLiteral("-1st"));
    QCOMPARE(Alarm::monthName(9), QStringLiteral("09-Sept."));
    // A number without a month gives an empty text and not a padded one.
    QCOMPARE(Alarm::monthName(0), QString());
}

void TestAlarm::showForms_data()
{
    QTest::addColumn<Change>("show");
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("sheet");
    // The lambda is wrapped because each lambda has a type of its own, and the table expects
    // exactly the column's type.
    QTest::newRow("message") << Change([](Alarm &a) { a.showMessage(); })
                             << int(Alarm::Shows::Message) << 0;
    QTest::newRow("nothing") << Change([](Alarm &a) { a.showNothing(); })
                             << int(Alarm::Shows::Nothing) << 0;
    QTest::newRow("sheet") << Change(
        [](Alarm &a) { a.showSheet(5, QStringLiteral("Thirteen char")); })
                           << int(Alarm::Shows::Sheet) << 5;
    // The reference has the right shape, but its sheet number is 0, so it must read as unreadable
    // and not as a sheet. Index 46 is the start of the shown field.
    QTest::newRow("damaged") << Change([](Alarm &a) {
        QString l = a.line();
        a = Alarm::fromLine(l.replace(46, 12, QStringLiteral("00) gone    ")));
    }) << int(Alarm::Shows::Unreadable)
                             << 0;
}

void TestAlarm::showForms()
{
    QFETCH(Change, show);
    QFETCH(int, form);
    QFETCH(int, sheet);
    Alarm a = Alarm::newAt(QDateTime(QDate(2024, 6, 15), QTime(14, 5)));
    show(a);
    QCOMPARE(int(a.shows()), form);
    // The sheet number is 0 for any form that is not a sheet reference.
    QCOMPARE(a.sheet(), sheet);

    // The reference is held to 12 characters. Ten characters of message fit between the brackets;
    // with eleven there is no room left for the closing bracket, and anything longer is cut at the
    // same place.
    QCOMPARE(Alarm::messageReference({}), QStringLiteral("[]          "));
    QCOMPARE(Alarm::messageReference(QStringLiteral("0123456789")), QStringLiteral("[0123456789]"));
    QCOMPARE(
        Alarm::messageReference(QStringLiteral("0123456789A")), QStringLiteral("[0123456789A"));
    QCOMPARE(
        Alarm::messageReference(QStringLiteral("0123456789ABC")), QStringLiteral("[0123456789A"));
    QCOMPARE(
        Alarm::sheetReference(5, QStringLiteral("Thirteen char")), QStringLiteral("05) Thirteen"));
    QCOMPARE(Alarm::sheetReference(12, QStringLiteral("Ab")), QStringLiteral("12) Ab      "));
}

void TestAlarm::counter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    QTest::newRow("grouped") << "  1,234" << 1234;
    // Any character between the digits is skipped, so the reading does not depend on the locale
    // that wrote the line.
    QTest::newRow("any separator") << "  1x234" << 1234;
    QTest::newRow("zero") << "      0" << 0;
    // Here -1 stands for a counter without a value, as opposed to the 0 of the row before.
    QTest::newRow("blank") << "       " << -1;
    QTest::newRow("largest") << "999,999" << 999999;
    QTest::newRow("old generation's largest") << " 32,767" << 32767;
}

void TestAlarm::counter()
{
    QFETCH(QString, field);
    QFETCH(int, value);
    QString l = sample().line();
    const Alarm a = Alarm::fromLine(l.replace(59, 7, field));
    QCOMPARE(a.counter(), value < 0 ? std::nullopt : std::optional(value));
    // Only a field written with a comma, or a plain zero, can be built again by asking for a
    // comma. The rows with another separator or a blank are therefore read only.
    if (field.contains(QLatin1Char(',')) || field.trimmed() == QLatin1String("0"))
        QCOMPARE(Alarm::counterText(value, QLatin1Char(',')), field);
    // Wider than the field: callers cap.
    QCOMPARE(Alarm::counterText(1234567, QLatin1Char('.')).size(), 9);
    // Short numbers are padded on the left to seven characters, the width of the counter field.
    QCOMPARE(Alarm::counterText(5, QLatin1Char('.')), QStringLiteral("      5"));
    QCOMPARE(Alarm::counterText(12345, QLatin1Char('.')), QStringLiteral(" 12.345"));
}

void TestAlarm::tailRebuild()
{
    Alarm a;
    // An empty alarm shows nothing, so it is first switched to showing its message. The message
    // set next then also appears in the bracketed field.
    a.showMessage();
    a.setMessage(QStringLiteral("Call Anna"));
    QCOMPARE(field(a.line(), 47, 12), QStringLiteral("[Call Anna] "));
    QCOMPARE(field(a.line(), 71, 6), QStringLiteral("000009"));
    QCOMPARE(a.line().size(), 90);

    // The file's text goes in before the message, which has to move without being damaged. The
    // length becomes 015, the star appears, and the repeat field at 77-81 stays as it was.
    a.setStartFile(QStringLiteral("/usr/bin/xclock"));
    QCOMPARE(a.startFile(), QStringLiteral("/usr/bin/xclock"));
    QCOMPARE(a.message(), QStringLiteral("Call Anna"));
    QCOMPARE(field(a.line(), 71, 3), QStringLiteral("015"));
    QCOMPARE(a.line()[45], QLatin1Char('*'));
    QCOMPARE(a.line().size(), 81 + 15 + 9);
    QCOMPARE(field(a.line(), 77, 5), QStringLiteral("0000N"));

    // A sheet reference is not replaced by a new message.
    a.showSheet(2, QStringLiteral("Work"));
    a.setMessage(QStringLiteral("Other text"));
    QCOMPARE(field(a.line(), 47, 12), QStringLiteral("02) Work    "));
    QCOMPARE(a.message(), QStringLiteral("Other text"));

    // Clearing the file must also clear its star and take its 15 characters out, leaving the 81
    // fixed ones and the 10 of the message.
    a.setStartFile({});
    QCOMPARE(a.line()[45], QLatin1Char(' '));
    QCOMPARE(a.line().size(), 81 + 10);
    QCOMPARE(a.startFile(), QString());
    QCOMPARE(Alarm::fromLine(a.line()).message(), QStringLiteral("Other text"));
}

void TestAlarm::tailTextsHeldTo999AndOneLine()
{
    Alarm a;
    // Both texts are longer than the three-digit length fields can state. Without the cut at 999
    // the stored length would take four digits and push the fields after it out of place.
    a.setStartFile(QString(1023, QLatin1Char('p')));
    a.setMessage(QString(1023, QLatin1Char('m')));
    QCOMPARE(field(a.line(), 71, 6), QStringLiteral("999999"));
    QCOMPARE(a.line().size(), 81 + 999 + 999);

    // A clef (two UTF-16 units) across the cut goes whole.
    a.setMessage(QString(998, QLatin1Char('m')) + QStringLiteral("\U0001D11E"));
    // The text is 998 letters and one clef, 1000 units in all. A cut at exactly 999 would leave
    // half of the clef behind, so the result is one shorter than the limit.
    QCOMPARE(a.message().size(), 998);

    a.setMessage(QStringLiteral("two\r\nlines"));
    // The return and the line feed each become a space, so the text keeps its length and the alarm
    // stays on one line of the file.
    QCOMPARE(a.message(), QStringLiteral("two  lines"));
    QVERIFY(!a.line().contains(QLatin1Char('\n')) && !a.line().contains(QLatin1Char('\r')));
}

void TestAlarm::damagedLinesAreReadSafely()
{
    // Lengths that claim more than the line holds, and lines cut short.
    QString claims = Alarm().line();
    // Both length fields, indexes 70 to 75, now claim 999 characters, while only three follow. The
    // file gets what there is, and nothing is left for the message.
    claims.replace(70, 6, QStringLiteral("999999"));
    claims += QStringLiteral("abc");
    const Alarm long_ = Alarm::fromLine(claims);
    QCOMPARE(long_.startFile(), QStringLiteral("abc"));
    QCOMPARE(long_.message(), QString());

    // An empty line, one of two characters and one that ends inside the shown field. Reading must
    // not run past their end, and until a setter is called the line stays as short as it came.
    for (const QString &bad : { QString(), QStringLiteral("ON"), Alarm().line().left(50) }) {
        const Alarm a = Alarm::fromLine(bad);
        QCOMPARE(a.line(), bad);
        // Either no value or 0 is accepted here, since a cut line has no counter field to tell
        // them apart.
        QCOMPARE(a.counter().value_or(0), 0);
        QCOMPARE(a.repeatCount(), 0);
        QCOMPARE(a.startFile(), QString());
        Alarm written = a;
        written.setMessage(QStringLiteral("x"));
        // The first write to a short line must fill it up to the fixed length, because the message
        // can only be found behind the complete fixed part.
        QVERIFY(written.line().size() >= Alarm::FixedLength);
        QCOMPARE(written.message(), QStringLiteral("x"));
        QCOMPARE(describe(Alarm::fromLine(written.line())), describe(written));
    }
    // Letters where digits belong read as their numeric value.
    QString letters = Alarm().line();
    // Index 8 is the start of the year. Reading ends at the letter O, so the year is 2 and not
    // 2024.
    QCOMPARE(Alarm::fromLine(letters.replace(8, 4, QStringLiteral("2O24"))).year(), 2);
}

// Alarms are plain text and need no window, so the test runs without a graphical application
// object.
QTEST_GUILESS_MAIN(TestAlarm)
#include "tst_alarm.moc"
