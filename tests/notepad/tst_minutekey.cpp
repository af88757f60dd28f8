/*
 * Checks the number that stands for a moment: 10000 units for each day, plus the minutes since
 * midnight. The table pins keys at the ends of years and of the accepted range, and a second test
 * walks two whole years day by day.
 */
#include "notepad/minutekey.h"

#include <QTest>

using namespace brevix;

namespace
{

QDateTime at(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

} // namespace

class TestMinuteKey : public QObject
{
    Q_OBJECT

private slots:
    void workedKeys_data();
    void workedKeys();
    void keysGrowWithinAYear();
};

void TestMinuteKey::workedKeys_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<qint64>("key");
    QTest::newRow("1997 first minute") << at(1997, 1, 1, 0, 0) << qint64(10000);
    QTest::newRow("1997 second minute") << at(1997, 1, 1, 0, 1) << qint64(10001);
    // 31 December 1997 is day 365, so the key is 365 * 10000 + 23 * 60 + 59 = 3651439.
    QTest::newRow("1997 last minute") << at(1997, 12, 31, 23, 59) << qint64(3651439);
    QTest::newRow("1998") << at(1998, 1, 1, 0, 0) << qint64(3660000);
    QTest::newRow("2000") << at(2000, 1, 1, 0, 0) << qint64(10970000);
    QTest::newRow("2000 last minute") << at(2000, 12, 31, 23, 59) << qint64(14621439);
    QTest::newRow("2001 century terms") << at(2001, 1, 1, 0, 0) << qint64(14619925);
    QTest::newRow("2004 last minute") << at(2004, 12, 31, 23, 59) << qint64(29231139);
    // Smaller than the row before, though the moment is later.
    QTest::newRow("2005") << at(2005, 1, 1, 0, 0) << qint64(29229625);
    QTest::newRow("2024") << at(2024, 6, 15, 14, 30) << qint64(100289070);
    QTest::newRow("largest") << at(9999, 12, 31, 23, 59) << qint64(29230351514);
    // Moments before 1997 or after 9999 have no key and give 0.
    QTest::newRow("1996") << at(1996, 7, 1, 12, 0) << qint64(0);
    QTest::newRow("past 9999") << at(10000, 1, 1, 0, 0) << qint64(0);
}

void TestMinuteKey::workedKeys()
{
    QFETCH(QDateTime, moment);
    QFETCH(qint64, key);
    QCOMPARE(MinuteKey(moment), key);
}

void TestMinuteKey::keysGrowWithinAYear()
{
    // Every day of a leap year and its next: one day apart inside a year,
    // the last day of a leap year sharing its integer part with the next 1 January.
    for (int year : { 2024, 2025 }) {
        QDate d(year, 1, 1);
        // Stops before 31 December, because the step into the next year is not one day's units.
        while (d.year() == year && d.addDays(1).year() == year) {
            QCOMPARE(MinuteKey(d.addDays(1), 0, 0) - MinuteKey(d, 0, 0), KeyUnitsPerDay);
            d = d.addDays(1);
        }
    }
    QCOMPARE(MinuteKey(QDate(2025, 1, 1), 0, 0) / KeyUnitsPerDay,
        MinuteKey(QDate(2024, 12, 31), 0, 0) / KeyUnitsPerDay);
    // Keys may only be compared for order within one year; across this change the later moment has
    // the smaller key.
    QVERIFY(MinuteKey(QDate(2025, 1, 1), 0, 0) < MinuteKey(QDate(2024, 12, 31), 23, 59));
}

QTEST_GUILESS_MAIN(TestMinuteKey)
#include "tst_minutekey.moc"
