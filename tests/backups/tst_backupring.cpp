/*
 * Checks the backup functions against real files in a temporary directory, without any window. The
 * listing tests let the ring save several times, plant further files with set times, and compare
 * the whole list, so both a missing and a surplus entry fail. The reading tests go from raw bytes
 * to decoded text, and the restore tests follow a backup into the live NotePad, looking at what is
 * replaced, what survives and what the path argument holds afterwards. Each test builds its own
 * ring or directory, so none depends on what another left behind.
 */
#include "backups/backupring.h"
#include "ring.h"

#include <sys/stat.h>

using namespace brevix;
using brevix::test::CompareNotePads;
using brevix::test::ReadBytes;
using brevix::test::Ring;
using brevix::test::SetModified;
using brevix::test::WriteBytes;

namespace
{
// Pads the slot to two digits, so slot 3 gives "Brevix.ini.Backup-03.log".
QString name(int slot)
{
    return QStringLiteral("Brevix.ini.Backup-%1.log").arg(slot, 2, 10, QLatin1Char('0'));
}

// Builds the expected entry by hand rather than through BackupEntry, so a fault there cannot hide
// in both sides of a comparison. The day is fixed: it suits only files dated 1 June 2024.
QString entry(const QString &time, const QString &file)
{
    return QStringLiteral(" 2024/06/01  ") + time + QStringLiteral("    ") + file;
}

} // namespace

// QtTest runs the private slots in the order declared here and feeds a test from the slot of the
// same name ending in _data, so such a pair must be renamed together.
class TestBackupRing : public QObject
{
    Q_OBJECT

private slots:
    void entryForm_data();
    void entryForm();
    void listsEveryMatchingFileOldestFirst();
    void listsTheSideFilesToo();
    void readsTheWholeText_data();
    void readsTheWholeText();
    void restoreReplacesTheNotePad();
    void corruptBackupLeavesTheNotePadAlone_data();
    void corruptBackupLeavesTheNotePadAlone();
};

void TestBackupRing::entryForm_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("leading zeros") << QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)) << name(0)
                                   << QStringLiteral(" 2024/03/05  07:08:09    ") + name(0);
    QTest::newRow("24-hour clock") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)) << name(98)
                                   << QStringLiteral(" 1999/12/31  23:59:58    ") + name(98);
}

void TestBackupRing::entryForm()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    const QString e = BackupEntry(time, file);
    QCOMPARE(e, expected);
    // The prefix is 1 space, 10 characters of date, 2 spaces, 8 of time and 4 spaces, so the name
    // starts at index 25. A change to the form must move the constant with it.
    QCOMPARE(e.indexOf(file), BackupEntryNameStart);
    QCOMPARE(BackupEntryFileName(e), file);
}

void TestBackupRing::listsEveryMatchingFileOldestFirst()
{
    // Nine saves in a ring of six: the ring has wrapped, slot 02 is the
    // newest and slot 03 the oldest.
    Ring r;
    // The first save has no earlier file to keep, so nine saves make eight backups, in slots 1 to
    // 5 and then 0, 1 and 2. The last two overwrite the first two, which leaves six files, dated
    // 09:04 to 09:09.
    r.save(9);
    QCOMPARE(r.np.settings.lastBackup, 2);
    const QDateTime nine(QDate(2024, 6, 1), QTime(9, 0));
    // A slot the ring no longer uses, with the same time as slot 03.
    QVERIFY(WriteBytes(r.np.session.appDir + name(42), "left from a larger ring"));
    QVERIFY(SetModified(r.np.session.appDir + name(42), nine.addSecs(4 * 60)));
    // Any one character stands in each place of the slot number, in any case.
    for (const char *odd : { "Brevix.ini.Backup-ab.log", "BREVIX.INI.BACKUP-77.LOG" }) {
        QVERIFY(WriteBytes(r.np.session.appDir + QLatin1String(odd), "odd"));
        // Both odd names get the same time, earlier than the ring's files. They are written in the
        // opposite order to the one expected, so the order of creation cannot pass for the
        // sorting.
        QVERIFY(SetModified(r.np.session.appDir + QLatin1String(odd), nine.addSecs(30)));
    }
    // Each name misses the pattern in one way: one digit, three digits, another extension, a
    // character in front, a character behind.
    for (const char *other : { "Brevix.ini.Backup-7.log", "Brevix.ini.Backup-007.log",
             "Brevix.ini.Backup-00.txt", "xBrevix.ini.Backup-00.log", "Brevix.ini.Backup-00.log~" })
        QVERIFY(WriteBytes(r.np.session.appDir + QLatin1String(other), "not a backup"));
    // A directory with a fitting name is not a backup. It stays to the end of the test, so
    // AnyBackupExists has to pass over it as well.
    QVERIFY(QDir(r.dir.path()).mkdir(name(99)));

    const QStringList expected {
        entry(QStringLiteral("09:00:30"), QStringLiteral("BREVIX.INI.BACKUP-77.LOG")),
        entry(QStringLiteral("09:00:30"), QStringLiteral("Brevix.ini.Backup-ab.log")),
        entry(QStringLiteral("09:04:00"), name(3)),
        entry(QStringLiteral("09:04:00"), name(42)),
        entry(QStringLiteral("09:05:00"), name(4)),
        entry(QStringLiteral("09:06:00"), name(5)),
        entry(QStringLiteral("09:07:00"), name(0)),
        entry(QStringLiteral("09:08:00"), name(1)),
        entry(QStringLiteral("09:09:00"), name(2)),
    };
    QCOMPARE(ListBackups(r.np.session.appDir), expected);
    QVERIFY(AnyBackupExists(r.np.session.appDir));

    // Only the NotePad and look-alikes: no backup.
    for (int slot : { 0, 1, 2, 3, 4, 5, 42 })
        QVERIFY(QFile::remove(r.backup(slot)));
    QVERIFY(QFile::remove(r.np.session.appDir + QStringLiteral("Brevix.ini.Backup-ab.log")));
    QVERIFY(QFile::remove(r.np.session.appDir + QStringLiteral("BREVIX.INI.BACKUP-77.LOG")));
    QVERIFY(ListBackups(r.np.session.appDir).isEmpty());
    QVERIFY(!AnyBackupExists(r.np.session.appDir));
}

// The conflict copies of the sync engines and the versions Brevix set aside
// under names of their own are listed with the ring, by their times, and
// restore like a backup.
void TestBackupRing::listsTheSideFilesToo()
{
    Ring r;
    r.save(3);
    const QDateTime nine(QDate(2024, 6, 1), QTime(9, 0));
    const QStringList sides { QStringLiteral("Brevix.sync-conflict-20240601-090130-64RX7YA.ini"),
        QStringLiteral("Brevix (conflicted copy 2024-06-01 090230).ini"),
        QStringLiteral("Brevix (desk's conflicted copy 2024-06-01).ini"),
        QStringLiteral("Brevix.ini.Changed-20240601-090430.log") };
    NotePad other;
    other.sheets[0].setText(QStringLiteral("the other computer's"));
    for (int i = 0; i < sides.size(); ++i) {
        const QString path = r.np.session.appDir + sides[i];
        // The side files hold a complete NotePad, since one of them is restored below.
        QVERIFY(WriteBytes(path, SerializeNotePad(other, r.store.programDir())));
        // Gives 09:01:30, 09:02:30, 09:03:30 and 09:04:30, which fall between and after the ring's
        // 09:02 and 09:03. The list must therefore merge both kinds by time instead of appending
        // one to the other.
        QVERIFY(SetModified(path, nine.addSecs(90 + 60 * i)));
    }
    QVERIFY(WriteBytes(r.np.session.appDir + QStringLiteral("Brevix.lock"), "lock"));
    const QStringList expected {
        entry(QStringLiteral("09:01:30"), sides[0]),
        entry(QStringLiteral("09:02:00"), name(1)),
        entry(QStringLiteral("09:02:30"), sides[1]),
        entry(QStringLiteral("09:03:00"), name(2)),
        entry(QStringLiteral("09:03:30"), sides[2]),
        entry(QStringLiteral("09:04:30"), sides[3]),
    };
    QCOMPARE(ListBackups(r.np.session.appDir), expected);

    QString path = r.np.session.appDir + sides[1];
    QCOMPARE(r.store.restoreBackup(path), LoadOutcome::Loaded);
    QCOMPARE(r.np.sheets[0].text(), QStringLiteral("the other computer's"));

    // A conflict copy alone is a file to restore.
    for (int slot : { 1, 2 })
        QVERIFY(QFile::remove(r.backup(slot)));
    // Starts at 1 to leave the first conflict copy as the only file that can be restored.
    for (int i = 1; i < sides.size(); ++i)
        QVERIFY(QFile::remove(r.np.session.appDir + sides[i]));
    QVERIFY(AnyBackupExists(r.np.session.appDir));
    QCOMPARE(ListBackups(r.np.session.appDir).size(), 1);
}

void TestBackupRing::readsTheWholeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8, CR LF lines") << QByteArray("[Brevix]\r\nCaption=caf\xc3\xa9\r\n")
                                        << QStringLiteral("[Brevix]\nCaption=café\n");
    // The byte E9 followed by a space is not valid UTF-8, so the text has to be read as
    // Windows-1252, where 80 is the euro sign.
    QTest::newRow("old Windows-1252 file")
        << QByteArray("Caption=caf\xe9 \x80\r\n") << QStringLiteral("Caption=café €\n");
    // An empty file still yields a value, an empty text; having no value is kept for files that
    // cannot be read.
    QTest::newRow("empty file") << QByteArray() << QString();
}

void TestBackupRing::readsTheWholeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(name(0));
    QVERIFY(WriteBytes(path, bytes));
    const std::optional<QString> read = ReadBackupText(path);
    QVERIFY(read.has_value());
    QCOMPARE(*read, text);
    QVERIFY(!ReadBackupText(dir.filePath(name(1))).has_value());
    // A FIFO in a backup's name is not read: it would wait for ever.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(name(2))).constData(), 0600), 0);
    QVERIFY(!ReadBackupText(dir.filePath(name(2))).has_value());
}

void TestBackupRing::restoreReplacesTheNotePad()
{
    Ring r;
    r.np.settings.numberOfBackups = 4;
    r.np.clipHistory = { 2, false, true, 0, DefaultSeparator(), true };
    r.np.sheets[1].setText(QStringLiteral("history then"));
    r.save(3);
    // The NotePad moves on: other settings, another history, a clip text.
    r.np.settings.numberOfBackups = 9;
    r.np.sheets[1].setText(QStringLiteral("history now"));
    r.np.places.restoreLeft = 1234;
    r.np.session.lastClipText = QStringLiteral("clip");
    r.np.session.justLoaded = false;
    const int replacedBefore = r.view.replaced;

    // Not const, because restoreBackup takes the path by reference and overwrites it when the
    // restore fails.
    QString path = r.backup(1); // the file the second save wrote
    QCOMPARE(r.store.restoreBackup(path), LoadOutcome::Loaded);
    QCOMPARE(path, r.backup(1));
    QCOMPARE(r.np.sheets[0].text(), QStringLiteral("version 1\r\n"));
    QCOMPARE(r.np.settings.numberOfBackups, 4);
    // The ring position comes from inside the backup, not from its slot: three saves had brought
    // it to 2, and the restore takes it back to 0.
    QCOMPARE(r.np.settings.lastBackup, 0);
    QCOMPARE(r.np.places.restoreLeft, 0.0);
    // A backup is not the NotePad file: its history sheet stays as it was saved.
    QCOMPARE(r.np.sheets[1].text(), QStringLiteral("history then"));
    // The session is not part of the file: the clip text and the directory outlast the restore.
    QCOMPARE(r.np.session.lastClipText, QStringLiteral("clip"));
    QCOMPARE(r.np.session.appDir, QDir::toNativeSeparators(r.dir.path()) + QDir::separator());
    QVERIFY(r.np.session.justLoaded);
    QCOMPARE(r.view.replaced, replacedBefore + 1);
    QVERIFY(r.prompter.messages.isEmpty());
}

void TestBackupRing::corruptBackupLeavesTheNotePadAlone_data()
{
    QTest::addColumn<bool>("truncated");
    QTest::newRow("garbage") << false;
    // The first values of the file read well; the reader stops further on.
    QTest::newRow("truncated NotePad") << true;
}

void TestBackupRing::corruptBackupLeavesTheNotePadAlone()
{
    QFETCH(bool, truncated);
    Ring r;
    r.np.clipHistory = { 2, false, true, 0, DefaultSeparator(), true };
    r.save(2);
    // Set after the last save, so this text exists only in memory and any reload from disk would
    // lose it.
    r.np.sheets[1].setText(QStringLiteral("history kept in memory"));
    r.np.settings.rebuildTrayIcon = 17;
    r.np.session.lastClipText = QStringLiteral("clip");

    NotePad other;
    // These values differ from the ring's NotePad, so a reader that filled the live one before
    // meeting the cut would be caught by the comparison below.
    other.settings.alwaysOnTop = true;
    other.settings.numberOfSheets = 3;
    other.sheets[0].setText(QStringLiteral("other text"));
    const QByteArray whole = SerializeNotePad(other, r.store.programDir());
    const QByteArray bad = truncated ? whole.left(whole.size() * 2 / 3) : "\x01\x02 no NotePad";
    QVERIFY(WriteBytes(r.backup(7), bad));
    const NotePad before = r.np;
    const int replacedBefore = r.view.replaced;
    const QByteArray iniBefore = ReadBytes(r.ini());

    QString path = r.backup(7);
    QCOMPARE(r.store.restoreBackup(path), LoadOutcome::BackupCorrupt);
    // On failure the path is replaced by this marker, so a caller that still needs the file name
    // must keep its own copy.
    QCOMPARE(path, QStringLiteral("NO!"));
    CompareNotePads(r.np, before);
    QCOMPARE(r.view.replaced, replacedBefore);
    QVERIFY(r.prompter.messages.isEmpty());
    // The failed restore must leave the file on disk as it was too, not just the NotePad in
    // memory.
    QCOMPARE(ReadBytes(r.ini()), iniBefore);

    // Only backup names: the NotePad file itself is never read this way, so
    // no question and no defaults can follow.
    path = r.ini();
    QCOMPARE(r.store.restoreBackup(path), LoadOutcome::BackupCorrupt);
    CompareNotePads(r.np, before);
    QVERIFY(r.prompter.messages.isEmpty());
}

// The guiless main creates no GUI application, so these tests run without a display; anything that
// needs a widget belongs in the dialog's tests.
QTEST_GUILESS_MAIN(TestBackupRing)
#include "tst_backupring.moc"
