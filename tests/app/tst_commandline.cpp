#include "notepad/notepadfile.h"
#include "notepad/storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>

using brevix::NotePad;

// The real program's command line, in a folder of its own: what needs no
// display, what it says without one, and a terminating signal during the
// start's first box, or while a change made elsewhere waits to be taken in.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void withoutWindows_data();
    void withoutWindows();
    void terminatedDuringTheWarning();
    void terminatedWithAChangeWaiting();
};

namespace
{
// A copy of Brevix with its shipped files: Brevix works in its own folder.
struct ProgramFolder {
    ProgramFolder()
    {
        QFile::copy(QStringLiteral(BREVIX_PROGRAM), program());
        for (const char *name : { "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
            QFile::copy(QStringLiteral(BREVIX_DATA_DIR "/") + QLatin1String(name),
                dir.filePath(QLatin1String(name)));
        shipped = names();
    }
    QString program() const { return dir.filePath(QStringLiteral("Brevix")); }
    QStringList names() const
    {
        return QDir(dir.path())
            .entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    std::unique_ptr<QProcess> start(
        const QStringList &arguments, const QProcessEnvironment &environment) const
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(environment);
        p->setWorkingDirectory(dir.path());
        p->start(program(), arguments);
        return p;
    }
    QTemporaryDir dir;
    QStringList shipped;
};

QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(QLatin1String(name));
    return env;
}
} // namespace

void TestCommandLine::withoutWindows_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display"); // DISPLAY, when set
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("output"); // the start of standard output
    QTest::addColumn<QString>("error"); // in the one line of standard error
    const QString usage = QStringLiteral("Usage: Brevix [");
    const QString version = QStringLiteral("Brevix ") + brevix::VersionText() + u'\n';
    QTest::newRow("--help") << QStringList { "--help" } << "" << 0 << usage << "";
    QTest::newRow("--help after /M") << QStringList { "/M", "--help" } << "" << 0 << usage << "";
    QTest::newRow("--help, a display there")
        << QStringList { "--help" } << ":98765" << 0 << usage << "";
    QTest::newRow("--version") << QStringList { "--version" } << "" << 0 << version << "";
    QTest::newRow("no display") << QStringList {} << "" << 1 << ""
                                << "Brevix: there is no display to show its windows on";
    QTest::newRow("/? without a display") << QStringList { "/?" } << "" << 1 << ""
                                          << "Brevix: there is no display";
    QTest::newRow("a display that cannot be opened")
        << QStringList {} << ":98765" << 1 << ""
        << "Brevix: the display (DISPLAY=:98765) cannot be opened";
}

// None of these writes anything: no Brevix.ini, no lock.
void TestCommandLine::withoutWindows()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, code);
    QFETCH(QString, output);
    QFETCH(QString, error);
    ProgramFolder folder;
    QProcessEnvironment env = WithoutDisplay();
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    const auto p = folder.start(arguments, env);
    QVERIFY2(p->waitForFinished(60000), "Brevix did not end");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), code);
    const QString out = QString::fromLocal8Bit(p->readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p->readAllStandardError());
    if (output.isEmpty())
        QVERIFY2(out.isEmpty(), qPrintable(out));
    else
        QVERIFY2(out.startsWith(output), qPrintable(out));
    if (arguments.contains(QStringLiteral("--help")))
        QVERIFY2(out.contains(QDir::toNativeSeparators(folder.dir.path())), qPrintable(out));
    if (error.isEmpty()) {
        QVERIFY2(err.isEmpty(), qPrintable(err));
    } else {
        QVERIFY2(err.startsWith(error), qPrintable(err));
        QCOMPARE(err.count(u'\n'), 1);
        QVERIFY(err.endsWith(u'\n'));
    }
    QCOMPARE(folder.names(), folder.shipped);
}

// SIGTERM while "Incorrect Command Line Parameters." is up ends Brevix, as at
// any other moment; the start goes no further and writes no NotePad.
void TestCommandLine::terminatedDuringTheWarning()
{
    ProgramFolder folder;
    QProcessEnvironment env = WithoutDisplay();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const auto p = folder.start({ QStringLiteral("/X") }, env);
    QVERIFY(p->waitForStarted());
    // The lock (this computer's, Brevix.<host>-<machine>.lock) is taken just
    // before the box; the signal waits for its loop.
    const auto locks = [&folder] {
        return QDir(folder.dir.path())
            .entryList({ QStringLiteral("Brevix.*.lock") }, QDir::Files | QDir::Hidden);
    };
    QTRY_VERIFY_WITH_TIMEOUT(!locks().isEmpty(), 60000);
    QCOMPARE(::kill(pid_t(p->processId()), SIGTERM), 0);
    const bool ended = p->waitForFinished(60000);
    if (!ended)
        p->kill();
    QVERIFY2(ended, "Brevix went on after the box");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    QVERIFY(!QFileInfo::exists(folder.dir.filePath(QStringLiteral("Brevix.ini"))));
    QCOMPARE(locks(), QStringList());
}

// SIGTERM just after another program renamed a new Brevix.ini over the old
// one: Brevix takes the change into its last save and ends, with no box to
// wait on (offscreen, a box would wait for ever). A version a save cut short
// left is in the ring.
void TestCommandLine::terminatedWithAChangeWaiting()
{
    ProgramFolder folder;
    QTemporaryDir state;
    NotePad start;
    start.settings.confirmExit = false;
    start.sheets[0].setText(QStringLiteral("as it started"));
    const QString ini = folder.dir.filePath(QStringLiteral("Brevix.ini"));
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(brevix::SerializeNotePad(start, folder.dir.path()));
    f.close();
    // What a save cut short left at the saving name: the start puts it into
    // the ring once the NotePad is loaded, which tells that it is.
    NotePad cut = start;
    cut.sheets[0].setText(QStringLiteral("left by a save cut short"));
    QFile leftover(folder.dir.filePath(brevix::SavingFileName()));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write(brevix::SerializeNotePad(cut, folder.dir.path()));
    leftover.close();
    QProcessEnvironment env = WithoutDisplay();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
    const auto p = folder.start({}, env);
    QVERIFY(p->waitForStarted());
    const QString slot = folder.dir.filePath(QStringLiteral("Brevix.ini.Backup-01.log"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(slot), 60000);
    QVERIFY(!leftover.exists());
    NotePad other = start;
    other.sheets[1].setText(QStringLiteral("from elsewhere"));
    const QString temp = folder.dir.filePath(QStringLiteral(".sync.tmp"));
    QFile t(temp);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write(brevix::SerializeNotePad(other, QStringLiteral("/home/other/Brevix")));
    t.close();
    QCOMPARE(
        std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(ini).constData()), 0);
    QCOMPARE(::kill(pid_t(p->processId()), SIGTERM), 0);
    const bool ended = p->waitForFinished(60000);
    if (!ended)
        p->kill();
    QVERIFY2(ended, "Brevix waited on something at its end");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    NotePad back;
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(brevix::ReadNotePad(back, f.readAll()).ok);
    QCOMPARE(back.sheets[0].text(), QStringLiteral("as it started"));
    QCOMPARE(back.sheets[1].text(), QStringLiteral("from elsewhere"));
    // Written by Brevix: its own folder in the header.
    f.seek(0);
    QVERIFY(f.readAll().contains(folder.dir.path().toUtf8()));
    QFile kept(slot);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QVERIFY(brevix::ReadNotePad(back, kept.readAll()).ok);
    QCOMPARE(back.sheets[0].text(), QStringLiteral("left by a save cut short"));
    // The versions it had are kept outside the folder for the next run.
    const QFileInfoList versions = QDir(state.path() + QStringLiteral("/Brevix"))
                                       .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(versions.size(), 1);
    QVERIFY(QFileInfo::exists(versions.at(0).filePath() + QStringLiteral("/Shared.ini")));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
