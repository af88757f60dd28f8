/*
 * Checks the scheduler's calendar arithmetic on fixed dates. One table puts a two-character order
 * into an alarm line and states whether a given date satisfies it, with rows on both sides of each
 * boundary. The other test turns dates into running day numbers and back, over month ends, year
 * ends and a long run of consecutive days.
 */
#include "notepad/alarm.h"
#include "scheduler/datekeys.h"

#include <QTest>

using namespace brevix;

class TestDateKeys : public QObject
{
    Q_OBJECT

private slots:
    void orderMatchesDate_data();
    void orderMatchesDate();
    void dayNumbers();
};

void TestDateKeys::orderMatchesDate_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("satisfied");
    QTest::newRow("none") << "  " << QDate(2024, 2, 25) << true;
    QTest::newRow("first, day 7") << " 1" << QDate(2024, 5, 7) << true;
    QTest::newRow("first, day 8") << " 1" << QDate(2024, 5, 8) << false;
    QTest::newRow("fifth, day 29") << " 5" << QDate(2024, 5, 29) << true;
    QTest::newRow("fifth, day 28") << " 5" << QDate(2024, 5, 28) << false;
    QTest::newRow("last, leap February 25") << "-1" << QDate(2024, 2, 25) << true;
    QTest::newRow("last, leap February 22") << "-1" << QDate(2024, 2, 22) << false;
    // January has 31 days, so its last seven are 25 to 31 and the seven before them 18 to 24. The
    // 18th is the earliest match for -2, and the 25th already belongs to -1.
    QTest::newRow("second-last") << "-2" << QDate(2024, 1, 18) << true;
    QTest::newRow("second-last, too late") << "-2" << QDate(2024, 1, 25) << false;
    QTest::newRow("fifth-last in 31 days") << "-5" << QDate(2024, 1, 3) << true;
    QTest::newRow("fifth-last, day 4") << "-5" << QDate(2024, 1, 4) << false;
    QTest::newRow("damaged digit") << " x" << QDate(2024, 1, 3) << false;
}

void TestDateKeys::orderMatchesDate()
{
    QFETCH(QString, order);
    QFETCH(QDate, date);
    QFETCH(bool, satisfied);
    // The order as an alarm line holds it, at positions 30 and 31.
    const Alarm alarm = Alarm::fromLine(QString(29, QLatin1Char(' ')) + order);
    QCOMPARE(OrderMatchesDate(alarm.order(), date), satisfied);
}

void TestDateKeys::dayNumbers()
{
    QCOMPARE(DayNumber(1, 1, 1601), qint64(1));
    // 396 years of 365 days make 144540, their 96 leap days bring it to 144636, and counting from
    // 1 adds the last one.
    QCOMPARE(DayNumber(1, 1, 1997), qint64(144637));
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(DateOfDayNumber(DayNumber(28, 2, 2024) + 1), (CalendarDate { 29, 2, 2024 }));
    QCOMPARE(DateOfDayNumber(DayNumber(31, 12, 2024) + 1), (CalendarDate { 1, 1, 2025 }));
    // A day past the month's end counts on: 31 February 2025 is 3 March.
    QCOMPARE(DateOfDayNumber(DayNumber(31, 2, 2025)), (CalendarDate { 3, 3, 2025 }));
    // The exact inverse, and one day apart, over every date of four centuries.
    const std::int64_t first = DayNumber(1, 1, 1601);
    QDate d(1601, 1, 1);
    // The walk ends after 31 December 2401, so it crosses 1700, which has no 29 February, and 2000
    // and 2400, which have one.
    for (std::int64_t n = first; d.year() <= 2401; ++n, d = d.addDays(1)) {
        if (DayNumber(d.day(), d.month(), d.year()) != n
            || !(DateOfDayNumber(n) == CalendarDate { d.day(), d.month(), d.year() }))
            QFAIL(qPrintable(d.toString(Qt::ISODate)));
    }
    QCOMPARE(DateOfDayNumber(DayNumber(31, 12, 9999)), (CalendarDate { 31, 12, 9999 }));
}

QTEST_GUILESS_MAIN(TestDateKeys)
#include "tst_datekeys.moc"
