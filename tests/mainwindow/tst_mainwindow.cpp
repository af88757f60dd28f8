#include "fakeprintdevice.h"
#include "fakes.h"

#include "backups/restoredialog.h"
#include "cliphistory/focusnotice.h"
#include "help/aboutbox.h"
#include "help/helpviewer.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/menus.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/sheets.h"
#include "mainwindow/shutdown.h"
#include "mainwindow/tabstrip.h"
#include "mainwindow/toolbarbutton.h"
#include "mainwindow/trayicon.h"
#include "notepad/notepadfile.h"
#include "notepad/storage.h"
#include "options/optionsdialog.h"
#include "platform/minutesleeper.h"
#include "scheduler/alarmeditor.h"
#include "scheduler/alarmwindow.h"
#include "scheduler/datekeys.h"
#include "scheduler/repeatdialog.h"
#include "texttools/printdialog.h"
#include "texttools/statisticswindow.h"
#include "texttools/summationwindow.h"
#include "widgets/centring.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

using namespace brevix;
using namespace brevix::test;

namespace
{

// Font and colour dialogs that answer as the test says.
struct FakeLookDialogs : LookDialogs {
    std::optional<Colour> chooseColour(QWidget *, Colour, const QString &) override
    {
        return std::exchange(colour, std::nullopt);
    }
    std::optional<FontChoice> chooseFont(QWidget *, const FontChoice &, const QString &) override
    {
        return std::exchange(font, std::nullopt);
    }
    std::optional<Colour> colour;
    std::optional<FontChoice> font;
};

// One main window with its dialogs, fakes for the outside world and a
// NotePad stored in a folder of its own.
struct Fixture {
    explicit Fixture(const QString &commandLine = {})
        : repeat(screen, beeper)
        , alarm(repeat, screen)
        , about(clipboard)
        , summation(screen)
        , window({ np, prompter, clock, clipboard, shell, beeper, screen },
              { &repeat, &about, &alarm, &summation, &help }, commandLine)
        , store(np, prompter, clock, screen, &window)
        , options(np, store, prompter, beeper, looks)
    {
        window.attachWindows({ &repeat, &about, &alarm, &summation, &help, &options });
        window.setStore(&store);
        window.shutdown().endProgram = [this] { ++ended; };
        store.setProgramDir(dir.path());
        store.applyDefaults(true);
        np.session.modified = false;
    }

    // The loaded NotePad shown as the first activation shows it.
    void start()
    {
        np.session.justLoaded = true;
        window.notePadReplaced();
        window.show();
        window.activationRefresh();
    }

    QAction *item(const char *name) const
    {
        return window.findChild<QAction *>(QLatin1String(name));
    }
    SheetBox *box() const { return window.sheets().currentBox(); }
    bool saved() const { return QFile::exists(store.notePadPath()); }

    QTemporaryDir dir;
    NotePad np;
    FakePrompter prompter;
    FakeClock clock;
    FakeClipboard clipboard;
    FakeShell shell;
    FakeBeeper beeper;
    FakeScreen screen;
    RepeatDialog repeat;
    AlarmWindow alarm;
    AboutBox about;
    SummationWindow summation;
    HelpViewer help;
    MainWindow window;
    NotePadStore store;
    FakeLookDialogs looks;
    OptionsDialog options;
    int ended = 0;
};

Alarm Line(const QString &head, int sheet)
{
    // An alarm whose Show field refers to a sheet.
    Alarm a = Alarm::newAt(QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
    a.showSheet(sheet, QStringLiteral("x"));
    return Alarm::fromLine(head + a.line().mid(head.size()));
}

// Counts the events of one type a watched object gets.
class EventCounter : public QObject
{
public:
    EventCounter(QEvent::Type type, int &count)
        : m_type(type)
        , m_count(count)
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int &m_count;
};

// Runs fn once w is the modal window on top; modal windows are shown from
// inside the call under test.
void WhenModal(QWidget *w, const std::function<void()> &fn)
{
    auto *poll = new QTimer(w);
    QObject::connect(poll, &QTimer::timeout, w, [w, fn, poll] {
        if (QApplication::activeModalWidget() != w)
            return;
        poll->stop();
        poll->deleteLater();
        fn();
    });
    poll->start(10);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void menuTable_data();
    void menuTable();
    void firstActivation();
    void keysBeforeTheFillGoIntoTheBox();
    void showingKeepsSheetText();
    void tempFilesCleanedUp();
    void placesTravelThroughTheNotePad();
    void defaultAboutPlaceKeepsItOnScreen();
    void absurdPlaceFromTheFile();
    void findAndPrintAvailability();
    void selectionDependentItems();
    void editCommands();
    void lineDeletingKeysKeepText();
    void shiftSheetRight();
    void rename_data();
    void rename();
    void scrollBarToggleKeepsTextAndSelection();
    void toolbarWidths_data();
    void toolbarWidths();
    void toolbarFlags();
    void captionsReadWholeAtTheDefaultSize();
    void popUpMenus();
    void hideSavesOnlyWhenModified();
    void trayClicks();
    void lateTrayTakesTheWindow();
    void closeHidesExitEnds();
    void exitCancelled();
    void logOffSavesWithoutQuestions();
    void sessionSaveEndsNothing();
    void clipboardHistory();
    void captureIsAnEditOfTheShownSheet();
    void captureIntoHiddenSheetFillsNoBox();
    void captureInTheTrayFillsNoBox();
    void longRunBreaksAnywhere_data();
    void longRunBreaksAnywhere();
    void longLineKeepsCaretSelectionAndUndo();
    void typingLeavesTheTextInTheBox();
    void clipboardReadOnlyAfterItsChanges();
    void hiddenWithNothingToWatchSleepsUntilTheMinute();
    void alarmRingsAndRepeats();
    void alarmsOfOneMinuteRingOnce_data();
    void alarmsOfOneMinuteRingOnce();
    void missedAlarmsListedOnceAfterTheRings();
    void alwaysOnTopLeavesAlarmWindow();
    void alarmMadeInTheEditorRings();
    void sortCommand();
    void statisticsCommand();
    void printCommand();
    void optionsCommands();
    void optionsOkReachesTheWindow();
    void focusOnlyNoticeSaidOnce_data();
    void focusOnlyNoticeSaidOnce();
    void restoreBackupFromTheFileMenu();
};

void TestMainWindow::menuTable_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    const QString exitCaption = QStringLiteral("&Exit from \"Brevix by Quenbry\"");
    // command, name, caption, shortcut, enabled before the first activation. Items of
    // windows that do not exist yet stay disabled.
    const struct {
        Command command;
        const char *name, *caption, *shortcut;
        bool enabled;
    } rows[] = {
        { Command::Save, "mnuSaveItem", "&Save Changes NOW", "Ctrl+S", true },
        { Command::Restore, "mnuRestoreItem", "Restore a Bac&kup File...", "Ctrl+K", false },
        { Command::Statistics, "mnuStatItem", "Show NotePad Stat&istics...", "Ctrl+I", false },
        { Command::Print, "mnuPrintItem", "&Print the Contents of the Sheets...", "Ctrl+P", false },
        { Command::AlwaysOnTop, "mnuTopItem", "Al&ways on Top", "Ctrl+W", true },
        { Command::Hide, "mnuHideItem", "&Hide Brevix into the System Tray", "Ctrl+H", false },
        { Command::Undo, "mnuUndoItem", "&Undo the Last Action", "Ctrl+Z", false },
        { Command::Cut, "mnuCutItem", "Cut the Selected Te&xt", "Ctrl+X", false },
        { Command::Copy, "mnuCopyItem", "&Copy the Selected Text", "Ctrl+C", false },
        { Command::Paste, "mnuPasteItem", "&Paste the Copied Text", "Ctrl+V", false },
        { Command::Delete, "mnuDeleteItem", "&Delete the Selected Text", "Del", false },
        { Command::SelectAll, "mnuSelectItem", "Se&lect All the Text of the Current Sheet",
            "Ctrl+L", false },
        { Command::Sort, "mnuSortItem", "S&ort Selected Lines by Alphabetical Order", "Ctrl+O",
            false },
        { Command::SortReverse, "mnuTrosItem", "So&rt Selected Lines by Reverse Alphabetical Order",
            "Ctrl+R", false },
        { Command::Find, "mnuFindItem", "&Find && Replace a Text in the Sheets...", "Ctrl+F",
            false },
        { Command::FindNext, "mnuNextItem", "Find &Next Occurrence", "F3", false },
        { Command::Options, "mnuOptionsItem", "Customize Optio&ns of Brevix...", "Ctrl+N", true },
        { Command::ShiftLeft, "mnuSXItem", "Shift the Selected Ta&b to the Left", "Ctrl+B", false },
        { Command::ShiftRight, "mnuDXItem", "Shift the Selected Tab to the Ri&ght", "Ctrl+G",
            false },
        { Command::Alarm, "mnuAlarmItem", "&Alarm/Scheduler Settings...", "Ctrl+A", true },
        { Command::InsertDate, "mnuDateItem", "Insert Current &Date", "Ctrl+D", true },
        { Command::InsertDateYearFirst, "mnuDateRevItem", "Insert Current Date (&Upset)", "Ctrl+U",
            true },
        { Command::InsertTime, "mnuTimeItem", "Insert Current &Time", "Ctrl+T", true },
        { Command::Sum, "mnuSommaItem", "Su&m Up the Numbers in the Selected Columns", "Ctrl+M",
            false },
        { Command::HelpTopics, "mnuHelpItem", "&Brevix Help Topics...", "F1", true },
        { Command::HelpSearch, "mnuHSearchItem", "&Search for Help on...", "Shift+F1", true },
        { Command::HelpOnHelp, "mnuWinHelpItem", "&Using Brevix Help...", "Ctrl+Shift+F1", true },
        { Command::WhatsNew, "mnuHNewItem", "&What's New...", "Ctrl+F1", true },
        { Command::About, "mnuAboutItem", "&Informations About Brevix...", "F2", true },
        { Command::RenameTab, "mnuRenameTabItem", "Rena&me the Selected Tab...", "", true },
        { Command::TabScrollBar, "mnuHScrollBarItem",
            "Horizontal ScrollBar (Unlimited Lines, NO &WordWrap)", "", true },
        { Command::TabSortCases, "mnuCasesItem", "&Distinguish Upper and Lower Case while Sorting",
            "", true },
        { Command::TabStarting, "mnuStartingItem", "&Start with the Selected Tab", "", true },
        { Command::TabHistory, "mnuCBHistoryItem", "Store ClipBoard &History in the Selected Tab",
            "", true },
        { Command::TabHistoryBottom, "mnuBottomItem",
            "Add New Entries at the &Bottom of the History", "", true },
        { Command::TabShiftLeft, "mnuPSXItem", "Shift the Selected Tab to the &Left", "", false },
        { Command::TabShiftRight, "mnuPDXItem", "Shift the Selected Tab to the &Right", "", false },
        { Command::TabProperties, "mnuTabOptionsItem", "Sh&ow NotePad Properties...", "", true },
        { Command::TabStatistics, "mnuPStatItem", "Show NotePad S&tatistics...", "", false },
        { Command::TabPrint, "mnuPPrintItem", "&Print the Contents of the Sheets...", "", false },
        { Command::TabFindNext, "mnuPNextItem", "Find &Next Occurrence", "", false },
        { Command::TabCancel, "mnuCancelItem", "&Cancel", "", true },
        { Command::ToolBarBottom, "mnu2BottomItem", "Put the ToolBar at the &Bottom of the Window",
            "", true },
        { Command::ToolBarPicture, "mnu2PictureItem", "Show Button &Picture", "", true },
        { Command::ToolBarText, "mnu2TextItem", "Show Button &Text", "", true },
        { Command::ToolBarCancel, "mnu2CancelItem", "&Cancel", "", true },
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << r.command << QString::fromLatin1(r.name)
                              << QString::fromLatin1(r.caption) << QString::fromLatin1(r.shortcut)
                              << r.enabled;
    QTest::newRow("mnuExitItem") << Command::Exit << QStringLiteral("mnuExitItem") << exitCaption
                                 << QStringLiteral("Ctrl+E") << true;
}

void TestMainWindow::menuTable()
{
    QFETCH(Command, command);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    Fixture f;
    QAction *a = f.item(name.toLatin1().constData());
    QVERIFY2(a, qPrintable(name));
    // The command reaches the item of that name, and no other.
    QCOMPARE(f.window.menus().item(command), a);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), shortcut);
    QCOMPARE(a->isEnabled(), enabled);
    // The toolbar flags' check marks come from the settings (the defaults here).
    QCOMPARE(a->isChecked(),
        name.startsWith(QLatin1String("mnu2")) && name != QLatin1String("mnu2CancelItem"));

    // The menu bar in its order, titles with their spaces.
    QStringList titles;
    for (QAction *m : f.window.menuBar()->actions())
        titles << m->text();
    QCOMPARE(titles,
        (QStringList { QStringLiteral(" &File "), QStringLiteral(" &Edit "),
            QStringLiteral(" &Tools "), QStringLiteral(" &Help ") }));
}

void TestMainWindow::firstActivation()
{
    Fixture f;
    f.np.sheets[2].setText(QStringLiteral("third\r\nsheet"));
    f.np.sheets[2].selStart = 7;
    f.np.sheets[2].selLength = 5;
    f.np.currentSheet = 2;
    QCOMPARE(f.window.cursor().shape(), Qt::BusyCursor);
    QVERIFY(!f.window.menus().button(ButtonHide)->isEnabled());
    QVERIFY(!f.window.isIdle());
    f.start();
    QVERIFY(f.window.isIdle());
    QVERIFY(!f.np.session.justLoaded);
    QCOMPARE(f.window.sheets().tabStrip()->tabBar()->currentIndex(), 2);
    QCOMPARE(f.box()->storedText(), QStringLiteral("third\r\nsheet"));
    QCOMPARE(f.box()->selStart(), 7);
    QCOMPARE(f.box()->selLength(), 5);
    QVERIFY(f.box()->isVisible());
    QVERIFY(!f.window.sheets().box(1)->isVisible());
    QVERIFY(f.item("mnuHideItem")->isEnabled());
    QVERIFY(f.window.menus().button(ButtonHide)->isEnabled());
    QVERIFY(f.window.menus().button(ButtonSX)->isEnabled());
    QVERIFY(f.window.menus().button(ButtonDX)->isEnabled());
    QCOMPARE(f.window.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(f.window.tray().toolTip(), QStringLiteral(" Brevix "));
    QVERIFY(!f.np.session.modified);
    // With one sheet neither shift is possible; on the last only the left one.
    f.np.settings.numberOfSheets = 3;
    f.window.menus().updateShiftCommands();
    QVERIFY(f.item("mnuSXItem")->isEnabled());
    QVERIFY(!f.item("mnuDXItem")->isEnabled());
    f.np.settings.numberOfSheets = 1;
    f.np.currentSheet = 0;
    f.window.menus().updateShiftCommands();
    QVERIFY(!f.item("mnuSXItem")->isEnabled());
    QVERIFY(!f.item("mnuPDXItem")->isEnabled());
}

// A large NotePad keeps the box empty for a while after the window shows:
// what is typed at the window meanwhile goes into the sheet, in order, once
// the box is filled.
void TestMainWindow::keysBeforeTheFillGoIntoTheBox()
{
    Fixture f;
    f.np.sheets[1].setText(QStringLiteral("note"));
    f.np.sheets[1].selStart = 4;
    f.np.currentSheet = 1;
    f.np.session.justLoaded = true;
    f.window.notePadReplaced();
    f.window.show();
    QVERIFY(!f.box()->isVisible());
    QTest::keyClicks(&f.window, QStringLiteral("ab"));
    QTest::keyClick(&f.window, Qt::Key_Backspace);
    QTest::keyClick(&f.window, Qt::Key_Left);
    QTest::keyClicks(&f.window, QStringLiteral("X"));
    QTest::keyClick(&f.window, Qt::Key_Tab);
    QTest::keyClick(&f.window, Qt::Key_Return);
    QTest::keyClick(&f.window, Qt::Key_Home);
    QTest::keyClick(&f.window, Qt::Key_Delete);
    QTest::keyClick(&f.window, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(&f.window, QStringLiteral("y"));
    // Exit's key, pressed while its item could not take it, is no typing:
    // it does not wait for the box, nor end the program later.
    QTest::keyClick(&f.window, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("note"));
    QVERIFY(!f.np.session.modified);

    f.window.activationRefresh();
    QVERIFY(f.box()->isVisible());
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("ynoteX\t\r\n"));
    QCOMPARE(f.ended, 0);
    QVERIFY(f.np.session.modified);
    QVERIFY(f.item("mnuUndoItem")->isEnabled());
    // Handed over once: later typing follows, and a later activation adds
    // nothing.
    QTest::keyClicks(f.box(), QStringLiteral("z"));
    f.window.activationRefresh();
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("yznoteX\t\r\n"));
}

void TestMainWindow::showingKeepsSheetText()
{
    // Lone CR and LF, which the box shows as line breaks, survive being
    // shown, flushed and saved without an edit; the box is filled once.
    Fixture f;
    const QString text = QStringLiteral("one\ntwo\rthree\r\nfour");
    f.np.sheets[1].setText(text);
    f.np.sheets[1].selStart = 8;
    f.np.sheets[1].selLength = 5;
    f.np.currentSheet = 1;
    QSignalSpy fills(f.window.sheets().box(0), &QPlainTextEdit::textChanged);
    f.start();
    QCOMPARE(fills.count(), 1);
    QCOMPARE(f.box()->textCursor().selectedText(), QStringLiteral("three"));
    QCOMPARE(f.box()->selStart(), 8);
    QCOMPARE(f.box()->selLength(), 5);
    QCOMPARE(f.np.sheets[1].text(), text);
    f.window.showTab(3);
    f.window.showTab(2);
    QCOMPARE(f.np.sheets[1].text(), text);
    f.store.saveNotePad();
    NotePad back;
    QFile file(f.store.notePadPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(ReadNotePad(back, file.readAll()).ok);
    QCOMPARE(back.sheets[1].text(), text);
    QCOMPARE(back.sheets[1].selStart, 8);
    QCOMPARE(back.sheets[1].selLength, 5);
    QVERIFY(!f.np.session.modified);

    // An edit makes the box's text the sheet's, its breaks as CR LF.
    f.box()->setSelection(0, 0);
    QTest::keyClicks(f.box(), QStringLiteral("0"));
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("0one\r\ntwo\r\nthree\r\nfour"));
    QVERIFY(f.np.session.modified);
}

void TestMainWindow::placesTravelThroughTheNotePad()
{
    Fixture f;
    f.np.places.brevixLeft = 100 * 15;
    f.np.places.brevixTop = 50 * 15;
    f.np.places.brevixWidth = 700 * 15;
    f.np.places.brevixHeight = 450 * 15;
    f.np.places.aboutLeft = 30 * 15;
    f.np.places.aboutTop = 20 * 15;
    f.start();
    QCOMPARE(f.window.pos(), QPoint(100, 50));
    QCOMPARE(
        f.window.centralWidget()->size(), QSize(700 - OuterExtraWidth, 450 - OuterExtraHeight));
    QCOMPARE(f.about.pos(), QPoint(30, 20));
    f.window.move(120, 60);
    f.window.resize(f.window.width() + 10, f.window.height());
    QTRY_COMPARE(f.np.places.brevixLeft, 120.0 * 15);
    QCOMPARE(f.np.places.brevixTop, 60.0 * 15);
    QCOMPARE(f.np.places.brevixWidth, 710.0 * 15);
    QCOMPARE(f.np.places.brevixHeight, 450.0 * 15);

    // The screen's top left corner is a place too.
    f.np.places.aboutLeft = 0;
    f.np.places.aboutTop = 0;
    f.window.notePadReplaced();
    QCOMPARE(f.about.pos(), QPoint(0, 0));
}

// A file's absurd size and place give a window the screen can show, its
// title bar on the screen.
void TestMainWindow::absurdPlaceFromTheFile()
{
    Fixture f;
    NotePad seed = f.np;
    seed.places.brevixWidth = 2147483647;
    seed.places.brevixHeight = 2147483647;
    seed.places.brevixLeft = -2147483647;
    seed.places.brevixTop = 2147483647;
    QFile file(f.store.notePadPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SerializeNotePad(seed, f.dir.path()));
    file.close();
    QString path = f.store.notePadPath();
    QCOMPARE(f.store.loadNotePad(path), LoadOutcome::Loaded);
    f.start();
    QVERIFY(f.window.width() <= 1920 && f.window.height() <= 1080);
    QVERIFY(QRect(0, 0, 1920, 1080).contains(f.window.pos() + QPoint(20, 4)));
}

// At the first start the defaults centre the About box and the options
// dialog over the main window by their real outer sizes, and keep all of
// them on a 1280-pixel screen.
void TestMainWindow::defaultAboutPlaceKeepsItOnScreen()
{
    Fixture f;
    f.screen.size = QSize(1280, 1024);
    f.store.applyDefaults(true);
    const struct {
        QWidget *window;
        double left, top;
    } placed[] = { { &f.about, f.np.places.aboutLeft, f.np.places.aboutTop },
        { &f.options, f.np.places.optionsLeft, f.np.places.optionsTop } };
    for (const auto &p : placed) {
        const QRect outer(QPoint(int(p.left / 15), int(p.top / 15)), OuterSize(*p.window));
        QVERIFY2(outer.right() <= 1280, qPrintable(p.window->objectName()));
        QVERIFY(outer.left() >= 0 && outer.top() >= 0);
        QVERIFY(outer.bottom() <= 1024);
    }
}

void TestMainWindow::tempFilesCleanedUp()
{
    // Only files and links named ~*.tmp right in the folder go; a link's
    // target and folders stay.
    QTemporaryDir temp, outside;
    const QString target = outside.filePath(QStringLiteral("~target.tmp"));
    for (const QString &name : { QStringLiteral("~a.tmp"), QStringLiteral("keep.tmp"),
             QStringLiteral("~a.txt"), target }) {
        QFile f(name.contains(QLatin1Char('/')) ? name : temp.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(target, temp.filePath(QStringLiteral("~link.tmp"))));
    QVERIFY(QDir(temp.path()).mkdir(QStringLiteral("~folder.tmp")));
    QVERIFY(
        QFile(temp.filePath(QStringLiteral("~folder.tmp/~inner.tmp"))).open(QIODevice::WriteOnly));
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    {
        Fixture f;
        f.start();
    }
    qputenv("TMPDIR", oldTemp);
    QStringList left
        = QDir(temp.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left,
        (QStringList {
            QStringLiteral("keep.tmp"), QStringLiteral("~a.txt"), QStringLiteral("~folder.tmp") }));
    QVERIFY(QFile::exists(target));
    QVERIFY(QFile::exists(temp.filePath(QStringLiteral("~folder.tmp/~inner.tmp"))));
}

void TestMainWindow::findAndPrintAvailability()
{
    Fixture f;
    f.start();
    QVERIFY(!f.window.menus().findAvailable());
    QTest::keyClicks(f.box(), QStringLiteral("a"));
    QVERIFY(f.window.menus().findAvailable());
    QVERIFY(f.np.session.modified);
    QVERIFY(f.item("mnuSaveItem")->isChecked());
    QVERIFY(f.item("mnuUndoItem")->isEnabled());
    QTest::keyClick(f.box(), Qt::Key_Backspace);
    QVERIFY(!f.window.menus().findAvailable());

    // Another sheet's text keeps them available.
    f.np.sheets[4].setText(QStringLiteral("kept"));
    QTest::keyClicks(f.box(), QStringLiteral("b"));
    QTest::keyClick(f.box(), Qt::Key_Backspace);
    QVERIFY(f.window.menus().findAvailable());
}

void TestMainWindow::selectionDependentItems()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("one\r\ntwo"));
    f.start();
    const char *eight[] = { "mnuSortItem", "mnuTrosItem", "mnuCutItem", "mnuSommaItem",
        "mnuCopyItem", "mnuDeleteItem" };
    QVERIFY(f.item("mnuSelectItem")->isEnabled());
    f.item("mnuSelectItem")->trigger();
    QVERIFY(!f.item("mnuSelectItem")->isEnabled());
    for (const char *n : eight)
        QVERIFY2(f.item(n)->isEnabled(), n);
    QVERIFY(f.window.menus().button(ButtonSort)->isEnabled());
    QCOMPARE(f.box()->selLength(), 8);

    QTest::keyClick(f.box(), Qt::Key_Left);
    for (const char *n : eight)
        QVERIFY2(!f.item(n)->isEnabled(), n);
    QVERIFY(!f.window.menus().button(ButtonTros)->isEnabled());
    QVERIFY(f.item("mnuSelectItem")->isEnabled());

    // F3 leaves SheetTouched alone; any other key sets it.
    f.window.sheets().sheetTouched = false;
    QTest::keyClick(f.box(), Qt::Key_F3);
    QVERIFY(!f.window.sheets().sheetTouched);
    QTest::keyClick(f.box(), Qt::Key_Right);
    QVERIFY(f.window.sheets().sheetTouched);
}

void TestMainWindow::editCommands()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("hello world"));
    f.start();
    QVERIFY(!f.item("mnuPasteItem")->isEnabled());
    f.box()->setSelection(0, 5);
    f.item("mnuCopyItem")->trigger(); // Copy enables Paste, whatever the clipboard held
    QVERIFY(f.item("mnuPasteItem")->isEnabled());
    f.box()->setSelection(5, 6);
    f.item("mnuDeleteItem")->trigger();
    QCOMPARE(f.box()->storedText(), QStringLiteral("hello"));
    // One level of undo: Undo takes the delete back, a second Undo redoes it.
    f.item("mnuUndoItem")->trigger();
    QCOMPARE(f.box()->storedText(), QStringLiteral("hello world"));
    f.item("mnuUndoItem")->trigger();
    QCOMPARE(f.box()->storedText(), QStringLiteral("hello"));

    // Typing is one action; Undo takes back the whole run only.
    QTest::keyClicks(f.box(), QStringLiteral(" there"));
    QTest::keyClick(f.box(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.box()->storedText(), QStringLiteral("hello"));

    // Insert date (year first) replaces the selection, selects it, disables undo.
    f.clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    f.box()->setSelection(0, 5);
    f.item("mnuDateRevItem")->trigger();
    const QString date = QStringLiteral("2024/03/05");
    QCOMPARE(f.box()->storedText(), date);
    QCOMPARE(f.box()->selStart(), 0);
    QCOMPARE(f.box()->selLength(), date.size());
    QVERIFY(!f.item("mnuUndoItem")->isEnabled());
}

void TestMainWindow::lineDeletingKeysKeepText()
{
    // Where the desktop binds keys to deleting (part of) a line, they are
    // still the keys of menu items; with the item disabled the box keeps
    // its text.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine);
    keys += QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine);
    if (keys.isEmpty())
        QSKIP("this desktop binds no key to deleting a line");
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("hello world"));
    f.start();
    for (const QKeySequence &k : keys) {
        f.item("mnuDateRevItem")->setEnabled(false); // frees Ctrl+U for the box
        f.box()->setSelection(5, 0);
        QTest::keySequence(f.box(), k);
        QCOMPARE(f.box()->storedText(), QStringLiteral("hello world"));
    }
    QVERIFY(!f.np.session.modified);
}

void TestMainWindow::shiftSheetRight()
{
    Fixture f;
    for (int i = 0; i < 7; ++i) {
        f.np.sheets[size_t(i)].caption = QStringLiteral("Tab %1").arg(i + 1);
        f.np.sheets[size_t(i)].setText(QStringLiteral("text %1").arg(i + 1));
    }
    f.np.sheets[2].look.scrollBarX = 1;
    f.np.sheets[2].look.fontSize = 14;
    f.np.settings.startingTab = 3;
    f.np.clipHistory.tab = 4;
    f.np.alarms.ordinary() = { Line(QStringLiteral(" ON"), 3), Line(QStringLiteral(" ON"), 4),
        Line(QStringLiteral(" ON"), 5) };
    f.np.alarms.delayed() = { Line(QStringLiteral("Delayed"), 4) };
    f.np.currentSheet = 2;
    f.start();
    QVERIFY(!f.np.session.modified);

    f.window.menus().button(ButtonDX)->commandRequested();
    QCOMPARE(f.np.currentSheet, 3);
    QTabBar *bar = f.window.sheets().tabStrip()->tabBar();
    QCOMPARE(bar->currentIndex(), 3);
    QCOMPARE(bar->tabText(2), QStringLiteral("Tab 4"));
    QCOMPARE(bar->tabText(3), QStringLiteral("Tab 3"));
    QCOMPARE(f.np.sheets[3].text(), QStringLiteral("text 3"));
    QCOMPARE(f.np.sheets[2].text(), QStringLiteral("text 4"));
    // The moved sheet shows in its own box with its own look.
    QCOMPARE(f.window.sheets().currentBox(), f.window.sheets().box(1));
    QCOMPARE(f.box()->storedText(), QStringLiteral("text 3"));
    QCOMPARE(f.box()->font().pointSizeF(), 14.0);
    QVERIFY(!f.window.sheets().box(0)->isVisible());
    QCOMPARE(f.np.alarms.ordinary()[0].sheet(), 4);
    QCOMPARE(f.np.alarms.ordinary()[1].sheet(), 3);
    QCOMPARE(f.np.alarms.ordinary()[2].sheet(), 5);
    QCOMPARE(f.np.alarms.delayed()[0].sheet(), 3);
    QCOMPARE(f.np.settings.startingTab, 4);
    QCOMPARE(f.np.clipHistory.tab, 3);
    QVERIFY(f.np.session.modified);
    QVERIFY(f.item("mnuSaveItem")->isChecked());
    QVERIFY(f.item("mnuHideItem")->isEnabled());
    QVERIFY(f.item("mnuSXItem")->isEnabled());
}

void TestMainWindow::rename_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("modified");
    QTest::newRow("64") << std::optional<QString>(QString(64, u'a')) << QString(64, u'a') << 0
                        << true;
    QTest::newRow("65") << std::optional<QString>(QString(64, u'b') + u'c') << QString(64, u'b')
                        << 1 << true;
    QTest::newRow("spaces kept") << std::optional<QString>(QStringLiteral(" x "))
                                 << QStringLiteral(" x ") << 0 << true;
    QTest::newRow("cancel") << std::optional<QString>() << QStringLiteral("old") << 0 << false;
    QTest::newRow("empty") << std::optional<QString>(QString()) << QStringLiteral("old") << 0
                           << false;
}

void TestMainWindow::rename()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, caption);
    QFETCH(int, beeps);
    QFETCH(bool, modified);
    Fixture f;
    f.np.sheets[2].caption = QStringLiteral("old");
    f.np.currentSheet = 2;
    f.start();
    f.prompter.inputAnswers.push_back(answer);
    f.item("mnuRenameTabItem")->trigger();
    QCOMPARE(f.prompter.inputs.size(), 1);
    QCOMPARE(f.prompter.inputs[0].first, QStringLiteral("Insert New Caption (Max 64 Chars):"));
    QCOMPARE(f.prompter.inputs[0].second, QStringLiteral("Brevix - Change the 3-rd Tab Caption"));
    QCOMPARE(f.window.sheets().tabStrip()->tabBar()->tabText(2), caption);
    QCOMPARE(f.np.sheets[2].caption, caption);
    QCOMPARE(f.beeper.beeps, beeps);
    QCOMPARE(f.np.session.modified, modified);
}

void TestMainWindow::scrollBarToggleKeepsTextAndSelection()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("a long line\r\nsecond"));
    f.start();
    QTest::keyClicks(f.box(), QStringLiteral("x"));
    f.box()->setSelection(14, 3);
    f.item("mnuHScrollBarItem")->trigger();
    QCOMPARE(f.np.sheets[0].look.scrollBarX, 1);
    QCOMPARE(f.window.sheets().currentBox(), f.window.sheets().box(1));
    QVERIFY(f.window.sheets().box(1)->isVisible());
    QVERIFY(!f.window.sheets().box(0)->isVisible());
    QCOMPARE(f.box()->storedText(), QStringLiteral("xa long line\r\nsecond"));
    QCOMPARE(f.box()->selStart(), 14);
    QCOMPARE(f.box()->selLength(), 3);
    QVERIFY(f.np.session.modified);
    f.item("mnuHScrollBarItem")->trigger();
    QCOMPARE(f.window.sheets().currentBox(), f.window.sheets().box(0));
    QCOMPARE(f.box()->storedText(), QStringLiteral("xa long line\r\nsecond"));

    // The starting-tab toggle on the starting tab clears it.
    f.item("mnuStartingItem")->trigger();
    QCOMPARE(f.np.settings.startingTab, 1);
    f.window.menus().prepareTabMenu();
    QVERIFY(f.item("mnuStartingItem")->isChecked());
    f.item("mnuStartingItem")->trigger();
    QCOMPARE(f.np.settings.startingTab, 0);
    // The history toggles.
    f.window.menus().prepareTabMenu();
    QVERIFY(!f.item("mnuBottomItem")->isEnabled());
    f.item("mnuCBHistoryItem")->trigger();
    QCOMPARE(f.np.clipHistory.tab, 1);
    f.window.menus().prepareTabMenu();
    QVERIFY(f.item("mnuBottomItem")->isEnabled());
}

void TestMainWindow::toolbarWidths_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<QList<int>>("lefts");
    QTest::newRow("1000") << 1000 << QList<int> { 0, 108, 216, 334, 442, 496, 550, 668, 776, 884 };
    QTest::newRow("517") << 517 << QList<int> { 0, 55, 110, 172, 227, 255, 283, 344, 399, 454 };
}

void TestMainWindow::toolbarWidths()
{
    QFETCH(int, W);
    QFETCH(QList<int>, lefts);
    Fixture f;
    f.start();
    const int menu = f.window.menuBar()->height();
    f.window.resize(W - OuterExtraWidth, 500 - OuterExtraHeight + menu);
    QTRY_COMPARE(f.window.centralWidget()->width(), W - OuterExtraWidth);
    const int clientHeight = f.window.centralWidget()->height();
    for (int i = 0; i < ToolButtonCount; ++i) {
        const QRect g = f.window.menus().button(ToolButton(i))->geometry();
        QCOMPARE(g.left(), lefts[i]);
        QCOMPARE(g.height(), 40);
        QCOMPARE(g.bottom() + 1, clientHeight); // at the bottom of the client area
    }
    QCOMPARE(f.window.menus().button(ButtonExit)->geometry().right() + 1, W - 8);
}

// At its default size the window is wide enough for every button's caption,
// and stands where the defaults put it: its right border one pixel past the
// screen's edge.
void TestMainWindow::captionsReadWholeAtTheDefaultSize()
{
    Fixture f;
    f.start();
    const WindowPlaces &p = f.np.places;
    QVERIFY(p.brevixWidth >= 552 * 15);
    QCOMPARE(p.brevixLeft + p.brevixWidth, (1920 + 1) * 15.0);
    for (int i = 0; i < ToolButtonCount; ++i) {
        const ToolBarButton *b = f.window.menus().button(ToolButton(i));
        const QString caption = QString(b->text()).remove(u'&');
        QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(caption) + 6 <= b->width(),
            qPrintable(caption));
    }
}

void TestMainWindow::toolbarFlags()
{
    Fixture f;
    f.start();
    const int t = f.window.sheets().tabStrip()->tabRowHeight();
    QCOMPARE(f.window.sheets().tabStrip()->y(), 6);
    QVERIFY(f.item("mnu2BottomItem")->isChecked());

    f.item("mnu2BottomItem")->trigger(); // to the top
    QVERIFY(!f.np.settings.toolBarBottom);
    QVERIFY(f.np.session.modified);
    QCOMPARE(f.window.menus().button(ButtonSort)->y(), 1);
    QCOMPARE(f.window.sheets().tabStrip()->y(), 45);
    QCOMPARE(f.window.sheets().box(0)->y(), 39 + t + 15);

    f.item("mnu2PictureItem")->trigger(); // text only
    QCOMPARE(f.window.menus().button(ButtonSort)->height(), 23);
    QVERIFY(f.window.menus().button(ButtonSort)->icon().isNull());
    QCOMPARE(f.window.menus().button(ButtonSort)->text(), QStringLiteral("S&ort"));
    QCOMPARE(f.window.sheets().tabStrip()->y(), 28);

    f.item("mnu2TextItem")->trigger(); // neither: the toolbar is gone
    QVERIFY(!f.window.menus().button(ButtonSort)->isVisible());
    QCOMPARE(f.window.sheets().tabStrip()->y(), 6);
    const int h = f.window.centralWidget()->height();
    QCOMPARE(f.window.sheets().tabStrip()->height(), h + OuterExtraHeight - 52);

    f.item("mnu2PictureItem")->trigger(); // pictures only
    QVERIFY(f.window.menus().button(ButtonSort)->isVisible());
    QVERIFY(f.window.menus().button(ButtonSort)->text().isEmpty());
    QVERIFY(!f.window.menus().button(ButtonSort)->icon().isNull());
    QCOMPARE(f.window.menus().button(ButtonSort)->height(), 23);

    // The window cannot be made smaller than its minimum.
    f.window.resize(100, 50);
    QTRY_VERIFY(f.window.centralWidget()->width() >= 500);
    QVERIFY(f.window.centralWidget()->height() >= 22 + t + 132 - OuterExtraHeight);
}

void TestMainWindow::popUpMenus()
{
    Fixture f;
    f.np.sheets[1].sortCases = true;
    f.np.currentSheet = 1;
    f.start();
    QTabBar *bar = f.window.sheets().tabStrip()->tabBar();

    // A right press on another tab opens the menu for the current sheet and
    // leaves the selection where it was.
    bool casesChecked = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (QApplication::activePopupWidget() == f.window.menus().tabMenu()) {
            poll.stop();
            casesChecked = f.item("mnuCasesItem")->isChecked();
            f.window.menus().tabMenu()->close();
        }
    });
    poll.start(10);
    QTest::mousePress(bar, Qt::RightButton, {}, bar->tabRect(4).center());
    QVERIFY(casesChecked);
    QCOMPARE(bar->currentIndex(), 1);
    QVERIFY(!f.window.sheets().suppressActivate);

    // The panel around the boxes is the strip too: a right press opens the
    // same menu, a left press holds the box until the release.
    TabStrip *strip = f.window.sheets().tabStrip();
    const QPoint panel(3, strip->height() - 3);
    casesChecked = false;
    poll.start(10);
    QTest::mousePress(strip, Qt::RightButton, {}, panel);
    QVERIFY(casesChecked);
    QVERIFY(!f.window.sheets().suppressActivate);
    QTest::mousePress(strip, Qt::LeftButton, {}, panel);
    QVERIFY(f.window.sheets().suppressActivate);
    QVERIFY(!f.box()->isEnabled());
    QTest::mouseRelease(strip, Qt::LeftButton, {}, panel);
    QVERIFY(!f.window.sheets().suppressActivate);
    QVERIFY(f.box()->isEnabled());

    // A tab chosen with the mouse hands the keyboard to its sheet: what is
    // typed next goes into it.
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTest::mousePress(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    QVERIFY(bar->hasFocus());
    QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    QCOMPARE(f.np.currentSheet, 3);
    QTRY_VERIFY(f.box()->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
    QVERIFY(f.np.sheets[3].text().contains(QStringLiteral("typed")));

    // The toolbar's menu: on a button, in a gap between the groups, not above.
    // The menu runs inside the press; once no pop-up is open the press is over.
    bool opened = false;
    QTimer p;
    connect(&p, &QTimer::timeout, this, [&] {
        if (QApplication::activePopupWidget() == f.window.menus().toolBarMenu()) {
            opened = true;
            f.window.menus().toolBarMenu()->close();
        }
    });
    auto pressAt = [&](QWidget *on, QPoint at) {
        opened = false;
        p.start(10);
        QTest::mousePress(on, Qt::RightButton, {}, at);
    };
    QWidget *client = f.window.centralWidget();
    const QRect find = f.window.menus().button(ButtonFind)->geometry();
    const QRect options = f.window.menus().button(ButtonOptions)->geometry();
    pressAt(f.window.menus().button(ButtonHelp), QPoint(5, 5));
    QTRY_VERIFY(opened);
    QVERIFY(!f.window.menus().button(ButtonSort)->isEnabled()); // a disabled one too
    pressAt(f.window.menus().button(ButtonSort), QPoint(5, 5));
    QTRY_VERIFY(opened);
    pressAt(client, QPoint((find.right() + options.left()) / 2, find.center().y()));
    QTRY_VERIFY(opened);
    pressAt(client, QPoint((find.right() + options.left()) / 2, find.top() - 3));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(!opened);
    p.stop();
}

void TestMainWindow::hideSavesOnlyWhenModified()
{
    Fixture f;
    f.start();
    QVERIFY(f.window.tray().windowShown());
    QCOMPARE(f.window.tray().picture(), 5);
    f.item("mnuHideItem")->trigger();
    QVERIFY(!f.window.tray().windowShown());
    QCOMPARE(f.window.tray().picture(), 6);
    QVERIFY(!f.saved());

    f.window.tray().activated(QSystemTrayIcon::Trigger); // shows it again
    QVERIFY(f.window.tray().windowShown());
    QCOMPARE(f.window.tray().picture(), 5);
    QTest::keyClicks(f.box(), QStringLiteral("note"));
    f.window.systemTray();
    QVERIFY(f.saved());
    QVERIFY(!f.np.session.modified);
    QVERIFY(!f.item("mnuSaveItem")->isChecked());
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("note"));
}

void TestMainWindow::trayClicks()
{
    Fixture f;
    f.start();
    f.window.tray().activated(QSystemTrayIcon::Trigger);
    QVERIFY(!f.window.tray().windowShown());
    f.window.tray().activated(QSystemTrayIcon::Context);
    QVERIFY(f.window.tray().windowShown());
    // A double-click: its press and its double-click message each toggle.
    f.window.tray().activated(QSystemTrayIcon::Trigger);
    f.window.tray().activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(f.window.tray().windowShown());
    f.window.tray().activated(QSystemTrayIcon::MiddleClick);
    QVERIFY(f.window.tray().windowShown());
    // Ignored while a dialog of the main window is open.
    f.window.setIdle(false);
    f.window.tray().activated(QSystemTrayIcon::Trigger);
    QVERIFY(f.window.tray().windowShown());
}

// Started with /M and no notification area: hidden while one may come, on
// the task bar once the wait is over; an area that comes then takes the
// window (hidden, not minimised), and Hide hides from then on.
void TestMainWindow::lateTrayTakesTheWindow()
{
    Fixture f(QStringLiteral("/M"));
    f.window.tray().setSystemTrayAvailable(false);
    f.window.tray().setTrayWait(60000);
    f.start();
    QVERIFY(!f.window.tray().windowShown());
    QVERIFY(!f.window.isVisible());
    QVERIFY(!f.window.findChild<QSystemTrayIcon *>(QStringLiteral("picNotifier")));
    f.window.tray().trayAppeared();
    QVERIFY(!f.window.isVisible());
    auto *icon = f.window.findChild<QSystemTrayIcon *>(QStringLiteral("picNotifier"));
    QVERIFY(icon);
    QCOMPARE(icon->toolTip(), QStringLiteral(" Brevix "));

    Fixture late(QStringLiteral("/M"));
    late.window.tray().setSystemTrayAvailable(false);
    late.window.tray().setTrayWait(1);
    late.start();
    QTRY_VERIFY(late.window.isMinimized());
    QVERIFY(late.window.isVisible());
    // Hide keeps minimising while there is no area.
    late.window.tray().bringBack();
    QVERIFY(!late.window.isMinimized());
    late.window.systemTray();
    QVERIFY(late.window.isMinimized());
    late.window.tray().trayAppeared();
    QVERIFY(!late.window.isVisible());
    QVERIFY(!late.window.isMinimized());
    QVERIFY(!late.window.tray().windowShown());
    late.window.tray().bringBack();
    QVERIFY(late.window.isVisible());
    QVERIFY(!late.window.isMinimized());
    late.window.systemTray();
    QVERIFY(!late.window.isVisible());
    QVERIFY(!late.window.isMinimized());
}

void TestMainWindow::closeHidesExitEnds()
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

void TestMainWindow::exitCancelled()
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

void TestMainWindow::logOffSavesWithoutQuestions()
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
void TestMainWindow::sessionSaveEndsNothing()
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

void TestMainWindow::clipboardHistory()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("work"));
    f.np.clipHistory.tab = 2;
    f.np.clipHistory.sound = true;
    f.start();
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.clipboard.setText(QStringLiteral("first copy"));
    f.window.tick();
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("first copy"));
    QCOMPARE(f.np.session.lastClipText, QStringLiteral("first copy"));
    QVERIFY(f.np.session.modified);
    QVERIFY(f.item("mnuSaveItem")->isChecked());
    QCOMPARE(f.beeper.beeps, 1);
    QVERIFY(f.beeper.kinds == QList<BeepKind> { BeepKind::Bell });
    // A secret text never enters the history.
    f.clipboard.setText(QStringLiteral("p4ssw0rd"));
    f.clipboard.secret = true;
    f.window.tick();
    QVERIFY(!f.np.sheets[1].text().contains(QStringLiteral("p4ssw0rd")));

    // The history sheet current and focused: a piece of it copied again is
    // not added; the box shows new entries at once.
    f.window.showTab(2);
    f.box()->setFocus();
    QVERIFY(f.box()->hasFocus());
    f.clipboard.setText(QStringLiteral("first"));
    f.window.tick();
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("first copy"));
    f.clipboard.setText(QStringLiteral("second"));
    f.window.tick();
    QVERIFY(f.box()->storedText().startsWith(QStringLiteral("second")));
    QCOMPARE(f.box()->storedText(), f.np.sheets[1].text());
    QCOMPARE(f.box()->selStart(), 0);
    QCOMPARE(f.box()->selLength(), 6);
}

void TestMainWindow::captureIsAnEditOfTheShownSheet()
{
    Fixture f;
    f.np.sheets[1].setText(QStringLiteral("old\r\nentry"));
    f.np.clipHistory.tab = 2;
    f.np.clipHistory.bottom = true;
    f.np.clipHistory.separator = QStringLiteral("\r\n");
    f.start();
    f.window.showTab(2);
    QTest::keyClicks(f.box(), QStringLiteral("x")); // typed: a first undo level
    const int fills = f.window.sheets().binding().fills();
    f.clipboard.setText(QStringLiteral("new"));
    f.window.tick();
    // The entry went in as an edit at the bottom, the box not refilled; it is
    // selected, and Undo takes away the entry, not the typing before it.
    QCOMPARE(f.window.sheets().binding().fills(), fills);
    QCOMPARE(f.box()->storedText(), QStringLiteral("xold\r\nentry\r\nnew"));
    QCOMPARE(f.np.sheets[1].text(), f.box()->storedText());
    QCOMPARE(f.box()->selStart(), 13);
    QCOMPARE(f.box()->selLength(), 3);
    QVERIFY(f.box()->canUndo());
    f.box()->undoLast();
    QCOMPARE(f.box()->storedText(), QStringLiteral("xold\r\nentry"));
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("xold\r\nentry"));
}

void TestMainWindow::captureIntoHiddenSheetFillsNoBox()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("work"));
    f.np.sheets[1].setText(QStringLiteral("history"));
    f.np.clipHistory.tab = 2;
    f.start();
    int changes = 0;
    for (int i = 0; i < 2; ++i)
        connect(f.window.sheets().box(i), &QPlainTextEdit::textChanged, this, [&] { ++changes; });
    const int fills = f.window.sheets().binding().fills();
    f.clipboard.setText(QStringLiteral("entry"));
    f.window.tick();
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("entry\r\n-+----+---------+----+-\r\nhistory"));
    QCOMPARE(changes, 0);
    QCOMPARE(f.window.sheets().binding().fills(), fills);
    QCOMPARE(f.box()->storedText(), QStringLiteral("work"));
}

void TestMainWindow::captureInTheTrayFillsNoBox()
{
    // The history sheet is the current one, the window hidden in the tray.
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("old"));
    f.np.clipHistory.tab = 1;
    f.np.clipHistory.bottom = true;
    f.np.clipHistory.separator = QStringLiteral("\r\n");
    f.start();
    f.item("mnuHideItem")->trigger();
    QVERIFY(!f.window.tray().windowShown());
    int changes = 0;
    for (int i = 0; i < 2; ++i)
        connect(f.window.sheets().box(i), &QPlainTextEdit::textChanged, this, [&] { ++changes; });
    const int fills = f.window.sheets().binding().fills();
    const QString line(20000, u'x');
    f.clipboard.setText(line);
    f.window.tick();
    f.clipboard.setText(QStringLiteral("second"));
    f.window.tick();
    const QString expected = QStringLiteral("old\r\n") + line + QStringLiteral("\r\nsecond");
    QCOMPARE(f.np.sheets[0].text(), expected);
    QCOMPARE(changes, 0);
    QCOMPARE(f.window.sheets().binding().fills(), fills);

    // Shown again, the box takes the sheet once, with the last entry selected.
    f.window.tray().activated(QSystemTrayIcon::Trigger);
    QVERIFY(f.window.tray().windowShown());
    QCOMPARE(f.window.sheets().binding().fills(), fills + 1);
    QVERIFY(f.window.sheets().boxLoaded());
    QCOMPARE(f.box()->storedText(), expected);
    QCOMPARE(f.box()->selStart(), expected.size() - 6);
    QCOMPARE(f.box()->selLength(), 6);
    QVERIFY(!f.item("mnuUndoItem")->isEnabled());
    // The sheet and its box are one again: typing reaches the sheet.
    QTest::keyClicks(f.box(), QStringLiteral("!"));
    QCOMPARE(f.np.sheets[0].text(), expected.left(expected.size() - 6) + QStringLiteral("!"));
}

void TestMainWindow::longRunBreaksAnywhere_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    const QString run(SheetBox::LongRun, u'x');
    QTest::newRow("words") << QStringLiteral("some words\r\nand more") << false;
    QTest::newRow("run at the limit") << QStringLiteral("a ") + run + QStringLiteral(" b") << false;
    QTest::newRow("run past the limit")
        << QStringLiteral("a ") + run + QStringLiteral("x b") << true;
    QTest::newRow("runs split by a break") << run + QStringLiteral("\r\n") + run << false;
    QTest::newRow("one long line") << QString(100000, u'y') << true;
}

void TestMainWindow::longRunBreaksAnywhere()
{
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    Fixture f;
    f.np.sheets[0].setText(text);
    f.np.sheets[1].setText(text);
    f.np.sheets[1].look.scrollBarX = 1;
    f.start();
    SheetBox *wrapping = f.box();
    QCOMPARE(wrapping->breaksAnywhere(), anywhere);
    QCOMPARE(wrapping->wordWrapMode(),
        anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    QCOMPARE(wrapping->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(wrapping->storedText(), text);
    // Each line of the box stays within its width.
    wrapping->resize(300, 200);
    QCoreApplication::processEvents();
    const QTextBlock block = wrapping->document()->firstBlock();
    QTextLayout *layout = block.layout();
    QVERIFY(layout->lineCount() >= 1);
    for (int i = 0; i < layout->lineCount(); ++i)
        QVERIFY(layout->lineAt(i).naturalTextWidth() <= wrapping->viewport()->width());

    // The scrolling box never wraps: its long line is one line.
    f.window.showTab(2);
    SheetBox *scrolling = f.box();
    QVERIFY(scrolling != wrapping);
    QCOMPARE(scrolling->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(scrolling->storedText(), text);
    QCOMPARE(scrolling->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TestMainWindow::longLineKeepsCaretSelectionAndUndo()
{
    Fixture f;
    const QString run(SheetBox::LongRun, u'x');
    f.np.sheets[0].setText(QStringLiteral("first line\r\n") + run);
    f.start();
    SheetBox *b = f.box();
    QVERIFY(!b->breaksAnywhere());
    // Typing past the limit turns it on; the word wrap of other lines aside,
    // nothing else of the box changes.
    b->setSelection(12 + SheetBox::LongRun, 0);
    QTest::keyClicks(b, QStringLiteral("y"));
    QVERIFY(b->breaksAnywhere());
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("first line\r\n") + run + QStringLiteral("y"));
    QCOMPARE(b->selStart(), 13 + SheetBox::LongRun);
    b->setSelection(5, 10);
    QCOMPARE(b->selStart(), 5);
    QCOMPARE(b->selLength(), 10);
    QCOMPARE(f.np.sheets[0].selStart, 5);
    QCOMPARE(b->textCursor().selectedText(),
        QStringLiteral(" line") + QChar::ParagraphSeparator + QStringLiteral("xxx"));
    QVERIFY(b->canUndo());
    b->undoLast();
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("first line\r\n") + run);

    // A long run pasted into an ordinary sheet is laid out the cheap way at once.
    Fixture g;
    g.np.sheets[0].setText(QStringLiteral("words"));
    g.start();
    g.box()->setSelection(5, 0);
    QGuiApplication::clipboard()->setText(QString(100000, u'z'));
    g.box()->paste();
    QVERIFY(g.box()->breaksAnywhere());
    QCOMPARE(g.np.sheets[0].text(), QStringLiteral("words") + QString(100000, u'z'));
}

void TestMainWindow::typingLeavesTheTextInTheBox()
{
    // A long sheet is not copied out of the box per key: the sheet takes the
    // box's text once, when it is read after the edits.
    Fixture f;
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("line %1 of a long sheet\r\n").arg(i);
    f.np.sheets[0].setText(text);
    f.start();
    const SheetBinding &binding = f.window.sheets().binding();
    const int pulls = binding.pulls();
    f.box()->setSelection(int(text.size()), 0);
    QTest::keyClicks(f.box(), QStringLiteral("typed"));
    QTest::keyClick(f.box(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(f.box(), QStringLiteral("end"));
    QCOMPARE(binding.pulls(), pulls);
    QVERIFY(f.np.session.modified);
    const QString expected = text + QStringLiteral("typed\r\nend");
    QCOMPARE(f.np.sheets[0].selStart, int(expected.size())); // the caret follows at once
    QCOMPARE(f.np.sheets[0].text(), expected);
    QCOMPARE(f.np.sheets[0].text(), expected);
    QCOMPARE(binding.pulls(), pulls + 1);
}

void TestMainWindow::clipboardReadOnlyAfterItsChanges()
{
    Fixture f;
    f.clipboard.tellsChanges = true;
    f.np.clipHistory.tab = 2;
    f.np.clipHistory.sound = false;
    f.start();
    const int atStart = f.clipboard.reads;
    f.window.tick();
    f.window.tick();
    QCOMPARE(f.clipboard.reads, atStart);

    f.clipboard.setText(QStringLiteral("copied"));
    f.window.tick();
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("copied"));
    const int afterCopy = f.clipboard.reads;
    f.window.tick();
    QCOMPARE(f.clipboard.reads, afterCopy);

    // With the history off nothing is read; turned on, the text copied
    // meanwhile comes in at the next tick.
    f.np.clipHistory.tab = 0;
    f.clipboard.setText(QStringLiteral("while off"));
    f.window.tick();
    f.window.tick();
    QCOMPARE(f.clipboard.reads, afterCopy);
    f.np.clipHistory.tab = 2;
    f.window.tick();
    QVERIFY(f.np.sheets[1].text().startsWith(QStringLiteral("while off")));

    // A clipboard that does not tell is read at every tick.
    f.clipboard.tellsChanges = false;
    const int polled = f.clipboard.reads;
    f.window.tick();
    QVERIFY(f.clipboard.reads > polled);
}

void TestMainWindow::hiddenWithNothingToWatchSleepsUntilTheMinute()
{
    Fixture f;
    f.clipboard.tellsChanges = true;
    f.start();
    auto *timer = f.window.findChild<QTimer *>(QStringLiteral("tmrAlarm"));
    QVERIFY(timer);
    auto *sleeper = f.window.findChild<MinuteSleeper *>();
    QVERIFY(sleeper);
    // Asleep: no 666 ms tick, the wall clock's next minute awaited instead.
    const auto asleep = [&] { return !timer->isActive() && sleeper->sleeping(); };
    const auto ticking = [&] { return timer->interval() == 666 && !sleeper->sleeping(); };
    f.window.tick();
    QVERIFY(ticking()); // shown
    f.item("mnuHideItem")->trigger();
    QVERIFY(!f.window.tray().windowShown());
    f.window.tick();
    QVERIFY(asleep());

    // With a history, a clipboard change is caught within one tick; then it
    // sleeps again. Without one, a change does not wake it.
    f.clipboard.setText(QStringLiteral("not kept"));
    QVERIFY(asleep());
    f.np.clipHistory.tab = 1;
    f.clipboard.setText(QStringLiteral("copied"));
    QVERIFY(ticking());
    f.window.tick();
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("copied"));
    QVERIFY(asleep());

    // A clipboard that must be read to see keeps the ticks, with a history.
    f.clipboard.tellsChanges = false;
    f.window.tick();
    QVERIFY(ticking());
    f.np.clipHistory.tab = 0;
    f.window.tick();
    QVERIFY(asleep());

    // A clock set forward while it sleeps: the kernel's word wakes it for
    // the check at once, and it sleeps again.
    f.clock.set(f.clock.now().addSecs(600));
    emit sleeper->woke(true);
    QTRY_COMPARE(f.np.lastCheck, MinuteKey(f.clock.now()));
    QVERIFY(asleep());

    // Shown again, it ticks every 666 ms.
    f.window.bringForward();
    QTRY_VERIFY(ticking() && timer->isActive());
}

void TestMainWindow::alarmRingsAndRepeats()
{
    Fixture f;
    // The NotePad file holds one alarm for 14:30 with a message; the last
    // check was a minute before.
    {
        NotePad seed = f.np;
        Alarm line = Alarm::newAt(f.clock.now());
        line.setMessage(QStringLiteral("Call the dentist"));
        line.showMessage();
        seed.alarms.ordinary() = { line };
        seed.lastCheck = MinuteKey(f.clock.now()) - 1;
        QFile file(f.store.notePadPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SerializeNotePad(seed, f.dir.path()));
    }
    QString path = f.store.notePadPath();
    QCOMPARE(f.store.loadNotePad(path), LoadOutcome::Loaded);
    f.window.show();
    f.window.activationRefresh();
    QVERIFY(f.item("mnuAlarmItem")->isChecked());

    QString caption, text;
    bool repeatOpened = false;
    WhenModal(&f.alarm, [&] {
        caption = f.alarm.windowTitle();
        text = f.alarm.findChild<QTextEdit *>(QStringLiteral("txtMessaggio"))->toPlainText();
        WhenModal(&f.repeat, [&] {
            repeatOpened = true;
            QCOMPARE(f.repeat.findChild<QLineEdit *>(QStringLiteral("txtDelay"))->text(),
                QStringLiteral("5"));
            QCOMPARE(f.repeat.findChild<QComboBox *>(QStringLiteral("cboDelay"))->currentText(),
                QStringLiteral("Minutes"));
            f.repeat.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        f.alarm.findChild<QPushButton *>(QStringLiteral("cmdRepeat"))->click();
    });
    f.window.tick();

    QVERIFY(repeatOpened);
    QCOMPARE(caption, QStringLiteral("Brevix Alarm!"));
    QVERIFY2(text.contains(QStringLiteral("Call the dentist")), qPrintable(text));
    // The ring sounds the alarm's own sound, once.
    QCOMPARE(f.beeper.kinds.count(BeepKind::AlarmRing), 1);
    QCOMPARE(f.np.alarms.ordinary()[0].counter(), 1);
    QCOMPARE(f.np.alarms.delayed().size(), 1);
    const Alarm delayed = f.np.alarms.delayed()[0];
    QVERIFY(delayed.line().startsWith(QStringLiteral("Delayed")));
    QCOMPARE(delayed.hour(), 14);
    QCOMPARE(delayed.minute(), 35);
    QCOMPARE(f.np.lastCheck, MinuteKey(f.clock.now()));
    QVERIFY(f.item("mnuHideItem")->isEnabled());
    // The ring was saved.
    NotePad back;
    QFile file(f.store.notePadPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(ReadNotePad(back, file.readAll()).ok);
    QCOMPARE(back.alarms.delayed(), f.np.alarms.delayed());
    QVERIFY(!f.np.session.modified);

    // The same minute does not ring again.
    const int beeps = f.beeper.beeps;
    f.window.tick();
    QCOMPARE(f.beeper.beeps, beeps);
}

void TestMainWindow::alarmMadeInTheEditorRings()
{
    Fixture f;
    // Busy before the first activation: the command opens nothing.
    f.item("mnuAlarmItem")->trigger();
    QVERIFY(!f.window.findChild<AlarmEditor *>());
    f.start();
    f.box()->setPlainText(QStringLiteral("typed"));

    // Through the menu: the toggle goes down, the program is busy, and a
    // tick while the editor is open checks nothing.
    bool busy = false, down = false;
    int beepsWhileOpen = -1;
    const auto whenEditorUp = [](const std::function<void(AlarmEditor *)> &act) {
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            auto *e = qobject_cast<AlarmEditor *>(QApplication::activeModalWidget());
            if (!e)
                return;
            poll->stop();
            poll->deleteLater();
            act(e);
        });
        poll->start(10);
    };
    whenEditorUp([&](AlarmEditor *e) {
        busy = !f.item("mnuHideItem")->isEnabled();
        down = f.window.menus().button(ButtonAlarm)->isPressedDown();
        e->findChild<QAbstractButton *>(QStringLiteral("cmdAAdd"))->click();
        // The next minute, with a message.
        e->findChild<QComboBox *>(QStringLiteral("cboMinuti"))->setCurrentIndex(32);
        e->findChild<QLineEdit *>(QStringLiteral("txtMessaggio"))->setText(QStringLiteral("Tea"));
        f.window.tick();
        beepsWhileOpen = f.beeper.beeps;
        e->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    f.item("mnuAlarmItem")->trigger();
    QVERIFY(busy && down);
    QCOMPARE(beepsWhileOpen, 0);
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("typed"));
    QVERIFY(!f.window.menus().button(ButtonAlarm)->isPressedDown());
    QVERIFY(f.item("mnuHideItem")->isEnabled());
    QVERIFY(f.item("mnuAlarmItem")->isChecked());
    QCOMPARE(f.np.alarms.ordinary().size(), 1);
    const Alarm line = f.np.alarms.ordinary()[0];
    QCOMPARE(line.line().left(45), Alarm::newAt(f.clock.now().addSecs(60)).line().left(45));

    // OK saved it.
    const auto stored = [&f] {
        NotePad back;
        QFile file(f.store.notePadPath());
        if (!file.open(QIODevice::ReadOnly) || !ReadNotePad(back, file.readAll()).ok)
            return AlarmList();
        return back.alarms.ordinary();
    };
    QCOMPARE(stored(), AlarmList { line });

    // At 14:31 it rings, and the ring is counted in the file.
    QString text;
    WhenModal(&f.alarm, [&] {
        text = f.alarm.findChild<QTextEdit *>(QStringLiteral("txtMessaggio"))->toPlainText();
        f.alarm.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    f.clock.advanceMinutes(1);
    f.window.tick();
    QCOMPARE(text.trimmed(), QStringLiteral("Tea"));
    QCOMPARE(f.np.alarms.ordinary()[0].counter(), 1);
    QCOMPARE(stored().size(), 1);
    QCOMPARE(stored().first().counter(), 1);

    // Made once: the toolbar toggle opens the same editor again. An alarm
    // due while it is open rings once it has closed.
    Alarm later = Alarm::newAt(f.clock.now().addSecs(60));
    later.setMessage(QStringLiteral("Later"));
    f.np.alarms.ordinary() << later;
    AlarmEditor *first = f.window.alarmEditor();
    AlarmEditor *seen = nullptr;
    whenEditorUp([&](AlarmEditor *e) {
        seen = e;
        f.clock.advanceMinutes(2);
        f.window.tick();
        beepsWhileOpen = f.beeper.beeps;
        e->findChild<QPushButton *>(QStringLiteral("cmdAnnulla"))->click();
    });
    const int beepsBefore = f.beeper.beeps;
    QTest::mouseClick(f.window.menus().button(ButtonAlarm), Qt::LeftButton);
    QTRY_VERIFY(seen);
    QTRY_VERIFY(!first->isVisible());
    QCOMPARE(seen, first);
    QCOMPARE(beepsWhileOpen, beepsBefore);
    WhenModal(
        &f.alarm, [&] { f.alarm.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click(); });
    f.window.tick();
    QCOMPARE(f.np.alarms.ordinary().last().counter(), 1);
}

void TestMainWindow::alarmsOfOneMinuteRingOnce_data()
{
    QTest::addColumn<int>("alarms");
    QTest::newRow("two") << 2;
    QTest::newRow("four") << 4;
}

// Alarms due in one minute, the window shown: while each alarm window is
// open the main window is activated (a start file's warning closing gives it
// the focus) and the timer ticks. No tick rings inside a ring.
void TestMainWindow::alarmsOfOneMinuteRingOnce()
{
    QFETCH(int, alarms);
    Fixture f;
    f.shell.result = false; // the first alarm's file cannot be started
    QStringList files;
    for (int i = 0; i < alarms; ++i) {
        Alarm line = Alarm::newAt(f.clock.now());
        line.setMessage(QStringLiteral("Alarm %1").arg(i));
        line.showMessage();
        if (i % 2 == 0) {
            files << QStringLiteral("/nowhere/file%1").arg(i);
            line.setStartFile(files.last());
        }
        f.np.alarms.ordinary() << line;
    }
    f.np.lastCheck = MinuteKey(f.clock.now()) - 1;
    f.start();

    int windows = 0;
    QList<bool> hideWhileOpen;
    std::function<void()> answer = [&] {
        ++windows;
        f.window.activationRefresh();
        f.window.tick();
        hideWhileOpen << f.item("mnuHideItem")->isEnabled();
        QTimer::singleShot(0, &f.alarm, [&] {
            if (windows < alarms)
                WhenModal(&f.alarm, answer);
            f.alarm.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
    };
    WhenModal(&f.alarm, answer);
    f.window.tick();

    QCOMPARE(windows, alarms);
    QCOMPARE(hideWhileOpen, QList<bool>(alarms, false));
    QCOMPARE(f.shell.opened, files);
    for (const Alarm &line : f.np.alarms.ordinary())
        QCOMPARE(line.counter(), 1);
    QCOMPARE(f.np.lastCheck, MinuteKey(f.clock.now()));
    QVERIFY(f.item("mnuHideItem")->isEnabled());
}

// A daily 08:00 and a daily 23:00 alarm, last checked at 22:00 the evening
// before the start at 09:00: 08:00 rings late, 23:00 is listed once, after
// the ring; again after a resume the next morning, never at a plain minute.
void TestMainWindow::missedAlarmsListedOnceAfterTheRings()
{
    Fixture f;
    f.clock.set(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    const auto daily = [](int hour, const QString &message) {
        Alarm line = Alarm::newAt(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        line.setYear(std::nullopt);
        line.setMonth(std::nullopt);
        line.setDay(Alarm::Day::every());
        line.setHour(hour);
        line.setMinute(0);
        line.setMessage(message);
        line.showMessage();
        return line;
    };
    f.np.alarms.ordinary()
        = { daily(8, QStringLiteral("Eight")), daily(23, QStringLiteral("Eleven")) };
    f.np.lastCheck = MinuteKey(QDateTime(QDate(2024, 6, 14), QTime(22, 0)));
    f.start();

    QList<qsizetype> boxesAtRing;
    const auto answerRing = [&] {
        WhenModal(&f.alarm, [&] {
            boxesAtRing << f.prompter.messages.size();
            f.alarm.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
    };
    answerRing();
    f.window.tick();
    QCOMPARE(boxesAtRing, QList<qsizetype> { 0 });
    QCOMPARE(f.np.alarms.ordinary()[0].counter(), 1);
    QCOMPARE(f.np.alarms.ordinary()[1].counter(), 0);
    QCOMPARE(f.prompter.messages.size(), 1);
    const Message box = f.prompter.messages[0];
    QCOMPARE(box.icon, MessageIcon::Information);
    QCOMPARE(box.buttons, MessageButtons::Ok);
    QVERIFY2(
        box.text.contains(QStringLiteral("Friday 14 June 2024: Eleven")), qPrintable(box.text));
    QVERIFY2(!box.text.contains(QStringLiteral("Eight")), qPrintable(box.text));
    QCOMPARE(f.np.lastCheck, MinuteKey(f.clock.now()));

    // A later minute lists nothing.
    f.clock.advanceMinutes(1);
    f.window.tick();
    QCOMPARE(f.prompter.messages.size(), 1);

    // The machine resumes the next morning: the kernel's word brings the
    // check, which rings 08:00 late and lists 23:00 again.
    f.clock.set(QDateTime(QDate(2024, 6, 16), QTime(9, 0)));
    auto *sleeper = f.window.findChild<MinuteSleeper *>();
    QVERIFY(sleeper);
    answerRing();
    emit sleeper->woke(true);
    QTRY_COMPARE(f.prompter.messages.size(), 2);
    QCOMPARE(boxesAtRing, (QList<qsizetype> { 0, 1 }));
    QVERIFY2(f.prompter.messages[1].text.contains(QStringLiteral("Saturday 15 June 2024: Eleven")),
        qPrintable(f.prompter.messages[1].text));
}

void TestMainWindow::alwaysOnTopLeavesAlarmWindow()
{
    Fixture f;
    f.start();
    QVERIFY(f.alarm.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The window stays as it is, the keyboard in its sheet: typing goes on.
    f.box()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.box());
    const WId id = f.window.winId();
    int hidden = 0;
    EventCounter hides(QEvent::Hide, hidden);
    f.window.installEventFilter(&hides);
    f.item("mnuTopItem")->trigger();
    QVERIFY(f.item("mnuTopItem")->isChecked());
    QVERIFY(f.np.settings.alwaysOnTop);
    QVERIFY(f.window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(f.window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(hidden, 0);
    QCOMPARE(f.window.winId(), id);
    QCOMPARE(QApplication::focusWidget(), f.box());
    QTest::keyClicks(f.box(), QStringLiteral("on"));
    QCOMPARE(f.box()->toPlainText(), QStringLiteral("on"));
    QVERIFY(f.about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(f.window.isVisible());
    f.item("mnuTopItem")->trigger();
    QVERIFY(!f.item("mnuTopItem")->isChecked());
    QVERIFY(!f.window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!f.about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(f.alarm.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // With Always on Top the help contents hide the window into the tray.
    f.item("mnuTopItem")->trigger();
    f.item("mnuHelpItem")->trigger();
    QVERIFY(!f.window.tray().windowShown());
    QVERIFY(f.window.skipNextActivate);
    f.help.quit();
}

void TestMainWindow::sortCommand()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("b\r\na\r\nc"));
    f.start();
    f.box()->setSelection(0, 4);
    f.item("mnuSortItem")->trigger();
    QCOMPARE(f.box()->storedText(), QStringLiteral("a\r\nb\r\nc"));
    QCOMPARE(f.box()->selStart(), 0);
    QCOMPARE(f.box()->selLength(), 6);
    QVERIFY(f.np.session.modified);
    QVERIFY(!f.item("mnuUndoItem")->isEnabled());
    QVERIFY(f.item("mnuSortItem")->isEnabled());
    QCOMPARE(f.window.cursor().shape(), Qt::ArrowCursor);

    // Lines already in order leave Modified as it was.
    f.store.saveNotePad();
    QVERIFY(!f.np.session.modified);
    f.box()->setSelection(0, 4);
    f.item("mnuSortItem")->trigger();
    QVERIFY(!f.np.session.modified);

    // The summation command shows its window with the results.
    f.box()->setStoredText(QStringLiteral("12\r\n30"));
    f.box()->setSelection(0, 2);
    QString found;
    WhenModal(&f.summation, [&] {
        QVERIFY(!f.item("mnuHideItem")->isEnabled());
        found = f.summation.findChild<QLabel *>(QStringLiteral("lblFound"))->text();
        f.summation.accept();
    });
    f.item("mnuSommaItem")->trigger();
    QCOMPARE(found, QStringLiteral("2"));
    QVERIFY(f.item("mnuHideItem")->isEnabled());
}

namespace
{
// The statistics window and the print dialog on a Fixture's main window,
// printing on a fake printer.
struct TextWindows : PrinterSource {
    explicit TextWindows(Fixture &f)
        : statistics(f.np, f.store, f.clipboard)
        , print(f.np, *this, f.prompter, f.beeper)
    {
        ProgramWindows windows { &f.repeat, &f.about, &f.alarm, &f.summation, &f.help, &f.options };
        windows.statistics = &statistics;
        windows.print = &print;
        f.window.attachWindows(windows);
    }
    std::unique_ptr<PrintDevice> defaultPrinter() override
    {
        auto device = std::make_unique<FakePrintDevice>();
        printer = device.get();
        return device;
    }
    std::unique_ptr<PrintDevice> pdfFile(const QString &) override { return nullptr; }

    StatisticsWindow statistics;
    PrintDialog print;
    FakePrintDevice *printer = nullptr;
};
} // namespace

void TestMainWindow::statisticsCommand()
{
    Fixture f;
    TextWindows w(f);
    f.np.places.statisticsLeft = 40 * 15;
    f.np.places.statisticsTop = 30 * 15;
    f.np.places.printLeft = 50 * 15;
    f.np.places.printTop = 60 * 15;
    f.start();
    QCOMPARE(w.statistics.pos(), QPoint(40, 30));
    QCOMPARE(w.print.pos(), QPoint(50, 60));
    QVERIFY(f.item("mnuStatItem")->isEnabled());
    f.window.menus().prepareTabMenu();
    QVERIFY(f.item("mnuPStatItem")->isEnabled());

    // The words typed are counted: the box goes into its sheet first.
    QTest::keyClicks(f.box(), QStringLiteral("ab cd"));
    int words = -1;
    bool busy = false;
    WhenModal(&w.statistics, [&] {
        words = w.statistics.statistics().sheets[0].words;
        busy = !f.item("mnuHideItem")->isEnabled();
        // Another dialog command does nothing while this one is open.
        f.item("mnuPPrintItem")->trigger();
        QVERIFY(!w.print.isVisible());
        QTest::mouseClick(
            w.statistics.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    QTest::keyClick(f.box(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(words, 2);
    QVERIFY(busy);
    QVERIFY(!w.statistics.isVisible());
    QVERIFY(f.item("mnuHideItem")->isEnabled());
    QCOMPARE(f.window.focusWidget(), f.box());
}

void TestMainWindow::printCommand()
{
    Fixture f;
    TextWindows w(f);
    f.start();
    QVERIFY(!f.item("mnuPrintItem")->isEnabled());
    QTest::keyClicks(f.box(), QStringLiteral("Hello world"));
    QVERIFY(f.item("mnuPrintItem")->isEnabled());
    f.window.menus().prepareTabMenu();
    QVERIFY(f.item("mnuPPrintItem")->isEnabled());

    // With text selected the dialog offers and chooses Selected Text.
    f.box()->setSelection(6, 5);
    QVERIFY(f.item("mnuCopyItem")->isEnabled());
    bool selectedChosen = false;
    WhenModal(&w.print, [&] {
        selectedChosen = w.print.range() == PrintRange::SelectedText;
        QTest::mouseClick(
            w.print.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    QTest::keyClick(f.box(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(selectedChosen);
    QVERIFY(!w.print.isVisible());
    QVERIFY(w.printer);
    QCOMPARE(w.printer->lines, QStringList({ "", "", "from: -", "", "world" }));
    QVERIFY(w.printer->ended);

    // Without a selection: the current tab, whole.
    f.box()->setSelection(0, 0);
    PrintRange range = PrintRange::SelectedText;
    WhenModal(&w.print, [&] {
        range = w.print.range();
        QTest::mouseClick(
            w.print.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    f.item("mnuPrintItem")->trigger();
    QCOMPARE(range, PrintRange::CurrentTab);
    QCOMPARE(w.printer->lines, QStringList({ "", "", "-", "", "Hello world" }));
    QCOMPARE(f.window.focusWidget(), f.box());
}

void TestMainWindow::optionsCommands()
{
    Fixture f;
    ToolBarButton *button = f.window.menus().button(ButtonOptions);
    // Before the first activation the main window is busy: nothing opens.
    f.window.showOptions(false);
    QVERIFY(!f.options.isVisible());
    f.start();
    QVERIFY(f.item("mnuOptionsItem")->isEnabled());
    QVERIFY(button->isEnabled());

    // Open: the button pressed, the main window busy, the current text flushed.
    f.box()->setStoredText(QStringLiteral("typed"));
    bool pressed = false, busy = false;
    int page = -1;
    const auto cancelWhenOpen = [&] {
        WhenModal(&f.options, [&] {
            pressed = button->isPressedDown();
            busy = !f.item("mnuHideItem")->isEnabled();
            page = f.options.page();
            f.options.findChild<QPushButton *>(QStringLiteral("cmdQuit"))->click();
        });
    };
    cancelWhenOpen();
    f.item("mnuOptionsItem")->trigger();
    QVERIFY(pressed);
    QVERIFY(busy);
    QCOMPARE(page, int(OptionsDialog::ProgramPage));
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("typed"));
    QVERIFY(!button->isPressedDown());
    QVERIFY(f.item("mnuHideItem")->isEnabled());

    // The tab strip's item opens it on the NotePad Properties page, once.
    f.window.menus().prepareTabMenu();
    QVERIFY(f.item("mnuTabOptionsItem")->isEnabled());
    cancelWhenOpen();
    f.item("mnuTabOptionsItem")->trigger();
    QCOMPARE(page, int(OptionsDialog::NotePadPage));

    // A press on the toolbar button opens it too; its place travels into the NotePad.
    f.options.move(40, 30);
    cancelWhenOpen();
    QTest::mousePress(button, Qt::LeftButton);
    QVERIFY(pressed);
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(page, int(OptionsDialog::NotePadPage)); // the page it was left on
    f.options.show();
    f.options.move(50, 60);
    QTRY_COMPARE(f.np.places.optionsLeft, 50.0 * 15);
    QCOMPARE(f.np.places.optionsTop, 60.0 * 15);
    f.options.hide();
}

void TestMainWindow::optionsOkReachesTheWindow()
{
    Fixture f;
    f.np.sheets[3].setText(QStringLiteral("fourth"));
    f.start();
    f.window.showTab(4);
    QCOMPARE(f.np.currentSheet, 3);
    f.box()->setStoredText(QStringLiteral("fourth, edited"));
    QTabBar *tabs = f.window.sheets().tabStrip()->tabBar();

    // One more sheet, a caption, the current sheet's font and box, toolbar text off,
    // always on top.
    WhenModal(&f.options, [&] {
        OptionsDialog &d = f.options;
        d.findChild<QScrollBar *>(QStringLiteral("vscTabs"))
            ->triggerAction(QAbstractSlider::SliderSingleStepSub);
        f.prompter.inputAnswers.push_back(QStringLiteral("Memo"));
        d.renameSheet(); // the current sheet's line has the focus
        d.findChild<QTabBar *>(QStringLiteral("tabOptions"))->setCurrentIndex(1);
        f.looks.font = FontChoice { QStringLiteral("Liberation Serif"), 14, { true }, 0xFF0000 };
        d.findChild<QPushButton *>(QStringLiteral("cmdFont"))->click();
        d.findChild<QCheckBox *>(QStringLiteral("chkScrollBarX"))->click();
        d.findChild<QCheckBox *>(QStringLiteral("chkToolbarText"))->click();
        d.findChild<QCheckBox *>(QStringLiteral("chkOnTop"))->click();
        d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    f.item("mnuOptionsItem")->trigger();

    QCOMPARE(tabs->count(), 8);
    QCOMPARE(tabs->tabText(3), QStringLiteral("Memo"));
    QCOMPARE(tabs->tabText(7), QStringLiteral("-"));
    QCOMPARE(f.np.sheets[3].text(), QStringLiteral("fourth, edited"));
    QVERIFY(f.saved());
    QVERIFY(!f.np.session.modified);
    QVERIFY(!f.item("mnu2TextItem")->isChecked());
    QVERIFY(f.item("mnuTopItem")->isChecked());
    QVERIFY(f.window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(f.options.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The tab strip was built anew: its first tab is shown.
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(f.np.currentSheet, 0);

    // Back on the changed sheet: its new font, its sideways box, its text.
    f.window.showTab(4);
    QCOMPARE(f.box(), f.window.sheets().box(1));
    QVERIFY(f.box()->isVisible());
    QCOMPARE(f.box()->font().family(), QStringLiteral("Liberation Serif"));
    QVERIFY(f.box()->font().bold());
    QCOMPARE(f.box()->storedText(), QStringLiteral("fourth, edited"));

    // OK without a new number keeps the current sheet and shows its box again.
    f.box()->setStoredText(QStringLiteral("fourth, again"));
    WhenModal(
        &f.options, [&] { f.options.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click(); });
    f.item("mnuOptionsItem")->trigger();
    QCOMPARE(f.np.currentSheet, 3);
    QCOMPARE(tabs->currentIndex(), 3);
    QCOMPARE(f.box()->storedText(), QStringLiteral("fourth, again"));
    QVERIFY(f.item("mnuTopItem")->isChecked());
}

void TestMainWindow::focusOnlyNoticeSaidOnce_data()
{
    // Steps: "menu" is the tab menu's history item; "ok N" and "cancel N"
    // choose history sheet N in the options and close them so.
    QTest::addColumn<bool>("focusOnly");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("tabs"); // the history sheet after each step
    QTest::addColumn<int>("said");
    QTest::newRow("menu turns it on") << true << QStringList { "menu" } << QList<int> { 1 } << 1;
    QTest::newRow("menu on, off, on: said once")
        << true << QStringList { "menu", "menu", "menu" } << QList<int> { 1, 0, 1 } << 1;
    QTest::newRow("options OK turns it on")
        << true << QStringList { "ok 3" } << QList<int> { 3 } << 1;
    QTest::newRow("options Cancel") << true << QStringList { "cancel 3" } << QList<int> { 0 } << 0;
    QTest::newRow("menu, off, then options: said once")
        << true << QStringList { "menu", "menu", "ok 2" } << QList<int> { 1, 0, 2 } << 1;
    QTest::newRow("moved in the options: not turned on")
        << true << QStringList { "menu", "ok 4" } << QList<int> { 1, 4 } << 1;
    QTest::newRow("desktop that gives the clipboard unfocused")
        << false << QStringList { "menu", "menu", "ok 2" } << QList<int> { 1, 0, 2 } << 0;
}

void TestMainWindow::focusOnlyNoticeSaidOnce()
{
    QFETCH(bool, focusOnly);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, tabs);
    QFETCH(int, said);
    Fixture f;
    f.clipboard.focusOnly = focusOnly;
    f.start();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QStringList step = steps[i].split(u' ');
        if (step[0] == u"menu") {
            f.window.menus().prepareTabMenu();
            f.item("mnuCBHistoryItem")->trigger();
        } else {
            const bool ok = step[0] == u"ok";
            const int tab = step[1].toInt();
            WhenModal(&f.options, [&f, ok, tab] {
                f.options.findChild<QComboBox *>(QStringLiteral("cboACBTab"))->setCurrentIndex(tab);
                f.options
                    .findChild<QPushButton *>(
                        ok ? QStringLiteral("cmdOK") : QStringLiteral("cmdQuit"))
                    ->click();
            });
            f.item("mnuOptionsItem")->trigger();
        }
        QCOMPARE(f.np.clipHistory.tab, tabs[i]);
    }
    QCOMPARE(f.prompter.messages.size(), said);
    for (const Message &m : f.prompter.messages) {
        QCOMPARE(m.text, FocusOnlyHistoryText());
        QCOMPARE(m.icon, MessageIcon::Warning);
    }
}

void TestMainWindow::restoreBackupFromTheFileMenu()
{
    Fixture f;
    RestoreDialog restore(f.np, f.store, f.prompter, f.beeper);
    ProgramWindows windows { &f.repeat, &f.about, &f.alarm, &f.summation, &f.help };
    windows.restore = &restore;
    f.window.attachWindows(windows);
    f.np.places.restoreLeft = 40 * 15;
    f.np.places.restoreTop = 30 * 15;
    f.start();
    QCOMPARE(restore.pos(), QPoint(40, 30));
    QAction *item = f.item("mnuRestoreItem");
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    QVERIFY(!item->isEnabled());
    const auto readIni = [&] {
        QFile file(f.store.notePadPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // The first save has no file to keep; the second makes a backup.
    QTest::keyClicks(f.box(), QStringLiteral("good"));
    f.store.saveNotePad();
    QVERIFY(!item->isEnabled());
    f.store.saveNotePad();
    QVERIFY(item->isEnabled());

    // A spoiled sheet, not saved yet: opening saves it into the ring first.
    QTest::keyClicks(f.box(), QStringLiteral(" spoiled"));
    QVERIFY(f.np.session.modified);
    bool busy = false;
    QByteArray savedOnOpening;
    QStringList listed;
    WhenModal(&restore, [&] {
        busy = !f.window.isIdle() && !f.window.menus().button(ButtonHide)->isEnabled();
        savedOnOpening = readIni();
        listed = restore.entries();
        f.prompter.answers = { Answer::Yes };
        restore.findChild<QPushButton *>(QStringLiteral("cmdRestore"))->click();
    });
    item->trigger();
    QVERIFY(busy);
    QVERIFY(savedOnOpening.contains("good spoiled"));
    QCOMPARE(listed.size(), 2);
    QVERIFY(!restore.isVisible());
    QVERIFY(f.window.isIdle());
    QVERIFY(f.item("mnuSaveItem")->isChecked());
    // The main window shows the restored sheet.
    f.window.activationRefresh();
    QCOMPARE(f.box()->storedText(), QStringLiteral("good"));
    QCOMPARE(f.window.focusWidget(), f.box());

    // The next save makes it the NotePad file; the spoiled one is kept in
    // the slot after the restored ring position.
    f.item("mnuSaveItem")->trigger();
    QVERIFY(!f.np.session.modified);
    NotePad saved;
    QVERIFY(ReadNotePad(saved, readIni()).ok);
    QCOMPARE(saved.sheets[0].text(), QStringLiteral("good"));
    QFile kept(NotePadStore::backupPath(f.np.session.appDir, 2));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), savedOnOpening);

    // Without changes the dialog opens without a save; Cancel changes nothing.
    const QByteArray before = readIni();
    WhenModal(&restore, [&] {
        listed = restore.entries();
        restore.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    });
    item->trigger();
    QCOMPARE(listed.size(), 2); // slots 01 and 02
    QCOMPARE(readIni(), before);
    QVERIFY(!f.np.session.modified);

    // While another dialog holds the main window, the command does nothing.
    bool opened = false;
    WhenModal(&restore, [&] {
        opened = true;
        restore.reject();
    });
    f.window.setIdle(false);
    item->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!opened);
    f.window.setIdle(true);

    // Each activation looks for backup files.
    for (int slot = 0; slot < 6; ++slot)
        QFile::remove(NotePadStore::backupPath(f.np.session.appDir, slot));
    f.window.activationRefresh();
    QVERIFY(!item->isEnabled());
    QFile stray(f.np.session.appDir + QStringLiteral("Brevix.ini.Backup-77.log"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    f.window.activationRefresh();
    QVERIFY(item->isEnabled());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
