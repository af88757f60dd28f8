// The commands that open the dialogs: the alarm editor, statistics, print,
// options, the history notice and the restore dialog.
#include "fakeprintdevice.h"
#include "mainwindowfixture.h"

#include "backups/restoredialog.h"
#include "cliphistory/focusnotice.h"
#include "mainwindow/dialogcommands.h"
#include "mainwindow/menus.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/tabstrip.h"
#include "mainwindow/toolbarbutton.h"
#include "notepad/alarm.h"
#include "notepad/notepadfile.h"
#include "scheduler/alarmeditor.h"
#include "texttools/printdialog.h"
#include "texttools/statisticswindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace brevix;
using namespace brevix::test;

namespace
{

using Fixture = MainWindowFixture;

} // namespace

class TestDialogCommands : public QObject
{
    Q_OBJECT
private slots:
    void alarmMadeInTheEditorRings();
    void statisticsCommand();
    void printCommand();
    void optionsCommands();
    void optionsOkReachesTheWindow();
    void focusOnlyNoticeSaidOnce_data();
    void focusOnlyNoticeSaidOnce();
    void restoreBackupFromTheFileMenu();
};

void TestDialogCommands::alarmMadeInTheEditorRings()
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
    AlarmEditor *first = f.window.dialogs().alarmEditor();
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

void TestDialogCommands::statisticsCommand()
{
    Fixture f;
    TextWindows w(f);
    f.np.places.statisticsLeft = 40;
    f.np.places.statisticsTop = 30;
    f.np.places.printLeft = 50;
    f.np.places.printTop = 60;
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

void TestDialogCommands::printCommand()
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

void TestDialogCommands::optionsCommands()
{
    Fixture f;
    ToolBarButton *button = f.window.menus().button(ButtonOptions);
    // Before the first activation the main window is busy: nothing opens.
    f.window.dialogs().showOptions(false);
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
    QTRY_COMPARE(f.np.places.optionsLeft, 50.0);
    QCOMPARE(f.np.places.optionsTop, 60.0);
    f.options.hide();
}

void TestDialogCommands::optionsOkReachesTheWindow()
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

void TestDialogCommands::focusOnlyNoticeSaidOnce_data()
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

void TestDialogCommands::focusOnlyNoticeSaidOnce()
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

void TestDialogCommands::restoreBackupFromTheFileMenu()
{
    Fixture f;
    RestoreDialog restore(f.np, f.store, f.prompter, f.beeper);
    ProgramWindows windows { &f.repeat, &f.about, &f.alarm, &f.summation, &f.help };
    windows.restore = &restore;
    f.window.attachWindows(windows);
    f.np.places.restoreLeft = 40;
    f.np.places.restoreTop = 30;
    f.start();
    QCOMPARE(restore.pos(), QPoint(40, 30));
    QAction *item = f.item("mnuRestoreItem");
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    QVERIFY(!item->isEnabled());
    const auto readIni = [&] {
        QFile file(f.store.notePadPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // The first save has no file to keep; the second, of a change, makes a backup.
    QTest::keyClicks(f.box(), QStringLiteral("goo"));
    f.store.saveNotePad();
    QVERIFY(!item->isEnabled());
    QTest::keyClicks(f.box(), QStringLiteral("d"));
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
    // the slot after the newest backup, the restored one's.
    f.item("mnuSaveItem")->trigger();
    QVERIFY(!f.np.session.modified);
    NotePad saved;
    QVERIFY(ReadNotePad(saved, readIni()).ok);
    QCOMPARE(saved.sheets[0].text(), QStringLiteral("good"));
    QFile kept(NotePadStore::backupPath(f.np.session.appDir, 3));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), savedOnOpening);

    // Without changes the dialog opens without a save; Cancel changes nothing.
    const QByteArray before = readIni();
    WhenModal(&restore, [&] {
        listed = restore.entries();
        restore.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    });
    item->trigger();
    QCOMPARE(listed.size(), 3); // slots 01, 02 and 03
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

QTEST_MAIN(TestDialogCommands)
#include "tst_dialogcommands.moc"
