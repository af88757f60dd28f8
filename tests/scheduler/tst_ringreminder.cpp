// The ring again each minute while an alarm window waits for its answer.
#include "fakes.h"
#include "scheduler/ringreminder.h"

#include <QtTest>

using namespace brevix;
using namespace brevix::test;

class TestRingReminder : public QObject
{
    Q_OBJECT

private slots:
    void everyMinuteForAQuarterOfAnHour();
    void answeredWindowIsHeardNoMore();
    void oneReminderForSeveralWindows();
    void aClockThatJumpedEndsTheReminders_data();
    void aClockThatJumpedEndsTheReminders();
};

namespace
{
struct Reminder {
    FakeClock clock;
    FakeBeeper beeper;
    RingReminder reminder { clock, beeper };
    // A minute passes and the timer fires.
    void minute()
    {
        clock.set(clock.now().addSecs(60));
        reminder.remind();
    }
};
} // namespace

void TestRingReminder::everyMinuteForAQuarterOfAnHour()
{
    Reminder r;
    QVERIFY(!r.reminder.reminding());
    r.reminder.windowUp();
    QVERIFY(r.reminder.reminding());
    QCOMPARE(r.beeper.beeps, 0); // the ring itself sounded before the window came
    for (int m = 1; m <= 15; ++m) {
        r.minute();
        QCOMPARE(r.beeper.beeps, m);
    }
    // The fifteenth minute was the last.
    QVERIFY(!r.reminder.reminding());
    r.minute();
    QCOMPARE(r.beeper.beeps, 15);
    QVERIFY(std::all_of(r.beeper.kinds.begin(), r.beeper.kinds.end(),
        [](BeepKind k) { return k == BeepKind::AlarmRing; }));
}

void TestRingReminder::answeredWindowIsHeardNoMore()
{
    Reminder r;
    r.reminder.windowUp();
    r.minute();
    r.reminder.windowAnswered();
    QVERIFY(!r.reminder.reminding());
    r.minute();
    QCOMPARE(r.beeper.beeps, 1);
    // An answer too many changes nothing for the next window.
    r.reminder.windowAnswered();
    r.reminder.windowUp();
    QVERIFY(r.reminder.reminding());
    r.minute();
    QCOMPARE(r.beeper.beeps, 2);
}

// Two windows up: one ring a minute, counted from the newest ring; the
// reminder goes on while one still waits.
void TestRingReminder::oneReminderForSeveralWindows()
{
    Reminder r;
    r.reminder.windowUp();
    for (int m = 0; m < 10; ++m)
        r.minute();
    QCOMPARE(r.beeper.beeps, 10);
    r.reminder.windowUp();
    QCOMPARE(r.reminder.windowsUp(), 2);
    QCOMPARE(r.beeper.beeps, 10);
    // A quarter of an hour from the second ring, not from the first.
    for (int m = 0; m < 20; ++m)
        r.minute();
    QCOMPARE(r.beeper.beeps, 25);
    r.reminder.windowAnswered();
    r.reminder.windowUp();
    r.minute();
    QCOMPARE(r.beeper.beeps, 26);
    r.reminder.windowAnswered();
    QVERIFY(r.reminder.reminding());
    r.minute();
    QCOMPARE(r.beeper.beeps, 27);
    r.reminder.windowAnswered();
    QCOMPARE(r.reminder.windowsUp(), 0);
    QVERIFY(!r.reminder.reminding());
}

void TestRingReminder::aClockThatJumpedEndsTheReminders_data()
{
    QTest::addColumn<int>("seconds");
    QTest::newRow("an hour asleep") << 3600;
    QTest::newRow("set back") << -600;
}

void TestRingReminder::aClockThatJumpedEndsTheReminders()
{
    QFETCH(int, seconds);
    Reminder r;
    r.reminder.windowUp();
    r.minute();
    r.clock.set(r.clock.now().addSecs(seconds));
    r.reminder.remind();
    QCOMPARE(r.beeper.beeps, 1);
    QVERIFY(!r.reminder.reminding());
}

QTEST_GUILESS_MAIN(TestRingReminder)
#include "tst_ringreminder.moc"
