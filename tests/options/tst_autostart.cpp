/*
 * Tests how the log-in entry of the desktop session is written, read, taken over and removed, and
 * how failures are reported. Each test that needs files builds a Desktop, a temporary folder with
 * an executable and a session folder, and puts an AutostartEntry over it. The entry looks at the
 * file each time its state is asked, so tests change the file behind its back and ask again.
 * Messages go to a FakePrompter, which collects them for comparison. Two tests run desktop tools,
 * desktop-file-validate and gio, to check that the written entry works outside this program too.
 */
#include "fakes.h"
#include "options/autostart.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace brevix;
using brevix::test::ReadBytes;
using brevix::test::WriteBytes;

namespace
{
// QVERIFY returns from this helper only: after a failed write the calling test is marked as failed
// but runs on.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QVERIFY(WriteBytes(path, bytes));
}

// Finds the first line that begins with exactly "Exec=" and returns what follows those five
// characters. "Exec = x" with blanks is not found, and without a match the result is a null
// string.
QString ExecLineOf(const QString &path)
{
    for (const QString &line : QString::fromUtf8(ReadBytes(path)).split(u'\n'))
        if (line.startsWith(u"Exec="))
            return line.mid(5);
    return {};
}

// A program folder and a session folder, both in one temporary folder.
struct Desktop {
    QTemporaryDir dir;
    // Only names the folder. It does not exist until putEntry() or a ticked apply() creates it, so
    // a fresh Desktop also covers the case of a session without an autostart folder.
    QString folder() const { return dir.filePath(QStringLiteral("config/autostart")); }
    // Makes an empty file with the owner's execute bit and returns its path. The folder name is
    // the part that varies: awkward characters there test the quoting, and a second name gives
    // another copy of the program in the same Desktop.
    QString program(const QString &folderName = QStringLiteral("Brevix")) const
    {
        const QString programDir = dir.filePath(folderName);
        QDir().mkpath(programDir);
        const QString path = QDir(programDir).filePath(QStringLiteral("Brevix"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    QString entryPath() const { return QDir(folder()).filePath(QStringLiteral("brevix.desktop")); }
    void putEntry(const QByteArray &text) const
    {
        QDir().mkpath(folder());
        WriteAll(entryPath(), text);
    }
};

const QString OptionsCaption = QStringLiteral("Brevix - Warning!");
} // namespace

// Qt Test runs the private slots in the order of declaration. A slot whose name ends in _data
// fills the table for its partner, which then runs once per row.
class TestAutostart : public QObject
{
    Q_OBJECT

private slots:
    void execQuoting_data();
    void execQuoting();
    void tickWritesAValidEntryAndUntickRemovesIt_data();
    void tickWritesAValidEntryAndUntickRemovesIt();
    void existingEntries_data();
    void existingEntries();
    void foreignEntryIsReportedNotOverwritten();
    void anotherCopysEntryIsTakenOverOnlyByTicking();
    void failuresAreReported();
    void sessionFolderFollowsXdgConfigHome();
    void desktopLauncherStartsTheEntry_data();
    void desktopLauncherStartsTheEntry();
};

void TestAutostart::execQuoting_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/home/u/.local/share/Brevix/Brevix"
                           << R"("/home/u/.local/share/Brevix/Brevix")";
    QTest::newRow("blank") << "/home/u/My Notes/Brevix"
                           << R"("/home/u/My Notes/Brevix")";
    // Inside quotes " ` $ \ take a backslash, and the string escape doubles every backslash.
    QTest::newRow("quote") << R"(/home/u/a"b/Brevix)"
                           << R"("/home/u/a\\"b/Brevix")";
    // Two layers of escaping add up: $ becomes \$ inside the quotes, and the string escape makes
    // that \\$ in the file.
    QTest::newRow("shell characters") << "/home/u/$HOME`id`/Brevix"
                                      << R"("/home/u/\\$HOME\\`id\\`/Brevix")";
    // One backslash becomes two by the quoting rule and four by the string escape.
    QTest::newRow("backslash") << R"(/home/u/a\b/Brevix)"
                               << R"("/home/u/a\\\\b/Brevix")";
    // A percent sign changes the form: /usr/bin/env becomes the program and the quoted path its
    // argument, and % is doubled so that %u is not read as a field code.
    QTest::newRow("field code") << "/home/u/100%u/Brevix"
                                << R"(/usr/bin/env "/home/u/100%%u/Brevix")";
}

void TestAutostart::execQuoting()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    QCOMPARE(DesktopExecProgram(path), exec);
    // The way back must undo both escapes, drop a leading /usr/bin/env and ignore the arguments
    // after the program.
    QCOMPARE(ProgramOfDesktopExec(exec + QStringLiteral(" /M")), path);
}

void TestAutostart::tickWritesAValidEntryAndUntickRemovesIt_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::newRow("plain") << "Brevix";
    // Puts the characters of the quoting table into one real folder name. The percent sign also
    // forces the /usr/bin/env form.
    QTest::newRow("awkward") << R"(My "Notes" $x `y` 50% a\b)";
}

void TestAutostart::tickWritesAValidEntryAndUntickRemovesIt()
{
    QFETCH(QString, programFolder);
    Desktop d;
    const QString program = d.program(programFolder);
    const AutostartEntry entry(d.folder(), program);
    test::FakePrompter prompter;
    QCOMPARE(entry.state(), AutostartEntry::State::Absent);

    QVERIFY(entry.apply(true, prompter));
    QCOMPARE(entry.state(), AutostartEntry::State::StartsThisBrevix);
    QVERIFY(entry.startsAtLogIn());
    QCOMPARE(ExecLineOf(d.entryPath()), DesktopExecProgram(program) + QStringLiteral(" /M"));
    QCOMPARE(ProgramOfDesktopExec(ExecLineOf(d.entryPath())), program);

    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), { d.entryPath() });
    QVERIFY2(validate.waitForFinished(), "desktop-file-validate is missing: run scripts/setup.sh");
    // Output counts as a failure as well as the exit code, so a mere hint from the validator is
    // not overlooked. The entry's text is shown as the reason.
    QVERIFY2(validate.exitCode() == 0 && validate.readAll().isEmpty(),
        qPrintable(ReadBytes(d.entryPath())));

    // Ticked again, the entry is left as it is.
    const QByteArray written = ReadBytes(d.entryPath());
    QVERIFY(entry.apply(true, prompter));
    QCOMPARE(ReadBytes(d.entryPath()), written);

    QVERIFY(entry.apply(false, prompter));
    QVERIFY(!QFile::exists(d.entryPath()));
    QCOMPARE(entry.state(), AutostartEntry::State::Absent);
    // Unticking with no file there is a success without a message, so apply() can be repeated in
    // either direction.
    QVERIFY(entry.apply(false, prompter));
    QVERIFY(prompter.messages.isEmpty());
}

void TestAutostart::existingEntries_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<AutostartEntry::State>("state");
    using S = AutostartEntry::State;
    // The rows add lines to this group header. What decides the state is the Exec program, its
    // switch, the X-Brevix-Autostart mark and the keys that turn an entry off.
    const QByteArray head = "[Desktop Entry]\nType=Application\nName=Brevix\n";
    // PROGRAM and OTHER stand for this Brevix and another copy.
    QTest::newRow("written by hand for this Brevix") << head + "Exec = PROGRAM /minimized\n"
                                                     << S::StartsThisBrevix;
    // A switched-off entry does not start this Brevix, yet it is not foreign either. As
    // OtherBrevix it may be replaced when the box is ticked.
    QTest::newRow("ours, switched off by the session")
        << head + "Exec=PROGRAM /M\nHidden=true\nX-Brevix-Autostart=true\n"
        << S::OtherBrevix;
    // There is no X-Brevix-Autostart mark here: this program's path with /M is enough for the
    // entry not to be foreign.
    QTest::newRow("ours, switched off the other way")
        << head + "Exec=PROGRAM /M\nX-GNOME-Autostart-enabled=false\n"
        << S::OtherBrevix;
    QTest::newRow("ours, for another copy") << head + "Exec=OTHER /M\nX-Brevix-Autostart=true\n"
                                            << S::OtherBrevix;
    // The path alone is not enough: without the switch and without the mark the entry is left to
    // whoever wrote it.
    QTest::newRow("this Brevix, not hidden, by hand") << head + "Exec=PROGRAM\n" << S::Foreign;
    QTest::newRow("another program") << head + "Exec=/usr/bin/xterm\n" << S::Foreign;
    QTest::newRow("Exec of an action only")
        << QByteArray("[Desktop Entry]\nType=Application\nName=X\nExec=/usr/bin/x\n"
                      "[Desktop Action Hide]\nExec=PROGRAM /M\n")
        << S::Foreign;
    // PROGRAM is replaced by a path that has its own quotes, so the line gets three and the last
    // one stays open. What cannot be parsed counts as foreign and is thus not overwritten.
    QTest::newRow("unclosed quote") << head + "Exec=\"PROGRAM /M\n" << S::Foreign;
}

void TestAutostart::existingEntries()
{
    QFETCH(QByteArray, text);
    QFETCH(AutostartEntry::State, state);
    Desktop d;
    const QString program = d.program();
    // The rows cannot know the temporary folder, so the two placeholders are filled in here, in
    // the quoted form that an Exec line needs.
    text.replace("PROGRAM", DesktopExecProgram(program).toUtf8());
    text.replace("OTHER", DesktopExecProgram(d.program(QStringLiteral("Other"))).toUtf8());
    d.putEntry(text);
    const AutostartEntry entry(d.folder(), program);
    QCOMPARE(entry.state(), state);
    QCOMPARE(entry.startsAtLogIn(), state == AutostartEntry::State::StartsThisBrevix);
}

void TestAutostart::foreignEntryIsReportedNotOverwritten()
{
    Desktop d;
    const QByteArray foreign
        = "[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/xterm\n";
    d.putEntry(foreign);
    const AutostartEntry entry(d.folder(), d.program());
    test::FakePrompter prompter;

    QVERIFY(!entry.apply(true, prompter));
    QCOMPARE(ReadBytes(d.entryPath()), foreign);
    QCOMPARE(prompter.messages.size(), 1);
    const Message &m = prompter.messages.first();
    QCOMPARE(m.text,
        QStringLiteral("The File ") + d.entryPath()
            + QStringLiteral(" Belongs to Another Program: Brevix Leaves It as It Is and Will NOT "
                             "Start at Log-In."));
    QCOMPARE(m.caption, OptionsCaption);
    QCOMPARE(m.icon, MessageIcon::Warning);

    // Unticked, it is not this Brevix's to remove.
    QVERIFY(entry.apply(false, prompter));
    QCOMPARE(ReadBytes(d.entryPath()), foreign);
    // Still one message: unticking a foreign entry reports success and says nothing, because this
    // Brevix does not start at log-in anyway.
    QCOMPARE(prompter.messages.size(), 1);
}

void TestAutostart::anotherCopysEntryIsTakenOverOnlyByTicking()
{
    Desktop d;
    const AutostartEntry other(d.folder(), d.program(QStringLiteral("Other")));
    // Both entries share one file and differ only in the program they stand for, so the same file
    // gives them different states.
    const AutostartEntry entry(d.folder(), d.program());
    test::FakePrompter prompter;
    QVERIFY(other.apply(true, prompter));
    const QByteArray othersEntry = ReadBytes(d.entryPath());

    // This object was made before the other copy wrote the file, so the state must come from the
    // disk at the time of the call.
    QCOMPARE(entry.state(), AutostartEntry::State::OtherBrevix);
    QVERIFY(entry.apply(false, prompter));
    QCOMPARE(ReadBytes(d.entryPath()), othersEntry);

    QVERIFY(entry.apply(true, prompter));
    QCOMPARE(entry.state(), AutostartEntry::State::StartsThisBrevix);
    QCOMPARE(other.state(), AutostartEntry::State::OtherBrevix);
    QVERIFY(prompter.messages.isEmpty());
}

void TestAutostart::failuresAreReported()
{
    Desktop d;
    test::FakePrompter prompter;
    {
        // A file where the session's folder should be: nothing can be written.
        WriteAll(d.dir.filePath(QStringLiteral("config")), "not a folder");
        const AutostartEntry entry(d.folder(), d.program());
        QVERIFY(!entry.apply(true, prompter));
        QCOMPARE(prompter.messages.size(), 1);
        const QString head = QStringLiteral("The File ") + d.entryPath()
            + QStringLiteral(" (Start at Log-In) Can NOT Be Saved:\r\n\r\n");
        // The system's description of the failure follows.
        QVERIFY2(prompter.messages[0].text.startsWith(head)
                && prompter.messages[0].text.size() > head.size(),
            qPrintable(prompter.messages[0].text));
        QCOMPARE(prompter.messages[0].caption, OptionsCaption);
        // The blocking file has to go, or the next apply() could not create the session folder
        // either.
        QFile::remove(d.dir.filePath(QStringLiteral("config")));
    }

    const AutostartEntry entry(d.folder(), d.program());
    QVERIFY(entry.apply(true, prompter));
    // Root deletes despite permission bits; an immutable folder stops it.
    if (QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("+i"), d.folder() }) != 0)
        QSKIP("chattr +i is not possible here: a failed removal cannot be made");
    // The result is kept and checked only after the folder is writable again. A failing QVERIFY
    // here would leave the function at once, with an immutable folder that QTemporaryDir cannot
    // delete.
    const bool removed = entry.apply(false, prompter);
    QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), d.folder() });
    QVERIFY(!removed);
    QVERIFY(QFile::exists(d.entryPath()));
    QCOMPARE(prompter.messages.size(), 2);
    QVERIFY(prompter.messages[1].text.startsWith(QStringLiteral("The File ") + d.entryPath()
        + QStringLiteral(" (Start at Log-In) Can NOT Be Deleted:\r\n\r\n")));
}

void TestAutostart::sessionFolderFollowsXdgConfigHome()
{
    QTemporaryDir dir;
    // A variable that is set but empty differs from one that is not set, and qgetenv alone cannot
    // tell them apart when restoring.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    const AutostartEntry entry = AutostartEntry::ofThisBrevix();
    // Restored before the comparisons, since a failing QCOMPARE returns and would leave the
    // changed variable to later tests. The entry must therefore have fixed its path when it was
    // made.
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);
    else
        qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(entry.filePath(), dir.filePath(QStringLiteral("autostart/brevix.desktop")));
    QCOMPARE(entry.programPath(), QCoreApplication::applicationFilePath());
}

void TestAutostart::desktopLauncherStartsTheEntry_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::newRow("plain") << "Brevix";
    QTest::newRow("percent, blank, quotes") << R"(50% "Notes" it's $x `y`)";
    QTest::newRow("field code") << "100%u";
}

// The desktop's own launcher reads the entry and starts the program with /M:
// here a stand-in that writes its arguments into a marker file.
void TestAutostart::desktopLauncherStartsTheEntry()
{
    QFETCH(QString, programFolder);
    Desktop d;
    const QString program = d.program(programFolder);
    // Lies beside the program folder, not in it: the apostrophe in one of the folder names would
    // end the single quotes around this path in the script.
    const QString marker = d.dir.filePath(QStringLiteral("marker"));
    // The script replaces the empty file made by program(), whose execute bit is still needed. It
    // prints one argument per line, so the marker shows how many arguments arrived as well as
    // their text.
    WriteAll(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(marker) + "'\n");
    const AutostartEntry entry(d.folder(), program);
    test::FakePrompter prompter;
    QVERIFY(entry.apply(true, prompter));

    QProcess gio;
    // Brings gio's error output into readAll(), which is the failure text below.
    gio.setProcessChannelMode(QProcess::MergedChannels);
    gio.start(QStringLiteral("gio"), { QStringLiteral("launch"), d.entryPath() });
    QVERIFY2(gio.waitForFinished(), "gio is missing: run scripts/setup.sh");
    QVERIFY2(gio.exitCode() == 0, gio.readAll().constData());
    // gio may return before the started program has written its marker, so the file is polled. The
    // exact match means that /M was the only argument.
    QTRY_COMPARE(ReadBytes(marker), QByteArray("/M\n"));
}

// No window is needed, but applicationFilePath() depends on an application object, which this main
// creates.
QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
