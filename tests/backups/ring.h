/*
 * Gives the backup tests a temporary program directory in which a real NotePadStore saves and
 * makes its backups, with fakes for the prompter, clock, screen and beeper. Ring::save() changes
 * the first sheet, lets the store write it and dates the new backup through SetModified(), so a
 * test can work out which text and time a slot holds. RecordingView collects the store's calls,
 * and CompareNotePads() shows whether an operation left a NotePad as it was.
 */
#pragma once

#include "fakes.h"
#include "notepad/notepadfile.h"
#include "notepad/storage.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace brevix::test
{

// Records what the storage tells the windows.
class RecordingView : public NotePadView
{
public:
    void modifiedChanged(bool m) override { checkMarks << m; }
    void backupMade() override { ++backups; }
    void notePadReplaced() override { ++replaced; }
    int backups = 0, replaced = 0;
    QList<bool> checkMarks;
};

inline bool SetModified(const QString &path, const QDateTime &when)
{
    // Qt sets a file's time only through an open file. ReadWrite does not empty it as WriteOnly
    // would, so the backup keeps its text.
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

// Every stored value and every run-time value of the NotePad.
inline void CompareNotePads(const NotePad &a, const NotePad &b)
{
    QVERIFY(a.settings == b.settings);
    QVERIFY(a.alarmStyle == b.alarmStyle);
    QCOMPARE(a.lastCheck, b.lastCheck);
    QVERIFY(a.alarms == b.alarms);
    QVERIFY(a.clipHistory == b.clipHistory);
    for (int i = 0; i < MaxSheets; ++i)
        QVERIFY2(a.sheets[size_t(i)] == b.sheets[size_t(i)], qPrintable(QString::number(i)));
    QVERIFY(a.places == b.places);
    QCOMPARE(a.session.appDir, b.session.appDir);
    QCOMPARE(a.currentSheet, b.currentSheet);
    QCOMPARE(a.session.modified, b.session.modified);
    QCOMPARE(a.session.lastClipText, b.session.lastClipText);
    QCOMPARE(a.session.saveSucceeded, b.session.saveSucceeded);
    QCOMPARE(a.session.trayIconShown, b.session.trayIconShown);
    QCOMPARE(a.session.exitRequested, b.session.exitRequested);
    QCOMPARE(a.session.justLoaded, b.session.justLoaded);
    QCOMPARE(a.session.trayMinuteCount, b.session.trayMinuteCount);
    QCOMPARE(a.session.lastTickKey, b.session.lastTickKey);
    QCOMPARE(a.session.findText, b.session.findText);
    QCOMPARE(a.session.replaceText, b.session.replaceText);
}
// A program directory whose backups the real save made, one version of the
// first sheet ("version 1", "version 2", ...) per save.
struct Ring {
    QTemporaryDir dir { QDir::currentPath() + QStringLiteral("/ringXXXXXX") };
    NotePad np;
    FakePrompter prompter;
    FakeClock clock;
    FakeScreen screen;
    FakeBeeper beeper;
    RecordingView view;
    // Declared after the objects it is given: members are constructed in this order and destroyed
    // in reverse.
    NotePadStore store { np, prompter, clock, screen, &view };
    int saves = 0;

    Ring() { store.setProgramDir(dir.path()); }
    QString ini() const { return np.session.appDir + QStringLiteral("Brevix.ini"); }
    QString backup(int slot) const { return NotePadStore::backupPath(np.session.appDir, slot); }

    // Each save's backup gets its own time, one minute after the previous.
    void save(int times, const QDateTime &first = QDateTime(QDate(2024, 6, 1), QTime(9, 0)))
    {
        for (int i = 0; i < times; ++i) {
            ++saves;
            np.sheets[0].setText(QStringLiteral("version %1\r\n").arg(saves));
            // Asked before the save, which creates the file: the first save has nothing to back
            // up, hence no slot to date.
            const bool hadFile = QFile::exists(ini());
            store.saveNotePad();
            // lastBackup is now the slot just written. The count runs on across calls: the fourth
            // save dates its backup 09:04, and that backup holds version 3.
            if (hadFile)
                QVERIFY(SetModified(backup(np.settings.lastBackup), first.addSecs(60 * saves)));
        }
    }
};

} // namespace brevix::test
