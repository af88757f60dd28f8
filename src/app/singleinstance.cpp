#include "singleinstance.h"

#include "platform/qtplatform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace brevix
{

namespace
{

const QString LegacyLockName = QStringLiteral("Brevix.lock");

QString Shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString UserName(uid_t uid)
{
    const passwd *pw = ::getpwuid(uid);
    if (pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QStringLiteral("User ") + QString::number(uid);
}

// A part of a file name that every system a sync engine serves accepts and
// that no two names differing only in case share.
QString NamePart(const QString &text)
{
    QString out;
    for (const QChar c : text.toLower()) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.';
        out += plain ? c : QLatin1Char('_');
    }
    return out.left(64);
}

// One line of the lock file: no line break inside.
QByteArray LockLine(QByteArray text)
{
    return text.replace('\n', ' ').replace('\r', ' ');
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

// The folder of this user's sockets: the session's own runtime folder where
// there is a sound one; else a folder of this user's under the temporary
// folder, made for it. The temporary folder itself is shared, so its name is
// not trusted.
SingleInstance::HandOverPlace SocketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)
        && PrivateFolderFault(runtime).isEmpty())
        return { runtime, {} };
    const QString own
        = QDir(QDir::tempPath()).filePath(QStringLiteral("Brevix-") + QString::number(::geteuid()));
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    const QString fault = PrivateFolderFault(own);
    if (!fault.isEmpty())
        return { {}, fault };
    return { own, {} };
}

SingleInstance::HandOverPlace PlaceNamed(const QByteArray &key)
{
    SingleInstance::HandOverPlace folder = SocketFolder();
    if (folder.path.isEmpty())
        return folder;
    const QByteArray hash
        = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16);
    return { QDir(folder.path).filePath(QStringLiteral("Brevix-") + QString::fromLatin1(hash)),
        {} };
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

// What a lock file says: the process, its program and its computer.
struct LockInfo {
    bool read = false;
    qint64 pid = 0;
    Computer computer;
};

LockInfo ParseLock(const QByteArray &bytes)
{
    LockInfo info;
    const QList<QByteArray> lines = bytes.split('\n');
    bool ok = false;
    info.pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || lines.size() < 3)
        return info;
    info.read = true;
    info.computer.host = QString::fromUtf8(lines.value(2));
    info.computer.machine = lines.value(3).trimmed();
    info.computer.boot = lines.value(4).trimmed();
    return info;
}

LockInfo ReadLock(int fd)
{
    char buffer[4096];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    return n > 0 ? ParseLock(QByteArray(buffer, int(n))) : LockInfo();
}

LockInfo ReadLock(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    LockInfo info = ReadLock(fd);
    ::close(fd);
    return info;
}

bool ProcessAlive(qint64 pid)
{
    return pid > 0 && pid <= 0x7fffffff && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// A lock naming a process of this computer and this boot that still runs:
// the judgement where the file system keeps no locks.
bool NamesLiveCopy(const LockInfo &info, const Computer &computer)
{
    return info.read && info.computer.sameAs(computer)
        && (info.computer.boot.isEmpty() || info.computer.boot == computer.boot)
        && ProcessAlive(info.pid);
}

// Whether a process of this computer holds a lock file: every copy keeps its
// lock file locked while it runs, and the system lets go of it when the
// process ends, however it ends.
enum class Holder { None, Alive, Unknown };

// A file this user cannot open (another user's, or of mode 0000): the
// system's list of held locks names its inode while a process holds it.
Holder HolderInSystemList(const QString &path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? Holder::None : Holder::Unknown;
    QFile list(QStringLiteral("/proc/locks"));
    if (!list.open(QIODevice::ReadOnly))
        return Holder::Unknown;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:56789 0 EOF"; waiters are marked "->".
    // The device a file system gives stat is not always the one listed: the
    // inode alone decides, at worst seeing a holder where there is none.
    const QByteArray inode = ':' + QByteArray::number(qulonglong(st.st_ino));
    for (const QByteArray &line : list.readAll().split('\n')) {
        if (line.contains("->"))
            continue;
        for (const QByteArray &field : line.simplified().split(' '))
            if (field.count(':') == 2 && field.endsWith(inode))
                return Holder::Alive;
    }
    return Holder::None;
}

Holder HolderOf(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return Holder::None;
        return errno == EACCES || errno == EPERM ? HolderInSystemList(path) : Holder::Unknown;
    }
    Holder holder = Holder::Unknown;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
        holder = Holder::None;
    else if (errno == EWOULDBLOCK)
        holder = Holder::Alive;
    ::close(fd);
    return holder;
}

// Whether path still names the file open as fd.
bool SameFile(int fd, const QString &path)
{
    struct stat open = {};
    struct stat named = {};
    return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

uid_t OwnerOf(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : ::geteuid();
}

// Why nothing can be created in folder, from the system's error.
QString CreationFault(int error, const QString &folder)
{
    switch (error) {
    case EROFS:
        return QStringLiteral("The Folder Is Read-Only.");
    case EACCES:
    case EPERM: {
        const uid_t owner = OwnerOf(folder);
        if (owner != ::geteuid())
            return QStringLiteral("The Folder Belongs to ") + UserName(owner) + QStringLiteral(".");
        return QStringLiteral("The Folder Is Read-Only.");
    }
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("The Disk Is Full.");
    default:
        return SystemText(error);
    }
}

// Why a file of folder cannot be removed, from the system's error.
QString RemovalFault(int error, const QString &folder, const QString &file)
{
    struct stat st = {};
    if ((error == EACCES || error == EPERM)
        && ::stat(QFile::encodeName(folder).constData(), &st) == 0 && (st.st_mode & S_ISVTX)
        && st.st_uid != ::geteuid() && ::access(QFile::encodeName(folder).constData(), W_OK) == 0)
        return QStringLiteral("It Belongs to ") + UserName(OwnerOf(file))
            + QStringLiteral(", and Only Its Owner Can Remove It from This Folder.");
    return CreationFault(error, folder);
}

// Starts of this user on this computer take the lock one at a time, so
// that one never removes a lock another has just made. The holder makes
// only a few quick calls; one that does not let go is not waited for.
class StartGuard
{
public:
    explicit StartGuard(const QString &place)
    {
        if (place.isEmpty())
            return;
        m_fd = ::open(QFile::encodeName(place + QStringLiteral(".start")).constData(),
            O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        QElapsedTimer waited;
        waited.start();
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK
            && waited.elapsed() < 2000)
            QThread::msleep(10);
    }
    ~StartGuard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StartGuard(const StartGuard &) = delete;
    StartGuard &operator=(const StartGuard &) = delete;

private:
    int m_fd = -1;
};

// The lock of the version before: one Brevix.lock for every computer, which a
// sync engine carries from one to the other. One that names this computer is
// this computer's: a copy that still holds it runs here, and one left by a
// copy that has ended goes. One of another computer, or one that cannot be
// read and that no process here holds, is left as it is.
bool LegacyCopyRuns(const QString &dir, const Computer &computer)
{
    const QString path = QDir(dir).filePath(LegacyLockName);
    if (KindOfLock(path) != LockKind::Regular)
        return false;
    const LockInfo info = ReadLock(path);
    if (!info.read)
        return HolderOf(path) == Holder::Alive;
    if (info.computer.host != computer.host
        || (!info.computer.machine.isEmpty() && info.computer.machine != computer.machine))
        return false;
    Holder holder = HolderOf(path);
    if (holder == Holder::Unknown)
        holder = NamesLiveCopy(info, computer) ? Holder::Alive : Holder::None;
    if (holder == Holder::Alive)
        return true;
    ::unlink(QFile::encodeName(path).constData());
    return false;
}

} // namespace

Computer Computer::thisOne()
{
    return { QSysInfo::machineHostName(), QSysInfo::machineUniqueId().trimmed(),
        QSysInfo::bootUniqueId().trimmed() };
}

struct SingleInstance::Private {
    QString dir;
    Computer computer;
    QString lockPath;
    int fd = -1; // the lock, held while this copy runs
    QLocalServer server;
    std::function<void()> bringForward;
    bool forwardAsked = false; // before listen() gave somewhere to send it
    Private(const QString &d, const Computer &c)
        : dir(d)
        , computer(c)
        , lockPath(QDir(d).filePath(SingleInstance::lockFileName(c)))
    {
    }

    enum class Outcome {
        Taken, // this copy holds the lock
        Held, // a copy of this computer runs
        Unsure, // the file system keeps no locks, and the lock names a live process
        CannotMake, // why says why
        Again, // the lock changed meanwhile: look again
    };
    struct Attempt {
        Outcome outcome;
        QString why;
    };
    Attempt take(bool presumeStale);
    Attempt takeUnopenable(bool presumeStale);
};

// The lock file is opened or made, and locked; one whose copy has ended is
// taken over in place.
SingleInstance::Private::Attempt SingleInstance::Private::take(bool presumeStale)
{
    const QByteArray name = QFile::encodeName(lockPath);
    const int lock = ::open(
        name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (lock < 0) {
        const int error = errno;
        const LockKind kind = KindOfLock(lockPath);
        if (kind == LockKind::Other)
            return { Outcome::Again, {} };
        if (kind == LockKind::Regular && HolderOf(lockPath) == Holder::Alive)
            return { Outcome::Held, {} };
        if (kind == LockKind::Regular && (error == EACCES || error == EPERM))
            return takeUnopenable(presumeStale);
        return { Outcome::CannotMake, CreationFault(error, dir) };
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            ::close(lock);
            return { Outcome::Held, {} };
        }
        if (!presumeStale && NamesLiveCopy(ReadLock(lock), computer)) {
            ::close(lock);
            return { Outcome::Unsure, {} };
        }
    }
    // A copy that ended between the opening and the locking removed it.
    if (!SameFile(lock, lockPath)) {
        ::close(lock);
        return { Outcome::Again, {} };
    }
    const QByteArray contents = QByteArray::number(qint64(::getpid())) + "\nBrevix\n"
        + LockLine(computer.host.toUtf8()) + '\n' + LockLine(computer.machine) + '\n'
        + LockLine(computer.boot) + '\n';
    int error = 0;
    if (::ftruncate(lock, 0) != 0)
        error = errno;
    const ssize_t written = error ? -1 : ::pwrite(lock, contents.constData(), contents.size(), 0);
    if (!error && written < 0)
        error = errno;
    else if (!error && written != contents.size())
        error = ENOSPC;
    if (error) {
        ::unlink(name.constData());
        ::close(lock);
        return { Outcome::CannotMake, CreationFault(error, dir) };
    }
    fd = lock;
    return { Outcome::Taken, {} };
}

// A lock this user may not open: another user's (a run as root that
// crashed), or of mode 0000. Whoever owns it, it is left over once no
// process holds it, and removing it needs only the folder.
SingleInstance::Private::Attempt SingleInstance::Private::takeUnopenable(bool presumeStale)
{
    const Holder holder = HolderInSystemList(lockPath);
    if (holder == Holder::Alive)
        return { Outcome::Held, {} };
    if (holder == Holder::Unknown && !presumeStale) {
        const LockInfo info = ReadLock(lockPath);
        if (!info.read || NamesLiveCopy(info, computer))
            return { Outcome::Unsure, {} };
    }
    if (::unlink(QFile::encodeName(lockPath).constData()) == 0 || errno == ENOENT)
        return { Outcome::Again, {} };
    return { Outcome::CannotMake,
        SingleInstance::leftOverLockMessage(lockPath, RemovalFault(errno, dir, lockPath)) };
}

SingleInstance::SingleInstance(const QString &programDir, const Computer &computer)
    : d(new Private(programDir, computer))
{
}

SingleInstance::~SingleInstance()
{
    if (d->fd >= 0) {
        // Only this copy's own lock goes, and only while it is the file it locked.
        d->server.close();
        if (SameFile(d->fd, d->lockPath))
            ::unlink(QFile::encodeName(d->lockPath).constData());
        ::close(d->fd);
    }
    delete d;
}

QString SingleInstance::lockFileName(const Computer &computer)
{
    const QString machine = NamePart(QString::fromLatin1(computer.machine));
    QString host = NamePart(computer.host);
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    return QStringLiteral("Brevix.") + host
        + (machine.isEmpty() ? QString() : QStringLiteral("-") + machine) + QStringLiteral(".lock");
}

QString SingleInstance::legacyLockFileName()
{
    return LegacyLockName;
}

SingleInstance::HandOverPlace SingleInstance::handOverPlace(
    const QString &programDir, const Computer &computer)
{
    // One place per folder and computer: a copy of another computer is never
    // reached, even where both see one runtime folder.
    return PlaceNamed(QDir(programDir).canonicalPath().toUtf8() + '\n' + computer.host.toUtf8()
        + '\n' + computer.machine);
}

SingleInstance::HandOverPlace SingleInstance::legacyHandOverPlace(const QString &programDir)
{
    return PlaceNamed(QDir(programDir).canonicalPath().toUtf8());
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

QString SingleInstance::leftOverLockMessage(const QString &lockPath, const QString &reason)
{
    return QStringLiteral("The Lock File ") + Shown(lockPath)
        + QStringLiteral(" Was Left by a Copy that Has Ended, but It Can NOT Be Removed: ")
        + reason;
}

bool SingleInstance::holdsLock() const
{
    return d->fd >= 0;
}

bool SingleInstance::acquire(Prompter *prompter)
{
    QtPrompter boxes;
    Prompter &out = prompter ? *prompter : static_cast<Prompter &>(boxes);
    const HandOverPlace place = handOverPlace(d->dir, d->computer);
    // The holder listens as soon as it has the lock; where the file system
    // keeps no locks, a copy that has not answered within this time is not
    // there.
    constexpr qint64 AnswerTime = 1500;
    constexpr qint64 GiveUpTime = 3000;
    QElapsedTimer waited;
    waited.start();

    if (LegacyCopyRuns(d->dir, d->computer)) {
        const QString legacy = legacyHandOverPlace(d->dir).path;
        do {
            if (askToComeForward(legacy))
                return false;
            QThread::msleep(100);
        } while (waited.elapsed() < GiveUpTime);
        out.warn(notReachedMessage(d->dir));
        return false;
    }

    bool presumeStale = false;
    while (waited.elapsed() < GiveUpTime) {
        Private::Attempt attempt;
        {
            StartGuard guard(place.path);
            const QString fault = RemoveNonRegularLock(d->lockPath);
            attempt = fault.isEmpty() ? d->take(presumeStale)
                                      : Private::Attempt { Private::Outcome::CannotMake, fault };
        }
        switch (attempt.outcome) {
        case Private::Outcome::Taken:
            startListening();
            return true;
        case Private::Outcome::Again:
            continue;
        case Private::Outcome::CannotMake:
            // A copy that could not lock either may still be listening;
            // otherwise this one starts without.
            if (askToComeForward(place.path))
                return false;
            out.warn(cannotLockMessage(d->dir, attempt.why));
            startListening();
            return true;
        case Private::Outcome::Held:
        case Private::Outcome::Unsure:
            if (askToComeForward(place.path))
                return false;
            if (attempt.outcome == Private::Outcome::Unsure && waited.elapsed() >= AnswerTime) {
                presumeStale = true;
                continue;
            }
            break;
        }
        QThread::msleep(100);
    }
    if (!place.refusal.isEmpty()) {
        out.warn(handOverRefusedMessage(d->dir, place.refusal));
    } else if (KindOfLock(d->lockPath) == LockKind::Regular
        && OwnerOf(d->lockPath) != ::geteuid()) {
        out.warn(handOverRefusedMessage(d->dir,
            QStringLiteral("It Runs as Another User, ") + UserName(OwnerOf(d->lockPath))
                + QStringLiteral(".")));
    } else {
        out.warn(notReachedMessage(d->dir));
    }
    return false;
}

bool SingleInstance::askToComeForward(const QString &place) const
{
    // Only a socket of this user's, answered by a process of this user's.
    if (place.isEmpty() || SocketAt(place) != SocketFile::Ours)
        return false;
    QLocalSocket socket;
    socket.connectToServer(place);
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
    const HandOverPlace place = handOverPlace(d->dir, d->computer);
    if (place.path.isEmpty())
        return; // a second start names the reason
    // This copy runs the folder on this computer, so a socket of that name is
    // left over from a crash; one of another user's is never taken over.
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
