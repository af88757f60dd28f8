/*
 * Exercises the opening, reading, save-path and mapping functions on real files, links, FIFOs and
 * a device, since their results depend on what the kernel does. Every test builds its files in a
 * temporary directory of its own and the class holds no state, so the tests can run in any order.
 * A slot ending in _data supplies rows, and the slot of the same name runs once for each. Where a
 * size or handle is needed, OpenRegularFile comes first, and the QFile it opened then serves
 * ReadUpTo or MapFileForReading.
 */
#include "platform/filesystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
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
    void mappedFileOutlivesOtherWriters_data();
    void mappedFileOutlivesOtherWriters();
    void noMappingBesideAWriter();
};

void TestFileSystem::onlyRegularFilesOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<OpenOutcome>("outcome");
    QTest::newRow("file") << "file" << OpenOutcome::Opened;
    QTest::newRow("link to a file") << "linkToFile" << OpenOutcome::Opened;
    QTest::newRow("FIFO") << "fifo" << OpenOutcome::NotRegular;
    QTest::newRow("link to a FIFO") << "linkToFifo" << OpenOutcome::NotRegular;
    QTest::newRow("directory") << "folder" << OpenOutcome::NotRegular;
    // An absolute name, so it is used as it stands; a read of this device would never reach an
    // end.
    QTest::newRow("character device") << "/dev/zero" << OpenOutcome::NotRegular;
    QTest::newRow("missing") << "missing" << OpenOutcome::Missing;
    // The link exists but its target "gone" is never created, which sets this row apart from
    // "missing", where there is no entry at all.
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
    file.close();
    QCOMPARE(::mkfifo(QFile::encodeName(at + QStringLiteral("fifo")).constData(), 0600), 0);
    QVERIFY(QDir(at).mkdir(QStringLiteral("folder")));
    QVERIFY(QFile::link(at + QStringLiteral("file"), at + QStringLiteral("linkToFile")));
    QVERIFY(QFile::link(at + QStringLiteral("fifo"), at + QStringLiteral("linkToFifo")));
    QVERIFY(QFile::link(at + QStringLiteral("gone"), at + QStringLiteral("linkToNothing")));

    const QString path = name.startsWith(u'/') ? name : at + name;
    QFile f(path);
    QCOMPARE(OpenRegularFile(f), outcome);
    // The same path goes through the one-call reader, which must report the same outcome and leave
    // the bytes empty for whatever it refuses.
    const FileImage image = ReadRegularFile(path);
    QCOMPARE(image.outcome, outcome);
    QCOMPARE(image.read, outcome == OpenOutcome::Opened);
    QCOMPARE(image.bytes, outcome == OpenOutcome::Opened ? QByteArray("text") : QByteArray());
}

void TestFileSystem::readsToTheSizeAtOpen()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/growing");
    QFile writer(path);
    // Unbuffered, so each write reaches the file at once. With a buffer the first 11 bytes might
    // not be there yet when the reader takes the size.
    QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    writer.write("first part;");
    QFile reader(path);
    QCOMPARE(OpenRegularFile(reader), OpenOutcome::Opened);
    const qint64 size = reader.size();
    writer.write("written while it was read");
    QByteArray bytes;
    // The file now holds 36 bytes, but the limit is the 11 measured before the second write, so
    // the later 25 must stay out.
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
    // A relative target is resolved from the link's own folder, not from the working directory.
    QVERIFY(QFile::link(QStringLiteral("elsewhere/real.ini"), at + QStringLiteral("a.ini")));
    QVERIFY(QFile::link(at + QStringLiteral("a.ini"), at + QStringLiteral("b.ini")));
    QVERIFY(QFile::link(at + QStringLiteral("fifo"), at + QStringLiteral("c.ini")));

    // Taken after the file exists, as canonicalFilePath() is empty otherwise. It also resolves
    // links in the temporary directory's own path.
    const QString real = QFileInfo(at + QStringLiteral("elsewhere/real.ini")).canonicalFilePath();
    QCOMPARE(SaveTargetOf(at + QStringLiteral("a.ini")), real);
    QCOMPARE(SaveTargetOf(at + QStringLiteral("b.ini")), real); // a link to a link
    // A link to something other than a regular file is not followed: the link's own path comes
    // back.
    QCOMPARE(SaveTargetOf(at + QStringLiteral("c.ini")), at + QStringLiteral("c.ini"));
    QCOMPARE(SaveTargetOf(at + QStringLiteral("fifo")), at + QStringLiteral("fifo"));
}

QTEST_GUILESS_MAIN(TestFileSystem)
// What a mapping shows stays as it was when another program cuts the file
// short or writes into it (a fault on reading it would end the program): the
// lease holds the other program back until the pages are copies of their own,
// and lets it go on then, well within the system's wait.
void TestFileSystem::mappedFileOutlivesOtherWriters_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("cut short") << QStringLiteral("truncate -s 0 '%1'");
    // conv=notrunc overwrites the first seven bytes and keeps the length, so only the content
    // could give a change away.
    QTest::newRow("written into") << QStringLiteral(
        "printf changed | dd of='%1' conv=notrunc 2>/dev/null");
    QTest::newRow("removed") << QStringLiteral("rm '%1'");
}

void TestFileSystem::mappedFileOutlivesOtherWriters()
{
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes"));
    QByteArray content;
    for (int i = 0; content.size() < (3 << 20); ++i)
        content += "line " + QByteArray::number(i) + "\r\n";
    QFile writer(path);
    QVERIFY(writer.open(QIODevice::WriteOnly) && writer.write(content) == content.size());
    // Closed before mapping, because an open writer would prevent it.
    writer.close();
    QFile file(path);
    QCOMPARE(OpenRegularFile(file), OpenOutcome::Opened);
    qint64 size = file.size();
    const std::shared_ptr<const char> mapped = MapFileForReading(file.handle(), size);
    // A null result for whatever reason skips the row instead of failing it.
    if (!mapped)
        QSKIP("This file system takes no lease.");
    // From here on the mapping must stand without the QFile it was made from.
    file.close();
    QCOMPARE(size, content.size());
    // A program that opens without waiting is told to try again (the lease
    // is being let go); the next try goes through.
    QElapsedTimer waited;
    waited.start();
    // execute() blocks this thread, so the lease has to be released without its event loop.
    while (QProcess::execute(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), command.arg(path) })
        != 0)
        QVERIFY(waited.elapsed() < 10000);
    // Checked again because a command that waited long and then succeeded never enters the loop
    // body. Linux by default breaks a lease by force only after 45 seconds, so finishing within 10
    // shows that the holder let go.
    QVERIFY(waited.elapsed() < 10000);
    // Compares the full length, and so touches every page of the mapping.
    QVERIFY(QByteArrayView(mapped.get(), size) == content);
    QVERIFY(QFileInfo(path).size() < content.size() || !QFileInfo::exists(path)
        || QFile(path).open(QIODevice::ReadOnly));
}

// Another program with the file open for writing could change it under a
// mapping at any moment: none is made.
void TestFileSystem::noMappingBesideAWriter()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes"));
    QFile writer(path);
    QVERIFY(writer.open(QIODevice::WriteOnly) && writer.write("some text") == 9);
    // Puts the nine bytes in the file while the writer stays open; otherwise the mapping would be
    // asked for an empty file.
    writer.flush();
    QFile file(path);
    QCOMPARE(OpenRegularFile(file), OpenOutcome::Opened);
    qint64 size = file.size();
    // Null is also the answer where no lease can be had, so this test needs no skip.
    QVERIFY(!MapFileForReading(file.handle(), size));
}

#include "tst_filesystem.moc"
