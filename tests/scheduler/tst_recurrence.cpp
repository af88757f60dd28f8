/*
 * Checks how a repeating alarm is moved to its next moment and when an alarm line has run out.
 * AdvanceByRepeat adds one step of the line's count and unit and gives Moved, Failed or NoRepeat.
 * A fake prompter records its messages, so the tests can demand one warning on failure and silence
 * otherwise. LastMinutePassed is checked separately, on lines whose open fields stand for the
 * latest value they can take.
 */
#include "scheduler/datekeys.h"
#include "scheduler/recurrence.h"

#include "fakes.h"
#include "samplelines.h"

#include <QTest>

using namespace brevix;
using brevix::test::at;
using Unit = Alarm::Unit;

namespace
{

const QString CannotRepeat = QStringLiteral("The Current Alarm Can NOT Be Repeated.");

// An exact alarm for the given moment, repeated by count and unit.
Alarm alarmAt(const QDateTime &t, int count = 0, Unit unit = Unit::None)
{
    Alarm a = Alarm::newAt(t);
    a.setRepeat(count, unit);
    return a;
}

// Positions 1-45 of a new alarm at t.
QString headAt(const QDateTime &t)
{
    return Alarm::newAt(t).line().left(45);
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
    QTest::addColumn<Alarm>("alarm");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("head"); // positions 1-45 after the move

    const QDateTime morning = at(2024, 6, 1, 8, 0);
    QTest::newRow("minutes") << alarmAt(at(2024, 6, 1, 8, 50), 15, Unit::Minutes) << morning
                             << headAt(at(2024, 6, 1, 9, 5));
    // The carry runs through every field: 23:50 plus 15 minutes changes the hour, day, month and
    // year, and 00:05 is ahead of the given present.
    QTest::newRow("minutes across the year")
        << alarmAt(at(2024, 12, 31, 23, 50), 15, Unit::Minutes) << at(2024, 12, 31, 23, 55)
        << headAt(at(2025, 1, 1, 0, 5));
    QTest::newRow("hours to next day") << alarmAt(at(2024, 6, 1, 23, 0), 2, Unit::Hours) << morning
                                       << headAt(at(2024, 6, 2, 1, 0));
    // Noon plus twelve hours is midnight of the next day, so 12 PM has to count as hour 12 and 12
    // AM as hour 0.
    QTest::newRow("12 PM plus 12 hours") << alarmAt(at(2024, 6, 1, 12, 0), 12, Unit::Hours)
                                         << morning << headAt(at(2024, 6, 2, 0, 0));
    // From 31 January 2025, 28 days lead to 28 February and two more to 2 March.
    QTest::newRow("days") << alarmAt(at(2025, 1, 31, 9, 0), 30, Unit::Days) << at(2025, 1, 31, 9, 0)
                          << headAt(at(2025, 3, 2, 9, 0));
    // The present is moved back to 1 February 2024, since the result, 4 March, must lie ahead of
    // it. The leap day makes it the 4th and not the 5th.
    QTest::newRow("weeks") << alarmAt(at(2024, 2, 26, 9, 0), 1, Unit::Weeks)
                           << morning.addMonths(-4) << headAt(at(2024, 3, 4, 9, 0));
    // QDate cannot hold 31 February, so the expected text starts from the 1st and has its day
    // field, positions 25 to 29, overwritten.
    QString feb31 = headAt(at(2025, 2, 1, 9, 0));
    feb31.replace(24, 5, Alarm::dayText(31));
    QTest::newRow("months keep the day")
        << alarmAt(at(2025, 1, 31, 9, 0), 1, Unit::Months) << at(2025, 1, 31, 9, 0) << feb31;
    // December plus 13 is month 25, which is January two years on.
    QTest::newRow("13 months") << alarmAt(at(2024, 12, 10, 9, 0), 13, Unit::Months) << morning
                               << headAt(at(2026, 1, 10, 9, 0));
    // A step of years keeps the day field too, so 29 February stays written as the 29th in 2025, a
    // year without that day.
    QTest::newRow("years") << alarmAt(at(2024, 2, 29, 9, 0), 1, Unit::Years) << morning
                           << headAt(at(2025, 2, 1, 9, 0)).replace(24, 5, Alarm::dayText(29));
    // The result is 12:30 PM on the present day, which is ahead of 08:00 only if 12 PM is read as
    // noon. The failing table has its counterpart at 12:30 AM.
    QTest::newRow("12:30 PM today is ahead at 08:00") << alarmAt(at(2024, 5, 31, 12, 30), 1,
        Unit::Days) << morning << headAt(at(2024, 6, 1, 12, 30));
}

void TestRecurrence::advanceByRepeatMoves()
{
    QFETCH(Alarm, alarm);
    QFETCH(QDateTime, now);
    QFETCH(QString, head);
    test::FakePrompter prompter;
    const Alarm before = alarm;
    QCOMPARE(AdvanceByRepeat(alarm, now, prompter), AdvanceResult::Moved);
    QCOMPARE(alarm.line().left(45), head);
    // Everything from position 46 on must survive the move, including the repeat itself at
    // positions 77 to 81, or the alarm could not repeat again.
    QCOMPARE(alarm.line().mid(45), before.line().mid(45));
    QVERIFY(prompter.messages.isEmpty());
}

void TestRecurrence::advanceByRepeatFails_data()
{
    QTest::addColumn<Alarm>("alarm");
    QTest::addColumn<QDateTime>("now");
    const QDateTime morning = at(2024, 6, 1, 8, 0);
    const Alarm base = alarmAt(at(2024, 6, 1, 9, 0));
    // The change runs after setRepeat, so it can also act on the repeat fields, as the row with
    // the unknown unit does.
    auto with = [&](int count, Unit unit, const std::function<void(Alarm &)> &change) {
        Alarm a = base;
        a.setRepeat(count, unit);
        change(a);
        return a;
    };
    // The field that the step is added to must hold a value; with every minute open there is
    // nothing to add five minutes to.
    QTest::newRow("minute ALL") << with(5, Unit::Minutes, [](Alarm &a) {
        a.setMinute(std::nullopt);
    }) << morning;
    QTest::newRow("hour ALL") << with(5, Unit::Hours, [](Alarm &a) { a.setHour(std::nullopt); })
                              << morning;
    QTest::newRow("day ALL") << with(1, Unit::Days, [](Alarm &a) { a.setDay(Alarm::Day::every()); })
                             << morning;
    QTest::newRow("weekday") << with(1, Unit::Weeks, [](Alarm &a) {
        a.setDay(Alarm::Day::weekday(2));
    }) << morning;
    QTest::newRow("month ALL") << with(1, Unit::Months, [](Alarm &a) { a.setMonth(std::nullopt); })
                               << morning;
    // June plus twelve months carries into the year, which is open and cannot take it.
    QTest::newRow("month carry, year ALL")
        << with(12, Unit::Months, [](Alarm &a) { a.setYear(std::nullopt); }) << morning;
    QTest::newRow("year ALL, by years")
        << with(1, Unit::Years, [](Alarm &a) { a.setYear(std::nullopt); }) << morning;
    // June plus one month is July without any carry, yet the move is still refused.
    QTest::newRow("year ALL, by months: not ahead")
        << with(1, Unit::Months, [](Alarm &a) { a.setYear(std::nullopt); }) << morning;
    QTest::newRow("year before 1997")
        << with(1, Unit::Days, [](Alarm &a) { a.setYear(1996); }) << morning;
    // One more day would reach the year 10000, which no longer fits four digits.
    QTest::newRow("past 9999 by days") << alarmAt(at(9999, 12, 31, 9, 0), 1, Unit::Days) << morning;
    QTest::newRow("past 9999 by years")
        << alarmAt(at(9990, 12, 31, 9, 0), 10, Unit::Years) << morning;
    // A unit digit the layout does not know, as a hand may have written it.
    QTest::newRow("unknown unit") << with(1, Unit::Days, [](Alarm &a) {
        // Index 80 counts from 0, so this overwrites position 81, the unit character.
        a = Alarm::fromLine(QString(a.line()).replace(80, 1, QStringLiteral("7")));
    }) << morning;
    // Only one step is taken: 1 May becomes 2 May, still behind 1 June, and the move fails without
    // trying further steps.
    QTest::newRow("still not ahead") << alarmAt(at(2024, 5, 1, 9, 0), 1, Unit::Days) << morning;
    QTest::newRow("12:30 AM today is behind at 08:00")
        << alarmAt(at(2024, 5, 31, 0, 30), 1, Unit::Days) << morning;
    // 07:00 plus one hour is exactly the present minute, and the new moment has to be later than
    // that.
    QTest::newRow("equal to now") << alarmAt(at(2024, 6, 1, 7, 0), 1, Unit::Hours) << morning;
}

void TestRecurrence::advanceByRepeatFails()
{
    QFETCH(Alarm, alarm);
    QFETCH(QDateTime, now);
    test::FakePrompter prompter;
    const Alarm before = alarm;
    QCOMPARE(AdvanceByRepeat(alarm, now, prompter), AdvanceResult::Failed);
    // A refused move must leave the line as it was, with no field half advanced.
    QCOMPARE(alarm.line(), before.line());
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].text, CannotRepeat);
    QCOMPARE(prompter.messages[0].caption, QStringLiteral("Brevix Warning!"));
    QCOMPARE(prompter.messages[0].icon, MessageIcon::Warning);
}

void TestRecurrence::advanceByRepeatWithoutRepeat()
{
    test::FakePrompter prompter;
    // A count of zero or a missing unit is each enough to mean no repeat. The loop variable is a
    // copy because the elements of an initializer list are const and AdvanceByRepeat needs an
    // alarm it may change.
    for (Alarm alarm : { alarmAt(at(2020, 1, 1, 9, 0), 0, Unit::Days),
             alarmAt(at(2020, 1, 1, 9, 0), 5, Unit::None) }) {
        const Alarm before = alarm;
        QCOMPARE(AdvanceByRepeat(alarm, at(2024, 6, 1, 8, 0), prompter), AdvanceResult::NoRepeat);
        QCOMPARE(alarm.line(), before.line());
    }
    // Both alarms date from 2020, but having no repeat is an ordinary outcome and brings no
    // warning.
    QVERIFY(prompter.messages.isEmpty());
}

void TestRecurrence::lastMinutePassed_data()
{
    QTest::addColumn<Alarm>("alarm");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("past");
    const QDateTime now = at(2024, 6, 1, 8, 0);
    // The present minute already counts as passed, so the alarm must be at least one minute ahead
    // to count as still to come.
    QTest::newRow("this minute") << alarmAt(now) << now << true;
    QTest::newRow("next minute") << alarmAt(now.addSecs(60)) << now << false;
    // With an open year there is no last minute, which is why even the end of 9999 does not pass
    // it.
    Alarm allYear = alarmAt(at(2020, 1, 1, 0, 0));
    allYear.setYear(std::nullopt);
    QTest::newRow("every year") << allYear << at(9999, 12, 31, 23, 59) << false;
    // The date is only a starting point; the weekday and order replace day 1, and the whole of May
    // lies behind the present in any case.
    Alarm weekdayInMay = alarmAt(at(2024, 5, 1, 9, 0));
    weekdayInMay.setDay(Alarm::Day::weekday(2));
    weekdayInMay.setOrder(1);
    QTest::newRow("weekday of a past month") << weekdayInMay << now << true;
    // With day, hour and minute open, the last minute is 23:59 on the month's final day, one
    // minute after the present used below.
    Alarm febAll = alarmAt(at(2024, 2, 1, 9, 0));
    febAll.setDay(Alarm::Day::every());
    febAll.setHour(std::nullopt);
    febAll.setMinute(std::nullopt);
    QTest::newRow("February of a leap year uses the 29th")
        << febAll << at(2024, 2, 29, 23, 58) << false;
    // This copy keeps the open fields of the 2024 alarm, so only the year differs and the last
    // minute falls on 28 February at 23:59.
    Alarm feb25 = febAll;
    feb25.setYear(2025);
    QTest::newRow("February 2025 ends on the 28th") << feb25 << at(2025, 2, 28, 23, 59) << true;
    // An open month counts as December, so the last moment is 5 December 2024 at 09:00 and not 5
    // March.
    Alarm allMonth = alarmAt(at(2024, 3, 5, 9, 0));
    allMonth.setMonth(std::nullopt);
    QTest::newRow("month ALL reads December") << allMonth << at(2024, 12, 5, 8, 59) << false;
}

void TestRecurrence::lastMinutePassed()
{
    QFETCH(Alarm, alarm);
    QFETCH(QDateTime, now);
    QFETCH(bool, past);
    QCOMPARE(LastMinutePassed(alarm, now), past);
}

// This main function starts the tests without a graphical application object, so they need no
// display.
QTEST_GUILESS_MAIN(TestRecurrence)
#include "tst_recurrence.moc"
