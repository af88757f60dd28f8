#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QFile;

namespace brevix
{

struct FileResult {
    bool ok = true;
    bool sourceMissing = false; // the file to keep did not exist
    QString error; // the system's description of the failure
};

// What a path names once its links are followed, found without opening it.
enum class FileKind { Missing, Regular, Other };
FileKind KindOfFile(const QString &path);

// Opens file (its name set) for reading when it names a regular file,
// directly or through links. A FIFO, device, socket or directory is never
// opened: opening or reading one could wait for ever or never end.
enum class OpenOutcome { Opened, Missing, NotRegular, Failed };
OpenOutcome OpenRegularFile(QFile &file, QString *error = nullptr);

// Reads an open file up to `size` bytes, its size when opened, so a file that
// grows meanwhile is not followed. False on a read error.
bool ReadUpTo(QFile &file, qint64 size, QByteArray &bytes);

// A regular file read whole as above; bytes are set only when Opened.
struct FileImage {
    OpenOutcome outcome = OpenOutcome::Missing;
    bool read = false; // opened and read without an error
    QByteArray bytes;
};
FileImage ReadRegularFile(const QString &path);

// The file a save of path writes: the final target of a link that leads to a
// regular file (the link stays a link), otherwise path itself.
QString SaveTargetOf(const QString &path);

// Makes target a second name of source (a hard link) or, where the file system
// has none, a copy that keeps source's modification time. Target must not exist.
FileResult KeepFileAs(const QString &source, const QString &target);

// Tells the system that the pages of a read-only file mapping up to `length`
// bytes from `base` are not needed any more (they are read again on access).
void ReleaseMappedPages(const uchar *base, qint64 length);

// Flushes a written file to the disk before it replaces the old one.
bool SyncToDisk(int handle);

// Deletes the files and links named "~*.tmp" right in `folder`: never a
// link's target, never a sub-folder.
void CleanTempFiles(const QString &folder);

} // namespace brevix
