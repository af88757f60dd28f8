#pragma once

#include <QDateTime>
#include <QString>

namespace brevix
{

// Brevix.ini.Backup-<slot as two digits>.log in appDir.
QString BackupSlotPath(const QString &appDir, int slot);

// The slot of the newest backup file (by modification time) among the first
// ringSize slots in appDir, or -1 when there is none.
int NewestBackupSlot(const QString &appDir, int ringSize);

// The slot the next backup goes into: the one after the newest backup on
// disk (after lastBackup while the ring holds none), unless that one holds a
// backup made after knownModifiedNs (the modification time of the Brevix.ini
// this copy last read or wrote: such a backup may hold a version another
// computer set aside); then a free slot of the ring. -1 when no slot may take it.
int NextBackupSlot(const QString &appDir, int ringSize, qint64 knownModifiedNs, int lastBackup);

// A free name beside the NotePad for a version that no slot of the ring may
// take: Brevix.ini.Changed-<yyyyMMdd-HHmmss>[-N].log.
QString FreeSideName(const QString &appDir, const QDateTime &now);

// Where a version set aside goes: a slot of the ring, or a name of its own.
struct RingPlace {
    QString path;
    int slot = -1; // -1: a name of its own
};
RingPlace NextRingPlace(const QString &appDir, int ringSize, qint64 knownModifiedNs, int lastBackup,
    const QDateTime &now);

// Moves the file at from to place (a slot's backup there gives way, under
// a name of its own that discarded names, to be deleted by the caller) and
// makes it the newest file of the ring by its modification time, so that the
// ring goes on after it. False, with the reason, when the file stayed at from.
bool MoveIntoRing(const QString &from, const RingPlace &place, const QString &appDir, int ringSize,
    const QString &discarded, QString *error = nullptr);

} // namespace brevix
