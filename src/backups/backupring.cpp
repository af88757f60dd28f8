#include "backupring.h"

#include "notepad/sidefiles.h"
#include "platform/codepage.h"
#include "platform/filesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace brevix
{

namespace
{
// The ring's files, matched as the desktop the program comes from does (case
// does not count), and the side files: the conflict copies of the sync
// engines and the versions Brevix set aside under names of their own.
QFileInfoList matchingFiles(const QString &dir)
{
    QFileInfoList files
        = QDir(dir).entryInfoList({ BackupNamePattern }, QDir::Files | QDir::NoDotAndDotDot);
    for (const SideFile &f : SideFilesIn(dir))
        files << QFileInfo(QDir(dir).filePath(f.fileName));
    return files;
}
} // namespace

QString BackupEntry(const QDateTime &lastModified, const QString &fileName)
{
    return QLatin1Char(' ') + lastModified.toString(QStringLiteral("yyyy/MM/dd"))
        + QStringLiteral("  ") + lastModified.toString(QStringLiteral("HH:mm:ss"))
        + QStringLiteral("    ") + fileName;
}

QString BackupEntryFileName(const QString &entry)
{
    return entry.mid(BackupEntryNameStart);
}

QStringList ListBackups(const QString &dir)
{
    QStringList entries;
    for (const QFileInfo &file : matchingFiles(dir))
        entries << BackupEntry(file.lastModified(), file.fileName());
    std::sort(entries.begin(), entries.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return entries;
}

bool AnyBackupExists(const QString &dir)
{
    return !matchingFiles(dir).isEmpty();
}

std::optional<QString> ReadBackupText(const QString &path)
{
    // Only a regular file, up to its size: a FIFO or a device in a backup's
    // name would hold or never end the view.
    const FileImage file = ReadRegularFile(path);
    if (!file.read)
        return std::nullopt;
    return BackupText(file.bytes);
}

QString BackupText(QByteArrayView bytes)
{
    return DecodeFileText(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace brevix
