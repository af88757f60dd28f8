/*
 * Tests how copies left beside Brevix.ini by sync programs, or by Brevix itself, are told from
 * other files by their names. SideFileOf recognises a name or gives an empty optional,
 * SideFileOrigin turns what was recognised into a readable text, and SideFilesIn lists such files
 * in a folder. Only the last test needs files on disk.
 */
#include "notepad/sidefiles.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace brevix;

class TestSideFiles : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void foundInTheFolder();
};

void TestSideFiles::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("side");
    QTest::addColumn<QString>("origin");
    QTest::newRow("Syncthing") << QStringLiteral("Brevix.sync-conflict-20270103-100107-64RX7YA.ini")
                               << true
                               << QStringLiteral("Syncthing, 2027/01/03 10:01:07, Device 64RX7YA");
    QTest::newRow("Nextcloud") << QStringLiteral("Brevix (conflicted copy 2027-01-03 100107).ini")
                               << true << QStringLiteral("Nextcloud, 2027/01/03 10:01:07");
    QTest::newRow("Nextcloud with the user")
        << QStringLiteral("Brevix (conflicted copy anna 2027-01-03 100107).ini") << true
        << QStringLiteral("Nextcloud, 2027/01/03 10:01:07, User anna");
    // The ownCloud form is reported as Nextcloud: the origin text does not tell the two apart.
    QTest::newRow("ownCloud") << QStringLiteral("Brevix_conflict-20270103-100107.ini") << true
                              << QStringLiteral("Nextcloud, 2027/01/03 10:01:07");
    // This form has a date without a time. Only the last 's before "conflicted copy" is cut off,
    // so a computer's name may hold an apostrophe of its own.
    QTest::newRow("Dropbox") << QStringLiteral(
        "Brevix (Anna's laptop's conflicted copy 2027-01-03).ini")
                             << true
                             << QStringLiteral("Dropbox, 2027/01/03, Computer Anna's laptop");
    // The counter (1) is accepted after the date and left out of the origin.
    QTest::newRow("Dropbox, a second one")
        << QStringLiteral("Brevix (desk's conflicted copy 2027-01-03 (1)).ini") << true
        << QStringLiteral("Dropbox, 2027/01/03, Computer desk");
    QTest::newRow("Brevix's own") << QStringLiteral("Brevix.ini.Changed-20270103-100107.log")
                                  << true << QStringLiteral("Brevix, 2027/01/03 10:01:07");
    QTest::newRow("Brevix's own, a second one")
        << QStringLiteral("Brevix.ini.Changed-20270103-100107-2.log") << true
        << QStringLiteral("Brevix, 2027/01/03 10:01:07");
    // Near misses among them: another base name, a date of seven digits, no date at all, and a
    // character after the .log ending.
    for (const char *other : { "Brevix.ini", "Brevix.ini.Backup-03.log", "Brevix.lock",
             "Brevix.ini.Saving-host.tmp", "Notes.sync-conflict-20270103-100107-64RX7YA.ini",
             "Brevix.sync-conflict-2027013-100107-64RX7YA.ini", "Brevix (conflicted copy).ini",
             "Brevix.ini.Changed-20270103-100107.log~", ".syncthing.Brevix.ini.tmp" })
        QTest::newRow(other) << QString::fromLatin1(other) << false << QString();
}

void TestSideFiles::names()
{
    QFETCH(QString, name);
    QFETCH(bool, side);
    QFETCH(QString, origin);
    const std::optional<SideFile> f = SideFileOf(name);
    // QCOMPARE returns from the test when it fails, so f is dereferenced below only when it holds
    // a value.
    QCOMPARE(f.has_value(), side);
    if (side) {
        QCOMPARE(f->fileName, name);
        QCOMPARE(SideFileOrigin(*f), origin);
    }
}

// Only regular files count: a folder in such a name is no copy.
void TestSideFiles::foundInTheFolder()
{
    QTemporaryDir dir;
    for (const char *name : { "Brevix.ini", "Brevix.sync-conflict-20270103-100107-AAAAAAA.ini",
             "Brevix.ini.Changed-20270103-100107.log", "Brevix.ini.Backup-00.log" })
        QVERIFY(test::WriteBytes(dir.filePath(QLatin1String(name)), "x"));
    // The names test accepts this very name, so only its being a folder can keep it out of the
    // result.
    QVERIFY(
        QDir(dir.path()).mkdir(QStringLiteral("Brevix (conflicted copy 2027-01-03 100107).ini")));
    QStringList found;
    for (const SideFile &f : SideFilesIn(dir.path()))
        found << f.fileName;
    // The order counts too: the conflict copy was written first, yet it is expected second, as "i"
    // sorts before "s".
    QCOMPARE(found,
        (QStringList { QStringLiteral("Brevix.ini.Changed-20270103-100107.log"),
            QStringLiteral("Brevix.sync-conflict-20270103-100107-AAAAAAA.ini") }));
}

QTEST_GUILESS_MAIN(TestSideFiles)
#include "tst_sidefiles.moc"
