#include "fakes.h"
#include "notepad/minutekey.h"
#include "notepad/notepadfile.h"
#include "notepad/startup.h"
#include "notepad/storage.h"
#include "notepad/windowplaces.h"
#include "platform/filesystem.h"
#include "samples.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brevix;
using brevix::test::ReadBytes;
using brevix::test::WriteBytes;

namespace
{

// QVERIFY returns from this helper only, so after a failed write the calling test is marked as
// failed but runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(WriteBytes(path, bytes));
}

bool setModifiedTime(const QString &path, const QDateTime &when)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

// Also false when the program cannot be started at all, which lets callers skip a test where a
// tool is not installed.
bool run(const QString &program, const QStringList &args)
{
    return QProcess::execute(program, args) == 0;
}

// Records what the storage tells the windows.
class RecordingView : public NotePadView
{
public:
    void modifiedChanged(bool m) override { checkMarks << m; }
    void backupMade() override { ++backups; }
    void notePadReplaced() override { ++replaced; }
    void showCurrentSheet() override { ++shown; }
    void notesTaken() override { ++taken; }
    void tell(const Notice &notice) override { notices << notice; }
    void withdraw(const QString &offer) override { withdrawn << offer; }
    int backups = 0, replaced = 0, shown = 0, taken = 0;
    QList<bool> checkMarks;
    QList<Notice> notices;
    QStringList withdrawn;
};

// One NotePad folder with a store over it.
struct Folder {
    // The store refers to the members declared before it. They are built first and destroyed last,
    // so it must stay the last member.
    QTemporaryDir dir { QDir::currentPath() + QStringLiteral("/storageXXXXXX") };
    NotePad np;
    test::FakePrompter prompter;
    // A fixed time, so keys and file names made from the clock can be written out in the tests:
    // 14:30 on 15 June 2024 has the key 100289070.
    test::FakeClock clock { QDateTime(QDate(2024, 6, 15), QTime(14, 30)) };
    test::FakeScreen screen;
    RecordingView view;
    NotePadStore store { np, prompter, clock, screen, &view };

    Folder() { store.setProgramDir(dir.path()); }
    // appDir already ends with a slash, so the file name is appended directly.
    QString ini() const { return np.session.appDir + QStringLiteral("Brevix.ini"); }
    QString backup(int slot) const { return NotePadStore::backupPath(np.session.appDir, slot); }
    // The header gets the store's own folder, as in a file that the store saved itself.
    void put(const NotePad &content)
    {
        writeFile(ini(), SerializeNotePad(content, store.programDir()));
    }
    LoadOutcome load()
    {
        // loadNotePad may change the path it is given, so it gets a local copy.
        QString path = ini();
        return store.loadNotePad(path);
    }
};

int modeOf(const QString &path)
{
    // stat follows links, so this is the mode of the file a link leads to. The mask keeps the
    // set-id and sticky bits along with the permissions, and -1 stands for a file that cannot be
    // examined.
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Runs check in a folder of its own as an ordinary user, where permission
// bits count: as this user, or as root in a child process that has become
// "nobody". check gives what went wrong, empty when all is well.
QString asOrdinaryUser(const std::function<QString(const QString &dir)> &check)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/ordinaryXXXXXX"));
    // Root is not held back by permission bits, so a test of an unreadable file would find it
    // readable.
    if (::geteuid() != 0)
        return check(dir.path());
    const passwd *nobody = ::getpwnam("nobody");
    // A word of its own rather than an error, so that the caller can skip the test.
    if (!nobody)
        return QStringLiteral("SKIP");
    // The temporary folder belongs to root and is closed to others; its new user has to own it
    // before anything can be created there.
    if (::chown(QFile::encodeName(dir.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
        return QStringLiteral("the folder cannot be given to nobody");
    // The child is a separate process, so its result can only come back as bytes through the pipe.
    int pipe[2];
    if (::pipe(pipe) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        QByteArray result = "cannot become nobody";
        // The group goes first: once the user id is no longer root's, setgid would be refused.
        if (::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0)
            result = check(dir.path()).toUtf8();
        if (::write(pipe[1], result.constData(), size_t(result.size())) < 0)
            _exit(2);
        // _exit skips destructors and exit handlers. A normal return would let the child remove
        // the folder and carry on with the test run as a second process.
        _exit(0);
    }
    ::close(pipe[1]);
    QByteArray result;
    char buffer[512];
    // Ends when read gives 0, which needs every writing end closed; that is why the parent closed
    // its own copy before this loop.
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, qsizetype(n));
    ::close(pipe[0]);
    // Waiting comes after reading. In the other order, a child with more output than the pipe
    // holds would block while the parent waits for it.
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child ended abnormally");
    return QString::fromUtf8(result);
}

// The fixed start of the message; the system's reason follows it and differs between machines, so
// some tests compare only this part.
QString saveFailure(const QString &path, const QString &what)
{
    return QStringLiteral("The File ") + path + what + QStringLiteral(" Can NOT Be Saved:\r\n\r\n");
}

} // namespace

class TestStorage : public QObject
{
    Q_OBJECT

private slots:
    void firstStartSavesDefaultsWithoutBackup();
    void ringTurns_data();
    void ringTurns();
    void noBackupsTouchesNoSlot();
    void corruptFileQuestions_data();
    void corruptFileQuestions();
    void corruptBackupGivesNo();
    void otherVersionGoesThroughRestoreAndSave();
    void linkedNotePadKeepsItsBackups();
    void specialFileEndsTheStart_data();
    void specialFileEndsTheStart();
    void unreadableFileEndsTheStart();
    void fileLargerThanMemoryIsRefused();
    void newFileHasOrdinaryMode_data();
    void newFileHasOrdinaryMode();
    void danglingLinkEndsTheStart();
    void failedSaveLeavesTheRingAsItWas();
    void defaultsContinueAfterNewestBackup_data();
    void defaultsContinueAfterNewestBackup();
    void outsideChangeTakenIn_data();
    void outsideChangeTakenIn();
    void equalNotesCauseNothing_data();
    void equalNotesCauseNothing();
    void ownLastSaveIsNeverTakenForTheirBase();
    void theirsHoldingAnEarlierOwnSaveMergesWithoutMarkers();
    void earlierVersionBroughtBackTakesNothingAway();
    void changeArrivingDuringASave_data();
    void changeArrivingDuringASave();
    void ringSlotsComeFromTheDisk();
    void sideFilesOffered_data();
    void sideFilesOffered();
    void sideFileOfAnEarlierVersionIsTidied();
    void versionsKeptAcrossRuns();
    void endingSaveAsksNothing();
    void historySheetClearedOnLoadOnly();
    void loadStartsTheSession();
    void sheetsOutliveTheFileCutShort();
    void saveChangesNowAsksWhenUnchanged();
    void immutableFileReportsTheFailure();
    void fullFileSystemLeavesOldFileWhole();
    void interruptedSaveLeavesOldOrNew_data();
    void interruptedSaveLeavesOldOrNew();
    void defaultsWithClearAll();
    void defaultsKeepTheUsersWork();
    void defaultLastBackup_data();
    void defaultLastBackup();
    void placesHeldToTheScreens_data();
    void placesHeldToTheScreens();
    void centring_data();
    void centring();
    void insideArea_data();
    void insideArea();
    void commandLine_data();
    void commandLine();
    void shippedFilesPassTheirChecks();
    void damagedReadMeFails();
};

// With no file in the folder the store asks nothing: it applies the defaults and saves them at
// once. There was no earlier file, so no slot is filled and the ring stays at 0.
void TestStorage::firstStartSavesDefaultsWithoutBackup()
{
    Folder f;
    QCOMPARE(f.load(), LoadOutcome::DefaultsApplied);
    QVERIFY(f.prompter.messages.isEmpty());
    QVERIFY(QFile::exists(f.ini()));
    f.store.finishDeletions();
    QCOMPARE(
        QDir(f.dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("Brevix.ini") });
    QCOMPARE(f.np.settings.lastBackup, 0);
    QVERIFY(f.np.session.saveSucceeded);
    QVERIFY(!f.np.session.modified);
    QCOMPARE(f.view.shown, 1);
    QCOMPARE(f.view.backups, 0);

    // What was saved loads back as the seven empty sheets.
    NotePad again;
    QVERIFY(ReadNotePad(again, ReadBytes(f.ini())).ok);
    QCOMPARE(again.settings.numberOfSheets, 7);
    // The clock's key is 100289070, so 100289069 is stored.
    QCOMPARE(again.lastCheck, MinuteKey(f.clock.now()) - 1);
}

// The next slot is (last + 1) % ringSize: with 3 slots, 2 leads to 0; with 99 slots, 98 leads to
// 0; with one slot it is 0 every time.
void TestStorage::ringTurns_data()
{
    QTest::addColumn<int>("ringSize");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("expected");
    QTest::newRow("wraps to slot 0") << 3 << 2 << 0;
    QTest::newRow("next slot") << 6 << 0 << 1;
    QTest::newRow("99 ringSize") << 99 << 98 << 0;
    QTest::newRow("one slot") << 1 << 0 << 0;
}

void TestStorage::ringTurns()
{
    QFETCH(int, ringSize);
    QFETCH(int, last);
    QFETCH(int, expected);
    Folder f;
    NotePad old;
    old.settings.numberOfBackups = ringSize;
    old.settings.lastBackup = last;
    old.sheets[0].setText(QStringLiteral("the old text"));
    // The ring as the disk holds it: slot `last` the newest backup, the slot
    // after it an older one, both older than the NotePad.
    const QDateTime earlier = QDateTime::currentDateTime().addDays(-1);
    writeFile(f.backup(expected), "an older backup");
    QVERIFY(setModifiedTime(f.backup(expected), earlier));
    if (last != expected) {
        writeFile(f.backup(last), "the newest backup");
        QVERIFY(setModifiedTime(f.backup(last), earlier.addSecs(60)));
    }
    f.put(old);
    const QByteArray oldBytes = ReadBytes(f.ini());
    QCOMPARE(f.load(), LoadOutcome::Loaded);

    f.np.sheets[0].setText(QStringLiteral("the new text"));
    f.store.markModified();
    f.store.saveNotePad();
    QVERIFY(f.prompter.messages.isEmpty());
    QVERIFY(f.np.session.saveSucceeded);
    QVERIFY(!f.np.session.modified);
    QCOMPARE(f.view.checkMarks, (QList<bool> { true, false }));
    QCOMPARE(f.view.backups, 1);
    QCOMPARE(f.np.settings.lastBackup, expected);
    QCOMPARE(ReadBytes(f.backup(expected)), oldBytes);
    NotePad saved;
    QVERIFY(ReadNotePad(saved, ReadBytes(f.ini())).ok);
    QCOMPARE(saved.settings.lastBackup, expected);
    QCOMPARE(saved.sheets[0].text(), QStringLiteral("the new text"));

    // The backup is a name of its own: the next save does not change it.
    f.np.sheets[0].setText(QStringLiteral("newer still"));
    f.store.saveNotePad();
    if (ringSize > 1)
        QCOMPARE(ReadBytes(f.backup(expected)), oldBytes);

    // Once the saves' deletions are done, the oldest backup is gone and
    // nothing else is: no name they used in between is left.
    f.store.finishDeletions();
    QStringList expectedNames { QStringLiteral("Brevix.ini"),
        QFileInfo(f.backup(expected)).fileName(),
        QFileInfo(f.backup((expected + 1) % ringSize)).fileName() };
    if (last != expected && (expected + 1) % ringSize != last)
        expectedNames << QFileInfo(f.backup(last)).fileName();
    expectedNames.removeDuplicates();
    expectedNames.sort();
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files, QDir::Name), expectedNames);
    QVERIFY(ReadBytes(f.backup(expected)) != "an older backup");
}

// A ring of size 0 has no next slot, so the save must leave the slot number at 4 and not try to
// step it.
void TestStorage::noBackupsTouchesNoSlot()
{
    Folder f;
    NotePad old;
    old.settings.numberOfBackups = 0;
    old.settings.lastBackup = 4;
    f.put(old);
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    f.store.saveNotePad();
    QVERIFY(f.np.session.saveSucceeded);
    QCOMPARE(f.np.settings.lastBackup, 4);
    f.store.finishDeletions();
    QCOMPARE(
        QDir(f.dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("Brevix.ini") });
}

void TestStorage::corruptFileQuestions_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("keep it") << QList<Answer> { Answer::No } << 1 << false;
    QTest::newRow("yes, then no") << QList<Answer> { Answer::Yes, Answer::No } << 2 << false;
    // Only two Yes answers in a row give up the damaged file; a No to either question ends the
    // program and leaves it untouched.
    QTest::newRow("yes, yes") << QList<Answer> { Answer::Yes, Answer::Yes } << 2 << true;
}

void TestStorage::corruptFileQuestions()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(int, questions);
    QFETCH(bool, replaced);
    Folder f;
    NotePad old;
    // LastBackup stands above the damaged line, so the 2 is read before the reader gives up. No
    // backups exist here to say otherwise, and the corrupt file ends up in slot 3.
    old.settings.lastBackup = 2;
    QByteArray corrupt = SerializeNotePad(old, f.store.programDir());
    corrupt.replace("TabsFontEffects=1000", "TabsFontEffects=1020");
    writeFile(f.ini(), corrupt);
    for (Answer a : answers)
        f.prompter.answers.push_back(a);

    const LoadOutcome outcome = f.load();
    QCOMPARE(f.prompter.messages.size(), questions);
    const Message first = f.prompter.messages.at(0);
    QCOMPARE(first.text,
        QStringLiteral("The File ") + f.ini()
            + QStringLiteral(" (Current NotePad) Is CORRUPTED. Do You Want to DELETE It?"));
    QCOMPARE(first.caption, QStringLiteral("Brevix Warning!"));
    QCOMPARE(first.buttons, MessageButtons::YesNo);
    // No is preselected in both questions, so a hasty Enter deletes nothing.
    QCOMPARE(first.defaultButton, Answer::No);
    if (questions == 2) {
        const Message second = f.prompter.messages.at(1);
        QCOMPARE(second.text, QStringLiteral("Do You REALLY Want to Delete the Current NotePad?"));
        QCOMPARE(second.icon, MessageIcon::Critical);
        QCOMPARE(second.defaultButton, Answer::No);
    }
    if (!replaced) {
        QCOMPARE(outcome, LoadOutcome::EndProgram);
        QCOMPARE(ReadBytes(f.ini()), corrupt);
        // Not even a backup or a temporary file may appear when the user declines.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files).size(), 1);
        return;
    }
    QCOMPARE(outcome, LoadOutcome::DefaultsApplied);
    // The corrupt file went into the ring, not away.
    QCOMPARE(f.np.settings.lastBackup, 3);
    QCOMPARE(ReadBytes(f.backup(3)), corrupt);
    NotePad fresh;
    QVERIFY(ReadNotePad(fresh, ReadBytes(f.ini())).ok);
}

// A backup that cannot be used is no reason to end the program or to offer deletion. The store
// says nothing and overwrites the caller's path with "NO!", so a caller must not go on using that
// string as a path.
void TestStorage::corruptBackupGivesNo()
{
    Folder f;
    writeFile(f.backup(1), "not a NotePad");
    QString path = f.backup(1);
    QCOMPARE(f.store.loadNotePad(path), LoadOutcome::BackupCorrupt);
    QCOMPARE(path, QStringLiteral("NO!"));
    QVERIFY(f.prompter.messages.isEmpty());
    // This slot does not exist and its ending is in capitals, yet the answer is the same as for a
    // damaged backup.
    QString missing = f.np.session.appDir + QStringLiteral("Brevix.ini.Backup-07.LOG");
    QCOMPARE(f.store.loadNotePad(missing), LoadOutcome::BackupCorrupt);
    QCOMPARE(missing, QStringLiteral("NO!"));
}

// What this version does not know, and a place it did not write, go through
// a restore of a backup and the next save as they came.
void TestStorage::otherVersionGoesThroughRestoreAndSave()
{
    Folder f;
    NotePad newer;
    newer.settings.numberOfBackups = 0;
    QByteArray file = SerializeNotePad(newer, f.store.programDir());
    file.replace("[Brevix v" + VersionText().toLatin1(), "[Brevix v9.99");
    file.replace("AlwaysOnTop=0\r\n", "AlwaysOnTop=0\r\nShowClock=1\r\n");
    file.replace("Find_Left=0\r\n", "Find_Left=1000\r\n");
    writeFile(f.backup(1), file);
    QString path = f.backup(1);
    QCOMPARE(f.store.restoreBackup(path), LoadOutcome::Loaded);
    QCOMPARE(f.np.otherVersion.head.size(), 1);
    f.store.saveNotePad();
    QVERIFY(f.np.session.saveSucceeded);
    QCOMPARE(ReadBytes(f.ini()), file);
}

// Brevix.ini as a link to a file elsewhere: the ring keeps the file's old
// versions, the link stays a link, and a corrupt file replaced on the user's
// word is kept too.
void TestStorage::linkedNotePadKeepsItsBackups()
{
    Folder f;
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString real = f.dir.path() + QStringLiteral("/elsewhere/real.ini");
    NotePad old;
    old.sheets[0].setText(QStringLiteral("old notes"));
    writeFile(real, SerializeNotePad(old, f.store.programDir()));
    // A relative target, which has to be resolved from the folder of the link and not from the
    // current folder.
    QVERIFY(QFile::link(QStringLiteral("elsewhere/real.ini"), f.ini()));
    const QByteArray oldBytes = ReadBytes(real);

    QCOMPARE(f.load(), LoadOutcome::Loaded);
    f.np.sheets[0].setText(QStringLiteral("new notes"));
    f.store.saveNotePad();
    QVERIFY(f.np.session.saveSucceeded);
    QVERIFY(QFileInfo(f.ini()).isSymLink());
    // Backing up the link itself would fill the slot with a second way to the live file, and the
    // next save would change the backup too.
    QVERIFY(!QFileInfo(f.backup(1)).isSymLink());
    QCOMPARE(ReadBytes(f.backup(1)), oldBytes);
    NotePad saved;
    // Read through the real path: the save reached the file behind the link.
    QVERIFY(ReadNotePad(saved, ReadBytes(real)).ok);
    QCOMPARE(saved.sheets[0].text(), QStringLiteral("new notes"));

    QByteArray corrupt = ReadBytes(real);
    corrupt.replace("ScrollBarX=0", "ScrollBarX=7");
    writeFile(real, corrupt);
    f.prompter.answers = { Answer::Yes, Answer::Yes };
    QCOMPARE(f.load(), LoadOutcome::DefaultsApplied);
    // The slot is taken from the settings, since the test cares that the damaged file was kept and
    // not where.
    QCOMPARE(ReadBytes(f.backup(f.np.settings.lastBackup)), corrupt);
    QVERIFY(QFileInfo(f.ini()).isSymLink());
    QVERIFY(ReadNotePad(saved, ReadBytes(real)).ok);
}

void TestStorage::specialFileEndsTheStart_data()
{
    QTest::addColumn<QString>("kind"); // folder, fifo or device
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder") << "folder" << false << "It Is a Folder.";
    QTest::newRow("link to a folder") << "folder" << true << "which Is a Folder.";
    QTest::newRow("FIFO") << "fifo" << false << "It Is a Named Pipe (FIFO).";
    QTest::newRow("link to a FIFO") << "fifo" << true << "which Is a Named Pipe (FIFO).";
    QTest::newRow("device") << "device" << false << "It Is a Device.";
    QTest::newRow("link to a device") << "device" << true << "which Is a Device.";
}

// A FIFO would hold the start for ever, a device never end, and no save can
// store the NotePad in a folder's place: such a Brevix.ini is named with what
// it is, as an unreadable one, and the start ends with everything as it was.
void TestStorage::specialFileEndsTheStart()
{
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);
    QFETCH(QString, reason);
    Folder f;
    writeFile(f.backup(1), "backup one");
    const QString special = throughLink ? f.dir.path() + QStringLiteral("/special") : f.ini();
    const QByteArray name = QFile::encodeName(special);
    if (kind == u"fifo") {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(special));
    } else if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
        // Only root makes device files; /dev/null stands in behind a link.
        if (!throughLink)
            QSKIP("device files can be made only by root");
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), special));
    }
    if (throughLink)
        QVERIFY(QFile::link(special, f.ini()));
    const QString shownTarget = throughLink ? QStringLiteral("It Is a Link to ")
            + QFileInfo(f.ini()).symLinkTarget() + QStringLiteral(", ")
                                            : QString();

    QCOMPARE(f.load(), LoadOutcome::EndProgram);
    f.store.finishDeletions();
    const Message warning { QStringLiteral("The File ") + f.ini()
            + QStringLiteral(" (Current NotePad) Can NOT Be Read:\r\n\r\n") + shownTarget + reason,
        WarningCaption, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok };
    QCOMPARE(f.prompter.messages, QList<Message> { warning });
    QCOMPARE(f.view.shown, 0);
    const QFileInfo after(special);
    QVERIFY(after.exists() && !after.isFile());
    QCOMPARE(QFileInfo(f.ini()).isSymLink(), throughLink);
    QStringList names
        = QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    QStringList expected { QStringLiteral("Brevix.ini"),
        QStringLiteral("Brevix.ini.Backup-01.log") };
    if (throughLink)
        expected << QStringLiteral("special");
    QCOMPARE(names, expected);
    QCOMPARE(ReadBytes(f.backup(1)), QByteArray("backup one"));
}

// A Brevix.ini its user cannot read (mode 0200) is named with the reason, and
// the start ends with every file as it was: no defaults, no backup.
// A NotePad or a backup larger than the memory there is, a sparse file that
// costs the disk nothing, is refused with a message naming its size and left
// as it is, never read into a buffer of its size.
void TestStorage::fileLargerThanMemoryIsRefused()
{
    Folder f;
    const qint64 size = std::max<qint64>(qint64(100) * 1000 * 1000 * 1000, 2 * AvailableMemory());
    for (const QString &path : { f.ini(), f.backup(0) }) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
            QSKIP("This file system cannot hold a sparse file of that size.");
    }
    const QLocale english(QLocale::English);
    const QString sizeText = english.toString(double(size) / double(qint64(1) << 30), 'f', 1)
        + QStringLiteral(" GiB (") + english.toString(size)
        + QStringLiteral(" Bytes) Long, More than Brevix Can Hold: the Memory Free Now Is ");
    QCOMPARE(f.load(), LoadOutcome::EndProgram);
    QCOMPARE(f.prompter.messages.size(), 1);
    const Message refusal = f.prompter.messages.first();
    QVERIFY2(refusal.text.startsWith(QStringLiteral("The File ") + QDir::toNativeSeparators(f.ini())
                 + QStringLiteral(" (Current NotePad) Can NOT Be Read:\r\n\r\nIt Is ") + sizeText),
        qPrintable(refusal.text));
    QVERIFY(refusal.text.endsWith(QStringLiteral(" GiB.")));
    QCOMPARE(refusal.icon, MessageIcon::Warning);
    QCOMPARE(refusal.caption, WarningCaption);
    QCOMPARE(QFileInfo(f.ini()).size(), size);
    QCOMPARE(f.view.shown, 0);

    // Restoring such a backup leaves the NotePad as it was.
    f.np.sheets[0].setText(QStringLiteral("kept"));
    QString path = f.backup(0);
    QCOMPARE(f.store.restoreBackup(path), LoadOutcome::BackupTooLarge);
    QCOMPARE(path, f.backup(0));
    QCOMPARE(f.prompter.messages.size(), 2);
    QVERIFY(f.prompter.messages.last().text.startsWith(QStringLiteral("The File ")
        + QDir::toNativeSeparators(f.backup(0))
        + QStringLiteral(" (Backup of the Current NotePad) Can NOT Be Read:\r\n\r\nIt Is ")
        + sizeText));
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("kept"));
}

// A Brevix.ini its user cannot read (mode 0200) is named with the reason, and
// the start ends with every file as it was: no defaults, no backup.
void TestStorage::unreadableFileEndsTheStart()
{
    // The check returns text instead of using QVERIFY, because it may run in the child process,
    // where a recorded failure would never reach this one.
    const QString failure = asOrdinaryUser([](const QString &dir) -> QString {
        NotePad np;
        test::FakePrompter prompter;
        test::FakeClock clock;
        test::FakeScreen screen;
        NotePadStore store(np, prompter, clock, screen);
        store.setProgramDir(dir);
        const QString ini = store.notePadPath();
        NotePad old;
        old.sheets[0].setText(QStringLiteral("the only copy"));
        const QByteArray bytes = SerializeNotePad(old, store.programDir());
        // The slot gets a marker file, so an unwanted turn of the ring would change the number of
        // files.
        if (!WriteBytes(ini, bytes) || !WriteBytes(store.backupPath(np.session.appDir, 1), "b1"))
            return QStringLiteral("cannot write the fixture");
        if (!QFile::setPermissions(ini, QFileDevice::WriteOwner))
            return QStringLiteral("cannot set mode 0200");
        QString path = ini;
        if (store.loadNotePad(path) != LoadOutcome::EndProgram)
            return QStringLiteral("the start went on");
        // Carries out any deletion still waiting, so that a wrong one would show below.
        store.finishDeletions();
        const Message expected { QStringLiteral("The File ") + ini
                + QStringLiteral(" (Current NotePad) Can NOT Be Read:\r\n\r\nPermission denied"),
            WarningCaption, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok };
        if (prompter.messages != QList<Message> { expected })
            return QStringLiteral("messages: ") + prompter.texts().join(u'|');
        if (modeOf(ini) != 0200)
            return QStringLiteral("the mode changed");
        // Readable again only for the comparison; the mode was checked before this line changes
        // it.
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (ReadBytes(ini) != bytes)
            return QStringLiteral("Brevix.ini changed");
        // The NotePad file and the one backup.
        if (QDir(dir).entryList(QDir::Files).size() != 2)
            return QStringLiteral("files: ") + QDir(dir).entryList(QDir::Files).join(u' ');
        return {};
    });
    if (failure == u"SKIP")
        QSKIP("running as root, and there is no user nobody to drop to");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// The new file takes over the old read and write bits, loses whatever the umask forbids and is
// always readable and writable by its owner. 0400 becomes 0600, 0666 becomes 0644, and 04755 loses
// its set-user-id and execute bits to become 0644.
void TestStorage::newFileHasOrdinaryMode_data()
{
    QTest::addColumn<int>("oldMode"); // -1: no file before
    QTest::addColumn<int>("newMode"); // with the umask 022
    QTest::newRow("first file") << -1 << 0644;
    QTest::newRow("writable only") << 0200 << 0600;
    QTest::newRow("read-only") << 0400 << 0600;
    QTest::newRow("private") << 0600 << 0600;
    QTest::newRow("ordinary") << 0644 << 0644;
    QTest::newRow("open to all") << 0666 << 0644;
    QTest::newRow("set-user-id program") << 04755 << 0644;
}

void TestStorage::newFileHasOrdinaryMode()
{
    QFETCH(int, oldMode);
    QFETCH(int, newMode);
    const mode_t umaskBefore = ::umask(022);
    // The umask belongs to the whole process. The guard puts it back even when a check returns
    // early, so later tests are not affected.
    auto restore = qScopeGuard([&] { ::umask(umaskBefore); });
    Folder f;
    if (oldMode >= 0) {
        f.put(NotePad {});
        QCOMPARE(f.load(), LoadOutcome::Loaded);
        // The mode changes after loading, because an ordinary user could not load a file of mode
        // 0200.
        QCOMPARE(::chmod(QFile::encodeName(f.ini()).constData(), mode_t(oldMode)), 0);
        f.store.saveNotePad();
    } else {
        QCOMPARE(f.load(), LoadOutcome::DefaultsApplied);
    }
    QVERIFY(f.np.session.saveSucceeded);
    QCOMPARE(modeOf(f.ini()), newMode);
}

// A link to a disk not mounted: the start says where it leads and ends,
// leaving the link and the real backups alone.
void TestStorage::danglingLinkEndsTheStart()
{
    Folder f;
    writeFile(f.backup(1), "backup one");
    writeFile(f.backup(2), "backup two");
    const QString target = f.dir.path() + QStringLiteral("/stick/Brevix.ini");
    QVERIFY(QFile::link(target, f.ini()));

    // A broken link is not treated like an absent file. Defaults saved here could hide the real
    // NotePad on the unmounted disk.
    QCOMPARE(f.load(), LoadOutcome::EndProgram);
    f.store.finishDeletions();
    QCOMPARE(f.prompter.messages.size(), 1);
    QCOMPARE(f.prompter.messages.at(0).text,
        QStringLiteral("The File ") + f.ini()
            + QStringLiteral(" (Current NotePad) Can NOT Be Read:")
            + QStringLiteral("\r\n\r\nIt Is a Link to ") + target
            + QStringLiteral(", which Does NOT Exist."));
    QCOMPARE(f.prompter.messages.at(0).icon, MessageIcon::Warning);
    QCOMPARE(QFileInfo(f.ini()).symLinkTarget(), target);
    QCOMPARE(ReadBytes(f.backup(1)), QByteArray("backup one"));
    QCOMPARE(ReadBytes(f.backup(2)), QByteArray("backup two"));
}

// The disk goes away while Brevix runs: each save fails, and the ring keeps
// its real backups and its place, never a link into a slot.
void TestStorage::failedSaveLeavesTheRingAsItWas()
{
    Folder f;
    NotePad old;
    old.settings.lastBackup = 1;
    f.put(old);
    writeFile(f.backup(1), "backup one");
    writeFile(f.backup(2), "backup two");
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    // The file is loaded and then swapped for a broken link, so only the saves meet the problem.
    QVERIFY(QFile::remove(f.ini()));
    QVERIFY(QFile::link(f.dir.path() + QStringLiteral("/stick/Brevix.ini"), f.ini()));

    // Two saves, because a slot number that moved on with each failure would show only in a later
    // round.
    for (int save = 0; save < 2; ++save) {
        f.store.markModified();
        f.store.saveNotePad();
        QVERIFY(!f.np.session.saveSucceeded);
        // Still marked as modified, so the unsaved work is not forgotten.
        QVERIFY(f.np.session.modified);
        QCOMPARE(f.np.settings.lastBackup, 1);
    }
    f.store.finishDeletions();
    QCOMPARE(f.prompter.messages.size(), 2);
    QVERIFY(f.prompter.messages.at(0).text.startsWith(
        saveFailure(f.ini(), QStringLiteral(" (Current NotePad)"))));
    QCOMPARE(f.view.backups, 0);
    for (int slot : { 1, 2 })
        QVERIFY(!QFileInfo(f.backup(slot)).isSymLink());
    QCOMPARE(ReadBytes(f.backup(1)), QByteArray("backup one"));
    QCOMPARE(ReadBytes(f.backup(2)), QByteArray("backup two"));
    // QDir leaves out broken links unless System is asked for, and the NotePad file is one here.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        (QStringList { QStringLiteral("Brevix.ini"), QStringLiteral("Brevix.ini.Backup-01.log"),
            QStringLiteral("Brevix.ini.Backup-02.log") }));
}

void TestStorage::defaultsContinueAfterNewestBackup_data()
{
    QTest::addColumn<bool>("corrupt"); // else missing
    QTest::newRow("Brevix.ini deleted by hand") << false;
    QTest::newRow("corrupt, replaced on Yes, Yes") << true;
}

// Slot 3 holds the newest backup: the defaults' first backup goes into slot
// 4, the oldest, and not into 0 or 1.
void TestStorage::defaultsContinueAfterNewestBackup()
{
    QFETCH(bool, corrupt);
    Folder f;
    const QDateTime base(QDate(2024, 6, 1), QTime(12, 0));
    const int ageOrder[6] = { 2, 3, 4, 5, 0, 1 }; // slot 3 newest, slot 4 oldest
    for (int slot = 0; slot < 6; ++slot) {
        writeFile(f.backup(slot), "backup " + QByteArray::number(slot));
        QFile file(f.backup(slot));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(
            file.setFileTime(base.addSecs(60 * ageOrder[slot]), QFileDevice::FileModificationTime));
    }
    QByteArray damaged;
    if (corrupt) {
        damaged = SerializeNotePad(NotePad {}, f.store.programDir());
        damaged.replace("ScrollBarX=0", "ScrollBarX=7");
        writeFile(f.ini(), damaged);
        f.prompter.answers = { Answer::Yes, Answer::Yes };
    }

    QCOMPARE(f.load(), LoadOutcome::DefaultsApplied);
    if (!corrupt) {
        QCOMPARE(f.np.settings.lastBackup, 3);
        // The defaults' file goes into the ring with the first change.
        f.np.sheets[0].setText(QStringLiteral("a change"));
        f.store.saveNotePad();
    }
    f.store.finishDeletions();
    QCOMPARE(f.np.settings.lastBackup, 4);
    NotePad saved;
    QVERIFY(ReadNotePad(saved, ReadBytes(f.ini())).ok);
    QCOMPARE(saved.settings.lastBackup, 4);
    for (int slot : { 0, 1, 2, 3, 5 })
        QCOMPARE(ReadBytes(f.backup(slot)), "backup " + QByteArray::number(slot));
    if (corrupt)
        QCOMPARE(ReadBytes(f.backup(4)), damaged);
}

namespace
{
// A NotePad of seven sheets A to G whose first sheets hold the lines given.
NotePad notesWith(const QStringList &sheet0, const QStringList &sheet1 = {})
{
    NotePad np;
    for (int i = 0; i < np.settings.numberOfSheets; ++i)
        np.sheets[size_t(i)].caption = QString(QChar(u'A' + i));
    np.sheets[0].setText(sheet0.join(QStringLiteral("\r\n")));
    np.sheets[1].setText(sheet1.join(QStringLiteral("\r\n")));
    return np;
}

// Another computer's save reaching the folder as a sync engine brings it:
// written under a temporary name, renamed over Brevix.ini. Its header names
// the other computer's folder.
void arrive(Folder &f, const NotePad &content)
{
    const QString temp = f.dir.path() + QStringLiteral("/.syncing.tmp");
    writeFile(temp, SerializeNotePad(content, QStringLiteral("/home/other/Brevix")));
    QVERIFY(
        ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(f.ini()).constData()) == 0);
}

QString sheetOf(const QString &path, int sheet)
{
    NotePad np;
    return ReadNotePad(np, ReadBytes(path)).ok ? np.sheets[size_t(sheet)].text()
                                               : QStringLiteral("unreadable");
}

// The first sheets of every NotePad file in the folder but Brevix.ini.
QStringList keptSheets(const Folder &f, int sheet)
{
    QStringList texts;
    for (const QString &name : QDir(f.dir.path()).entryList(QDir::Files, QDir::Name))
        if (name != QStringLiteral("Brevix.ini"))
            texts << sheetOf(f.dir.filePath(name), sheet);
    return texts;
}

QString changedText(const Folder &f)
{
    return QStringLiteral("The File ") + f.ini()
        + QStringLiteral(" (Current NotePad) Has Been CHANGED by Another Program");
}
} // namespace

void TestStorage::outsideChangeTakenIn_data()
{
    QTest::addColumn<QStringList>("mine"); // sheet 0 as edited here, unsaved; empty: nothing edited
    QTest::addColumn<QStringList>("theirs0");
    QTest::addColumn<QStringList>("theirs1");
    QTest::addColumn<bool>("merged");
    QTest::addColumn<QList<int>>("both");
    const QStringList base { QStringLiteral("one"), QStringLiteral("two") };
    QTest::newRow("nothing modified: loaded")
        << QStringList() << base << QStringList { QStringLiteral("theirs") } << false
        << QList<int>();
    QTest::newRow("unsaved changes, another sheet changed: merged")
        << (base + QStringList { QStringLiteral("mine") }) << base
        << QStringList { QStringLiteral("theirs") } << true << QList<int>();
    QTest::newRow("unsaved changes, the same sheet changed: both kept")
        << QStringList { QStringLiteral("one"), QStringLiteral("mine") }
        << QStringList { QStringLiteral("one"), QStringLiteral("theirs") } << QStringList() << true
        << QList<int> { 0 };
}

// Brevix.ini replaced by another computer's save while Brevix runs: loaded
// when nothing is modified here, else merged; told without a question; both
// versions before a merge kept in the ring.
void TestStorage::outsideChangeTakenIn()
{
    QFETCH(QStringList, mine);
    QFETCH(QStringList, theirs0);
    QFETCH(QStringList, theirs1);
    QFETCH(bool, merged);
    QFETCH(QList<int>, both);
    Folder f;
    const NotePad start = notesWith({ QStringLiteral("one"), QStringLiteral("two") });
    f.put(start);
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    f.np.currentSheet = 0;
    f.np.sheets[0].selStart = 2;
    f.np.places.brevixLeft = 123;
    if (!mine.isEmpty()) {
        f.np.sheets[0].setText(mine.join(QStringLiteral("\r\n")));
        f.store.markModified();
    }
    NotePad other = notesWith(theirs0, theirs1);
    other.places.brevixLeft = 999; // the other computer's window
    arrive(f, other);

    f.store.takeOutsideChanges();
    f.store.finishDeletions();
    QVERIFY(f.prompter.messages.isEmpty());
    QCOMPARE(f.view.taken, 1);
    QCOMPARE(f.view.notices.size(), 1);
    // This computer's current sheet, caret and window stay.
    QCOMPARE(f.np.currentSheet, 0);
    QCOMPARE(f.np.sheets[0].selStart, 2);
    QCOMPARE(f.np.places.brevixLeft, 123.0);
    if (!merged) {
        QCOMPARE(
            f.view.notices.at(0).text, changedText(f) + QStringLiteral(": Brevix Shows It Now."));
        QCOMPARE(f.np.sheets[1].text(), QStringLiteral("theirs"));
        QVERIFY(!f.np.session.modified);
        QVERIFY(keptSheets(f, 0).isEmpty());
        return;
    }
    // Merged: the result is what the file holds now (nothing was modified
    // elsewhere after the merge... here it was, so it waits for the next save).
    QVERIFY(f.np.session.modified);
    for (const QString &line : mine + theirs0 + theirs1)
        QVERIFY2(f.np.sheets[0].text().contains(line) || f.np.sheets[1].text().contains(line),
            qPrintable(line));
    // Both versions before the merge are in the ring: this computer's, with
    // its unsaved lines, and the one that came.
    const QStringList kept = keptSheets(f, 0);
    QCOMPARE(kept.size(), 2);
    QVERIFY(kept.contains(mine.join(QStringLiteral("\r\n"))));
    QVERIFY(kept.contains(theirs0.join(QStringLiteral("\r\n"))));
    const QString notice = f.view.notices.at(0).text;
    QVERIFY2(notice.startsWith(changedText(f)
                 + QStringLiteral(": Brevix Merged It with Its Own Changes, "
                                  "and the Versions before the Merge Are Kept as ")),
        qPrintable(notice));
    QCOMPARE(notice.contains(QStringLiteral("Both Texts Are Kept in the 1-st (A) Sheet")),
        !both.isEmpty());

    // The next save writes the merge, and turns no slot for the file that
    // came: it is in the ring already.
    f.store.saveNotePad();
    f.store.finishDeletions();
    QCOMPARE(keptSheets(f, 0).size(), 2);
    QCOMPARE(sheetOf(f.ini(), 0), f.np.sheets[0].text());
}

void TestStorage::equalNotesCauseNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("touched") << QStringLiteral("touch");
    QTest::newRow("the same notes from another computer") << QStringLiteral("other");
    QTest::newRow("written in place, same size and time") << QStringLiteral("in place");
}

// A file equal in notes to what Brevix knows (a touch, another computer's
// folder in the header, its check of the alarms) causes nothing: no load,
// no note, and the next save of no change turns no slot.
void TestStorage::equalNotesCauseNothing()
{
    QFETCH(QString, change);
    Folder f;
    const NotePad start = notesWith({ QStringLiteral("one") });
    f.put(start);
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    const FileIdentity before = IdentityOf(f.ini());
    if (change == u"touch") {
        QVERIFY(SetModifiedNs(f.ini(), before.modifiedNs + 5000000000));
    } else if (change == u"other") {
        NotePad other = start;
        other.lastCheck += 7;
        other.currentSheet = 3;
        arrive(f, other);
    } else {
        // The same bytes written again over the old ones: only the change time moves.
        QFile file(f.ini());
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        QVERIFY(SetModifiedNs(f.ini(), before.modifiedNs));
        const FileIdentity now = IdentityOf(f.ini());
        QVERIFY(now.sameFile(before) && now.size == before.size
            && now.modifiedNs == before.modifiedNs && now != before);
    }
    f.store.takeOutsideChanges();
    f.store.saveNotePad();
    f.store.finishDeletions();
    QVERIFY(f.prompter.messages.isEmpty());
    QVERIFY(f.view.notices.isEmpty());
    QCOMPARE(f.view.taken, 0);
    QCOMPARE(f.view.backups, 0);
    QCOMPARE(
        QDir(f.dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("Brevix.ini") });
}

// This computer saved a line the other computer had not seen when it saved
// (both began from the same version): the other's file must not make that
// line look deleted. Once the other has it, its next change is a plain load.
void TestStorage::ownLastSaveIsNeverTakenForTheirBase()
{
    Folder f;
    const NotePad start = notesWith({ QStringLiteral("one"), QStringLiteral("two") });
    f.put(start);
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    f.np.sheets[0].setText(QStringLiteral("one\r\ntwo\r\nmine"));
    f.store.saveNotePad();

    // Saved elsewhere from the start, without "mine".
    arrive(
        f, notesWith({ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("theirs") }));
    f.store.takeOutsideChanges();
    f.store.finishDeletions();
    for (const char *line : { "mine", "theirs" })
        QVERIFY2(f.np.sheets[0].text().contains(QLatin1String(line)), line);
    // Nothing was left unsaved here: the merge was written at once.
    QVERIFY(!f.np.session.modified);
    QVERIFY(sheetOf(f.ini(), 0).contains(QStringLiteral("mine")));
    QVERIFY(sheetOf(f.ini(), 0).contains(QStringLiteral("theirs")));
    QVERIFY(f.prompter.messages.isEmpty());

    // The other computer goes on from this one's file: a plain load.
    const QString now = f.np.sheets[0].text();
    f.view.notices.clear();
    arrive(f, notesWith({ now + QStringLiteral("\r\nlater") }));
    f.store.takeOutsideChanges();
    QCOMPARE(f.np.sheets[0].text(), now + QStringLiteral("\r\nlater"));
    QCOMPARE(f.view.notices.size(), 1);
    QVERIFY(f.view.notices.at(0).text.endsWith(QStringLiteral("Brevix Shows It Now.")));
}

// This computer saved twice; the other computer's save holds the first of
// them and a line on another sheet. The first sheet changed here only: it
// keeps this computer's text, with no markers, as the second sheet keeps theirs.
void TestStorage::theirsHoldingAnEarlierOwnSaveMergesWithoutMarkers()
{
    Folder f;
    f.put(notesWith({ QStringLiteral("start") }, { QStringLiteral("second") }));
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    f.np.sheets[0].setText(QStringLiteral("start\r\nfirst save"));
    f.store.saveNotePad();
    f.np.sheets[0].setText(QStringLiteral("start\r\nfirst save\r\nsecond save"));
    f.store.saveNotePad();
    f.np.sheets[0].setText(f.np.sheets[0].text() + QStringLiteral("\r\nunsaved"));
    arrive(f,
        notesWith({ QStringLiteral("start"), QStringLiteral("first save") },
            { QStringLiteral("second"), QStringLiteral("theirs") }));
    f.store.takeOutsideChanges();
    f.store.finishDeletions();
    QCOMPARE(
        f.np.sheets[0].text(), QStringLiteral("start\r\nfirst save\r\nsecond save\r\nunsaved"));
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("second\r\ntheirs"));
    QCOMPARE(f.view.notices.size(), 1);
    QVERIFY(!f.view.notices.at(0).text.contains(QStringLiteral("Both Texts")));
}

// An engine brings back a version this computer wrote earlier (its time
// kept): nothing that came since, from elsewhere or from here, goes away.
void TestStorage::earlierVersionBroughtBackTakesNothingAway()
{
    Folder f;
    f.put(notesWith({ QStringLiteral("one") }));
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    f.np.sheets[0].setText(QStringLiteral("one\r\nw1"));
    f.store.saveNotePad();
    const QByteArray w1 = ReadBytes(f.ini());
    const qint64 w1Time = IdentityOf(f.ini()).modifiedNs;
    arrive(f, notesWith({ QStringLiteral("one\r\nw1\r\ntheirs") }));
    f.store.takeOutsideChanges();
    f.np.sheets[0].setText(f.np.sheets[0].text() + QStringLiteral("\r\nw2"));
    f.store.saveNotePad();
    f.store.finishDeletions();

    const QString temp = f.dir.filePath(QStringLiteral(".back.tmp"));
    writeFile(temp, w1);
    QVERIFY(SetModifiedNs(temp, w1Time));
    QVERIFY(
        ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(f.ini()).constData()) == 0);
    f.store.takeOutsideChanges();
    f.store.finishDeletions();
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("one\r\nw1\r\ntheirs\r\nw2"));
    // Nothing was left unsaved: this copy's version went back over it.
    QCOMPARE(sheetOf(f.ini(), 0), QStringLiteral("one\r\nw1\r\ntheirs\r\nw2"));
    QVERIFY(f.prompter.messages.isEmpty());
}

void TestStorage::changeArrivingDuringASave_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<bool>("sameNotes");
    QTest::newRow("renamed over Brevix.ini") << false << false;
    QTest::newRow("written in place, same size and time") << true << false;
    // Another computer's copy of the very version this one knew: the ring
    // keeps it once, as the version this save replaced, and nothing is told.
    QTest::newRow("the same notes renamed over") << false << true;
}

// Another computer's version lands while Brevix writes its own: it is kept
// in the ring and merged, and the merge is written; the user is told.
void TestStorage::changeArrivingDuringASave()
{
    QFETCH(bool, inPlace);
    QFETCH(bool, sameNotes);
    Folder f;
    const NotePad start = notesWith({ QStringLiteral("one") }, { QStringLiteral("Two") });
    f.put(start);
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    f.np.sheets[0].setText(QStringLiteral("one\r\nmine"));
    f.store.markModified();
    // The other's change: sheet 1 "Two" becomes "TWO", the same size.
    const NotePad other
        = sameNotes ? start : notesWith({ QStringLiteral("one") }, { QStringLiteral("TWO") });
    const FileIdentity before = IdentityOf(f.ini());
    bool done = false;
    f.store.saveStepHook = [&] {
        if (std::exchange(done, true))
            return;
        if (!inPlace) {
            arrive(f, other);
            return;
        }
        QFile file(f.ini());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        bytes.replace("Text=Two", "Text=TWO");
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        QVERIFY(SetModifiedNs(f.ini(), before.modifiedNs));
    };
    f.store.saveNotePad();
    f.store.saveStepHook = nullptr;
    f.store.finishDeletions();

    QVERIFY(f.np.session.saveSucceeded);
    QVERIFY(!f.np.session.modified);
    QVERIFY(f.prompter.messages.isEmpty());
    if (sameNotes) {
        QCOMPARE(sheetOf(f.ini(), 0), QStringLiteral("one\r\nmine"));
        QCOMPARE(keptSheets(f, 0), QStringList { QStringLiteral("one") });
        QVERIFY(f.view.notices.isEmpty());
        return;
    }
    // The file holds both changes; the version that came is in the ring.
    QCOMPARE(sheetOf(f.ini(), 0), QStringLiteral("one\r\nmine"));
    QCOMPARE(sheetOf(f.ini(), 1), QStringLiteral("TWO"));
    QVERIFY(keptSheets(f, 1).contains(QStringLiteral("TWO")));
    QCOMPARE(f.view.notices.size(), 1);
    QVERIFY2(f.view.notices.at(0).text.startsWith(
                 changedText(f) + QStringLiteral(" during a Save: Brevix Merged It")),
        qPrintable(f.view.notices.at(0).text));
    // No name in the folder shares its file with Brevix.ini.
    const FileIdentity ini = IdentityOf(f.ini());
    for (const QString &name : QDir(f.dir.path()).entryList(QDir::Files))
        if (name != QStringLiteral("Brevix.ini"))
            QVERIFY(!IdentityOf(f.dir.filePath(name)).sameFile(ini));
}

// Two computers on one synced folder: each save puts the old file into the
// slot after the newest backup on disk, whoever made it, and a save of no
// change turns no slot.
void TestStorage::ringSlotsComeFromTheDisk()
{
    Folder a;
    const NotePad start = notesWith({ QStringLiteral("v0") });
    a.put(start);
    QCOMPARE(a.load(), LoadOutcome::Loaded);
    // The other computer: a store of its own on the same folder.
    NotePad bNotes;
    test::FakePrompter bPrompter;
    RecordingView bView;
    NotePadStore b(bNotes, bPrompter, a.clock, a.screen, &bView);
    b.setProgramDir(a.dir.path());
    QString path = a.ini();
    QCOMPARE(b.loadNotePad(path), LoadOutcome::Loaded);

    a.np.sheets[0].setText(QStringLiteral("v1 from a"));
    a.store.saveNotePad();
    QCOMPARE(a.np.settings.lastBackup, 1);
    QCOMPARE(sheetOf(a.backup(1), 0), QStringLiteral("v0"));

    // b's own pointer says slot 1 is next; the disk says slot 2, where b's
    // version before the merge with a's goes, and a's into slot 3.
    bNotes.sheets[1].setText(QStringLiteral("b's line"));
    b.markModified();
    b.saveNotePad();
    b.finishDeletions();
    QCOMPARE(sheetOf(a.backup(1), 0), QStringLiteral("v0"));
    QCOMPARE(sheetOf(a.backup(2), 1), QStringLiteral("b's line"));
    QCOMPARE(sheetOf(a.backup(3), 0), QStringLiteral("v1 from a"));
    QCOMPARE(bNotes.settings.lastBackup, 3);
    QCOMPARE(sheetOf(a.ini(), 0), QStringLiteral("v1 from a"));
    QCOMPARE(sheetOf(a.ini(), 1), QStringLiteral("b's line"));

    // Saves that change no note (the alarms checked, another sheet current)
    // write the file and keep the ring as it is.
    a.store.takeOutsideChanges();
    a.store.finishDeletions();
    const QStringList ring = QDir(a.dir.path()).entryList(QDir::Files);
    a.np.lastCheck += 1;
    a.np.currentSheet = 4;
    a.store.saveNotePad();
    a.store.finishDeletions();
    QCOMPARE(QDir(a.dir.path()).entryList(QDir::Files), ring);
    NotePad saved;
    QVERIFY(ReadNotePad(saved, ReadBytes(a.ini())).ok);
    QCOMPARE(saved.lastCheck, a.np.lastCheck);
    QCOMPARE(saved.settings.lastBackup, 3); // the newest slot still

    // A backup made after the file a copy knows (the other computer set a
    // version aside) is never the one a save overwrites.
    NotePad small = start;
    small.settings.numberOfBackups = 2;
    a.np.settings.numberOfBackups = 2;
    a.np.sheets[0].setText(QStringLiteral("v3"));
    a.store.saveNotePad();
    a.store.finishDeletions();
    const qint64 known = IdentityOf(a.ini()).modifiedNs;
    for (int slot : { 0, 1 }) {
        writeFile(a.backup(slot), "set aside by the other computer");
        QVERIFY(SetModifiedNs(a.backup(slot), known + 1000000000 * (slot + 1)));
    }
    QCOMPARE(NextBackupSlot(a.np.session.appDir, 2, known, 0), -1);
    a.np.sheets[0].setText(QStringLiteral("v4"));
    a.store.saveNotePad();
    a.store.finishDeletions();
    for (int slot : { 0, 1 })
        QCOMPARE(ReadBytes(a.backup(slot)), QByteArray("set aside by the other computer"));
    QCOMPARE(keptSheets(a, 0).count(QStringLiteral("v3")), 1);
    QVERIFY(
        !QDir(a.dir.path()).entryList({ QStringLiteral("Brevix.ini.Changed-*.log") }).isEmpty());
}

void TestStorage::sideFilesOffered_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("origin");
    QTest::newRow("Syncthing") << QStringLiteral("Brevix.sync-conflict-20270103-100107-64RX7YA.ini")
                               << QStringLiteral("Syncthing, 2027/01/03 10:01:07, Device 64RX7YA");
    QTest::newRow("Nextcloud") << QStringLiteral("Brevix (conflicted copy 2027-01-03 100107).ini")
                               << QStringLiteral("Nextcloud, 2027/01/03 10:01:07");
    QTest::newRow("Dropbox") << QStringLiteral(
        "Brevix (Anna's laptop's conflicted copy 2027-01-03).ini")
                             << QStringLiteral("Dropbox, 2027/01/03, Computer Anna's laptop");
    QTest::newRow("Brevix") << QStringLiteral("Brevix.ini.Changed-20270103-100107.log")
                            << QStringLiteral("Brevix, 2027/01/03 10:01:07");
}

// A side file with changes the NotePad lacks is offered, with who left it
// and when; merged, it goes into the ring. One without such changes goes
// into the ring at once, and says nothing.
void TestStorage::sideFilesOffered()
{
    QFETCH(QString, name);
    QFETCH(QString, origin);
    Folder f;
    f.put(notesWith({ QStringLiteral("one"), QStringLiteral("two") }));
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    f.np.sheets[0].setText(QStringLiteral("one\r\ntwo\r\nhere"));
    f.store.markModified();
    // The other computer's offline edits, and a copy with nothing new.
    const QString side = f.dir.filePath(name);
    writeFile(side,
        SerializeNotePad(
            notesWith({ QStringLiteral("one"), QStringLiteral("offline"), QStringLiteral("two") }),
            QStringLiteral("/home/other/Brevix")));
    const QString same
        = f.dir.filePath(QStringLiteral("Brevix.sync-conflict-20270101-090000-SAME.ini"));
    writeFile(same,
        SerializeNotePad(notesWith({ QStringLiteral("one"), QStringLiteral("two") }),
            QStringLiteral("/home/other/Brevix")));

    f.store.takeOutsideChanges();
    f.store.finishDeletions();
    QVERIFY(f.prompter.messages.isEmpty());
    QCOMPARE(f.view.notices.size(), 1);
    const Notice offer = f.view.notices.at(0);
    QCOMPARE(offer.offer, name);
    QCOMPARE(offer.text,
        QStringLiteral("The File ") + side + QStringLiteral(" (") + origin
            + QStringLiteral(") Holds Changes the NotePad Does NOT Have."));
    QVERIFY(!QFile::exists(same));
    QVERIFY(QFile::exists(side));
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("one\r\ntwo\r\nhere"));

    // Looked at again (another change in the folder): offered once only.
    f.store.takeOutsideChanges();
    QCOMPARE(f.view.notices.size(), 1);

    f.store.mergeSideFile(name);
    f.store.finishDeletions();
    QVERIFY(f.np.session.modified);
    for (const char *line : { "one", "two", "here", "offline" })
        QVERIFY2(f.np.sheets[0].text().contains(QLatin1String(line)), line);
    QVERIFY(!QFile::exists(side));
    QVERIFY(keptSheets(f, 0).contains(QStringLiteral("one\r\noffline\r\ntwo")));
    QVERIFY(keptSheets(f, 0).contains(QStringLiteral("one\r\ntwo\r\nhere")));
    QCOMPARE(f.view.notices.size(), 2);
    QVERIFY(f.view.notices.at(1).text.startsWith(
        QStringLiteral("The File ") + side + QStringLiteral(" Was Merged into the NotePad")));
    QVERIFY(f.view.withdrawn.contains(name));
}

// A conflict copy of a version this computer wrote itself, older than what
// it holds now, brings nothing: merged, it would only take newer lines away.
void TestStorage::sideFileOfAnEarlierVersionIsTidied()
{
    Folder f;
    f.put(notesWith({ QStringLiteral("one") }));
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    f.np.sheets[0].setText(QStringLiteral("one\r\ntwo"));
    f.store.saveNotePad();
    const QByteArray earlier = ReadBytes(f.ini());
    // Another computer's version, merged, then this computer's next save.
    arrive(f, notesWith({ QStringLiteral("zero\r\none\r\ntwo") }));
    f.store.takeOutsideChanges();
    f.np.sheets[0].setText(f.np.sheets[0].text() + QStringLiteral("\r\nthree"));
    f.store.saveNotePad();
    f.store.finishDeletions();
    // The engine turns the earlier save into a conflict copy.
    const QString copy
        = f.dir.filePath(QStringLiteral("Brevix.sync-conflict-20240615-143000-MINE.ini"));
    writeFile(copy, earlier);
    f.view.notices.clear();
    f.store.takeOutsideChanges();
    f.store.finishDeletions();
    QVERIFY(f.view.notices.isEmpty());
    QVERIFY(!QFile::exists(copy));
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("zero\r\none\r\ntwo\r\nthree"));
}

// The versions of the NotePad this computer had are kept outside the folder
// between runs: a later run merges its own last version back when a sync
// engine replaced it by one that lacks its lines while Brevix was not running.
void TestStorage::versionsKeptAcrossRuns()
{
    QTemporaryDir state;
    Folder f;
    f.put(notesWith({ QStringLiteral("one") }));
    {
        NotePad np;
        test::FakePrompter prompter;
        NotePadStore run(np, prompter, f.clock, f.screen);
        run.keepVersionsIn(state.path());
        run.setProgramDir(f.dir.path());
        QString path = f.ini();
        QCOMPARE(run.loadNotePad(path), LoadOutcome::Loaded);
        run.takeOutsideChanges();
        np.sheets[0].setText(QStringLiteral("one\r\nmine"));
        run.saveNotePad();
        run.finishDeletions();
    }
    // Kept outside the folder, under a name of the folder's.
    QStringList kept;
    QDirIterator it(state.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        kept << QFileInfo(it.next()).fileName();
    kept.sort();
    QCOMPARE(kept,
        (QStringList { QStringLiteral("Folder"), QStringLiteral("Latest.id"),
            QStringLiteral("Latest.ini"), QStringLiteral("Shared.ini"),
            QStringLiteral("Versions") }));

    // While it does not run, the other computer's save of the version both
    // had replaces this one's.
    arrive(f, notesWith({ QStringLiteral("one"), QStringLiteral("theirs") }));
    f.store.keepVersionsIn(state.path());
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    f.store.takeOutsideChanges();
    f.store.finishDeletions();
    for (const char *line : { "mine", "theirs" }) {
        QVERIFY2(f.np.sheets[0].text().contains(QLatin1String(line)), line);
        QVERIFY2(sheetOf(f.ini(), 0).contains(QLatin1String(line)), line);
    }
    QVERIFY(keptSheets(f, 0).contains(QStringLiteral("one\r\nmine")));
    QCOMPARE(f.view.notices.size(), 1);
    QVERIFY(f.view.notices.at(0).text.contains(QStringLiteral("while Brevix Was NOT Running")));
    QVERIFY(f.prompter.messages.isEmpty());
}

// The save at the end on a signal shows no box: a change from elsewhere is
// merged without one, and a failure goes to the standard error.
void TestStorage::endingSaveAsksNothing()
{
    Folder f;
    f.put(notesWith({ QStringLiteral("one") }));
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    f.np.sheets[0].setText(QStringLiteral("one\r\nmine"));
    f.store.markModified();
    arrive(f, notesWith({ QStringLiteral("one") }, { QStringLiteral("theirs") }));
    f.store.saveNotePad(SaveAsking::Ending);
    f.store.finishDeletions();
    QVERIFY(f.prompter.messages.isEmpty());
    QCOMPARE(sheetOf(f.ini(), 0), QStringLiteral("one\r\nmine"));
    QCOMPARE(sheetOf(f.ini(), 1), QStringLiteral("theirs"));

    // A folder that takes no file: no box either.
    QVERIFY(QFile::remove(f.ini()));
    QVERIFY(QFile::link(f.dir.path() + QStringLiteral("/gone/Brevix.ini"), f.ini()));
    f.store.markModified();
    f.store.saveNotePad(SaveAsking::Ending);
    QVERIFY(!f.np.session.saveSucceeded);
    QVERIFY(f.prompter.messages.isEmpty());
    QVERIFY(!f.store.hasHeldNotices());
}

void TestStorage::historySheetClearedOnLoadOnly()
{
    Folder f;
    NotePad old;
    // The history tab counts from 1, so 2 means sheets[1].
    old.clipHistory.tab = 2;
    old.clipHistory.clear = true;
    old.sheets[1].setText(QStringLiteral("copied before"));
    f.put(old);
    // The backup has the same bytes, so a different result can only come from which file is
    // loaded.
    writeFile(f.backup(0), ReadBytes(f.ini()));

    QString backup = f.backup(0);
    QCOMPARE(f.store.loadNotePad(backup), LoadOutcome::Loaded);
    // Looking at a backup shows what was in it; the clearing belongs to the start with the current
    // file.
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("copied before"));
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    QVERIFY(f.np.sheets[1].text().isEmpty());
}

void TestStorage::loadStartsTheSession()
{
    Folder f;
    NotePad old;
    old.lastCheck = 100289070;
    f.put(old);
    // Both values are set to something loading must change, so leaving them alone would fail.
    f.np.session.justLoaded = false;
    f.np.session.lastTickKey = 0;
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    QCOMPARE(f.np.session.lastTickKey, old.lastCheck);
    QVERIFY(f.np.session.justLoaded);
}

// The sheets keep what was loaded when another program cuts Brevix.ini short
// or writes into it while nothing has read them yet: read then, and saved,
// they are whole.
void TestStorage::sheetsOutliveTheFileCutShort()
{
    Folder f;
    NotePad stored;
    QString big;
    for (int i = 0; big.size() < (2 << 20); ++i)
        big += QStringLiteral("Notes, line %1: d\u00e9j\u00e0 vu\r\n").arg(i);
    stored.sheets[1].setText(big);
    stored.sheets[4].setText(QStringLiteral("a short one"));
    f.put(stored);
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    QElapsedTimer waited;
    waited.start();
    // A program that opens without waiting is told to try again.
    while (QProcess::execute(
               QStringLiteral("truncate"), { QStringLiteral("-s"), QStringLiteral("10"), f.ini() })
        != 0)
        QVERIFY(waited.elapsed() < 10000);
    QCOMPARE(QFileInfo(f.ini()).size(), 10);
    for (int i = 0; i < stored.settings.numberOfSheets; ++i)
        QCOMPARE(f.np.sheets[size_t(i)].text(), stored.sheets[size_t(i)].text());
    f.prompter.answers = { Answer::No }; // keep this version over the changed file
    f.store.saveNotePad();
    NotePad saved;
    QVERIFY(ReadNotePad(saved, ReadBytes(f.ini())).ok);
    QCOMPARE(saved.sheets[1].text(), big);
}

void TestStorage::saveChangesNowAsksWhenUnchanged()
{
    Folder f;
    f.put(NotePad {});
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    const QByteArray before = ReadBytes(f.ini());

    f.prompter.answers.push_back(Answer::No);
    f.store.saveChangesNow();
    QCOMPARE(f.prompter.messages.size(), 1);
    const Message asked = f.prompter.messages.at(0);
    QCOMPARE(asked.text,
        QStringLiteral("There Are NO Changes from the Last (Auto)Saving.\r\n\r\n"
                       "Do You Want to Save the NotePad ANYWAY?"));
    QCOMPARE(asked.icon, MessageIcon::Question);
    QCOMPARE(asked.buttons, MessageButtons::YesNo);
    QCOMPARE(asked.defaultButton, Answer::No);
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files).size(), 1);

    // Saved anyway, the file is written again; a version equal in notes to
    // the file's turns no slot of the ring.
    f.prompter.answers.push_back(Answer::Yes);
    const FileIdentity first = IdentityOf(f.ini());
    f.store.saveChangesNow();
    QVERIFY(IdentityOf(f.ini()) != first);
    f.store.finishDeletions();
    QCOMPARE(
        QDir(f.dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("Brevix.ini") });

    f.store.markModified();
    f.store.saveChangesNow();
    QCOMPARE(f.prompter.messages.size(), 2);

    // A sheet on screen that was edited there is saved as shown.
    struct Shown : SheetTextView {
        QString shownText() const override { return QStringLiteral("typed"); }
        void textReplaced() override { }
        void textEdited(const QString &, qsizetype, qsizetype, const QString &, bool) override { }
        void selectionSet(std::int32_t, std::int32_t) override { }
    } shown;
    SheetText &current = f.np.current().storedText();
    current.attach(&shown);
    current.markStale();
    f.store.markModified();
    f.store.saveChangesNow();
    current.forgetView();
    QVERIFY(ReadBytes(f.ini()).contains("Text=typed"));
}

void TestStorage::immutableFileReportsTheFailure()
{
    Folder f;
    f.put(NotePad {});
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    const QByteArray before = ReadBytes(f.ini());
    if (!run(QStringLiteral("chattr"), { QStringLiteral("+i"), f.ini() }))
        QSKIP("chattr +i is not possible here, so a read-only file cannot be made for root");
    f.store.markModified();
    f.store.saveNotePad();
    run(QStringLiteral("chattr"), { QStringLiteral("-i"), f.ini() });

    // The new file never took the name: the ring had nothing to keep.
    QCOMPARE(f.prompter.messages.size(), 1);
    QVERIFY(f.prompter.messages.at(0).text.startsWith(
        saveFailure(f.ini(), QStringLiteral(" (Current NotePad)"))));
    for (const Message &m : f.prompter.messages) {
        QCOMPARE(m.icon, MessageIcon::Warning);
        QCOMPARE(m.caption, QStringLiteral("Brevix Warning!"));
        QVERIFY(m.text.size() > m.text.indexOf(u"\r\n\r\n") + 4); // the system's text follows
    }
    QVERIFY(!f.np.session.saveSucceeded);
    QVERIFY(f.np.session.modified);
    QCOMPARE(f.np.settings.lastBackup, 0);
    QCOMPARE(ReadBytes(f.ini()), before);
}

void TestStorage::fullFileSystemLeavesOldFileWhole()
{
    QTemporaryDir mountPoint;
    // A file system of its own with 256 KB can be filled up without touching the machine's disk.
    if (!run(QStringLiteral("mount"),
            { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                QStringLiteral("size=256k"), QStringLiteral("tmpfs"), mountPoint.path() }))
        QSKIP("a small tmpfs cannot be mounted here (needs root)");
    // Declared after the folder, so it runs before the folder is removed.
    auto unmount = qScopeGuard([&] { run(QStringLiteral("umount"), { mountPoint.path() }); });

    NotePad np;
    test::FakePrompter prompter;
    test::FakeClock clock;
    test::FakeScreen screen;
    NotePadStore store(np, prompter, clock, screen);
    store.setProgramDir(mountPoint.path());
    const QString ini = store.notePadPath();
    NotePad old;
    old.sheets[0].setText(QStringLiteral("keep me\r\n"));
    writeFile(ini, SerializeNotePad(old, store.programDir()));
    const QByteArray before = ReadBytes(ini);
    const QString slot = store.backupPath(np.session.appDir, 1);
    // The next save would use slot 01, so this content shows whether a failed save disturbed it.
    writeFile(slot, "the backup that slot 01 holds");
    {
        QFile filler(mountPoint.path() + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Flushing after each block matters: QFile buffers, and a full disk may show only when the
        // buffer is written out.
        while (filler.write(block) == block.size() && filler.flush()) { }
    }
    QString path = ini;
    QCOMPARE(store.loadNotePad(path), LoadOutcome::Loaded);
    // 27 characters times 20000 are 540000 bytes, more than the whole file system holds.
    np.sheets[0].setText(QStringLiteral("far too long for the disk\r\n").repeated(20000));
    store.markModified();
    store.saveNotePad();

    QVERIFY(!np.session.saveSucceeded);
    QVERIFY(np.session.modified);
    // A single message: the backup step gave no failure of its own, and the ring was put back
    // afterwards.
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY(prompter.messages.at(0).text.startsWith(
        saveFailure(ini, QStringLiteral(" (Current NotePad)"))));
    QCOMPARE(ReadBytes(ini), before);
    // The ring is as it was, and no temporary file is left behind.
    store.finishDeletions();
    QCOMPARE(np.settings.lastBackup, 0);
    QCOMPARE(ReadBytes(slot), QByteArray("the backup that slot 01 holds"));
    QStringList names = QDir(mountPoint.path()).entryList(QDir::Files);
    names.sort();
    QCOMPARE(names,
        (QStringList { QStringLiteral("Brevix.ini"), QStringLiteral("Brevix.ini.Backup-01.log"),
            QStringLiteral("filler") }));
}

// After a save killed at any moment: Brevix.ini is whole (the old version or
// the new one), no other name in the folder is a second name of it, and the
// next start finds every complete version in the folder's files, with
// nothing left under the saving name. What went wrong, empty when nothing did.
QString checkKilledSave(const QString &dir)
{
    const QString ini = dir + QStringLiteral("/Brevix.ini");
    NotePad whole;
    if (!ReadNotePad(whole, ReadBytes(ini)).ok)
        return QStringLiteral("Brevix.ini is not whole");
    const QString text = whole.sheets[0].text();
    if (text != QStringLiteral("the old version\r\n").repeated(50000)
        && text != QStringLiteral("the new version\r\n").repeated(50000))
        return QStringLiteral("Brevix.ini is neither version");
    // The versions the folder's files hold, and a name that is a second
    // name of Brevix.ini: a backup never, the saving name only until a start.
    const auto versionsIn = [&](bool backupsOnly, QString *shared) {
        QSet<QString> versions;
        const FileIdentity id = IdentityOf(ini);
        for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QString path = dir + u'/' + name;
            const bool backup = name.endsWith(QStringLiteral(".log"));
            if (name != QStringLiteral("Brevix.ini") && (backup || !backupsOnly)
                && IdentityOfName(path).sameFile(id))
                *shared = name;
            NotePad np;
            if (ReadNotePad(np, ReadBytes(path)).ok)
                versions << np.sheets[0].text().left(15);
        }
        return versions;
    };
    QString shared;
    const QSet<QString> had = versionsIn(true, &shared);
    if (!shared.isEmpty())
        return shared + QStringLiteral(" is a second name of Brevix.ini");

    NotePad np;
    test::FakePrompter prompter;
    test::FakeClock clock;
    test::FakeScreen screen;
    NotePadStore store(np, prompter, clock, screen);
    store.setProgramDir(dir);
    QString path = ini;
    if (store.loadNotePad(path) != LoadOutcome::Loaded)
        return QStringLiteral("Brevix.ini does not load");
    store.keepSaveLeftovers();
    store.finishDeletions();
    const QSet<QString> kept = versionsIn(false, &shared);
    if (!shared.isEmpty())
        return shared + QStringLiteral(" is a second name of Brevix.ini after the start");
    if (!kept.contains(had))
        return QStringLiteral("a version was lost at the start");
    if (!QDir(dir).entryList({ QStringLiteral("Brevix.ini.Saving-*") }, QDir::Files).isEmpty())
        return QStringLiteral("a file is left under the saving name");
    return {};
}

void TestStorage::interruptedSaveLeavesOldOrNew_data()
{
    QTest::addColumn<QStringList>("how");
    QTest::newRow("the files swapped in one step") << QStringList();
    // Where the file system cannot: the old file's second name is a link
    // for a moment, which a start that finds it removes.
    QTest::newRow("a second name, then a rename") << QStringList { QStringLiteral("link") };
}

void TestStorage::interruptedSaveLeavesOldOrNew()
{
    QFETCH(QStringList, how);
    NotePad old;
    old.sheets[0].setText(QStringLiteral("the old version\r\n").repeated(50000));
    const auto freshFolder = [&](QTemporaryDir &d) {
        writeFile(d.path() + QStringLiteral("/Brevix.ini"), SerializeNotePad(old, d.path()));
    };
    // The complete save, for reference; each kill then in a folder as it was.
    QTemporaryDir reference(QDir::currentPath() + QStringLiteral("/killedXXXXXX"));
    freshFolder(reference);
    QCOMPARE(QProcess::execute(QStringLiteral(SAVE_CHILD),
                 QStringList { reference.path(), QStringLiteral("0") } + how),
        0);
    NotePad saved;
    QVERIFY(ReadNotePad(saved, ReadBytes(reference.path() + QStringLiteral("/Brevix.ini"))).ok);
    QVERIFY(saved.sheets[0].text().startsWith(QStringLiteral("the new version")));

    // Die at every step of the save in turn, then at random moments.
    int step = 1;
    int diedWithOld = 0, diedWithNew = 0;
    for (;; ++step) {
        QTemporaryDir d(QDir::currentPath() + QStringLiteral("/killedXXXXXX"));
        freshFolder(d);
        const int code = QProcess::execute(
            QStringLiteral(SAVE_CHILD), QStringList { d.path(), QString::number(step) } + how);
        NotePad now;
        ReadNotePad(now, ReadBytes(d.path() + QStringLiteral("/Brevix.ini")));
        if (code == 0)
            break;
        QCOMPARE(code, 9);
        const QString wrong = checkKilledSave(d.path());
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(wrong)));
        (now.sheets[0].text().startsWith(u"the old") ? diedWithOld : diedWithNew) += 1;
        QVERIFY(step < 1000);
    }
    // Killed once opened, written, synced and checked; then after the new
    // file took the name, and after the old one went into the ring.
    QVERIFY(diedWithOld >= 4);
    QVERIFY(diedWithNew >= 2);

    for (int round = 0; round < 12; ++round) {
        QTemporaryDir d(QDir::currentPath() + QStringLiteral("/killedXXXXXX"));
        freshFolder(d);
        QProcess child;
        child.start(
            QStringLiteral(SAVE_CHILD), QStringList { d.path(), QStringLiteral("0") } + how);
        QVERIFY(child.waitForStarted());
        QThread::usleep(static_cast<unsigned long>(round * 1500));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished();
        const QString wrong = checkKilledSave(d.path());
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(wrong)));
    }
}

void TestStorage::defaultsWithClearAll()
{
    Folder f;
    f.np.settings.numberOfSheets = 20;
    f.np.currentSheet = 12;
    for (int i = 0; i < 20; ++i) {
        f.np.sheets[size_t(i)].caption = QStringLiteral("tab %1").arg(i);
        f.np.sheets[size_t(i)].setText(QStringLiteral("text %1").arg(i));
    }
    f.np.alarms.ordinary() << Alarm::fromLine(QStringLiteral("x"));
    f.np.alarms.delayed() << Alarm::fromLine(QStringLiteral("Delayed"));
    f.np.session.findText = QStringLiteral("find");
    f.np.session.replaceText = QStringLiteral("replace");
    f.np.settings.alwaysOnTop = true;
    f.np.clipHistory.tab = 3;
    f.np.session.trayMinuteCount = 9;

    f.store.applyDefaults(true);
    QCOMPARE(f.np.settings.numberOfSheets, 7);
    QCOMPARE(f.np.currentSheet, 0);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(f.np.sheets[size_t(i)].caption, QStringLiteral("-"));
    for (const Sheet &s : f.np.sheets)
        QVERIFY(s.text().isEmpty());
    QVERIFY(f.np.alarms.ordinary().isEmpty() && f.np.alarms.delayed().isEmpty());
    QVERIFY(f.np.session.findText.isEmpty() && f.np.session.replaceText.isEmpty());
    // The first tick checks the present minute.
    QCOMPARE(f.np.lastCheck, MinuteKey(f.clock.now()) - 1);
    QCOMPARE(f.np.session.lastTickKey, f.np.lastCheck);
    QCOMPARE(f.np.session.trayMinuteCount, 0);
    QVERIFY(!f.np.settings.alwaysOnTop);
    QCOMPARE(f.np.clipHistory, ClipHistory {});
    QCOMPARE(f.np.alarmStyle, AlarmStyle {});
    QCOMPARE(f.np.settings.tabsFont, TabsFont {});

    // Main window 552 x 401 pixels, one pixel past the right edge, 28 down.
    const WindowPlaces &w = f.np.places;
    QCOMPARE(w.brevixWidth, 552.0);
    QCOMPARE(w.brevixHeight, 401.0);
    QCOMPARE(w.brevixLeft, 1920 - 552 + 1.0);
    QCOMPARE(w.brevixTop, 28.0);
    // Dialogs centred over it and pulled back inside the screen, by the rule
    // that rounds in twips.
    const QSizeF options = f.view.windowSize(PlacedWindow::Options);
    QCOMPARE(w.optionsLeft, 1921.0 - options.width());
    QCOMPARE(w.optionsTop * 15,
        std::max(0.0, std::round(28 * 15.0 + (401 * 15.0 - options.height() * 15) / 2)));
    const QSizeF find = f.view.windowSize(PlacedWindow::Find);
    QCOMPARE(w.findLeft * 15, std::round((w.brevixLeft + (w.brevixWidth - find.width()) / 2) * 15));
    QCOMPARE(w.findOptions, (std::array<bool, 4> { false, false, true, false }));
    QVERIFY(w.printDivide);
    QCOMPARE(f.view.replaced, 1);

    // Below a top panel and left of a right one, every title bar can be reached.
    f.screen.available = QRect(0, 40, 1880, 1040);
    f.store.applyDefaults(true);
    QCOMPARE(w.brevixLeft, 1880 - 552 + 1.0);
    QCOMPARE(w.brevixTop, 40.0);
    for (double top : { w.optionsTop, w.alarmTop, w.aboutTop, w.printTop, w.restoreTop })
        QVERIFY2(top >= 40, qPrintable(QString::number(top)));
    QCOMPARE(w.optionsLeft, 1881 - options.width());
}

// Without clearing, defaults reset settings and looks but keep the user's texts, captions, alarms
// and number of sheets.
void TestStorage::defaultsKeepTheUsersWork()
{
    Folder f;
    NotePad rich = test::richNotePad();
    f.np = rich;
    // Assigning the whole NotePad replaced its session as well, and with it the folder.
    f.store.setProgramDir(f.dir.path());
    f.store.applyDefaults(false);
    QCOMPARE(f.np.settings.numberOfSheets, rich.settings.numberOfSheets);
    QCOMPARE(f.np.alarms, rich.alarms);
    QCOMPARE(f.np.lastCheck, rich.lastCheck);
    for (int i = 0; i < MaxSheets; ++i) {
        const Sheet &s = f.np.sheets[size_t(i)];
        QCOMPARE(s.caption, rich.sheets[size_t(i)].caption);
        QCOMPARE(s.text(), rich.sheets[size_t(i)].text());
        // Blanks the two kept parts in a copy; the rest must then equal a fresh sheet.
        Sheet look = s;
        look.caption = Sheet {}.caption;
        look.setText({});
        QCOMPARE(look, Sheet {});
    }
    QCOMPARE(f.np.clipHistory.tab, 0);
    QCOMPARE(f.np.settings.startingTab, 0);
    QCOMPARE(f.np.settings.numberOfBackups, 6);
    QVERIFY(f.np.settings.closeHides && f.np.settings.confirmExit);
}

// The default ring has six slots, 0 to 5. A last backup of 8 from a larger ring is lowered to 5,
// so the next one goes into slot 0.
void TestStorage::defaultLastBackup_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("8 lowered to 5") << 8 << 5;
    QTest::newRow("3 kept") << 3 << 3;
    QTest::newRow("5 kept") << 5 << 5;
}

void TestStorage::defaultLastBackup()
{
    QFETCH(int, before);
    QFETCH(int, after);
    Folder f;
    f.np.settings.numberOfBackups = 20;
    f.np.settings.lastBackup = before;
    f.store.applyDefaults(false);
    QCOMPARE(f.np.settings.lastBackup, after);
    QCOMPARE(f.np.settings.numberOfBackups, 6);
}

void TestStorage::placesHeldToTheScreens_data()
{
    // In pixels; two screens side by side, 1920 x 1080 and 1280 x 1024.
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("held");
    QTest::newRow("the default place") << QRect(1369, 28, 552, 401) << QRect(1369, 28, 552, 401);
    QTest::newRow("on the second screen")
        << QRect(2500, 600, 552, 401) << QRect(2500, 600, 552, 401);
    QTest::newRow("across both") << QRect(1700, 100, 552, 401) << QRect(1700, 100, 552, 401);
    // The size is cut to the area that spans both screens: 1920 + 1280 = 3200 wide and 1080 high.
    QTest::newRow("absurd size") << QRect(0, 0, 2147483647 / 15, 2147483647 / 15)
                                 << QRect(0, 0, 3200, 1080);
    QTest::newRow("far to the left") << QRect(-90000, 200, 552, 401) << QRect(0, 200, 552, 401);
    QTest::newRow("title bar above the screens")
        << QRect(300, -20, 552, 401) << QRect(300, 0, 552, 401);
    // The second screen ends at 1024, so the title bar would be out of reach. The window moves to
    // the corner of the first screen: 1920 - 552 + 1 = 1369 and 1080 - 401 + 1 = 680.
    QTest::newRow("below the second screen")
        << QRect(2500, 1050, 552, 401) << QRect(1369, 680, 552, 401);
    QTest::newRow("only a corner showing")
        << QRect(1900, 1070, 552, 401) << QRect(1369, 680, 552, 401);
}

// A place from the file leaves the window where the user can reach it.
void TestStorage::placesHeldToTheScreens()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, held);
    Folder f;
    f.screen.screens = { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024) };
    NotePad content;
    content.places.brevixLeft = stored.x();
    content.places.brevixTop = stored.y();
    content.places.brevixWidth = stored.width();
    content.places.brevixHeight = stored.height();
    content.places.findLeft = stored.x();
    content.places.findTop = stored.y();
    f.put(content);
    QCOMPARE(f.load(), LoadOutcome::Loaded);
    const WindowPlaces &p = f.np.places;
    QCOMPARE(QRectF(p.brevixLeft, p.brevixTop, p.brevixWidth, p.brevixHeight), QRectF(held));
    // A dialog's title bar is on a screen too.
    const QPoint dialog(int(p.findLeft) + 20, int(p.findTop) + 4);
    QVERIFY(f.screen.screens[0].contains(dialog) || f.screen.screens[1].contains(dialog));
}

void TestStorage::centring_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QRectF>("over");
    QTest::addColumn<QRectF>("available");
    QTest::addColumn<QPointF>("expected");
    // In pixels of one twip each, on a 1920 x 1080 screen.
    const QRectF all;
    const QRectF topPanel(0, 30, 1920, 1050);
    // Centred, the left edge would be 1500 + (494 - 600) / 2 = 1447. The window may end one pixel
    // past the screen, at 1921, so it moves to 1321. The top, 100.5, rounds to 101.
    QTest::newRow("pulled back at the right")
        << QSizeF(600, 400) << QRectF(1500, 100, 494, 401) << all << QPointF(1321, 101);
    // When both sides cannot fit, the left edge wins and stays at 0.
    QTest::newRow("wider than the screen")
        << QSizeF(2500, 400) << QRectF(0, 0, 552, 401) << all << QPointF(0, 1);
    QTest::newRow("over a window off the left")
        << QSizeF(300, 200) << QRectF(-200, -50, 100, 100) << all << QPointF(0, 0);
    // 100 + (401 - 200) / 2 = 200.5, which rounds up to 201 in both directions.
    QTest::newRow("plain centre") << QSizeF(200, 100) << QRectF(100, 100, 401, 301) << all
                                  << QPointF(201, 201);
    QTest::newRow("on the screen") << QSizeF(400, 300) << QRectF() << all << QPointF(760, 390);
    // 1081 - 500 = 581: the bottom edge has the same one-pixel allowance as the right.
    QTest::newRow("one pixel past the bottom")
        << QSizeF(100, 500) << QRectF(0, 900, 100, 400) << all << QPointF(0, 581);
    // A dialog taller than the main window below a top panel.
    QTest::newRow("below a top panel")
        << QSizeF(620, 520) << QRectF(1369, 28, 552, 401) << topPanel << QPointF(1301, 30);
    // The middle of the free area, 30 + (1050 - 300) / 2 = 405, not that of the whole screen.
    QTest::newRow("on the area below a panel")
        << QSizeF(400, 300) << QRectF() << topPanel << QPointF(760, 405);
    QTest::newRow("left of a right panel") << QSizeF(600, 400) << QRectF(1500, 100, 494, 401)
                                           << QRectF(0, 0, 1880, 1080) << QPointF(1281, 101);
    QTest::newRow("above a bottom panel") << QSizeF(100, 500) << QRectF(0, 900, 100, 400)
                                          << QRectF(0, 0, 1920, 1040) << QPointF(0, 541);
}

void TestStorage::centring()
{
    QFETCH(QSizeF, window);
    QFETCH(QRectF, over);
    QFETCH(QRectF, available);
    QFETCH(QPointF, expected);
    const ScreenTwips screen { 1920, 1080, 1, 1, available };
    // With no window to centre over, the function gets a null pointer and uses the screen.
    QCOMPARE(CentreForm(window, over.isNull() ? nullptr : &over, screen), expected);
}

void TestStorage::insideArea_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("expected");
    // A laptop's screen under a top panel, and a second screen to its right.
    QTest::newRow("inside stays") << QRect(100, 100, 400, 300) << QPoint(100, 100);
    QTest::newRow("past the right edge") << QRect(1000, 100, 400, 300) << QPoint(967, 100);
    QTest::newRow("one pixel past the right edge") << QRect(967, 100, 400, 300) << QPoint(967, 100);
    QTest::newRow("under the panel") << QRect(100, 8, 400, 300) << QPoint(100, 28);
    QTest::newRow("past the bottom") << QRect(100, 600, 400, 300) << QPoint(100, 469);
    QTest::newRow("off the left and the top") << QRect(-300, -50, 400, 300) << QPoint(0, 28);
    QTest::newRow("taller than the area") << QRect(100, 200, 400, 900) << QPoint(100, 28);
    QTest::newRow("wider than the area") << QRect(-20, 100, 1500, 300) << QPoint(0, 100);
    QTest::newRow("on the second screen") << QRect(1500, 500, 400, 300) << QPoint(1500, 500);
    QTest::newRow("past the second screen's bottom")
        << QRect(1500, 900, 400, 300) << QPoint(1500, 781);
    QTest::newRow("partly past the second screen: the one its centre is on")
        << QRect(3000, 100, 400, 300) << QPoint(1366 + 1920 + 1 - 400, 100);
    QTest::newRow("across both: the one its centre is on")
        << QRect(1300, 100, 200, 300) << QPoint(1366, 100);
    QTest::newRow("mostly below every screen: the one it covers")
        << QRect(-100, 700, 400, 300) << QPoint(0, 469);
    QTest::newRow("far off every screen: the first")
        << QRect(5000, 100, 400, 300) << QPoint(967, 100);
}

void TestStorage::insideArea()
{
    QFETCH(QRect, frame);
    QFETCH(QPoint, expected);
    const QList<QRect> areas { QRect(0, 28, 1366, 740), QRect(1366, 0, 1920, 1080) };
    QCOMPARE(InsideArea(frame, areas), expected);
}

// Case and surrounding blanks do not matter, and a blank argument counts as none. A switch must be
// one letter or the full word, and two switches together are wrong even if each is valid.
void TestStorage::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("expected");
    // Kept as int, so the enumeration needs no registration as a column type.
    const int normal = int(CommandLineSwitch::Normal), help = int(CommandLineSwitch::Help),
              minimized = int(CommandLineSwitch::Minimized), wrong = int(CommandLineSwitch::Wrong);
    QTest::newRow("none") << QStringList {} << normal;
    QTest::newRow("blank") << QStringList { QStringLiteral("  ") } << normal;
    QTest::newRow("/?") << QStringList { QStringLiteral("/?") } << help;
    QTest::newRow("/h") << QStringList { QStringLiteral("/h") } << help;
    QTest::newRow("/Help") << QStringList { QStringLiteral("/Help") } << help;
    QTest::newRow("/m") << QStringList { QStringLiteral("/m") } << minimized;
    QTest::newRow(" /minimized ") << QStringList { QStringLiteral(" /minimized ") } << minimized;
    QTest::newRow("/M /H") << QStringList { QStringLiteral("/M"), QStringLiteral("/H") } << wrong;
    QTest::newRow("/X") << QStringList { QStringLiteral("/X") } << wrong;
    QTest::newRow("/MIN") << QStringList { QStringLiteral("/MIN") } << wrong;
}

void TestStorage::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, expected);
    QCOMPARE(int(ParseCommandLine(arguments)), expected);
    QCOMPARE(IncorrectCommandLineMessage(), QStringLiteral("Incorrect Command Line Parameters."));
}

void TestStorage::shippedFilesPassTheirChecks()
{
    // The checks append file names directly, so the folder has to end with a slash.
    const QString appDir = QStringLiteral(BREVIX_RUN_DIR) + QLatin1Char('/');
    const ReadMeCheck readMe = CheckReadMe(appDir);
    QVERIFY(readMe.ok);
    QVERIFY(readMe.text.startsWith(QStringLiteral("Brevix v3.01")));
    QVERIFY(CheckHelpFile(appDir));
    QVERIFY(CheckFileId(appDir));
}

void TestStorage::damagedReadMeFails()
{
    const QString shipped = QStringLiteral(BREVIX_RUN_DIR) + QLatin1Char('/');
    QTemporaryDir dir;
    const QString appDir = dir.path() + QLatin1Char('/');
    for (const char *name : { "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
        QVERIFY(QFile::copy(shipped + QLatin1String(name), appDir + QLatin1String(name)));
    // The copies pass before they are damaged, so later failures come from the damage.
    QVERIFY(CheckReadMe(appDir).ok);

    // One letter changed: same length, another sum.
    QByteArray text = ReadBytes(appDir + QStringLiteral("ReadMe.txt"));
    text[10] = char(text[10] + 1);
    writeFile(appDir + QStringLiteral("ReadMe.txt"), text);
    QVERIFY(!CheckReadMe(appDir).ok);
    QFile::remove(appDir + QStringLiteral("ReadMe.txt"));
    QVERIFY(!CheckReadMe(appDir).ok);

    // One byte more, so the length alone is already wrong.
    writeFile(appDir + QStringLiteral("Brevix.hlp"),
        ReadBytes(shipped + QStringLiteral("Brevix.hlp")) + ' ');
    QVERIFY(!CheckHelpFile(appDir));
    QByteArray diz = ReadBytes(appDir + QStringLiteral("FILE_ID.DIZ"));
    diz[0] = 'b';
    writeFile(appDir + QStringLiteral("FILE_ID.DIZ"), diz);
    QVERIFY(!CheckFileId(appDir));

    // A FIFO in a shipped file's place fails its check at once.
    for (const char *name : { "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" }) {
        // mkfifo fails if the name is taken, so the copy goes first.
        QFile::remove(appDir + QLatin1String(name));
        QCOMPARE(::mkfifo(QFile::encodeName(appDir + QLatin1String(name)).constData(), 0600), 0);
    }
    QVERIFY(!CheckReadMe(appDir).ok);
    QVERIFY(!CheckHelpFile(appDir));
    QVERIFY(!CheckFileId(appDir));

    QCOMPARE(ReadMeCorruptMessage(appDir),
        QStringLiteral("The File ") + appDir + QStringLiteral("ReadMe.txt Is CORRUPTED."));
    QCOMPARE(HelpCorruptMessage(appDir),
        QStringLiteral("The File ") + appDir
            + QStringLiteral("Brevix.hlp (Help File) Is CORRUPTED."));
    QCOMPARE(FileIdCorruptMessage(appDir),
        QStringLiteral("The File ") + appDir + QStringLiteral("FILE_ID.DIZ Is CORRUPTED."));
    QCOMPARE(ReadMeWarningText(appDir),
        QStringLiteral("\r\n\r\n\r\n                        Brevix Warning!\r\n\r\n The File ")
            + appDir + QStringLiteral("ReadMe.txt Is CORRUPTED."));
}

// The tests need an application object but no display, since the screen and the prompts are fakes.
QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
