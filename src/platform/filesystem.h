#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <thread>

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
// What a path that is there but no regular file is, once its links are followed.
enum class SpecialKind { Folder, NamedPipe, Device, Socket, Unknown };
SpecialKind SpecialKindOf(const QString &path);

// Opens file (its name set) for reading when it names a regular file,
// directly or through links. A FIFO, device, socket or directory is never
// opened: opening or reading one could wait for ever or never end. A file
// that exists but cannot be opened (permissions, an I/O error) is Failed,
// with the system's reason in error; a link whose target is missing is
// DanglingLink, with the target it names in error.
enum class OpenOutcome { Opened, Missing, DanglingLink, NotRegular, Failed };
OpenOutcome OpenRegularFile(QFile &file, QString *error = nullptr);

// What tells one version of a file from another: which file it is (device and
// inode), its size, modification time and change time (which an edit in place
// moves even where it keeps the size and puts the modification time back),
// found through links.
struct FileIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileIdentity &) const = default;
    // The same file (device and inode), whatever was done to it since.
    bool sameFile(const FileIdentity &o) const
    {
        return exists && o.exists && device == o.device && inode == o.inode;
    }
};
FileIdentity IdentityOf(const QString &path);
FileIdentity IdentityOfHandle(int handle);
// The identity of path itself, a link not followed.
FileIdentity IdentityOfName(const QString &path);

// Sets the modification time of path (nanoseconds since the epoch); false on failure.
bool SetModifiedNs(const QString &path, qint64 ns);

// The permissions for a new version of a file that had `oldMode` (-1 when
// there was none): read and write for the owner; for the others at most what
// both the old file and the umask allow. Never execute or special bits.
int OrdinaryFileMode(int oldMode);
// The permission bits of path (through links), -1 when it does not exist.
int FileModeOf(const QString &path);
// Gives an open file the permission bits mode; false on failure.
bool SetFileMode(int handle, int mode);

// Reads an open file up to `size` bytes, its size when opened, so a file that
// grows meanwhile is not followed. False on a read error, or when the memory
// for `size` bytes cannot be had.
bool ReadUpTo(QFile &file, qint64 size, QByteArray &bytes);
// The same into `to`, room for `size` bytes: how many were read, -1 on an error.
qint64 ReadInto(QFile &file, char *to, qint64 size);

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

// Memory for many megabytes of bytes that are written once, in order, given
// back to the system whole when released; null when the system has not that
// much to give. Of ordinary pages: large ones come from memory the system
// has not handed out before and are cleared whole, several times slower on
// first use (64 MiB read into them: 145 ms, into ordinary pages: 30 ms).
// Pages never written cost nothing.
std::shared_ptr<char> AllocateBulk(qsizetype size);

// The memory the system can give this program now, in bytes (its physical
// memory where it does not tell).
qint64 AvailableMemory();

// The bytes of an open regular file, `size` of them, mapped from the
// system's own copy of the file rather than read into memory of this
// program's: no copy and no fresh memory. Another program that opened the
// file for writing or cut it short would change what the mapping shows, or
// take it away (a fault on reading it); a read lease on the file keeps that
// from happening unseen. The system holds such a program back and tells this
// one, which then makes every mapped page a copy of its own before it lets
// the other go on. Null where the file or its file system allows no lease
// (another program has it open for writing, it is not this user's, a
// network file system): the caller reads it instead. size is what the file
// holds once the lease is taken.
std::shared_ptr<const char> MapFileForReading(int handle, qint64 &size);

// Flushes a written file to the disk before it replaces the old one.
bool SyncToDisk(int handle);

// Starts writing the file's pages from `from` on to the disk without waiting
// for them, so that the final sync has little left to wait for. Does nothing
// where the system has no such call (the final sync then does it all).
void StartWriteback(int handle, qint64 from);

// Gives the file at path the second name `extra` (a hard link), replacing
// whatever had that name; false where links are impossible.
bool AddHardLink(const QString &path, const QString &extra);

// Renames from to to, replacing a file of that name; false when it failed
// (from missing included).
bool RenameReplacing(const QString &from, const QString &to);
// Renames from to to only while no file, folder or link has that name; false
// when it failed, with the system's reason in error.
bool RenameKeeping(const QString &from, const QString &to, QString *error = nullptr);

// Swaps the files of two names in one step: each name then holds what the
// other held. Unsupported where the system or the file system has no such
// step (the caller then checks and renames instead).
enum class ExchangeOutcome { Exchanged, Unsupported, Failed };
ExchangeOutcome ExchangeFiles(const QString &a, const QString &b, QString *error = nullptr);

// Moves from to to, replacing a file of that name: a rename, or where the two
// lie on different file systems a copy that keeps the modification time, then
// from removed. False, with the reason, when to does not hold the file.
bool MoveReplacing(const QString &from, const QString &to, QString *error = nullptr);

// Creates path for writing (and reading back), failing when anything has
// that name already; handle -1 and the reason on failure. The caller closes
// the handle.
int CreateNewFile(const QString &path, int mode, QString *error = nullptr);

// Deletes files on a thread of its own: freeing a large file takes the system
// tens of milliseconds, which nobody needs to wait for. Other file work that
// nobody waits for runs there too, one job after the other; starting one
// never waits for those before it.
class BackgroundDeletion
{
public:
    BackgroundDeletion() = default;
    BackgroundDeletion(const BackgroundDeletion &) = delete;
    BackgroundDeletion &operator=(const BackgroundDeletion &) = delete;
    ~BackgroundDeletion();
    // Deletes paths (missing ones are no error): their names at once, their
    // files' space after the jobs before.
    void start(QStringList paths);
    // Runs job once the jobs before it are done.
    void run(std::function<void()> job);
    // Returns once every deletion and job started has been done.
    void wait();

private:
    std::thread m_thread;
};

} // namespace brevix
