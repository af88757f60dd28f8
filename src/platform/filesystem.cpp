#include "filesystem.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileKind::Missing;
    return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
#endif
}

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
        const int err = errno;
        if (err != ENOENT)
            return failed(err);
        struct stat link;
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
        return err == ENOENT ? OpenOutcome::Missing : failed(err);
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return OpenOutcome::NotRegular;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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
    times[0].tv_nsec = UTIME_OMIT;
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
    return handle >= 0 && ::fchmod(handle, mode_t(mode)) == 0;
#endif
}

qint64 ReadInto(QFile &file, char *to, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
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
    if (size <= 0)
        return true;
    bytes.resize(qsizetype(size));
    const qint64 done = ReadInto(file, bytes.data(), size);
    if (done < 0)
        return false;
    bytes.truncate(qsizetype(done));
    return true;
}

FileImage ReadRegularFile(const QString &path)
{
    FileImage image;
    QFile file(path);
    image.outcome = OpenRegularFile(file);
    if (image.outcome == OpenOutcome::Opened)
        image.read = ReadUpTo(file, file.size(), image.bytes);
    return image;
}

QString SaveTargetOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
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
    const int err = errno;
    if (err == ENOENT && !QFileInfo::exists(source))
        return { false, true, QString::fromLocal8Bit(std::strerror(err)) };
    // File systems without hard links get a copy instead.
    if (err == EPERM || err == EXDEV || err == EOPNOTSUPP || err == EMLINK) {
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
    const auto bytes = size_t(std::max<qsizetype>(size, 1));
#ifdef Q_OS_LINUX
    void *block
        = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block != MAP_FAILED) {
        ::madvise(block, bytes, MADV_HUGEPAGE);
        return std::shared_ptr<char>(
            static_cast<char *>(block), [bytes](char *p) { ::munmap(p, bytes); });
    }
#endif
    return std::shared_ptr<char>(new char[bytes], std::default_delete<char[]>());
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
    if (errno != EINVAL && errno != ENOSYS)
        return failed(errno);
#endif
    // A file system without the atomic form: the name is checked just before.
    struct stat st;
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
    if (errno != EXDEV) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#endif
    // Another file system: a copy under a temporary name, then its name.
    const QString temp = to + QStringLiteral(".part");
    QFile::remove(temp);
    const FileResult copied = copyKeepingTime(from, temp);
    if (!copied.ok || !RenameReplacing(temp, to)) {
        QFile::remove(temp);
        if (error)
            *error = copied.ok ? QObject::tr("The file cannot be renamed.") : copied.error;
        return false;
    }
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
    const int fd = ::open(QFile::encodeName(path).constData(),
        O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOCTTY, mode_t(mode));
#endif
    if (fd < 0 && error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return fd;
}

BackgroundDeletion::~BackgroundDeletion()
{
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
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (::unlink(name.constData()) == 0 && fd >= 0)
            held.push_back(fd);
        else if (fd >= 0)
            ::close(fd);
    }
    if (!held.empty())
        run([held = std::move(held)] {
            for (int fd : held)
                ::close(fd);
        });
#endif
}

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
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace brevix
