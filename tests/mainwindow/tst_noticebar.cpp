// The note bar of the main window, and what the window shows of a change
// made to Brevix.ini elsewhere: loaded or merged into the sheet box on
// screen at once, the current sheet, caret and window kept, told in the bar
// without a question.
#include "mainwindow/noticebar.h"
#include "mainwindow/sheetbox.h"
#include "mainwindowfixture.h"
#include "notepad/notepadfile.h"
#include "testfiles.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <cstdio>

using namespace brevix;
using namespace brevix::test;

// Tries the bar alone on a bare widget, then in a whole window working on files in the fixture's
// folder. Loaded writes a NotePad file, loads it and starts the window; the later tests put
// changed files into that folder and then call outsideChanged() themselves, so the file must be in
// place before the call. The outcome is read from the box, the NotePad and the bar, and an empty
// f.prompter.messages stands for no question asked.
class TestNoticeBar : public QObject
{
    Q_OBJECT

private slots:
    void notesWaitInTurn();
    void changeShownInTheBoxAtOnce();
    void unsavedTypingMergedWithTheChange();
    void sideFileOfferedAndMerged();
};

namespace
{
// A fixture whose NotePad was loaded from its folder, shown as at the start.
struct Loaded : MainWindowFixture {
    // The file is loaded before start(), so the first activation already shows its text. Sheets
    // past the end of the list keep what a new NotePad holds.
    explicit Loaded(const QStringList &sheets)
    {
        NotePad content;
        for (int i = 0; i < sheets.size(); ++i)
            content.sheets[size_t(i)].setText(sheets[i]);
        WriteBytes(store.notePadPath(), SerializeNotePad(content, store.programDir()));
        QString path = store.notePadPath();
        store.loadNotePad(path);
        start();
    }
    // Another computer's save, renamed over Brevix.ini as a sync engine does.
    void arrive(const QStringList &sheets)
    {
        // The save replaces the whole NotePad, so callers must pass the unchanged sheets again; a
        // text left out would arrive as a change too.
        NotePad content;
        for (int i = 0; i < sheets.size(); ++i)
            content.sheets[size_t(i)].setText(sheets[i]);
        const QString temp = dir.filePath(QStringLiteral(".sync.tmp"));
        WriteBytes(temp, SerializeNotePad(content, QStringLiteral("/home/other/Brevix")));
        // On POSIX systems std::rename replaces an existing target in one step, while
        // QFile::rename refuses to overwrite.
        std::rename(QFile::encodeName(temp).constData(),
            QFile::encodeName(store.notePadPath()).constData());
    }
    NoticeBar &bar() const { return window.noticeBar(); }
};
} // namespace

void TestNoticeBar::notesWaitInTurn()
{
    QWidget parent;
    NoticeBar bar(&parent);
    parent.resize(400, 300);
    parent.show();
    bar.placeIn(QRect(0, 0, 400, 300));
    QCOMPARE(bar.objectName(), QStringLiteral("fraNotice"));
    QVERIFY(bar.isHidden());
    // An offer carries a file name, a plain note none. The later note goes in front of the offer,
    // so one Dismiss brings the offer back; had "first note" been kept, it would show instead.
    bar.tell({ QStringLiteral("an offer"), QStringLiteral("copy.ini") });
    bar.tell({ QStringLiteral("first note"), {} });
    bar.tell({ QStringLiteral("a later note"), {} }); // replaces the plain one before it
    QVERIFY(bar.isVisible());
    QCOMPARE(bar.shownText(), QStringLiteral("a later note"));
    QCOMPARE(bar.accessibleName(), QStringLiteral("a later note"));
    QCOMPARE(bar.findChild<QLabel *>(QStringLiteral("lblNotice"))->text(),
        QStringLiteral("a later note"));
    auto *merge = bar.findChild<QPushButton *>(QStringLiteral("cmdNoticeMerge"));
    auto *dismiss = bar.findChild<QPushButton *>(QStringLiteral("cmdNoticeDismiss"));
    QVERIFY(!merge->isVisible());
    // It lies at the bottom of its area and takes no keyboard focus.
    QCOMPARE(bar.geometry().bottom(), 299);
    QCOMPARE(bar.focusPolicy(), Qt::NoFocus);
    QCOMPARE(merge->focusPolicy(), Qt::NoFocus);
    dismiss->click();
    QCOMPARE(bar.shownText(), QStringLiteral("an offer"));
    QVERIFY(merge->isVisible());
    // The spy must be in place before the click it records. The click passes on the file name, and
    // withdrawing that name leaves nothing to show, so the bar hides.
    QSignalSpy taken(&bar, &NoticeBar::offerTaken);
    merge->click();
    QCOMPARE(taken.size(), 1);
    QCOMPARE(taken.at(0).at(0).toString(), QStringLiteral("copy.ini"));
    bar.withdraw(QStringLiteral("copy.ini"));
    QVERIFY(bar.isHidden());
}

void TestNoticeBar::changeShownInTheBoxAtOnce()
{
    Loaded f({ QStringLiteral("one\r\ntwo"), QStringLiteral("second") });
    f.box()->setFocus();
    // textCursor() returns a copy, so the caret moves only once it is set back. Position 2 lies
    // before the added line and stays right as a plain offset.
    QTextCursor c = f.box()->textCursor();
    c.setPosition(2);
    f.box()->setTextCursor(c);
    const QPoint place = f.window.pos();
    f.arrive({ QStringLiteral("one\r\ntwo\r\nthree"), QStringLiteral("second, changed") });
    f.window.outsideChanged();

    QCOMPARE(f.box()->storedText(), QStringLiteral("one\r\ntwo\r\nthree"));
    QCOMPARE(f.box()->selStart(), 2);
    QCOMPARE(f.np.currentSheet, 0);
    QCOMPARE(f.window.pos(), place);
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("second, changed"));
    // The text on screen now equals the file, so there is nothing to save.
    QVERIFY(!f.np.session.modified);
    QVERIFY(!f.item("mnuSaveItem")->isChecked());
    QVERIFY(f.prompter.messages.isEmpty());
    QCOMPARE(f.bar().shownText(),
        QStringLiteral("The File ") + f.store.notePadPath()
            + QStringLiteral(
                " (Current NotePad) Has Been CHANGED by Another Program: Brevix Shows It Now."));
    QCOMPARE(f.window.focusWidget(), f.box());
    // Over the bottom of the box, inside the window.
    QVERIFY(f.box()->geometry().contains(f.bar().geometry()));
}

void TestNoticeBar::unsavedTypingMergedWithTheChange()
{
    Loaded f({ QStringLiteral("one"), QStringLiteral("second") });
    f.box()->setFocus();
    QTest::keyClick(f.box(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(f.box(), QStringLiteral(" typed"));
    QVERIFY(f.np.session.modified);
    f.arrive({ QStringLiteral("one"), QStringLiteral("second, from elsewhere") });
    f.window.outsideChanged();

    QCOMPARE(f.box()->storedText(), QStringLiteral("one typed"));
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("second, from elsewhere"));
    // The merged NotePad holds typing the file lacks, so a save is still due.
    QVERIFY(f.item("mnuSaveItem")->isChecked());
    QVERIFY(f.prompter.messages.isEmpty());
    QVERIFY(f.bar().shownText().contains(QStringLiteral("Brevix Merged It with Its Own Changes")));
    // Typing goes on where it was.
    QTest::keyClicks(f.box(), QStringLiteral("!"));
    QCOMPARE(f.box()->storedText(), QStringLiteral("one typed!"));

    // The same sheet changed on both: both texts kept, the sheet named.
    f.arrive({ QStringLiteral("one, there"), QStringLiteral("second, from elsewhere") });
    f.window.outsideChanged();
    QVERIFY(f.box()->storedText().contains(QStringLiteral("one typed!")));
    QVERIFY(f.box()->storedText().contains(QStringLiteral("one, there")));
    QVERIFY(f.bar().shownText().contains(QStringLiteral("Both Texts Are Kept in the 1-st (")));
    QVERIFY(f.prompter.messages.isEmpty());
}

void TestNoticeBar::sideFileOfferedAndMerged()
{
    Loaded f({ QStringLiteral("one") });
    NotePad copy;
    copy.sheets[0].setText(QStringLiteral("one\r\nwritten offline"));
    // The bar's text draws on this name: its digit groups become the date and time, and the last
    // part before .ini the device.
    const QString name = QStringLiteral("Brevix.sync-conflict-20270103-100107-64RX7YA.ini");
    WriteBytes(f.dir.filePath(name), SerializeNotePad(copy, QStringLiteral("/home/other/Brevix")));
    f.window.outsideChanged();
    QVERIFY(f.bar().shownText().contains(
        QStringLiteral("Syncthing, 2027/01/03 10:01:07, Device 64RX7YA")));
    // Found once and asked again after the click: the same button must be hidden when the result
    // note takes the offer's place.
    auto *merge = f.bar().findChild<QPushButton *>(QStringLiteral("cmdNoticeMerge"));
    QVERIFY(merge->isVisible());
    merge->click();
    QCOMPARE(f.box()->storedText(), QStringLiteral("one\r\nwritten offline"));
    QVERIFY(!QFile::exists(f.dir.filePath(name)));
    QVERIFY(f.bar().shownText().contains(QStringLiteral("Was Merged into the NotePad")));
    QVERIFY(!merge->isVisible());
    QVERIFY(f.prompter.messages.isEmpty());
}

QTEST_MAIN(TestNoticeBar)
#include "tst_noticebar.moc"
