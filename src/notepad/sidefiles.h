#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace brevix
{

// A copy of the NotePad that a sync engine, or Brevix itself, left beside
// Brevix.ini: a version that may hold changes the NotePad lacks.
enum class SideFileKind {
    Syncthing, // Brevix.sync-conflict-<yyyymmdd>-<hhmmss>-<device>.ini
    Nextcloud, // Brevix (conflicted copy <yyyy-mm-dd> <hhmmss>).ini, ownCloud's too
    Dropbox, // Brevix (<host>'s conflicted copy <yyyy-mm-dd>).ini
    Brevix, // Brevix.ini.Changed-<yyyymmdd>-<hhmmss>.log, a version Brevix set aside
};

struct SideFile {
    QString fileName;
    SideFileKind kind = SideFileKind::Brevix;
    QDateTime when; // the engine's date (and time, where it gives one), local time
    bool timeKnown = false; // when carries a time of day, not only a date
    QString device; // the device or computer the engine names, when it does
};

// What the name of a file in the NotePad's folder says, when it is a side file.
std::optional<SideFile> SideFileOf(const QString &fileName);
// Every regular file of dir that is a side file, in the order of their names.
QList<SideFile> SideFilesIn(const QString &dir);

// Who left the file, when, and for which device, as the notes that offer it
// name them: "Syncthing, 2027/01/03 10:01:07, Device 64RX7YA".
QString SideFileOrigin(const SideFile &file);

} // namespace brevix
