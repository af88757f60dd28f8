#include "fakes.h"
#include "smalldisk.h"
#include "testfiles.h"

#include "app/runbrevix.h"
#include "app/singleinstance.h"
#include "help/aboutbox.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/menus.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/sheets.h"
#include "mainwindow/tabstrip.h"
#include "mainwindow/trayicon.h"
#include "notepad/notepadfile.h"
#include "options/optionsdialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace brevix;
using namespace brevix::test;

namespace
{
// Runs onAsk while each box is up, as the user would leave it open.
class WatchingPrompter : public FakePrompter
{
public:
    Answer ask(const Message &message) override
    {
        if (onAsk)
            onAsk();
        return FakePrompter::ask(message);
    }
    std::function<void()> onAsk;
};

MainWindow *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<MainWindow *>(w))
            return m;
    return nullptr;
}
} // namespace

// The whole start-up, run as the program runs it, and the one-copy-per-folder rule.
class TestRunBrevix : public QObject
{
    Q_OBJECT
private slots:
    void startUp_data();
    void startUp();
    void clipboardAtStart_data();
    void clipboardAtStart();
    void helpSwitchShowsOnlyAboutBox();
    void secondStartBringsFirstForward();
    void optionsSurviveARestart();
    void leftoversOfASaveCutShortAreRemoved();
    void readOnlyFolderStartsAnyway();
};

namespace
{
// A program folder with the shipped files, and fakes for the outside world.
struct ProgramFolder {
    ProgramFolder()
    {
        for (const char *name : { "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
            QFile::copy(QStringLiteral(BREVIX_DATA_DIR "/") + QLatin1String(name),
                dir.filePath(QLatin1String(name)));
        hooks.prompter = &prompter;
        hooks.clock = &clock;
        hooks.clipboard = &clipboard;
        hooks.shell = &shell;
        hooks.beeper = &beeper;
        hooks.screen = &screen;
        hooks.programDir = dir.path();
    }
    QTemporaryDir dir;
    WatchingPrompter prompter;
    FakeClock clock;
    FakeClipboard clipboard;
    FakeShell shell;
    FakeBeeper beeper;
    FakeScreen screen;
    StartupHooks hooks;
};

// Runs fn once the program's first activation has run.
void WhenIdle(MainWindow &w, const std::function<void()> &fn)
{
    auto *poll = new QTimer(&w);
    QObject::connect(poll, &QTimer::timeout, &w, [&w, fn, poll] {
        if (!w.isIdle())
            return;
        poll->stop();
        poll->deleteLater();
        fn();
    });
    poll->start(20);
}

// Runs fn on the modal dialog of type T once it is open.
template <typename T> void WhenOpen(QObject *owner, const std::function<void(T &)> &fn)
{
    auto *poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, owner, [fn, poll] {
        auto *d = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!d)
            return;
        poll->stop();
        poll->deleteLater();
        fn(*d);
    });
    poll->start(10);
}
} // namespace

void TestRunBrevix::startUp_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("warned");
    QTest::newRow("none") << QString() << false << false;
    QTest::newRow(" /m ") << QStringLiteral(" /m ") << true << false;
    QTest::newRow("/MINIMIZED") << QStringLiteral("/MINIMIZED") << true << false;
    QTest::newRow("/X") << QStringLiteral("/X") << false << true;
    QTest::newRow("/M /H") << QStringLiteral("/M /H") << false << true;
}

void TestRunBrevix::startUp()
{
    QFETCH(QString, commandLine);
    QFETCH(bool, hidden);
    QFETCH(bool, warned);
    ProgramFolder folder;
    QTemporaryDir &dir = folder.dir;
    WatchingPrompter &prompter = folder.prompter;
    StartupHooks &hooks = folder.hooks;
    folder.clipboard.content = QStringLiteral("copied before the start");
    // While a start-up box is open no tick may run: it would build the other
    // windows, or ring, before the start-up's checks.
    bool tickedDuringStartUp = false;
    prompter.onAsk = [&] {
        if (MainWindow *m = mainWindow())
            tickedDuringStartUp |= m->findChild<QTimer *>(QStringLiteral("tmrAlarm"))->isActive();
    };
    bool shown = false;
    bool windowShown = true;
    int picture = 0;
    QString caption;
    QString aboutText;
    hooks.firstShown = [&](MainWindow &w) {
        shown = true;
        caption = w.windowTitle();
        // Wait for the first activation, which hides a "/M" start; the bound
        // only keeps a broken start from hanging the test, so it is generous
        // enough for a machine under heavy load.
        // The poll keeps its own count and the window's address: the locals
        // of this function are gone when it fires.
        auto *poll = new QTimer(&w);
        MainWindow *window = &w;
        QObject::connect(poll, &QTimer::timeout, window, [&, poll, window, rounds = 0]() mutable {
            MainWindow &w = *window;
            if (w.isIdle() || ++rounds > 3000) {
                poll->stop();
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *about = qobject_cast<AboutBox *>(top))
                        aboutText = about->readMeText();
                windowShown = w.tray().windowShown();
                picture = w.tray().picture();
                QCoreApplication::exit(0);
            }
        });
        poll->start(20);
    };
    QStringList args { QStringLiteral("Brevix") };
    if (!commandLine.isEmpty())
        args << commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int code = RunBrevix(*qApp, args, hooks);
    QCOMPARE(code, 0);
    QVERIFY(shown);
    QCOMPARE(
        caption, QStringLiteral("Brevix by Quenbry - ") + QDir::toNativeSeparators(dir.path()));
    QCOMPARE(!windowShown, hidden);
    QCOMPARE(picture, hidden ? 6 : 5);
    QCOMPARE(
        prompter.texts().contains(QStringLiteral("Incorrect Command Line Parameters.")), warned);
    // The shipped files pass their checks; the first start saves the defaults.
    QCOMPARE(prompter.messages.size(), warned ? 1 : 0);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Brevix.ini"))));
    QVERIFY(!tickedDuringStartUp);
    QVERIFY2(aboutText.startsWith(QStringLiteral("Brevix v")), qPrintable(aboutText.left(80)));
}

void TestRunBrevix::clipboardAtStart_data()
{
    QTest::addColumn<bool>("tells");
    QTest::addColumn<bool>("history");
    QTest::addColumn<bool>("readAtStart");
    QTest::newRow("read to see") << false << false << true;
    QTest::newRow("tells, history off") << true << false << false;
    QTest::newRow("tells, history on") << true << true << true;
}

// A text on the clipboard at the start never enters the history; where the
// clipboard tells of its changes it is read only for a history.
void TestRunBrevix::clipboardAtStart()
{
    QFETCH(bool, tells);
    QFETCH(bool, history);
    QFETCH(bool, readAtStart);
    ProgramFolder folder;
    NotePad np;
    np.clipHistory.tab = history ? 1 : 0;
    np.clipHistory.sound = false;
    {
        QFile f(folder.dir.filePath(QStringLiteral("Brevix.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(SerializeNotePad(np, folder.dir.path()));
    }
    folder.clipboard.tellsChanges = tells;
    folder.clipboard.content = QStringLiteral("copied before the start");
    int readsAtStart = -1;
    QString history0;
    folder.hooks.firstShown = [&](MainWindow &w) {
        readsAtStart = folder.clipboard.reads;
        WhenIdle(w, [&] {
            // The same text offered again is not new.
            folder.clipboard.setText(QStringLiteral("copied before the start"));
            w.tick();
            history0 = w.sheets().currentBox()->storedText();
            QCoreApplication::exit(0);
        });
    };
    QCOMPARE(RunBrevix(*qApp, { QStringLiteral("Brevix") }, folder.hooks), 0);
    QCOMPARE(readsAtStart > 0, readAtStart);
    QVERIFY(history0.isEmpty());
}

void TestRunBrevix::helpSwitchShowsOnlyAboutBox()
{
    // "/?" reads no NotePad: a corrupt one stays as it is and asks nothing.
    QTemporaryDir dir;
    const QByteArray corrupt("not a NotePad");
    {
        QFile f(dir.filePath(QStringLiteral("Brevix.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(corrupt);
    }
    FakePrompter prompter;
    FakeClipboard clipboard;
    FakeScreen screen;
    StartupHooks hooks;
    hooks.prompter = &prompter;
    hooks.clipboard = &clipboard;
    hooks.screen = &screen;
    hooks.programDir = dir.path();
    QString shownCaption;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto *about = qobject_cast<AboutBox *>(QApplication::activeModalWidget())) {
            poll.stop();
            shownCaption = about->windowTitle();
            about->accept();
        }
    });
    poll.start(10);
    QCOMPARE(RunBrevix(*qApp, { QStringLiteral("Brevix"), QStringLiteral("/?") }, hooks), 0);
    QVERIFY(!shownCaption.isEmpty());
    QFile f(dir.filePath(QStringLiteral("Brevix.ini")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), corrupt);
    // Only the damaged-ReadMe warnings of the missing data files: no NotePad question.
    for (const Message &m : prompter.messages)
        QVERIFY2(!m.text.contains(QStringLiteral("Brevix.ini")), qPrintable(m.text));
}

void TestRunBrevix::secondStartBringsFirstForward()
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QVERIFY(first.acquire());
    int broughtForward = 0;
    first.listen([&] { ++broughtForward; });
    SingleInstance second(dir.path());
    QVERIFY(!second.acquire());
    QTRY_COMPARE(broughtForward, 1);
}

void TestRunBrevix::optionsSurviveARestart()
{
    ProgramFolder folder;
    FakePrompter &prompter = folder.prompter;
    StartupHooks &hooks = folder.hooks;

    // First run: nine sheets, the ninth renamed, the second in another font
    // (through the real font dialog), the history in the ninth; OK, then the end.
    bool applied = false;
    hooks.firstShown = [&](MainWindow &w) {
        WhenIdle(w, [&] {
            WhenOpen<OptionsDialog>(&w, [&](OptionsDialog &d) {
                auto *sheets = d.findChild<QScrollBar *>(QStringLiteral("vscTabs"));
                sheets->triggerAction(QAbstractSlider::SliderSingleStepSub);
                sheets->triggerAction(QAbstractSlider::SliderSingleStepSub);
                auto *list = d.findChild<QListWidget *>(QStringLiteral("lstTabs"));
                list->setCurrentRow(8, QItemSelectionModel::ClearAndSelect);
                prompter.inputAnswers.push_back(QStringLiteral("Archive"));
                d.renameSheet();
                d.findChild<QComboBox *>(QStringLiteral("cboACBTab"))->setCurrentIndex(9);
                d.findChild<QTabBar *>(QStringLiteral("tabOptions"))->setCurrentIndex(1);
                list->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
                WhenOpen<QFontDialog>(&d, [](QFontDialog &font) {
                    font.setCurrentFont(QFont(QStringLiteral("Liberation Serif"), 14, QFont::Bold));
                    font.accept();
                });
                d.findChild<QPushButton *>(QStringLiteral("cmdFont"))->click();
                d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
                applied = true;
            });
            w.menus().item(Command::Options)->trigger();
            QCoreApplication::exit(0);
        });
    };
    QCOMPARE(RunBrevix(*qApp, { QStringLiteral("Brevix") }, hooks), 0);
    QVERIFY(applied);

    // Second run, from the saved Brevix.ini.
    int tabs = 0;
    QString ninth;
    QFont second;
    bool historyInNinth = false;
    hooks.firstShown = [&](MainWindow &w) {
        WhenIdle(w, [&] {
            QTabBar *bar = w.sheets().tabStrip()->tabBar();
            tabs = bar->count();
            ninth = bar->tabText(8);
            w.showTab(2);
            second = w.sheets().currentBox()->font();
            w.showTab(9);
            w.menus().prepareTabMenu();
            historyInNinth = w.menus().item(Command::TabHistory)->isChecked();
            QCoreApplication::exit(0);
        });
    };
    QCOMPARE(RunBrevix(*qApp, { QStringLiteral("Brevix") }, hooks), 0);
    QCOMPARE(tabs, 9);
    QCOMPARE(ninth, QStringLiteral("Archive"));
    QCOMPARE(second.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(second.pointSizeF(), 14.0);
    QVERIFY(second.bold());
    QVERIFY(historyInNinth);
    QVERIFY(prompter.messages.isEmpty());
}

namespace
{
// Runs Brevix in folder until its main window has been shown, then ends it.
int StartAndEnd(ProgramFolder &folder)
{
    folder.hooks.firstShown
        = [](MainWindow &) { QTimer::singleShot(0, [] { QCoreApplication::exit(0); }); };
    return RunBrevix(*qApp, { QStringLiteral("Brevix") }, folder.hooks);
}
} // namespace

// A kill during a save leaves the file it was giving up under a name of its
// own; the next start removes it, and only it.
void TestRunBrevix::leftoversOfASaveCutShortAreRemoved()
{
    ProgramFolder folder;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("kept"));
    QVERIFY(WriteBytes(outside, "outside\n"));
    const QString aside = folder.dir.filePath(QStringLiteral("Brevix.ini.Old-Backup.tmp"));
    const QString replaced = folder.dir.filePath(QStringLiteral("Brevix.ini.Replaced.tmp"));
    QVERIFY(WriteBytes(aside, QByteArray(4096, 'o')));
    QVERIFY(QFile::link(outside, replaced));
    QVERIFY(WriteBytes(folder.dir.filePath(QStringLiteral("Other.tmp")), "mine\n"));
    QCOMPARE(StartAndEnd(folder), 0);
    QVERIFY(!QFile::exists(aside));
    QVERIFY(!QFileInfo(replaced).isSymLink());
    QCOMPARE(ReadBytes(outside), QByteArray("outside\n"));
    QVERIFY(QFile::exists(folder.dir.filePath(QStringLiteral("Other.tmp"))));
}

// A folder that cannot take the lock still starts, at once, on what it can
// read; saving then fails with its own message.
void TestRunBrevix::readOnlyFolderStartsAnyway()
{
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP("a small tmpfs cannot be mounted here (needs root)");
    ProgramFolder folder;
    for (const char *name : { "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
        QVERIFY(QFile::copy(
            folder.dir.filePath(QLatin1String(name)), disk.filePath(QLatin1String(name))));
    QVERIFY(disk.makeReadOnly());
    folder.hooks.programDir = disk.path();
    QCOMPARE(StartAndEnd(folder), 0);
    const QStringList texts = folder.prompter.texts();
    // The defaults' save at the start and the last one at the end fail.
    QVERIFY2(texts.size() == 3, qPrintable(texts.join(u"\n---\n")));
    QCOMPARE(texts.at(0),
        SingleInstance::cannotLockMessage(disk.path(), QStringLiteral("The Folder Is Read-Only.")));
    for (const QString &text : texts.mid(1))
        QVERIFY2(text.startsWith(QStringLiteral("The File ") + disk.path()
                     + QStringLiteral("/Brevix.ini (Current NotePad) Can NOT Be Saved:\r\n\r\n")),
            qPrintable(text));
}

QTEST_MAIN(TestRunBrevix)
#include "tst_runbrevix.moc"
