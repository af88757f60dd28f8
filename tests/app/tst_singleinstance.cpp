/*
 * Checks how starts of the program in one folder find each other: acquire takes the folder's
 * Brevix.lock, listen gives the holder a callback, and a later start gets false from acquire once
 * the first has been asked to come forward. Several SingleInstance objects in one process play the
 * separate starts, so a request may arrive only when the event loop runs, and the forward counters
 * are awaited with QTRY_COMPARE. Messages are collected by FakePrompter. Cases that need a special
 * disk or a second user skip themselves where the process lacks the rights.
 */
#include "app/singleinstance.h"
#include "fakes.h"
#include "smalldisk.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brevix;

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondStartBringsTheFirstForward();
    void lockNobodyAnswersForIsTaken_data();
    void lockNobodyAnswersForIsTaken();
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

void TestSingleInstance::lockNobodyAnswersForIsTaken_data()
{
    QTest::addColumn<QString>("host");
    // Both rows use this test's own process id. With a foreign host name the id says nothing about
    // a process here; with the local name it belongs to a process that is plainly alive.
    QTest::newRow("a crash on another machine") << "elsewhere.example";
    QTest::newRow("a process id used again") << QHostInfo::localHostName();
}

// The lock names a live process, or one on another machine, so it never looks
// stale; no copy answers on the folder's socket, so it is.
void TestSingleInstance::lockNobodyAnswersForIsTaken()
{
    QFETCH(QString, host);
    QTemporaryDir dir;
    QFile lock(dir.filePath(QStringLiteral("Brevix.lock")));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // Three lines: process id, application name, host name.
    lock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QCoreApplication::applicationName().toUtf8() + '\n' + host.toUtf8() + '\n');
    // Closing flushes the text, so acquire reads a complete lock and not an empty file.
    lock.close();
    test::FakePrompter prompter;
    SingleInstance instance(dir.path());
    QVERIFY(instance.acquire(&prompter));
    QVERIFY(prompter.messages.isEmpty());
    SingleInstance second(dir.path());
    // The lock taken over must count as a real one: the next start is turned away even though
    // instance has not called listen.
    QVERIFY(!second.acquire(&prompter));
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
    const QString lock = dir.filePath(QStringLiteral("Brevix.lock"));
    const QString target = elsewhere.filePath(QStringLiteral("theirs"));
    // A plain existence check follows links and would report this one as absent, although the name
    // is taken.
    if (kind == u"dangling")
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("gone")), lock));
    if (kind == u"link") {
        QVERIFY(test::WriteBytes(target, "keep\n"));
        QVERIFY(QFile::link(target, lock));
    }
    // This folder is empty, so it can be removed. A folder with something in it is the case in
    // lockThatCannotBeMadeIsReported.
    if (kind == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Brevix.lock")));
    test::FakePrompter prompter;
    SingleInstance first(dir.path());
    QVERIFY(first.acquire(&prompter));
    // Checked apart from acquire, which also returns true when the start goes on without a lock.
    QVERIFY(first.holdsLock());
    QCOMPARE(prompter.texts(), QStringList());
    // isFile follows links, so a link to a regular file would pass it; the second check proves the
    // lock was made anew.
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
    // Only the read-only and full cases need the small disk; the folder case falls back to an
    // ordinary temporary folder.
    if (kind != u"folder" && !disk.mounted())
        QSKIP("a small tmpfs cannot be mounted here (needs root)");
    QTemporaryDir plain;
    const QString dir = disk.mounted() ? disk.path() : plain.path();
    const QString lock = QDir(dir).filePath(QStringLiteral("Brevix.lock"));
    if (kind == u"read-only")
        QVERIFY(disk.makeReadOnly());
    if (kind == u"full")
        disk.fill();
    if (kind == u"folder") {
        // The inner folder makes the lock's name impossible to clear with a plain rmdir, which
        // gives ENOTEMPTY. The system's own wording is taken from strerror, so the comparison
        // holds in other locales.
        QVERIFY(QDir(dir).mkpath(QStringLiteral("Brevix.lock/inside")));
        why = QStringLiteral("The Lock File ") + lock
            + QStringLiteral(" Is NOT a Regular File, and It Can NOT Be Removed: ")
            + QString::fromLocal8Bit(std::strerror(ENOTEMPTY));
    }
    test::FakePrompter prompter;
    SingleInstance first(dir);
    // True means "go on starting", not "the lock is held"; holdsLock tells the two apart.
    QVERIFY(first.acquire(&prompter));
    QVERIFY(!first.holdsLock());
    QCOMPARE(prompter.texts(), QStringList { SingleInstance::cannotLockMessage(dir, why) });
    QCOMPARE(prompter.messages.at(0).caption, QStringLiteral("Brevix Warning!"));
    // The check above builds its expected text with the same function, so the wording itself is
    // pinned here.
    QCOMPARE(SingleInstance::cannotLockMessage(dir, why),
        QStringLiteral("Brevix Can NOT Lock Its Folder ") + dir + QStringLiteral(":\r\n\r\n") + why
            + QStringLiteral("\r\n\r\nBrevix Starts ANYWAY, but It Can NOT Tell Whether Another "
                             "Copy Is Running in This Folder."));
    int forward = 0;
    first.listen([&forward] { ++forward; });
    SingleInstance second(dir);
    // The socket lies outside the program folder, so the hand-over works even where that folder
    // takes no files. The message count stays at 1: a start that hands over does not warn again.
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
