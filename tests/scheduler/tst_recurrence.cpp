/*
 * Checks how a stored alarm line moves on by its repeat and when its last due minute counts as
 * passed. Data rows build lines with lineAt, sometimes overwrite single fields, and pair each line
 * with a fixed now, so no result depends on the real clock. A move is one step of count times unit
 * and must land later than now; otherwise the line keeps its text and one warning appears. A line
 * without a repeat is left alone silently.
 */
#include "scheduler/alarmline.h"
#include "scheduler/datekeys.h"
#include "scheduler/recurrence.h"

#include "fakes.h"

#include <QTest>

using namespace brevix;
using namespace brevix::alarmline;

namespace
{

// Compared character for character with the prompter's message, so the capitals and the full stop
// count.
const QString CannotRepeat = QStringLiteral("The Current Alarm Can NOT Be Repeated.");

// An exact alarm line for the given moment, repeated by count and unit.
QString lineAt(const QDateTime &t, int count = 0, char unit = 'N')
{
    QString line = NewAlarmLine(t);
    SetRepeat(line, count, QLatin1Char(unit));
    return line;
}

QDateTime at(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

} // namespace

class TestRecurrence : public QObject
{
    Q_OBJECT

private slots:
    void advanceByRepeatMoves_data();
    void advanceByRepeatMoves();
    void advanceByRepeatFails_data();
    void advanceByRepeatFails();
    void advanceByRepeatWithoutRepeat();
    void lastMinutePassed_data();
    void lastMinutePassed();
};

void TestRecurrence::advanceByRepeatMoves_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("head"); // positions 1-45 after the move

    const QDateTime morning = at(2024, 6, 1, 8, 0);
    // The start is already ahead of now and still moves by one step: 8:50 plus 15 minutes gives
    // 9:05.
    QTest::newRow("minutes") << lineAt(at(2024, 6, 1, 8, 50), 15, '1') << morning
                             << NewLineHead(at(2024, 6, 1, 9, 5));
    QTest::newRow("minutes across the year") << lineAt(at(2024, 12, 31, 23, 50), 15,
        '1') << at(2024, 12, 31, 23, 55) << NewLineHead(at(2025, 1, 1, 0, 5));
    QTest::newRow("hours to next day")
        << lineAt(at(2024, 6, 1, 23, 0), 2, '2') << morning << NewLineHead(at(2024, 6, 2, 1, 0));
    QTest::newRow("12 PM plus 12 hours")
        << lineAt(at(2024, 6, 1, 12, 0), 12, '2') << morning << NewLineHead(at(2024, 6, 2, 0, 0));
    // Days follow the calendar: 28 of the 30 days lead from 31 January to 28 February 2025, the
    // other two to 2 March.
    QTest::newRow("days") << lineAt(at(2025, 1, 31, 9, 0), 30, '3') << at(2025, 1, 31, 9, 0)
                          << NewLineHead(at(2025, 3, 2, 9, 0));
    // Here now is 1 February. The week crosses the leap day: 26 + 7 = 33, less the 29 days of
    // February, is 4 March.
    QTest::newRow("weeks") << lineAt(at(2024, 2, 26, 9, 0), 1, '4') << morning.addMonths(-4)
                           << NewLineHead(at(2024, 3, 4, 9, 0));
    // A month step leaves day 31 in the text even for February. QDateTime cannot hold that date,
    // so the expected head is built from the 1st and its five day characters, from index 24, are
    // replaced.
    QString feb31 = NewLineHead(at(2025, 2, 1, 9, 0));
    feb31.replace(24, 5, DayValue(31));
    QTest::newRow("months keep the day")
        << lineAt(at(2025, 1, 31, 9, 0), 1, '5') << at(2025, 1, 31, 9, 0) << feb31;
    // Month 12 plus 13 is 25, which carries two years and leaves month 1: January 2026.
    QTest::newRow("13 months") << lineAt(at(2024, 12, 10, 9, 0), 13, '5') << morning
                               << NewLineHead(at(2026, 1, 10, 9, 0));
    QTest::newRow("years") << lineAt(at(2024, 2, 29, 9, 0), 1, '6') << morning
                           << NewLineHead(at(2025, 2, 1, 9, 0)).replace(24, 5, DayValue(29));
    // The 12 of 12:30 PM must rank after 8 in the morning; its counterpart among the failing rows
    // has 12:30 AM rank before it.
    QTest::newRow("12:30 PM today is ahead at 08:00") << lineAt(
        at(2024, 5, 31, 12, 30), 1, '3') << morning << NewLineHead(at(2024, 6, 1, 12, 30));
}

void TestRecurrence::advanceByRepeatMoves()
{
    QFETCH(QString, line);
    QFETCH(QDateTime, now);
    QFETCH(QString, head);
    test::FakePrompter prompter;
    const QString before = line;
    QCOMPARE(AdvanceByRepeat(line, now, prompter), AdvanceResult::Moved);
    QCOMPARE(line.left(45), head);
    QCOMPARE(line.mid(45), before.mid(45));
    QVERIFY(prompter.messages.isEmpty());
}

void TestRecurrence::advanceByRepeatFails_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QDateTime>("now");
    const QDateTime morning = at(2024, 6, 1, 8, 0);
    const QString base = lineAt(at(2024, 6, 1, 9, 0));
    // Works on a copy of base and sets the repeat before the change, so a row can spoil any one
    // field. Base is an hour ahead of now.
    auto with = [&](int count, char unit, const std::function<void(QString &)> &change) {
        QString l = base;
        SetRepeat(l, count, QLatin1Char(unit));
        change(l);
        return l;
    };
    QTest::newRow("minute ALL") << with(5, '1', [](QString &l) { SetMinute(l, -1); }) << morning;
    QTest::newRow("hour ALL") << with(5, '2', [](QString &l) { SetHour(l, -1); }) << morning;
    QTest::newRow("day ALL") << with(1, '3', [](QString &l) { SetDay(l, u"ALL"); }) << morning;
    QTest::newRow("weekday") << with(1, '4', [](QString &l) { SetDay(l, WeekdayName(2)); })
                             << morning;
    QTest::newRow("month ALL") << with(1, '5', [](QString &l) { SetMonth(l, 0); }) << morning;
    // June plus 12 months runs past December, so the year would have to rise, and ALL is no number
    // to add to.
    QTest::newRow("month carry, year ALL")
        << with(12, '5', [](QString &l) { SetYear(l, u"ALL "); }) << morning;
    QTest::newRow("year ALL, by years")
        << with(1, '6', [](QString &l) { SetYear(l, u"ALL "); }) << morning;
    // June plus one month needs no carry, yet a line for every year still fails.
    QTest::newRow("year ALL, by months: not ahead")
        << with(1, '5', [](QString &l) { SetYear(l, u"ALL "); }) << morning;
    QTest::newRow("year before 1997")
        << with(1, '3', [](QString &l) { SetYearNumber(l, 1996); }) << morning;
    // Both rows would reach the year 10000: one day after 31 December 9999, and 9990 plus 10.
    QTest::newRow("past 9999 by days") << lineAt(at(9999, 12, 31, 9, 0), 1, '3') << morning;
    QTest::newRow("past 9999 by years") << lineAt(at(9990, 12, 31, 9, 0), 10, '6') << morning;
    QTest::newRow("unknown unit") << with(1, '7', [](QString &) {}) << morning;
    // One day after 1 May is 2 May, still behind 1 June. The step is not repeated until it catches
    // up.
    QTest::newRow("still not ahead") << lineAt(at(2024, 5, 1, 9, 0), 1, '3') << morning;
    QTest::newRow("12:30 AM today is behind at 08:00")
        << lineAt(at(2024, 5, 31, 0, 30), 1, '3') << morning;
    // 7:00 plus one hour is exactly now, and the moved time must be strictly later.
    QTest::newRow("equal to now") << lineAt(at(2024, 6, 1, 7, 0), 1, '2') << morning;
}

void TestRecurrence::advanceByRepeatFails()
{
    QFETCH(QString, line);
    QFETCH(QDateTime, now);
    test::FakePrompter prompter;
    const QString before = line;
    QCOMPARE(AdvanceByRepeat(line, now, prompter), AdvanceResult::Failed);
    QCOMPARE(line, before);
    // A failed QCOMPARE leaves the function, so checking the size first keeps messages[0] from
    // being read on an empty list.
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].text, CannotRepeat);
    QCOMPARE(prompter.messages[0].caption, QStringLiteral("Brevix Warning!"));
    QCOMPARE(prompter.messages[0].icon, MessageIcon::Warning);
}

void TestRecurrence::advanceByRepeatWithoutRepeat()
{
    test::FakePrompter prompter;
    // A count of 0 or the unit 'N' is enough by itself to mean no repeat, even for a date years
    // behind now.
    for (QString line :
        { lineAt(at(2020, 1, 1, 9, 0), 0, '3'), lineAt(at(2020, 1, 1, 9, 0), 5, 'N') }) {
        const QString before = line;
        QCOMPARE(AdvanceByRepeat(line, at(2024, 6, 1, 8, 0), prompter), AdvanceResult::NoRepeat);
        QCOMPARE(line, before);
    }
    QVERIFY(prompter.messages.isEmpty());
}

void TestRecurrence::lastMinutePassed_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("past");
    const QDateTime now = at(2024, 6, 1, 8, 0);
    // The boundary is inclusive: at 8:00 an alarm for 8:00 has passed, one for 8:01 has not.
    QTest::newRow("this minute") << lineAt(now) << now << true;
    QTest::newRow("next minute") << lineAt(now.addSecs(60)) << now << false;
    QString allYear = lineAt(at(2020, 1, 1, 0, 0));
    SetYear(allYear, u"ALL ");
    QTest::newRow("every year") << allYear << at(9999, 12, 31, 23, 59) << false;
    // Whichever weekday of May is meant, it lies before 1 June.
    QString weekdayInMay = lineAt(at(2024, 5, 1, 9, 0));
    SetDay(weekdayInMay, WeekdayName(2));
    SetOrder(weekdayInMay, OrderValue(1));
    QTest::newRow("weekday of a past month") << weekdayInMay << now << true;
    // With day, hour and minute all open, the last due minute is 29 February 23:59, one minute
    // after now.
    QString febAll = lineAt(at(2024, 2, 1, 9, 0));
    SetDay(febAll, u"ALL");
    SetHour(febAll, -1);
    SetMinute(febAll, -1);
    QTest::newRow("February of a leap year uses the 29th")
        << febAll << at(2024, 2, 29, 23, 58) << false;
    QString feb25 = febAll;
    SetYearNumber(feb25, 2025);
    QTest::newRow("February 2025 ends on the 28th") << feb25 << at(2025, 2, 28, 23, 59) << true;
    // An open month is taken at its latest, so the last due minute is 5 December 9:00, one minute
    // ahead.
    QString allMonth = lineAt(at(2024, 3, 5, 9, 0));
    SetMonth(allMonth, 0);
    QTest::newRow("month ALL reads December") << allMonth << at(2024, 12, 5, 8, 59) << false;
}

void TestRecurrence::lastMinutePassed()
{
    QFETCH(QString, line);
    QFETCH(QDateTime, now);
    QFETCH(bool, past);
    QCOMPARE(LastMinutePassed(line, now), past);
}

QTEST_GUILESS_MAIN(TestRecurrence)
#include "tst_recurrence.moc"
