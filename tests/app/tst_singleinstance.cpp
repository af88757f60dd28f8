#include "app/singleinstance.h"
#include "fakes.h"
#include "smalldisk.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brevix;
using brevix::test::ReadBytes;
using brevix::test::WriteBytes;

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondStartBringsTheFirstForward();
    void eachComputerLocksForItself();
    void legacyLock_data();
    void legacyLock();
    void lockOfAnEndedCopyIsTaken_data();
    void lockOfAnEndedCopyIsTaken();
    void staleLockOfAnotherUser_data();
    void staleLockOfAnotherUser();
    void leftoverSocketIsReplaced();
    void lockThatIsNoRegularFileIsStale_data();
    void lockThatIsNoRegularFileIsStale();
    void lockThatCannotBeMadeIsReported_data();
    void lockThatCannotBeMadeIsReported();
    void handOverPlaceIsPrivate();
    void anotherUsersFolderIsRefused();
    void anotherUsersConnectionIsRefused();
};

namespace
{
// Sets an environment variable for one test, and puts it back.
class EnvironmentVariable
{
public:
    // The old state is read in the initialisers, before the body changes anything. m_had is kept
    // apart from the value so that a variable that was set but empty comes back empty and not
    // unset.
    EnvironmentVariable(const char *name, const QString &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        // A null value removes the variable; an empty but non-null one would set it to nothing,
        // which is a different state.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    // Runs on early exits too: a failing QVERIFY or QCOMPARE returns from the test function, and
    // the next test must not inherit the changed environment.
    ~EnvironmentVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// A user id nobody has.
constexpr uid_t UnusedUid = 54321;

// A lock file as a copy of Brevix writes it.
QByteArray LockText(qint64 pid, const Computer &c)
{
    return QByteArray::number(pid) + "\nBrevix\n" + c.host.toUtf8() + '\n' + c.machine + '\n'
        + c.boot + '\n';
}

// The id of a process that has ended.
pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// What a start made as another user found.
struct ChildStart {
    bool ran = false;
    bool started = false;
    bool held = false;
    QStringList texts; // its messages
};

// Starts Brevix's lock in folder as another user, in a child process, with
// temp as its temporary folder; the child's copy ends with it.
ChildStart StartAs(uid_t user, gid_t group, const QString &folder, const QString &temp)
{
    int report[2];
    ChildStart result;
    if (::pipe(report) != 0)
        return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
            ::_exit(2);
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp));
        QByteArray out;
        {
            test::FakePrompter prompter;
            SingleInstance instance(folder);
            const bool started = instance.acquire(&prompter);
            out += started ? '1' : '0';
            out += instance.holdsLock() ? '1' : '0';
            for (const QString &text : prompter.texts())
                out += '\0' + text.toUtf8();
        }
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = ::write(report[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(report[1]);
    QByteArray got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, int(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got.size() >= 2;
    if (!result.ran) {
        result.texts << QStringLiteral("the child as another user failed, status %1").arg(status);
        return result;
    }
    result.started = got.at(0) == '1';
    result.held = got.at(1) == '1';
    const QList<QByteArray> texts = got.mid(2).split('\0');
    for (const QByteArray &text : texts.mid(1))
        result.texts << QString::fromUtf8(text);
    return result;
}

// Returns a listening descriptor that the caller owns, or -1. It uses plain socket calls and no
// event loop, so a forked child can run it.
int ListeningSocket(const QByteArray &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    // bind creates the socket file itself and fails if the name is already there, so the folder
    // must exist and the path must be free.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(fd, 4) != 0)
        return -1;
    return fd;
}
} // namespace

void TestSingleInstance::secondStartBringsTheFirstForward()
{
    QTemporaryDir dir;
    test::FakePrompter prompter;
    SingleInstance first(dir.path());
    QVERIFY(first.acquire(&prompter));
    int forward = 0;
    // A second start while the first is still starting: asked for when it listens.
    SingleInstance early(dir.path());
    // The first copy has not called listen yet, but its lock must not count as unanswered. The
    // request has to be kept until listen supplies the callback.
    QVERIFY(!early.acquire(&prompter));
    first.listen([&forward] { ++forward; });
    QTRY_COMPARE(forward, 1);
    SingleInstance second(dir.path());
    QVERIFY(!second.acquire(&prompter));
    // The counter is cumulative: early's request made it 1, this one makes it 2.
    QTRY_COMPARE(forward, 2);
    QVERIFY(prompter.messages.isEmpty());
}

// Two computers share the folder through a sync engine: each runs on its
// own lock, a second start reaches only its own computer's copy, and a lock
// another computer left (its copy still runs there) is never touched.
void TestSingleInstance::eachComputerLocksForItself()
{
    QTemporaryDir dir;
    const Computer here = Computer::thisOne();
    const Computer there { QStringLiteral("There.Example"), QByteArrayLiteral("0123456789abcdef"),
        QByteArrayLiteral("another-boot") };
    const Computer third { QStringLiteral("third"), QByteArrayLiteral("fedcba9876543210"),
        QByteArrayLiteral("its-boot") };
    const QString hereLock = dir.filePath(SingleInstance::lockFileName(here));
    const QString thereLock = dir.filePath(SingleInstance::lockFileName(there));
    const QString thirdLock = dir.filePath(SingleInstance::lockFileName(third));
    QCOMPARE(SingleInstance::lockFileName(there),
        QStringLiteral("Brevix.there.example-0123456789abcdef.lock"));
    QVERIFY(hereLock != thereLock);
    // Names a live process, as a synced lock of a running copy does.
    const QByteArray synced = LockText(QCoreApplication::applicationPid(), third);
    QVERIFY(WriteBytes(thirdLock, synced));
    const QDateTime syncedTime = QFileInfo(thirdLock).lastModified();

    test::FakePrompter prompter;
    int forwardHere = 0;
    int forwardThere = 0;
    {
        SingleInstance first(dir.path(), here);
        QVERIFY(first.acquire(&prompter));
        QVERIFY(first.holdsLock());
        first.listen([&] { ++forwardHere; });
        QCOMPARE(ReadBytes(hereLock), LockText(QCoreApplication::applicationPid(), here));
        {
            SingleInstance other(dir.path(), there);
            QVERIFY(other.acquire(&prompter));
            QVERIFY(other.holdsLock());
            other.listen([&] { ++forwardThere; });
            SingleInstance again(dir.path(), here);
            QVERIFY(!again.acquire(&prompter));
            QTRY_COMPARE(forwardHere, 1);
        }
        QVERIFY(!QFile::exists(thereLock));
        QVERIFY(QFile::exists(hereLock));
    }
    QVERIFY(!QFile::exists(hereLock));
    QCOMPARE(forwardThere, 0);
    QCOMPARE(ReadBytes(thirdLock), synced);
    QCOMPARE(QFileInfo(thirdLock).lastModified(), syncedTime);
    QCOMPARE(prompter.texts(), QStringList());
}

void TestSingleInstance::legacyLock_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("stays");
    QTest::newRow("of another computer, its copy running there") << "elsewhere" << true << true;
    QTest::newRow("of this computer, its copy ended") << "ended" << true << false;
    QTest::newRow("of this computer, its copy running") << "running" << false << true;
}

// The version before kept one Brevix.lock for every computer.
void TestSingleInstance::legacyLock()
{
    QFETCH(QString, kind);
    QFETCH(bool, starts);
    QFETCH(bool, stays);
    QTemporaryDir dir;
    const QString legacy = dir.filePath(SingleInstance::legacyLockFileName());
    QCOMPARE(legacy, dir.filePath(QStringLiteral("Brevix.lock")));
    const Computer elsewhere { QStringLiteral("elsewhere.example"), QByteArrayLiteral("0123"),
        QByteArrayLiteral("4567") };
    // As the version before locked: the file held locked while its copy runs.
    QLockFile held(legacy);
    QLocalServer oldCopy;
    if (kind == u"running") {
        QVERIFY(held.tryLock(0));
        const QString place = SingleInstance::legacyHandOverPlace(dir.path()).path;
        QVERIFY(!place.isEmpty() && place != SingleInstance::handOverPlace(dir.path()).path);
        QVERIFY(oldCopy.listen(place));
    } else {
        QVERIFY(WriteBytes(legacy,
            kind == u"ended" ? LockText(EndedProcess(), Computer::thisOne())
                             : LockText(QCoreApplication::applicationPid(), elsewhere)));
    }
    const QByteArray before = ReadBytes(legacy);
    test::FakePrompter prompter;
    SingleInstance instance(dir.path());
    QCOMPARE(instance.acquire(&prompter), starts);
    QCOMPARE(instance.holdsLock(), starts);
    QCOMPARE(prompter.texts(), QStringList());
    QCOMPARE(QFile::exists(legacy), stays);
    if (stays)
        QCOMPARE(ReadBytes(legacy), before);
    if (kind == u"running")
        QVERIFY(oldCopy.hasPendingConnections() || oldCopy.waitForNewConnection(5000));
}

void TestSingleInstance::lockOfAnEndedCopyIsTaken_data()
{
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<int>("owner"); // -1: this user
    QTest::addColumn<int>("mode");
    QTest::newRow("a crash") << qint64(EndedProcess()) << -1 << 0644;
    QTest::newRow("a process id used again")
        << qint64(QCoreApplication::applicationPid()) << -1 << 0644;
    QTest::newRow("another user's, mode 0000") << qint64(EndedProcess()) << int(UnusedUid) << 0;
}

// No process holds the lock any longer: it is taken over at once, whatever it
// names, whoever owns it and whatever its mode.
void TestSingleInstance::lockOfAnEndedCopyIsTaken()
{
    QFETCH(qint64, pid);
    QFETCH(int, owner);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString lock = dir.filePath(SingleInstance::lockFileName());
    QVERIFY(WriteBytes(lock, LockText(pid, Computer::thisOne())));
    const QByteArray name = QFile::encodeName(lock);
    if (owner >= 0 && ::chown(name.constData(), uid_t(owner), gid_t(owner)) != 0)
        QSKIP("giving a file to another user needs root");
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    test::FakePrompter prompter;
    SingleInstance instance(dir.path());
    QVERIFY(instance.acquire(&prompter));
    QVERIFY(instance.holdsLock());
    QCOMPARE(prompter.texts(), QStringList());
    QCOMPARE(ReadBytes(lock), LockText(QCoreApplication::applicationPid(), Computer::thisOne()));
    SingleInstance second(dir.path());
    QVERIFY(!second.acquire(&prompter));
}

void TestSingleInstance::staleLockOfAnotherUser_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("holds");
    QTest::newRow("root's, left by a crash") << "root" << true << true;
    QTest::newRow("another user's, mode 0000") << "mode0000" << true << true;
    QTest::newRow("in a folder the user cannot write") << "folder" << true << false;
    QTest::newRow("held by another user's running copy") << "held" << false << false;
}

// The user runs Brevix after a run as root (with sudo) crashed in the same
// folder, or finds a lock of mode 0000: a lock whose copy has ended is
// stale whoever owns it; where it cannot be removed the user is told why
// and the start goes on as without a lock. A copy still running as another
// user is not started beside.
void TestSingleInstance::staleLockOfAnotherUser()
{
    QFETCH(QString, kind);
    QFETCH(bool, starts);
    QFETCH(bool, holds);
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        QSKIP("acting as another user needs root and the user nobody");
    const uid_t user = nobody->pw_uid;
    const gid_t group = nobody->pw_gid;
    QTemporaryDir dir;
    QTemporaryDir temp; // the other user's temporary folder, for its socket
    QVERIFY(::chmod(QFile::encodeName(temp.path()).constData(), 01777) == 0);
    const QByteArray folder = QFile::encodeName(dir.path());
    if (kind == u"folder")
        QVERIFY(::chmod(folder.constData(), 0755) == 0);
    else
        QVERIFY(::chown(folder.constData(), user, group) == 0);
    const QString lock = dir.filePath(SingleInstance::lockFileName());
    const QByteArray name = QFile::encodeName(lock);
    QVERIFY(WriteBytes(lock, LockText(EndedProcess(), Computer::thisOne())));
    if (kind == u"mode0000" || kind == u"held") {
        QVERIFY(::chown(name.constData(), UnusedUid, UnusedUid) == 0);
        QVERIFY(::chmod(name.constData(), 0) == 0);
    }
    // A running copy holds its lock file locked.
    const int holder = kind == u"held" ? ::open(name.constData(), O_RDONLY | O_CLOEXEC) : -1;
    if (kind == u"held")
        QVERIFY(holder >= 0 && ::flock(holder, LOCK_EX | LOCK_NB) == 0);

    const ChildStart child = StartAs(user, group, dir.path(), temp.path());
    if (holder >= 0)
        ::close(holder);
    QVERIFY2(child.ran, qPrintable(child.texts.join(u'\n')));
    QCOMPARE(child.started, starts);
    QCOMPARE(child.held, holds);
    QStringList expected;
    if (kind == u"folder")
        expected << SingleInstance::cannotLockMessage(dir.path(),
            SingleInstance::leftOverLockMessage(
                lock, QStringLiteral("The Folder Belongs to root.")));
    if (kind == u"held")
        expected << SingleInstance::handOverRefusedMessage(
            dir.path(), QStringLiteral("It Runs as Another User, User %1.").arg(UnusedUid));
    QCOMPARE(child.texts, expected);
    // The copy that took the lock over has removed its own at its end; one
    // it could not remove, or another copy's, is still there.
    QCOMPARE(QFile::exists(lock), !holds);
}

// kill -9 leaves the socket file behind; the next first copy listens anyway.
void TestSingleInstance::leftoverSocketIsReplaced()
{
    QTemporaryDir dir;
    QLocalServer probe;
    // The probe listens only to learn the full path of the socket file. Closing it removes that
    // file again, which frees the name for the bind below.
    QVERIFY(probe.listen(SingleInstance::handOverPlace(dir.path()).path));
    const QString path = probe.fullServerName();
    probe.close();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    // A raw bind makes the file, and closing the descriptor does not unlink it. What remains is a
    // socket file with no listener, as after a kill.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY(QFile::exists(path));

    SingleInstance first(dir.path());
    // There is no lock file here, so only the leftover socket could get in the way: binding to a
    // name that exists fails unless the old file is removed first.
    QVERIFY(first.acquire());
    int forward = 0;
    first.listen([&forward] { ++forward; });
    SingleInstance second(dir.path());
    QVERIFY(!second.acquire());
    QTRY_COMPARE(forward, 1);
}

void TestSingleInstance::lockThatIsNoRegularFileIsStale_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to nothing") << "dangling";
    QTest::newRow("link to another file") << "link";
    QTest::newRow("empty folder") << "folder";
}

// Another user who can write the folder may plant any of these; none is a
// copy's lock, and what a link points to is never touched.
void TestSingleInstance::lockThatIsNoRegularFileIsStale()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString lock = dir.filePath(SingleInstance::lockFileName());
    const QString target = elsewhere.filePath(QStringLiteral("theirs"));
    if (kind == u"dangling")
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("gone")), lock));
    if (kind == u"link") {
        QVERIFY(test::WriteBytes(target, "keep\n"));
        QVERIFY(QFile::link(target, lock));
    }
    if (kind == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(SingleInstance::lockFileName()));
    test::FakePrompter prompter;
    SingleInstance first(dir.path());
    QVERIFY(first.acquire(&prompter));
    QVERIFY(first.holdsLock());
    QCOMPARE(prompter.texts(), QStringList());
    QVERIFY(QFileInfo(lock).isFile() && !QFileInfo(lock).isSymLink());
    if (kind == u"link")
        QCOMPARE(test::ReadBytes(target), QByteArray("keep\n"));
    SingleInstance second(dir.path());
    QVERIFY(!second.acquire(&prompter));
}

void TestSingleInstance::lockThatCannotBeMadeIsReported_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("read-only folder") << "read-only"
                                      << "The Folder Is Read-Only.";
    QTest::newRow("full disk") << "full"
                               << "The Disk Is Full.";
    // The reason for this row is filled in by the test, because it contains the path of the lock.
    QTest::newRow("folder of files as the lock") << "folder"
                                                 << "";
}

// The start goes on without the lock and says why, at once; a second start
// that cannot lock either comes to the first.
void TestSingleInstance::lockThatCannotBeMadeIsReported()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    test::SmallDisk disk;
    if (kind != u"folder" && !disk.mounted())
        QSKIP("a small tmpfs cannot be mounted here (needs root)");
    QTemporaryDir plain;
    const QString dir = disk.mounted() ? disk.path() : plain.path();
    const QString lock = QDir(dir).filePath(SingleInstance::lockFileName());
    if (kind == u"read-only")
        QVERIFY(disk.makeReadOnly());
    if (kind == u"full")
        disk.fill();
    if (kind == u"folder") {
        QVERIFY(QDir(dir).mkpath(SingleInstance::lockFileName() + QStringLiteral("/inside")));
        why = QStringLiteral("The Lock File ") + lock
            + QStringLiteral(" Is NOT a Regular File, and It Can NOT Be Removed: ")
            + QString::fromLocal8Bit(std::strerror(ENOTEMPTY));
    }
    test::FakePrompter prompter;
    SingleInstance first(dir);
    QVERIFY(first.acquire(&prompter));
    QVERIFY(!first.holdsLock());
    QCOMPARE(prompter.texts(), QStringList { SingleInstance::cannotLockMessage(dir, why) });
    QCOMPARE(prompter.messages.at(0).caption, QStringLiteral("Brevix Warning!"));
    QCOMPARE(SingleInstance::cannotLockMessage(dir, why),
        QStringLiteral("Brevix Can NOT Lock Its Folder ") + dir + QStringLiteral(":\r\n\r\n") + why
            + QStringLiteral("\r\n\r\nBrevix Starts ANYWAY, but It Can NOT Tell Whether Another "
                             "Copy Is Running in This Folder."));
    int forward = 0;
    first.listen([&forward] { ++forward; });
    SingleInstance second(dir);
    QVERIFY(!second.acquire(&prompter));
    QTRY_COMPARE(forward, 1);
    QCOMPARE(prompter.messages.size(), 1);
}

// The socket lives in a folder only this user can enter: the session's
// runtime folder when it is sound, else one made under the temporary folder.
void TestSingleInstance::handOverPlaceIsPrivate()
{
    QTemporaryDir program;
    QTemporaryDir temp;
    QTemporaryDir runtime;
    EnvironmentVariable tmp("TMPDIR", temp.path());
    // The name ends in the effective user id, so user 1000 gets Brevix-1000.
    const QString own = temp.filePath(QStringLiteral("Brevix-%1").arg(::geteuid()));
    struct stat st = {};
    {
        EnvironmentVariable unset("XDG_RUNTIME_DIR", QString());
        const auto place = SingleInstance::handOverPlace(program.path());
        QCOMPARE(QFileInfo(place.path).absolutePath(), own);
        // lstat looks at the entry itself, so a link to a private folder would not pass for one.
        QVERIFY(::lstat(QFile::encodeName(own).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
    }
    {
        QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
        EnvironmentVariable set("XDG_RUNTIME_DIR", runtime.path());
        QCOMPARE(QFileInfo(SingleInstance::handOverPlace(program.path()).path).absolutePath(),
            runtime.path());
        // A runtime folder open to others is not used.
        QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0755) == 0);
        // Falls back to the folder made in the first block, which also shows that an existing
        // private folder is accepted again.
        QCOMPARE(QFileInfo(SingleInstance::handOverPlace(program.path()).path).absolutePath(), own);
    }
    {
        // A link in place of the folder, or a folder open to others, is refused.
        EnvironmentVariable unset("XDG_RUNTIME_DIR", QString());
        QVERIFY(QDir(own).removeRecursively());
        QVERIFY(QFile::link(runtime.path(), own));
        QCOMPARE(SingleInstance::handOverPlace(program.path()).refusal,
            QStringLiteral("The Folder ") + own + QStringLiteral(" Is NOT a Folder."));
        // Removes the link only; the runtime folder it points to stays.
        QVERIFY(QFile::remove(own));
        QVERIFY(QDir().mkdir(own));
        // mkdir is subject to the umask, so the mode is set explicitly.
        QVERIFY(::chmod(QFile::encodeName(own).constData(), 0777) == 0);
        QCOMPARE(SingleInstance::handOverPlace(program.path()).refusal,
            QStringLiteral("The Folder ") + own + QStringLiteral(" Is Open to Other Users."));
    }
}

// Another user makes the folder under the shared temporary folder first and
// listens there: the second start sends it nothing and names the cause.
void TestSingleInstance::anotherUsersFolderIsRefused()
{
    QTemporaryDir program;
    QTemporaryDir temp;
    // QTemporaryDir makes its folder private. Mode 01777 lets the other user create entries in it,
    // as in a shared temporary folder.
    QVERIFY(::chmod(QFile::encodeName(temp.path()).constData(), 01777) == 0);
    EnvironmentVariable tmp("TMPDIR", temp.path());
    EnvironmentVariable unset("XDG_RUNTIME_DIR", QString());
    const QString own = temp.filePath(QStringLiteral("Brevix-%1").arg(::geteuid()));
    // Asking for the place also creates the user's folder. Only the socket's file name is wanted,
    // so the folder is removed again and the child can make it first.
    const QByteArray socketPath = QFile::encodeName(own + QStringLiteral("/")
        + QFileInfo(SingleInstance::handOverPlace(program.path()).path).fileName());
    QVERIFY(QDir(own).removeRecursively());

    // The impostor listens until told to stop, then reports every byte it got.
    int control[2];
    // Closing the parent's end of control tells the child to stop. report carries an R once the
    // child listens, then a C for each accept, followed by the bytes read.
    int report[2];
    QVERIFY(::pipe(control) == 0 && ::pipe(report) == 0);
    const pid_t impostor = ::fork();
    // Each side closes the pipe ends it does not use. If the child kept control's write end, it
    // would never see the hang-up; if the parent kept report's, its read loop would never end.
    if (impostor == 0) {
        ::close(control[1]);
        ::close(report[0]);
        const passwd *nobody = ::getpwnam("nobody");
        // The group is changed first, since a process that has given up root can no longer change
        // it. Exit code 2 makes the parent skip the test, while 3 makes it fail.
        if (::geteuid() != 0 || !nobody || ::setgid(nobody->pw_gid) != 0
            || ::setuid(nobody->pw_uid) != 0)
            ::_exit(2);
        ::mkdir(QFile::encodeName(own).constData(), 0700);
        const int listener = ListeningSocket(socketPath);
        if (listener < 0)
            ::_exit(3);
        ::chmod(socketPath.constData(), 0777);
        [[maybe_unused]] auto w = ::write(report[1], "R", 1);
        pollfd fds[2] = { { control[0], POLLIN, 0 }, { listener, POLLIN, 0 } };
        while (::poll(fds, 2, -1) > 0 && !(fds[0].revents & (POLLIN | POLLHUP))) {
            const int c = ::accept(listener, nullptr, nullptr);
            char buffer[64];
            const ssize_t n = c < 0 ? 0 : ::read(c, buffer, sizeof buffer);
            // Written even when no bytes came, so a bare connection shows up in the report too.
            w = ::write(report[1], "C", 1);
            if (n > 0)
                w = ::write(report[1], buffer, size_t(n));
            ::close(c);
        }
        ::_exit(0);
    }
    ::close(control[0]);
    ::close(report[1]);
    char ready = 0;
    const bool started = ::read(report[0], &ready, 1) == 1 && ready == 'R';
    if (!started) {
        ::close(control[1]);
        ::close(report[0]);
        int status = 0;
        ::waitpid(impostor, &status, 0);
        if (WEXITSTATUS(status) == 2)
            QSKIP("acting as another user needs root and the user nobody");
        QFAIL("the other user's listener did not start");
    }

    test::FakePrompter prompter;
    SingleInstance first(program.path());
    QVERIFY(first.acquire(&prompter));
    int forward = 0;
    first.listen([&forward] { ++forward; });
    SingleInstance second(program.path());
    // The second start cannot reach the first, but the lock is held, so it must still give up and
    // not run beside it.
    QVERIFY(!second.acquire(&prompter));
    ::close(control[1]);
    QByteArray got;
    char c = 0;
    // Ends when the child exits and its write end closes. The R was read earlier, so an untouched
    // listener leaves got empty.
    while (::read(report[0], &c, 1) == 1)
        got += c;
    ::close(report[0]);
    int status = 0;
    ::waitpid(impostor, &status, 0);
    QCOMPARE(got, QByteArray());
    QCOMPARE(forward, 0);
    QCOMPARE(prompter.texts(),
        QStringList { SingleInstance::handOverRefusedMessage(program.path(),
            QStringLiteral("The Folder ") + own + QStringLiteral(" Belongs to Another User.")) });
}

// Even where another user reaches the socket, a connection of theirs is
// dropped unanswered: only this user's starts bring the copy forward.
void TestSingleInstance::anotherUsersConnectionIsRefused()
{
    QTemporaryDir program;
    QTemporaryDir runtime;
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    EnvironmentVariable set("XDG_RUNTIME_DIR", runtime.path());
    SingleInstance first(program.path());
    QVERIFY(first.acquire());
    int forward = 0;
    first.listen([&forward] { ++forward; });
    // Taken while the runtime folder is still private: once it is open to others, handOverPlace
    // would choose a different folder.
    const QByteArray path = QFile::encodeName(SingleInstance::handOverPlace(program.path()).path);
    QVERIFY(QFile::exists(QFile::decodeName(path)));
    // Opened up by hand, as a careless setting might.
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0711);
    ::chmod(path.constData(), 0777);

    // The other user connects, asks, and waits for the connection to end.
    int done[2];
    QVERIFY(::pipe(done) == 0);
    const pid_t other = ::fork();
    if (other == 0) {
        ::close(done[0]);
        const passwd *nobody = ::getpwnam("nobody");
        if (::geteuid() != 0 || !nobody || ::setgid(nobody->pw_gid) != 0
            || ::setuid(nobody->pw_uid) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        // A failed connect gives exit code 3, so the test cannot pass merely because the socket
        // was out of reach.
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            ::_exit(3);
        [[maybe_unused]] auto w = ::write(fd, "show\n", 5);
        char c;
        // Returns only when the other side closes the connection, so exit code 0 shows that it was
        // dropped.
        while (::read(fd, &c, 1) > 0) { }
        ::_exit(0);
    }
    ::close(done[1]);
    int status = -1;
    // The child is reaped once, however often the condition is looked at.
    bool ended = false;
    // The wait must keep the event loop running, because the copy that has to drop the connection
    // lives in this same process. A blocking waitpid would leave both sides waiting.
    QTRY_VERIFY(ended || (ended = ::waitpid(other, &status, WNOHANG) == other));
    ::close(done[0]);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
        QSKIP("acting as another user needs root and the user nobody");
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(forward, 0);
    // A start of this user's still comes through.
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    // The runtime folder is private again, so this start works out the same socket path as the
    // first.
    SingleInstance second(program.path());
    QVERIFY(!second.acquire());
    QTRY_COMPARE(forward, 1);
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
