/*
 * Checks which version of a notepad serves as the base when two later ones meet, how lines are
 * matched between texts, and how versions are stored on disk for a later run. The first tests
 * build small documents in memory and compare what the functions make of them. The last works in
 * temporary folders: one KeptVersions writes, and others opened on the same root read back what it
 * left. Its steps build on one another, so their order matters.
 */
#include "notepad/notepadfile.h"
#include "notepad/versions.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using namespace brevix;

class TestVersions : public QObject
{
    Q_OBJECT

private slots:
    void sheetTextBase_data();
    void sheetTextBase();
    void otherValuesBase();
    void linesAlsoIn();
    void noLineMissing();
    void keptBetweenRuns();
};

namespace
{
// Fills the first sheet and leaves the rest at its defaults, so two such documents can differ in
// that one text alone.
NotePadDocument withText(const QString &text)
{
    NotePadDocument np;
    np.sheets[0].setText(text);
    return np;
}
} // namespace

// shared: the version last read; latest: written here since; theirs: the
// version that came. The base is latest's text only where theirs holds the
// lines latest added.
void TestVersions::sheetTextBase_data()
{
    QTest::addColumn<QString>("shared");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("base");
    QTest::newRow("nothing written here since") << "a\r\nb"
                                                << "a\r\nb"
                                                << "a\r\nc"
                                                << "a\r\nb";
    // The line "mine" was added by latest and is in theirs, so latest becomes the base and
    // "theirs" is the one line that counts as new.
    QTest::newRow("theirs went on from latest") << "a"
                                                << "a\r\nmine"
                                                << "a\r\nmine\r\ntheirs"
                                                << "a\r\nmine";
    QTest::newRow("theirs never saw latest") << "a"
                                             << "a\r\nmine"
                                             << "a\r\ntheirs"
                                             << "a";
    // Changing "old" to "new" adds the line "new". Theirs lacks it, so the base falls back to
    // shared.
    QTest::newRow("a line changed here, theirs lacks it") << "a\r\nold"
                                                          << "a\r\nnew"
                                                          << "a\r\nold\r\nmore"
                                                          << "a\r\nold";
    // A deletion adds no line, so theirs has nothing of latest to lack and latest is the base,
    // although theirs still has "b".
    QTest::newRow("a line deleted here") << "a\r\nb"
                                         << "a"
                                         << "a\r\nb\r\nc"
                                         << "a";
    // Repeated lines are counted: shared has one "x", latest three, theirs two. One of the two
    // added here is missing, so shared is the base.
    QTest::newRow("a line added twice, theirs has it once") << "x"
                                                            << "x\r\nx\r\nx"
                                                            << "x\r\nx"
                                                            << "x";
}

void TestVersions::sheetTextBase()
{
    QFETCH(QString, shared);
    QFETCH(QString, latest);
    QFETCH(QString, theirs);
    QFETCH(QString, base);
    QCOMPARE(SafeBase(withText(shared), withText(latest), withText(theirs)).sheets[0].text(), base);
}

// Captions, looks, settings, history and alarms: latest's where theirs holds
// it, shared's elsewhere.
void TestVersions::otherValuesBase()
{
    NotePadDocument shared;
    shared.sheets[1].caption = QStringLiteral("old");
    shared.settings.numberOfBackups = 6;
    shared.clipHistory.maxLength = 10;
    NotePadDocument latest = shared;
    latest.sheets[1].caption = QStringLiteral("renamed here");
    latest.settings.numberOfBackups = 9;
    latest.clipHistory.maxLength = 20;
    latest.alarms.ordinary() << Alarm::newAt(QDateTime(QDate(2027, 1, 3), QTime(10, 0)));
    // Starting from a copy of latest makes the caption and the alarm agree with it; the two lines
    // below then make two values differ.
    NotePadDocument theirs = latest;
    theirs.settings.numberOfBackups = 6; // never saw the change here
    theirs.clipHistory.maxLength = 30; // changed it further
    NotePadDocument base = SafeBase(shared, latest, theirs);
    QCOMPARE(base.sheets[1].caption, QStringLiteral("renamed here"));
    // Values are judged one by one: the caption comes from latest while the 9 backups, which
    // theirs does not hold, give way to shared's 6.
    QCOMPARE(base.settings.numberOfBackups, 6);
    // Theirs has 30, neither latest's 20 nor shared's 10. Not being latest's value is enough to
    // choose shared's.
    QCOMPARE(base.clipHistory.maxLength, 10);
    QCOMPARE(base.alarms.ordinary().size(), 1);
    // Now theirs holds neither the new alarm nor the new caption, so both fall back to shared: no
    // alarms and "old".
    theirs.alarms.ordinary().clear();
    theirs.sheets[1].caption = QStringLiteral("old");
    base = SafeBase(shared, latest, theirs);
    QVERIFY(base.alarms.ordinary().isEmpty());
    QCOMPARE(base.sheets[1].caption, QStringLiteral("old"));
}

void TestVersions::linesAlsoIn()
{
    // The result keeps the order of the first text. The second has a single "a", so just one of
    // the two is kept, and "b" and "x" drop out.
    QCOMPARE(LinesAlsoIn(QStringLiteral("a\r\nb\r\na\r\nc"), QStringLiteral("c\r\na\r\nx")),
        QStringLiteral("a\r\nc"));
    QCOMPARE(LinesAlsoIn(QStringLiteral("a\r\nb"), QString()), QString());
}

void TestVersions::noLineMissing()
{
    NotePadDocument of;
    // Both texts have two lines "a" and one "b", in another order and on another sheet. The blank
    // line, absent from the other text, does not count as missing.
    of.sheets[0].setText(QStringLiteral("b\r\na\r\n\r\na"));
    NotePadDocument in;
    in.sheets[3].setText(QStringLiteral("a\r\nb\r\na\r\nc"));
    QVERIFY(HoldsNoLineMissingFrom(of, in));
    of.sheets[1].setText(QStringLiteral("new"));
    QVERIFY(!HoldsNoLineMissingFrom(of, in));
    of.sheets[1].setText({});
    of.sheets[2].setText(QStringLiteral("a")); // a third "a"
    QVERIFY(!HoldsNoLineMissingFrom(of, in));
    of.sheets[2].setText({});
    // The texts match again here, so the alarm alone must turn the answer to false.
    of.alarms.ordinary() << Alarm::newAt(QDateTime(QDate(2027, 1, 3), QTime(10, 0)));
    QVERIFY(!HoldsNoLineMissingFrom(of, in));
}

// The versions go outside the folder, under a name made of it, and come
// back to a later run; the fingerprints tell a version this computer had.
void TestVersions::keptBetweenRuns()
{
    QTemporaryDir root;
    QTemporaryDir folder;
    NotePadDocument shared = withText(QStringLiteral("read"));
    NotePadDocument latest = withText(QStringLiteral("written"));
    FileIdentity file;
    file.exists = true;
    file.inode = 7;
    file.size = 123;
    file.modifiedNs = 456;
    // One copy differs in its time and the other in its size, so a match on part of the identity
    // would show up below.
    FileIdentity older = file;
    older.modifiedNs = 400;
    FileIdentity other = file;
    other.size = 124;
    {
        // This scope ends the first run: the object is gone before the next one opens the folder,
        // so what that one finds was read from disk.
        KeptVersions kept;
        kept.open(root.path(), folder.path());
        QVERIFY(kept.isOpen());
        QVERIFY(kept.dir().startsWith(root.path() + u'/'));
        QCOMPARE(test::ReadBytes(kept.dir() + QStringLiteral("/Folder")),
            QDir(folder.path()).canonicalPath().toUtf8() + '\n');
        QVERIFY(!kept.holdsVersions());
        kept.remember(older);
        kept.remember(file);
        QVERIFY(kept.isKnown(older));
        QVERIFY(!kept.isKnown(other));
        KeptVersions::ToKeep what;
        what.shared = &shared;
        what.latest = &latest;
        // No such file exists in the folder, so there is nothing to copy and latest has to be
        // written out from the document.
        what.file = folder.filePath(QStringLiteral("gone"));
        what.identity = file;
        kept.keep(what, folder.path(), {});
    }
    KeptVersions again;
    again.open(root.path(), folder.path());
    QVERIFY(again.holdsVersions());
    QVERIFY(again.holdsLatest());
    NotePad read;
    QVERIFY(ReadNotePad(read, again.shared().value_or(QByteArray())).ok);
    QCOMPARE(read.sheets[0].text(), QStringLiteral("read"));
    QVERIFY(ReadNotePad(read, again.latest().value_or(QByteArray())).ok);
    QCOMPARE(read.sheets[0].text(), QStringLiteral("written"));
    QCOMPARE(again.identity(), file);
    // Older was remembered but was not the identity kept with the versions, so the list of known
    // fingerprints must have been stored too.
    QVERIFY(again.isKnown(older));
    // The latest is still the folder's file: copied as it is; the shared
    // one, kept already, is left as it was.
    const QString ini = folder.filePath(QStringLiteral("Brevix.ini"));
    // These bytes are not what the document would give, so finding them again proves that the file
    // itself was copied.
    QVERIFY(test::WriteBytes(ini, "the file as written"));
    KeptVersions::ToKeep what;
    what.shared = &shared;
    what.sharedKept = true;
    what.latest = &latest;
    what.file = ini;
    what.identity = IdentityOf(ini);
    again.keep(what, folder.path(), {});
    QCOMPARE(again.latest().value_or(QByteArray()), QByteArray("the file as written"));
    QVERIFY(ReadNotePad(read, again.shared().value_or(QByteArray())).ok);
    QCOMPARE(read.sheets[0].text(), QStringLiteral("read"));
    // The version read last is the latest too: no second copy.
    what.shared = nullptr;
    // With no shared document and none marked as kept, latest takes the shared place, which
    // therefore reads "written" from here on.
    what.sharedKept = false;
    again.keep(what, folder.path(), {});
    QVERIFY(!again.holdsLatest());
    QVERIFY(ReadNotePad(read, again.shared().value_or(QByteArray())).ok);
    QCOMPARE(read.sheets[0].text(), QStringLiteral("written"));
    // An end cut short before the identity was written leaves no versions
    // that could be of two runs.
    QVERIFY(QFile::remove(again.dir() + QStringLiteral("/Latest.id")));
    KeptVersions cut;
    cut.open(root.path(), folder.path());
    QVERIFY(!cut.holdsVersions());
    // Another folder keeps its own.
    QTemporaryDir elsewhere;
    KeptVersions third;
    third.open(root.path(), elsewhere.path());
    // Both lie under the same root, so the names made of the two folders must differ or the runs
    // would mix their versions.
    QVERIFY(third.dir() != again.dir());
    QVERIFY(!third.holdsVersions());
}

// No widgets are used, so the program runs without a GUI application. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestVersions)
#include "tst_versions.moc"
