#include "ring.h"

#include "platform/filesystem.h"

#include <QFileInfo>

#include <algorithm>

namespace brevix
{

QString BackupSlotPath(const QString &appDir, int slot)
{
    return appDir + QStringLiteral("Brevix.ini.Backup-")
        + QString::number(slot).rightJustified(2, u'0') + QStringLiteral(".log");
}

namespace
{
// The modification time of each slot's backup, -1 where there is none.
QList<qint64> slotTimes(const QString &appDir, int ringSize)
{
    QList<qint64> times;
    for (int slot = 0; slot < ringSize; ++slot) {
        const QString path = BackupSlotPath(appDir, slot);
        times << (KindOfFile(path) == FileKind::Regular ? IdentityOf(path).modifiedNs : -1);
    }
    return times;
}

int newestOf(const QList<qint64> &times)
{
    int newest = -1;
    for (int slot = 0; slot < times.size(); ++slot)
        if (times[slot] >= 0 && (newest < 0 || times[slot] > times[newest]))
            newest = slot;
    return newest;
}
} // namespace

int NewestBackupSlot(const QString &appDir, int ringSize)
{
    return newestOf(slotTimes(appDir, ringSize));
}

int NextBackupSlot(const QString &appDir, int ringSize, qint64 knownModifiedNs, int lastBackup)
{
    if (ringSize <= 0)
        return -1;
    const QList<qint64> times = slotTimes(appDir, ringSize);
    const int newest = newestOf(times);
    const int next = ((newest < 0 ? lastBackup : newest) + 1) % ringSize;
    const auto takes = [&](int slot) {
        // Only a backup file gives way, never a folder or a FIFO in its name.
        if (times[slot] < 0)
            return !QFileInfo::exists(BackupSlotPath(appDir, slot))
                && !QFileInfo(BackupSlotPath(appDir, slot)).isSymLink();
        return times[slot] <= knownModifiedNs;
    };
    if (takes(next))
        return next;
    for (int i = 1; i < ringSize; ++i) {
        const int slot = (next + i) % ringSize;
        if (times[slot] < 0 && takes(slot))
            return slot;
    }
    return -1;
}

QString FreeSideName(const QString &appDir, const QDateTime &now)
{
    const QString stem = appDir + QStringLiteral("Brevix.ini.Changed-")
        + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem + QStringLiteral(".log");
    for (int i = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++i)
        name = stem + QLatin1Char('-') + QString::number(i) + QStringLiteral(".log");
    return name;
}

RingPlace NextRingPlace(const QString &appDir, int ringSize, qint64 knownModifiedNs, int lastBackup,
    const QDateTime &now)
{
    const int slot = NextBackupSlot(appDir, ringSize, knownModifiedNs, lastBackup);
    if (slot < 0)
        return { FreeSideName(appDir, now), -1 };
    return { BackupSlotPath(appDir, slot), slot };
}

bool MoveIntoRing(const QString &from, const RingPlace &place, const QString &appDir, int ringSize,
    const QString &discarded, QString *error)
{
    // The slot's old backup gives way under a name of its own: freeing a
    // large file is left to the caller's deletion after the save.
    const bool gaveWay = place.slot >= 0 && KindOfFile(place.path) == FileKind::Regular
        && RenameReplacing(place.path, discarded);
    if (place.slot < 0) {
        if (!RenameKeeping(from, place.path, error))
            return false;
    } else if (!MoveReplacing(from, place.path, error)) {
        // The slot keeps its backup: nothing took its place.
        if (gaveWay && !QFileInfo::exists(place.path))
            RenameKeeping(discarded, place.path);
        return false;
    }
    if (place.slot < 0)
        return true;
    // A version written before the ring's newest backup (another computer's
    // clock, a copy that waited) still counts as the newest: otherwise the
    // next save would take its slot again.
    qint64 newest = -1;
    for (int slot = 0; slot < ringSize; ++slot)
        if (slot != place.slot && KindOfFile(BackupSlotPath(appDir, slot)) == FileKind::Regular)
            newest = std::max(newest, IdentityOf(BackupSlotPath(appDir, slot)).modifiedNs);
    if (IdentityOf(place.path).modifiedNs <= newest)
        SetModifiedNs(place.path, newest + 1000000);
    return true;
}

} // namespace brevix
