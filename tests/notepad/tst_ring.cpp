/*
 * Tests which slot of the backup ring the next save gets, on real files in a temporary folder
 * whose modification times are set by hand. One test runs a table of rings through NextBackupSlot
 * and NextRingPlace, which must agree. The other moves a file into an occupied slot and then asks
 * which slot is the newest and which comes next. File times are nanoseconds since the epoch.
 */
#include "notepad/ring.h"
#include "platform/filesystem.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace brevix;

class TestRing : public QObject
{
    Q_OBJECT

private slots:
    void nextSlot_data();
    void nextSlot();
    void movedInBecomesTheNewest();
};

namespace
{
constexpr qint64 Minute = 60LL * 1000000000;
}

// Ages of the slots' backups in minutes before the file this copy knows
// (negative: made after it); -1000 for none.
void TestRing::nextSlot_data()
{
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<int>("lastBackup");
    QTest::addColumn<int>("slot");
    constexpr int None = -1000;
    QTest::newRow("empty ring: after LastBackup") << QList<int> { None, None, None } << 1 << 2;
    // Slot 1, 10 minutes old, is the newest, so slot 2 is next; LastBackup 0 alone would have
    // given slot 1.
    QTest::newRow("after the newest, whatever LastBackup says")
        << QList<int> { 30, 10, 20 } << 0 << 2;
    QTest::newRow("wraps round") << QList<int> { 30, 20, 10 } << 0 << 0;
    QTest::newRow("a free slot after the newest") << QList<int> { 10, None, 20 } << 2 << 1;
    // Slot 0, made 5 minutes after the known file, is the newest. Slot 1 after it is newer than
    // that file too and must not be overwritten, so the free slot 2 is taken.
    QTest::newRow("the next is newer than the file known: a free one")
        << QList<int> { -5, -1, None, 40 } << 0 << 2;
    QTest::newRow("all newer than the file known: none") << QList<int> { -5, -1, -3 } << 0 << -1;
    QTest::newRow("one slot") << QList<int> { 10 } << 0 << 0;
}

void TestRing::nextSlot()
{
    QFETCH(QList<int>, ages);
    QFETCH(int, lastBackup);
    QFETCH(int, slot);
    QTemporaryDir dir;
    const QString appDir = dir.path() + u'/';
    const qint64 known = QDateTime::currentMSecsSinceEpoch() * 1000000;
    for (int s = 0; s < ages.size(); ++s) {
        if (ages[s] == -1000)
            continue;
        QVERIFY(test::WriteBytes(BackupSlotPath(appDir, s), "backup"));
        // An age of -5 puts the backup 5 minutes after the known file.
        QVERIFY(SetModifiedNs(BackupSlotPath(appDir, s), known - ages[s] * Minute));
    }
    QCOMPARE(NextBackupSlot(appDir, int(ages.size()), known, lastBackup), slot);
    // The fixed date makes the name predictable that is used when no slot can be taken (-1).
    const RingPlace place = NextRingPlace(
        appDir, int(ages.size()), known, lastBackup, QDateTime(QDate(2027, 1, 3), QTime(10, 1, 7)));
    QCOMPARE(place.slot, slot);
    QCOMPARE(QFileInfo(place.path).fileName(),
        slot >= 0 ? QFileInfo(BackupSlotPath(appDir, slot)).fileName()
                  : QStringLiteral("Brevix.ini.Changed-20270103-100107.log"));
}

// A version older than the ring's newest backup (another computer's clock,
// a copy set aside later) still becomes its newest: the ring goes on after it.
void TestRing::movedInBecomesTheNewest()
{
    QTemporaryDir dir;
    const QString appDir = dir.path() + u'/';
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000000;
    QVERIFY(test::WriteBytes(BackupSlotPath(appDir, 0), "newest"));
    QVERIFY(SetModifiedNs(BackupSlotPath(appDir, 0), now));
    QVERIFY(test::WriteBytes(BackupSlotPath(appDir, 1), "oldest"));
    QVERIFY(SetModifiedNs(BackupSlotPath(appDir, 1), now - 10 * Minute));
    const QString old = appDir + QStringLiteral("old version");
    QVERIFY(test::WriteBytes(old, "written an hour ago"));
    QVERIFY(SetModifiedNs(old, now - 60 * Minute));
    const QString discarded = appDir + QStringLiteral("discarded");
    QVERIFY(MoveIntoRing(old, { BackupSlotPath(appDir, 1), 1 }, appDir, 3, discarded));
    QVERIFY(!QFile::exists(old));
    QCOMPARE(test::ReadBytes(BackupSlotPath(appDir, 1)), QByteArray("written an hour ago"));
    QCOMPARE(test::ReadBytes(discarded), QByteArray("oldest"));
    // Slot 0 carries the time now; had the moved file kept its hour-old time, slot 0 would still
    // be the newest.
    QCOMPARE(NewestBackupSlot(appDir, 3), 1);
    QCOMPARE(NextBackupSlot(appDir, 3, now + Minute, 0), 2);
}

QTEST_GUILESS_MAIN(TestRing)
#include "tst_ring.moc"
