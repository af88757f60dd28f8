#include "backups/backupring.h"
#include "backups/restoredialog.h"
#include "platform/filesystem.h"
#include "ring.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <memory>

using namespace brevix;
using brevix::test::CompareNotePads;
using brevix::test::ReadBytes;
using brevix::test::Ring;
using brevix::test::SetModified;
using brevix::test::WriteBytes;

namespace
{
// Finds a control at any depth below w by type and object name. A missing one ends the whole
// program, since Open calls this while its members are being initialised and its pointers are used
// without a check.
template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no %s", name);
    return c;
}

// The ring of a test with its dialog, shown and active.
struct Open {
    Ring &ring;
    // Initialised before the pointers below, which are looked up in it. They belong to the dialog
    // and end with it.
    RestoreDialog dialog { ring.np, ring.store, ring.prompter, ring.beeper };
    QListWidget *list = child<QListWidget>(&dialog, "lstBackup");
    QPlainTextEdit *text = child<QPlainTextEdit>(&dialog, "txtBackup");
    QLabel *label = child<QLabel>(&dialog, "lblBackup");
    QPushButton *previous = child<QPushButton>(&dialog, "cmdPrevious");
    QPushButton *next = child<QPushButton>(&dialog, "cmdNext");
    QPushButton *restore = child<QPushButton>(&dialog, "cmdRestore");
    QPushButton *cancel = child<QPushButton>(&dialog, "cmdCancel");
    QRadioButton *optList = child<QRadioButton>(&dialog, "optList");
    QRadioButton *optFile = child<QRadioButton>(&dialog, "optFile");

    // With show false the caller sees the dialog before it has listed anything, or shows it at a
    // moment of its own.
    explicit Open(Ring &r, bool show = true)
        : ring(r)
    {
        if (show) {
            dialog.show();
            // Focus checks need an active window: QApplication::focusWidget() is null while no
            // window of the program has the focus.
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
        }
    }
    // value() gives an empty string for a row outside the list, so a wrong row fails a comparison
    // instead of stopping the program.
    QString fileOf(int row) const { return BackupEntryFileName(dialog.entries().value(row)); }
    QString textOf(int row) const
    {
        // Read from the disk at the time of the call, with the line ends already turned to LF as
        // toPlainText() gives them. The fallback word makes a failed read differ from an empty
        // view.
        return ReadBackupText(ring.np.session.appDir + fileOf(row))
            .value_or(QStringLiteral("unreadable"));
    }
};

QString slotName(int slot)
{
    return QStringLiteral("Brevix.ini.Backup-%1.log").arg(slot, 2, 10, QLatin1Char('0'));
}

const QString RestoreQuestion = QStringLiteral(
    "The Selected Backup File Will OVERWRITE the Current NotePad.\r\n\r\nDo You Want to Continue?");
} // namespace

class TestRestoreDialog : public QObject
{
    Q_OBJECT

private slots:
    void controlsAtFirst();
    void listsOldestFirstNewestSelected();
    void viewsAndDoubleClicks();
    void previousAndNextAtBothEnds_data();
    void previousAndNextAtBothEnds();
    void keyboardBrowsesTheList();
    void emptyList();
    void restoreValidBackup();
    void corruptBackupKeepsTheNotePad();
    void vanishedBackupWhileBrowsing();
    void unreadableBackupListedOnce();
    void backupLargerThanMemoryRefusedOnce();
    void largeBackupEntersInPieces();
};

void TestRestoreDialog::controlsAtFirst()
{
    Ring r;
    Open o(r, false);
    RestoreDialog &d = o.dialog;
    QCOMPARE(d.objectName(), QStringLiteral("frmRestore"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Brevix - Restore a Backup File"));
    QVERIFY(d.isModal());
    // A fixed tool window (kept out of the task bar) without a close box.
    QCOMPARE(d.windowType(), Qt::Tool);
    QVERIFY(!d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    QCOMPARE(d.minimumSize(), d.maximumSize());

    QCOMPARE(o.label->text(), QStringLiteral(" Date        Time        Filename"));
    QVERIFY(o.label->font().bold());
    // Header, list and text share one fixed-pitch face.
    for (QWidget *w : { static_cast<QWidget *>(o.label), static_cast<QWidget *>(o.list),
             static_cast<QWidget *>(o.text) })
        QVERIFY(QFontInfo(w->font()).fixedPitch());
    QVERIFY(o.text->isReadOnly());
    QCOMPARE(o.text->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(o.text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(o.text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Both views take the same place and one is hidden while the other shows, which is why the
    // overlap check below leaves the text out.
    QCOMPARE(o.text->geometry(), o.list->geometry());
    // isHidden() is asked because isVisible() is false for every control until the dialog itself
    // is shown.
    QVERIFY(o.text->isHidden());
    QVERIFY(!o.list->isHidden());

    QCOMPARE(o.optList->text(), QStringLiteral("Show the &List of Backups."));
    QCOMPARE(o.optFile->text(), QStringLiteral("Show the Selected &Backup."));
    QVERIFY(o.optList->isChecked());
    QCOMPARE(o.previous->text(), QStringLiteral("&Previous"));
    QCOMPARE(o.next->text(), QStringLiteral("&Next"));
    QCOMPARE(o.restore->text(), QStringLiteral("&Restore"));
    QCOMPARE(o.cancel->text(), QStringLiteral("&Cancel"));
    // Nothing is listed before the dialog shows, so there is no entry to move to in either
    // direction.
    QVERIFY(!o.previous->isEnabled());
    QVERIFY(!o.next->isEnabled());
    QVERIFY(o.restore->isDefault());
    // Every control inside the window, none over another but the two views.
    const QList<QWidget *> controls { o.label, o.list, o.optList, o.optFile, o.previous, o.next,
        o.restore, o.cancel };
    for (QWidget *a : controls) {
        QVERIFY2(d.rect().contains(a->geometry()), qPrintable(a->objectName()));
        for (QWidget *b : controls)
            QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                qPrintable(a->objectName() + QLatin1Char('/') + b->objectName()));
    }
}

void TestRestoreDialog::listsOldestFirstNewestSelected()
{
    // Nine saves in a ring of six: slot 03 is the oldest, slot 02 the newest.
    Ring r;
    r.save(9);
    Open o(r, false);
    // Listed as it shows, before (or without) any activation.
    o.dialog.show();
    // Checked straight after show(), before any event is waited for: the list must be complete by
    // the time show() returns.
    QCOMPARE(o.dialog.entries().size(), 6);
    QVERIFY(QTest::qWaitForWindowActive(&o.dialog));
    QStringList files;
    for (const QString &e : o.dialog.entries())
        files << BackupEntryFileName(e);
    QCOMPARE(files,
        (QStringList {
            slotName(3), slotName(4), slotName(5), slotName(0), slotName(1), slotName(2) }));
    QCOMPARE(o.list->count(), 6);
    QCOMPARE(o.list->item(0)->text(), QStringLiteral(" 2024/06/01  09:04:00    ") + slotName(3));
    // Row 5 is the last of six. The newest backup is selected, so only Previous has somewhere to
    // go.
    QCOMPARE(o.dialog.selectedRow(), 5);
    QVERIFY(o.list->item(5)->isSelected());
    QVERIFY(o.previous->isEnabled());
    QVERIFY(!o.next->isEnabled());
    QVERIFY(o.restore->isEnabled());
    QCOMPARE(QApplication::focusWidget(), o.cancel);
    QCOMPARE(o.label->text(), RestoreDialog::columnHeader());

    // The newest backup whole in the file view, its entry over it.
    o.optFile->setChecked(true);
    QTRY_VERIFY(!o.dialog.fileViewFilling());
    QCOMPARE(o.text->toPlainText(), o.textOf(5));
    // The ninth save backed up what the eighth had written, so the newest backup holds version 8,
    // one behind the NotePad.
    QVERIFY(o.text->toPlainText().contains(QStringLiteral("version 8")));
    QCOMPARE(o.label->text(), o.dialog.entries().last());

    // Each activation lists anew: a backup made meanwhile is the newest.
    o.list->setCurrentRow(0);
    // The tenth save writes slot 03 again, until now the oldest: there are still six entries, but
    // slot 03 moves from the first row to the last and holds version 9.
    r.save(1);
    // The selection made on row 0 does not survive a new list; the newest is selected again.
    o.dialog.refresh();
    QCOMPARE(o.dialog.entries().size(), 6);
    QCOMPARE(o.fileOf(5), slotName(3));
    QCOMPARE(o.dialog.selectedRow(), 5);
    QTRY_VERIFY(!o.dialog.fileViewFilling());
    QVERIFY(o.text->toPlainText().contains(QStringLiteral("version 9")));
}

void TestRestoreDialog::viewsAndDoubleClicks()
{
    Ring r;
    r.save(3);
    Open o(r);
    // Three saves give two backups, rows 0 and 1. Row 1 was selected at the start, so this picks
    // the other one.
    o.list->setCurrentRow(0);
    // Scroll areas receive mouse events in their viewport, and visualItemRect() is in the
    // viewport's coordinates.
    QTest::mouseDClick(
        o.list->viewport(), Qt::LeftButton, {}, o.list->visualItemRect(o.list->item(0)).center());
    QVERIFY(o.dialog.fileViewShown());
    QVERIFY(o.optFile->isChecked());
    QVERIFY(o.list->isHidden());
    QVERIFY(o.text->isVisible());
    QCOMPARE(QApplication::focusWidget(), o.text);
    QCOMPARE(o.label->text(), o.dialog.entries().first());
    QTRY_VERIFY(!o.dialog.fileViewFilling());
    QCOMPARE(o.text->toPlainText(), o.textOf(0));

    // The text follows the selection while it is shown.
    o.next->click();
    QTRY_VERIFY(!o.dialog.fileViewFilling());
    QCOMPARE(o.text->toPlainText(), o.textOf(1));
    QCOMPARE(o.label->text(), o.dialog.entries().at(1));

    QTest::mouseDClick(o.text->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!o.dialog.fileViewShown());
    QVERIFY(o.optList->isChecked());
    QVERIFY(o.text->isHidden());
    QCOMPARE(QApplication::focusWidget(), o.list);
    QCOMPARE(o.label->text(), RestoreDialog::columnHeader());
    // Changing views leaves the selection alone: it is still the row that Next chose in the file
    // view.
    QCOMPARE(o.dialog.selectedRow(), 1);

    o.optFile->click();
    QCOMPARE(QApplication::focusWidget(), o.text);
    // No waiting here: the text of row 1 was complete before the view was hidden and is still
    // there.
    QCOMPARE(o.text->toPlainText(), o.textOf(1));
    o.optList->click();
    QCOMPARE(QApplication::focusWidget(), o.list);
}

void TestRestoreDialog::previousAndNextAtBothEnds_data()
{
    QTest::addColumn<bool>("fileView");
    QTest::newRow("list view") << false;
    QTest::newRow("file view") << true;
}

void TestRestoreDialog::previousAndNextAtBothEnds()
{
    QFETCH(bool, fileView);
    Ring r;
    r.save(5); // four backups
    Open o(r);
    if (fileView)
        o.optFile->setChecked(true);
    // The view that has to receive the focus when a button reaches its end of the list.
    QWidget *view = fileView ? static_cast<QWidget *>(o.text) : o.list;
    QCOMPARE(o.dialog.selectedRow(), 3);

    // At the newest, Next only beeps (the button is disabled, its key is not).
    o.next->setEnabled(true);
    o.next->click();
    QCOMPARE(r.beeper.beeps, 1);
    QCOMPARE(o.dialog.selectedRow(), 3);
    o.next->setEnabled(false);

    o.previous->setFocus();
    // Row 3 to 2, then 2 to 1 below: the button can still go on, so it keeps the focus and can be
    // pressed again.
    o.previous->click();
    QCOMPARE(o.dialog.selectedRow(), 2);
    QCOMPARE(QApplication::focusWidget(), o.previous);
    QVERIFY(o.next->isEnabled());
    o.previous->click();
    QCOMPARE(QApplication::focusWidget(), o.previous);
    // From the second entry the focus moves to the view before the button goes.
    o.previous->click();
    // A disabled button cannot hold the focus. Unless it moves first, Qt passes it to the next
    // control in the tab order, which need not be the view.
    QCOMPARE(o.dialog.selectedRow(), 0);
    QCOMPARE(QApplication::focusWidget(), view);
    QVERIFY(!o.previous->isEnabled());
    QVERIFY(o.next->isEnabled());
    QTRY_VERIFY(!o.dialog.fileViewFilling());
    if (fileView)
        QCOMPARE(o.text->toPlainText(), o.textOf(0));

    // The same at the oldest entry: a second beep, and the row stays 0.
    o.previous->setEnabled(true);
    o.previous->click();
    QCOMPARE(r.beeper.beeps, 2);
    QCOMPARE(o.dialog.selectedRow(), 0);

    o.next->setFocus();
    // Rows 1 and 2 leave Next in use; the third click reaches row 3, where the focus moves and the
    // button goes, as it did at the other end.
    o.next->click();
    o.next->click();
    QCOMPARE(QApplication::focusWidget(), o.next);
    o.next->click();
    QCOMPARE(QApplication::focusWidget(), view);
    QCOMPARE(o.dialog.selectedRow(), 3);
    QVERIFY(!o.next->isEnabled());
    // Steps inside the list make no sound; the two beeps are those from the ends.
    QCOMPARE(r.beeper.beeps, 2);
}

// Tab from Cancel, where each opening puts the focus, reaches the list; Up
// and Down then go through the backups as Previous and Next do.
void TestRestoreDialog::keyboardBrowsesTheList()
{
    Ring r;
    r.save(4); // three backups
    Open o(r);
    QCOMPARE(QApplication::focusWidget(), o.cancel);
    QTest::keyClick(o.cancel, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), o.list);
    QCOMPARE(o.dialog.selectedRow(), 2);
    QTest::keyClick(o.list, Qt::Key_Down);
    QCOMPARE(r.beeper.beeps, 1); // the newest: nothing after it
    QCOMPARE(o.dialog.selectedRow(), 2);
    QTest::keyClick(o.list, Qt::Key_Up);
    QCOMPARE(o.dialog.selectedRow(), 1);
    QVERIFY(o.next->isEnabled());
    QTest::keyClick(o.list, Qt::Key_Up);
    QCOMPARE(o.dialog.selectedRow(), 0);
    QVERIFY(!o.previous->isEnabled());
    QTest::keyClick(o.list, Qt::Key_Up);
    QCOMPARE(r.beeper.beeps, 2);
    QCOMPARE(o.dialog.selectedRow(), 0);
    QTest::keyClick(o.list, Qt::Key_Down);
    QCOMPARE(o.dialog.selectedRow(), 1);
    QCOMPARE(QApplication::focusWidget(), o.list);
    // The entry Up chose is the one the file view shows.
    o.optFile->setChecked(true);
    QTRY_COMPARE(o.text->toPlainText(), o.textOf(1));
}

void TestRestoreDialog::emptyList()
{
    Ring r;
    r.save(1); // the NotePad file only
    Open o(r);
    QVERIFY(o.dialog.entries().isEmpty());
    QCOMPARE(o.dialog.selectedRow(), -1);
    QVERIFY(!o.previous->isEnabled());
    QVERIFY(!o.next->isEnabled());
    QVERIFY(!o.restore->isEnabled());
    o.optFile->setChecked(true);
    // With no entry to put over the text, the header stays even in the file view.
    QCOMPARE(o.label->text(), RestoreDialog::columnHeader());
    QCOMPARE(o.text->toPlainText(), QString());
    // Return would press the default button, Restore. It is disabled, so no question comes and the
    // dialog stays open.
    QTest::keyClick(o.text, Qt::Key_Return);
    QVERIFY(r.prompter.messages.isEmpty());
    QVERIFY(o.dialog.isVisible());
}

void TestRestoreDialog::restoreValidBackup()
{
    Ring r;
    r.save(9);
    r.np.sheets[2].setText(QStringLiteral("saved last"));
    // Saved without Ring::save(), so this backup, slot 03, keeps its real time and is the newest.
    // It replaces the one of 09:04, which leaves slot 04 of 09:05 as the oldest.
    r.store.saveNotePad();
    const QByteArray preRestore = ReadBytes(r.ini());
    Open o(r);
    o.list->setCurrentRow(0); // slot 04: the NotePad of the fifth save
    QCOMPARE(o.fileOf(0), slotName(4));

    r.prompter.answers = { Answer::No };
    o.restore->click();
    QCOMPARE(r.prompter.messages.last(),
        (Message { RestoreQuestion, WarningCaption, MessageIcon::Question, MessageButtons::YesNo,
            Answer::No }));
    // No leaves everything as it was: the dialog stays open for another choice and the NotePad
    // does not count as modified.
    QVERIFY(o.dialog.isVisible());
    QCOMPARE(r.np.sheets[2].text(), QStringLiteral("saved last"));
    QVERIFY(!r.np.session.modified);

    r.prompter.answers = { Answer::Yes };
    o.restore->click();
    // One question for each click, and no further message after a successful restore.
    QCOMPARE(r.prompter.messages.size(), 2);
    QVERIFY(!o.dialog.isVisible());
    QCOMPARE(o.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(r.np.sheets[0].text(), QStringLiteral("version 4\r\n"));
    // The third sheet was filled only after the ninth save, so the restored NotePad has it empty.
    QCOMPARE(r.np.sheets[2].text(), QString());
    // The file was written by the fourth save, whose backup went to slot 3, and that position
    // comes back with it.
    QCOMPARE(r.np.settings.lastBackup, 3);
    // Memory now differs from the NotePad file. The mark is what tells the user that the restored
    // text still has to be saved.
    QVERIFY(r.np.session.modified);
    QCOMPARE(r.view.checkMarks.last(), true);
    QVERIFY(r.np.session.justLoaded);
    QCOMPARE(ReadBytes(r.ini()), preRestore); // nothing written yet

    // The next save makes it the NotePad file and keeps the replaced one in
    // the slot after the restored ring position.
    r.store.saveNotePad();
    // Slot 04 is the very file just restored, so this save overwrites it. Its text is not lost,
    // because it is now in the NotePad file.
    QCOMPARE(ReadBytes(r.backup(4)), preRestore);
    NotePad saved;
    QVERIFY(ReadNotePad(saved, ReadBytes(r.ini())).ok);
    QCOMPARE(saved.sheets[0].text(), QStringLiteral("version 4\r\n"));
    QCOMPARE(saved.settings.lastBackup, 4);
}

void TestRestoreDialog::corruptBackupKeepsTheNotePad()
{
    Ring r;
    // A history sheet that a load of the NotePad file would empty.
    r.np.clipHistory = { 2, false, true, 0, DefaultSeparator(), true };
    r.np.sheets[1].setText(QStringLiteral("collected clips"));
    r.save(4);
    const QDateTime early(QDate(2024, 5, 1), QTime(8, 0));
    // The section line is right but no NotePad follows, so the file is listed by its name and
    // fails only when it is restored.
    QVERIFY(WriteBytes(r.np.session.appDir + slotName(50), "[Brevix]\r\nthis is no NotePad\r\n"));
    // A month before the others, which puts it in row 0.
    QVERIFY(SetModified(r.np.session.appDir + slotName(50), early));
    Open o(r);
    QCOMPARE(o.fileOf(0), slotName(50));
    o.list->setCurrentRow(0);
    // Gone meanwhile: the list made anew after the message no longer has it.
    QVERIFY(QFile::remove(r.backup(2)));
    const NotePad before = r.np;
    const int replaced = r.view.replaced;

    r.prompter.answers = { Answer::Yes };
    o.restore->click();
    // The question comes first and the warning after it: the file is not judged before the user
    // has agreed.
    QCOMPARE(r.prompter.messages.size(), 2);
    QCOMPARE(r.prompter.messages.last(),
        (Message { QStringLiteral("The Selected Backup File Is CORRUPTED."), WarningCaption,
            MessageIcon::Warning, MessageButtons::Ok, Answer::Ok }));
    CompareNotePads(r.np, before);
    QCOMPARE(r.np.sheets[1].text(), QStringLiteral("collected clips"));
    QCOMPARE(r.view.replaced, replaced);
    QVERIFY(o.dialog.isVisible());
    // Slots 50, 1 and 3 are left. The corrupt file stays in the list, and the newest, slot 03, is
    // selected instead of it.
    QCOMPARE(o.dialog.entries().size(), 3);
    QVERIFY(!o.dialog.entries().join(QLatin1Char('|')).contains(slotName(2)));
    QCOMPARE(o.dialog.selectedRow(), 2);
    QCOMPARE(o.fileOf(2), slotName(3));
    QCOMPARE(QApplication::focusWidget(), o.cancel);
}

void TestRestoreDialog::vanishedBackupWhileBrowsing()
{
    Ring r;
    r.save(4);
    Open o(r);
    o.optFile->setChecked(true);
    // Removed behind the dialog's back: the list still has the entry, and the loss is noticed when
    // the row is selected.
    QVERIFY(QFile::remove(r.np.session.appDir + o.fileOf(1)));
    o.list->setCurrentRow(1);
    // The beep comes within the selection itself, while the shorter list may need the event loop,
    // hence the waiting below.
    QCOMPARE(r.beeper.beeps, 1);
    QTRY_COMPARE(o.dialog.entries().size(), 2);
    QCOMPARE(r.beeper.beeps, 1);
    // Still row 1, but another file: slot 02 is gone and slot 03, with version 3, has moved up
    // into its place.
    QCOMPARE(o.dialog.selectedRow(), 1);
    QTRY_VERIFY(!o.dialog.fileViewFilling());
    QCOMPARE(o.text->toPlainText(), o.textOf(1));
    QVERIFY(o.text->toPlainText().contains(QStringLiteral("version 3")));
}

void TestRestoreDialog::largeBackupEntersInPieces()
{
    Ring r;
    // A first line longer than a piece, then many lines.
    QString big = QString((1 << 20) + 5, QLatin1Char('x')) + QStringLiteral("\r\n");
    while (big.size() < 5 * (1 << 20))
        big += QStringLiteral("Text=a line of a large sheet, caf\u00e9\r\n");
    QVERIFY(WriteBytes(r.backup(0), big.toUtf8()));
    // replace() changes the string it is called on, so it works on a copy. The view holds LF where
    // the file has CR LF.
    const QString shown = QString(big).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Open o(r, false);
    // The dialog is on screen before the backup is read, with the busy pointer.
    bool readAfterShown = false;
    // Queued before show(), so it runs as soon as events are handled and records whether the
    // backup is still being read at that moment.
    QTimer::singleShot(0, &o.dialog, [&] { readAfterShown = o.dialog.readingBackup(); });
    o.dialog.show();
    QVERIFY(o.dialog.readingBackup());
    QVERIFY(QApplication::overrideCursor());
    QVERIFY(QTest::qWaitForWindowExposed(&o.dialog));
    QTRY_VERIFY(!o.dialog.readingBackup());
    QVERIFY(readAfterShown);
    // No override cursor may be left over: Qt stacks them, so each one set has to be restored
    // once.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(o.dialog.selectedRow(), 0);
    QVERIFY(!o.dialog.fileViewFilling()); // the list view takes in no text

    o.optFile->setChecked(true);
    QVERIFY(o.dialog.fileViewFilling());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QCOMPARE(o.text->toPlainText(), QString()); // the pointer first, then the text
    // The window's events run between the pieces.
    bool handledWhileFilling = false;
    // Runs only if the filling returns to the event loop before it is done. Filling in one go
    // would leave the flag false.
    QTimer::singleShot(0, &o.dialog, [&] { handledWhileFilling = o.dialog.fileViewFilling(); });
    // A minute instead of the usual five seconds, since millions of characters have to be laid
    // out.
    QTRY_VERIFY_WITH_TIMEOUT(!o.dialog.fileViewFilling(), 60000);
    QVERIFY(handledWhileFilling);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(o.text->toPlainText(), shown);
    // The view stays at the top of the file.
    QCOMPARE(o.text->textCursor().position(), 0);
    QCOMPARE(o.text->verticalScrollBar()->value(), 0);

    // Leaving the file view part-way stops the filling and the busy pointer.
    o.optList->setChecked(true);
    o.optFile->setChecked(true);
    QVERIFY(!o.dialog.fileViewFilling()); // already whole
    // A new list reads the backup again, so the text counts as not yet entered and showing the
    // file view starts the filling once more.
    o.dialog.refresh();
    o.optList->setChecked(true);
    o.optFile->setChecked(true);
    QVERIFY(o.dialog.fileViewFilling());
    o.optList->setChecked(true);
    QVERIFY(!o.dialog.fileViewFilling());
    // The reading goes on for the list view, then the pointer is back.
    QTRY_VERIFY(!o.dialog.readingBackup());
    QVERIFY(!QApplication::overrideCursor());
}

// A backup larger than the memory there is: refused when selected, once
// while the dialog is open, and on Restore, never read and never CORRUPTED.
void TestRestoreDialog::backupLargerThanMemoryRefusedOnce()
{
    Ring r;
    r.save(2);
    const QString huge = r.np.session.appDir + slotName(50);
    {
        QFile file(huge);
        const qint64 size = std::max<qint64>(qint64(100) << 30, 2 * AvailableMemory());
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
            QSKIP("This file system cannot hold a sparse file of that size.");
    }
    QVERIFY(SetModified(huge, QDateTime(QDate(2030, 1, 1), QTime(9, 0))));
    const NotePad before = r.np;
    const QString refusal = QStringLiteral("The File ") + QDir::toNativeSeparators(huge)
        + QStringLiteral(" (Backup of the Current NotePad) Can NOT Be Read:\r\n\r\nIt Is ");
    Open o(r);
    QCOMPARE(o.fileOf(o.dialog.selectedRow()), slotName(50));
    QTRY_COMPARE(r.prompter.messages.size(), 1);
    QVERIFY2(r.prompter.messages.last().text.startsWith(refusal),
        qPrintable(r.prompter.messages.last().text));
    QVERIFY(o.text->toPlainText().isEmpty());
    // Selected again, it is not said again.
    o.list->setCurrentRow(0);
    o.list->setCurrentRow(o.dialog.entries().size() - 1);
    QTest::qWait(50);
    QCOMPARE(r.prompter.messages.size(), 1);

    r.prompter.answers = { Answer::Yes };
    o.restore->click();
    QCOMPARE(r.prompter.messages.size(), 3);
    QCOMPARE(r.prompter.messages[1].text, RestoreQuestion);
    QVERIFY(r.prompter.messages[2].text.startsWith(refusal));
    QVERIFY(o.dialog.isVisible());
    CompareNotePads(r.np, before);
}

void TestRestoreDialog::unreadableBackupListedOnce()
{
    Ring r;
    r.save(3);
    // A listed file whose reading fails: a name for the process's memory,
    // dated now, so it is the newest.
    const QString unreadable = r.np.session.appDir + slotName(9);
    // link() takes the target first and the new name second. Reading this file from its start
    // fails, as nothing is mapped there; where the link cannot be made or the read succeeds, the
    // test is skipped.
    if (!QFile::link(QStringLiteral("/proc/self/mem"), unreadable)
        || ReadBackupText(unreadable).has_value())
        QSKIP("no file here that can be listed but not read");
    Open o(r);
    QCOMPARE(o.fileOf(2), slotName(9));
    // One beep and one new list, which still selects it: no endless relisting.
    QTRY_COMPARE(r.beeper.beeps, 1);
    // Gives a second relisting the chance to run: without a stop, each new list would select the
    // same file, fail, beep and list again.
    QCoreApplication::processEvents();
    QCOMPARE(r.beeper.beeps, 1);
    QCOMPARE(o.dialog.selectedRow(), 2);
    o.optFile->setChecked(true);
    // A failed read leaves the view empty, with no text from another backup under this entry.
    QCOMPARE(o.text->toPlainText(), QString());
    o.previous->click();
    // The unreadable file does not block the others: one row up, slot 02 shows its text.
    QCOMPARE(o.text->toPlainText(), o.textOf(1));
}

// Widgets need a QApplication, which this macro creates, unlike the guiless one.
QTEST_MAIN(TestRestoreDialog)
#include "tst_restoredialog.moc"
