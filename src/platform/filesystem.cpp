#include "filesystem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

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

OpenOutcome OpenRegularFile(QFile &file, QString *error)
{
    const FileKind kind = KindOfFile(file.fileName());
    if (kind != FileKind::Regular)
        return kind == FileKind::Missing ? OpenOutcome::Missing : OpenOutcome::NotRegular;
#ifdef Q_OS_WIN
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return OpenOutcome::Failed;
    }
    return OpenOutcome::Opened;
#else
    // Without waiting, in case the name was given to a FIFO after the check.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(),
        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(err));
        return err == ENOENT ? OpenOutcome::Missing : OpenOutcome::Failed;
    }
    struct stat st;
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

bool ReadUpTo(QFile &file, qint64 size, QByteArray &bytes)
{
    bytes.clear();
    if (size <= 0)
        return true;
    bytes.resize(qsizetype(size));
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(bytes.data() + done, size - done);
        if (n < 0)
            return false;
        if (n == 0)
            break; // shorter now than when opened
        done += n;
    }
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
    if (::link(src.constData(), dst.constData()) == 0)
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

void ReleaseMappedPages(const uchar *base, qint64 length)
{
#ifdef Q_OS_WIN
    Q_UNUSED(base)
    Q_UNUSED(length)
#else
    const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<quintptr>(base);
    const quintptr end = (start + static_cast<quintptr>(length)) & ~(page - 1);
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_DONTNEED);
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

void CleanTempFiles(const QString &folder)
{
    const QDir temp(folder);
    const QFileInfoList entries = temp.entryInfoList({ QStringLiteral("~*.tmp") },
        QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : entries) {
        if (fi.isSymLink() || (fi.isFile() && !fi.isDir()))
            QFile::remove(fi.absoluteFilePath());
    }
}

} // namespace brevix
