/*
 * Drives the alarm timer through chosen minutes with a fake clock and recording effects, and
 * checks what rang, in which order, and what is left in the alarm lines. Most tests build a Rig,
 * give it lines, set the last checked minute with startAt and then tick; a tick examines the
 * minutes after that one up to the clock's present. The rings show in effects.windows and
 * effects.log, and the changed lines and lastCheck in the NotePad that the timer shares. The
 * remaining tests call the helper functions for keys, texts, captions, window sizes and the
 * delayed list directly, mainly from data tables.
 */
#include "scheduler/alarmcheck.h"
#include "scheduler/datekeys.h"
#include "scheduler/ringing.h"

#include "alarmfakes.h"
#include "samplelines.h"

#include <QTest>

using namespace brevix;
using brevix::test::at;
using brevix::test::Counter;
using brevix::test::daily;
using brevix::test::exact;
using brevix::test::FakeAlarmEffects;
using brevix::test::Field;

namespace
{

// Works on its own copy, so the alarm handed in keeps its status.
Alarm delayedCopy(Alarm a)
{
    a.setStatus(Alarm::Status::Delayed);
    return a;
}

// Positions 1-45 of a new alarm at t.
QString headAt(const QDateTime &t)
{
    // Covers the status and the date and time fields, so two lines can be compared on when they
    // ring without their counter or texts.
    return Alarm::newAt(t).line().left(45);
}

// One notepad with three sheets and a timer on fakes. A test builds its own, so no alarm, clock
// time or log entry passes from one test to another.
struct Rig {
    Rig()
    {
        np.settings.numberOfSheets = 3;
        // Index 1 is the sheet that alarm lines call number 2.
        np.sheets[1].caption = QStringLiteral("Work");
    }
    // True when at least one line rang, even one that shows no window. A check that finds nothing
    // due gives false and still moves lastCheck.
    bool tickAt(const QDateTime &t)
    {
        clock.set(t);
        return timer.tick();
    }
    // Every minute from `from` to `to`, both included; returns the rings.
    int tickEveryMinute(const QDateTime &from, const QDateTime &to)
    {
        // Counts new windows, not ticks that returned true: two lines in one minute count as two,
        // and a line that shows nothing counts as none.
        const qsizetype before = effects.windows.size();
        for (QDateTime t = from; t <= to; t = t.addSecs(60))
            tickAt(t);
        return int(effects.windows.size() - before);
    }
    // The given minute itself counts as already examined, so tests pass the minute before the one
    // that should ring.
    void startAt(const QDateTime &lastCheck) { np.lastCheck = MinuteKey(lastCheck); }
    // Each save leaves one "save" in the log, so this tells how many ticks wrote the notepad.
    int saves() const { return int(effects.log.count(QStringLiteral("save"))); }

    // Members are built in the order they stand here. The prompter writes into effects.log, and
    // the timer takes the five others, so both must come after what they use.
    NotePad np;
    test::FakeClock clock;
    FakeAlarmEffects effects;
    test::LoggingPrompter prompter { effects.log };
    test::FakeScreen screen;
    AlarmTimer timer { np, clock, prompter, screen, effects };
};

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with its _data slot by name, calling it
// once for each row.
class TestAlarmCheck : public QObject
{
    Q_OBJECT

private slots:
    void matchKey_data();
    void matchKey();
    void missedAlarmsRingAfterRestart();
    void allMinuteRingsEveryMinuteOfItsHour();
    void lastSundayOfTheMonth();
    void thirtyFirstOfFebruary_data();
    void thirtyFirstOfFebruary();
    void offAfterRingAndOffLines();
    void delayedNothingLineIsRemoved();
    void minuteAfterLeapYearEnd();
    void dialogOpenForAQuarterOfAnHour();
    void severalLinesInOneTick();
    void repeatFromAlarmWindow();
    void repeatThatCannotBeMade();
    void repeatingLineMovesOnAtRing();
    void clockGoesBackInAutumn();
    void clockSkipsAnHourInSpring();
    void clockSetBackAcrossADate();
    void yearAbove9999IsNotChecked();
    void trayIconRebuild();
    void localTimeReadOnlyWhenSomethingIsDue();
    void orderOfEffects();
    void counterCap_data();
    void counterCap();
    void noticeBody_data();
    void noticeBody();
    void ringTexts_data();
    void ringTexts();
    void repeatCaptionAndEnabling();
    void windowLayout_data();
    void windowLayout();
    void delayedListUpkeep();
};

// The key is that of the one moment a line stands for, seen from now: fields set to "ALL" take the
// present value, and a weekday means that day in the present week, which begins on Sunday.
void TestAlarmCheck::matchKey_data()
{
    QTest::addColumn<Alarm>("alarm");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<qint64>("key");
    const QDateTime now = at(2024, 7, 1, 10, 20); // a Monday
    QTest::newRow("all fields take the present") << daily(-1, -1) << now << qint64(MinuteKey(now));
    QTest::newRow("exact") << exact(at(2024, 6, 15, 14, 30)) << now
                           << qint64(MinuteKey(at(2024, 6, 15, 14, 30)));
    // Weekday 1 is Sunday and 2 is Monday. Seen from Monday 1 July, this week's Sunday is 30 June,
    // so the result crosses into the month before.
    Alarm sunday = daily(9, 0);
    sunday.setDay(Alarm::Day::weekday(1));
    QTest::newRow("Sunday before the 1st counts back into June")
        << sunday << now << qint64(MinuteKey(at(2024, 6, 30, 9, 0)));
    Alarm monday = sunday;
    monday.setDay(Alarm::Day::weekday(2));
    QTest::newRow("today's weekday is today")
        << monday << now << qint64(MinuteKey(at(2024, 7, 1, 9, 0)));
    // 1 March is day 31 + 29 + 1 = 61 when counted in leap year 2024, but day 60 in 2023 itself.
    // The key is therefore written out by hand instead of taken from MinuteKey; 480 is 8:00 in
    // minutes.
    const Alarm otherYear = exact(at(2023, 3, 1, 8, 0));
    // The days before March are counted in the present (leap) year.
    QTest::newRow("month days of the present year")
        << otherYear << now << qint64(YearBase(2023) + (31 + 29 + 1) * KeyUnitsPerDay + 480);
}

void TestAlarmCheck::matchKey()
{
    QFETCH(Alarm, alarm);
    QFETCH(QDateTime, now);
    QFETCH(qint64, key);
    QCOMPARE(MatchKey(alarm, now), key);
    // The moment shown to the user is the one the key stands for.
    QCOMPARE(MinuteKey(DueMoment(alarm, now)), key);
}

// After eleven hours without a check, the line for 8:00 rings late, once. The one for 23:00 does
// not: "every day" is read as today, the 15th, so its moment is still ahead, and the missed 23:00
// of the 14th is not looked for.
void TestAlarmCheck::missedAlarmsRingAfterRestart()
{
    Rig rig;
    rig.np.alarms.ordinary()
        = { daily(8, 0, QStringLiteral("Eight")), daily(23, 0, QStringLiteral("Eleven")) };
    rig.startAt(at(2024, 6, 14, 22, 0));
    QVERIFY(rig.tickAt(at(2024, 6, 15, 9, 0)));
    QCOMPARE(rig.effects.windows.size(), 1);
    QCOMPARE(rig.effects.windows[0].text, QStringLiteral("\r\nEight"));
    // A late ring tells when it was due; one in its own minute does not.
    QCOMPARE(rig.effects.windows[0].lateDue, std::optional(at(2024, 6, 15, 8, 0)));
    QCOMPARE(Counter(rig.np.alarms.ordinary()[0]), 1);
    QCOMPARE(Counter(rig.np.alarms.ordinary()[1]), 0);
    QCOMPARE(rig.np.lastCheck, MinuteKey(at(2024, 6, 15, 9, 0)));
    // A tick that rings saves once; the tick half a minute later must not add a second save.
    QCOMPARE(rig.saves(), 1);
    // The rest of that minute's ticks stop at the key.
    QVERIFY(!rig.tickAt(at(2024, 6, 15, 9, 0).addSecs(30)));
    QCOMPARE(rig.saves(), 1);
    // Added only now, so that it is due in the very minute of the next tick and its window carries
    // no due time.
    rig.np.alarms.ordinary() << daily(9, 1, QStringLiteral("On time"));
    QVERIFY(rig.tickAt(at(2024, 6, 15, 9, 1)));
    QCOMPARE(rig.effects.windows.size(), 2);
    QVERIFY(!rig.effects.windows[1].lateDue);
}

// The 63 ticks from 7:59 to 9:01 give 60 rings, from 8:00 to 8:59, so neither edge of the hour
// rings once too often.
void TestAlarmCheck::allMinuteRingsEveryMinuteOfItsHour()
{
    Rig rig;
    rig.np.alarms.ordinary() = { daily(8, -1) };
    rig.startAt(at(2024, 6, 15, 7, 58));
    QCOMPARE(rig.tickEveryMinute(at(2024, 6, 15, 7, 59), at(2024, 6, 15, 9, 1)), 60);
    QCOMPARE(Counter(rig.np.alarms.ordinary()[0]), 60);
}

void TestAlarmCheck::lastSundayOfTheMonth()
{
    Rig rig;
    Alarm line = daily(10, 0);
    line.setDay(Alarm::Day::weekday(1));
    // Order -1 picks the last such weekday of the month, whether the month has four or five of
    // them.
    line.setOrder(-1);
    rig.np.alarms.ordinary() = { line };
    QList<QDate> rang;
    for (QDate d(2024, 5, 1); d <= QDate(2024, 7, 31); d = d.addDays(1)) {
        // Set afresh for each day, so that just the minute 10:00 is examined and one day's result
        // cannot depend on the day before.
        rig.startAt(QDateTime(d, QTime(9, 59)));
        if (rig.tickAt(QDateTime(d, QTime(10, 0))))
            rang << d;
    }
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(rang, (QList<QDate> { QDate(2024, 5, 26), QDate(2024, 6, 30), QDate(2024, 7, 28) }));
}

// A day past the end of its month runs on into the next. Day 31 after January's 31 days is day 62
// of the year: 3 March in 2025 (31 + 28 + 3) and 2 March in 2024 (31 + 29 + 2).
void TestAlarmCheck::thirtyFirstOfFebruary_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("rings");
    QTest::newRow("2025") << 2025 << QDate(2025, 3, 3);
    QTest::newRow("leap 2024") << 2024 << QDate(2024, 3, 2);
}

void TestAlarmCheck::thirtyFirstOfFebruary()
{
    QFETCH(int, year);
    QFETCH(QDate, rings);
    Rig rig;
    Alarm line = daily(9, 0);
    line.setMonth(2);
    line.setDay(Alarm::Day::ofMonth(31));
    rig.np.alarms.ordinary() = { line };
    QList<QDate> rang;
    // Runs to the end of March to show that the line rings on the day it runs over to and on no
    // other day of the two months.
    for (QDate d(year, 2, 1); d <= QDate(year, 3, 31); d = d.addDays(1)) {
        rig.startAt(QDateTime(d, QTime(8, 59)));
        if (rig.tickAt(QDateTime(d, QTime(9, 0))))
            rang << d;
    }
    QCOMPARE(rang, QList<QDate> { rings });
}

// A line set to ring once and go off keeps its place in the list with its status changed and the
// ring counted. A line that was off already must stay equal in full, counter included.
void TestAlarmCheck::offAfterRingAndOffLines()
{
    Rig rig;
    Alarm once = daily(9, 0);
    once.setStatus(Alarm::Status::OnThenOff);
    Alarm off = daily(9, 0);
    off.setStatus(Alarm::Status::Off);
    rig.np.alarms.ordinary() = { once, off };
    rig.startAt(at(2024, 6, 15, 8, 59));
    QCOMPARE(rig.tickEveryMinute(at(2024, 6, 15, 9, 0), at(2024, 6, 15, 9, 0)), 1);
    const Alarm after = rig.np.alarms.ordinary()[0];
    QVERIFY(after.line().startsWith(QLatin1String("OFF     ")));
    QCOMPARE(Counter(after), 1);
    QCOMPARE(rig.np.alarms.ordinary()[1], off);
    // The next day at the same time proves that the changed status really stops the line.
    rig.startAt(at(2024, 6, 16, 8, 59));
    QCOMPARE(rig.tickEveryMinute(at(2024, 6, 16, 9, 0), at(2024, 6, 16, 9, 0)), 0);
}

// With no window there is no answer to wait for, yet the delayed line must still go once it has
// rung, and the row beside it that is not due must stay.
void TestAlarmCheck::delayedNothingLineIsRemoved()
{
    Rig rig;
    Alarm line = exact(at(2024, 6, 15, 9, 0));
    line.showNothing();
    line.setStartFile(QStringLiteral("/bin/true"));
    line.setStatus(Alarm::Status::Delayed);
    line.setCounter(std::nullopt);
    const Alarm keep = delayedCopy(exact(at(2024, 6, 15, 11, 0)));
    rig.np.alarms.delayed() = { keep, line };
    rig.startAt(at(2024, 6, 15, 8, 59));
    QVERIFY(rig.tickAt(at(2024, 6, 15, 9, 0)));
    QCOMPARE(rig.np.alarms.delayed(), AlarmList { keep });
    QCOMPARE(rig.effects.windows.size(), 0);
    // The ring lies between "busy" and "idle", with the save after it. A line that shows nothing
    // still starts its file and beeps, but brings nothing forward and opens no window.
    QCOMPARE(rig.effects.ringLog(),
        (QStringList { "busy", "start /bin/true", "events", "reset", "beep", "idle", "save" }));
}

// A key that falls on a change of date makes the check take over the new minute without ringing.
// The midnight line therefore misses this ring, and from 00:01 on lines ring as usual.
void TestAlarmCheck::minuteAfterLeapYearEnd()
{
    Rig rig;
    rig.np.alarms.ordinary()
        = { daily(0, 0, QStringLiteral("Midnight")), daily(0, 1, QStringLiteral("One past")) };
    rig.startAt(at(2024, 12, 31, 23, 58));
    QVERIFY(!rig.tickAt(at(2024, 12, 31, 23, 59)));
    // The year's first minute has a smaller key: nothing rings, checking goes on.
    QVERIFY(MinuteKey(at(2025, 1, 1, 0, 0)) < rig.np.lastCheck);
    QVERIFY(!rig.tickAt(at(2025, 1, 1, 0, 0)));
    QCOMPARE(rig.np.lastCheck, MinuteKey(at(2025, 1, 1, 0, 0)));
    QVERIFY(rig.tickAt(at(2025, 1, 1, 0, 1)));
    QCOMPARE(rig.effects.windows.size(), 1);
    QCOMPARE(rig.effects.windows[0].text, QStringLiteral("\r\nOne past"));
}

void TestAlarmCheck::dialogOpenForAQuarterOfAnHour()
{
    Rig rig;
    rig.np.alarms.ordinary() = { daily(8, 0) };
    rig.startAt(at(2024, 6, 15, 7, 54));
    rig.tickAt(at(2024, 6, 15, 7, 55));
    rig.effects.idle = false; // the editor opens
    QCOMPARE(rig.tickEveryMinute(at(2024, 6, 15, 7, 56), at(2024, 6, 15, 8, 9)), 0);
    // While the program is not idle, lastCheck must stay at 7:55. If it moved along, the ring due
    // at 8:00 would be lost instead of coming late at 8:10.
    QCOMPARE(rig.np.lastCheck, MinuteKey(at(2024, 6, 15, 7, 55)));
    rig.effects.idle = true;
    QCOMPARE(rig.tickEveryMinute(at(2024, 6, 15, 8, 10), at(2024, 6, 15, 8, 12)), 1);
}

// Ordinary lines ring first, in list order, then the delayed ones from the end of their list, so D
// comes before C. The four rings share one save.
void TestAlarmCheck::severalLinesInOneTick()
{
    Rig rig;
    rig.np.alarms.ordinary()
        = { daily(9, 0, QStringLiteral("A")), daily(9, 0, QStringLiteral("B")) };
    rig.np.alarms.delayed() = { delayedCopy(exact(at(2024, 6, 15, 8, 30), QStringLiteral("C"))),
        delayedCopy(exact(at(2024, 6, 15, 8, 45), QStringLiteral("D"))) };
    rig.startAt(at(2024, 6, 15, 8, 0));
    // Each window is left open for ten minutes; all lines use the tick's minute.
    rig.effects.whileWindowOpen = [&] {
        // Four windows move the clock from 9:00 to 9:40. Were the present time read again for each
        // line, lastCheck would end later than 9:00 and the minutes between would go unexamined.
        rig.clock.advanceMinutes(10);
        QVERIFY(!rig.timer.tick()); // ticks during a ring never check
    };
    QVERIFY(rig.tickAt(at(2024, 6, 15, 9, 0)));
    QStringList shown;
    for (const AlarmWindowRequest &r : rig.effects.windows)
        shown << r.text.trimmed() + QLatin1Char(' ') + r.caption;
    QCOMPARE(shown,
        (QStringList { "A Brevix Alarm!", "B Brevix Alarm!", "D Brevix Repeated Alarm!",
            "C Brevix Repeated Alarm!" }));
    QVERIFY(rig.np.alarms.delayed().isEmpty());
    QCOMPARE(rig.np.lastCheck, MinuteKey(at(2024, 6, 15, 9, 0)));
    QCOMPARE(rig.saves(), 1);
    // The minutes that passed meanwhile are examined by the next tick.
    rig.np.alarms.ordinary().append(daily(9, 20, QStringLiteral("E")));
    // The clock still stands at 9:40, so this tick examines 9:01 to 9:40 and finds the new line at
    // 9:20.
    QVERIFY(rig.timer.tick());
    QCOMPARE(rig.effects.windows.last().text, QStringLiteral("\r\nE"));
}

// An answer pairs a unit with an amount: here 1 stands for minutes and 2 for hours. The window
// opens at 10:00 and closes at 10:15, so a repeat of 5 minutes is due at 10:20.
void TestAlarmCheck::repeatFromAlarmWindow()
{
    Rig rig;
    Alarm line = daily(10, 0, QStringLiteral("Tea"));
    line.setStartFile(QStringLiteral("/usr/bin/kettle"));
    rig.np.alarms.ordinary() = { line };
    rig.startAt(at(2024, 6, 15, 9, 59));
    // The window stays open a quarter of an hour; the repeat counts from its closing.
    rig.effects.whileWindowOpen = [&] { rig.clock.advanceMinutes(15); };
    rig.effects.answers.push_back({ 1, QStringLiteral("5") });
    QVERIFY(rig.tickAt(at(2024, 6, 15, 10, 0)));

    QCOMPARE(rig.np.alarms.delayed().size(), 1);
    const Alarm delayed = rig.np.alarms.delayed()[0];
    // The repeat is the ordinary line with a new head; from position 46 on it is copied. The two
    // replacements then put in the status and blank the counter at positions 60 to 66, which the
    // ordinary line has already raised to 1.
    QString expected = headAt(at(2024, 6, 15, 10, 20)) + rig.np.alarms.ordinary()[0].line().mid(45);
    expected.replace(0, 7, QStringLiteral("Delayed"));
    expected.replace(59, 7, QStringLiteral("       "));
    QCOMPARE(delayed.line(), expected);
    QCOMPARE(Field(delayed, 77, 5), QStringLiteral("0000N"));

    // It rings once at 10:20 in its own window, and is gone after OK.
    rig.effects.whileWindowOpen = {};
    // Exactly one ring also shows that the ordinary line for 10:00 does not ring again, and its
    // counter stays at 1 because the delayed row's ring is not counted there.
    QCOMPARE(rig.tickEveryMinute(at(2024, 6, 15, 10, 16), at(2024, 6, 15, 10, 30)), 1);
    QCOMPARE(rig.effects.windows.last().caption, QStringLiteral("Brevix Repeated Alarm!"));
    QCOMPARE(rig.effects.windows.last().text, QStringLiteral("\r\nTea\r\nStart: /usr/bin/kettle"));
    QVERIFY(rig.np.alarms.delayed().isEmpty());
    QCOMPARE(Counter(rig.np.alarms.ordinary()[0]), 1);

    // Repeating a delayed line again replaces its row.
    rig.np.alarms.delayed() = { delayed };
    // The clock now stands still while the window is open, so one hour counts from 10:20 and gives
    // 11:20.
    rig.effects.answers.push_back({ 2, QStringLiteral("1") });
    rig.startAt(at(2024, 6, 15, 10, 19));
    QVERIFY(rig.tickAt(at(2024, 6, 15, 10, 20)));
    QCOMPARE(rig.np.alarms.delayed().size(), 1);
    QCOMPARE(rig.np.alarms.delayed()[0].line().left(45),
        headAt(at(2024, 6, 15, 11, 20)).replace(0, 7, QStringLiteral("Delayed")));
}

// Unit 6 stands for years, and 9990 + 13 is 10003. The warning comes after the window has closed,
// no delayed row is added, and the ring is still finished and saved.
void TestAlarmCheck::repeatThatCannotBeMade()
{
    Rig rig;
    rig.np.alarms.ordinary() = { daily(10, 0) };
    rig.startAt(at(2024, 6, 15, 9, 59));
    // A repeat of 13 years from 9990 would pass 9999.
    rig.effects.answers.push_back({ 6, QStringLiteral("13") });
    QVERIFY(rig.tickAt(at(9990, 6, 15, 10, 0)));
    QVERIFY(rig.np.alarms.delayed().isEmpty());
    QCOMPARE(rig.effects.ringLog().mid(rig.effects.ringLog().indexOf("window")),
        (QStringList {
            "window", "warn The Current Alarm Can NOT Be Repeated.", "reset", "idle", "save" }));
}

// A repeating line is moved on by one step, not as many as it takes to reach the present. From 15
// June 8:00 one day leads to the 16th, which is ahead; from 10 June it leads to the 11th, which is
// behind the check at 9:00 on the 15th.
void TestAlarmCheck::repeatingLineMovesOnAtRing()
{
    Rig rig;
    Alarm line = exact(at(2024, 6, 15, 8, 0));
    line.setRepeat(1, Alarm::Unit::Days);
    Alarm stale = exact(at(2024, 6, 10, 8, 0), QStringLiteral("Stale"));
    stale.setRepeat(1, Alarm::Unit::Days);
    rig.np.alarms.ordinary() = { line, stale };
    rig.startAt(at(2024, 6, 1, 0, 0));
    QVERIFY(rig.tickAt(at(2024, 6, 15, 9, 0)));
    QCOMPARE(rig.np.alarms.ordinary()[0].line().left(45), headAt(at(2024, 6, 16, 8, 0)));
    QCOMPARE(Counter(rig.np.alarms.ordinary()[0]), 1);
    // Moved by one day it is still behind: it keeps its time, counted, with the warning.
    QCOMPARE(rig.np.alarms.ordinary()[1].line().left(45), stale.line().left(45));
    QCOMPARE(Counter(rig.np.alarms.ordinary()[1]), 1);
    // One warning only: the line that could move raises none.
    QCOMPARE(rig.prompter.texts(), QStringList { "The Current Alarm Can NOT Be Repeated." });
}

// Going back within the same date makes checks wait until the clock has passed lastCheck again.
// That keeps the 2:30 line from ringing twice and delays no line that is due later.
void TestAlarmCheck::clockGoesBackInAutumn()
{
    Rig rig;
    rig.np.alarms.ordinary()
        = { daily(2, 30, QStringLiteral("Half past two")), daily(3, 0, QStringLiteral("Three")) };
    rig.startAt(at(2024, 10, 27, 1, 59));
    QCOMPARE(rig.tickEveryMinute(at(2024, 10, 27, 2, 0), at(2024, 10, 27, 2, 59)), 1);
    const qint64 held = rig.np.lastCheck;
    // 03:00 becomes 02:00 again: the repeated hour rings nothing and LastCheck waits.
    QCOMPARE(rig.tickEveryMinute(at(2024, 10, 27, 2, 0), at(2024, 10, 27, 2, 59)), 0);
    QCOMPARE(rig.np.lastCheck, held);
    QCOMPARE(rig.saves(), 1);
    QCOMPARE(rig.tickEveryMinute(at(2024, 10, 27, 3, 0), at(2024, 10, 27, 3, 5)), 1);
    QCOMPARE(rig.effects.windows.last().text, QStringLiteral("\r\nThree"));
    QCOMPARE(Counter(rig.np.alarms.ordinary()[0]), 1);
}

void TestAlarmCheck::clockSkipsAnHourInSpring()
{
    Rig rig;
    rig.np.alarms.ordinary() = { daily(2, 30) };
    rig.startAt(at(2024, 3, 31, 1, 58));
    rig.tickAt(at(2024, 3, 31, 1, 59));
    QCOMPARE(rig.effects.windows.size(), 0);
    // 02:00 becomes 03:00: the skipped hour's alarm rings at the first minute after it.
    QVERIFY(rig.tickAt(at(2024, 3, 31, 3, 0)));
    QCOMPARE(rig.effects.windows.size(), 1);
}

// Going back to another date does not wait, unlike going back within one day; otherwise nothing
// would ring until the 15th came round again. The price is that the line rings at 9:00 a second
// time.
void TestAlarmCheck::clockSetBackAcrossADate()
{
    Rig rig;
    rig.np.alarms.ordinary() = { daily(9, 0) };
    rig.startAt(at(2024, 6, 15, 8, 59));
    rig.tickAt(at(2024, 6, 15, 9, 0));
    // Set back to yesterday: a change of date, so checking starts again from there.
    QVERIFY(!rig.tickAt(at(2024, 6, 14, 8, 59)));
    QCOMPARE(rig.np.lastCheck, MinuteKey(at(2024, 6, 14, 8, 59)));
    QVERIFY(rig.tickAt(at(2024, 6, 14, 9, 0)));
    QCOMPARE(rig.effects.windows.size(), 2);
}

// The line matches every minute, so only the year can keep it from ringing. lastCheck must stay as
// it was too.
void TestAlarmCheck::yearAbove9999IsNotChecked()
{
    Rig rig;
    rig.np.alarms.ordinary() = { daily(-1, -1) };
    rig.startAt(at(9999, 12, 31, 23, 59));
    QVERIFY(!rig.tickAt(at(10000, 1, 1, 0, 5)));
    QCOMPARE(rig.np.lastCheck, MinuteKey(at(9999, 12, 31, 23, 59)));
}

// Counts the reads of local time, so that the ticks falling into a minute already dealt with stay
// cheap.
void TestAlarmCheck::localTimeReadOnlyWhenSomethingIsDue()
{
    Rig rig;
    rig.np.alarms.ordinary() = { daily(8, 0) };
    rig.startAt(at(2024, 6, 15, 7, 58));
    rig.tickAt(at(2024, 6, 15, 7, 59));
    // The rest of a checked minute reads no local time.
    const int afterCheck = rig.clock.localReads;
    rig.tickAt(at(2024, 6, 15, 7, 59, 30));
    rig.tickAt(at(2024, 6, 15, 7, 59, 59));
    QCOMPARE(rig.clock.localReads, afterCheck);

    // A check that has to wait is looked at every tick, and runs in the same
    // minute as soon as it can.
    rig.effects.idle = false;
    QVERIFY(!rig.tickAt(at(2024, 6, 15, 8, 0)));
    QVERIFY(!rig.tickAt(at(2024, 6, 15, 8, 0, 20)));
    // Each of the two waiting ticks reads the time once, because lastCheck has not yet reached
    // their minute.
    QCOMPARE(rig.clock.localReads, afterCheck + 2);
    rig.effects.idle = true;
    QVERIFY(rig.tickAt(at(2024, 6, 15, 8, 0, 40)));
    QCOMPARE(rig.np.lastCheck, MinuteKey(at(2024, 6, 15, 8, 0)));

    // A tray minute to count after a load is counted within the minute.
    rig.np.settings.rebuildTrayIcon = 2;
    // Any key other than the present minute's makes the tray count due, although the alarms of
    // this minute are already checked.
    rig.np.session.lastTickKey = rig.np.lastCheck - 5;
    const int before = rig.np.session.trayMinuteCount;
    rig.tickAt(at(2024, 6, 15, 8, 0, 50));
    // With a setting of 2 the count goes back to 0 on every second minute, so the expected value
    // holds whatever it began at.
    QCOMPARE(rig.np.session.trayMinuteCount, (before + 1) % 2);
    QCOMPARE(rig.np.session.lastTickKey, rig.np.lastCheck);
}

// Seven minutes with a setting of 3 rebuild the icon at the third and sixth and leave a count of
// 1. The second tick in each minute must not be counted.
void TestAlarmCheck::trayIconRebuild()
{
    Rig rig;
    rig.np.settings.rebuildTrayIcon = 3;
    rig.np.session.lastTickKey = MinuteKey(at(2024, 6, 15, 9, 0));
    rig.effects.idle = false; // the count runs while a dialog is open too
    for (int i = 1; i <= 7; ++i) {
        rig.tickAt(at(2024, 6, 15, 9, i));
        rig.tickAt(at(2024, 6, 15, 9, i).addSecs(20));
    }
    QCOMPARE(rig.effects.trayRebuilds, 2);
    QCOMPARE(rig.np.session.trayMinuteCount, 1);
    QCOMPARE(rig.np.session.lastTickKey, MinuteKey(at(2024, 6, 15, 9, 7)));

    // Zero turns the rebuilding off, and then the last counted minute is no longer moved either.
    rig.np.settings.rebuildTrayIcon = 0;
    rig.tickAt(at(2024, 6, 15, 10, 0));
    QCOMPARE(rig.np.session.lastTickKey, MinuteKey(at(2024, 6, 15, 9, 7)));
    QCOMPARE(rig.effects.trayRebuilds, 2);
}

// A file that cannot be started does not end the ring: the warning comes first, then the sheet is
// shown and the window opens as usual.
void TestAlarmCheck::orderOfEffects()
{
    Rig rig;
    Alarm line = daily(9, 0);
    line.showSheet(2, QStringLiteral("Work"));
    line.setStartFile(QStringLiteral("/missing"));
    rig.effects.startResult = false;
    rig.effects.startFailure = QStringLiteral("The File Does NOT Exist.");
    rig.np.alarms.ordinary() = { line };
    rig.startAt(at(2024, 6, 15, 8, 59));
    rig.tickAt(at(2024, 6, 15, 9, 0));
    QCOMPARE(rig.effects.ringLog(),
        (QStringList { "busy", "start /missing",
            "warn The Alarm/Scheduler Can NOT Start the File:\r\n\r\n/missing\r\n\r\nThe File "
            "Does NOT Exist.",
            "events", "forward", "tab 2", "reset", "beep", "window", "idle", "save" }));
    const AlarmWindowRequest &r = rig.effects.windows[0];
    QCOMPARE(r.text, QStringLiteral("\r\nShow Tab: Work\r\nStart: /missing"));
    // The star stands for a file to start and the parentheses for a sheet; ringTexts checks the
    // same short form by itself.
    QCOMPARE(r.repeatCaption, QStringLiteral("Brevix Alarm! - Repeat *(Work)"));
    QCOMPARE(r.style, rig.np.alarmStyle);
    // The rig sets neither font nor screen, so 9 points and 1920 by 1080 are what the fresh
    // notepad and the fake screen give.
    QCOMPARE(r.layout, AlarmWindowLayoutFor(9, QSize(1920, 1080)));
    QVERIFY(r.repeatEnabled);
}

// The counter is a right-aligned field of seven characters, so 999,999 is the most it holds and
// further rings leave it there. A negative number counts as 0, which makes the next ring 1.
void TestAlarmCheck::counterCap_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("first ring") << "      0"
                                << "      1";
    QTest::newRow("grouping") << "    999"
                              << "  1,000";
    QTest::newRow("past the old limit") << " 32,767"
                                        << " 32,768";
    QTest::newRow("full field stays") << "999,999"
                                      << "999,999";
    QTest::newRow("damaged sign reads 0") << "     -5"
                                          << "      1";
}

void TestAlarmCheck::counterCap()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    Rig rig;
    // The old count is written straight into positions 60 to 66, since some of these texts are not
    // what a ring would store.
    const Alarm line = Alarm::fromLine(QString(daily(9, 0).line()).replace(59, 7, before));
    rig.np.alarms.ordinary() = { line };
    rig.startAt(at(2024, 6, 15, 8, 59));
    rig.tickAt(at(2024, 6, 15, 9, 0));
    // A ring groups thousands with the user's own separator, so the commas of the table are
    // changed to it before comparing.
    QCOMPARE(Field(rig.np.alarms.ordinary()[0], 60, 7),
        QString(after).replace(QLatin1Char(','), Alarm::userGroupSeparator()));
}

// The box text loses its leading blank line and has its line ends turned into plain newlines. The
// due line follows on a line of its own, or stands alone when the message is empty. The locale
// changes only the names of weekday and month.
void TestAlarmCheck::noticeBody_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<std::optional<QDateTime>>("lateDue");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("body");
    const std::optional<QDateTime> due = at(2026, 12, 22, 9, 0);
    QTest::newRow("on time") << QStringLiteral("\r\nCall the dentist") << std::optional<QDateTime>()
                             << QStringLiteral("en_GB") << QStringLiteral("Call the dentist");
    QTest::newRow("late") << QStringLiteral("\r\nCall the dentist") << due
                          << QStringLiteral("en_GB")
                          << QStringLiteral(
                                 "Call the dentist\nDue at 09:00, Tuesday 22 December 2026");
    QTest::newRow("late, other locale")
        << QStringLiteral("Zahnarzt\r\nanrufen") << due << QStringLiteral("de_DE")
        << QStringLiteral("Zahnarzt\nanrufen\nDue at 09:00, Dienstag 22 Dezember 2026");
    QTest::newRow("late, empty message")
        << QString() << due << QStringLiteral("en_GB")
        << QStringLiteral("Due at 09:00, Tuesday 22 December 2026");
}

void TestAlarmCheck::noticeBody()
{
    QFETCH(QString, box);
    QFETCH(std::optional<QDateTime>, lateDue);
    QFETCH(QString, locale);
    QFETCH(QString, body);
    QCOMPARE(NoticeBody(box, lateDue, QLocale(locale)), body);
}

// The summary wraps a message in brackets and a sheet's caption in parentheses, with a star in
// front when a file is started. In the box a short message gets a blank line above it, while one
// of 72 characters or an empty one gets none.
void TestAlarmCheck::ringTexts_data()
{
    QTest::addColumn<QString>("show");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("window");
    const QString longText(80, QLatin1Char('x'));
    const QString msg = Alarm::messageReference({});
    QTest::newRow("short message") << msg << "Hello"
                                   << ""
                                   << "[Hello]"
                                   << "\r\nHello" << 0 << true;
    QTest::newRow("empty message") << msg << ""
                                   << ""
                                   << "[]"
                                   << "" << 0 << true;
    QTest::newRow("message of 72")
        << msg << QString(72, QLatin1Char('m')) << ""
        << "[" + QString(72, QLatin1Char('m')) + "]" << QString(72, QLatin1Char('m')) << 0 << true;
    QTest::newRow("message and file") << msg << "Go"
                                      << "/x"
                                      << "*[Go]"
                                      << "\r\nGo\r\nStart: /x" << 0 << true;
    QTest::newRow("sheet") << Alarm::sheetReference(2, QStringLiteral("Work")) << ""
                           << ""
                           << "(Work)"
                           << "\r\nShow Tab: Work" << 2 << true;
    // The notepad has three sheets, so number 7 does not exist: the warning takes the place of the
    // sheet in both texts and no tab is chosen, but the window still opens.
    QTest::newRow("sheet gone") << Alarm::sheetReference(7, QStringLiteral("Old")) << ""
                                << "/y"
                                << "*[Brevix Warning!]"
                                << "Brevix Warning!\r\nThe Alarm/Scheduler Should Show a Tab "
                                   "(N.7) that Does NOT Exist Any Longer.\r\nStart: /y"
                                << 0 << true;
    // Padded to the twelve characters of the show field; a shorter text would shift all the fields
    // behind it.
    QTest::newRow("nothing") << QStringLiteral("Nothing     ") << ""
                             << "/z"
                             << "*"
                             << "" << 0 << false;
}

void TestAlarmCheck::ringTexts()
{
    QFETCH(QString, show);
    QFETCH(QString, message);
    QFETCH(QString, file);
    QFETCH(QString, summary);
    QFETCH(QString, box);
    QFETCH(int, tab);
    QFETCH(bool, window);
    NotePad np;
    np.settings.numberOfSheets = 3;
    np.sheets[1].caption = QStringLiteral("Work");
    // The show field as written, then the texts.
    Alarm alarm = Alarm::fromLine(QString(Alarm().line()).replace(46, 12, show));
    alarm.setMessage(message);
    alarm.setStartFile(file);
    const RingTexts t = RingTextsFor(alarm, np);
    QCOMPARE(t.summary, summary);
    QCOMPARE(t.box, box);
    QCOMPARE(t.showTab, tab);
    QCOMPARE(t.showsWindow, window);
    // Follows the sheet the line names rather than showTab, which is 0 for a sheet that is gone.
    QCOMPARE(t.bringForward, alarm.sheet() > 0);
}

// A summary of 64 characters is shown whole. At 65 it is cut to 61 plus three dots, which makes 64
// again.
void TestAlarmCheck::repeatCaptionAndEnabling()
{
    const QString s64(64, QLatin1Char('s'));
    QCOMPARE(RepeatDialogCaption(s64), QStringLiteral("Brevix Alarm! - Repeat ") + s64);
    QCOMPARE(RepeatDialogCaption(s64 + QLatin1Char('t')),
        QStringLiteral("Brevix Alarm! - Repeat ") + QString(61, QLatin1Char('s'))
            + QStringLiteral("..."));
    // 1999 is the last number that still allows a repeat.
    QVERIFY(RepeatEnabled(1999));
    QVERIFY(!RepeatEnabled(2000));
    QCOMPARE(AlarmWindowCaption(Alarm()), QStringLiteral("Brevix Alarm!"));
    QCOMPARE(
        AlarmWindowCaption(Alarm::fromLine(QStringLiteral("Delayed ") + Alarm().line().mid(8))),
        QStringLiteral("Brevix Repeated Alarm!"));
}

// At 9 points the box is 40 × 9 = 360 by 7 × 9 = 63. The window adds 79 and 88 to that, the
// buttons stand 27 below the box, and Repeat begins 88 to the right of OK.
void TestAlarmCheck::windowLayout_data()
{
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<AlarmWindowLayout>("layout");
    // box w, box h, window w, window h, button top, OK left, Repeat left
    QTest::newRow("9 points") << 9.0 << QSize(1920, 1080)
                              << AlarmWindowLayout { 360, 63, 439, 151, 90, 135, 223 };
    // 2 points would give 80 by 14, so the least size of 128 by 30 applies.
    QTest::newRow("small font, minimum box")
        << 2.0 << QSize(1920, 1080) << AlarmWindowLayout { 128, 30, 207, 118, 57, 19, 107 };
    // 200 points would give 8000 by 1400. The window is held to 1004 by 704 on a screen of 1024 by
    // 768, and the box is what remains after taking off 79 and 88.
    QTest::newRow("huge font, held to the screen")
        << 200.0 << QSize(1024, 768) << AlarmWindowLayout { 925, 616, 1004, 704, 643, 417, 505 };
    // The font size is not rounded before it is used: 40 × 9.75 is 390, and 7 × 9.75 = 68.25
    // becomes 68.
    QTest::newRow("fraction") << 9.75 << QSize(1920, 1080)
                              << AlarmWindowLayout { 390, 68, 469, 156, 95, 150, 238 };
}

void TestAlarmCheck::windowLayout()
{
    QFETCH(double, fontSize);
    QFETCH(QSize, screen);
    QFETCH(AlarmWindowLayout, layout);
    QCOMPARE(AlarmWindowLayoutFor(fontSize, screen), layout);
}

// Rows are found by equal content, so equal rows are where the choice matters. Removing the first
// of a, b, a would leave b, a instead of the expected a, b.
void TestAlarmCheck::delayedListUpkeep()
{
    const Alarm a = Alarm::fromLine(QStringLiteral("Delayed a") + QString(72, QLatin1Char(' ')));
    const Alarm b = Alarm::fromLine(QStringLiteral("Delayed b") + QString(72, QLatin1Char(' ')));
    const Alarm fresh
        = Alarm::fromLine(QStringLiteral("Delayed new") + QString(70, QLatin1Char(' ')));
    AlarmList list { a, b, a };
    UpdateDelayedList(list, a, std::nullopt); // the last equal row goes
    QCOMPARE(list, (AlarmList { a, b }));
    UpdateDelayedList(list, a, fresh);
    QCOMPARE(list, (AlarmList { fresh, b }));
    UpdateDelayedList(list, Alarm(), fresh); // an ordinary alarm's repeat is appended
    QCOMPARE(list, (AlarmList { fresh, b, fresh }));
    // An ordinary alarm without a repeat has no row here and adds none, so the list stays as it
    // is.
    UpdateDelayedList(list, Alarm(), std::nullopt);
    QCOMPARE(list.size(), 3);
}

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestAlarmCheck)
#include "tst_alarmcheck.moc"
