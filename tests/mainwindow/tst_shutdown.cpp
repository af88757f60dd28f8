// The end of the program: close, Exit, log-off and the session's save.
#include "mainwindowfixture.h"

#include "mainwindow/menus.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/toolbarbutton.h"
#include "mainwindow/trayicon.h"
#include "notepad/notepadfile.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

using namespace brevix;
using namespace brevix::test;

namespace
{

using Fixture = MainWindowFixture;

} // namespace

class TestShutdown : public QObject
{
    Q_OBJECT
private slots:
    void closeHidesExitEnds();
    void exitCancelled();
    void logOffSavesWithoutQuestions();
    void sessionSaveEndsNothing();
    void signalNeverWaitsOnAQuestion();
};

void TestShutdown::closeHidesExitEnds()
{
    Fixture f;
    QVERIFY(f.np.settings.closeHides);
    f.start();
    f.window.close();
    QVERIFY(!f.window.tray().windowShown());
    QCOMPARE(f.ended, 0);
    QVERIFY(f.prompter.messages.isEmpty());
    f.window.systemTray();

    f.prompter.answers.push_back(Answer::Ok);
    f.window.menus().button(ButtonExit)->commandRequested();
    QCOMPARE(f.prompter.messages.size(), 1);
    const Message &m = f.prompter.messages[0];
    QCOMPARE(m.text, QStringLiteral("Exit from \"Brevix by Quenbry\"?"));
    QCOMPARE(m.caption, QStringLiteral("Brevix Warning!"));
    QCOMPARE(m.icon, MessageIcon::Question);
    QCOMPARE(m.buttons, MessageButtons::OkCancel);
    QCOMPARE(m.defaultButton, Answer::Cancel);
    QCOMPARE(f.ended, 1);
    QVERIFY(f.saved());

    // Without ConfirmExit the Exit command saves and ends without a question.
    Fixture g;
    g.np.settings.confirmExit = false;
    g.start();
    g.item("mnuExitItem")->trigger();
    QVERIFY(g.prompter.messages.isEmpty());
    QCOMPARE(g.ended, 1);
    QVERIFY(g.saved());
}

void TestShutdown::exitCancelled()
{
    Fixture f;
    f.start();
    f.prompter.answers.push_back(Answer::Cancel);
    f.item("mnuExitItem")->trigger();
    QCOMPARE(f.ended, 0);
    QVERIFY(!f.np.session.exitRequested);
    QVERIFY(!f.window.menus().button(ButtonExit)->isPressedDown());
    QVERIFY(f.item("mnuHideItem")->isEnabled());
    QVERIFY(!f.saved());

    // A failed save asks whether to exit anyway; Cancel stays. Permission
    // bits do not stop root, so the folder is made immutable.
    QVERIFY(QFile(f.store.notePadPath()).open(QIODevice::WriteOnly));
    if (QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("+i"), f.dir.path() }) != 0)
        QSKIP("chattr +i is not possible here: the failed save cannot be made");
    const auto undo = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), f.dir.path() });
    });
    f.prompter.messages.clear();
    f.prompter.answers = { Answer::Ok }; // the confirmation; then every box its default
    f.item("mnuExitItem")->trigger();
    const Message &last = f.prompter.messages.last();
    QCOMPARE(last.text, QStringLiteral("Do You Want to Exit from \"Brevix by Quenbry\" ANYWAY?"));
    QCOMPARE(last.defaultButton, Answer::Cancel);
    QCOMPARE(last.buttons, MessageButtons::OkCancel);
    QVERIFY(f.prompter.messages.size() >= 3); // the save's own warning came first
    QCOMPARE(f.ended, 0);
    QVERIFY(!f.np.session.exitRequested);
    QVERIFY(!f.window.menus().button(ButtonExit)->isPressedDown());
    // OK to it ends the program all the same.
    f.prompter.answers = { Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok };
    f.item("mnuExitItem")->trigger();
    QCOMPARE(f.ended, 1);
}

void TestShutdown::logOffSavesWithoutQuestions()
{
    Fixture f;
    f.start();
    QTest::keyClicks(f.box(), QStringLiteral("late edit"));
    f.window.shutdown().endFromDesktop(CloseReason::LogOff);
    QVERIFY(f.prompter.messages.isEmpty());
    QCOMPARE(f.ended, 1);
    QVERIFY(f.saved());
    NotePad back;
    QFile file(f.store.notePadPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(ReadNotePad(back, file.readAll()).ok);
    QCOMPARE(back.sheets[0].text(), QStringLiteral("late edit"));
}

// The session's request for data saves and leaves the program running; it
// ends when the application quits.
void TestShutdown::sessionSaveEndsNothing()
{
    Fixture f;
    f.start();
    QTest::keyClicks(f.box(), QStringLiteral("late edit"));
    QSignalSpy ending(&f.window.shutdown(), &Shutdown::ending);
    f.window.shutdown().saveForSession();
    QVERIFY(f.prompter.messages.isEmpty());
    QCOMPARE(f.ended, 0);
    QCOMPARE(ending.count(), 0);
    QVERIFY(!f.window.shutdown().isEnding());
    NotePad back;
    QFile file(f.store.notePadPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(ReadNotePad(back, file.readAll()).ok);
    QCOMPARE(back.sheets[0].text(), QStringLiteral("late edit"));
    QVERIFY(!f.np.session.modified);

    QTest::keyClicks(f.box(), QStringLiteral(" and more"));
    f.window.shutdown().quitting();
    QCOMPARE(ending.count(), 1);
    QVERIFY(!f.np.session.modified); // saved once more on the way out
}

// A signal (the end of the session) while the exit question is up with a
// change from elsewhere waiting: both changes are kept, merged without a
// question, and nothing more is asked.
void TestShutdown::signalNeverWaitsOnAQuestion()
{
    Fixture f;
    f.np.settings.closeHides = false;
    f.store.saveNotePad();
    f.start();
    QTest::keyClicks(f.box(), QStringLiteral("mine"));
    NotePad other;
    other.sheets[1].setText(QStringLiteral("theirs"));
    const QString temp = f.dir.filePath(QStringLiteral(".sync.tmp"));
    QFile t(temp);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write(SerializeNotePad(other, QStringLiteral("/home/other/Brevix")));
    t.close();
    QCOMPARE(std::rename(QFile::encodeName(temp).constData(),
                 QFile::encodeName(f.store.notePadPath()).constData()),
        0);
    f.prompter.whileShown = [&] {
        f.prompter.whileShown = nullptr;
        f.window.shutdown().endFromDesktop(CloseReason::TaskManager);
    };
    f.item("mnuExitItem")->trigger();
    QCOMPARE(f.ended, 1);
    QCOMPARE(f.prompter.messages.size(), 1);
    NotePad back;
    QFile file(f.store.notePadPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(ReadNotePad(back, file.readAll()).ok);
    QCOMPARE(back.sheets[0].text(), QStringLiteral("mine"));
    QCOMPARE(back.sheets[1].text(), QStringLiteral("theirs"));
}

QTEST_MAIN(TestShutdown)
#include "tst_shutdown.moc"
