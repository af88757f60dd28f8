/*
 * Checks which alarms are reported as missed after a time without checking, and how the report
 * reads. FindMissedAlarms takes ordinary and delayed alarms, the key of the last check and the
 * present moment. Each row compares only the due times it lists. The rows separate alarms that can
 * still ring late, which are left out, from recurring ones whose day has gone by. The last two
 * tests cover the limit on the list and the message built from it.
 */
#include "scheduler/missedalarms.h"

#include "notepad/minutekey.h"

#include "samplelines.h"

#include <QtTest>

using namespace brevix;
using brevix::test::at;
using brevix::test::daily;
using brevix::test::exact;

class TestMissedAlarms : public QObject
{
    Q_OBJECT

private slots:
    void momentOfKey_data();
    void momentOfKey();
    void missed_data();
    void missed();
    void atMostTwentyThenACount();
    void informationText();
};

void TestMissedAlarms::momentOfKey_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::newRow("a day") << at(2024, 6, 14, 22, 0);
    QTest::newRow("1 January") << at(2025, 1, 1, 0, 1);
    QTest::newRow("31 December of a leap year") << at(2024, 12, 31, 23, 59);
    QTest::newRow("first year") << at(1997, 1, 1, 8, 0);
}

void TestMissedAlarms::momentOfKey()
{
    QFETCH(QDateTime, moment);
    // The key is made by MinuteKey and turned back by MomentOfKey, so the two must stay exact
    // inverses to the minute, also at both ends of a leap year.
    QCOMPARE(MomentOfKey(MinuteKey(moment)), moment);
}

void TestMissedAlarms::missed_data()
{
    QTest::addColumn<AlarmList>("ordinary");
    QTest::addColumn<QDateTime>("lastCheck");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QList<QDateTime>>("due");
    const QDateTime evening = at(2024, 6, 14, 22, 0);
    const QDateTime morning = at(2024, 6, 15, 9, 0);
    // The last check was on the 14th and it is now the 15th, so 23:00 on the 14th can no longer
    // ring for its own day.
    QTest::newRow("daily 23:00 passed overnight")
        << AlarmList { daily(23, 0, QStringLiteral("Eleven")) } << evening << morning
        << QList<QDateTime> { at(2024, 6, 14, 23, 0) };
    // Today's 08:00 has passed as well, but it belongs to the present day and still rings, so
    // listing it would report it twice.
    QTest::newRow("daily 08:00 rings late, so is not missed")
        << AlarmList { daily(8, 0, QStringLiteral("Eight")) } << evening << morning
        << QList<QDateTime> {};
    QTest::newRow("a minute within the interval rings")
        << AlarmList { daily(22, 30, QStringLiteral("Half")) } << at(2024, 6, 15, 22, 0)
        << at(2024, 6, 15, 23, 0) << QList<QDateTime> {};
    // An exact alarm is treated differently from a daily one: it still rings late although its day
    // is over.
    QTest::newRow("an exact moment passed rings late, so is not missed")
        << AlarmList { exact(at(2024, 6, 14, 23, 30), QStringLiteral("Once")) } << evening
        << morning << QList<QDateTime> {};
    QTest::newRow("exact moment before the last check is not")
        << AlarmList { exact(at(2024, 6, 14, 21, 0), QStringLiteral("Old")) } << evening << morning
        << QList<QDateTime> {};
    QTest::newRow("exact moment still to come is not")
        << AlarmList { exact(at(2024, 6, 15, 10, 0), QStringLiteral("Later")) } << evening
        << morning << QList<QDateTime> {};
    Alarm off = daily(23, 0, QStringLiteral("Off"));
    off.setStatus(Alarm::Status::Off);
    QTest::newRow("a switched-off line")
        << AlarmList { off } << evening << morning << QList<QDateTime> {};
    // An hour with every minute open would give sixty moments from 23:00 to 23:59; the alarm is
    // listed once, with the first.
    QTest::newRow("every minute of 23h, first minute listed")
        << AlarmList { daily(23, -1, QStringLiteral("All minutes")) } << evening << morning
        << QList<QDateTime> { at(2024, 6, 14, 23, 0) };
    // After 22:20 the first quarter past is 23:15 on the 14th. The next one, 00:15, is still ahead
    // at 00:10.
    QTest::newRow("minute 15 of every hour, across midnight")
        << AlarmList { daily(-1, 15, QStringLiteral("Quarter")) } << at(2024, 6, 14, 22, 20)
        << at(2024, 6, 15, 0, 10) << QList<QDateTime> { at(2024, 6, 14, 23, 15) };
    QTest::newRow("minute 15 of every hour, within a day, rings")
        << AlarmList { daily(-1, 15, QStringLiteral("Quarter")) } << at(2024, 6, 15, 8, 20)
        << at(2024, 6, 15, 9, 20) << QList<QDateTime> {};
    // Five evenings passed, from 10 to 14 June, yet the alarm appears once, with the earliest of
    // them.
    QTest::newRow("several days, the first missed day")
        << AlarmList { daily(23, 0, QStringLiteral("Eleven")) } << at(2024, 6, 10, 8, 0) << morning
        << QList<QDateTime> { at(2024, 6, 10, 23, 0) };
    // The lines are given in reverse order of time, so the result shows sorting by due moment and
    // not by place in the table.
    QTest::newRow("earliest first")
        << AlarmList { daily(23, 30, QStringLiteral("B")), daily(23, 0, QStringLiteral("A")) }
        << evening << morning
        << QList<QDateTime> { at(2024, 6, 14, 23, 0), at(2024, 6, 14, 23, 30) };
    QTest::newRow("nothing passed") << AlarmList { daily(23, 0, QStringLiteral("Eleven")) }
                                    << morning << morning << QList<QDateTime> {};
}

void TestMissedAlarms::missed()
{
    QFETCH(AlarmList, ordinary);
    QFETCH(QDateTime, lastCheck);
    QFETCH(QDateTime, now);
    QFETCH(QList<QDateTime>, due);
    const MissedAlarms m = FindMissedAlarms(ordinary, {}, MinuteKey(lastCheck), now);
    QList<QDateTime> got;
    for (const MissedAlarm &a : m.listed)
        got << a.due;
    QCOMPARE(got, due);
    // A short list leaves no remainder, so the count of further alarms must be zero in every row.
    QCOMPARE(m.more, 0);
}

void TestMissedAlarms::atMostTwentyThenACount()
{
    AlarmList delayed;
    // The due times run from 23:00 to 23:24. The first twenty end at 23:19, and the other five
    // appear only as a number.
    for (int i = 0; i < 25; ++i)
        delayed << daily(23, i, QStringLiteral("Call %1").arg(i));
    const MissedAlarms m
        = FindMissedAlarms({}, delayed, MinuteKey(at(2024, 6, 14, 22, 0)), at(2024, 6, 15, 9, 0));
    QCOMPARE(m.listed.size(), 20);
    QCOMPARE(m.more, 5);
    QCOMPARE(m.listed.first().due, at(2024, 6, 14, 23, 0));
    QCOMPARE(m.listed.last().due, at(2024, 6, 14, 23, 19));
}

void TestMissedAlarms::informationText()
{
    MissedAlarms m;
    // The text is made from a hand-built result, so it does not depend on the search. The British
    // locale fixes the day and month names whatever the machine's settings.
    m.listed = { { daily(23, 0, QStringLiteral("Call the dentist")), at(2026, 12, 22, 9, 0) } };
    QCOMPARE(MissedAlarmsText(m, QLocale(QStringLiteral("en_GB"))),
        QStringLiteral("These Alarms Were Due While Brevix Was NOT Checking, and Did NOT Ring:\r\n"
                       "\r\nDue at 09:00, Tuesday 22 December 2026: Call the dentist"));
    // The closing line appears only when something was left out: the exact comparison above, with
    // no remainder, has no such line.
    m.more = 3;
    QVERIFY(MissedAlarmsText(m, QLocale(QStringLiteral("en_GB")))
                .endsWith(QStringLiteral("Call the dentist\r\n\r\n... and 3 More.")));
}

QTEST_GUILESS_MAIN(TestMissedAlarms)
#include "tst_missedalarms.moc"
