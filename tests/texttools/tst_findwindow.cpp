#include "fakes.h"
#include "notepad/storage.h"
#include "platform/qtplatform.h"
#include "texttools/findwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace brevix;
using namespace brevix::test;

namespace
{

// The main window as the find window sees it: the current sheet's box as a
// text and a selection, and the main window's selection rule run on every
// change of that selection, as while the Find toggle is on.
class FakeHost : public FindHost, public SheetTextView
{
public:
    // Takes the current sheet at once, but the window does not know this host until setHost is
    // called. Both references must outlive the host, whose destructor still reads np.
    FakeHost(NotePad &np, FindWindow &window)
        : np(np)
        , window(window)
    {
        show();
    }
    ~FakeHost() override
    {
        // The sheet must not keep a pointer to a view that is gone. The test on view() leaves the
        // sheet alone if something else has been attached to it since.
        if (SheetText &t = np.current().storedText(); t.view() == this)
            t.forgetView();
    }
    // The current sheet into the box, which holds its live text from now on.
    void show()
    {
        // The text is read before attach(), because from then on the box itself stands for the
        // sheet's text.
        box = np.current().text();
        np.current().storedText().attach(this);
    }

    // SheetTextView
    QString shownText() const override { return box; }
    // Nothing to do: the box is refilled by show(), which the constructor, showSheetText() and
    // showTab() call.
    void textReplaced() override { }
    void textEdited(const QString &, qsizetype s, qsizetype l, const QString &with, bool) override
    {
        // Changes the text alone. The selection stays as it was and the selection rule is not run
        // here.
        box.replace(s, l, with);
    }
    void selectionSet(std::int32_t s, std::int32_t l) override { setSelection(s, l); }

    int selectionStart() const override { return start; }
    QString selectedText() const override { return box.mid(start, length); }
    void setSelection(int s, int l) override
    {
        // The start is clamped first, since the room left for the length depends on it. In a box
        // of 11 characters, (8, 10) becomes start 8 and length 3, and (20, 5) becomes start 11 and
        // length 0.
        start = std::clamp<int>(s, 0, int(box.size()));
        length = std::clamp<int>(l, 0, int(box.size()) - start);
        window.applySelectionRule();
    }
    void replaceSelection(const QString &text) override
    {
        // The caret ends up behind the new text with nothing selected: "a" at 0 in "a b a"
        // replaced with "aa" gives "aa b a" and start 2. A search going forward from there cannot
        // find the text just put in.
        box.replace(start, length, text);
        start += int(text.size());
        length = 0;
        // Compared with the text last taken from the box. A replacement that leaves the same text
        // sets neither the modified mark nor Undo, though it still counts as a touch.
        const bool changed = box != np.current().storedText().lastTaken();
        np.current().storedText().markStale();
        if (changed) {
            np.session.modified = true;
            // An edit turns Undo on here, so a test that finds it off afterwards proves that
            // disableUndo() was called after the edit.
            undoEnabled = true;
        }
        touched = true;
        window.applySelectionRule();
    }
    void showSheetText() override
    {
        // Kept for the hourglass test, which asks whether the pointer was still busy when the box
        // was last refilled.
        busyWhenShown = busy;
        show();
        // Set directly instead of through setSelection(), so that the rule runs once, at the end,
        // with everything in place.
        start = length = 0;
        touched = true;
        window.applySelectionRule();
    }
    void showTab(int sheet) override
    {
        // Detaching and saving the selection must come before currentSheet changes, or they would
        // act on the sheet being entered. Tabs count from 1 and sheets from 0, so showTab(3) makes
        // currentSheet 2. The new sheet's selection goes through setSelection(), which clamps it
        // to the text and runs the rule.
        np.current().storedText().detach();
        np.current().selStart = start;
        np.current().selLength = length;
        np.currentSheet = sheet - 1;
        show();
        setSelection(np.current().selStart, np.current().selLength);
    }
    void focusBox() override { ++focused; }
    void markModified() override { np.session.modified = true; }
    void disableUndo() override { undoEnabled = false; }
    void setNextItem(const QString &caption, bool enabled) override
    {
        nextCaption = caption;
        nextEnabled = enabled;
    }
    void setBusy(bool b) override
    {
        busy = b;
        // Every call is logged, even one that repeats the value, so a test can compare the exact
        // sequence of switches.
        busyLog << b;
    }
    void findToggleOff() override
    {
        ++toggledOff;
        // Hides the window as the main window does when its toggle goes off; the window itself and
        // its texts stay.
        window.hide();
    }
    bool sheetTouched() const override { return touched; }
    void setSheetTouched(bool t) override { touched = t; }

    NotePad &np;
    FindWindow &window;
    QString box;
    int start = 0;
    int length = 0;
    bool touched = true;
    bool undoEnabled = true;
    bool busy = false;
    bool busyWhenShown = false;
    QList<bool> busyLog;
    QString nextCaption;
    bool nextEnabled = false;
    int focused = 0;
    int toggledOff = 0;
};

// Notes at every message whether a pointer was still the hourglass.
class WatchingPrompter : public FakePrompter
{
public:
    Answer ask(const Message &message) override
    {
        // The pointer is sampled before the message is passed on. Without a watch nothing is
        // noted, since calling an empty std::function throws; the restart test uses the prompter
        // that way.
        if (watch)
            busyAtMessage << watch();
        return FakePrompter::ask(message);
    }
    std::function<bool()> watch;
    QList<bool> busyAtMessage;
};

// A NotePad of the given sheets, the find window on it and the host.
struct Fixture {
    explicit Fixture(const QStringList &texts, int current = 0)
        : np(Pad(texts, current))
        , window(np, prompter)
        , host(np, window)
    {
        // The window is built before the host, so it can get the host only here.
        window.setHost(&host);
        // Either pointer counts as busy, the main window's or the find window's own. The lambda
        // holds this Fixture's address, so the Fixture must stay where it was built.
        prompter.watch = [this] { return host.busy || window.cursor().shape() == Qt::WaitCursor; };
    }

    static NotePad Pad(const QStringList &texts, int current)
    {
        NotePad np;
        // One sheet for each text, filled from sheet 0. The texts must not outnumber np.sheets,
        // which is indexed without a check, and current counts from 0, unlike the number given to
        // showTab().
        np.settings.numberOfSheets = int(texts.size());
        for (int i = 0; i < texts.size(); ++i)
            np.sheets[size_t(i)].setText(texts[i]);
        np.currentSheet = current;
        return np;
    }

    template <typename T> T *child(const char *name) const
    {
        // Gives null when no child has both this name and this type.
        return window.findChild<T *>(QLatin1String(name));
    }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    QCheckBox *option(const char *name) const { return child<QCheckBox>(name); }
    QPlainTextEdit *findBox() const { return child<QPlainTextEdit>("txtTrova"); }
    void seek(const QString &find, const QString &replace = {})
    {
        // Both texts go in through the boxes, so the window's own handling of a changed text runs.
        // Leaving out the replacement empties that box.
        findBox()->setPlainText(find);
        child<QPlainTextEdit>("txtSostituisci")->setPlainText(replace);
    }
    // At least one message must have come, as last() needs a list that is not empty.
    Message lastMessage() const { return prompter.messages.last(); }

    // The order of these members matters: the window refers to np and the prompter, and the host
    // to np and the window. They are destroyed in reverse, so the host lets go of its sheet while
    // np still exists.
    NotePad np;
    WatchingPrompter prompter;
    FindWindow window;
    FakeHost host;
};

Message Information(const QString &text, const QString &what)
{
    // Builds the complete message expected, so a comparison covers title, icon and buttons as well
    // as the text.
    return { text, QStringLiteral("Brevix - Find & Replace - ") + what, MessageIcon::Information,
        MessageButtons::Ok, Answer::Ok };
}

} // namespace

// Each test makes its own NotePad and window, so none relies on what another left behind. A slot
// ending in _data supplies the rows for the test of the same name.
class TestFindWindow : public QObject
{
    Q_OBJECT
private slots:
    void controls();
    void textBoxesTakeEnter();
    void searchTextChange_data();
    void searchTextChange();
    void singleMatchInAllSheets();
    void oneSheetForwardStopsAtItsEnd();
    void replaceMovesOnPastTheNewText();
    void replaceAllRefusedOrAsked_data();
    void replaceAllRefusedOrAsked();
    void countAllLeavesSelection();
    void hourglassOnlyWhileSearching();
    void matchCaseClickAppliesTheRule();
    void cancelAndEscapeTurnTheToggleOff();
    void replaceAllStaysOffPastItsMessages();
    void optionsSurviveARestart();
};

void TestFindWindow::controls()
{
    Fixture f({ QString() });
    QCOMPARE(f.window.objectName(), QStringLiteral("frmTrova"));
    QCOMPARE(
        f.window.windowTitle(), QStringLiteral("Brevix - Find & Replace a Text in the Sheets"));
    const Qt::WindowFlags flags = f.window.windowFlags();
    // The mask strips the hints, leaving the window type to compare. Equal minimum and maximum
    // sizes, checked below, mean that the window cannot be resized.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    for (Qt::WindowType hint :
        { Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint })
        QVERIFY(!flags.testFlag(hint));
    QVERIFY(!f.window.isModal());
    QVERIFY(!f.window.isVisible());
    QCOMPARE(f.window.minimumSize(), f.window.maximumSize());

    const struct {
        const char *name, *caption;
    } captions[] = {
        { "lblTrova", "Fi&nd What:" },
        { "lblSostituisci", "Re&place With:" },
        { "chkDifferenze", "&Match Case." },
        { "chkParola", "Match &Whole Word." },
        { "chkDirezione", "Search &Backward." },
        { "chkDove", "&Search in All the Sheets." },
        { "cmdTrova", "&Find Next" },
        { "cmdCount", "C&ount All" },
        { "cmdSostituisci", "&Replace" },
        { "cmdTutto", "Replace &All" },
        { "cmdAnnulla", "&Cancel" },
    };
    for (const auto &c : captions) {
        auto *w = f.child<QWidget>(c.name);
        QVERIFY2(w, c.name);
        // The list mixes labels with buttons and check boxes, which share no text() in a common
        // base, so the label cast is tried first. The ampersands belong to the captions and mark
        // the access keys.
        const QString text = qobject_cast<QLabel *>(w) ? qobject_cast<QLabel *>(w)->text()
                                                       : qobject_cast<QAbstractButton *>(w)->text();
        QCOMPARE(text, QString::fromLatin1(c.caption));
    }
    auto *fra = f.child<QWidget>("fraOpzioni");
    for (const char *inside :
        { "txtTrova", "txtSostituisci", "chkDifferenze", "chkParola", "chkDirezione", "chkDove" })
        QVERIFY2(fra->isAncestorOf(f.child<QWidget>(inside)), inside);
    // The buddy is what the label's access key moves the focus to.
    QCOMPARE(f.child<QLabel>("lblTrova")->buddy(), f.findBox());
    QVERIFY(f.button("cmdTrova")->isDefault());

    // Nothing to look for yet: only Cancel works, and the main window's item is off.
    for (const char *name : { "cmdTrova", "cmdCount", "cmdSostituisci", "cmdTutto" })
        QVERIFY2(!f.button(name)->isEnabled(), name);
    QVERIFY(f.button("cmdAnnulla")->isEnabled());
    QCOMPARE(f.host.nextCaption, QStringLiteral("Find &Next Occurrence"));
    QVERIFY(!f.host.nextEnabled);
    // The defaults: only Search in All the Sheets.
    QVERIFY(!f.option("chkDifferenze")->isChecked());
    QVERIFY(!f.option("chkDirezione")->isChecked());
    QVERIFY(f.option("chkDove")->isChecked());
    QVERIFY(!f.option("chkParola")->isChecked());
}

void TestFindWindow::textBoxesTakeEnter()
{
    Fixture f({ QStringLiteral("one\r\ntwo one") });
    f.window.show();
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.seek(QStringLiteral("one"));
    // The focus starts outside the text box, so that moving it there below is a real change of
    // focus.
    f.option("chkParola")->setFocus();
    QTRY_VERIFY(f.option("chkParola")->hasFocus());
    // With the focus in a text box, its text is selected and Enter starts a
    // new line instead of searching.
    f.findBox()->setFocus();
    QTRY_VERIFY(f.findBox()->hasFocus());
    QVERIFY(f.findBox()->textCursor().hasSelection());
    QVERIFY(!f.button("cmdTrova")->isDefault());
    // The typing replaces the selected "one" from seek(); had nothing been selected, the box would
    // hold it twice.
    QTest::keyClicks(f.findBox(), QStringLiteral("one"));
    QTest::keyClick(f.findBox(), Qt::Key_Return);
    QTest::keyClicks(f.findBox(), QStringLiteral("two"));
    QCOMPARE(f.np.session.findText, QStringLiteral("one\r\ntwo"));
    QVERIFY(f.prompter.messages.isEmpty());
    // Elsewhere Enter is Find Next again, and a line break is sought as the
    // sheets hold it.
    f.option("chkParola")->setFocus();
    QTRY_VERIFY(f.button("cmdTrova")->isDefault());
    QTest::keyClick(f.option("chkParola"), Qt::Key_Return);
    QCOMPARE(f.host.start, 0);
    // The match spans the line break: 3 characters, 2 for the break and 3 more make 8.
    QCOMPARE(f.host.length, 8);
    QVERIFY(f.button("cmdSostituisci")->isEnabled());
}

void TestFindWindow::searchTextChange_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("caption");
    QTest::newRow("empty") << QString() << QStringLiteral("Find &Next Occurrence");
    QTest::newRow("11 characters") << QStringLiteral("abcdefghijk")
                                   << QStringLiteral("Find &Next Occurrence of \"abcdefghijk\"");
    // Up to 11 characters are shown whole. From 12 on, the caption keeps the first 10 and adds
    // three dots.
    QTest::newRow("12 characters") << QStringLiteral("abcdefghijkl")
                                   << QStringLiteral("Find &Next Occurrence of \"abcdefghij...\"");
    QTest::newRow("two lines") << QStringLiteral("ab\ncd")
                               << QStringLiteral("Find &Next Occurrence of \"ab\u00B6cd\"");
}

void TestFindWindow::searchTextChange()
{
    QFETCH(QString, find);
    QFETCH(QString, caption);
    Fixture f({ QStringLiteral("abc") });
    // Starting from a text makes the empty row turn the buttons off, instead of finding them as
    // they were at the start.
    f.seek(QStringLiteral("x"));
    f.host.touched = false;
    f.seek(find);
    QCOMPARE(f.host.nextCaption, caption);
    const bool any = !find.isEmpty();
    QCOMPARE(f.host.nextEnabled, any);
    for (const char *name : { "cmdTrova", "cmdCount", "cmdTutto" })
        QCOMPARE(f.button(name)->isEnabled(), any);
    QVERIFY(f.host.touched);
}

void TestFindWindow::singleMatchInAllSheets()
{
    // One match in the whole NotePad, in the third of three sheets.
    Fixture f({ QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("a needle") });
    // Match Case is off by default, so the capitals still find "needle", at 2 in the third sheet.
    f.seek(QStringLiteral("NEEDLE"));
    f.window.findNext();
    QCOMPARE(f.np.currentSheet, 2);
    QCOMPARE(f.host.start, 2);
    QCOMPARE(f.host.length, 6);
    QVERIFY(f.button("cmdSostituisci")->isEnabled());
    QCOMPARE(f.host.focused, 1);
    // A hit clears the touched flag, and that is how the next search knows it continues the same
    // round. The completed search below sets it again, so the one after it starts afresh without a
    // message.
    QVERIFY(!f.host.touched);
    QVERIFY(f.prompter.messages.isEmpty());

    // Round once more: the search is complete, the match stays selected.
    f.window.findNext();
    QCOMPARE(f.prompter.messages,
        QList<Message> { Information(QStringLiteral("Brevix Has Performed the Requested Search."),
            QStringLiteral("Find Next")) });
    QCOMPARE(f.host.start, 2);
    QCOMPARE(f.host.length, 6);
    QVERIFY(f.host.touched);

    // And a new round begins at the same place.
    f.window.findNext();
    QCOMPARE(f.prompter.messages.size(), 1);
    QCOMPARE(f.np.currentSheet, 2);
    QCOMPARE(f.host.start, 2);
    QCOMPARE(f.np.sheets[2].selStart, 2);
    QCOMPARE(f.np.sheets[2].selLength, 6);
}

void TestFindWindow::oneSheetForwardStopsAtItsEnd()
{
    Fixture f({ QStringLiteral("cat dog cat"), QStringLiteral("cat") });
    // In findOptions, 0 is Match Case, 1 Search Backward and 2 Search in All the Sheets. A value
    // changed in the NotePad reaches the check boxes through takeNotePad().
    f.np.places.findOptions[2] = false;
    f.window.takeNotePad();
    f.seek(QStringLiteral("cat"));
    // A caret at 1 is already past the start of the first "cat", so the next match is the one at
    // 8.
    f.host.setSelection(1, 0);
    f.window.findNext();
    QCOMPARE(f.host.start, 8);
    QVERIFY(f.button("cmdSostituisci")->isEnabled());
    f.window.findNext();
    QCOMPARE(f.lastMessage(),
        Information(QStringLiteral("NO Matching Text Was Found."), QStringLiteral("Find Next")));
    QVERIFY(!f.button("cmdSostituisci")->isEnabled());
    // Neither back to the start of the sheet nor on to the next one.
    QCOMPARE(f.np.currentSheet, 0);
    QCOMPARE(f.host.start, 8);
}

void TestFindWindow::replaceMovesOnPastTheNewText()
{
    // "a" -> "aa": the next match after the first replacement lies past the
    // inserted text, not inside it.
    Fixture f({ QStringLiteral("a b a") });
    f.seek(QStringLiteral("a"), QStringLiteral("aa"));
    f.window.findNext();
    QCOMPARE(f.host.start, 0);
    // Cleared so that the check below sees the mark set by the replacement alone.
    f.np.session.modified = false;
    f.window.replace();
    QCOMPARE(f.host.box, QStringLiteral("aa b a"));
    // In "aa b a" the remaining match is at 5; a hit at 1 would be inside the new text.
    QCOMPARE(f.host.start, 5);
    QCOMPARE(f.host.length, 1);
    QVERIFY(f.button("cmdSostituisci")->isEnabled());
    QVERIFY(f.np.session.modified);
    QVERIFY(!f.host.undoEnabled);
    f.window.replace();
    QCOMPARE(f.host.box, QStringLiteral("aa b aa"));
    // Past the last match the search comes round to the first; the edit
    // began a new round, so that is no "search complete".
    QCOMPARE(f.host.start, 0);
    QVERIFY(f.prompter.messages.isEmpty());

    // Replace needs a selection that is the text sought.
    f.host.setSelection(2, 0);
    QVERIFY(!f.button("cmdSostituisci")->isEnabled());
    f.window.replace();
    QCOMPARE(f.host.box, QStringLiteral("aa b aa"));

    // A selection changed without the window hearing of it (the program put
    // text in the sheet) is not replaced though Replace was ready.
    f.window.findNext();
    QVERIFY(f.button("cmdSostituisci")->isEnabled());
    // Writing the fields directly skips setSelection(), so the rule does not run and the button
    // stays on. The selection is now "entry", and replace() has to compare it for itself.
    f.host.box.prepend(QStringLiteral("entry "));
    f.host.start = 0;
    f.host.length = 5;
    f.window.replace();
    QCOMPARE(f.host.box, QStringLiteral("entry aa b aa"));
    QVERIFY(!f.button("cmdSostituisci")->isEnabled());
}

void TestFindWindow::replaceAllRefusedOrAsked_data()
{
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("after");
    // With case ignored, "cat" is contained in "Cats", so the refusal comes before any question
    // and the prepared Yes is not used. With Match Case on, the capital C makes them differ. An
    // empty "after" means that nothing may change.
    QTest::newRow("any case: refused") << false << true << QString();
    QTest::newRow("match case: declined") << true << false << QString();
    QTest::newRow("match case: done") << true << true << QStringLiteral("Cats, Cats and Cat");
}

void TestFindWindow::replaceAllRefusedOrAsked()
{
    QFETCH(bool, matchCase);
    QFETCH(bool, yes);
    QFETCH(QString, after);
    const QString before = QStringLiteral("cat, cat and Cat");
    Fixture f({ before, QStringLiteral("cat") }, 0);
    f.np.places.findOptions[0] = matchCase;
    f.window.takeNotePad();
    f.seek(QStringLiteral("cat"), QStringLiteral("Cats"));
    f.window.findNext(); // the match at the caret is replaced first
    f.prompter.answers = { yes ? Answer::Yes : Answer::No };
    f.window.replaceAll();

    if (!matchCase) {
        const Message refusal { QStringLiteral("The Text in Demand is Contained in the Replacing "
                                               "Text.\r\n\r\nThis Would Give Rise to an "
                                               "Infinite Loop."),
            QStringLiteral("Brevix Warning!"), MessageIcon::Warning, MessageButtons::Ok,
            Answer::Ok };
        QCOMPARE(f.prompter.messages, QList<Message> { refusal });
    } else {
        QCOMPARE(f.prompter.messages.first(),
            (Message { QStringLiteral("Do You Want to Replace Everything?"),
                QStringLiteral("Brevix Warning!"), MessageIcon::Question, MessageButtons::YesNo,
                Answer::No }));
    }
    if (after.isEmpty()) {
        QCOMPARE(f.host.box, before);
        QVERIFY(!f.np.session.modified);
        QVERIFY(f.button("cmdTutto")->isEnabled());
        QVERIFY(f.button("cmdSostituisci")->isEnabled());
        return;
    }
    QCOMPARE(f.prompter.messages.size(), 2);
    // Two matches in the first sheet and one in the second make 3; "Cat" differs in case and
    // stays.
    QCOMPARE(f.lastMessage(),
        Information(
            QStringLiteral("3 Replacements Was Performed."), QStringLiteral("Replace All")));
    QCOMPARE(f.np.sheets[0].text(), after);
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("Cats"));
    QCOMPARE(f.host.box, after);
    QVERIFY(f.np.session.modified);
    QVERIFY(!f.host.undoEnabled);
    QVERIFY(!f.button("cmdSostituisci")->isEnabled());
    // Replace All stays off until the window is activated again.
    QVERIFY(!f.button("cmdTutto")->isEnabled());
    // Called directly in place of a real activation, which replaceAllStaysOffPastItsMessages()
    // goes through.
    f.window.activationRefresh();
    QVERIFY(f.button("cmdTutto")->isEnabled());
}

void TestFindWindow::countAllLeavesSelection()
{
    Fixture f({ QStringLiteral("xxxx"), QStringLiteral("XX") });
    f.seek(QStringLiteral("xx"));
    f.host.setSelection(1, 2);
    QVERIFY(f.button("cmdSostituisci")->isEnabled());
    f.window.countAll();
    // Overlapping matches count: "xx" is found in "xxxx" at 0, 1 and 2, and once more in "XX",
    // which makes 4.
    QCOMPARE(f.lastMessage(),
        Information(QStringLiteral("4 Occurrences Found."), QStringLiteral("Count All")));
    QCOMPARE(f.np.currentSheet, 0);
    QCOMPARE(f.host.start, 1);
    QCOMPARE(f.host.length, 2);
    QVERIFY(f.button("cmdSostituisci")->isEnabled());
    QVERIFY(f.host.touched);

    // Only the current sheet, from the caret on.
    f.np.places.findOptions[2] = false;
    f.window.takeNotePad();
    // From 3 on a single "x" is left, too short for a match.
    f.host.setSelection(3, 0);
    f.window.countAll();
    QCOMPARE(f.lastMessage(),
        Information(QStringLiteral("NO Matching Text Was Found."), QStringLiteral("Count All")));
    f.host.setSelection(0, 0);
    f.seek(QStringLiteral("xxxx"));
    f.window.countAll();
    QCOMPARE(f.lastMessage(),
        Information(QStringLiteral("1 Occurrence Found."), QStringLiteral("Count All")));
}

void TestFindWindow::hourglassOnlyWhileSearching()
{
    // Every message comes with normal pointers on both windows; the
    // hourglass shows while the sheets are searched and changed.
    Fixture f({ QStringLiteral("one two one"), QStringLiteral("one") });
    f.seek(QStringLiteral("one"), QStringLiteral("three"));
    f.window.findNext();
    f.window.findNext();
    f.window.findNext();
    f.window.findNext(); // the round is complete
    f.window.countAll();
    f.prompter.answers = { Answer::Yes };
    f.window.replaceAll();
    // The finished round, the count, the question and the result of Replace All. The first three
    // searches each hit one of the three matches and say nothing.
    QCOMPARE(f.prompter.messages.size(), 4);
    QCOMPARE(f.prompter.busyAtMessage, QList<bool>(4, false));
    QList<bool> onOff;
    // One on and off for each of the six commands: four searches, one count and one Replace All.
    for (int i = 0; i < 6; ++i)
        onOff << true << false;
    QCOMPARE(f.host.busyLog, onOff);
    QVERIFY(f.host.busyWhenShown);
    QCOMPARE(f.window.cursor().shape(), Qt::ArrowCursor);
}

void TestFindWindow::matchCaseClickAppliesTheRule()
{
    Fixture f({ QStringLiteral("CAT") });
    f.seek(QStringLiteral("cat"));
    f.host.setSelection(0, 3);
    QVERIFY(f.button("cmdSostituisci")->isEnabled());
    f.host.touched = false;
    f.option("chkDifferenze")->click();
    QVERIFY(f.np.places.findOptions[0]);
    // The selected "CAT" is no longer the text sought once case matters, and the click alone must
    // turn Replace off, with no change of selection.
    QVERIFY(!f.button("cmdSostituisci")->isEnabled());
    QVERIFY(f.host.touched);
    // Any other option only starts a new round.
    f.host.touched = false;
    f.option("chkDirezione")->click();
    QVERIFY(f.np.places.findOptions[1]);
    QVERIFY(f.host.touched);
    f.option("chkDifferenze")->click();
    QVERIFY(f.button("cmdSostituisci")->isEnabled());
    // An empty selection never is the text sought, not even an empty one.
    f.seek(QString());
    f.host.setSelection(1, 0);
    QVERIFY(!f.button("cmdSostituisci")->isEnabled());
}

void TestFindWindow::cancelAndEscapeTurnTheToggleOff()
{
    Fixture f({ QStringLiteral("text") });
    f.seek(QStringLiteral("needle"), QStringLiteral("pin"));
    f.window.show();
    f.button("cmdAnnulla")->click();
    QCOMPARE(f.host.toggledOff, 1);
    QVERIFY(f.window.isHidden());
    f.window.show();
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // Shown again, ready for a new search text.
    QTRY_VERIFY(f.findBox()->hasFocus());
    QVERIFY(f.findBox()->textCursor().hasSelection());
    QTest::keyClick(f.findBox(), Qt::Key_Escape);
    QCOMPARE(f.host.toggledOff, 2);
    QVERIFY(f.window.isHidden());
    // Hiding keeps the texts.
    QCOMPARE(f.findBox()->toPlainText(), QStringLiteral("needle"));
    QCOMPARE(f.np.session.replaceText, QStringLiteral("pin"));
}

void TestFindWindow::replaceAllStaysOffPastItsMessages()
{
    // The real message boxes, answered as they come: Yes, then OK.
    NotePad np = Fixture::Pad({ QStringLiteral("cat") }, 0);
    QtPrompter prompter;
    FindWindow window(np, prompter);
    FakeHost host(np, window);
    window.setHost(&host);
    prompter.setParent(&window);
    QTimer answer;
    QStringList shown;
    // The message boxes run their own event loop inside click(), so the answers have to come from
    // a timer. The question is told from the result by its Yes button.
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->done(box->standardButtons().testFlag(QMessageBox::Yes) ? QMessageBox::Yes
                                                                        : QMessageBox::Ok);
        }
    });
    answer.start(10);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.findChild<QPlainTextEdit *>("txtTrova")->setPlainText(QStringLiteral("cat"));
    window.findChild<QPlainTextEdit *>("txtSostituisci")->setPlainText(QStringLiteral("dog"));
    auto *all = window.findChild<QPushButton *>("cmdTutto");
    all->click();
    QCOMPARE(shown,
        (QStringList { QStringLiteral("Do You Want to Replace Everything?"),
            QStringLiteral("1 Replacement Was Performed.") }));
    QCOMPARE(np.sheets[0].text(), QStringLiteral("dog"));
    // The desktop hands the activation back from the last box.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Activation events still waiting are delivered first; otherwise the button might be checked
    // before they had a chance to turn it on.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!all->isEnabled());

    // Activated from another window, it takes up the search text again.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(all->isEnabled());
}

void TestFindWindow::optionsSurviveARestart()
{
    QTemporaryDir dir;
    {
        // The first run lives in its own block, so its window and NotePad are gone before the
        // second run loads the file.
        Fixture f({ QStringLiteral("text") });
        FakeClock clock;
        FakeScreen screen;
        NotePadStore store(f.np, f.prompter, clock, screen);
        store.setProgramDir(dir.path());
        // Each click flips a default: Match Case and Match Whole Word go on, Search in All the
        // Sheets goes off. Search Backward is left alone and must come back off.
        f.option("chkDifferenze")->click();
        f.option("chkDove")->click();
        f.option("chkParola")->click();
        f.seek(QStringLiteral("kept only while running"));
        store.saveNotePad();
    }
    NotePad np;
    WatchingPrompter prompter;
    FakeClock clock;
    FakeScreen screen;
    NotePadStore store(np, prompter, clock, screen);
    QString path = dir.filePath(QStringLiteral("Brevix.ini"));
    QCOMPARE(store.loadNotePad(path), LoadOutcome::Loaded);
    // The window takes the options from the NotePad as it is built, so the loading has to come
    // first. No host is needed for this.
    FindWindow window(np, prompter);
    auto checked = [&](const char *name) {
        return window.findChild<QCheckBox *>(QLatin1String(name))->isChecked();
    };
    QVERIFY(checked("chkDifferenze"));
    QVERIFY(!checked("chkDirezione"));
    QVERIFY(!checked("chkDove"));
    QVERIFY(checked("chkParola"));
    QVERIFY(window.findChild<QPlainTextEdit *>("txtTrova")->toPlainText().isEmpty());

    // The defaults with the sheets cleared empty both texts and reset the options.
    window.findChild<QPlainTextEdit *>("txtTrova")->setPlainText(QStringLiteral("find"));
    window.findChild<QPlainTextEdit *>("txtSostituisci")->setPlainText(QStringLiteral("put"));
    // This resets the NotePad alone; the boxes follow when the window takes it again.
    store.applyDefaults(true);
    window.takeNotePad();
    QVERIFY(window.findChild<QPlainTextEdit *>("txtTrova")->toPlainText().isEmpty());
    QVERIFY(window.findChild<QPlainTextEdit *>("txtSostituisci")->toPlainText().isEmpty());
    QVERIFY(!checked("chkDifferenze"));
    QVERIFY(checked("chkDove"));
    QVERIFY(!checked("chkParola"));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestFindWindow)
#include "tst_findwindow.moc"
