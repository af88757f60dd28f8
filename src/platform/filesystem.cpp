/*
 * Puts the file operations behind loading, saving and replacing files behind one set of functions,
 * with Windows, POSIX and Linux branches chosen at compile time. A whole read goes from
 * OpenRegularFile, which settles what the name stands for, to ReadUpTo and ReadInto, which bound
 * it by the size and the memory at hand. Replacing a file rests on renames, with hard links and
 * copyKeepingTime to keep or carry over an old one. MapFileForReading, LeaseBroken and EndMapping
 * share the fixed table LeasedMappings and pass each slot between threads and the signal handler
 * by atomic changes of its state. BackgroundDeletion chains its jobs, each thread joining the one
 * before it.
 */
#include "filesystem.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brevix
{

namespace
{
// QFile::copy refuses a target that exists, so callers clear the name first or require it to be
// free. The time is set afterwards on a best-effort basis: a copy whose time cannot be set still
// counts as a success.
FileResult copyKeepingTime(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.exists())
        return { false, true, QObject::tr("The file does not exist.") };
    if (!in.copy(target))
        return { false, false, in.errorString() };
    QFile out(target);
    if (out.open(QIODevice::ReadWrite))
        out.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    return {};
}
} // namespace

FileKind KindOfFile(const QString &path)
{
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (!info.exists())
        return FileKind::Missing;
    return info.isFile() ? FileKind::Regular : FileKind::Other;
#else
    struct stat st;
    // Any failure of stat gives Missing, not just an absent name; a path below a folder that may
    // not be searched gets the same answer.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileKind::Missing;
    return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
#endif
}

// Meant to be asked after KindOfFile said Other. A regular file and a path that cannot be examined
// both come out as Unknown, so the answer alone does not tell that something is there.
SpecialKind SpecialKindOf(const QString &path)
{
#ifdef Q_OS_WIN
    return QFileInfo(path).isDir() ? SpecialKind::Folder : SpecialKind::Unknown;
#else
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return SpecialKind::Unknown;
    if (S_ISDIR(st.st_mode))
        return SpecialKind::Folder;
    if (S_ISFIFO(st.st_mode))
        return SpecialKind::NamedPipe;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return SpecialKind::Device;
    if (S_ISSOCK(st.st_mode))
        return SpecialKind::Socket;
    return SpecialKind::Unknown;
#endif
}

// Works in three steps: stat the name, open it without blocking, then fstat the handle. The first
// keeps devices and FIFOs from being opened, and the last confirms what was really opened, since
// the name can change hands in between. On success file owns the descriptor and closes it.
OpenOutcome OpenRegularFile(QFile &file, QString *error)
{
#ifdef Q_OS_WIN
    const FileKind kind = KindOfFile(file.fileName());
    if (kind != FileKind::Regular)
        return kind == FileKind::Missing ? OpenOutcome::Missing : OpenOutcome::NotRegular;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return OpenOutcome::Failed;
    }
    return OpenOutcome::Opened;
#else
    const QByteArray name = QFile::encodeName(file.fileName());
    const auto failed = [error](int err) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(err));
        return OpenOutcome::Failed;
    };
    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        // Kept at once, because the lstat below may overwrite errno.
        const int err = errno;
        if (err != ENOENT)
            return failed(err);
        struct stat link;
        // stat follows links and lstat does not, so a name that only lstat finds is a link leading
        // nowhere. The error text then carries the link's target instead of a system message.
        if (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
            if (error)
                *error = QFileInfo(file.fileName()).symLinkTarget();
            return OpenOutcome::DanglingLink;
        }
        return OpenOutcome::Missing;
    }
    if (!S_ISREG(st.st_mode))
        return OpenOutcome::NotRegular;
    // Without waiting, in case the name was given to a FIFO after the check.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // The name was there for stat, so ENOENT here means that it vanished in between, which is
        // reported like any missing file.
        return err == ENOENT ? OpenOutcome::Missing : failed(err);
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return OpenOutcome::NotRegular;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The descriptor passes to file only when this succeeds; until then every way out has to close
    // it here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = file.errorString();
        return OpenOutcome::Failed;
    }
    return OpenOutcome::Opened;
#endif
}

#ifndef Q_OS_WIN
namespace
{
FileIdentity identityFrom(const struct stat &st)
{
    // Seconds and nanoseconds are joined into one number: 2 s and 5 ns become 2000000005. The
    // order of the values must follow the fields of FileIdentity.
    return { true, quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
        qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
        qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec };
}

int currentUmask()
{
    // The umask can only be read by setting it; put straight back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return int(mask);
}
} // namespace
#endif

FileIdentity IdentityOf(const QString &path)
{
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // Device, inode and change time stay 0 here, so two versions are told apart by size and
    // modification time alone. The time has millisecond steps, scaled to nanoseconds.
    return { true, 0, 0, info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000 };
#else
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return identityFrom(st);
#endif
}

FileIdentity IdentityOfName(const QString &path)
{
#ifdef Q_OS_WIN
    return IdentityOf(path);
#else
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return identityFrom(st);
#endif
}

bool SetModifiedNs(const QString &path, qint64 ns)
{
#ifdef Q_OS_WIN
    QFile f(path);
    return f.open(QIODevice::ReadWrite)
        && f.setFileTime(
            QDateTime::fromMSecsSinceEpoch(ns / 1000000), QFileDevice::FileModificationTime);
#else
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is; utimensat takes both times, and a plain 0 would set it to
    // the epoch.
    times[0].tv_nsec = UTIME_OMIT;
    // Splits the nanoseconds again, the reverse of identityFrom: 2000000005 gives 2 s and 5 ns.
    times[1].tv_sec = time_t(ns / 1000000000);
    times[1].tv_nsec = long(ns % 1000000000);
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
#endif
}

FileIdentity IdentityOfHandle(int handle)
{
#ifdef Q_OS_WIN
    Q_UNUSED(handle)
    return {};
#else
    struct stat st;
    if (handle < 0 || ::fstat(handle, &st) != 0)
        return {};
    return identityFrom(st);
#endif
}

int OrdinaryFileMode(int oldMode)
{
#ifdef Q_OS_WIN
    Q_UNUSED(oldMode)
    return 0600;
#else
    // With a umask of 022 allowed is 0644. No old file (-1) gives 0644; an old 0755 gives 0600 |
    // 0044 = 0644, the execute bits dropped; an old 0600 stays 0600, as the umask alone never
    // widens what the old file granted to others.
    const int allowed = 0666 & ~currentUmask();
    if (oldMode < 0)
        return allowed | 0600;
    return 0600 | (oldMode & allowed & 0066);
#endif
}

int FileModeOf(const QString &path)
{
#ifdef Q_OS_WIN
    return QFileInfo::exists(path) ? 0600 : -1;
#else
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // Cuts off the file type that st_mode also holds but keeps the set-user, set-group and sticky
    // bits. The -1 above can go straight into OrdinaryFileMode, where it stands for no old file.
    return int(st.st_mode & 07777);
#endif
}

bool SetFileMode(int handle, int mode)
{
#ifdef Q_OS_WIN
    Q_UNUSED(handle)
    Q_UNUSED(mode)
    return true;
#else
    // fchmod sets the bits exactly as given, whereas the mode passed to CreateNewFile is cut down
    // by the umask.
    return handle >= 0 && ::fchmod(handle, mode_t(mode)) == 0;
#endif
}

qint64 ReadInto(QFile &file, char *to, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        // One read may give fewer bytes than asked for, hence the loop. An error after some bytes
        // still returns -1, so a partial count is never mistaken for a file that ended early.
        const qint64 n = file.read(to + done, size - done);
        if (n < 0)
            return -1;
        if (n == 0)
            break; // shorter now than when opened
        done += n;
    }
    return done;
}

bool ReadUpTo(QFile &file, qint64 size, QByteArray &bytes)
{
    bytes.clear();
    // An empty file is a success with empty bytes, not an error.
    if (size <= 0)
        return true;
    // More than the memory there is cannot be read whole.
    if (size > AvailableMemory())
        return false;
    try {
        bytes.resize(qsizetype(size));
    } catch (const std::bad_alloc &) {
        return false;
    }
    const qint64 done = ReadInto(file, bytes.data(), size);
    if (done < 0)
        return false;
    // Drops the unfilled tail when the file became shorter: resized to 100 with 60 read, 60 bytes
    // remain.
    bytes.truncate(qsizetype(done));
    return true;
}

FileImage ReadRegularFile(const QString &path)
{
    FileImage image;
    QFile file(path);
    image.outcome = OpenRegularFile(file);
    // The size is asked after the open, so it belongs to the file that was opened, not to whatever
    // the name leads to by then.
    if (image.outcome == OpenOutcome::Opened)
        image.read = ReadUpTo(file, file.size(), image.bytes);
    return image;
}

QString SaveTargetOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    // Empty when the link leads nowhere. Such a link, or one to a folder or device, gives path
    // back unchanged.
    const QString target = info.canonicalFilePath();
    return !target.isEmpty() && KindOfFile(target) == FileKind::Regular ? target : path;
}

FileResult KeepFileAs(const QString &source, const QString &target)
{
#ifdef Q_OS_WIN
    if (CreateHardLinkW(reinterpret_cast<LPCWSTR>(target.utf16()),
            reinterpret_cast<LPCWSTR>(source.utf16()), nullptr))
        return {};
    const DWORD err = GetLastError();
    if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND)
        return { false, true, QObject::tr("The file does not exist.") };
    return copyKeepingTime(source, target);
#else
    const QByteArray src = QFile::encodeName(source);
    const QByteArray dst = QFile::encodeName(target);
    // The file itself, never a link standing in its place.
    if (::linkat(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), AT_SYMLINK_FOLLOW) == 0)
        return {};
    // Saved before QFileInfo::exists below can change errno.
    const int err = errno;
    // ENOENT can also mean that the target's folder is missing, so the source is looked up again
    // before it is reported as the missing one.
    if (err == ENOENT && !QFileInfo::exists(source))
        return { false, true, QString::fromLocal8Bit(std::strerror(err)) };
    // File systems without hard links get a copy instead.
    if (err == EPERM || err == EXDEV || err == EOPNOTSUPP || err == EMLINK) {
        // EPERM has two meanings: the file system has no hard links, or the system refuses a link
        // to this particular file. So a copy is tried for it only when the source is writable, and
        // if that copy fails the link's own error is reported. For the other three codes the
        // result of the copy is final.
        if (err != EPERM || QFileInfo(source).isWritable()) {
            FileResult copied = copyKeepingTime(source, target);
            if (copied.ok || err != EPERM)
                return copied;
        }
    }
    return { false, false, QString::fromLocal8Bit(std::strerror(err)) };
#endif
}

std::shared_ptr<char> AllocateBulk(qsizetype size)
{
    // At least one byte, since mmap rejects a length of 0; a request for nothing thus still gives
    // a pointer that is not null.
    const auto bytes = size_t(std::max<qsizetype>(size, 1));
#ifdef Q_OS_LINUX
    void *block
        = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block != MAP_FAILED) {
        // The deleter carries the length, because munmap needs it and the pointer does not know
        // it.
        return std::shared_ptr<char>(
            static_cast<char *>(block), [bytes](char *p) { ::munmap(p, bytes); });
    }
#endif
    char *held = new (std::nothrow) char[bytes];
    if (!held)
        return {};
    return std::shared_ptr<char>(held, std::default_delete<char[]>());
}

qint64 AvailableMemory()
{
#ifdef Q_OS_LINUX
    QFile info(QStringLiteral("/proc/meminfo"));
    if (info.open(QIODevice::ReadOnly)) {
        // The value follows the 13 characters of the label and is in units of 1024 bytes:
        // "MemAvailable:  2048 kB" gives 2048 * 1024 = 2097152. Without such a line the physical
        // memory below is used.
        for (const QByteArray &line : info.readAll().split('\n'))
            if (line.startsWith("MemAvailable:"))
                return line.mid(13).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
#endif
#ifdef Q_OS_WIN
    MEMORYSTATUSEX status {};
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status))
        return qint64(status.ullAvailPhys);
    return std::numeric_limits<qint64>::max();
#else
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // An unknown amount becomes the largest number, so the check in ReadUpTo lets the read go
    // ahead and the allocation decides.
    if (pages <= 0 || pageSize <= 0)
        return std::numeric_limits<qint64>::max();
    return qint64(pages) * pageSize;
#endif
}

#ifdef Q_OS_LINUX
namespace
{
// A mapping under a read lease. Its state changes by atomic steps, so that
// the signal that tells of a broken lease (on any thread, at any moment)
// and the code that makes or ends the mapping never work on it at once.
enum MappingState : int {
    Free,
    SettingUp, // the lease is taken, the mapping not yet made
    BrokenWhileSettingUp, // the lease broke meanwhile: the set-up copies
    Mapped,
    Copying, // the signal makes the pages copies of their own
    Copied, // the pages are this program's own; the lease is let go
    Ending // the mapping is being undone
};

// base and length are plain fields: the thread that sets up or ends the mapping writes them, and
// the handler reads them only after it has moved state from Mapped to Copying. Keep to that order
// when adding a state.
struct LeasedMapping {
    std::atomic<int> state { Free };
    std::atomic<int> handle { -1 };
    char *base = nullptr;
    size_t length = 0;
};

// A fixed table lets the signal handler search it without locks or allocation. When all slots are
// taken, MapFileForReading returns null and the caller reads the file instead.
constexpr int MaxLeasedMappings = 64;
LeasedMapping LeasedMappings[MaxLeasedMappings];

// The mapped bytes copied into memory of this program's, put in the
// mapping's place at the same addresses: nothing done to the file can change
// or take them away any more (written pages of a file's mapping would not
// do, as cutting the file short takes them too).
bool KeepOwnCopy(char *base, size_t length)
{
    // Writable only while it is filled, then made read-only like the mapping it replaces.
    void *copy
        = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED)
        return false;
    std::memcpy(copy, base, length);
    ::mprotect(copy, length, PROT_READ);
    // Moving the pages onto base replaces the old mapping there, so pointers that readers already
    // hold stay valid.
    if (::mremap(copy, length, length, MREMAP_MAYMOVE | MREMAP_FIXED, base) == MAP_FAILED) {
        ::munmap(copy, length);
        return false;
    }
    return true;
}

// Runs as a signal handler, on whichever thread the system picks, so it keeps to atomics, memory
// copying and direct system calls. errno is restored on the way out, because the interrupted code
// may be just about to read it.
void LeaseBroken(int, siginfo_t *info, void *)
{
    const int saved = errno;
    const int handle = info->si_fd;
    for (LeasedMapping &m : LeasedMappings) {
        if (m.handle.load() != handle)
            continue;
        // A failed exchange writes the state it found into expected, which the else branch below
        // relies on.
        int expected = Mapped;
        if (m.state.compare_exchange_strong(expected, Copying)) {
            // Without memory for the copy, the other program waits for as
            // long as the system lets a lease hold it.
            if (KeepOwnCopy(m.base, m.length)) {
                ::fcntl(handle, F_SETLEASE, F_UNLCK);
                // Stored after the lease is released: once the state is Copied, EndMapping may
                // close the handle, and its number could then belong to another file.
                m.state.store(Copied);
            } else {
                // Back to Mapped, so that an EndMapping waiting on another thread can go on.
                m.state.store(Mapped);
            }
        } else if (expected == SettingUp) {
            // The set-up thread notices this when its own step from SettingUp to Mapped fails, and
            // makes the copy itself.
            m.state.compare_exchange_strong(expected, BrokenWhileSettingUp);
        }
        errno = saved;
        return;
    }
    errno = saved;
}

int LeaseSignal()
{
    // Installed once for the whole process, on the first call. A failure is remembered as -1, and
    // every later mapping request then returns null.
    static const int signal = [] {
        // Real-time signals are queued instead of merged, so two leases broken together are both
        // reported. No other part of the process may use this number.
        const int s = SIGRTMIN + 6;
        struct sigaction action {
        };
        action.sa_sigaction = LeaseBroken;
        // SA_SIGINFO delivers the descriptor that LeaseBroken looks up; SA_RESTART lets many
        // interrupted system calls resume instead of failing with EINTR.
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        return ::sigaction(s, &action, nullptr) == 0 ? s : -1;
    }();
    return signal;
}

void EndMapping(LeasedMapping &m)
{
    // Wait for a copy under way (on another thread) to end.
    for (int expected = Mapped; !m.state.compare_exchange_strong(expected, Ending);
         expected = Mapped) {
        // expected now holds the state found. Copied can be ended as well as Mapped; with Copying
        // the loop yields and tries again.
        if (expected == Copied && m.state.compare_exchange_strong(expected, Ending))
            break;
        std::this_thread::yield();
    }
    ::munmap(m.base, m.length);
    // The slot forgets the number before it is closed, so the handler cannot match it to a file
    // that is opened later under the same number.
    const int handle = m.handle.exchange(-1);
    ::close(handle); // lets the lease go, if it is still held
    m.base = nullptr;
    m.length = 0;
    // Last of all: from here on another thread may claim the slot and fill its fields.
    m.state.store(Free);
}
} // namespace
#endif

// The order matters throughout: claim a slot, publish the handle, take the lease, map, then
// announce the mapping. Each failure undoes what was done so far and returns null with size
// untouched. On success the returned pointer's last copy ends the mapping.
std::shared_ptr<const char> MapFileForReading(int handle, qint64 &size)
{
#ifdef Q_OS_LINUX
    const int signal = LeaseSignal();
    if (signal < 0 || handle < 0)
        return {};
    // A handle of the mapping's own: the lease lives as long as it.
    const int own = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return {};
    LeasedMapping *slot = nullptr;
    for (LeasedMapping &m : LeasedMappings) {
        int expected = Free;
        // The exchange claims the slot, so two threads searching at once cannot both get it.
        if (m.state.compare_exchange_strong(expected, SettingUp)) {
            slot = &m;
            break;
        }
    }
    const auto giveUp = [&] {
        ::close(own);
        if (slot) {
            slot->handle.store(-1);
            slot->state.store(Free);
        }
        return std::shared_ptr<const char>();
    };
    if (!slot)
        return giveUp();
    // Stored before the lease is taken, since the signal may come right afterwards and the handler
    // finds the slot by this number.
    slot->handle.store(own);
    // Directs the signal to the process as a whole rather than to one thread.
    f_owner_ex owner { F_OWNER_PID, ::getpid() };
    struct stat st;
    // Signal and owner are set first, so that a break right after F_SETLEASE already reaches the
    // handler. The size is read under the lease, when no other program can change it unseen. An
    // empty file ends here too, as there is nothing to map.
    if (::fcntl(own, F_SETSIG, signal) != 0 || ::fcntl(own, F_SETOWN_EX, &owner) != 0
        || ::fcntl(own, F_SETLEASE, F_RDLCK) != 0 || ::fstat(own, &st) != 0 || st.st_size <= 0)
        return giveUp();
    const auto length = size_t(st.st_size);
    // Every page at once: the reader walks them all.
    void *base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, own, 0);
    if (base == MAP_FAILED) {
        ::fcntl(own, F_SETLEASE, F_UNLCK);
        return giveUp();
    }
    slot->base = static_cast<char *>(base);
    slot->length = length;
    int expected = SettingUp;
    // Fails when the handler has put BrokenWhileSettingUp in place. The copy must then be complete
    // before the lease is released, because the other program may change the file from that
    // moment.
    if (!slot->state.compare_exchange_strong(expected, Mapped)) {
        // Broken before the mapping was known: the other program still waits.
        if (!KeepOwnCopy(slot->base, length)) {
            ::munmap(base, length);
            ::fcntl(own, F_SETLEASE, F_UNLCK);
            return giveUp();
        }
        ::fcntl(own, F_SETLEASE, F_UNLCK);
        slot->state.store(Copied);
    }
    size = qint64(length);
    // The deleter needs the slot, not the pointer; the table is static, so the slot outlasts every
    // mapping.
    return std::shared_ptr<const char>(
        static_cast<const char *>(base), [slot](const char *) { EndMapping(*slot); });
#else
    Q_UNUSED(handle)
    Q_UNUSED(size)
    return {};
#endif
}

bool SyncToDisk(int handle)
{
    if (handle < 0)
        return false;
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

void StartWriteback(int handle, qint64 from)
{
#ifdef Q_OS_LINUX
    // A length of 0 means up to the end of the file. This starts the writing of data pages and
    // nothing more, so SyncToDisk is still needed before the file counts as stored.
    if (handle >= 0)
        ::sync_file_range(handle, from, 0, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(handle)
    Q_UNUSED(from)
#endif
}

bool AddHardLink(const QString &path, const QString &extra)
{
#ifdef Q_OS_WIN
    QFile::remove(extra);
    return CreateHardLinkW(
        reinterpret_cast<LPCWSTR>(extra.utf16()), reinterpret_cast<LPCWSTR>(path.utf16()), nullptr);
#else
    const QByteArray dst = QFile::encodeName(extra);
    ::unlink(dst.constData());
    // link fails on a name that exists, which is why extra is removed first. If the link then
    // fails, extra stays absent.
    return ::link(QFile::encodeName(path).constData(), dst.constData()) == 0;
#endif
}

bool RenameReplacing(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<LPCWSTR>(from.utf16()),
        reinterpret_cast<LPCWSTR>(to.utf16()), MOVEFILE_REPLACE_EXISTING);
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

bool RenameKeeping(const QString &from, const QString &to, QString *error)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(
            reinterpret_cast<LPCWSTR>(from.utf16()), reinterpret_cast<LPCWSTR>(to.utf16()), 0))
        return true;
    if (error)
        *error = QFile(from).errorString();
    return false;
#else
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const auto failed = [error](int err) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(err));
        return false;
    };
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE)
        == 0)
        return true;
    // These two codes mean that the atomic form is not available. Any other, such as EEXIST for a
    // taken name, is the final answer.
    if (errno != EINVAL && errno != ENOSYS)
        return failed(errno);
#endif
    // A file system without the atomic form: the name is checked just before.
    struct stat st;
    // lstat, so that a link leading nowhere also counts as a taken name.
    if (::lstat(target.constData(), &st) == 0)
        return failed(EEXIST);
    if (::rename(source.constData(), target.constData()) != 0)
        return failed(errno);
    return true;
#endif
}

ExchangeOutcome ExchangeFiles(const QString &a, const QString &b, QString *error)
{
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD,
            QFile::encodeName(b).constData(), RENAME_EXCHANGE)
        == 0)
        return ExchangeOutcome::Exchanged;
    const int err = errno;
    // Kept apart from Failed so that the caller can choose another way; error is left untouched in
    // this case.
    if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP)
        return ExchangeOutcome::Unsupported;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(err));
    return ExchangeOutcome::Failed;
#else
    Q_UNUSED(a)
    Q_UNUSED(b)
    Q_UNUSED(error)
    return ExchangeOutcome::Unsupported;
#endif
}

bool MoveReplacing(const QString &from, const QString &to, QString *error)
{
#ifdef Q_OS_WIN
    if (RenameReplacing(from, to))
        return true;
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    // Only a move between file systems goes on to the copy; any other error would not be cured by
    // it.
    if (errno != EXDEV) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#endif
    // Another file system: a copy under a temporary name, then its name.
    const QString temp = to + QStringLiteral(".part");
    // A leftover of that name would make the copy fail.
    QFile::remove(temp);
    const FileResult copied = copyKeepingTime(from, temp);
    if (!copied.ok || !RenameReplacing(temp, to)) {
        QFile::remove(temp);
        if (error)
            *error = copied.ok ? QObject::tr("The file cannot be renamed.") : copied.error;
        return false;
    }
    // Removed last, once to holds the file. Whether the removal works does not change the result,
    // as the move has reached its goal.
    QFile::remove(from);
    return true;
}

int CreateNewFile(const QString &path, int mode, QString *error)
{
#ifdef Q_OS_WIN
    Q_UNUSED(mode)
    const int fd = _wopen(reinterpret_cast<const wchar_t *>(path.utf16()),
        _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    // O_EXCL makes the check and the creation one step, so two programs cannot both create the
    // name; it also refuses a link standing there.
    const int fd = ::open(QFile::encodeName(path).constData(),
        O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOCTTY, mode_t(mode));
#endif
    if (fd < 0 && error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return fd;
}

BackgroundDeletion::~BackgroundDeletion()
{
    // Destroying a std::thread that is still joinable terminates the program, so the destructor
    // waits for the jobs.
    wait();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): Windows moves it into the thread.
void BackgroundDeletion::start(QStringList paths)
{
    if (paths.isEmpty())
        return;
#ifdef Q_OS_WIN
    run([paths = std::move(paths)] {
        for (const QString &p : paths)
            DeleteFileW(reinterpret_cast<LPCWSTR>(p.utf16()));
    });
#else
    // The names go at once, so that a later save may use them again; the
    // files they named are freed on the thread, when their last handle closes.
    std::vector<int> held;
    for (const QString &p : paths) {
        const QByteArray name = QFile::encodeName(p);
        // An open handle keeps the file's space in use after its name is gone, which moves the
        // costly freeing to the thread. O_NOFOLLOW keeps a link's target from being opened, and
        // O_NONBLOCK keeps a FIFO from holding up the caller. If the open fails, the name is still
        // removed below.
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (::unlink(name.constData()) == 0 && fd >= 0)
            held.push_back(fd);
        else if (fd >= 0)
            ::close(fd);
    }
    // Nothing held means nothing to free, so no thread is started.
    if (!held.empty())
        run([held = std::move(held)] {
            for (int fd : held)
                ::close(fd);
        });
#endif
}

// Each new thread takes over the previous one and joins it before its own job: for jobs A, B and
// C, C's thread waits for B's, which waited for A's. m_thread is thus the end of the chain, and
// joining it covers them all. It has no lock, so start, run and wait must not be called from
// several threads at once.
void BackgroundDeletion::run(std::function<void()> job)
{
    if (!job)
        return;
    // After the jobs before it, without waiting for them here.
    m_thread = std::thread([before = std::move(m_thread), job = std::move(job)]() mutable {
        if (before.joinable())
            before.join();
        job();
    });
}

void BackgroundDeletion::wait()
{
    // Not joinable when nothing was started or after an earlier wait, so waiting twice does no
    // harm.
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace brevix
