/*
 * Drives QtShell::open through its outcomes: a refusal with a reason at once, a program started
 * directly, and a file or folder handed to xdg-open, whose failure arrives afterwards through
 * laterFailure. The fixture first writes a small desktop into a temporary folder and points the
 * process environment at it, which the programs started later inherit. The tests share that
 * folder, so they use different file names in it, and what a started program did is read from the
 * file it leaves there.
 */
#include "platform/qtplatform.h"
#include "testfiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace brevix;
using brevix::test::ReadBytes;
using brevix::test::WriteBytes;

// Alarm start files through the real desktop opener (xdg-open), set up with
// a desktop of the test's own: text files open with a stand-in program that
// notes what it was given; nothing else has a program.
class TestQtShell : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refusedBeforeStarting_data();
    void refusedBeforeStarting();
    void programStartsDirectlyWithoutArguments();
    void openerOpensWithTheDesktopsProgram();
    void openerFailureIsReportedLater_data();
    void openerFailureIsReportedLater();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // The owner's execute bit lets the file be started by its #! line; a failed write or a failed
    // permission change gives false.
    bool writeScript(const QString &path, const QByteArray &body) const
    {
        return WriteBytes(path, body)
            && QFile::setPermissions(
                path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QTemporaryDir m_dir;
};

void TestQtShell::initTestCase()
{
    QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty());
    const QString data = file(QStringLiteral("data"));
    const QString config = file(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(data + QStringLiteral("/applications")) && QDir().mkpath(config));
    // Writes each argument on a line of its own to "viewed" in the script's folder, so a path
    // passed whole shows as one line.
    QVERIFY(writeScript(file(QStringLiteral("viewer")),
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/viewed\"\n"));
    QVERIFY(WriteBytes(data + QStringLiteral("/applications/viewer.desktop"),
        "[Desktop Entry]\nType=Application\nName=Viewer\nExec="
            + QFile::encodeName(file(QStringLiteral("viewer"))) + " %f\nMimeType=text/plain;\n"));
    QVERIFY(WriteBytes(config + QStringLiteral("/mimeapps.list"),
        "[Default Applications]\ntext/plain=viewer.desktop\n"));
    // The opener's generic way, as on a desktop it does not know by name.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    // This folder is not made, so the entries of programs installed on the machine stay out of the
    // lookup.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(file(QStringLiteral("none"))));
    qputenv("DISPLAY", ":97");
    for (const char *name : { "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
             "GNOME_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY", "BROWSER" })
        qunsetenv(name);
}

void TestQtShell::refusedBeforeStarting_data()
{
    QTest::addColumn<QString>("kind");
    // The reason expected in full. GONE is replaced by the link's target, and an empty text
    // accepts whatever reason is given, as long as there is one.
    QTest::addColumn<QString>("why");
    QTest::newRow("missing") << "missing"
                             << "The File Does NOT Exist.";
    QTest::newRow("link to nothing") << "dangling"
                                     << "It Is a Link to GONE, which Does NOT Exist.";
    QTest::newRow("unknown program") << "name"
                                     << "There Is NO Such File, and NO Program of That Name.";
    QTest::newRow("pipe") << "fifo"
                          << "It Is NOT a File or a Folder.";
    QTest::newRow("program that cannot run") << "badscript"
                                             << "";
}

void TestQtShell::refusedBeforeStarting()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QString path = file(QStringLiteral("refused-") + kind);
    if (kind == u"dangling") {
        QVERIFY(QFile::link(file(QStringLiteral("gone")), path));
        why.replace(QStringLiteral("GONE"), file(QStringLiteral("gone")));
    }
    if (kind == u"name")
        path = QStringLiteral("no-such-program-of-brevix");
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // The file exists and may be executed, so it is the start itself that fails, for want of the
    // interpreter.
    if (kind == u"badscript")
        QVERIFY(writeScript(path, "#!/no/such/interpreter\n"));
    QtShell shell;
    QStringList later;
    shell.laterFailure = [&later](const QString &, const QString &w) { later << w; };
    QString reason;
    QVERIFY(!shell.open(path, reason));
    if (why.isEmpty())
        QVERIFY(!reason.isEmpty()); // the system's own words
    else
        QCOMPARE(reason, why);
    // A refusal already returned by open must not come a second time through the callback.
    QVERIFY(later.isEmpty());
}

void TestQtShell::programStartsDirectlyWithoutArguments()
{
    const QString program = file(QStringLiteral("program"));
    QVERIFY(writeScript(program, "#!/bin/sh\necho \"$#:$*\" > \"$0.ran\"\n"));
    QtShell shell;
    QString reason;
    QVERIFY(shell.open(program, reason));
    // The script writes the number of its arguments and then the arguments, so "0:" means none
    // were passed. It runs on by itself after open returns, hence the wait.
    QTRY_COMPARE(ReadBytes(program + QStringLiteral(".ran")), QByteArray("0:\n"));
}

void TestQtShell::openerOpensWithTheDesktopsProgram()
{
    const QString text = file(QStringLiteral("notes.txt"));
    QVERIFY(WriteBytes(text, "hello\n"));
    QFile::remove(file(QStringLiteral("viewed")));
    QtShell shell;
    QStringList later;
    shell.laterFailure = [&later](const QString &, const QString &w) { later << w; };
    QString reason;
    QVERIFY(shell.open(text, reason));
    QTRY_COMPARE(ReadBytes(file(QStringLiteral("viewed"))), QFile::encodeName(text) + '\n');
    // Once the opener has ended, without a word.
    QTRY_VERIFY(shell.openersRunning() == 0);
    QCOMPARE(later, QStringList());
}

void TestQtShell::openerFailureIsReportedLater_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("file of no known program") << "blob";
    QTest::newRow("folder") << "folder";
}

void TestQtShell::openerFailureIsReportedLater()
{
    QFETCH(QString, kind);
    const QString path = file(QStringLiteral("unknown-") + kind);
    // Zero bytes keep the file from being taken for text, the one type that has a program here.
    if (kind == u"blob")
        QVERIFY(WriteBytes(path, QByteArray(64, '\0')));
    else
        QVERIFY(QDir().mkpath(path));
    QtShell shell;
    QStringList later;
    shell.laterFailure = [&later, path](const QString &p, const QString &w) {
        if (p == path)
            later << w;
    };
    QString reason;
    // The opener itself does start, so open succeeds; that it found no program is known only
    // later.
    QVERIFY(shell.open(path, reason));
    QTRY_COMPARE(later, QStringList { QStringLiteral("The Desktop Has NO Program to Open It.") });
}

QTEST_MAIN(TestQtShell)
#include "tst_qtshell.moc"
