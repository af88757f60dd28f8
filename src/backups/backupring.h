#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevix
{

// The names the backup ring gives its files, each "?" one character; files of
// slots that have left the ring still match.
inline const QString BackupNamePattern = QStringLiteral("Brevix.ini.Backup-??.log");

// A list entry: " YYYY/MM/DD  HH:MM:SS    " and the file name. The fixed-width
// date and time lead, so sorting the entries as text sorts them by age.
constexpr int BackupEntryNameStart = 25;
QString BackupEntry(const QDateTime &lastModified, const QString &fileName);
QString BackupEntryFileName(const QString &entry);

// The entries of every file in dir that matches the pattern, and of every
// side file there (sidefiles.h), oldest first; equal times follow their file
// names.
QStringList ListBackups(const QString &dir);
bool AnyBackupExists(const QString &dir);

// The whole text of a backup file as the file view shows it, with plain line
// breaks; nothing when the file cannot be read.
std::optional<QString> ReadBackupText(const QString &path);
// The same of a backup's bytes, read already.
QString BackupText(QByteArrayView bytes);

} // namespace brevix
