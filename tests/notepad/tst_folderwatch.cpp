#include "notepad/folderwatch.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace brevix;

class TestFolderWatch : public QObject
{
    Q_OBJECT

private slots:
    void aBurstIsToldOnce();
    void aFileRenamedOverIsNoticedAndWatchedAgain();
};

// Notices come as the watcher gives them; the timer is ended by hand: the
// test waits on nothing.
void TestFolderWatch::aBurstIsToldOnce()
{
    FolderWatch watch;
    int told = 0;
    watch.changed = [&] { ++told; };
    QVERIFY(!watch.pending());
    watch.noticed();
    QVERIFY(watch.pending());
    QCOMPARE(watch.waiting(), FolderWatch::Settle);
    for (int i = 0; i < 20; ++i)
        watch.noticed();
    QVERIFY(watch.waiting() <= FolderWatch::Settle);
    QCOMPARE(told, 0);
    watch.settle();
    QCOMPARE(told, 1);
    QVERIFY(!watch.pending());
    // Told within two seconds of the first notice however long the burst.
    QVERIFY(FolderWatch::Latest + FolderWatch::Settle < 2000);
}

// A sync engine's way: a temporary file renamed over Brevix.ini. The watch
// sees it, and watches the new file afterwards.
void TestFolderWatch::aFileRenamedOverIsNoticedAndWatchedAgain()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Brevix.ini"));
    QVERIFY(test::WriteBytes(ini, "first"));
    FolderWatch watch;
    int told = 0;
    watch.changed = [&] { ++told; };
    watch.watch(ini, { dir.path() });
    QVERIFY(watch.watched().contains(ini));
    for (int round = 1; round <= 2; ++round) {
        const QString temp = dir.filePath(QStringLiteral(".sync.tmp"));
        QVERIFY(test::WriteBytes(temp, "next"));
        QCOMPARE(
            std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(ini).constData()),
            0);
        QTRY_VERIFY_WITH_TIMEOUT(watch.pending() || told == round, 10000);
        if (watch.pending())
            watch.settle();
        QCOMPARE(told, round);
        QVERIFY(watch.watched().contains(ini));
    }
    // Written in place: the file's own notice.
    QFile f(ini);
    QVERIFY(f.open(QIODevice::Append));
    f.write("more");
    f.close();
    QTRY_VERIFY_WITH_TIMEOUT(watch.pending() || told == 3, 10000);
}

QTEST_GUILESS_MAIN(TestFolderWatch)
#include "tst_folderwatch.moc"
