#pragma once

#include <QString>
#include <QtGlobal>

namespace brevix
{

struct FileResult {
    bool ok = true;
    bool sourceMissing = false; // the file to keep did not exist
    QString error; // the system's description of the failure
};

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
