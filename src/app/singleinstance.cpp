#include "singleinstance.h"

#include "platform/qtplatform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevix
{

namespace
{

const QString LockName = QStringLiteral("Brevix.lock");

QString Shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A folder the socket may live in: a real folder (not a link) of this user
// that nobody else can enter. Empty when it is one, else why not.
QString PrivateFolderFault(const QString &folder)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return QStringLiteral("The Folder ") + Shown(folder) + QStringLiteral(" Can NOT Be Used: ")
            + SystemText(errno);
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("The Folder ") + Shown(folder) + QStringLiteral(" Is NOT a Folder.");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("The Folder ") + Shown(folder)
            + QStringLiteral(" Belongs to Another User.");
    if ((st.st_mode & 077) != 0)
        return QStringLiteral("The Folder ") + Shown(folder)
            + QStringLiteral(" Is Open to Other Users.");
    return {};
}

// The user id of the process at the other end of a local socket, -1 when
// the system does not tell.
long long PeerUser(qintptr descriptor)
{
#ifdef SO_PEERCRED
    struct ucred cred = {};
    socklen_t length = sizeof cred;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0)
        return cred.uid;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(int(descriptor), &uid, &gid) == 0)
        return uid;
#endif
    return -1;
}

bool PeerIsThisUser(qintptr descriptor)
{
    return PeerUser(descriptor) == static_cast<long long>(::geteuid());
}

// A socket of this user at path, or nothing at all there.
enum class SocketFile { Missing, Ours, Foreign };
SocketFile SocketAt(const QString &path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return SocketFile::Missing;
    return S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid() ? SocketFile::Ours
                                                            : SocketFile::Foreign;
}

// Why the lock file cannot be made: the same creation the lock makes, with
// the system's own error. Empty when it could be made after all.
QString LockFault(const QString &lockPath)
{
    const QByteArray name = QFile::encodeName(lockPath);
    int error = 0;
    const int fd
        = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
    } else {
        const char probe[] = "0\nBrevix\n\n";
        const ssize_t written = ::write(fd, probe, sizeof probe - 1);
        if (written < 0)
            error = errno;
        else if (written != ssize_t(sizeof probe - 1))
            error = ENOSPC;
        ::close(fd);
        ::unlink(name.constData());
    }
    switch (error) {
    case 0:
    case EEXIST:
        return {};
    case EROFS:
    case EACCES:
    case EPERM:
        return QStringLiteral("The Folder Is Read-Only.");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("The Disk Is Full.");
    default:
        return SystemText(error);
    }
}

// Why nothing can be written into folder; empty when it can.
QString FolderWriteFault(const QString &folder)
{
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
        return {};
    const int error = errno;
    if (error == EROFS || error == EACCES || error == EPERM)
        return QStringLiteral("The Folder Is Read-Only.");
    return SystemText(error);
}

enum class LockKind { Missing, Regular, Other };
LockKind KindOfLock(const QString &lockPath)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(lockPath).constData(), &st) != 0)
        return LockKind::Missing;
    return S_ISREG(st.st_mode) ? LockKind::Regular : LockKind::Other;
}

// A lock that is not a regular file (a link, to nothing or to anything, a
// folder, a pipe) is no copy's lock: it goes, and never what a link points
// to. Empty when it is gone, else why it stays.
QString RemoveNonRegularLock(const QString &lockPath)
{
    if (KindOfLock(lockPath) != LockKind::Other)
        return {};
    const QByteArray name = QFile::encodeName(lockPath);
    if (::unlink(name.constData()) == 0 || errno == ENOENT)
        return {};
    int error = errno;
    if ((error == EISDIR || error == EPERM) && ::rmdir(name.constData()) == 0)
        return {};
    if (error == EISDIR || error == EPERM)
        error = errno;
    return QStringLiteral("The Lock File ") + Shown(lockPath)
        + QStringLiteral(" Is NOT a Regular File, and It Can NOT Be Removed: ") + SystemText(error);
}

} // namespace

struct SingleInstance::Private {
    QString dir;
    QLockFile lock;
    bool locked = false;
    QLocalServer server;
    std::function<void()> bringForward;
    bool forwardAsked = false; // before listen() gave somewhere to send it
    explicit Private(const QString &d)
        : dir(d)
        , lock(QDir(d).filePath(LockName))
    {
    }
};

SingleInstance::SingleInstance(const QString &programDir)
    : d(new Private(programDir))
{
}

SingleInstance::~SingleInstance()
{
    delete d;
}

SingleInstance::HandOverPlace SingleInstance::handOverPlace(const QString &programDir)
{
    const QString canonical = QDir(programDir).canonicalPath();
    const QByteArray hash
        = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString name = QStringLiteral("Brevix-") + QString::fromLatin1(hash);
    // The session's own runtime folder where there is a sound one; else a
    // folder of this user's under the temporary folder, made for it. The
    // temporary folder itself is shared, so its name is not trusted.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)
        && PrivateFolderFault(runtime).isEmpty())
        return { QDir(runtime).filePath(name), {} };
    const QString own
        = QDir(QDir::tempPath()).filePath(QStringLiteral("Brevix-") + QString::number(::geteuid()));
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    const QString fault = PrivateFolderFault(own);
    if (!fault.isEmpty())
        return { {}, fault };
    return { QDir(own).filePath(name), {} };
}

QString SingleInstance::notReachedMessage(const QString &programDir)
{
    return QStringLiteral("Brevix Is Already Running in ") + Shown(programDir)
        + QStringLiteral(", but It Does NOT Answer.");
}

QString SingleInstance::handOverRefusedMessage(const QString &programDir, const QString &why)
{
    return QStringLiteral("Brevix Is Already Running in ") + Shown(programDir)
        + QStringLiteral(", but It Can NOT Be Asked to Come Forward:") + QStringLiteral("\r\n\r\n")
        + why;
}

QString SingleInstance::cannotLockMessage(const QString &programDir, const QString &why)
{
    return QStringLiteral("Brevix Can NOT Lock Its Folder ") + Shown(programDir)
        + QStringLiteral(":") + QStringLiteral("\r\n\r\n") + why + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Brevix Starts ANYWAY, but It Can NOT Tell Whether Another Copy Is "
                         "Running in This Folder.");
}

bool SingleInstance::holdsLock() const
{
    return d->locked;
}

bool SingleInstance::acquire(Prompter *prompter)
{
    QtPrompter boxes;
    Prompter &out = prompter ? *prompter : static_cast<Prompter &>(boxes);
    const QString lockPath = QDir(d->dir).filePath(LockName);
    d->lock.setStaleLockTime(0); // the age of a lock says nothing
    // The holder listens as soon as it has the lock; a copy that has not
    // answered within this time is not there.
    constexpr qint64 AnswerTime = 1500;
    constexpr qint64 GiveUpTime = 3000;
    QElapsedTimer waited;
    waited.start();
    bool takenOver = false;
    while (waited.elapsed() < GiveUpTime) {
        QString fault = RemoveNonRegularLock(lockPath);
        if (fault.isEmpty()) {
            if (d->lock.tryLock(0)) {
                d->locked = true;
                startListening();
                return true;
            }
            if (d->lock.error() != QLockFile::LockFailedError)
                fault = LockFault(lockPath);
            else if (KindOfLock(lockPath) == LockKind::Missing)
                continue; // the holder has just ended
        }
        // The lock cannot be made here at all: a copy that could not lock
        // either may still be listening; otherwise this one starts without.
        if (!fault.isEmpty()) {
            if (askToComeForward())
                return false;
            out.warn(cannotLockMessage(d->dir, fault));
            startListening();
            return true;
        }
        if (askToComeForward())
            return false;
        if (!takenOver && waited.elapsed() >= AnswerTime) {
            takenOver = true;
            // A lock left in a folder that has become read-only cannot go.
            if (!d->lock.removeStaleLockFile()) {
                const QString readOnly = FolderWriteFault(d->dir);
                if (!readOnly.isEmpty()) {
                    out.warn(cannotLockMessage(d->dir, readOnly));
                    startListening();
                    return true;
                }
            }
            continue;
        }
        QThread::msleep(100);
    }
    const HandOverPlace place = handOverPlace(d->dir);
    out.warn(place.refusal.isEmpty() ? notReachedMessage(d->dir)
                                     : handOverRefusedMessage(d->dir, place.refusal));
    return false;
}

bool SingleInstance::askToComeForward() const
{
    const HandOverPlace place = handOverPlace(d->dir);
    // Only a socket of this user's, answered by a process of this user's.
    if (place.path.isEmpty() || SocketAt(place.path) != SocketFile::Ours)
        return false;
    QLocalSocket socket;
    socket.connectToServer(place.path);
    if (!socket.waitForConnected(300))
        return false;
    if (!PeerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    socket.write("show\n");
    const bool sent = socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::startListening()
{
    const HandOverPlace place = handOverPlace(d->dir);
    if (place.path.isEmpty())
        return; // a second start names the reason
    // This copy runs the folder, so a socket of that name is left over from a
    // crash; one of another user's is never taken over.
    if (SocketAt(place.path) == SocketFile::Foreign)
        return;
    QLocalServer::removeServer(place.path);
    d->server.setSocketOptions(QLocalServer::UserAccessOption);
    d->server.listen(place.path);
    QObject::connect(&d->server, &QLocalServer::newConnection, &d->server, [this] {
        while (QLocalSocket *s = d->server.nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            // Another user's process is no second start of this one.
            if (!PeerIsThisUser(s->socketDescriptor())) {
                s->abort();
                s->deleteLater();
                continue;
            }
            if (d->bringForward)
                d->bringForward();
            else
                d->forwardAsked = true;
        }
    });
}

void SingleInstance::listen(const std::function<void()> &bringForward)
{
    d->bringForward = bringForward;
    if (d->forwardAsked && bringForward) {
        d->forwardAsked = false;
        bringForward();
    }
}

} // namespace brevix
