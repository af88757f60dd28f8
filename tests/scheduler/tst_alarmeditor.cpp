/*
 * Drives the alarm editor window as a user would and checks the results against a fixed moment. A
 * test fills a notepad with ordinary and delayed alarms, opens the window, clicks, types or
 * selects, and then compares the shown lines, the controls, the notepad and the recorded
 * questions. Controls are found by object name, and an alarm's values are mostly read by character
 * position in its text line. Order matters: the notepad is filled before the window is shown, and
 * an answer or a modal dialog handler is set up before the click that needs it. Tests share no
 * fixture, so one test's edits do not reach another.
 */
#include "fakes.h"
#include "modal.h"
#include "samplelines.h"
#include "scheduler/alarmeditor.h"
#include "scheduler/alarmlist.h"
#include "scheduler/editorfields.h"
#include "scheduler/repeatdialog.h"
#include "widgets/pictures.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace brevix;
using brevix::test::At;
using brevix::test::Counter;
using brevix::test::Field;
using Unit = Alarm::Unit;

namespace
{
// The fake clock starts here, so expected texts such as 2024, 06-June, 15th and the hour 02 for
// 14:30 do not depend on the day the tests run.
const QDateTime Now(QDate(2024, 6, 15), QTime(14, 30)); // a Saturday

// An alarm as Add makes it, for a moment minutes after now.
Alarm alarmIn(int minutes, const QString &message = {})
{
    // The widening to qint64 comes before the multiplication, so the seconds are worked out in 64
    // bits. A negative count gives an alarm in the past, for example -5 gives 14:25.
    Alarm a = Alarm::newAt(Now.addSecs(60 * qint64(minutes)));
    if (!message.isEmpty())
        a.setMessage(message);
    return a;
}

Alarm delayedIn(int minutes)
{
    // The fixed message makes two calls with the same minutes compare equal, which refusedSwitch
    // relies on when it builds its expected list afresh.
    Alarm a = alarmIn(minutes, QStringLiteral("again"));
    a.setStatus(Alarm::Status::Delayed);
    // No counter at all is not the same as a counter of 0: a delayed line has seven blanks where
    // an ordinary one has a right-aligned number.
    a.setCounter(std::nullopt);
    return a;
}

// Records what the editor tells the main window.
struct FakeEditorHost : AlarmEditorHost {
    // Counting, rather than setting a flag, lets a test tell one save from two, and a refused OK
    // or a Cancel from a save.
    void saveNotePad() override { ++saves; }
    // The calls are kept in order, so a test can check that the suppression was switched on first
    // and off again afterwards.
    void setActivationSuppressed(bool suppressed) override { suppressions << suppressed; }
    int saves = 0;
    QList<bool> suppressions;
};

// A notepad with three named sheets, the editor and its faked surroundings, set up afresh by
// whoever declares one. The constructor only fills the notepad; the editor takes the alarms in
// when open() shows it, so a test may still change np in between.
struct Editor {
    Editor(AlarmList ordinary = {}, AlarmList delayed = {})
    {
        np.settings.numberOfSheets = 3;
        np.sheets[0].caption = QStringLiteral("Notes");
        np.sheets[1].caption = QStringLiteral("Work");
        np.sheets[2].caption = QStringLiteral("Home");
        // The lists go in exactly as given, unsorted and with whatever sheet captions they carry,
        // because sorting and caption updates are things the tests expect of the editor.
        np.alarms.ordinary() = ordinary;
        np.alarms.delayed() = delayed;
        // The editor gets the address of a member, so this object has to stay where it was built.
        // As host is declared before editor, it also outlives it on destruction.
        editor.setHost(&host);
    }
    void open()
    {
        // Showing the window is what loads it. A test that hides the editor, changes np and calls
        // open() again therefore sees the new lists.
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
    }
    template <typename T> T *get(const char *name)
    {
        // The search covers all descendants and matches both the object name and the type T, so a
        // control that exists under another type counts as missing too. A missing one ends the
        // whole test program, which spares the callers a null check.
        T *c = editor.findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no %s", name);
        return c;
    }
    QLineEdit *box(const char *name) { return get<QLineEdit>(name); }
    QComboBox *list(const char *name) { return get<QComboBox>(name); }
    QCheckBox *check(const char *name) { return get<QCheckBox>(name); }
    QAbstractButton *button(const char *name) { return get<QAbstractButton>(name); }
    const AlarmList &alarms() const { return editor.shownAlarms(); }
    // The list's lines as it shows them.
    QStringList lines() const
    {
        QStringList lines;
        // Rows are in the order shown, so an index into this list is also a row number for
        // selectRows().
        for (const Alarm &a : editor.shownAlarms())
            lines << a.line();
        return lines;
    }
    // The alarm in the list that holds message m.
    Alarm alarmWith(const QString &m) const
    {
        // The first match wins, so tests that look lines up this way give their alarms different
        // messages.
        for (const Alarm &a : editor.shownAlarms())
            if (a.message() == m)
                return a;
        // Without a match the result is the alarm read from an empty line, not an error.
        return Alarm::fromLine({});
    }
    QString lineWith(const QString &m) const { return alarmWith(m).line(); }
    // The row is found by comparing whole alarms, so two equal lines both give the first one's
    // row, and an alarm that is not in the list gives -1. A row number has to be fetched before an
    // edit changes the message it is looked up by.
    int rowWith(const QString &m) const { return int(alarms().indexOf(alarmWith(m))); }

    // The order of the members from here on is needed: members are built from top to bottom,
    // repeat takes screen and beeper, and editor takes np, prompter, clock and repeat. On
    // destruction the editor goes first, while all it refers to still exists.
    NotePad np;
    test::FakePrompter prompter;
    test::FakeClock clock { Now };
    test::FakeScreen screen;
    test::FakeBeeper beeper;
    RepeatDialog repeat { screen, beeper };
    FakeEditorHost host;
    AlarmEditor editor { np, prompter, clock, repeat };
};
} // namespace

// The private slots are the test cases, which Qt Test runs in the order of declaration. A slot
// ending in _data runs before its namesake and supplies the rows with which that one is then
// repeated.
class TestAlarmEditor : public QObject
{
    Q_OBJECT

private slots:
    void controls();
    void activation();
    void fieldsShown_data();
    void fieldsShown();
    void mixedSelection();
    void twoYearsThenTyped();
    void delayedListTakesPresentValues_data();
    void delayedListTakesPresentValues();
    void statusAndOffAfter();
    void dayAndOrder();
    void typedHour_data();
    void typedHour();
    void showAndMessage();
    void addSelectsUntouchedLines();
    void copyAndPaste();
    void pasteAtTheLimit();
    void removeAndToggle();
    void resetCounter();
    void refusedSwitch();
    void okChecksTheShownList_data();
    void okChecksTheShownList();
    void pastAlarmSwitchedOff();
    void cancelKeepsTheTable();
    void stateSurvivesReopening();
    void repeatButton();
    void lookDialogs();
    void lastColumnShown();
    void browse();
    void yearReadsItsText();
};

void TestAlarmEditor::controls()
{
    Editor e;
    QCOMPARE(e.editor.objectName(), QStringLiteral("frmAlarm"));
    QCOMPARE(e.editor.windowTitle(), QStringLiteral("Brevix - Alarm/Scheduler Settings"));
    QCOMPARE(e.editor.windowType(), Qt::Tool);
    QVERIFY(!e.editor.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!e.editor.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    // Object name, caption and tool tip. An empty third text is checked as well: those buttons
    // must have no tip.
    const QList<std::array<const char *, 3>> buttons = {
        { "cmdACut", "C&ut", " Cut (Copy & Remove) the Selected Alarm(s) " },
        { "cmdACopy", "Co&py", " Copy the Selected Alarm(s) " },
        { "cmdAPaste", "Pas&te", " Paste the Copied Alarm " },
        { "cmdASelect", "Se&lect All", " Select All the List " },
        { "cmdAAdd", "&Add", " Add One Alarm to the List " },
        { "cmdARemove", "Remo&ve", " Remove the Selected Alarm(s) from the List " },
        { "cmdTipo", "E&xhibit Delayed Alarms", " Exhibit Alarm(s) Waiting for Being Repeated " },
        { "cmdReset", "&Reset", "" },
        { "cmdDelay", "R&epeat Alarm(s)...", "" },
        { "cmdBrowse", "&Browse...", "" },
        { "cmdBCol", "BackColor&...", "" },
        { "cmdFont", "Font&...", "" },
        { "cmdFontColor", "FontColor&...", "" },
        { "cmdOK", "&OK", "" },
        { "cmdAnnulla", "&Cancel", "" },
    };
    for (const auto &[name, caption, tip] : buttons) {
        QCOMPARE(e.button(name)->text(), QString::fromLatin1(caption));
        QCOMPARE(e.button(name)->toolTip(), QString::fromLatin1(tip));
    }
    for (const char *name :
        { "cmdACut", "cmdACopy", "cmdAPaste", "cmdASelect", "cmdAAdd", "cmdARemove", "cmdTipo" })
        QVERIFY2(!e.button(name)->icon().isNull(), name);
    QVERIFY(e.get<QPushButton>("cmdOK")->isDefault());
    QVERIFY(e.button("cmdTipo")->isCheckable());

    // Object name, caption and the control that the label's shortcut leads to. The buddy is what
    // makes Alt+Y reach txtAnno.
    const QList<std::array<const char *, 3>> labels = {
        { "lblAnno", "&Y.M.:", "txtAnno" },
        { "lblGiorno", "&Day:", "cboGiorno" },
        { "lblOra", "T&ime:", "cboOra" },
        { "lblFile", "&Start:", "txtFile" },
        { "lblShow", "Sho&w:", "cboShow" },
        { "lblMessaggio", "&Message:", "txtMessaggio" },
    };
    for (const auto &[name, caption, buddy] : labels) {
        QLabel *l = e.get<QLabel>(name);
        QCOMPARE(l->text(), QString::fromLatin1(caption));
        QCOMPARE(l->buddy()->objectName(), QString::fromLatin1(buddy));
    }
    QCOMPARE(e.check("chkStatus")->text(), QStringLiteral("Set Alarm O&N."));
    QCOMPARE(e.check("chkOFFAfter")->text(), QStringLiteral("Set O&FF After the Ring."));
    QCOMPARE(e.get<QLabel>("lblContatore")->text(), QStringLiteral("Counter:"));
    QCOMPARE(e.box("txtAnno")->maxLength(), 4);
    // A line's texts hold at most 999 characters.
    QCOMPARE(e.box("txtFile")->maxLength(), 999);
    QCOMPARE(e.box("txtMessaggio")->maxLength(), 999);

    // Item 0 stands for ALL, so an item's index is the month's number and December is 12.
    QCOMPARE(e.list("cboMese")->count(), 13);
    QCOMPARE(e.list("cboMese")->itemText(12), QStringLiteral("12-Dec."));
    // ALL, seven weekdays and 31 days make 39 items. Weekdays take 1 to 7 from Sunday on, so
    // Wednesday is 4; a day of the month stands at 7 plus its number, so the 1st is 8 and the 31st
    // is 38. Later tests pick days by these indexes.
    QCOMPARE(e.list("cboGiorno")->count(), 39);
    QCOMPARE(e.list("cboGiorno")->itemText(4), QStringLiteral("Wed."));
    QCOMPARE(e.list("cboGiorno")->itemText(8), QStringLiteral("  1st"));
    QCOMPARE(e.list("cboGiorno")->itemText(38), QStringLiteral("31st"));
    // Orders counted from the end of the month follow those counted from its start: index 1 is the
    // first, 7 is -2 and 8 is -3.
    QCOMPARE(e.list("cboOrdine")->itemText(7), QStringLiteral("II Last"));
    // With ALL at 0, an hour stands one place after its number: midnight at 1, noon at 13 and 23
    // o'clock at 24. The minutes are shifted in the same way, which puts 59 at 60.
    QCOMPARE(e.list("cboOra")->itemText(1), QStringLiteral("12 AM"));
    QCOMPARE(e.list("cboOra")->itemText(13), QStringLiteral("12 PM"));
    QCOMPARE(e.list("cboOra")->itemText(24), QStringLiteral("11 PM"));
    QCOMPARE(e.list("cboMinuti")->itemText(60), QStringLiteral("59"));

    // The titles stand over their fields: the same fixed pitch, from the same left edge.
    auto *lista = e.get<QLabel>("lblLista");
    auto *list = e.get<QListView>("lstAlarm");
    QCOMPARE(lista->text(), ListHeader);
    QVERIFY(lista->font().bold());
    QCOMPARE(QFontInfo(list->font()).fixedPitch(), true);
    // The title is bold and the list is not, so equal widths have to be checked: a bold face with
    // wider characters would let the titles drift off their columns.
    QCOMPARE(QFontMetrics(lista->font()).horizontalAdvance(ListHeader),
        QFontMetrics(list->font()).horizontalAdvance(ListHeader));
    // The list needs a line before it is shown, because the left edge below is measured on the
    // first row's rectangle.
    e.np.alarms.ordinary() = { alarmIn(5) };
    e.open();
    // The text of an item starts inside its row by the style's focus frame margin plus one pixel.
    // Adding this to the row's own position, mapped to the window, gives the place where the
    // title's text has to begin.
    const int textLeft = list->viewport()->mapTo(&e.editor, QPoint(0, 0)).x()
        + list->visualRect(list->model()->index(0, 0)).x()
        + list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    QCOMPARE(lista->x() + lista->contentsRect().x(), textLeft);
    // indexOf counts from 0 while Field() and At() count from 1, so Year at 8 is the field read at
    // 9 elsewhere, and Counter at 59 is the one read at 60.
    QCOMPARE(ListHeader.indexOf(QLatin1String("Year")), 8);
    QCOMPARE(ListHeader.indexOf(QLatin1String("Counter")), 59);

    // Every control inside the window, none over another.
    QList<QWidget *> placed;
    // Only direct children are compared, since a control's own inner widgets naturally lie over
    // it. fraNascondi is left out because it is meant to cover part of the list.
    for (QWidget *w : e.editor.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(&e.editor) && w->objectName() != QLatin1String("fraNascondi"))
            placed << w;
    for (QWidget *w : placed) {
        QVERIFY2(e.editor.rect().contains(w->geometry()), qPrintable(w->objectName()));
        for (QWidget *o : placed)
            QVERIFY2(w == o || !w->geometry().intersects(o->geometry()),
                qPrintable(w->objectName() + QLatin1Char('/') + o->objectName()));
    }
}

// Checks what opening the window does: captions brought up to date, lines sorted, the first one
// selected and its fields filled, and the message box dressed in the alarm style. The window is
// then reopened with other lists to see the scroll bar strip and the toggle's picture change.
void TestAlarmEditor::activation()
{
    // The earlier alarm is given second, so the sort has something to do. Its sheet 2 carries the
    // caption Old, while the notepad calls that sheet Work.
    Alarm toWork = alarmIn(5, QStringLiteral("plan"));
    toWork.showSheet(2, QStringLiteral("Old"));
    Editor e({ alarmIn(9, QStringLiteral("b")), toWork }, { delayedIn(20) });
    e.np.alarmStyle = AlarmStyle { QStringLiteral("Liberation Serif"), 20, 0x0000FF, 0x00FF00,
        { true, true, false, true } };
    e.open();

    // The stored table itself takes the present captions.
    QCOMPARE(Field(e.np.alarms.ordinary()[1], 47, 12), QStringLiteral("02) Work    "));
    QCOMPARE(e.editor.editTable(), e.np.alarms);
    QCOMPARE(e.editor.editStyle(), e.np.alarmStyle);

    QComboBox *show = e.list("cboShow");
    // Nothing, Message and the three sheets. Sheet n stands at index n + 1, so sheet 2 is item 3
    // further down and Home, the third, is item 4.
    QCOMPARE(show->count(), 5);
    QCOMPARE(show->itemText(0),
        QStringLiteral("Nothing     (It Will Be Impossible to Manually Delay the Alarm!)"));
    QCOMPARE(show->itemText(1), QStringLiteral("Message"));
    QCOMPARE(show->itemText(4), QStringLiteral("03) Home"));

    // Sorted, the first line current and alone selected, its fields shown.
    QCOMPARE(e.alarms(), AlarmList({ e.np.alarms.ordinary()[1], e.np.alarms.ordinary()[0] }));
    QCOMPARE(e.editor.selectedRows(), QList<int> { 0 });
    QCOMPARE(e.editor.currentRow(), 0);
    QCOMPARE(show->currentIndex(), 3);
    QVERIFY(!e.box("txtMessaggio")->isEnabled());
    QVERIFY(e.button("cmdASelect")->isEnabled());
    QVERIFY(e.button("cmdAAdd")->isEnabled());
    QVERIFY(!e.button("cmdAPaste")->isEnabled());
    QCOMPARE(e.editor.tipoPicture(), int(PictureDelayed));
    QVERIFY(e.get<QWidget>("fraNascondi")->isVisible());
    // A click on the strip over the unneeded scroll bar goes to the list.
    e.box("txtAnno")->setFocus();
    QTest::mouseClick(e.get<QWidget>("fraNascondi"), Qt::LeftButton);
    QCOMPARE(e.editor.focusWidget(), e.get<QWidget>("lstAlarm"));

    // The message box shows the alarm window's look, in its own size.
    const QFont f = e.box("txtMessaggio")->font();
    QCOMPARE(f.family(), QStringLiteral("Liberation Serif"));
    // The style asks for 20 points. The box takes over the face, the effects and the colours but
    // keeps its small size, so that a large alarm font does not spoil the window's layout.
    QCOMPARE(f.pointSizeF(), 8.25);
    QVERIFY(f.bold() && f.italic() && !f.strikeOut() && f.underline());
    // A stored colour has red in its lowest byte: 0x0000FF becomes pure red here. Reading it as
    // the usual RGB order would give blue.
    QCOMPARE(e.box("txtMessaggio")->palette().color(QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(e.box("txtMessaggio")->palette().color(QPalette::Text), QColor(0, 255, 0));

    // Nine lines fill the list: the scroll bar is needed.
    e.editor.hide();
    AlarmList nine;
    for (int i = 0; i < 9; ++i)
        nine << alarmIn(10 + i);
    e.np.alarms.ordinary() = nine;
    e.np.alarms.delayed().clear();
    e.open();
    QVERIFY(!e.get<QWidget>("fraNascondi")->isVisible());
    QCOMPARE(e.editor.tipoPicture(), int(PictureNoDelayed));
}

// Each row gives one alarm and what the controls must show for it. The numbers in items are
// positions in the lists, where -1 means that nothing is chosen.
void TestAlarmEditor::fieldsShown_data()
{
    QTest::addColumn<Alarm>("alarm");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("offAfter");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QList<int>>("items"); // month, day, order, hour, minute, show
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("delay");

    Alarm weekly = alarmIn(60, QStringLiteral("standup"));
    weekly.setDay(Alarm::Day::weekday(2));
    weekly.setOrder(-2);
    weekly.setRepeat(1, Unit::Months);
    weekly.setCounter(1234, QLatin1Char(','));
    weekly.setStatus(Alarm::Status::OnThenOff);
    // 15:30 on 15 June, Monday, second-last; month 6, hour 15, minute 30.
    QTest::newRow("weekday, order, repeat")
        << weekly << int(Qt::Checked) << int(Qt::Checked) << "2024"
        << QList<int> { 6, 2, 7, 16, 31, 1 } << " 1,234 "
        << "R&epeat Every Month...";
    // An alarm with nothing set reads as ALL in the date and time fields. The order is -1 rather
    // than 0, as it is for a day of the month, because only a weekday has one.
    QTest::newRow("empty alarm") << Alarm() << int(Qt::Unchecked) << int(Qt::Unchecked) << "ALL"
                                 << QList<int> { 0, 0, -1, 0, 0, 0 } << " 0 " << RepeatButtonPlain;
    // 61 minutes after 14:30 is 15:31, so the hour is item 16 and the minute item 32. The 15th is
    // item 7 + 15 = 22 and sheet 3 is item 4.
    Alarm toHome = alarmIn(61);
    toHome.showSheet(3, QStringLiteral("Home"));
    toHome.setRepeat(90, Unit::Minutes);
    QTest::newRow("day of month, sheet") << toHome << int(Qt::Checked) << int(Qt::Unchecked)
                                         << "2024" << QList<int> { 6, 22, -1, 16, 32, 4 } << " 0 "
                                         << "R&epeat Every 90 Minutes...";
}

void TestAlarmEditor::fieldsShown()
{
    QFETCH(Alarm, alarm);
    QFETCH(int, status);
    QFETCH(int, offAfter);
    QFETCH(QString, year);
    QFETCH(QList<int>, items);
    QFETCH(QString, counter);
    QFETCH(QString, delay);
    Editor e({ alarm });
    e.open();
    QCOMPARE(int(e.check("chkStatus")->checkState()), status);
    QCOMPARE(int(e.check("chkOFFAfter")->checkState()), offAfter);
    // Off after the ring makes sense only for an alarm that is on, so its box follows the status.
    QCOMPARE(e.check("chkOFFAfter")->isEnabled(), status == Qt::Checked);
    QCOMPARE(e.box("txtAnno")->text(), year);
    QList<int> shown;
    for (const char *name :
        { "cboMese", "cboGiorno", "cboOrdine", "cboOra", "cboMinuti", "cboShow" })
        shown << e.list(name)->currentIndex();
    QCOMPARE(shown, items);
    QCOMPARE(e.get<QLabel>("lblCounter")->text(), counter);
    QCOMPARE(e.button("cmdReset")->isEnabled(), counter != QLatin1String(" 0 "));
    // Width + 264 at the design place of the count (262); two pixels after
    // the count wherever a wider desktop font has moved it.
    const QLabel *count = e.get<QLabel>("lblCounter");
    QCOMPARE(e.button("cmdReset")->x(), count->x() + count->width() + 2);
    QCOMPARE(e.button("cmdDelay")->text(), delay);
    // Item 1 is Message. With Nothing or a sheet chosen there is no text to edit, and the box is
    // disabled.
    QCOMPARE(e.box("txtMessaggio")->isEnabled(), items.last() == 1);
    // Showing the fields wrote nothing.
    QCOMPARE(e.alarms(), AlarmList { alarm });
}

// Two lines that agree in year and month but differ in status, hour, texts, counter and repeat.
// Common values must be shown as they are, differing ones as a grey box, an empty choice or
// asterisks, and the asterisks must never get into the lines.
void TestAlarmEditor::mixedSelection()
{
    Alarm off = alarmIn(70, QStringLiteral("second"));
    off.setStatus(Alarm::Status::Off);
    // Only the hour is changed, so this alarm stands at 9:40 on the same day while the other is at
    // 15:30. That leaves year and month in common.
    off.setHour(9);
    off.setStartFile(QStringLiteral("/tmp/a.txt"));
    off.setRepeat(3, Unit::Days);
    off.setCounter(7);
    Editor e({ alarmIn(60, QStringLiteral("first")), off });
    e.open();
    // The first argument gives the selected rows and the second the current one. An empty list
    // with -1 clears both, as further down.
    e.editor.selectRows({ 0, 1 }, 0);

    QCOMPARE(e.check("chkStatus")->checkState(), Qt::PartiallyChecked);
    QCOMPARE(e.box("txtAnno")->text(), QStringLiteral("2024"));
    QCOMPARE(e.list("cboMese")->currentIndex(), 6);
    QCOMPARE(e.list("cboOra")->currentIndex(), -1);
    QCOMPARE(e.box("txtFile")->text(), QString(80, QLatin1Char('*')));
    QCOMPARE(e.box("txtMessaggio")->text(), QString(80, QLatin1Char('*')));
    QCOMPARE(e.list("cboShow")->currentIndex(), -1);
    QCOMPARE(e.get<QLabel>("lblCounter")->text(), QStringLiteral(" ****** "));
    QCOMPARE(e.button("cmdDelay")->text(), QStringLiteral("R&epeat Every **** *******..."));
    // Select All has nothing left to do once all the lines are selected.
    QVERIFY(!e.button("cmdASelect")->isEnabled());

    // A marker writes nothing: the lines keep their own texts.
    e.box("txtFile")->setFocus();
    e.box("txtMessaggio")->setFocus();
    QCOMPARE(e.alarms()[1].startFile(), QStringLiteral("/tmp/a.txt"));
    QCOMPARE(e.alarms()[0].message(), QStringLiteral("first"));

    // Without a selection every field is cleared and disabled.
    e.editor.selectRows({}, -1);
    QVERIFY(!e.box("txtAnno")->isEnabled());
    QVERIFY(e.box("txtAnno")->text().isEmpty());
    QVERIFY(!e.button("cmdARemove")->isEnabled());
    QCOMPARE(e.list("cboShow")->currentIndex(), -1);
    QCOMPARE(e.get<QLabel>("lblCounter")->text(), QStringLiteral("  "));
    QVERIFY(e.button("cmdASelect")->isEnabled());
}

// Follows the year box through a selection with two different years: the marker is left alone, a
// typed year goes to both lines, an emptied box means ALL, and a short year is completed.
void TestAlarmEditor::twoYearsThenTyped()
{
    Alarm later = alarmIn(60, QStringLiteral("b"));
    later.setYear(2026);
    Editor e({ alarmIn(60, QStringLiteral("a")), later });
    e.open();
    e.editor.selectRows({ 0, 1 }, 0);
    QLineEdit *year = e.box("txtAnno");
    QCOMPARE(year->text(), QStringLiteral("****"));

    // Leaving the untouched marker gives no line another's year.
    year->setFocus();
    e.list("cboMese")->setFocus();
    QCOMPARE(year->text(), QStringLiteral("****"));
    QCOMPARE(Field(e.lineWith(QStringLiteral("b")), 9, 4), QStringLiteral("2026"));

    // The marker is selected first so that the typed digits replace it. The box holds four
    // characters at most, so nothing could be added behind the four asterisks.
    year->setFocus();
    year->selectAll();
    QTest::keyClicks(year, QStringLiteral("2030"));
    for (const QString &l : e.lines())
        QCOMPARE(Field(l, 9, 4), QStringLiteral("2030"));
    year->clear();
    // The year field is four characters wide, hence the blank after ALL.
    for (const QString &l : e.lines())
        QCOMPARE(Field(l, 9, 4), QStringLiteral("ALL "));
    // The box then shows the year as written.
    QTest::keyClicks(year, QStringLiteral("5"));
    e.list("cboMese")->setFocus();
    QCOMPARE(year->text(), QStringLiteral("2105"));
}

// In the delayed list, values that would leave the moment open or invalid are replaced by those of
// the present, 15 June 2024 14:30. The columns are the control, the value put in, and the position
// and text of the field that must result.
void TestAlarmEditor::delayedListTakesPresentValues_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("value"); // an item index, or a typed text
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("field");
    QTest::newRow("hour ALL") << "cboOra" << QVariant(0) << 35 << " 02:";
    QTest::newRow("minute ALL") << "cboMinuti" << QVariant(0) << 38 << ":30 ";
    QTest::newRow("month ALL") << "cboMese" << QVariant(0) << 15 << "06-June   ";
    QTest::newRow("day ALL") << "cboGiorno" << QVariant(0) << 25 << "15th ";
    // A weekday is not accepted either and gives today's 15th. Item 10 in the next row is a plain
    // day of the month, 10 - 7 = 3, and is kept as it is.
    QTest::newRow("weekday") << "cboGiorno" << QVariant(2) << 25 << "15th ";
    QTest::newRow("day of month") << "cboGiorno" << QVariant(10) << 25 << " 3rd ";
    QTest::newRow("year letters") << "txtAnno" << QVariant("abc") << 9 << "2024";
    QTest::newRow("year 0") << "txtAnno" << QVariant("0") << 9 << "2024";
    // An empty year is the exception: it stays ALL, whereas letters and 0 give the present year.
    QTest::newRow("year empty") << "txtAnno" << QVariant("") << 9 << "ALL ";
}

void TestAlarmEditor::delayedListTakesPresentValues()
{
    QFETCH(QString, control);
    QFETCH(QVariant, value);
    QFETCH(int, pos);
    QFETCH(QString, field);
    // Three days and 2:05 hours ahead, so that day, hour and minute differ from the clock's. A
    // line that simply kept its old value would not pass those rows.
    const Alarm far = delayedIn(3 * 24 * 60 + 125); // 18 June, 16:35
    Editor e({}, { far });
    e.open();
    e.button("cmdTipo")->click();
    QCOMPARE(e.editor.shownList(), int(AlarmEditor::Delayed));
    // Status, order, repeat and Add belong to ordinary alarms and are out of reach while the
    // delayed list is shown.
    QVERIFY(!e.check("chkStatus")->isEnabled());
    QVERIFY(!e.list("cboOrdine")->isEnabled());
    QVERIFY(!e.button("cmdDelay")->isEnabled());
    QVERIFY(!e.button("cmdAAdd")->isEnabled());

    QWidget *w = e.get<QWidget>(control.toLatin1().constData());
    // The same row format serves both kinds of control: a list takes the value as an index, the
    // year box takes it as text.
    if (auto *box = qobject_cast<QComboBox *>(w))
        box->setCurrentIndex(value.toInt());
    else
        qobject_cast<QLineEdit *>(w)->setText(value.toString());
    QCOMPARE(Field(e.lines()[0], pos, field.size()), field);
    // Whatever was changed, the line must still be a delayed one.
    QCOMPARE(e.lines()[0].left(8), QStringLiteral("Delayed "));
}

// Takes two lines, one ON and one ON/OFF, through both check boxes. Both are on, so only the
// second box starts grey.
void TestAlarmEditor::statusAndOffAfter()
{
    Alarm onOff = alarmIn(60, QStringLiteral("a"));
    onOff.setStatus(Alarm::Status::OnThenOff);
    Editor e({ onOff, alarmIn(61, QStringLiteral("b")) });
    e.open();
    e.editor.selectRows({ 0, 1 }, 0);
    QCOMPARE(e.check("chkOFFAfter")->checkState(), Qt::PartiallyChecked);

    // Going off clears the off-after mark first; the box is then unavailable.
    e.check("chkStatus")->click();
    QCOMPARE(e.check("chkStatus")->checkState(), Qt::Unchecked);
    QVERIFY(!e.check("chkOFFAfter")->isEnabled());
    for (const QString &l : e.lines())
        QCOMPARE(l.left(8), QStringLiteral("OFF     "));

    // Switched on again, the lines do not get their old mark back. It has to be set anew, and it
    // then goes to both of them.
    e.check("chkStatus")->click();
    QCOMPARE(e.check("chkStatus")->checkState(), Qt::Checked);
    QVERIFY(e.check("chkOFFAfter")->isEnabled());
    e.check("chkOFFAfter")->click();
    for (const QString &l : e.lines())
        QCOMPARE(l.left(8), QStringLiteral(" ON/OFF "));
    // The user never reaches the grey state.
    e.check("chkOFFAfter")->click();
    QCOMPARE(e.check("chkOFFAfter")->checkState(), Qt::Unchecked);
    QCOMPARE(e.lines()[0].left(8), QStringLiteral(" ON     "));
}

// Digits typed into the hour list choose the hour they spell, closed or open.
void TestAlarmEditor::typedHour_data()
{
    QTest::addColumn<int>("hour"); // of the alarm shown
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("item");
    // The item in use is kept if it already spells the typed digits, so 10 over 10 PM stays in the
    // afternoon. Otherwise the first match counts: 7 over 10 PM goes to 07 AM, without its zero,
    // and the p in 7p is what leads to 07 PM.
    QTest::newRow("10 over 10 AM") << 10 << "10" << false << "10 AM";
    QTest::newRow("10 over 10 PM") << 22 << "10" << false << "10 PM";
    QTest::newRow("11 over 10 AM") << 10 << "11" << false << "11 AM";
    QTest::newRow("7 over 10 PM") << 22 << "7" << false << "07 AM";
    QTest::newRow("7p over 10 AM") << 10 << "7p" << false << "07 PM";
    QTest::newRow("12 over 12 PM") << 12 << "12" << false << "12 PM";
    QTest::newRow("open: 10 over 10 AM") << 10 << "10" << true << "10 AM";
    QTest::newRow("open: 03 over 10 AM") << 10 << "03" << true << "03 AM";
}

void TestAlarmEditor::typedHour()
{
    QFETCH(int, hour);
    QFETCH(QString, typed);
    QFETCH(bool, open);
    QFETCH(QString, item);
    // The keys of one test row always follow one another closely enough.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(60000);
    // The setting belongs to the whole application. The guard puts it back even when a failed
    // comparison returns early, so the tests that follow keep the normal interval.
    const auto restore
        = qScopeGuard([interval] { QApplication::setKeyboardInputInterval(interval); });
    Editor e({ Alarm::newAt(QDateTime(QDate(2024, 6, 16), QTime(hour, 0))) });
    e.open();
    QComboBox *hours = e.list("cboOra");
    QCOMPARE(hours->currentIndex(), hour + 1);
    hours->setFocus();
    if (open) {
        hours->showPopup();
        // The popup opens and closes with some delay on certain platforms, so both states are
        // waited for rather than tested at once.
        QTRY_VERIFY(hours->view()->isVisible());
        QTest::keyClicks(hours->view(), typed);
        // In the open list the keys only move the highlight. Return makes it the choice and closes
        // the popup.
        QTest::keyClick(hours->view(), Qt::Key_Return);
        QTRY_VERIFY(!hours->view()->isVisible());
    } else {
        QTest::keyClicks(hours, typed);
    }
    QCOMPARE(hours->currentText(), item);
    // The alarm holds the hour shown.
    QCOMPARE(e.alarms().first().hour(), std::optional(hours->currentIndex() - 1));
}

// Walks one alarm from a weekday with an order to a day of the month and back. The day takes
// characters 25 to 29 and the order the four after them, so Sun. with the first reads as nine
// characters.
void TestAlarmEditor::dayAndOrder()
{
    Alarm firstSunday = alarmIn(60, QStringLiteral("sun"));
    firstSunday.setDay(Alarm::Day::weekday(1));
    firstSunday.setOrder(1);
    Editor e({ firstSunday });
    e.open();
    QCOMPARE(e.list("cboOrdine")->currentIndex(), 1);

    e.list("cboMese")->setCurrentIndex(9);
    QCOMPARE(Field(e.lines()[0], 15, 19), QStringLiteral("09-Sept.  Sun.  1st"));
    // Item 8 is the third from the end, written as -3rd. The minus sign takes the place of the
    // blank in front of an order counted from the start.
    e.list("cboOrdine")->setCurrentIndex(8);
    QCOMPARE(Field(e.lines()[0], 25, 9), QStringLiteral("Sun. -3rd"));

    // A day of the month has no order.
    e.list("cboGiorno")->setCurrentIndex(17);
    QCOMPARE(Field(e.lines()[0], 25, 9), QStringLiteral("10th     "));
    QCOMPARE(e.list("cboOrdine")->currentIndex(), -1);
    // An order chosen for the 10th is refused: the line stays as it was and the list jumps back to
    // no choice.
    e.list("cboOrdine")->setCurrentIndex(2);
    QCOMPARE(Field(e.lines()[0], 25, 9), QStringLiteral("10th     "));
    QCOMPARE(e.list("cboOrdine")->currentIndex(), -1);

    // A weekday again, then its order.
    e.list("cboGiorno")->setCurrentIndex(5);
    e.list("cboOrdine")->setCurrentIndex(2);
    QCOMPARE(Field(e.lines()[0], 25, 9), QStringLiteral("Thur. 2nd"));
    e.list("cboOra")->setCurrentIndex(0);
    QCOMPARE(Field(e.lines()[0], 35, 10), QStringLiteral("ALL:30    "));
}

// Switches one alarm between a sheet, nothing and a message, then edits its texts. The message
// must survive the detour, since going back to Message brings the old text up again.
void TestAlarmEditor::showAndMessage()
{
    Editor e({ alarmIn(60, QStringLiteral("call")) });
    e.open();
    QComboBox *show = e.list("cboShow");
    show->setCurrentIndex(3);
    QCOMPARE(Field(e.lines()[0], 47, 12), QStringLiteral("02) Work    "));
    QVERIFY(!e.box("txtMessaggio")->isEnabled());
    show->setCurrentIndex(0);
    QCOMPARE(Field(e.lines()[0], 47, 12), QStringLiteral("Nothing     "));
    show->setCurrentIndex(1);
    QCOMPARE(Field(e.lines()[0], 47, 12), QStringLiteral("[call]      "));
    QVERIFY(e.box("txtMessaggio")->isEnabled());

    e.box("txtMessaggio")->setText(QStringLiteral("Call the dentist"));
    // The column shows the message behind an opening bracket and cuts it at 12 characters. The
    // whole text is still kept in the alarm.
    QCOMPARE(Field(e.lines()[0], 47, 12), QStringLiteral("[Call the de"));
    QCOMPARE(e.alarms()[0].message(), QStringLiteral("Call the dentist"));
    e.box("txtFile")->setText(QStringLiteral("/home/me/plan.txt"));
    QCOMPARE(e.alarms()[0].startFile(), QStringLiteral("/home/me/plan.txt"));
    // The asterisk in column 46 marks a line that has a file to start.
    QCOMPARE(At(e.alarms()[0], 46), QLatin1Char('*'));
    // A line has 81 characters of fixed fields, followed by its two texts: 17 characters of file
    // name and 16 of message.
    QCOMPARE(e.lines()[0].size(), 81 + 17 + 16);
}

// Add also selects the lines added earlier that nobody has edited, so that they can be filled in
// together. Only the line with its own message stays out of the selection.
void TestAlarmEditor::addSelectsUntouchedLines()
{
    const Alarm touched = alarmIn(0, QStringLiteral("changed"));
    Editor e({ alarmIn(-60), touched, alarmIn(-1) });
    e.open();
    // One minute on, the new line stands at 14:31 and so differs in time from the three that are
    // there, at 13:30, 14:29 and 14:30.
    e.clock.advanceMinutes(1);
    e.button("cmdAAdd")->click();

    const Alarm added = Alarm::newAt(e.clock.now());
    QCOMPARE(e.lines().size(), 4);
    // The expected rows are worked out from the shown list, because the sort decides where the new
    // line and the others end up.
    QList<int> untouched;
    for (int r = 0; r < 4; ++r)
        if (!(e.alarms()[r] == touched))
            untouched << r;
    QCOMPARE(e.editor.selectedRows(), untouched);
    QCOMPARE(e.editor.currentRow(), untouched.first());
    QVERIFY(e.alarms().contains(added));
    // Mixed times, common message "".
    QCOMPARE(e.list("cboOra")->currentIndex(), -1);
    QCOMPARE(e.box("txtMessaggio")->text(), QString());
    QVERIFY(e.get<QWidget>("fraNascondi")->isVisible());
}

// Copies one alarm and pastes it in three ways: over a selected line, as a new line, and into the
// delayed list of a second editor. All values go across except the counter, which belongs to the
// line.
void TestAlarmEditor::copyAndPaste()
{
    Alarm source = alarmIn(60, QStringLiteral("source"));
    source.setDay(Alarm::Day::weekday(3));
    source.setOrder(-1);
    source.setRepeat(2, Unit::Months);
    source.setStartFile(QStringLiteral("/tmp/s.txt"));
    source.setStatus(Alarm::Status::OnThenOff);
    Alarm target;
    target.setCounter(5);
    target.setMessage(QStringLiteral("target"));
    Editor e({ source, target });
    e.open();
    e.editor.selectRows(
        { e.rowWith(QStringLiteral("source")) }, e.rowWith(QStringLiteral("source")));
    e.button("cmdACopy")->click();
    QVERIFY(e.editor.alarmClipboard().hasContent);
    QVERIFY(e.button("cmdAPaste")->isEnabled());

    // With a selection: the copied values, the line's own counter.
    const int t = e.rowWith(QStringLiteral("target"));
    e.editor.selectRows({ t }, t);
    e.button("cmdAPaste")->click();
    const QString pasted = e.lines()[t];
    QCOMPARE(e.lines().size(), 2);
    // The counter takes characters 60 to 66. Comparing the first 59 and everything from the 68th
    // on covers the rest of the line.
    QCOMPARE(pasted.left(59), source.line().left(59));
    QCOMPARE(Counter(e.alarms()[t]), 5);
    QCOMPARE(pasted.mid(67), source.line().mid(67));

    // Without one: a new line from the empty alarm, with the same values.
    e.editor.selectRows({}, -1);
    e.button("cmdAPaste")->click();
    QCOMPARE(e.lines().size(), 3);
    // The new line agrees with the pasted one outside the counter, so finding that text just once
    // shows that the new line did not take over the counter of 5.
    QCOMPARE(e.lines().count(pasted), 1);
    QCOMPARE(e.editor.selectedRows().size(), 1);
    const QString made = e.lines()[e.editor.selectedRows().first()];
    QCOMPARE(made.left(59), source.line().left(59));
    QCOMPARE(made.mid(67), source.line().mid(67));

    // Pasting into the delayed list makes delayed lines, status and counter blank.
    Editor d({ alarmIn(60, QStringLiteral("x")) }, { delayedIn(90) });
    d.open();
    d.button("cmdACopy")->click();
    // The copy is made in the ordinary list and must still be there after the switch. The alarm
    // lies an hour ahead, so nothing holds the switch up.
    d.button("cmdTipo")->click();
    d.editor.selectRows({}, -1);
    d.button("cmdAPaste")->click();
    QCOMPARE(d.lines().size(), 2);
    const QString copy = d.lines()[d.editor.selectedRows().first()];
    QCOMPARE(copy.left(8), QStringLiteral("Delayed "));
    QCOMPARE(Field(copy, 60, 7), QStringLiteral("       "));
    QCOMPARE(Alarm::fromLine(copy).message(), QStringLiteral("x"));
}

// Fills the list to its limit, where adding has to stop while changing lines goes on as before.
void TestAlarmEditor::pasteAtTheLimit()
{
    AlarmList full;
    // The alarms are a minute apart from 15:30 on, so no two lines have the same time and a pasted
    // one can be recognised.
    for (int i = 0; i < MaxAlarmLines; ++i)
        full << alarmIn(60 + i);
    Editor e(full);
    e.open();
    QVERIFY(!e.button("cmdAAdd")->isEnabled());
    // After opening, the first line is the selected one, so it is the one copied.
    e.button("cmdACopy")->click();

    // Paste stays available on a full list because it may still change a selection. Without one it
    // would need a new line, so it has to warn and leave the list alone.
    e.editor.selectRows({}, -1);
    e.button("cmdAPaste")->click();
    QCOMPARE(e.prompter.texts(),
        QStringList { QStringLiteral("You Can NOT Set More Than 2,001 Alarms.") });
    QCOMPARE(e.prompter.messages.first().caption, QStringLiteral("Brevix Warning!"));
    QCOMPARE(e.lines().size(), MaxAlarmLines);

    // With a selection Paste only changes it.
    e.editor.selectRows({ 5, 6 }, 5);
    e.button("cmdAPaste")->click();
    QCOMPARE(e.prompter.messages.size(), 1);
    QCOMPARE(e.lines().size(), MaxAlarmLines);
    // Rows 5 and 6 stood at 15:35 and 15:36 and now show the first line's time. Row 7 still has
    // its own, which shows that the paste kept to the selection.
    QCOMPARE(Field(e.lines()[5], 35, 10), Field(e.lines()[0], 35, 10));
    QCOMPARE(Field(e.lines()[6], 35, 10), Field(e.lines()[0], 35, 10));
    QVERIFY(Field(e.lines()[7], 35, 10) != Field(e.lines()[0], 35, 10));

    // One line fewer and Add is back.
    e.prompter.answers = { Answer::Yes };
    e.editor.selectRows({ 9 }, 9);
    e.button("cmdARemove")->click();
    QVERIFY(e.button("cmdAAdd")->isEnabled());
}

// Removes lines until both lists are empty, checking the question's wording, the row selected
// afterwards, the buttons and the toggle's picture on the way.
void TestAlarmEditor::removeAndToggle()
{
    Editor e({ alarmIn(60, QStringLiteral("a")), alarmIn(61, QStringLiteral("b")),
                 alarmIn(62, QStringLiteral("c")) },
        { delayedIn(90) });
    e.open();
    // No is the default; the question counts the lines.
    e.editor.selectRows({ 0, 1 }, 1);
    e.button("cmdARemove")->click();
    // No answer was queued for this question, so it comes out as No and all three lines stay.
    QCOMPARE(e.lines().size(), 3);
    const brevix::Message asked = e.prompter.messages.last();
    QCOMPARE(asked.text, QStringLiteral("Do You Want to Delete the Selected Alarms?"));
    QCOMPARE(asked.caption, QStringLiteral("Brevix Warning!"));
    QCOMPARE(asked.buttons, MessageButtons::YesNo);
    QCOMPARE(asked.defaultButton, Answer::No);

    // The current row's place is kept, or the last line taken.
    e.prompter.answers = { Answer::Yes };
    e.button("cmdARemove")->click();
    QCOMPARE(e.lines().size(), 1);
    QCOMPARE(e.alarms()[0].message(), QStringLiteral("c"));
    // The current row was 1 and only one line is left, so the selection moves up to row 0.
    QCOMPARE(e.editor.selectedRows(), QList<int> { 0 });

    // Cut: the copy, then the question.
    e.prompter.answers = { Answer::Yes };
    e.button("cmdACut")->click();
    QCOMPARE(e.prompter.messages.last().text,
        QStringLiteral("Do You Want to Delete the Selected Alarm?"));
    QVERIFY(e.lines().isEmpty());
    QVERIFY(e.editor.alarmClipboard().hasContent);
    QVERIFY(!e.button("cmdARemove")->isEnabled());
    QVERIFY(!e.button("cmdASelect")->isEnabled());

    // The last delayed line gone: the toggle's picture says so.
    e.button("cmdTipo")->click();
    QCOMPARE(e.editor.tipoPicture(), int(PictureDelayed));
    e.prompter.answers = { Answer::Yes };
    e.button("cmdARemove")->click();
    QCOMPARE(e.editor.tipoPicture(), int(PictureNoDelayed));
    // The view stays on the delayed list although that is now empty; only the picture changes.
    QVERIFY(e.button("cmdTipo")->isChecked());
}

// Asks twice for the reset, refusing first. The counter must stay at 12 until the question is
// answered with Yes.
void TestAlarmEditor::resetCounter()
{
    Alarm rung = alarmIn(60);
    rung.setCounter(12);
    Editor e({ rung });
    e.open();
    QVERIFY(e.button("cmdReset")->isEnabled());
    e.prompter.answers = { Answer::No };
    e.button("cmdReset")->click();
    QCOMPARE(Counter(e.alarms()[0]), 12);
    QCOMPARE(
        e.prompter.texts().last(), QStringLiteral("Do You Want to Reset the Selected Counter?"));
    e.prompter.answers = { Answer::Yes };
    e.button("cmdReset")->click();
    QCOMPARE(Field(e.lines()[0], 60, 7), QStringLiteral("      0"));
    QCOMPARE(e.get<QLabel>("lblCounter")->text(), QStringLiteral(" 0 "));
    // With the counter at 0 there is nothing more to reset, so the button goes out of use.
    QVERIFY(!e.button("cmdReset")->isEnabled());
}

// Leaving the ordinary list checks it as OK does. An alarm in the past stops the switch, gets
// selected for correction and keeps the toggle from staying pressed.
void TestAlarmEditor::refusedSwitch()
{
    Editor e({ alarmIn(60, QStringLiteral("future")), alarmIn(-5, QStringLiteral("past")) },
        { delayedIn(30) });
    e.open();
    e.button("cmdTipo")->click();
    QCOMPARE(
        e.prompter.texts(), QStringList { QStringLiteral("This Alarm Is NOT in the Future.") });
    QCOMPARE(e.prompter.messages.first().caption, QStringLiteral("Brevix Warning!"));
    QCOMPARE(e.prompter.messages.first().icon, MessageIcon::Warning);
    QCOMPARE(e.editor.shownList(), int(AlarmEditor::Ordinary));
    QVERIFY(!e.button("cmdTipo")->isChecked());
    // The row is looked up rather than assumed, since the sort places the lines. The alarm at
    // fault has to be both the selected and the current one.
    const int past = e.rowWith(QStringLiteral("past"));
    QCOMPARE(e.editor.selectedRows(), QList<int> { past });
    QCOMPARE(e.editor.currentRow(), past);
    QCOMPARE(e.box("txtMessaggio")->text(), QStringLiteral("past"));

    // Put right, the switch stores the list and shows the other one.
    e.list("cboOra")->setCurrentIndex(20);
    e.button("cmdTipo")->click();
    QCOMPARE(e.prompter.messages.size(), 1);
    QCOMPARE(e.editor.shownList(), int(AlarmEditor::Delayed));
    QVERIFY(e.button("cmdTipo")->isChecked());
    QCOMPARE(e.alarms(), AlarmList { delayedIn(30) });
    // The list is stored in the order shown, so the same row number finds the alarm. The hour is
    // written on the 12-hour clock: 19 appears as 07.
    QCOMPARE(Field(e.editor.editTable().ordinary()[past], 35, 3), QStringLiteral(" 07"));
    e.button("cmdTipo")->click();
    QCOMPARE(e.editor.shownList(), int(AlarmEditor::Ordinary));
}

// A one-time alarm that has rung stays in the list; switched off, it no
// longer keeps OK from storing the other changes.
void TestAlarmEditor::pastAlarmSwitchedOff()
{
    Editor e({ alarmIn(-90, QStringLiteral("rung")), alarmIn(60, QStringLiteral("later")) });
    e.open();
    QItemSelectionModel *selection = e.get<QListView>("lstAlarm")->selectionModel();
    const QModelIndex rung
        = e.get<QListView>("lstAlarm")->model()->index(e.rowWith(QStringLiteral("rung")), 0);
    selection->select(rung, QItemSelectionModel::ClearAndSelect);
    // The current row is moved without touching the selection, which the line before has already
    // set.
    selection->setCurrentIndex(rung, QItemSelectionModel::NoUpdate);
    e.button("cmdOK")->click();
    QCOMPARE(e.prompter.texts(), QStringList { NotInFuture });
    QVERIFY(e.editor.isVisible());

    e.prompter.messages.clear();
    selection->select(rung, QItemSelectionModel::ClearAndSelect);
    e.check("chkStatus")->click();
    QVERIFY(!e.alarmWith(QStringLiteral("rung")).isActive());
    e.button("cmdOK")->click();
    // The alarm still lies in the past; being off is what exempts it from the check.
    QVERIFY(e.prompter.messages.isEmpty());
    QVERIFY(!e.editor.isVisible());
    QCOMPARE(e.host.saves, 1);
    QVERIFY(e.np.alarms.ordinary().contains(e.alarmWith(QStringLiteral("rung"))));
}

// The same date, 29 February, in an ordinary and in a leap year. An empty fault means that OK must
// accept it.
void TestAlarmEditor::okChecksTheShownList_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("fault");
    QTest::newRow("2025") << 2025 << QStringLiteral("This Date Does NOT Exist.");
    QTest::newRow("2028") << 2028 << QString();
}

void TestAlarmEditor::okChecksTheShownList()
{
    QFETCH(int, year);
    QFETCH(QString, fault);
    Editor e({ alarmIn(60, QStringLiteral("fine")) });
    e.open();
    // The other line has a message and so counts as edited. The new line is selected alone, and
    // the changes below reach only that one.
    e.button("cmdAAdd")->click();
    e.list("cboShow")->setCurrentIndex(1);
    e.box("txtAnno")->setText(QString::number(year));
    e.list("cboMese")->setCurrentIndex(2);
    // Item 36 is the 29th, 36 - 7. The impossible date is accepted while editing, as the next
    // comparison shows; it is judged only on OK. Otherwise the order in which year, month and day
    // are entered would matter.
    e.list("cboGiorno")->setCurrentIndex(36);
    QCOMPARE(Field(e.lines()[e.editor.currentRow()], 9, 21),
        QString::number(year) + "  02-Feb.   29th ");

    e.button("cmdOK")->click();
    if (fault.isEmpty()) {
        QVERIFY(e.prompter.messages.isEmpty());
        QVERIFY(!e.editor.isVisible());
        QCOMPARE(e.host.saves, 1);
        QCOMPARE(e.np.alarms.ordinary().size(), 2);
        // The window is closed, but its list and current row can still be read.
        QVERIFY(e.np.alarms.ordinary().contains(e.alarms()[e.editor.currentRow()]));
    } else {
        QCOMPARE(e.prompter.texts(), QStringList { fault });
        QVERIFY(e.editor.isVisible());
        // A refused OK has to leave everything as it was: no save, the notepad with its one alarm,
        // and the faulty line selected in the open window.
        QCOMPARE(e.host.saves, 0);
        QCOMPARE(e.np.alarms.ordinary().size(), 1);
        QCOMPARE(Field(e.lines()[e.editor.selectedRows().first()], 25, 4), QStringLiteral("29th"));
    }
}

// Cancel drops the edits but not the caption update, which opening the window writes straight into
// the notepad.
void TestAlarmEditor::cancelKeepsTheTable()
{
    Alarm toWork = alarmIn(60, QStringLiteral("w"));
    toWork.showSheet(2, QStringLiteral("Old"));
    Editor e({ toWork, alarmIn(70, QStringLiteral("x")) });
    e.open();
    // The copy is taken after opening, because that already changed the table: sheet 2 went from
    // Old to Work. Comparing with the lists given at the start would fail for that reason alone.
    const AlarmTable afterActivation = e.np.alarms;
    QVERIFY(afterActivation.ordinary()[0] != toWork);

    e.editor.selectRows({ 0, 1 }, 0);
    e.box("txtAnno")->setText(QStringLiteral("2030"));
    e.button("cmdAAdd")->click();
    QTest::keyClick(&e.editor, Qt::Key_Escape);
    QVERIFY(!e.editor.isVisible());
    QCOMPARE(e.np.alarms, afterActivation);
    QCOMPARE(e.host.saves, 0);
}

// The list last shown and the copied alarm outlast closing the window, while the alarms themselves
// are read from the notepad again.
void TestAlarmEditor::stateSurvivesReopening()
{
    Editor e({ alarmIn(60, QStringLiteral("a")) }, { delayedIn(90) });
    e.open();
    e.button("cmdACopy")->click();
    e.button("cmdTipo")->click();
    e.button("cmdOK")->click();
    QVERIFY(!e.editor.isVisible());

    // Reopened: the delayed list again, Paste available, the lists as stored.
    e.np.alarms.delayed() << delayedIn(95);
    e.open();
    QVERIFY(e.button("cmdTipo")->isChecked());
    QCOMPARE(e.lines().size(), 2);
    QVERIFY(e.button("cmdAPaste")->isEnabled());
    QCOMPARE(e.editor.editTable(), e.np.alarms);
}

void TestAlarmEditor::repeatButton()
{
    Editor e({ alarmIn(60, QStringLiteral("a")) });
    e.open();
    QString seenCount;
    // The handler has to be registered before the click, because the click returns only when the
    // dialog has closed. What it sees is stored and compared afterwards, since a failed comparison
    // inside it would leave only the handler and not the test.
    test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
        seenCount = dlg->findChild<QLineEdit *>(QStringLiteral("txtDelay"))->text();
        dlg->findChild<QLineEdit *>(QStringLiteral("txtDelay"))->setText(QStringLiteral("15"));
        dlg->findChild<QComboBox *>(QStringLiteral("cboDelay"))->setCurrentIndex(RepeatMinutes);
        dlg->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    e.button("cmdDelay")->click();
    QCOMPARE(seenCount, QStringLiteral("0"));
    // On while the repeat dialog was up, off again after it.
    QCOMPARE(e.host.suppressions, QList<bool>({ true, false }));
    // These are the last five of the 81 fixed characters and hold the repeat interval. Column 68
    // carries the R that shows the user that the alarm repeats.
    QCOMPARE(Field(e.lines()[0], 77, 5), QStringLiteral("00151"));
    QCOMPARE(At(e.lines()[0], 68), QLatin1Char('R'));
    QCOMPARE(e.button("cmdDelay")->text(), QStringLiteral("R&epeat Every 15 Minutes..."));
}

// Opens the colour and font dialogs in turn, confirming some and rejecting one, and follows the
// result into the edited style and the message box. The notepad's own style must not change before
// OK.
void TestAlarmEditor::lookDialogs()
{
    Editor e({ alarmIn(60, QStringLiteral("a")) });
    e.np.alarmStyle.backColor = 0x00336699;
    e.open();
    QString title;
    QColor start;
    QPoint place, sizeRange;
    test::OnModal(QStringLiteral("dlgColour"), [&](QWidget *w) {
        auto *dlg = static_cast<QColorDialog *>(w);
        title = dlg->windowTitle();
        place = dlg->pos();
        start = dlg->currentColor();
        dlg->setCurrentColor(QColor(10, 20, 30));
        dlg->accept();
    });
    e.button("cmdBCol")->click();
    QCOMPARE(title, QStringLiteral("Brevix - Alarm/Scheduler Settings - BackColor"));
    // The system dialogs open at their offsets from the editor's client area.
    QCOMPARE(place, e.editor.mapToGlobal(QPoint(4, 65)));
    QCOMPARE(start, QColor(0x99, 0x66, 0x33));
    // 10, 20, 30 are 0A, 14, 1E in hexadecimal. With red in the lowest byte they are stored in
    // reverse, as 1E140A.
    QCOMPARE(e.editor.editStyle().backColor, Colour(0x001E140A));
    QCOMPARE(e.box("txtMessaggio")->palette().color(QPalette::Base), QColor(10, 20, 30));

    test::OnModal(QStringLiteral("dlgColour"), [&](QWidget *w) {
        title = w->windowTitle();
        static_cast<QDialog *>(w)->reject();
    });
    e.button("cmdFontColor")->click();
    QCOMPARE(title, QStringLiteral("Brevix - Alarm/Scheduler Settings - FontColor"));
    // After a rejected dialog the edited colour still equals the notepad's.
    QCOMPARE(e.editor.editStyle().fontColor, e.np.alarmStyle.fontColor);

    // Opened on the stored face (Courier New, drawn by its stand-in) and
    // confirmed unchanged, the face stays.
    QString startFamily;
    test::OnModal(QStringLiteral("dlgFont"), [&](QWidget *w) {
        startFamily = static_cast<QFontDialog *>(w)->currentFont().family();
        static_cast<QDialog *>(w)->accept();
    });
    e.button("cmdFont")->click();
    // The dialog shows the family that the system really uses for Courier New, which may have
    // another name. Storing that name would change the user's setting without a choice being made.
    QCOMPARE(startFamily, QFontInfo(QFont(QStringLiteral("Courier New"))).family());
    QCOMPARE(e.editor.editStyle().fontName, QStringLiteral("Courier New"));

    test::OnModal(QStringLiteral("dlgFont"), [&](QWidget *w) {
        auto *dlg = static_cast<QFontDialog *>(w);
        title = dlg->windowTitle();
        place = dlg->pos();
        // The size box inside Qt's font dialog has a validator. Reading its limits shows that the
        // range was set to 1 to 256 before the dialog came up.
        for (QIntValidator *v : dlg->findChildren<QIntValidator *>())
            sizeRange = { v->bottom(), v->top() };
        QFont f(QStringLiteral("Liberation Serif"));
        // Deliberately beyond the limit of 256, so the stored size shows whether it is held within
        // the range.
        f.setPointSize(300);
        f.setItalic(true);
        f.setUnderline(true);
        dlg->setCurrentFont(f);
        dlg->accept();
    });
    e.button("cmdFont")->click();
    QCOMPARE(title, QStringLiteral("Brevix - Alarm/Scheduler Settings - Font"));
    QCOMPARE(sizeRange, QPoint(1, 256));
    QCOMPARE(place, e.editor.mapToGlobal(QPoint(-13, -40)));
    const AlarmStyle &s = e.editor.editStyle();
    QCOMPARE(s.fontName, QStringLiteral("Liberation Serif"));
    QVERIFY(s.fontSize >= 1 && s.fontSize <= 256);
    QVERIFY(s.effects.italic && s.effects.underline && !s.effects.bold);
    QCOMPARE(e.box("txtMessaggio")->font().family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(e.box("txtMessaggio")->font().pointSizeF(), 8.25);

    // Only OK stores the look.
    QVERIFY(e.np.alarmStyle.fontName != s.fontName);
    e.button("cmdOK")->click();
    QCOMPARE(e.np.alarmStyle.fontName, QStringLiteral("Liberation Serif"));
    QCOMPARE(e.np.alarmStyle.backColor, Colour(0x001E140A));
}

// The repeat mark under "R." stands left of the list's scroll bar, on a full
// list as on a short one.
void TestAlarmEditor::lastColumnShown()
{
    AlarmList many;
    // Twelve lines are more than the list can show, so the scroll bar is there and takes its share
    // of the width.
    for (int i = 1; i <= 12; ++i)
        many << alarmIn(60 * i, QStringLiteral("m%1").arg(i));
    Editor e(many);
    e.open();
    auto *list = e.get<QListView>("lstAlarm");
    auto *header = e.get<QLabel>("lblLista");
    QVERIFY(list->verticalScrollBar()->isVisible());
    // Fractional widths are used because the rounding error of a single character would add up
    // over 68 of them.
    const QFontMetricsF fm(list->font());
    const int textMargin
        = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const QRect row = list->visualRect(list->model()->index(0, 0));
    // Where the 68th character (the repeat mark) ends, in the editor's coordinates.
    const double textStart = list->viewport()->mapTo(&e.editor, row.topLeft()).x() + textMargin;
    // The font has a fixed pitch, so 68 times any letter is as wide as the first 68 characters of
    // a real line.
    const double markEnd = textStart + fm.horizontalAdvance(QString(68, u'M'));
    const int visibleEnd
        = list->viewport()->mapTo(&e.editor, QPoint(list->viewport()->width(), 0)).x();
    QVERIFY2(
        markEnd <= visibleEnd, qPrintable(QStringLiteral("%1 > %2").arg(markEnd).arg(visibleEnd)));
    // The lengths after the two spaces lie wholly past the edge: no piece of
    // them shows at the scroll bar.
    const double lengthsStart = textStart + fm.horizontalAdvance(QString(70, u'M'));
    // Half a pixel is allowed, because a fractional text width is compared with an edge on a whole
    // pixel.
    QVERIFY2(lengthsStart >= visibleEnd - 0.5,
        qPrintable(QStringLiteral("%1 < %2").arg(lengthsStart).arg(visibleEnd)));
    const int titleEnd
        = header->x() + QFontMetrics(header->font()).horizontalAdvance(header->text());
    QVERIFY2(titleEnd <= visibleEnd,
        qPrintable(QStringLiteral("%1 > %2").arg(titleEnd).arg(visibleEnd)));
    // QRect::right() lies one pixel inside the rectangle's far edge, hence the 1. The label must
    // be exactly as wide as its text.
    QCOMPARE(header->geometry().right() + 1 - header->x(),
        QFontMetrics(header->font()).horizontalAdvance(header->text()));
}

void TestAlarmEditor::browse()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.txt"));
    QFile f(file);
    // Opening for writing creates the file, so the dialog is given the name of one that exists.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    Editor e({ alarmIn(60, QStringLiteral("a")) });
    e.np.session.appDir = dir.path() + QLatin1Char('/');
    e.open();

    QString title, startDir;
    test::OnModal(QStringLiteral("dlgBrowse"), [&](QWidget *w) {
        auto *dlg = static_cast<QFileDialog *>(w);
        title = dlg->windowTitle();
        startDir = dlg->directory().absolutePath();
        // Typed into the name box, as a user would.
        dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(file);
        // accept() is protected in QFileDialog and cannot be called from here directly. As a slot
        // it can be reached by name.
        QMetaObject::invokeMethod(dlg, "accept");
    });
    e.button("cmdBrowse")->click();
    QCOMPARE(title, QStringLiteral("Brevix - Alarm/Scheduler Settings - Browse"));
    // With no file named yet, the dialog starts in the application's folder. Both sides go through
    // QDir, so the slash added to appDir makes no difference.
    QCOMPARE(startDir, QDir(dir.path()).absolutePath());
    QCOMPARE(e.alarms()[0].startFile(), QDir::toNativeSeparators(file));
    QCOMPARE(e.editor.focusWidget(), e.box("txtFile"));

    // Cancel changes nothing; the dialog starts from the named file's folder.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    e.box("txtFile")->setText(dir.filePath(QStringLiteral("sub/none.txt")));
    test::OnModal(QStringLiteral("dlgBrowse"), [&](QWidget *w) {
        auto *dlg = static_cast<QFileDialog *>(w);
        startDir = dlg->directory().absolutePath();
        dlg->reject();
    });
    e.button("cmdBrowse")->click();
    QCOMPARE(startDir, QDir(dir.filePath(QStringLiteral("sub"))).absolutePath());
    QCOMPARE(e.alarms()[0].startFile(), dir.filePath(QStringLiteral("sub/none.txt")));
}

// A screen reader reads the year whole: one run of one look over its text
// (Qt's own reading gives none, and the last digit went unread).
void TestAlarmEditor::yearReadsItsText()
{
    Editor e({ Alarm::newAt(QDateTime(QDate(2026, 5, 1), QTime(9, 30))) });
    e.open();
    QLineEdit *year = e.box("txtAnno");
    QCOMPARE(year->text(), QStringLiteral("2026"));
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(year);
    QVERIFY(i && i->textInterface());
    // The name comes from the label whose buddy the box is, without the ampersand that marks the
    // shortcut.
    QCOMPARE(i->text(QAccessible::Name), QStringLiteral("Y.M.:"));
    QCOMPARE(i->text(QAccessible::Value), QStringLiteral("2026"));
    int start = -1, end = -1;
    // Asks for the run of equal look around the first character. Its limits must enclose all four
    // digits; both variables start at -1, so a call that sets nothing cannot pass for a full run.
    i->textInterface()->attributes(0, &start, &end);
    QCOMPARE(i->textInterface()->text(start, end), QStringLiteral("2026"));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because a class with Q_OBJECT that is declared in a source file has no header from which it
// could be built separately.
QTEST_MAIN(TestAlarmEditor)
#include "tst_alarmeditor.moc"
