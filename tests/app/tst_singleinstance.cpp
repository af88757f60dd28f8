#include "app/singleinstance.h"
#include "fakes.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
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
};

void TestSingleInstance::secondStartBringsTheFirstForward()
{
    QTemporaryDir dir;
    test::FakePrompter prompter;
    SingleInstance first(dir.path());
    QVERIFY(first.acquire(&prompter));
    int forward = 0;
    // A second start while the first is still starting: asked for when it listens.
    SingleInstance early(dir.path());
    QVERIFY(!early.acquire(&prompter));
    first.listen([&forward] { ++forward; });
    QTRY_COMPARE(forward, 1);
    SingleInstance second(dir.path());
    QVERIFY(!second.acquire(&prompter));
    QTRY_COMPARE(forward, 2);
    QVERIFY(prompter.messages.isEmpty());
}

void TestSingleInstance::lockNobodyAnswersForIsTaken_data()
{
    QTest::addColumn<QString>("host");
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
    lock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QCoreApplication::applicationName().toUtf8() + '\n' + host.toUtf8() + '\n');
    lock.close();
    test::FakePrompter prompter;
    SingleInstance instance(dir.path());
    QVERIFY(instance.acquire(&prompter));
    QVERIFY(prompter.messages.isEmpty());
    SingleInstance second(dir.path());
    QVERIFY(!second.acquire(&prompter));
}

// kill -9 leaves the socket file behind; the next first copy listens anyway.
void TestSingleInstance::leftoverSocketIsReplaced()
{
    QTemporaryDir dir;
    QLocalServer probe;
    QVERIFY(probe.listen(SingleInstance::serverName(dir.path())));
    const QString path = probe.fullServerName();
    probe.close();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY(QFile::exists(path));

    SingleInstance first(dir.path());
    QVERIFY(first.acquire());
    int forward = 0;
    first.listen([&forward] { ++forward; });
    SingleInstance second(dir.path());
    QVERIFY(!second.acquire());
    QTRY_COMPARE(forward, 1);
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
