/*
 * Checks the file helpers on real files, folders, FIFOs and links in a temporary directory.
 * OpenRegularFile and ReadRegularFile must come to the same outcome for each path, ReadUpTo must
 * stop at a size taken earlier, and SaveTargetOf must find the file behind a chain of links. Each
 * test builds its own directory, which QTemporaryDir removes afterwards, so no test depends on
 * another.
 */
#include "platform/filesystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace brevix;

class TestFileSystem : public QObject
{
    Q_OBJECT
private slots:
    void onlyRegularFilesOpen_data();
    void onlyRegularFilesOpen();
    void readsToTheSizeAtOpen();
    void saveTargetFollowsLinksToFiles();
};

void TestFileSystem::onlyRegularFilesOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<OpenOutcome>("outcome");
    // The names are relative to the directory built in the test, except for the one that starts
    // with a slash.
    QTest::newRow("file") << "file" << OpenOutcome::Opened;
    QTest::newRow("link to a file") << "linkToFile" << OpenOutcome::Opened;
    QTest::newRow("FIFO") << "fifo" << OpenOutcome::NotRegular;
    // A link is judged by what it leads to, not as a link.
    QTest::newRow("link to a FIFO") << "linkToFifo" << OpenOutcome::NotRegular;
    QTest::newRow("directory") << "folder" << OpenOutcome::NotRegular;
    // This device delivers bytes without end, so a read to the end of it would never finish.
    QTest::newRow("character device") << "/dev/zero" << OpenOutcome::NotRegular;
    QTest::newRow("missing") << "missing" << OpenOutcome::Missing;
    // The link itself exists and only its target does not, which is told apart from a path with
    // nothing at it.
    QTest::newRow("dangling link") << "linkToNothing" << OpenOutcome::DanglingLink;
}

// A FIFO with no writer would hold the open (or the read) for ever.
void TestFileSystem::onlyRegularFilesOpen()
{
    QFETCH(QString, name);
    QFETCH(OpenOutcome, outcome);
    QTemporaryDir dir;
    const QString at = dir.path() + u'/';
    QFile file(at + QStringLiteral("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("text");
    // Closing writes the buffered text to disk; the reads below would otherwise find an empty
    // file.
    file.close();
    QCOMPARE(::mkfifo(QFile::encodeName(at + QStringLiteral("fifo")).constData(), 0600), 0);
    QVERIFY(QDir(at).mkdir(QStringLiteral("folder")));
    QVERIFY(QFile::link(at + QStringLiteral("file"), at + QStringLiteral("linkToFile")));
    QVERIFY(QFile::link(at + QStringLiteral("fifo"), at + QStringLiteral("linkToFifo")));
    // Nothing named "gone" is ever created, so this link leads nowhere.
    QVERIFY(QFile::link(at + QStringLiteral("gone"), at + QStringLiteral("linkToNothing")));

    const QString path = name.startsWith(u'/') ? name : at + name;
    QFile f(path);
    QCOMPARE(OpenRegularFile(f), outcome);
    const FileImage image = ReadRegularFile(path);
    QCOMPARE(image.outcome, outcome);
    // A refused path gives no bytes and is not reported as read.
    QCOMPARE(image.read, outcome == OpenOutcome::Opened);
    QCOMPARE(image.bytes, outcome == OpenOutcome::Opened ? QByteArray("text") : QByteArray());
}

void TestFileSystem::readsToTheSizeAtOpen()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/growing");
    QFile writer(path);
    // Unbuffered, so that each write is in the file at once. With a buffer, the reader could open
    // a file that is still empty.
    QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    writer.write("first part;");
    QFile reader(path);
    QCOMPARE(OpenRegularFile(reader), OpenOutcome::Opened);
    // Taken before the second write, so it is the 11 bytes of the first part. The file is longer
    // by the time ReadUpTo runs.
    const qint64 size = reader.size();
    writer.write("written while it was read");
    QByteArray bytes;
    QVERIFY(ReadUpTo(reader, size, bytes));
    QCOMPARE(bytes, QByteArray("first part;"));
}

void TestFileSystem::saveTargetFollowsLinksToFiles()
{
    QTemporaryDir dir;
    const QString at = dir.path() + u'/';
    QVERIFY(QDir(at).mkdir(QStringLiteral("elsewhere")));
    QFile file(at + QStringLiteral("elsewhere/real.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(::mkfifo(QFile::encodeName(at + QStringLiteral("fifo")).constData(), 0600), 0);
    // The target is relative and counts from the folder of the link, not from the working
    // directory of the test.
    QVERIFY(QFile::link(QStringLiteral("elsewhere/real.ini"), at + QStringLiteral("a.ini")));
    QVERIFY(QFile::link(at + QStringLiteral("a.ini"), at + QStringLiteral("b.ini")));
    QVERIFY(QFile::link(at + QStringLiteral("fifo"), at + QStringLiteral("c.ini")));

    // The temporary directory may itself be reached through a link, so the expected path is
    // resolved before it is compared.
    const QString real = QFileInfo(at + QStringLiteral("elsewhere/real.ini")).canonicalFilePath();
    QCOMPARE(SaveTargetOf(at + QStringLiteral("a.ini")), real);
    QCOMPARE(SaveTargetOf(at + QStringLiteral("b.ini")), real); // a link to a link
    // The link ends at a FIFO and not at a regular file, so the path comes back as given, still
    // naming the link.
    QCOMPARE(SaveTargetOf(at + QStringLiteral("c.ini")), at + QStringLiteral("c.ini"));
    QCOMPARE(SaveTargetOf(at + QStringLiteral("fifo")), at + QStringLiteral("fifo"));
}

QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_filesystem.moc"
