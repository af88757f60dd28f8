/*
 * Drives the options dialog as a user would and checks what it shows, what it asks and what it
 * leaves in the NotePad. A fixture joins a NotePad of defaults, its store in a temporary folder,
 * and fakes for the prompts, the beeps, the font and colour dialogs and the main window. Tests set
 * values first and then show the dialog, since showing it is what loads them. Changes go to the
 * dialog's own copy and reach the NotePad on OK, so tests look at the copy before OK and at the
 * NotePad after it. Only one test opens the real Qt font and colour dialogs.
 */
#include "fakes.h"

#include "notepad/notepadfile.h"
#include "notepad/startup.h"
#include "notepad/storage.h"
#include "options/optionsdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <deque>

using namespace brevix;
using namespace brevix::test;

namespace
{

// Records what OK and the defaults ask of the main window, and whether the
// NotePad was saved by then.
struct FakeHost : OptionsHost {
    // Taking the request also clears it, so one request switches the page for one opening of the
    // dialog.
    bool takeNotePadPageRequest() override { return std::exchange(notePadPage, false); }
    void applyTabs(bool rebuilt) override
    {
        // The two texts tell a rebuilt tab strip, as after a change in the number of sheets, from
        // one that was merely refreshed.
        calls << (rebuilt ? QStringLiteral("tabs rebuilt") : QStringLiteral("tabs"));
    }
    void applyToolBarFlags() override { calls << QStringLiteral("toolbar"); }
    void applyAlwaysOnTop(bool on) override { calls << QStringLiteral("on top %1").arg(on); }
    void showCurrentSheet() override
    {
        calls << QStringLiteral("sheet");
        // Looks for the file at the moment of the call. The dialog must save after this step, so
        // the tests expect false even when the file exists later.
        savedBeforeSheet = QFile::exists(path);
    }
    bool notePadPage = false;
    QStringList calls;
    QString path;
    bool savedBeforeSheet = false;
};

// Stands in for the modal font and colour dialogs: it notes the title and start value it was given
// and returns the prepared answer, or none, which means Cancel.
struct FakeLookDialogs : LookDialogs {
    std::optional<Colour> chooseColour(QWidget *, Colour start, const QString &title) override
    {
        colourAsked << qMakePair(title, start);
        // The answer is used up by one call. A second click without a new answer is therefore a
        // cancelled dialog.
        return std::exchange(colour, std::nullopt);
    }
    std::optional<FontChoice> chooseFont(
        QWidget *, const FontChoice &start, const QString &title) override
    {
        fontAsked << qMakePair(title, start);
        return std::exchange(font, std::nullopt);
    }
    QList<QPair<QString, Colour>> colourAsked;
    QList<QPair<QString, FontChoice>> fontAsked;
    std::optional<Colour> colour;
    std::optional<FontChoice> font;
};

// The dialog over a NotePad of defaults (7 empty sheets) stored in a folder of its own.
struct Fixture {
    // The program folder is set before the path is asked for, so FakeHost looks where the store
    // writes. The modified flag is cleared after the defaults are applied, so the tests start from
    // an unmodified NotePad.
    Fixture()
        : store(np, prompter, clock, screen)
        , dialog(np, store, prompter, beeper, looks, &host)
    {
        store.setProgramDir(dir.path());
        // Points the log-in entry into the temporary folder, so that pressing OK does not touch
        // the real session of whoever runs the tests.
        dialog.setAutostartEntry(logIn());
        store.applyDefaults(true);
        np.session.modified = false;
        host.path = store.notePadPath();
    }

    // A wrong name or type ends the run at once with that name in the message, so callers can use
    // the result without a null check.
    template <typename T> T *find(const char *name) const
    {
        T *w = dialog.findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    QListWidget *list() const { return find<QListWidget>("lstTabs"); }
    QScrollBar *sheetsBar() const { return find<QScrollBar>("vscTabs"); }
    // Reads the lines of a list or a combo box, whichever has the name. An unknown name gives an
    // empty list rather than an abort.
    QStringList lines(const char *name) const
    {
        QStringList out;
        if (auto *l = dialog.findChild<QListWidget *>(QLatin1String(name)))
            for (int i = 0; i < l->count(); ++i)
                out << l->item(i)->text();
        if (auto *c = dialog.findChild<QComboBox *>(QLatin1String(name)))
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        return out;
    }
    // One step of the sheets' scroll bar per sheet, as its arrows give them.
    void stepSheets(int delta)
    {
        // The bar runs against the count, with value 65 minus sheets: going from 7 to 8 sheets
        // moves it from 58 to 57, hence Sub for a positive delta. Single actions matter because a
        // step can raise a question or be refused.
        for (int i = 0; i < std::abs(delta); ++i)
            sheetsBar()->triggerAction(delta > 0 ? QAbstractSlider::SliderSingleStepSub
                                                 : QAbstractSlider::SliderSingleStepAdd);
    }
    void select(const QList<int> &rows, int focused)
    {
        // Rows must exist in the list, as item() returns null beyond its end.
        QListWidget *l = list();
        l->clearSelection();
        for (int r : rows)
            l->item(r)->setSelected(true);
        // NoUpdate moves the focus line without touching the selection just made; a plain
        // setCurrentRow would select that row and drop the others.
        l->setCurrentRow(focused, QItemSelectionModel::NoUpdate);
    }
    void showPage(int page) { find<QTabBar>("tabOptions")->setCurrentIndex(page); }
    void ok() { find<QPushButton>("cmdOK")->click(); }
    // The bytes the NotePad would be saved as, made without writing a file. Comparing them before
    // and after shows whether anything that is stored has changed.
    QByteArray file() const { return SerializeNotePad(np, store.programDir()); }
    // Builds a new entry on the same two paths at each call, so a test reads the state from the
    // folder and not from the dialog's object.
    AutostartEntry logIn() const
    {
        return AutostartEntry(
            dir.filePath(QStringLiteral("autostart")), dir.filePath(QStringLiteral("Brevix")));
    }

    // Members are built in this order and destroyed in reverse. The store and the dialog are
    // handed the objects above them, so these must come first, with the dialog last.
    QTemporaryDir dir;
    NotePad np;
    FakePrompter prompter;
    FakeClock clock;
    FakeBeeper beeper;
    FakeScreen screen;
    NotePadStore store;
    FakeHost host;
    FakeLookDialogs looks;
    OptionsDialog dialog;
};

// The expected yes-or-no warning. Messages are compared whole, so icon, buttons and the final
// Answer::No must match as well as the text.
Message Question(const QString &text)
{
    return { text, QStringLiteral("Brevix - Warning!"), MessageIcon::Question,
        MessageButtons::YesNo, Answer::No };
}

// The expected notice that offers just OK and so leaves the user no choice.
Message Information(const QString &text)
{
    return { text, QStringLiteral("Brevix - Warning!"), MessageIcon::Information,
        MessageButtons::Ok, Answer::Ok };
}

} // namespace

class TestOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void controlsAndCaptions();
    void activationTakesTheNotePad();
    void sheetNumberLimits();
    void loweringSheets_data();
    void loweringSheets();
    void clickOnTheArrowIsOneStep_data();
    void clickOnTheArrowIsOneStep();
    void droppedHistoryAndStartingTab();
    void addedSheetLooksLikeTheCurrentOne();
    void commonLookOfTwoSheets();
    void colourDialogs();
    void tabsFont();
    void logInEntry_data();
    void logInEntry();
    void rename_data();
    void rename();
    void keysAndFocus();
    void separatorBoxOfTheHistorySheet();
    void maxLengthOnOk_data();
    void maxLengthOnOk();
    void backupsTenToThree();
    void okAppliesEverySetting();
    void cancelLeavesTheNotePad();
    void restoreDefaults_data();
    void restoreDefaults();
    void pagesAndSelectAll();
    void toolBarBottomNeedsPictureOrText();
    void qtFontDialog();
    void tabOrder();
};

void TestOptionsDialog::controlsAndCaptions()
{
    Fixture f;
    QCOMPARE(f.dialog.objectName(), QStringLiteral("frmOpzioni"));
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Brevix - Customize Options of Brevix"));
    // A tool window without close, minimise or maximise buttons: the hints are checked one by one
    // because a window type alone does not settle them.
    QVERIFY(f.dialog.windowFlags().testFlag(Qt::Tool));
    QVERIFY(!f.dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!f.dialog.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    QVERIFY(f.dialog.isModal());
    auto *pages = f.find<QTabBar>("tabOptions");
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(0), QStringLiteral("&Program Settings"));
    QCOMPARE(pages->tabText(1), QStringLiteral("&NotePad Properties"));
    QCOMPARE(pages->tabText(2), QStringLiteral("ClipBoard &History"));

    // Pairs of object name and exact caption, with the ampersand before the access key. A changed
    // key or wording has to be changed here too.
    const QList<QPair<const char *, const char *>> captions = {
        { "lblTabsNumber", "Number of &Sheets:" },
        { "lblTabsName", "Show Properties of the &Tab(s):" },
        { "lblDoubleClick", "(Double Click to Rename)" },
        { "cmdSelect", "Select &All" },
        { "optCloseHide", "Windows Close Buttons Perform \"Hi&de Brevix\"." },
        { "optCloseExit", "Windows Close Buttons Perform \"&Exit from Brevix\"." },
        { "chkConferma", "Confirm \"Exit &from Brevix\"." },
        { "lblStart", "Start with the Ta&b N.:" },
        { "lblRebuild", "Rebuild System Tray Icon E&very:" },
        { "lblBackup", "Number of Bac&kups:" },
        { "chkToolbarBottom", "Put the ToolBar at the Botto&m of the Window." },
        { "chkToolbarPicture", "Show Button Pict&ure." },
        { "chkToolbarText", "Show Button Te&xt." },
        { "chkOnTop", "Al&ways on Top." },
        { "chkScrollBarX", "Horizontal ScrollBar (Unlimited Lines, NO &WordWrap)." },
        { "cmdBackColour", "Bac&kColor..." },
        { "cmdFont", "&Font..." },
        { "cmdFontColor", "FontColo&r..." },
        { "cmdTabsFont", "Ta&bs Font..." },
        { "chkSortCase", "&Distinguish Upper and Lower Case while Sorting." },
        { "lblTabs", "Store in the Ta&b:" },
        { "lblDivide", "Separate &Entries with:" },
        { "lblMax", "&Max Length in Strokes (0 = NO Limits):" },
        { "chkSuona", "Soun&d When an Entry Is Added." },
        { "chkClear", "Clea&r ClipBoard History on Startup." },
        { "chkBottom", "Add Ne&w Entries at the Bottom of the History." },
        { "cmdDefault", "&Restore Default Settings" },
        { "cmdOK", "&OK" },
        { "cmdQuit", "&Cancel" },
    };
    for (const auto &[name, text] : captions) {
        QWidget *w = f.dialog.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(w, name);
        // A name that is not a label is taken for a button of some kind, so the table may hold
        // nothing else.
        const QString shown = qobject_cast<QLabel *>(w)
            ? qobject_cast<QLabel *>(w)->text()
            : qobject_cast<QAbstractButton *>(w)->text();
        QCOMPARE(shown, QString::fromUtf8(text));
        // Every label with an access key leads to its control.
        if (auto *l = qobject_cast<QLabel *>(w); l && shown.contains(u'&'))
            QVERIFY2(l->buddy(), name);
    }
    QVERIFY(f.find<QPushButton>("cmdOK")->isDefault());
    QCOMPARE(f.lines("cboRebuild"), RebuildTrayIconLines());
    QVERIFY(f.find<QLineEdit>("txtTabs")->isReadOnly());
    QVERIFY(f.find<QLineEdit>("txtBackup")->isReadOnly());
    QCOMPARE(f.find<QLineEdit>("txtMax")->maxLength(), 5);
    QCOMPARE(f.list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The three sample boxes hold the start-up's sample text, read-only.
    const QString sample = SampleText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The sample was turned to plain line feeds above because toPlainText returns those, while the
    // stored text uses carriage return and line feed.
    QVERIFY2(sample.contains(QStringLiteral(" - Notes Manager/Scheduler (Linux).\n")),
        qPrintable(sample));
    for (int i = 0; i < 3; ++i) {
        auto *box = f.find<QPlainTextEdit>(qPrintable(QStringLiteral("txtEsempio%1").arg(i)));
        QCOMPARE(box->toPlainText(), sample);
        QVERIFY(box->isReadOnly());
    }
    // The three boxes differ in how they scroll: 0 wraps its lines, 1 does not, and 2, used for
    // mixed selections, has no vertical bar.
    QCOMPARE(f.find<QPlainTextEdit>("txtEsempio0")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(f.find<QPlainTextEdit>("txtEsempio1")->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(
        f.find<QPlainTextEdit>("txtEsempio2")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestOptionsDialog::activationTakesTheNotePad()
{
    Fixture f;
    // The values differ from the defaults where it matters, so a control that was never loaded
    // would show the wrong one.
    f.np.settings.numberOfSheets = 3;
    f.np.sheets[0].caption = QStringLiteral("Memo");
    f.np.sheets[2].caption = QStringLiteral("Work");
    f.np.currentSheet = 2;
    f.np.settings.startingTab = 1;
    f.np.settings.closeHides = false;
    f.np.settings.confirmExit = false;
    f.np.settings.rebuildTrayIcon = 30;
    f.np.settings.numberOfBackups = 0;
    f.np.settings.alwaysOnTop = true;
    f.np.clipHistory.tab = 3;
    f.np.clipHistory.maxLength = 500;
    f.np.clipHistory.separator = QStringLiteral("\r\n==\r\n");
    f.np.clipHistory.sound = false;
    f.np.clipHistory.bottom = true;
    f.dialog.show();

    // A line is the sheet's number in two digits, a bracket, two spaces and the caption. The
    // second sheet was given none and shows the default dash.
    const QStringList sheets
        = { QStringLiteral("01)  Memo"), QStringLiteral("02)  -"), QStringLiteral("03)  Work") };
    QCOMPARE(f.lines("lstTabs"), sheets);
    // Both combo boxes have an extra first line, so index 0 means none and index n is sheet n.
    // That is why tab 3 below is index 3, while the list's row for the same sheet is 2.
    QCOMPARE(f.lines("cboACBTab"), QStringList { QStringLiteral("       [Disabled]") } + sheets);
    QCOMPARE(
        f.lines("cboStart"), QStringList { QStringLiteral("       [The Latest Tab]") } + sheets);
    QCOMPARE(f.list()->currentRow(), 2);
    QCOMPARE(f.dialog.selectedSheets(), QList<int> { 2 });
    QCOMPARE(f.find<QComboBox>("cboACBTab")->currentIndex(), 3);
    QCOMPARE(f.find<QComboBox>("cboStart")->currentIndex(), 1);
    QCOMPARE(f.find<QLineEdit>("txtTabs")->text(), QStringLiteral("03"));
    // 65 less the 3 sheets.
    QCOMPARE(f.sheetsBar()->value(), 62);
    QVERIFY(f.find<QRadioButton>("optCloseExit")->isChecked());
    QVERIFY(!f.find<QCheckBox>("chkConferma")->isChecked());
    QCOMPARE(f.find<QComboBox>("cboRebuild")->currentText(), QStringLiteral("     Half-Hour"));
    QCOMPARE(f.find<QLineEdit>("txtBackup")->text(), QStringLiteral("00"));
    // This bar runs backwards too: no backups is its far end, 100, and one more backup is one less
    // on the bar.
    QCOMPARE(f.find<QScrollBar>("vscBackup")->value(), 100);
    QVERIFY(f.find<QCheckBox>("chkOnTop")->isChecked());
    QCOMPARE(f.find<QLineEdit>("txtMax")->text(), QStringLiteral("500"));
    // The separator is stored with carriage returns and shown without them. Both boxes get the
    // text, though one at a time is on view.
    QCOMPARE(f.find<QPlainTextEdit>("txtDivide0")->toPlainText(), QStringLiteral("\n==\n"));
    QCOMPARE(f.find<QPlainTextEdit>("txtDivide1")->toPlainText(), QStringLiteral("\n==\n"));
    QVERIFY(!f.find<QCheckBox>("chkSuona")->isChecked());
    QVERIFY(f.find<QCheckBox>("chkBottom")->isChecked());
    QVERIFY(f.find<QLineEdit>("txtMax")->isEnabled());

    // History off: its controls are disabled.
    f.dialog.hide();
    // The dialog reads the NotePad when it is shown, so it has to be hidden and shown again to
    // take in this change.
    f.np.clipHistory.tab = 0;
    f.dialog.show();
    for (const char *name : { "lblMax", "txtMax", "lblDivide", "txtDivide0", "txtDivide1",
             "chkBottom", "chkSuona", "chkClear" })
        QVERIFY2(!f.find<QWidget>(name)->isEnabled(), name);
    // The choice of sheet must stay usable, or the history could not be switched on again from
    // here.
    QVERIFY(f.find<QLabel>("lblTabs")->isEnabled());
}

void TestOptionsDialog::sheetNumberLimits()
{
    Fixture f;
    f.np.settings.numberOfSheets = 64;
    f.dialog.show();
    // 64 sheets is the upper limit: the step is ignored and the count and the number box stay as
    // they were.
    f.stepSheets(+1);
    QCOMPARE(f.dialog.sheetCount(), 64);
    QCOMPARE(f.find<QLineEdit>("txtTabs")->text(), QStringLiteral("64"));

    f.dialog.hide();
    f.np.settings.numberOfSheets = 1;
    f.np.currentSheet = 0;
    f.dialog.show();
    // The lower limit is one sheet, so this step changes nothing either.
    f.stepSheets(-1);
    QCOMPARE(f.dialog.sheetCount(), 1);
    QCOMPARE(f.find<QLineEdit>("txtTabs")->text(), QStringLiteral("01"));
    f.stepSheets(+1);
    QCOMPARE(
        f.lines("lstTabs"), (QStringList { QStringLiteral("01)  -"), QStringLiteral("02)  -") }));
    // Two sheets and the line for the latest tab.
    QCOMPARE(f.lines("cboStart").size(), 3);
}

void TestOptionsDialog::loweringSheets_data()
{
    QTest::addColumn<QString>("sixth");
    QTest::addColumn<std::optional<Answer>>("answer");
    QTest::addColumn<int>("count");
    // An absent answer means that no question may come up at all. Both steps go through, from 7
    // sheets to 5.
    QTest::newRow("over two empty sheets") << QString() << std::optional<Answer>() << 5;
    // The first step drops the empty seventh sheet and the second is refused, so the count stops
    // at 6.
    QTest::newRow("sixth kept") << QStringLiteral("notes") << std::optional(Answer::No) << 6;
    QTest::newRow("sixth deleted") << QStringLiteral("notes") << std::optional(Answer::Yes) << 5;
}

void TestOptionsDialog::loweringSheets()
{
    QFETCH(QString, sixth);
    QFETCH(std::optional<Answer>, answer);
    QFETCH(int, count);
    Fixture f;
    f.np.sheets[5].setText(sixth);
    f.np.sheets[5].caption = QStringLiteral("Memo");
    f.np.sheets[6].setText(QString()); // the seventh is empty
    // One answer is enough because only the sixth sheet holds text. In the row without text
    // nothing is queued and the message list must stay empty.
    if (answer)
        f.prompter.answers.push_back(*answer);
    f.dialog.show();
    f.stepSheets(-2);

    QCOMPARE(f.dialog.sheetCount(), count);
    // One more line than there are sheets, for the first entry that stands for no sheet.
    QCOMPARE(f.lines("cboACBTab").size(), count + 1);
    QCOMPARE(f.lines("cboStart").size(), count + 1);
    QCOMPARE(f.find<QLineEdit>("txtTabs")->text(), TwoDigits(count));
    // A refused step must also put the bar back. With the sixth sheet kept the bar has to read 59,
    // not the 60 it was stepped to.
    QCOMPARE(f.sheetsBar()->value(), 65 - count);
    if (answer)
        QCOMPARE(f.prompter.messages,
            QList<Message> { Question(QStringLiteral("The 6-th Tab (Memo) Is NOT Empty.\r\n\r\n"
                                                     "Do You Want to Delete It?")) });
    else
        QVERIFY(f.prompter.messages.isEmpty());
    // The focus line was among the dropped ones: the last line has it.
    QVERIFY(f.list()->currentRow() >= 0);
}

void TestOptionsDialog::clickOnTheArrowIsOneStep_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("count");
    // A refusal leaves 7 and a consent gives 6. A result of 5 would mean that one click had
    // counted twice.
    QTest::newRow("kept") << Answer::No << 7;
    QTest::newRow("deleted") << Answer::Yes << 6;
}

// A left click on the lower arrow while the last sheets hold text: one
// question, one step, whatever the arrow's auto-repeat would do meanwhile.
void TestOptionsDialog::clickOnTheArrowIsOneStep()
{
    QFETCH(Answer, answer);
    QFETCH(int, count);
    Fixture f;
    // Gives sheets 2 to 7 the names S2 to S7, so the question's text shows which sheet it is
    // about.
    for (int i = 1; i < 7; ++i)
        f.np.sheets[size_t(i)].caption = QStringLiteral("S%1").arg(i + 1);
    f.np.sheets[5].setText(QStringLiteral("six"));
    f.np.sheets[6].setText(QStringLiteral("seven"));
    // More answers than needed: should further questions come, they are answered and show up in
    // the list of texts compared below.
    f.prompter.answers = { answer, answer, answer, answer };
    QScrollBar *bar = f.sheetsBar();
    QList<int> stepsWhileAsked;
    // Called while the question is open. It runs an event loop for 700 ms and counts the bar's
    // moves in that time, giving a held arrow the chance to repeat.
    f.prompter.whileShown = [&] {
        // The question stands open longer than the arrow's repeat delay.
        QSignalSpy steps(bar, &QScrollBar::valueChanged);
        QEventLoop reading;
        QTimer::singleShot(700, &reading, &QEventLoop::quit);
        reading.exec();
        stepsWhileAsked << int(steps.size());
    };
    f.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));

    // Describes the bar to its style in order to learn where the arrow lies. The bar's own
    // initStyleOption is protected, so the fields are filled in by hand.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.singleStep = option.pageStep = 1;
    option.subControls = QStyle::SC_All;
    const QPoint arrow
        = bar->style()
              ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar)
              .center();
    // The lower arrow adds to the bar's value and so takes a sheet away.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, arrow);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, arrow);
    QCoreApplication::processEvents();

    QCOMPARE(f.prompter.texts(),
        QStringList { QStringLiteral("The 7-th Tab (S7) Is NOT Empty.\r\n\r\n"
                                     "Do You Want to Delete It?") });
    // One entry means one question, and its 0 means that the bar did not move while that question
    // was open.
    QCOMPARE(stepsWhileAsked, QList { 0 });
    QCOMPARE(f.dialog.sheetCount(), count);
    // 58 when the sheet was kept, 59 when it was deleted.
    QCOMPARE(bar->value(), 65 - count);
}

void TestOptionsDialog::droppedHistoryAndStartingTab()
{
    Fixture f;
    // History and starting tab both sit on the seventh sheet, which is empty. Dropping it thus
    // asks nothing about its text but gives two notices, the history first.
    f.np.clipHistory.tab = 7;
    f.np.settings.startingTab = 7;
    f.np.currentSheet = 6;
    f.dialog.show();
    f.showPage(OptionsDialog::HistoryPage);
    f.stepSheets(-1);
    QCOMPARE(f.prompter.messages,
        (QList<Message> { Information(QStringLiteral("This Will Disable the ClipBoard History.")),
            Information(QStringLiteral("This Will Reset the Starting Tab.")) }));
    QCOMPARE(f.find<QComboBox>("cboACBTab")->currentIndex(), 0);
    QCOMPARE(f.find<QComboBox>("cboStart")->currentIndex(), 0);
    // Losing its sheet switches the history off, and with it the controls that depend on it.
    QVERIFY(!f.find<QLineEdit>("txtMax")->isEnabled());
    // The focus was on the dropped row 6 and moves to the new last row.
    QCOMPARE(f.list()->currentRow(), 5);

    // A sheet that is neither asks nothing more.
    f.stepSheets(-1);
    // Still the two notices from the first step.
    QCOMPARE(f.prompter.messages.size(), 2);
    f.ok();
    QCOMPARE(f.np.clipHistory.tab, 0);
    QCOMPARE(f.np.settings.startingTab, 0);
    QCOMPARE(f.np.settings.numberOfSheets, 5);
    // The current sheet was index 6. With five sheets left, the highest index is 4, and OK must
    // not leave it pointing beyond them.
    QCOMPARE(f.np.currentSheet, 4);
}

void TestOptionsDialog::addedSheetLooksLikeTheCurrentOne()
{
    Fixture f;
    Sheet &current = f.np.sheets[2];
    current.look.fontName = QStringLiteral("Liberation Serif");
    current.look.fontSize = 14;
    current.look.backColor = 0x00FFFF;
    current.look.scrollBarX = 1;
    current.sortCases = true;
    f.np.currentSheet = 2;
    // The NotePad holds sheets beyond the seven in use. This one still has an old caption, which
    // must not come back when the sheet is added.
    f.np.sheets[7].caption = QStringLiteral("Old");
    f.np.sheets[7].setText(QStringLiteral("kept in memory"));
    f.dialog.show();
    f.stepSheets(+1);
    // The new line shows a dash and not "Old", in the list as well as in the combo boxes.
    QCOMPARE(f.lines("lstTabs").last(), QStringLiteral("08)  -"));
    QCOMPARE(f.lines("cboACBTab").last(), QStringLiteral("08)  -"));
    f.ok();

    QCOMPARE(f.np.settings.numberOfSheets, 8);
    const Sheet &added = f.np.sheets[7];
    // Look and sort setting come from the current sheet, here index 2, but the caption does not.
    QCOMPARE(added.caption, QStringLiteral("-"));
    QCOMPARE(added.look.fontName, current.look.fontName);
    QCOMPARE(added.look.fontSize, 14.0f);
    QCOMPARE(added.look.backColor, Colour(0x00FFFF));
    QCOMPARE(added.look.scrollBarX, 1);
    QVERIFY(added.sortCases);
    // The number of sheets changed, so the tab strip has to be rebuilt and not just refreshed.
    QCOMPARE(f.host.calls.first(), QStringLiteral("tabs rebuilt"));
    QVERIFY(!f.dialog.isVisible());
}

void TestOptionsDialog::commonLookOfTwoSheets()
{
    Fixture f;
    // The two sheets share the size 12 and differ in font name, scroll bar and sorting, so each of
    // those has a mixed value to show.
    f.np.sheets[0].look.fontName = QStringLiteral("Liberation Serif");
    f.np.sheets[0].look.fontSize = 12;
    f.np.sheets[1].look.fontName = QStringLiteral("Liberation Mono");
    f.np.sheets[1].look.fontSize = 12;
    f.np.sheets[1].look.scrollBarX = 1;
    f.np.sheets[1].sortCases = true;
    f.dialog.show();
    f.showPage(OptionsDialog::NotePadPage);
    // Both rows are selected and the focus is on the second, whose values are the ones shown where
    // a control can hold just one.
    f.select({ 0, 1 }, 1);

    // The font of the focused sheet, the boxes grey, the sample for mixed selections.
    auto *bar = f.find<QCheckBox>("chkScrollBarX");
    QCOMPARE(bar->checkState(), Qt::PartiallyChecked);
    QCOMPARE(f.find<QCheckBox>("chkSortCase")->checkState(), Qt::PartiallyChecked);
    QCOMPARE(f.dialog.shownSample(), 2);
    auto *sample = f.find<QPlainTextEdit>("txtEsempio2");
    // Visibility is asked relative to the dialog, so the answer depends on which sample was chosen
    // and not on the state of the window itself.
    QVERIFY(sample->isVisibleTo(&f.dialog));
    QVERIFY(!f.find<QPlainTextEdit>("txtEsempio0")->isVisibleTo(&f.dialog));
    QCOMPARE(sample->font().family(), QStringLiteral("Liberation Mono"));
    QCOMPARE(sample->font().pointSizeF(), 12.0);

    // A chosen font goes to both; the dialog starts from the focused sheet's.
    f.looks.font = FontChoice { QStringLiteral("Liberation Sans"), 20, { true, false, true, false },
        0x0000FF };
    // Without a queued answer this click would count as cancelled, which is why the font was set
    // just before.
    f.find<QPushButton>("cmdFont")->click();
    QCOMPARE(f.looks.fontAsked.size(), 1);
    QCOMPARE(f.looks.fontAsked[0].first,
        QStringLiteral("Brevix - Change Modifiable Options of Brevix - Font"));
    // The start value is the focused sheet's font, not that of the first selected row.
    QCOMPARE(f.looks.fontAsked[0].second.name, QStringLiteral("Liberation Mono"));
    // The choice is in the dialog's copy of both sheets by now, effects and colour included, while
    // the NotePad still has the old ones.
    for (int i : { 0, 1 }) {
        const SheetLook &look = f.dialog.copy().sheets[size_t(i)].look;
        QCOMPARE(look.fontName, QStringLiteral("Liberation Sans"));
        QCOMPARE(look.fontSize, 20.0f);
        QCOMPARE(look.effects, (FontEffects { true, false, true, false }));
        QCOMPARE(look.fontColor, Colour(0x0000FF));
    }
    QCOMPARE(sample->font().family(), QStringLiteral("Liberation Sans"));
    QVERIFY(sample->font().strikeOut());
    QCOMPARE(f.np.sheets[0].look.fontName, QStringLiteral("Liberation Serif")); // not before OK

    // A click on the grey box sets it for both, and shows the sideways sample.
    bar->click();
    QCOMPARE(bar->checkState(), Qt::Checked);
    // With the box set for both, the selection is no longer mixed, so sample 1, which does not
    // wrap, replaces sample 2.
    QCOMPARE(f.dialog.shownSample(), 1);
    QCOMPARE(f.dialog.copy().sheets[0].look.scrollBarX, 1);
    f.find<QCheckBox>("chkSortCase")->click();
    QVERIFY(f.dialog.copy().sheets[0].sortCases);
    // Sheet 0 alone had no sideways bar at the start. A ticked box here proves that the click
    // reached it as well as the focused sheet.
    f.select({ 0 }, 0);
    QCOMPARE(bar->checkState(), Qt::Checked);
    QCOMPARE(f.dialog.shownSample(), 1);

    f.ok();
    QCOMPARE(f.np.sheets[0].look.fontName, QStringLiteral("Liberation Sans"));
    QCOMPARE(f.np.sheets[0].look.scrollBarX, 1);
    // Sheet 2 was not selected and keeps the default font.
    QCOMPARE(f.np.sheets[2].look.fontName, QStringLiteral("Courier New"));
}

void TestOptionsDialog::colourDialogs()
{
    Fixture f;
    f.np.sheets[1].look.backColor = 0x112233;
    f.dialog.show();
    f.showPage(OptionsDialog::NotePadPage);
    // Sheets 1 and 3 have different back colours, and the focus on 1 decides which of them the
    // dialog starts from.
    f.select({ 1, 3 }, 1);

    // Cancelled: nothing changes.
    f.find<QPushButton>("cmdBackColour")->click();
    QCOMPARE(f.looks.colourAsked.last(),
        qMakePair(QStringLiteral("Brevix - Change Modifiable Options of Brevix - BackColor"),
            Colour(0x112233)));
    // Sheet 3 keeps the default: merely opening the dialog must not spread the focused sheet's
    // colour over the selection.
    QCOMPARE(f.dialog.copy().sheets[3].look.backColor, SystemWindowBackground);

    f.looks.colour = 0x445566;
    f.find<QPushButton>("cmdBackColour")->click();
    QCOMPARE(f.dialog.copy().sheets[1].look.backColor, Colour(0x445566));
    QCOMPARE(f.dialog.copy().sheets[3].look.backColor, Colour(0x445566));
    // Outside the selection, so unchanged.
    QCOMPARE(f.dialog.copy().sheets[0].look.backColor, SystemWindowBackground);
    // A colour keeps red in its lowest byte: 0x445566 is red 0x66, green 0x55 and blue 0x44, the
    // reverse of the order QColor takes.
    QCOMPARE(f.find<QPlainTextEdit>("txtEsempio0")->palette().color(QPalette::Base),
        QColor(0x66, 0x55, 0x44));

    f.looks.colour = 0x0000FF;
    f.find<QPushButton>("cmdFontColor")->click();
    // No font colour was set on the sheet, so the dialog starts from the system's text colour.
    QCOMPARE(f.looks.colourAsked.last(),
        qMakePair(QStringLiteral("Brevix - Change Modifiable Options of Brevix - FontColor"),
            SystemWindowText));
    QCOMPARE(f.dialog.copy().sheets[3].look.fontColor, Colour(0x0000FF));
    // 0x0000FF is pure red in this byte order.
    QCOMPARE(
        f.find<QPlainTextEdit>("txtEsempio0")->palette().color(QPalette::Text), QColor(Qt::red));
}

void TestOptionsDialog::tabsFont()
{
    Fixture f;
    f.dialog.show();
    // The font dialog also returns a colour. It is set to something unusual here so that the last
    // check can tell that it went nowhere.
    f.looks.font = FontChoice { QStringLiteral("Liberation Sans"), 10.5,
        { false, true, false, true }, 0x00FF00 };
    f.find<QPushButton>("cmdTabsFont")->click();
    const auto &[title, start] = f.looks.fontAsked.last();
    QCOMPARE(title, QStringLiteral("Brevix - Change Modifiable Options of Brevix - Tabs Font"));
    // The start value is the default font of the tabs, bold at 12 points. Tabs store no colour, so
    // the system's text colour is passed in.
    QCOMPARE(start,
        (FontChoice { QStringLiteral("Times New Roman"), 12, { true, false, false, false },
            SystemWindowText }));
    // The NotePad still has the default at this point; the chosen font arrives with OK.
    QCOMPARE(f.np.settings.tabsFont, TabsFont {});
    f.ok();
    QCOMPARE(f.np.settings.tabsFont,
        (TabsFont { QStringLiteral("Liberation Sans"), 10.5, { false, true, false, true } }));
    // The sheets keep their colour: the tabs font's colour is not used.
    QCOMPARE(f.np.sheets[0].look.fontColor, SystemWindowText);
}

void TestOptionsDialog::rename_data()
{
    // An absent answer is Cancel and an empty one is OK with nothing typed. They are separate rows
    // because they are different values, though both keep the old caption.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("beeps");
    // 66 times "n" and four letters make 70 characters. The cut at 64 takes off the four letters
    // and two of the "n", and a beep tells of it.
    const QString seventy = QString(66, u'n') + QStringLiteral("WXYZ");
    QTest::newRow("70 characters") << std::optional(seventy) << seventy.left(64) << 1;
    QTest::newRow("empty") << std::optional(QString()) << QStringLiteral("Memo") << 0;
    QTest::newRow("cancelled") << std::optional<QString>() << QStringLiteral("Memo") << 0;
    QTest::newRow("new") << std::optional(QStringLiteral("Work")) << QStringLiteral("Work") << 0;
}

void TestOptionsDialog::rename()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, caption);
    QFETCH(int, beeps);
    Fixture f;
    f.np.sheets[2].caption = QStringLiteral("Memo");
    f.np.currentSheet = 2;
    f.dialog.show();
    // The answer has to be queued first, since the signal below opens the prompt at once.
    f.prompter.inputAnswers.push_back(answer);
    // Sends the list's signal directly, so the test does not depend on where the row is drawn or
    // on double-click timing.
    emit f.list()->itemDoubleClicked(f.list()->item(2));

    // Row 2 is called the 3-rd tab: the title counts from one and spells the ending.
    QCOMPARE(f.prompter.inputs,
        (QList<QPair<QString, QString>> { { QStringLiteral("Insert New Caption (Max 64 Chars):"),
            QStringLiteral("Brevix - Customize Options of Brevix - 3-rd Tab Caption") } }));
    QCOMPARE(f.beeper.beeps, beeps);
    const QString line = QStringLiteral("03)  ") + caption;
    QCOMPARE(f.list()->item(2)->text(), line);
    // Index 3 in the combo boxes, because of their extra first line, is row 2 in the list.
    QCOMPARE(f.lines("cboACBTab")[3], line);
    QCOMPARE(f.lines("cboStart")[3], line);
    QCOMPARE(f.np.sheets[2].caption, QStringLiteral("Memo")); // not before OK
    f.ok();
    QCOMPARE(f.np.sheets[2].caption, caption);
    // A new caption leaves the number of sheets alone, so the strip is refreshed and not rebuilt.
    QCOMPARE(f.host.calls.first(), QStringLiteral("tabs"));
}

void TestOptionsDialog::keysAndFocus()
{
    Fixture f;
    f.dialog.show();
    // Keyboard focus needs an active window. Without this wait focusWidget() could still be null
    // in the checks that follow.
    QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
    auto *ok = f.find<QPushButton>("cmdOK");
    // The dialog opens with the focus on Cancel. The checks retry because focus changes may take a
    // moment to arrive.
    QTRY_COMPARE(QApplication::focusWidget(), f.find<QPushButton>("cmdQuit"));
    // The number boxes hand the focus to their scroll bars.
    f.find<QLineEdit>("txtTabs")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.sheetsBar());
    f.find<QLineEdit>("txtBackup")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.find<QScrollBar>("vscBackup"));

    f.list()->setFocus();
    // While the list has the focus OK must not be the default button, or Enter would close the
    // dialog instead of renaming the sheet.
    QTRY_VERIFY(!ok->isDefault());
    f.prompter.inputAnswers.push_back(QStringLiteral("Typed"));
    // Enter on the list renames the current row, 0, and the dialog stays open.
    QTest::keyClick(f.list(), Qt::Key_Return);
    QCOMPARE(f.list()->item(0)->text(), QStringLiteral("01)  Typed"));
    QVERIFY(f.dialog.isVisible());

    // A separator box takes Enter as a new line.
    f.showPage(OptionsDialog::HistoryPage);
    // Switches the history on, as the separator box is disabled without it and could not take the
    // focus.
    f.find<QComboBox>("cboACBTab")->setCurrentIndex(1);
    auto *box = f.find<QPlainTextEdit>("txtDivide0");
    box->setFocus();
    QTRY_VERIFY(!ok->isDefault());
    // Gaining the focus selects the whole text, so the first key typed replaces the old separator.
    QCOMPARE(box->textCursor().selectedText().size(), box->toPlainText().size()); // all selected
    QTest::keyClicks(box, QStringLiteral("a"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("b"));
    QCOMPARE(box->toPlainText(), QStringLiteral("a\nb"));
    QVERIFY(f.dialog.isVisible());

    // Elsewhere Enter is OK.
    f.find<QLineEdit>("txtMax")->setFocus();
    // OK becomes the default again as soon as the focus leaves the separator box.
    QTRY_VERIFY(ok->isDefault());
    QTest::keyClick(f.find<QLineEdit>("txtMax"), Qt::Key_Return);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.np.sheets[0].caption, QStringLiteral("Typed"));
    // Line feeds typed in the box are stored as carriage return and line feed.
    QCOMPARE(f.np.clipHistory.separator, QStringLiteral("a\r\nb"));
}

void TestOptionsDialog::separatorBoxOfTheHistorySheet()
{
    Fixture f;
    Sheet &history = f.np.sheets[3];
    history.look.scrollBarX = 1;
    history.look.fontName = QStringLiteral("Liberation Mono");
    history.look.fontSize = 15;
    history.look.backColor = 0x00FF00;
    // Tab numbers count from one, so 4 is the sheet at index 3 that was set up above.
    f.np.clipHistory.tab = 4;
    f.dialog.show();
    f.showPage(OptionsDialog::HistoryPage);

    // The box is chosen by the history sheet's sideways scroll bar: 1 with it and 0 without. It
    // also takes that sheet's font and back colour, to show the separator as it will look there.
    QCOMPARE(f.dialog.shownSeparatorBox(), 1);
    auto *wide = f.find<QPlainTextEdit>("txtDivide1");
    QVERIFY(wide->isVisibleTo(&f.dialog));
    QVERIFY(!f.find<QPlainTextEdit>("txtDivide0")->isVisibleTo(&f.dialog));
    QCOMPARE(wide->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(wide->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(wide->font().family(), QStringLiteral("Liberation Mono"));
    QCOMPARE(wide->palette().color(QPalette::Base), QColor(0, 255, 0));

    // Both boxes hold the same text; characters a separator cannot store are refused.
    wide->setPlainText(QStringLiteral("\n~~ \u4e2d~~\n"));
    // One beep for the one character refused. The text around it stays, and the other box is given
    // the cleaned text too.
    QCOMPARE(f.beeper.beeps, 1);
    QCOMPARE(wide->toPlainText(), QStringLiteral("\n~~ ~~\n"));
    QCOMPARE(f.find<QPlainTextEdit>("txtDivide0")->toPlainText(), QStringLiteral("\n~~ ~~\n"));

    // Another history sheet that wraps shows the other box.
    f.find<QComboBox>("cboACBTab")->setCurrentIndex(1);
    // Sheet 1 has the default look and wraps, so box 0 comes into view. The edited separator must
    // survive the change, which the last check confirms.
    QCOMPARE(f.dialog.shownSeparatorBox(), 0);
    f.ok();
    QCOMPARE(f.np.clipHistory.tab, 1);
    QCOMPARE(f.np.clipHistory.separator, QStringLiteral("\r\n~~ ~~\r\n"));
}

void TestOptionsDialog::maxLengthOnOk_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("beeps");
    // The box takes five characters, so 70000 can be typed although the limit is 65535. It is
    // brought down to the limit with a beep.
    QTest::newRow("70000") << "70000" << 65535 << 1;
    // A negative number becomes 0, which stands for no limit, and beeps as well.
    QTest::newRow("-3") << "-3" << 0 << 1;
    // The fraction is cut off, not rounded, and without a beep.
    QTest::newRow("12.7") << "12.7" << 12 << 0;
}

void TestOptionsDialog::maxLengthOnOk()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(int, beeps);
    Fixture f;
    f.np.clipHistory.tab = 1;
    f.dialog.show();
    f.find<QLineEdit>("txtMax")->setText(typed);
    f.ok();
    QCOMPARE(f.np.clipHistory.maxLength, stored);
    QCOMPARE(f.beeper.beeps, beeps);
    // The box itself is corrected too, so what it shows agrees with what was stored.
    QCOMPARE(f.find<QLineEdit>("txtMax")->text(), QString::number(stored));
}

void TestOptionsDialog::backupsTenToThree()
{
    Fixture f;
    f.np.settings.numberOfBackups = 10;
    // Slot 7 will not exist once there are 3 backups, so OK has to bring the number back into
    // range.
    f.np.settings.lastBackup = 7;
    f.dialog.show();
    QCOMPARE(f.find<QLineEdit>("txtBackup")->text(), QStringLiteral("10"));
    // Seven steps take the bar from 90 to 97, which is 3 backups.
    auto *bar = f.find<QScrollBar>("vscBackup");
    for (int i = 0; i < 7; ++i)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(f.find<QLineEdit>("txtBackup")->text(), QStringLiteral("03"));
    f.ok();
    QCOMPARE(f.np.settings.numberOfBackups, 3);
    // No file to keep yet, so the save made no backup: the slot stays at 2.
    QCOMPARE(f.np.settings.lastBackup, 2);
}

void TestOptionsDialog::okAppliesEverySetting()
{
    Fixture f;
    f.dialog.show();
    // The clicks reverse the defaults, so a setting that OK forgot would still have its old value
    // below.
    f.find<QRadioButton>("optCloseExit")->click();
    f.find<QCheckBox>("chkConferma")->click();
    // In this box and the next the index is itself the stored value: 4 is the fourth sheet and 60
    // is the interval.
    f.find<QComboBox>("cboStart")->setCurrentIndex(4);
    f.find<QComboBox>("cboRebuild")->setCurrentIndex(60);
    f.find<QCheckBox>("chkToolbarBottom")->click();
    f.find<QCheckBox>("chkToolbarText")->click();
    f.find<QCheckBox>("chkOnTop")->click();
    f.find<QComboBox>("cboACBTab")->setCurrentIndex(2);
    f.find<QCheckBox>("chkSuona")->click();
    f.find<QCheckBox>("chkClear")->click();
    f.find<QCheckBox>("chkBottom")->click();
    f.find<QLineEdit>("txtMax")->setText(QStringLiteral("900"));
    // There is no file yet, so the one found after OK was written by it.
    QVERIFY(!QFile::exists(f.store.notePadPath()));
    f.ok();

    const ProgramSettings &s = f.np.settings;
    QVERIFY(!s.closeHides);
    QVERIFY(!s.confirmExit);
    QCOMPARE(s.startingTab, 4);
    QCOMPARE(s.rebuildTrayIcon, 60);
    QVERIFY(!s.toolBarBottom);
    // The picture box was not clicked and must keep its default; the text box next to it was.
    QVERIFY(s.buttonPicture);
    QVERIFY(!s.buttonText);
    QVERIFY(s.alwaysOnTop);
    const ClipHistory &h = f.np.clipHistory;
    QCOMPARE(h.tab, 2);
    QVERIFY(!h.sound);
    QVERIFY(h.clear);
    QVERIFY(h.bottom);
    QCOMPARE(h.maxLength, 900);
    // The main window follows in order, and the NotePad is saved last.
    QCOMPARE(f.host.calls,
        (QStringList { QStringLiteral("tabs"), QStringLiteral("toolbar"),
            QStringLiteral("on top 1"), QStringLiteral("sheet") }));
    // At the time of the last call to the main window the file did not exist, which puts the save
    // after it.
    QVERIFY(!f.host.savedBeforeSheet);
    QVERIFY(QFile::exists(f.store.notePadPath()));
    // Saving clears the modified flag that the new settings would otherwise leave set.
    QVERIFY(!f.np.session.modified);
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
}

void TestOptionsDialog::cancelLeavesTheNotePad()
{
    Fixture f;
    f.np.sheets[0].setText(QStringLiteral("one"));
    f.np.sheets[1].setText(QStringLiteral("two"));
    f.np.sheets[1].caption = QStringLiteral("Two");
    f.np.clipHistory.tab = 2;
    // Taken before the dialog opens. The comparison after Cancel is with these bytes, so it covers
    // the stored settings without naming them.
    const QByteArray before = f.file();
    f.dialog.show();
    // Goes up to 10 sheets first. Nine steps down then end with the second sheet, which holds
    // text, so one Yes is queued for it.
    f.stepSheets(+3);
    f.prompter.answers = { Answer::Yes };
    f.stepSheets(-9);
    f.prompter.inputAnswers.push_back(QStringLiteral("Renamed"));
    // Called directly, without a click or a key; the queued "Renamed" answers its prompt.
    f.dialog.renameSheet();
    // Selecting all the rows lets the font and the colour chosen next reach every sheet of the
    // copy.
    f.find<QPushButton>("cmdSelect")->click();
    f.looks.font = FontChoice { QStringLiteral("Liberation Sans"), 30, {}, 0xFF };
    f.find<QPushButton>("cmdFont")->click();
    f.looks.colour = 0x123456;
    f.find<QPushButton>("cmdBackColour")->click();
    // The font is set a second time because the click before used up the first answer.
    f.looks.font = FontChoice { QStringLiteral("Liberation Sans"), 30, {}, 0xFF };
    f.find<QPushButton>("cmdTabsFont")->click();
    f.find<QCheckBox>("chkOnTop")->click();
    f.find<QScrollBar>("vscBackup")->setValue(50);
    f.find<QPlainTextEdit>("txtDivide0")->setPlainText(QStringLiteral("x"));
    f.find<QLineEdit>("txtMax")->setText(QStringLiteral("7"));
    // Makes sure that the copy really did change; otherwise the comparison after Cancel would
    // prove little.
    QVERIFY(f.dialog.sheetCount() < 7);

    f.find<QPushButton>("cmdQuit")->click();
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.file(), before);
    QVERIFY(f.host.calls.isEmpty());
    QVERIFY(!QFile::exists(f.store.notePadPath()));

    // The next opening starts from the NotePad again.
    f.dialog.show();
    // The copy is made anew at each opening: seven sheets, the old caption and the old font, with
    // nothing left of the cancelled changes.
    QCOMPARE(f.dialog.sheetCount(), 7);
    QCOMPARE(f.list()->item(0)->text(), QStringLiteral("01)  -"));
    QCOMPARE(f.dialog.copy().sheets[0].look.fontName, QStringLiteral("Courier New"));
}

void TestOptionsDialog::restoreDefaults_data()
{
    // The first answer says whether texts are cleared too, the second whether to go ahead at all.
    // The wording of the second question depends on the first answer.
    QTest::addColumn<Answer>("clearAll");
    QTest::addColumn<Answer>("sure");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("applied");
    const QString restore
        = QStringLiteral("Do You REALLY Want to Restore the Default Settings of Brevix?");
    const QString erase = QStringLiteral("Do You REALLY Want to Delete the Current NotePad?");
    QTest::newRow("No, No") << Answer::No << Answer::No << restore << false;
    // Yes to clearing followed by No must change nothing: the first answer alone has no effect.
    QTest::newRow("Yes, No") << Answer::Yes << Answer::No << erase << false;
    QTest::newRow("No, Yes") << Answer::No << Answer::Yes << restore << true;
    QTest::newRow("Yes, Yes") << Answer::Yes << Answer::Yes << erase << true;
}

void TestOptionsDialog::restoreDefaults()
{
    QFETCH(Answer, clearAll);
    QFETCH(Answer, sure);
    QFETCH(QString, second);
    QFETCH(bool, applied);
    Fixture f;
    // Nine sheets, a caption, a text and a font that are not the defaults, so the checks can tell
    // which of them are reset.
    f.np.settings.numberOfSheets = 9;
    f.np.sheets[0].caption = QStringLiteral("Memo");
    f.np.sheets[0].setText(QStringLiteral("text"));
    f.np.sheets[0].look.fontName = QStringLiteral("Liberation Sans");
    f.np.settings.closeHides = false;
    const QByteArray before = f.file();
    f.dialog.show();
    f.find<QCheckBox>("chkConferma")->click(); // shown, never applied
    f.prompter.answers = { clearAll, sure };
    f.find<QPushButton>("cmdDefault")->click();

    // These two have the caption "Brevix Warning!", without the dash, so the Question helper does
    // not fit. The second is marked critical, and both have No as their final value.
    QCOMPARE(f.prompter.messages,
        (QList<Message> { { QStringLiteral("This Will Restore the Default Settings of Brevix.\r\n"
                                           "Do You Want to Clear ALL the Tabs and Sheets and "
                                           "Alarms Too?"),
                              QStringLiteral("Brevix Warning!"), MessageIcon::Question,
                              MessageButtons::YesNo, Answer::No },
            { second, QStringLiteral("Brevix Warning!"), MessageIcon::Critical,
                MessageButtons::YesNo, Answer::No } }));
    // After a No the dialog stays open for further changes; after a Yes it closes and the file has
    // been written.
    QCOMPARE(f.dialog.isVisible(), !applied);
    QCOMPARE(QFile::exists(f.store.notePadPath()), applied);
    if (!applied) {
        QCOMPARE(f.file(), before);
        QVERIFY(f.host.calls.isEmpty());
        return;
    }
    // Restoring asks the main window for its current sheet alone, not for the separate steps that
    // OK goes through.
    QCOMPARE(f.host.calls, QStringList { QStringLiteral("sheet") });
    QVERIFY(f.np.settings.closeHides);
    // The box was unticked in the dialog before. Restoring starts from the defaults and not from
    // the dialog's copy, so the setting is on.
    QVERIFY(f.np.settings.confirmExit);
    // The look goes back to the default in both cases. Number of sheets, caption and text do so
    // only when clearing was chosen.
    QCOMPARE(f.np.sheets[0].look.fontName, QStringLiteral("Courier New"));
    const bool cleared = clearAll == Answer::Yes;
    QCOMPARE(f.np.settings.numberOfSheets, cleared ? 7 : 9);
    QCOMPARE(f.np.sheets[0].caption, cleared ? QStringLiteral("-") : QStringLiteral("Memo"));
    QCOMPARE(f.np.sheets[0].text(), cleared ? QString() : QStringLiteral("text"));
}

void TestOptionsDialog::pagesAndSelectAll()
{
    Fixture f;
    f.dialog.show();
    auto *pages = f.find<QTabBar>("tabOptions");
    auto *selectAll = f.find<QPushButton>("cmdSelect");
    QCOMPARE(f.dialog.page(), int(OptionsDialog::ProgramPage));
    QVERIFY(f.find<QGroupBox>("fraProgram")->isVisible());
    QVERIFY(f.find<QGroupBox>("fraTabs")->isVisible());
    // Selecting sheets makes sense on the NotePad page alone, so the button and its label are
    // disabled on this one.
    QVERIFY(!selectAll->isEnabled());
    QVERIFY(!f.find<QLabel>("lblTabsName")->isEnabled());

    // A press switches at once, before the button is released.
    QTest::mousePress(pages, Qt::LeftButton, {}, pages->tabRect(1).center());
    // Checked between press and release, since a switch on release would pass a test that used a
    // whole click.
    QCOMPARE(f.dialog.page(), int(OptionsDialog::NotePadPage));
    QVERIFY(f.find<QGroupBox>("fraNotePad")->isVisible());
    QVERIFY(!f.find<QGroupBox>("fraProgram")->isVisible());
    QTest::mouseRelease(pages, Qt::LeftButton, {}, pages->tabRect(1).center());
    QVERIFY(f.find<QLabel>("lblTabsName")->isEnabled());
    // The frame with the number of sheets belongs to no single page and stays visible.
    QVERIFY(f.find<QGroupBox>("fraTabs")->isVisible());

    QVERIFY(selectAll->isEnabled());
    selectAll->click();
    QCOMPARE(f.dialog.selectedSheets(), (QList<int> { 0, 1, 2, 3, 4, 5, 6 }));
    // Selecting all leaves the focus line where it was, so the shown values stay those of the same
    // sheet.
    QCOMPARE(f.list()->currentRow(), 0);
    // With nothing more to select the button is disabled; taking one row out of the selection
    // enables it again.
    QVERIFY(!selectAll->isEnabled());
    f.list()->item(3)->setSelected(false);
    QVERIFY(selectAll->isEnabled());

    QTest::mousePress(pages, Qt::LeftButton, {}, pages->tabRect(2).center());
    QVERIFY(f.find<QGroupBox>("fraClipBoard")->isVisible());
    QVERIFY(!selectAll->isEnabled());

    // Shown again on the page it was left on; the tab strip's command asks for page 2.
    f.find<QPushButton>("cmdQuit")->click();
    f.dialog.show();
    QCOMPARE(f.dialog.page(), int(OptionsDialog::HistoryPage));
    f.dialog.hide();
    f.host.notePadPage = true;
    // The main window's request outweighs the page that was left open, and it is cleared once it
    // has been taken.
    f.dialog.show();
    QCOMPARE(f.dialog.page(), int(OptionsDialog::NotePadPage));
    QVERIFY(!f.host.notePadPage);
}

void TestOptionsDialog::toolBarBottomNeedsPictureOrText()
{
    Fixture f;
    // The picture is off from the start and the text still on. One of the two is enough to leave a
    // tool bar that can be placed at the bottom.
    f.np.settings.buttonPicture = false;
    f.dialog.show();
    auto *bottom = f.find<QCheckBox>("chkToolbarBottom");
    QVERIFY(bottom->isEnabled());
    f.find<QCheckBox>("chkToolbarText")->click();
    // Both are off now, so there is nothing to place and the box is disabled until one comes back.
    QVERIFY(!bottom->isEnabled());
    f.find<QCheckBox>("chkToolbarPicture")->click();
    QVERIFY(bottom->isEnabled());

    // Opened with both off, it starts disabled.
    f.dialog.hide();
    f.np.settings.buttonText = false;
    f.dialog.show();
    QVERIFY(!bottom->isEnabled());
}

void TestOptionsDialog::qtFontDialog()
{
    // The real dialog: its title, the start font, the size kept within 256
    // points and the colour among the effects.
    QtLookDialogs dialogs;
    // Filled in from inside the timer's function, because the dialog is gone once chooseFont
    // returns.
    QString title;
    QFont startFont;
    // chooseFont blocks until its dialog closes, so the steps are queued beforehand and run in the
    // dialog's own event loop.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QFontDialog *>(QApplication::activeModalWidget()));
        auto *d = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        title = d->windowTitle();
        startFont = d->currentFont();
        QFont big = d->currentFont();
        // 300 is above the limit, so the size that comes back must have been lowered to 256 or
        // less.
        big.setPointSize(300);
        d->setCurrentFont(big);
        // The colour box is not part of Qt's font dialog; it is found by the name it was given
        // when it was added.
        auto *colour = d->findChild<QComboBox *>(QStringLiteral("cboFontColour"));
        QVERIFY(colour);
        colour->setCurrentIndex(colour->findText(QStringLiteral("Red")));
        d->accept();
    });
    const std::optional<FontChoice> chosen = dialogs.chooseFont(nullptr,
        { QStringLiteral("Liberation Serif"), 11, { false, true, false, false }, SystemWindowText },
        QStringLiteral("Brevix - Change Modifiable Options of Brevix - Font"));
    QCOMPARE(title, QStringLiteral("Brevix - Change Modifiable Options of Brevix - Font"));
    QCOMPARE(startFont.pointSizeF(), 11.0);
    QVERIFY(startFont.italic());
    QVERIFY(chosen);
    QVERIFY(chosen->size <= 256);
    // Red as a stored colour, with red in the lowest byte.
    QCOMPARE(chosen->colour, Colour(0x0000FF));

    // A face the system draws with a stand-in starts on that stand-in, and OK
    // unchanged keeps the stored name.
    const QString standIn = QFontInfo(QFont(QStringLiteral("Courier New"))).family();
    QVERIFY2(standIn != QFont().family(), "Courier New needs a stand-in face (fonts-liberation)");
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QFontDialog *>(QApplication::activeModalWidget()));
        auto *d = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        startFont = d->currentFont();
        d->accept();
    });
    const std::optional<FontChoice> unchanged = dialogs.chooseFont(
        nullptr, { QStringLiteral("Courier New"), 10, {}, 0 }, QStringLiteral("Tabs Font"));
    QCOMPARE(startFont.family(), standIn);
    QVERIFY(unchanged);
    QCOMPARE(unchanged->name, QStringLiteral("Courier New"));
    QCOMPARE(unchanged->size, 10.0);

    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QColorDialog *>(QApplication::activeModalWidget()));
        auto *d = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        title = d->windowTitle();
        // 0x112233 is given with red last, so the Qt colour is red 0x33, green 0x22 and blue 0x11.
        QCOMPARE(d->currentColor(), QColor(0x33, 0x22, 0x11));
        d->reject();
    });
    // A rejected dialog gives no value at all, which callers can tell from any chosen colour,
    // black included.
    QVERIFY(!dialogs.chooseColour(nullptr, 0x112233, QStringLiteral("Back")));
    QCOMPARE(title, QStringLiteral("Back"));
}

// The log-in box shows whether this Brevix starts at log-in; OK writes or
// removes the entry, Cancel leaves it as it was.
void TestOptionsDialog::logInEntry_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<bool>("after");
    QTest::newRow("tick, OK") << false << true << true << true;
    QTest::newRow("tick, Cancel") << false << true << false << false;
    QTest::newRow("untick, OK") << true << false << true << false;
    QTest::newRow("untick, Cancel") << true << false << false << true;
    // OK with an untouched box must keep an existing entry and not toggle it.
    QTest::newRow("unchanged, OK") << true << true << true << true;
}

void TestOptionsDialog::logInEntry()
{
    QFETCH(bool, before);
    QFETCH(bool, ticked);
    QFETCH(bool, pressOk);
    QFETCH(bool, after);
    Fixture f;
    // The entry has to exist before the dialog is shown, as the box is set from it at that moment.
    if (before)
        QVERIFY(f.logIn().apply(true, f.prompter));
    f.dialog.show();
    auto *box = f.find<QCheckBox>("chkLogIn");
    QCOMPARE(box->text(), QStringLiteral("Start Brevix Hidden When I &Log In."));
    QCOMPARE(box->isChecked(), before);
    box->setChecked(ticked);
    if (pressOk)
        f.ok();
    else
        f.find<QPushButton>("cmdQuit")->click();
    // Asks a new entry object, so the answer comes from the folder and not from the state of the
    // box.
    QCOMPARE(f.logIn().startsAtLogIn(), after);
    QVERIFY(f.prompter.messages.isEmpty());
    // The setting lives in the session's folder, never in the NotePad.
    QVERIFY(!f.file().contains("Log"));
}

// The Tab key visits the controls in the order of the design, page by page.
void TestOptionsDialog::tabOrder()
{
    Fixture f;
    QStringList order;
    // The focus chain is a ring, so the walk ends when it is back at the dialog. Widgets that Tab
    // skips are left out, and so are the tab bar's own inner buttons. Controls on hidden pages are
    // in the chain as well, which lets one walk cover the three pages.
    for (QWidget *w = f.dialog.nextInFocusChain(); w != &f.dialog; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QTabBar *>(w->parentWidget()))
            order << w->objectName();
    QCOMPARE(order.join(u' '),
        QStringLiteral("tabOptions txtTabs vscTabs lstTabs cmdSelect optCloseHide optCloseExit "
                       "chkConferma cboStart cboRebuild txtBackup vscBackup chkToolbarBottom "
                       "chkToolbarPicture chkToolbarText chkOnTop chkLogIn chkScrollBarX "
                       "cmdBackColour cmdFont cmdFontColor cmdTabsFont txtEsempio0 txtEsempio1 "
                       "txtEsempio2 chkSortCase cboACBTab txtDivide0 txtDivide1 txtMax chkSuona "
                       "chkClear chkBottom cmdDefault cmdOK cmdQuit"));
}

// The tests show real widgets, so they need a full QApplication and a platform to display on.
QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
