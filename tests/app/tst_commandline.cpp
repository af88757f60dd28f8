#include "notepad/notepadfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

// The real program's command line, in a folder of its own: what needs no
// display, what it says without one, and a terminating signal during the
// start's first box.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void withoutWindows_data();
    void withoutWindows();
    void terminatedDuringTheWarning();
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

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
