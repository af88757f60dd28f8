/*
 * Checks the calculation of the next minute's start and the waking of MinuteSleeper. Most tests
 * give the sleeper a FakeWallTimer, which records the times it is armed for and turns readable
 * when the test fires it; the sleeper reads the answer and emits woke, with true for a changed
 * clock. One test runs on the kernel's own timer, and one refuses the timer so that a plain one
 * has to do. Waking passes through the event loop, so the tests wait for the signal.
 */
#include "platform/minutesleeper.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

#include <sys/eventfd.h>
#include <unistd.h>

using namespace brevix;

namespace
{

// Stands in for the kernel's timer: an eventfd the test makes readable, and
// the answer the next read gives.
class FakeWallTimer : public WallTimerSystem
{
public:
    int create() override
    {
        if (refuse)
            return -1;
        // Non-blocking, so a read with nothing in the counter returns at once instead of hanging
        // the test.
        fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        return fd;
    }
    // Each arming is kept in order and the descriptor is ignored. A disarm shows up in the list as
    // 0.
    bool armAt(int, qint64 msecs) override
    {
        armed << msecs;
        return true;
    }
    Read read(int f) override
    {
        eventfd_t value = 0;
        // Reading sets the counter back to 0. Without it the descriptor would stay readable and
        // wake the sleeper again and again.
        eventfd_read(f, &value);
        return next;
    }
    // The leading colons reach the system call; without them the name would mean this method
    // itself.
    void close(int f) override { ::close(f); }
    void fire(Read answer)
    {
        // The answer is set before the descriptor turns readable, so the read that follows finds
        // it in place.
        next = answer;
        eventfd_write(fd, 1);
    }

    bool refuse = false;
    int fd = -1;
    Read next = Read::Nothing;
    QList<qint64> armed;
};

// One fixed day in UTC, so the results do not depend on the time zone of the machine.
qint64 ms(int h, int m, int s, int milli)
{
    return QDateTime(QDate(2026, 12, 22), QTime(h, m, s, milli), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

class TestMinuteSleeper : public QObject
{
    Q_OBJECT

private slots:
    void nextMinuteStart_data();
    void nextMinuteStart();
    void wakesAtTheMomentOrAtAClockChange_data();
    void wakesAtTheMomentOrAtAClockChange();
    void cancelDisarms();
    void kernelTimerWakesOnTheWallClock();
    void plainTimerWhereTheKernelHasNone();
};

void TestMinuteSleeper::nextMinuteStart_data()
{
    QTest::addColumn<qint64>("now");
    QTest::addColumn<qint64>("next");
    QTest::newRow("within a minute") << ms(9, 0, 30, 250) << ms(9, 1, 0, 0);
    // An exact start gives the following minute, not the same moment again, so a sleeper woken on
    // time has a full minute to wait.
    QTest::newRow("at its very start") << ms(9, 0, 0, 0) << ms(9, 1, 0, 0);
    QTest::newRow("last millisecond") << ms(9, 0, 59, 999) << ms(9, 1, 0, 0);
    // Midnight is written as 23:59 plus 60,000 milliseconds, because QTime has no 24:00.
    QTest::newRow("across midnight") << ms(23, 59, 10, 0) << ms(23, 59, 0, 0) + 60000;
    // Tells rounding down from cutting off: -1 / 60000 is 0 in C++, which would put the next start
    // at 60000 instead of 0.
    QTest::newRow("before the epoch") << qint64(-1) << qint64(0);
}

void TestMinuteSleeper::nextMinuteStart()
{
    QFETCH(qint64, now);
    QFETCH(qint64, next);
    QCOMPARE(NextMinuteStart(now), next);
}

void TestMinuteSleeper::wakesAtTheMomentOrAtAClockChange_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("wakes");
    QTest::addColumn<bool>("clockChanged");
    QTest::newRow("due") << int(WallTimerSystem::Read::Expired) << 1 << false;
    QTest::newRow("clock set") << int(WallTimerSystem::Read::ClockChanged) << 1 << true;
    QTest::newRow("nothing to read") << int(WallTimerSystem::Read::Nothing) << 0 << false;
}

void TestMinuteSleeper::wakesAtTheMomentOrAtAClockChange()
{
    QFETCH(int, answer);
    QFETCH(int, wakes);
    QFETCH(bool, clockChanged);
    FakeWallTimer kernel;
    MinuteSleeper sleeper(&kernel);
    QVERIFY(sleeper.onWallClock());
    QSignalSpy woke(&sleeper, &MinuteSleeper::woke);
    sleeper.sleepUntil(ms(9, 1, 0, 5));
    // The moment is passed on unchanged, with the 5 milliseconds past the full minute still in it.
    QCOMPARE(kernel.armed, QList<qint64> { ms(9, 1, 0, 5) });
    QVERIFY(sleeper.sleeping());
    kernel.fire(WallTimerSystem::Read(answer));
    if (wakes > 0) {
        QTRY_COMPARE(woke.size(), 1);
        QCOMPARE(woke[0][0].toBool(), clockChanged);
        // One call to sleepUntil gives one waking; the sleeper does not arm itself again.
        QVERIFY(!sleeper.sleeping());
    } else {
        // A later real expiry shows the empty read was passed over.
        kernel.fire(WallTimerSystem::Read::Expired);
        QTRY_COMPARE(woke.size(), 1);
        QCOMPARE(woke[0][0].toBool(), false);
    }
}

void TestMinuteSleeper::cancelDisarms()
{
    FakeWallTimer kernel;
    MinuteSleeper sleeper(&kernel);
    sleeper.sleepUntil(ms(9, 1, 0, 5));
    sleeper.cancel();
    // The second entry, 0, is the disarming done by cancel.
    QCOMPARE(kernel.armed, (QList<qint64> { ms(9, 1, 0, 5), 0 }));
    QVERIFY(!sleeper.sleeping());
}

// The real timerfd on CLOCK_REALTIME: armed a little ahead, it wakes.
void TestMinuteSleeper::kernelTimerWakesOnTheWallClock()
{
    MinuteSleeper sleeper;
    QVERIFY(sleeper.onWallClock());
    QSignalSpy woke(&sleeper, &MinuteSleeper::woke);
    const qint64 at = QDateTime::currentMSecsSinceEpoch() + 50;
    sleeper.sleepUntil(at);
    QTRY_COMPARE(woke.size(), 1);
    // Waking late is accepted, waking before the moment is not.
    QVERIFY(QDateTime::currentMSecsSinceEpoch() >= at);
    QCOMPARE(woke[0][0].toBool(), false);
    // Disarmed, it stays quiet.
    sleeper.sleepUntil(QDateTime::currentMSecsSinceEpoch() + 60000);
    sleeper.cancel();
    QCoreApplication::processEvents();
    QCOMPARE(woke.size(), 1);
}

void TestMinuteSleeper::plainTimerWhereTheKernelHasNone()
{
    FakeWallTimer kernel;
    // Set before the sleeper is built, as the choice between the two timers is already visible
    // right after construction.
    kernel.refuse = true;
    MinuteSleeper sleeper(&kernel);
    QVERIFY(!sleeper.onWallClock());
    QSignalSpy woke(&sleeper, &MinuteSleeper::woke);
    sleeper.sleepUntil(QDateTime::currentMSecsSinceEpoch() + 20);
    // The refused timer is never armed, so the waking below comes from the plain timer. It reports
    // no clock change.
    QVERIFY(kernel.armed.isEmpty());
    QTRY_COMPARE(woke.size(), 1);
    QCOMPARE(woke[0][0].toBool(), false);
}

QTEST_GUILESS_MAIN(TestMinuteSleeper)
#include "tst_minutesleeper.moc"
