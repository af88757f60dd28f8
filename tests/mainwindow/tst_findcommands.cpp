/*
 * Checks searching and replacing through a real main window and find window, with fakes for
 * messages, clock, clipboard, shell, beeper and screen. Fixture builds both windows on one NotePad
 * and one store; a case then types into the find window's fields, clicks its buttons or triggers
 * menu items, and reads the outcome from the current box, the sheets and the menu state. Replace
 * All is judged by the sheet's text and also by how often the boxes were filled anew. Each case
 * has a temporary directory of its own, so only what a case itself saves there can be loaded
 * again.
 */
#include "fakes.h"

#include "mainwindow/findcommands.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/menus.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/sheets.h"
#include "mainwindow/shutdown.h"
#include "mainwindow/tabstrip.h"
#include "mainwindow/toolbarbutton.h"
#include "mainwindow/trayicon.h"
#include "notepad/storage.h"
#include "texttools/findreplace.h"
#include "texttools/findwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace brevix;
using namespace brevix::test;

namespace
{

// Notes the main window's pointer at every message.
class WatchingPrompter : public FakePrompter
{
public:
    // The shape is noted before the fake answers, so it is the pointer as it stood when the
    // message came up.
    Answer ask(const Message &message) override
    {
        // Fixture sets the pointer only once the main window is built; a message before that is
        // answered but not noted.
        if (window)
            pointers << window->cursor().shape();
        return FakePrompter::ask(message);
    }
    // Not owned; null until the Fixture constructor's body runs.
    QWidget *window = nullptr;
    QList<Qt::CursorShape> pointers;
};

// The main window with its find window, on a NotePad stored in dir.
struct Fixture {
    // With texts, the sheets are filled in memory from index 0 on; without, the NotePad is loaded
    // from dir. There must be no more texts than the NotePad has sheets, as the index is not
    // checked.
    explicit Fixture(const QString &dir, const QStringList &texts = {})
        : find(np, prompter)
        , window({ np, prompter, clock, clipboard, shell, beeper, screen }, { .find = &find }, {})
        , store(np, prompter, clock, screen, &window)
    {
        prompter.window = &window;
        // Store and window need each other: the store takes the window's address when it is built,
        // so the window can get the store only afterwards.
        window.setStore(&store);
        // An empty function in place of the program's end, so that a shutdown reaching it leaves
        // the test process running.
        window.shutdown().endProgram = [] {};
        store.setProgramDir(dir);
        QString path = store.notePadPath();
        if (texts.isEmpty()) {
            store.loadNotePad(path);
        } else {
            store.applyDefaults(true);
            for (int i = 0; i < texts.size(); ++i)
                np.sheets[size_t(i)].setText(texts[i]);
        }
        // Filling the sheets must not count as an edit: the cases read Modified and the Save
        // item's tick to see what a command changed.
        np.session.modified = false;
        np.session.justLoaded = true;
        window.notePadReplaced();
        window.show();
        // The box takes its sheet's text here. Called directly, it spares the cases from waiting
        // for the window to be activated, and they can use box() at once.
        window.activationRefresh();
    }

    // Looks the action up by object name among all the window's descendants. An unknown name gives
    // null, which the callers do not check.
    QAction *item(const char *name) const
    {
        return window.findChild<QAction *>(QLatin1String(name));
    }
    // Ask for it anew after a command: a search can move on to another sheet, and the current box
    // is then another one.
    SheetBox *box() const { return window.sheets().currentBox(); }
    ToolBarButton *findButton() const { return window.menus().button(ButtonFind); }
    QPushButton *button(const char *name) const
    {
        return find.findChild<QPushButton *>(QLatin1String(name));
    }
    // Sets both fields every time; with one argument the replacement is emptied, so nothing is
    // left over from an earlier call.
    void seek(const QString &text, const QString &replacement = {})
    {
        find.findChild<QPlainTextEdit *>(QStringLiteral("txtTrova"))->setPlainText(text);
        find.findChild<QPlainTextEdit *>(QStringLiteral("txtSostituisci"))
            ->setPlainText(replacement);
    }
    // A press without a release: the button acts on going down, so a single press is one whole
    // toggle.
    void pressFind() const { QTest::mousePress(findButton(), Qt::LeftButton, {}, QPoint(5, 5)); }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse: find takes np and prompter, window takes find's address, and store takes window's,
    // so each must come after what it refers to.
    NotePad np;
    WatchingPrompter prompter;
    FakeClock clock;
    FakeClipboard clipboard;
    FakeShell shell;
    FakeBeeper beeper;
    FakeScreen screen;
    FindWindow find;
    MainWindow window;
    NotePadStore store;
};

} // namespace

class TestFindCommands : public QObject
{
    Q_OBJECT
private slots:
    void toggleShowsAndHides();
    void findNextWithTheWindowHidden();
    void replaceFollowsTheSheetSelection();
    void replaceAndReplaceAllThroughTheSheets();
    void replaceAllFillsTheCurrentBoxOnceOrNot();
    void replaceAllEditsTheShownSheetInPlace_data();
    void replaceAllEditsTheShownSheetInPlace();
    void followsIntoTheTrayAndBack();
    void placeAndOptionsSurviveARestart();
};

void TestFindCommands::toggleShowsAndHides()
{
    QTemporaryDir dir;
    // Nothing to look for in an empty NotePad.
    {
        // A list with one empty text is not an empty list: it gives a NotePad with a blank first
        // sheet instead of loading from dir.
        Fixture empty(dir.path(), { QString() });
        QVERIFY(!empty.findButton()->isEnabled());
        QVERIFY(!empty.item("mnuFindItem")->isEnabled());
    }
    Fixture f(dir.path(), { QStringLiteral("some text") });
    QVERIFY(f.findButton()->isEnabled());
    QVERIFY(f.item("mnuFindItem")->isEnabled());
    QVERIFY(!f.find.isVisible());

    f.pressFind();
    QVERIFY(f.find.isVisible());
    QVERIFY(f.findButton()->isPressedDown());
    QVERIFY(f.item("mnuFindItem")->isChecked());
    // A press on the button that is down closes the window again.
    f.pressFind();
    QVERIFY(!f.find.isVisible());
    QVERIFY(!f.findButton()->isPressedDown());
    QVERIFY(!f.item("mnuFindItem")->isChecked());
    // Focus comes back through window system events, so it is waited for and not checked at once.
    QTRY_VERIFY(f.box()->hasFocus());

    // The menu item does the same, and the window's Cancel turns the toggle off.
    f.item("mnuFindItem")->trigger();
    QVERIFY(f.find.isVisible());
    QVERIFY(f.item("mnuFindItem")->isChecked());
    // A match found takes the sheet's keyboard focus there; the find window
    // stays the active one, so that Enter goes on finding.
    QTRY_VERIFY(f.find.isActiveWindow());
    f.seek(QStringLiteral("text"));
    // The caret goes to the start so that the search has "text" ahead of it, at offset 5 of "some
    // text".
    f.box()->setSelection(0, 0);
    auto *option = f.find.findChild<QCheckBox *>(QStringLiteral("chkParola"));
    option->setFocus();
    // Return on a check box presses the dialog's default button; the key would find nothing before
    // the find button has become the default.
    QTRY_VERIFY(f.button("cmdTrova")->isDefault());
    QTest::keyClick(option, Qt::Key_Return);
    QCOMPARE(f.box()->selStart(), 5);
    // focusWidget() tells which child has the focus within the main window even while another
    // window is active; hasFocus() would be false here.
    QCOMPARE(f.window.focusWidget(), f.box());
    QVERIFY(f.find.isActiveWindow());
    f.button("cmdAnnulla")->click();
    QVERIFY(!f.find.isVisible());
    QVERIFY(!f.findButton()->isPressedDown());
    QVERIFY(!f.item("mnuFindItem")->isChecked());
}

void TestFindCommands::findNextWithTheWindowHidden()
{
    QTemporaryDir dir;
    Fixture f(dir.path(), { QStringLiteral("cat cat cat") });
    // Without a text to find the caption is bare and the item disabled; typing one puts it into
    // the caption in quotes.
    QCOMPARE(f.item("mnuNextItem")->text(), QStringLiteral("Find &Next Occurrence"));
    QVERIFY(!f.item("mnuNextItem")->isEnabled());
    f.item("mnuFindItem")->trigger();
    f.seek(QStringLiteral("cat"));
    QCOMPARE(f.item("mnuNextItem")->text(), QStringLiteral("Find &Next Occurrence of \"cat\""));
    QVERIFY(f.item("mnuNextItem")->isEnabled());
    f.item("mnuFindItem")->trigger();
    QVERIFY(!f.find.isVisible());

    f.box()->setFocus();
    // The matches in "cat cat cat" start at 0, 4 and 8. The caret is at 0 with nothing found yet,
    // so the first F3 selects the match at 0 and the second goes on to 4.
    QTest::keyClick(f.box(), Qt::Key_F3);
    QCOMPARE(f.box()->selStart(), 0);
    QCOMPARE(f.box()->selLength(), 3);
    QTest::keyClick(f.box(), Qt::Key_F3);
    QCOMPARE(f.box()->selStart(), 4);
    // The pop-up twin takes the caption as the menu opens, and runs the same.
    f.window.menus().prepareTabMenu();
    QCOMPARE(f.item("mnuPNextItem")->text(), f.item("mnuNextItem")->text());
    QVERIFY(f.item("mnuPNextItem")->isEnabled());
    f.item("mnuPNextItem")->trigger();
    QCOMPARE(f.box()->selStart(), 8);

    // Moved to the start of a match, the caret is no longer on the last
    // match found: that match is found, not skipped.
    f.box()->setSelection(4, 0);
    QTest::keyClick(f.box(), Qt::Key_F3);
    QCOMPARE(f.box()->selStart(), 4);
    QCOMPARE(f.box()->selLength(), 3);
    // No message came up: every search above had a match to find.
    QVERIFY(f.prompter.messages.isEmpty());
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("cat cat cat"));
}

void TestFindCommands::replaceFollowsTheSheetSelection()
{
    QTemporaryDir dir;
    Fixture f(dir.path(), { QStringLiteral("Cat and cat") });
    f.item("mnuFindItem")->trigger();
    f.seek(QStringLiteral("cat"));
    QPushButton *replace = f.button("cmdSostituisci");
    // Replace is enabled while the selection is itself a match. Case is ignored here, so "Cat" at
    // 0 counts for "cat"; "at " at 1 has the right length but the wrong letters, and an empty
    // selection at 8 is no match even though one starts there.
    f.box()->setSelection(0, 3);
    QVERIFY(replace->isEnabled());
    f.box()->setSelection(1, 3);
    QVERIFY(!replace->isEnabled());
    f.box()->setSelection(8, 3);
    QVERIFY(replace->isEnabled());
    f.box()->setSelection(8, 0);
    QVERIFY(!replace->isEnabled());
    // Closed, the window leaves Replace as it was.
    f.box()->setSelection(0, 3);
    f.item("mnuFindItem")->trigger();
    // This selection would disable Replace if the closed window still followed the sheet.
    f.box()->setSelection(2, 0);
    QVERIFY(replace->isEnabled());
}

void TestFindCommands::replaceAndReplaceAllThroughTheSheets()
{
    QTemporaryDir dir;
    Fixture f(dir.path(), { QStringLiteral("a cat, a cat"), QStringLiteral("one cat") });
    f.item("mnuFindItem")->trigger();
    f.seek(QStringLiteral("cat"), QStringLiteral("dog"));
    f.button("cmdTrova")->click();
    QCOMPARE(f.box()->selStart(), 2);
    // The match is still selected, so the x takes its place: the sheet becomes "a x, a cat", and
    // the remaining match moves from 9 to 7.
    QTest::keyClicks(f.box(), QStringLiteral("x")); // an edit that Undo could take back
    f.box()->setSelection(7, 0);
    f.button("cmdTrova")->click();
    QCOMPARE(f.box()->selStart(), 7);
    QVERIFY(f.item("mnuUndoItem")->isEnabled());
    f.button("cmdSostituisci")->click();
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("a x, a dog"));
    QVERIFY(f.item("mnuSaveItem")->isChecked());
    // Replace leaves nothing to undo, not even the typing before it.
    QVERIFY(!f.item("mnuUndoItem")->isEnabled());
    // The next match lies on the next sheet.
    QCOMPARE(f.np.currentSheet, 1);
    QCOMPARE(f.window.sheets().tabStrip()->tabBar()->currentIndex(), 1);
    QCOMPARE(f.box()->selStart(), 4);
    QCOMPARE(f.box()->selLength(), 3);

    // Saving clears Modified, so the Save item's tick further down can come only from Replace All.
    f.store.saveNotePad();
    f.seek(QStringLiteral("a"), QStringLiteral("the"));
    f.prompter.answers = { Answer::Yes };
    f.button("cmdTutto")->click();
    // Two matches in "a x, a dog" and one inside "cat" on the second sheet make three.
    QCOMPARE(f.prompter.messages.last().text, QStringLiteral("3 Replacements Was Performed."));
    // Two messages in the whole case, the question answered Yes and the report. Both must show the
    // arrow, so a busy pointer has to be put back before the report.
    QCOMPARE(f.prompter.pointers, (QList<Qt::CursorShape> { Qt::ArrowCursor, Qt::ArrowCursor }));
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("the x, the dog"));
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("one cthet"));
    QCOMPARE(f.box()->storedText(), f.np.sheets[1].text());
    QVERIFY(f.item("mnuSaveItem")->isChecked());
    QVERIFY(!f.item("mnuUndoItem")->isEnabled());
    // Here 1 brings up sheets[0], while the tab bar's index 1 above stood for sheets[1].
    f.window.sheets().showTab(1);
    QCOMPARE(f.box()->storedText(), QStringLiteral("the x, the dog"));
}

void TestFindCommands::replaceAllFillsTheCurrentBoxOnceOrNot()
{
    QTemporaryDir dir;
    Fixture f(dir.path(), { QStringLiteral("shown sheet"), QStringLiteral("a cat, a cat") });
    f.item("mnuFindItem")->trigger();
    // Gives the first box something to undo and makes its text "xshown sheet".
    QTest::keyClicks(f.box(), QStringLiteral("x"));
    QVERIFY(f.item("mnuUndoItem")->isEnabled());
    int changes = 0;
    for (int i = 0; i < 2; ++i)
        connect(f.window.sheets().box(i), &QPlainTextEdit::textChanged, this, [&] { ++changes; });
    // The count of whole texts put into boxes so far. Later checks compare with this number, since
    // showing the window has already filled a box.
    const int fills = f.window.sheets().binding().fills();
    // Only a sheet not shown changes: no box takes a text.
    f.seek(QStringLiteral("cat"), QStringLiteral("dog"));
    f.prompter.answers = { Answer::Yes };
    f.button("cmdTutto")->click();
    QCOMPARE(f.prompter.messages.last().text, QStringLiteral("2 Replacements Was Performed."));
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("a dog, a dog"));
    QCOMPARE(changes, 0);
    QCOMPARE(f.window.sheets().binding().fills(), fills);
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("xshown sheet"));
    QVERIFY(f.window.sheets().boxLoaded());

    // The current sheet changes: its box takes the replacements in their
    // places, not the whole text, and has nothing to undo afterwards.
    f.seek(QStringLiteral("sheet"), QStringLiteral("page"));
    f.prompter.answers = { Answer::Yes };
    f.find.activateWindow();
    // click() does nothing on a disabled button, so it is enabled first to make sure that the
    // replacing runs.
    f.button("cmdTutto")->setEnabled(true);
    f.button("cmdTutto")->click();
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("xshown page"));
    QCOMPARE(f.window.sheets().binding().fills(), fills);
    QVERIFY(f.window.sheets().boxLoaded());
    QCOMPARE(f.box()->storedText(), QStringLiteral("xshown page"));
    QVERIFY(!f.item("mnuUndoItem")->isEnabled());
    // The key goes straight to the box, past the disabled menu item: the box's own undo must have
    // nothing to take back either.
    QTest::keyClick(f.box(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.box()->storedText(), QStringLiteral("xshown page"));

    // A replacement that adds a line break changes the box's lines: the box
    // takes the new text once.
    f.seek(QStringLiteral("shown "), QStringLiteral("shown\r\n"));
    f.prompter.answers = { Answer::Yes };
    f.button("cmdTutto")->setEnabled(true);
    f.button("cmdTutto")->click();
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("xshown\r\npage"));
    QCOMPARE(f.window.sheets().binding().fills(), fills + 1);
    QCOMPARE(f.box()->storedText(), QStringLiteral("xshown\r\npage"));
}

// The box after Replace All holds the sheet's text exactly, its lone CRs and
// LFs included, and counts the caret in the sheet's characters.
void TestFindCommands::replaceAllEditsTheShownSheetInPlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    // True expects the fill count to stay as it was, false expects exactly one more fill.
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("CR LF lines") << QStringLiteral("a cat\r\nthe cat sat\r\n\r\ncat")
                                 << QStringLiteral("cat") << QStringLiteral("tiger") << true;
    QTest::newRow("lone LF lines") << QStringLiteral("a cat\nthe cat sat\n\ncat")
                                   << QStringLiteral("cat") << QStringLiteral("ox") << true;
    QTest::newRow("lone CR lines") << QStringLiteral("a cat\rthe cat sat\r\rcat")
                                   << QStringLiteral("cat") << QStringLiteral("ox") << true;
    // No break is replaced in this row, yet the box is filled anew: the sheet mixes two kinds of
    // line break, while the rows with one kind are edited in place.
    QTest::newRow("CR LF and lone LF") << QStringLiteral("a cat\r\nthe cat sat\n\ncat")
                                       << QStringLiteral("cat") << QStringLiteral("ox") << false;
    // "aab" with its "ab" made "b" is "ab", which matches again. The box must end with the same
    // text that ReplaceMatches gives for the sheet.
    QTest::newRow("growing into new matches")
        << QStringLiteral("aab\r\naab") << QStringLiteral("ab") << QStringLiteral("b") << true;
    // Taking out the breaks turns three lines into one, so the box cannot keep its lines.
    QTest::newRow("a break replaced") << QStringLiteral("one\r\ntwo\r\nthree")
                                      << QStringLiteral("\r\n") << QStringLiteral(" ") << false;
}

void TestFindCommands::replaceAllEditsTheShownSheetInPlace()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(bool, inPlace);
    QTemporaryDir dir;
    Fixture f(dir.path(), { text });
    f.item("mnuFindItem")->trigger();
    f.seek(find, replacement);
    // What the replacing makes of the sheet alone.
    NotePad alone;
    // Confines the replacing to the one sheet that is filled.
    alone.settings.numberOfSheets = 1;
    alone.sheets[0].setText(text);
    // Runs without any window, so the expected text does not depend on the box. The options have
    // to agree with those the find window has in this case; if its initial ones change, these must
    // follow.
    ReplaceMatches(alone, find, replacement, FindOptions { false, false, true, false }, 0);
    const QString expected = alone.sheets[0].text();
    const int fills = f.window.sheets().binding().fills();
    f.prompter.answers = { Answer::Yes };
    f.button("cmdTutto")->click();
    QCOMPARE(f.np.sheets[0].text(), expected);
    QCOMPARE(f.window.sheets().binding().fills(), inPlace ? fills : fills + 1);
    QCOMPARE(f.box()->storedText(), expected);
    // Offsets of the sheet's characters, breaks as the sheet holds them.
    const qsizetype last = expected.lastIndexOf(replacement.isEmpty() ? find : replacement);
    f.box()->setSelection(std::int32_t(last), std::int32_t(replacement.size()));
    QCOMPARE(f.box()->selStart(), std::int32_t(last));
    QCOMPARE(f.box()->selLength(), std::int32_t(replacement.size()));
    // Selecting in the box also moves the caret position kept in the sheet, in the same count.
    QCOMPARE(f.np.sheets[0].selStart, std::int32_t(last));
}

void TestFindCommands::followsIntoTheTrayAndBack()
{
    QTemporaryDir dir;
    Fixture f(dir.path(), { QStringLiteral("text") });
    f.item("mnuFindItem")->trigger();
    // The same call goes both ways: it hides the window into the tray, and the next one brings it
    // back.
    f.window.systemTray();
    QVERIFY(!f.window.tray().windowShown());
    QVERIFY(!f.find.isVisible());
    // The button stays down although the find window is hidden: the search is still switched on,
    // and the window returns with the main one.
    QVERIFY(f.findButton()->isPressedDown());
    f.window.systemTray();
    QVERIFY(f.find.isVisible());
    // Closed, it stays closed when the main window comes back.
    f.item("mnuFindItem")->trigger();
    f.window.systemTray();
    f.window.systemTray();
    QVERIFY(f.window.tray().windowShown());
    QVERIFY(!f.find.isVisible());
}

void TestFindCommands::placeAndOptionsSurviveARestart()
{
    QTemporaryDir dir;
    QPoint place;
    {
        Fixture f(dir.path(), { QStringLiteral("text") });
        f.item("mnuFindItem")->trigger();
        f.find.move(140, 70);
        // The move is recorded when its event arrives, hence the wait. It is compared with where
        // the window really stands, as a window manager need not place it at exactly 140, 70.
        QTRY_COMPARE(f.np.places.findLeft, double(f.find.x()));
        place = f.find.pos();
        // Each click flips an option, so after the restart both must differ from the state they
        // start in.
        f.find.findChild<QCheckBox *>(QStringLiteral("chkDirezione"))->click();
        f.find.findChild<QCheckBox *>(QStringLiteral("chkDove"))->click();
        f.seek(QStringLiteral("not kept"));
        f.store.saveNotePad();
    }
    // The first fixture is gone by now. Without texts this one loads what was saved in dir, so all
    // that is checked below has been through the file.
    Fixture f(dir.path());
    QCOMPARE(f.np.sheets[0].text(), QStringLiteral("text"));
    QCOMPARE(f.find.pos(), place);
    auto checked = [&f](const char *name) {
        return f.find.findChild<QCheckBox *>(QLatin1String(name))->isChecked();
    };
    QVERIFY(!checked("chkDifferenze"));
    QVERIFY(checked("chkDirezione"));
    QVERIFY(!checked("chkDove"));
    QVERIFY(!checked("chkParola"));
    // The text to find belongs to the session and is not stored, so there is no next occurrence to
    // offer after a restart.
    QVERIFY(f.np.session.findText.isEmpty());
    QVERIFY(!f.item("mnuNextItem")->isEnabled());
}

QTEST_MAIN(TestFindCommands)
#include "tst_findcommands.moc"
