/*
 * Drives the alarm window and its repeat dialog the way a user would, with fakes for the screen,
 * beeper, clock, notifier and prompter. Opening either one blocks until it is answered, so a test
 * first registers a test::OnModal handler under the window's object name, then makes the opening
 * call. The handler runs while the window is up, stores what it sees in locals captured by
 * reference, and has to close the window so that the call can return; the comparisons mostly
 * follow after that. Where the alarm window leads to the repeat dialog, the second handler is
 * registered inside the first. Tests of content and layout call prepare() instead, which fills the
 * window without waiting for an answer.
 */
#include "fakes.h"
#include "modal.h"
#include "samplelines.h"
#include "scheduler/alarmwindow.h"
#include "scheduler/repeatdialog.h"
#include "scheduler/ringreminder.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace brevix;

namespace
{
// Finds a child by object name and ends the whole run if it is absent, so callers use the pointer
// unchecked. QVERIFY would not do here, because it leaves the function with a bare return and this
// one has a result.
template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no %s", name);
    return c;
}

// The text opens with a line break, so a short message stands on the second line of the box. The
// layout is computed here from the font size and screen, so a test that wants another size has to
// pass it in and not change the style afterwards.
AlarmWindowRequest request(double fontSize = 9, QSize screen = { 1920, 1080 })
{
    AlarmWindowRequest r;
    r.caption = QStringLiteral("Brevix Alarm!");
    r.text = QStringLiteral("\r\nCall the dentist");
    r.repeatCaption = QStringLiteral("Brevix Alarm! - Repeat [Call the dentist]");
    r.style.fontSize = fontSize;
    r.layout = AlarmWindowLayoutFor(fontSize, screen);
    return r;
}

// The windows a ring shows; the first second's guard is off unless a test
// turns it on.
struct Windows {
    explicit Windows(int guardMs = 0) { alarm.setInputGuard(guardMs); }
    // The order of these members matters: repeat is built from screen and beeper, and alarm from
    // repeat and screen. Destruction runs in reverse, so the fakes outlast the windows that were
    // given them.
    test::FakeScreen screen;
    test::FakeBeeper beeper;
    RepeatDialog repeat { screen, beeper };
    AlarmWindow alarm { repeat, screen };
};
} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// first to fill the rows for its namesake. Each test builds its own Windows, so no choice, caption
// or beep count carries over to another test or row.
class TestAlarmWindows : public QObject
{
    Q_OBJECT

private slots:
    void contentAndStyle();
    void layout_data();
    void layout();
    void topmostWhateverAlwaysOnTop();
    void okEscapeAndCloseMakeNoRepeat_data();
    void okEscapeAndCloseMakeNoRepeat();
    void repeatChoosesDelay();
    void repeatThenCancelMakesNoRepeat();
    void repeatPlacement_data();
    void repeatPlacement();
    void alarmModeOkRules_data();
    void alarmModeOkRules();
    void editorMode();
    void titleReadsWhole();
    void editorOpensForLines();
    void editorOkRules_data();
    void editorOkRules();
    void countAndScrollMirror();
    void noticeBesideTheWindow_data();
    void noticeBesideTheWindow();
    void firstSecondIgnoresKeysAndClicks_data();
    void firstSecondIgnoresKeysAndClicks();
    void keyboardLeftWithTheProgramTypedIn();
    void lateRingSaysWhenItWasDue_data();
    void lateRingSaysWhenItWasDue();
    void screenReaderHearsTheMessage();
    void reminderWhileTheWindowWaits();
    void repeatCountReadsItsText();
};

void TestAlarmWindows::firstSecondIgnoresKeysAndClicks_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("repeats"); // the answer opens the repeat dialog
    QTest::newRow("Return") << QStringLiteral("Return") << false;
    QTest::newRow("Escape") << QStringLiteral("Escape") << false;
    QTest::newRow("Alt+O") << QStringLiteral("Alt+O") << false;
    QTest::newRow("Alt+R") << QStringLiteral("Alt+R") << true;
    QTest::newRow("click on OK") << QStringLiteral("click OK") << false;
    QTest::newRow("click on Repeat") << QStringLiteral("click Repeat") << true;
    QTest::newRow("close button") << QStringLiteral("close") << false;
}

// Keys and clicks that reach the window in its first second were meant for
// something else; once the second is over, the same ones answer it.
void TestAlarmWindows::firstSecondIgnoresKeysAndClicks()
{
    QFETCH(QString, how);
    QFETCH(bool, repeats);
    Windows w(AlarmWindow::InputGuardMs);
    w.repeat.resetChoice();
    // Runs twice per row, once under the guard and once after it, so both tries are the same
    // input. Keys go to whichever widget has the focus at that moment, as real typing would, and
    // not to the window itself.
    const auto act = [&how](QWidget *win) {
        QWidget *focus = QApplication::focusWidget();
        if (how == QLatin1String("Return"))
            QTest::keyClick(focus, Qt::Key_Return);
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(focus, Qt::Key_Escape);
        else if (how == QLatin1String("Alt+O"))
            QTest::keyClick(focus, Qt::Key_O, Qt::AltModifier);
        else if (how == QLatin1String("Alt+R"))
            QTest::keyClick(focus, Qt::Key_R, Qt::AltModifier);
        else if (how == QLatin1String("click OK"))
            QTest::mouseClick(child<QPushButton>(win, "cmdOK"), Qt::LeftButton);
        else if (how == QLatin1String("click Repeat"))
            QTest::mouseClick(child<QPushButton>(win, "cmdRepeat"), Qt::LeftButton);
        else
            win->close();
    };
    bool guardedAtFirst = false, stayed = false, repeatOpened = false;
    int guardMs = 0;
    test::OnModal(QStringLiteral("frmMessaggio"), [&](QWidget *win) {
        guardedAtFirst = w.alarm.inputGuarded();
        auto *timer = win->findChild<QTimer *>(QStringLiteral("inputGuard"));
        // A timer that is missing or stopped counts as 0, which then fails the comparison with
        // InputGuardMs below.
        guardMs = timer && timer->isActive() ? timer->interval() : 0;
        act(win);
        // Lets queued events run before the window is looked at, so an answer that was only posted
        // would show up here as well.
        QCoreApplication::processEvents();
        // Both parts are needed: OK, Escape and close would hide the window, while Repeat would
        // bring up the other dialog.
        stayed = win->isVisible() && !w.repeat.isVisible();
        // The second is over.
        w.alarm.endInputGuard();
        // This handler has to be in place before the second act(), because that is the input that
        // opens the repeat dialog. The handler is registered only for the Repeat rows, as the
        // others never open frmDelay.
        if (repeats)
            test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
                repeatOpened = true;
                child<QPushButton>(dlg, "cmdCancel")->click();
            });
        act(win);
    });
    // One expected value fits all the rows: OK, Escape and close make no repeat, and the Repeat
    // rows cancel the dialog they open.
    QCOMPARE(w.alarm.ring(request()).unit, int(RepeatNever));
    QVERIFY(guardedAtFirst);
    QCOMPARE(guardMs, AlarmWindow::InputGuardMs);
    QVERIFY(stayed);
    QCOMPARE(repeatOpened, repeats);
    QVERIFY(!w.alarm.isVisible());
    QVERIFY(!w.alarm.inputGuarded());
}

// Shown without the keyboard: while its first second lasts the window
// refuses it outright (Qt hands a modal window the keyboard as soon as it
// is mapped); then the user may click it or switch to it.
void TestAlarmWindows::keyboardLeftWithTheProgramTypedIn()
{
    Windows w(AlarmWindow::InputGuardMs);
    QVERIFY(w.alarm.testAttribute(Qt::WA_ShowWithoutActivating));
    // Both flags start at the opposite of what is expected, so the test also fails if the handler
    // never runs.
    bool refused = false, refusedAfter = true;
    test::OnModal(QStringLiteral("frmMessaggio"), [&](QWidget *win) {
        refused = win->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
        w.alarm.endInputGuard();
        // Read on the same window while it is still up, which shows that ending the guard lifts
        // the refusal at once and not only at the next ring.
        refusedAfter = win->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
        child<QPushButton>(win, "cmdOK")->click();
    });
    w.alarm.ring(request());
    QVERIFY(refused);
    QVERIFY(!refusedAfter);
    QVERIFY(!w.alarm.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

void TestAlarmWindows::lateRingSaysWhenItWasDue_data()
{
    const QDateTime due(QDate(2026, 12, 22), QTime(9, 0));
    // The expected time text comes from the same function and locale as the window's own, so the
    // rows hold whatever the regional settings of the machine are.
    const QString at = DueAtText(due, QLocale::system());
    const QString longMessage = QString(80, u'x');
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("late");
    QTest::addColumn<QString>("box");
    // A short message stands on the second line: the first takes the time.
    QTest::newRow("short message") << QStringLiteral("\r\nCall the dentist") << true
                                   << at + QStringLiteral("\nCall the dentist");
    QTest::newRow("short message and a file")
        << QStringLiteral("\r\nCall\r\nStart: notes.txt") << true
        << at + QStringLiteral("\nCall\nStart: notes.txt");
    // This message has no line break in front, so the time brings one of its own. The short
    // messages above already start with a break, and the time simply goes before it.
    QTest::newRow("long message") << longMessage << true << at + u'\n' + longMessage;
    // With no message the time stands alone, with no line break after it.
    QTest::newRow("nothing but the time") << QString() << true << at;
    // With nothing to say about the time, the first line stays empty and the message keeps its
    // place on the second.
    QTest::newRow("on time") << QStringLiteral("\r\nCall the dentist") << false
                             << QStringLiteral("\nCall the dentist");
}

void TestAlarmWindows::lateRingSaysWhenItWasDue()
{
    QFETCH(QString, text);
    QFETCH(bool, late);
    QFETCH(QString, box);
    Windows w;
    AlarmWindowRequest r = request();
    r.text = text;
    // Only late rows set lateDue; otherwise it stays empty, which is how a request says that the
    // ring is on time.
    if (late)
        r.lateDue = QDateTime(QDate(2026, 12, 22), QTime(9, 0));
    w.alarm.prepare(r);
    // The request's text breaks lines with "\r\n", but the box gives back a plain "\n", so the
    // expected strings use that.
    QCOMPARE(child<QTextEdit>(&w.alarm, "txtMessaggio")->toPlainText(), box);
    // The free function has to give the same text as the box shows, line breaks included.
    QCOMPARE(AlarmBoxText(r, QLocale::system()), box);
}

// The window reads as a notice that comes by itself, its message and the
// time a late ring was due as its description; the box's caret stands
// where its text begins.
void TestAlarmWindows::screenReaderHearsTheMessage()
{
    Windows w;
    AlarmWindowRequest r = request();
    r.lateDue = QDateTime(QDate(2026, 12, 22), QTime(9, 0));
    w.alarm.prepare(r);
    // The interface belongs to Qt's accessibility cache and is not deleted here. It is kept across
    // the second prepare() below, which shows that the description is read afresh and not stored
    // at the first query.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&w.alarm);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Notification);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Brevix Alarm!"));
    // The description turns the box's order round: the message is heard first, the due time after
    // it, and the empty first line is dropped.
    QCOMPARE(window->text(QAccessible::Description),
        QStringLiteral("Call the dentist\n") + DueAtText(*r.lateDue, QLocale::system()));

    r.lateDue.reset();
    w.alarm.prepare(r);
    QCOMPARE(window->text(QAccessible::Description), QStringLiteral("Call the dentist"));
    auto *box = child<QTextEdit>(&w.alarm, "txtMessaggio");
    // The box holds "\nCall the dentist", so position 0 is the empty first line and position 1 the
    // "C". With the caret at 0, a reader asking for the caret's line would get an empty one.
    QCOMPARE(box->textCursor().position(), 1);
    QAccessibleInterface *text = QAccessible::queryAccessibleInterface(box);
    QVERIFY(text && text->textInterface());
    int start = -1, end = -1;
    // Asks for the line around the caret, which is how a screen reader finds what to read when the
    // box takes the focus.
    QCOMPARE(text->textInterface()->textAtOffset(
                 text->textInterface()->cursorPosition(), QAccessible::LineBoundary, &start, &end),
        QStringLiteral("Call the dentist"));
}

// One reminder for the window: up while it waits, gone with its answer,
// also when the answer is its Repeat.
void TestAlarmWindows::reminderWhileTheWindowWaits()
{
    // The first pass answers with OK, the second with Repeat. Both build fresh Windows, a clock
    // and a reminder, so the single beep expected below belongs to that pass alone.
    for (const bool repeat : { false, true }) {
        Windows w;
        test::FakeClock clock;
        RingReminder reminder(clock, w.beeper);
        w.alarm.setReminder(&reminder);
        bool remindingWhileUp = false;
        // Stays at -1 if the repeat dialog never opens, which tells that case apart from a real
        // count of 0.
        int upUnderRepeat = -1;
        test::OnModal(QStringLiteral("frmMessaggio"), [&](QWidget *win) {
            remindingWhileUp = reminder.reminding();
            // Time moves only when the test says so: one minute on the fake clock and one call to
            // remind() give exactly one beep, with no waiting.
            clock.advanceMinutes(1);
            reminder.remind();
            if (!repeat) {
                child<QPushButton>(win, "cmdOK")->click();
                return;
            }
            test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
                // Read while the repeat dialog is open. The alarm window has had its answer by
                // then, so it must no longer count as up, even though ring() has not returned.
                upUnderRepeat = reminder.windowsUp();
                child<QPushButton>(dlg, "cmdCancel")->click();
            });
            child<QPushButton>(win, "cmdRepeat")->click();
        });
        w.alarm.ring(request());
        QVERIFY(remindingWhileUp);
        QCOMPARE(w.beeper.beeps, 1);
        QCOMPARE(upUnderRepeat, repeat ? 0 : -1);
        QCOMPARE(reminder.windowsUp(), 0);
        QVERIFY(!reminder.reminding());
    }
}

// The count reads its text whole: one run of one look over all of it (Qt's
// own reading gives none, and screen readers then read nothing of it).
void TestAlarmWindows::repeatCountReadsItsText()
{
    Windows w;
    QString name, value, run;
    test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
        auto *count = child<QLineEdit>(dlg, "txtDelay");
        // Two characters, so offset 2 used below is the position just after the last one.
        count->setText(QStringLiteral("15"));
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(count);
        name = i->text(QAccessible::Name);
        value = i->text(QAccessible::Value);
        QAccessibleTextInterface *text = i->textInterface();
        int start = -1, end = -1;
        // Only the range matters here: attributes() writes the start and end of the run around the
        // offset, and the text is then cut by them.
        text->attributes(0, &start, &end);
        run = text->text(start, end);
        text->attributes(2, &start, &end); // at the end of the text
        // Asking at the end must give the whole run too and not an empty range. The two readings
        // joined make "15|15".
        run += u'|' + text->text(start, end);
        child<QPushButton>(dlg, "cmdCancel")->click();
    });
    w.repeat.openFromAlarmWindow(QRect(100, 100, 439, 151));
    QCOMPARE(name, QStringLiteral("Repeat This Alarm Within:"));
    QCOMPARE(value, QStringLiteral("15"));
    QCOMPARE(run, QStringLiteral("15|15"));
}

void TestAlarmWindows::noticeBesideTheWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("unit");
    QTest::newRow("notice OK closes the window") << QStringLiteral("notice ok") << int(RepeatNever);
    // The dialog's OK is pressed without touching its fields, so the result is the 5 minutes it
    // opens with, and only the unit is compared.
    QTest::newRow("notice Repeat opens the repeat dialog")
        << QStringLiteral("notice repeat") << int(RepeatMinutes);
    QTest::newRow("window OK withdraws the notice")
        << QStringLiteral("window ok") << int(RepeatNever);
    QTest::newRow("a dismissed notice leaves the window")
        << QStringLiteral("dismissed") << int(RepeatNever);
}

// The notice works the window's buttons, and the window's answer withdraws it.
void TestAlarmWindows::noticeBesideTheWindow()
{
    QFETCH(QString, how);
    QFETCH(int, unit);
    Windows w;
    test::FakeNotifier notifier;
    // The notifier must be set before ring(), which is what puts up the notice.
    w.alarm.setNotifier(&notifier);
    w.repeat.resetChoice();
    bool stayed = false;
    test::OnModal(QStringLiteral("frmMessaggio"), [&](QWidget *win) {
        if (how == QLatin1String("notice ok")) {
            notifier.answer(NoticeAnswer::Ok);
        } else if (how == QLatin1String("notice repeat")) {
            // Registered before the notice is answered, since that answer is what leads to the
            // repeat dialog.
            test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
                // The notice went once the window had its answer, and a late
                // OK on it does nothing under the repeat dialog.
                QCOMPARE(notifier.withdrawn, 1);
                notifier.answer(NoticeAnswer::Ok);
                QCoreApplication::processEvents();
                QVERIFY(dlg->isVisible());
                child<QPushButton>(dlg, "cmdOK")->click();
            });
            notifier.answer(NoticeAnswer::Repeat);
        } else if (how == QLatin1String("window ok")) {
            child<QPushButton>(win, "cmdOK")->click();
        } else {
            // Dismissing the notice is no answer to the alarm. The window has to stay, and it
            // takes its own OK below for ring() to return.
            notifier.answer(NoticeAnswer::Dismissed);
            QCoreApplication::processEvents();
            stayed = win->isVisible();
            child<QPushButton>(win, "cmdOK")->click();
        }
    });
    AlarmWindowRequest r = request();
    r.lateDue = QDateTime(QDate(2026, 12, 22), QTime(9, 0));
    const RepeatChoice choice = w.alarm.ring(r);
    QCOMPARE(choice.unit, unit);
    QVERIFY(!w.alarm.isVisible());
    QCOMPARE(notifier.notices.size(), 1);
    QCOMPARE(notifier.notices[0][0], QStringLiteral("Brevix Alarm!"));
    // The body is compared with NoticeBody() and, on the next line, with literal text as well,
    // which pins the order: message first, due time after it.
    QCOMPARE(notifier.notices[0][1], NoticeBody(r.text, r.lateDue, QLocale::system()));
    QVERIFY(notifier.notices[0][1].contains(QStringLiteral("Call the dentist\nDue at ")));
    // Exactly one withdrawal in every row, whether the answer came from the notice or the window,
    // and also when the notice had been dismissed before.
    QCOMPARE(notifier.withdrawn, 1);
    QVERIFY(!notifier.up);
    if (how == QLatin1String("dismissed"))
        QVERIFY(stayed);
    // Answers after the ring reach nothing.
    notifier.answer(NoticeAnswer::Ok);
    QCoreApplication::processEvents();
}

void TestAlarmWindows::contentAndStyle()
{
    Windows w;
    AlarmWindowRequest r = request();
    r.caption = QStringLiteral("Brevix Repeated Alarm!");
    r.text
        = QStringLiteral("Brevix Warning!\r\nThe Alarm/Scheduler Should Show a Tab (N.9) that Does "
                         "NOT Exist Any Longer.\r\nStart: notes.txt");
    r.repeatEnabled = false;
    // The first colour is the background and the second the text. With red in the lowest byte,
    // 0x0000FF is a red background and 0xFF0000 blue text, so reading the bytes the other way
    // round would swap the two and fail below.
    r.style = AlarmStyle { QStringLiteral("Times New Roman"), 12, 0x0000FF, 0xFF0000,
        { true, true, true, true } };
    // prepare() also names the repeat dialog, although its button is disabled for this request.
    w.alarm.prepare(r);

    QCOMPARE(w.alarm.windowTitle(), QStringLiteral("Brevix Repeated Alarm!"));
    QCOMPARE(w.repeat.windowTitle(), r.repeatCaption);
    auto *box = child<QTextEdit>(&w.alarm, "txtMessaggio");
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->toPlainText(),
        QStringLiteral("Brevix Warning!\nThe Alarm/Scheduler Should Show a "
                       "Tab (N.9) that Does NOT Exist Any Longer.\nStart: notes.txt"));
    // Alignment belongs to each paragraph and every line break starts a new one, so all three are
    // checked. The mask leaves out the vertical flags.
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
        QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!child<QPushButton>(&w.alarm, "cmdRepeat")->isEnabled());
    QCOMPARE(child<QPushButton>(&w.alarm, "cmdRepeat")->text(), QStringLiteral("&Repeat..."));
    QCOMPARE(child<QPushButton>(&w.alarm, "cmdOK")->text(), QStringLiteral("&OK"));
    QVERIFY(child<QPushButton>(&w.alarm, "cmdOK")->isDefault());
    QCOMPARE(child<QLabel>(&w.alarm, "imgFumetto")->pixmap().size(), QSize(32, 32));

    const QFont f = box->font();
    QCOMPARE(f.family(), QStringLiteral("Times New Roman"));
    QCOMPARE(f.pointSizeF(), 12.0);
    QVERIFY(f.bold() && f.italic() && f.strikeOut() && f.underline());
    // Stored colours are 0x00BBGGRR.
    QCOMPARE(box->palette().color(QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(box->palette().color(QPalette::Text), QColor(0, 0, 255));

    // System colours follow the desktop; a later ring gets a plain style back.
    r.style = AlarmStyle {};
    r.repeatEnabled = true;
    // The same window is prepared again, so bold type, the colours and the disabled Repeat button
    // from the first request all have to be undone.
    w.alarm.prepare(r);
    // Compared with the window's own palette and not with fixed colours, so the test holds under
    // any desktop theme.
    QCOMPARE(box->palette().color(QPalette::Base), w.alarm.palette().color(QPalette::Base));
    QCOMPARE(box->palette().color(QPalette::Text), w.alarm.palette().color(QPalette::Text));
    QVERIFY(!box->font().bold());
    QVERIFY(child<QPushButton>(&w.alarm, "cmdRepeat")->isEnabled());
}

void TestAlarmWindows::layout_data()
{
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("box");
    // In all three rows the outer size is the box plus 79 by 88: 360 + 79 = 439 and 63 + 88 = 151
    // in the first.
    QTest::addColumn<QSize>("outer");
    // OK stands 27 below the box's height: 63 + 27 = 90. The two buttons and their gap take 169
    // across and are centred in the outer width: (439 - 169) / 2 = 135. A half is dropped, as in
    // (780 - 169) / 2 = 305.
    QTest::addColumn<QPoint>("ok");
    // The outer size is centred on the screen, here with halves rounded up: (1920 - 439) / 2 =
    // 740.5 gives 741, and (1080 - 151) / 2 = 464.5 gives 465.
    QTest::addColumn<QPoint>("place");
    // 9 points: 63 by 360, outer 439 by 151, buttons at 135 and 223.
    QTest::newRow("default") << 9.0 << QSize(1920, 1080) << QSize(360, 63) << QSize(439, 151)
                             << QPoint(135, 90) << QPoint(741, 465);
    QTest::newRow("smallest") << 2.0 << QSize(1920, 1080) << QSize(128, 30) << QSize(207, 118)
                              << QPoint(19, 57) << QPoint(857, 481);
    // Here the screen sets the limit and not the font: an outer width of 780 leaves 10 pixels on
    // each side of 800, and a height of 536 leaves 32 above and below within 600.
    QTest::newRow("screen-bound") << 72.0 << QSize(800, 600) << QSize(701, 448) << QSize(780, 536)
                                  << QPoint(305, 475) << QPoint(10, 32);
}

void TestAlarmWindows::layout()
{
    QFETCH(double, fontSize);
    QFETCH(QSize, screen);
    QFETCH(QSize, box);
    QFETCH(QSize, outer);
    QFETCH(QPoint, ok);
    QFETCH(QPoint, place);
    Windows w;
    // The fake screen and the request's layout must describe the same desktop, so the row's size
    // goes to both before prepare().
    w.screen.size = screen;
    w.alarm.prepare(request(fontSize, screen));

    auto *txt = child<QTextEdit>(&w.alarm, "txtMessaggio");
    auto *cmdOK = child<QPushButton>(&w.alarm, "cmdOK");
    auto *cmdRepeat = child<QPushButton>(&w.alarm, "cmdRepeat");
    QCOMPARE(txt->size(), box);
    QCOMPARE(cmdOK->pos(), ok);
    QCOMPARE(cmdOK->size(), QSize(81, 25));
    // Repeat begins 88 to the right of OK: the button's 81 pixels and a gap of 7.
    QCOMPARE(cmdRepeat->pos(), ok + QPoint(88, 0));
    QCOMPARE(cmdRepeat->size(), QSize(81, 25));
    // The client area is the outer size less the caption bar and frame it allows for.
    QCOMPARE(w.alarm.size(), outer - QSize(6, 25));
    QCOMPARE(w.alarm.pos(), place);
    // Everything inside the window, the buttons below the box.
    const QRect client = w.alarm.rect();
    // The casts give the list a single element type, which a braced list in a range-based for
    // needs.
    for (QWidget *c : { static_cast<QWidget *>(txt), static_cast<QWidget *>(cmdOK),
             static_cast<QWidget *>(cmdRepeat) })
        QVERIFY(client.contains(c->geometry()));
    QVERIFY(cmdOK->y() > txt->geometry().bottom());
    QVERIFY(!child<QLabel>(&w.alarm, "imgFumetto")->geometry().intersects(txt->geometry()));
}

void TestAlarmWindows::topmostWhateverAlwaysOnTop()
{
    Windows w;
    // Checked on a window that was never prepared or shown: these flags hold from construction and
    // do not depend on a request.
    QVERIFY(w.alarm.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Kept out of the task bar, as are the repeat dialog's.
    QCOMPARE(w.alarm.windowType(), Qt::Tool);
    QCOMPARE(w.repeat.windowType(), Qt::Tool);
    QCOMPARE(w.alarm.objectName(), QStringLiteral("frmMessaggio"));
    QCOMPARE(w.alarm.property("Tag").toString(), QStringLiteral("OnTop"));
    QVERIFY(!w.alarm.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w.alarm.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!w.alarm.windowIcon().isNull());
}

void TestAlarmWindows::okEscapeAndCloseMakeNoRepeat_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("ok") << 0;
    QTest::newRow("enter") << 1;
    QTest::newRow("escape") << 2;
    QTest::newRow("close") << 3;
}

void TestAlarmWindows::okEscapeAndCloseMakeNoRepeat()
{
    QFETCH(int, how);
    Windows w;
    w.repeat.resetChoice();
    QWidget *focused = nullptr;
    test::OnModal(QStringLiteral("frmMessaggio"), [&](QWidget *win) {
        // Noted before the answer, because closing the window moves the focus away.
        focused = QApplication::focusWidget();
        switch (how) {
        case 0:
            child<QPushButton>(win, "cmdOK")->click();
            break;
        // The keys as the focused text box gets them.
        case 1:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case 2:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case 3:
            win->close();
            break;
        }
    });
    const RepeatChoice choice = w.alarm.ring(request());
    QCOMPARE(choice.unit, int(RepeatNever));
    QVERIFY(!w.alarm.isVisible());
    // The text box takes the focus when the window comes up.
    QCOMPARE(focused, child<QTextEdit>(&w.alarm, "txtMessaggio"));
}

void TestAlarmWindows::repeatChoosesDelay()
{
    Windows w;
    w.repeat.resetChoice();
    // The alarm window's Repeat has to open at 5 minutes each time, so this 42 must be gone when
    // the dialog shows.
    w.repeat.setCountText(QStringLiteral("42")); // left from an earlier opening
    QString label, count, caption, selected;
    int unit = -2;
    bool onTop = false;
    test::OnModal(QStringLiteral("frmMessaggio"), [&](QWidget *win) {
        // Registered before Repeat is clicked: that click opens the dialog, which this handler
        // then answers.
        test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
            label = child<QLabel>(dlg, "lblDelay")->text();
            // The label is never cut off by the box beside it.
            QVERIFY(child<QLabel>(dlg, "lblDelay")->width()
                >= child<QLabel>(dlg, "lblDelay")->sizeHint().width());
            QVERIFY(child<QLineEdit>(dlg, "txtDelay")->x()
                > child<QLabel>(dlg, "lblDelay")->geometry().right());
            count = child<QLineEdit>(dlg, "txtDelay")->text();
            unit = child<QComboBox>(dlg, "cboDelay")->currentIndex();
            caption = dlg->windowTitle();
            onTop = dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            // Focus and selection may settle only after the dialog is up, so these two checks keep
            // trying for a while and do not compare just once.
            QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(dlg, "txtDelay"));
            QTRY_COMPARE(child<QLineEdit>(dlg, "txtDelay")->selectedText(), QStringLiteral("5"));
            // The 5 is selected, so typing replaces it. Without the selection the field would hold
            // the old digit as well as the new ones.
            QTest::keyClicks(child<QLineEdit>(dlg, "txtDelay"), QStringLiteral("15"));
            child<QComboBox>(dlg, "cboDelay")->setCurrentIndex(RepeatHours);
            child<QPushButton>(dlg, "cmdOK")->click();
        });
        child<QPushButton>(win, "cmdRepeat")->click();
    });
    const RepeatChoice choice = w.alarm.ring(request());
    QCOMPARE(label, QStringLiteral("Repeat This Alarm Within:"));
    QCOMPARE(count, QStringLiteral("5"));
    QCOMPARE(unit, int(RepeatMinutes));
    QCOMPARE(caption, QStringLiteral("Brevix Alarm! - Repeat [Call the dentist]"));
    QVERIFY(onTop);
    // The count comes back as the text that was typed, not as a number.
    QCOMPARE(choice, (RepeatChoice { RepeatHours, QStringLiteral("15") }));
    QVERIFY(!w.alarm.isVisible());
    QVERIFY(!w.repeat.isVisible());
    QCOMPARE(w.beeper.beeps, 0);
}

void TestAlarmWindows::repeatThenCancelMakesNoRepeat()
{
    Windows w;
    test::OnModal(QStringLiteral("frmMessaggio"), [&](QWidget *win) {
        // Escape goes to the repeat dialog only. The alarm window has already been answered by its
        // Repeat button, so it does not come back for another answer.
        test::OnModal(QStringLiteral("frmDelay"),
            [&](QWidget *dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
        child<QPushButton>(win, "cmdRepeat")->click();
    });
    QCOMPARE(w.alarm.ring(request()).unit, int(RepeatNever));
    QVERIFY(!w.alarm.isVisible());
}

void TestAlarmWindows::repeatPlacement_data()
{
    QTest::addColumn<QRect>("alarm");
    QTest::addColumn<int>("top");
    // The dialog's top meets the alarm window's lower edge: 400 + 151 = 551.
    QTest::newRow("below") << QRect(700, 400, 439, 151) << 551;
    // Reaching below the screen: it stands over the alarm window's lower edge instead.
    QTest::newRow("screen bottom") << QRect(700, 1000, 439, 60) << -1;
}

void TestAlarmWindows::repeatPlacement()
{
    QFETCH(QRect, alarm);
    QFETCH(int, top);
    Windows w;
    QPoint at;
    test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
        at = dlg->frameGeometry().topLeft();
        child<QPushButton>(dlg, "cmdCancel")->click();
    });
    // Measured before opening, to show that placing the dialog does not resize it.
    const QSize own = w.repeat.size();
    // The alarm window's frame, as the offscreen desktop draws it: the dialog
    // is placed by it before it has a frame of its own.
    w.repeat.openFromAlarmWindow(alarm, QSize(4, 4));
    const QSize outer = w.repeat.frameGeometry().size();
    QCOMPARE(w.repeat.size(), own); // keeps its size
    // Both lower edges line up: the alarm window ends at 1000 + 60 = 1060, and the dialog's outer
    // height is taken off that.
    if (top < 0)
        top = alarm.top() + alarm.height() - outer.height();
    QCOMPARE(at, QPoint(alarm.left() + (alarm.width() - outer.width()) / 2, top));
}

void TestAlarmWindows::alarmModeOkRules_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("focus");
    QTest::newRow("5 minutes") << "5" << int(RepeatMinutes) << true << "";
    QTest::newRow("9999 years") << "9999" << int(RepeatYears) << true << "";
    QTest::newRow("count 0") << "0" << int(RepeatMinutes) << false << "txtDelay";
    QTest::newRow("empty count") << "" << int(RepeatDays) << false << "txtDelay";
    QTest::newRow("minus sign") << "-5" << int(RepeatDays) << false << "txtDelay";
    // A valid count does not help here: in this mode OK needs a real unit, and the focus goes to
    // the unit list and not to the count. The editor accepts "never", as editorOkRules shows.
    QTest::newRow("never") << "5" << int(RepeatNever) << false << "cboDelay";
}

void TestAlarmWindows::alarmModeOkRules()
{
    QFETCH(QString, count);
    QFETCH(int, unit);
    QFETCH(bool, accepted);
    QFETCH(QString, focus);
    Windows w;
    bool stayed = false;
    QString focusName;
    test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
        child<QLineEdit>(dlg, "txtDelay")->setText(count);
        child<QComboBox>(dlg, "cboDelay")->setCurrentIndex(unit);
        child<QPushButton>(dlg, "cmdOK")->click();
        stayed = dlg->isVisible();
        focusName
            = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // A refused OK leaves the dialog open, so it is cancelled here; otherwise the opening call
        // would not return.
        if (stayed)
            child<QPushButton>(dlg, "cmdCancel")->click();
    });
    w.repeat.openFromAlarmWindow(QRect(100, 100, 439, 151));
    QCOMPARE(stayed, !accepted);
    // A refusal beeps once and an accepted OK not at all; the Cancel after a refusal adds no beep.
    QCOMPARE(w.beeper.beeps, accepted ? 0 : 1);
    if (accepted) {
        QCOMPARE(w.repeat.choice(), (RepeatChoice { unit, count }));
    } else {
        QCOMPARE(focusName, focus);
        QCOMPARE(w.repeat.unit(), int(RepeatNever)); // the Cancel that followed
    }
}

namespace
{
// The room a title takes in a bold title bar font, without the buttons.
int titleText(const QString &title)
{
    QFont font = QApplication::font();
    // Bold text runs wider, so the measure does not fall short on desktops that draw titles in
    // bold.
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title);
}
} // namespace

// The title bar holds the whole caption; the buttons stay centred below.
void TestAlarmWindows::titleReadsWhole()
{
    Windows w;
    int width = 0, okRight = 0, cancelLeft = 0;
    test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
        width = dlg->width();
        okRight = child<QPushButton>(dlg, "cmdOK")->geometry().right();
        cancelLeft = child<QPushButton>(dlg, "cmdCancel")->x();
        child<QPushButton>(dlg, "cmdCancel")->click();
    });
    w.repeat.openFromEditor(QPoint(0, 0), false, false);
    // The 60 pixels on top of the text leave room for the title bar's buttons.
    QVERIFY(width
        >= titleText(QStringLiteral("Brevix - Alarm/Scheduler Settings - Repeat Alarm(s)")) + 60);
    QVERIFY(okRight < width / 2 && cancelLeft > width / 2);

    // Forty of a wide letter make a caption longer than the dialog's own, so the width has to
    // follow the caption of the current opening and not a fixed value.
    const QString caption = QStringLiteral("Brevix Alarm! - Repeat ") + QString(40, u'W');
    // Normally the alarm window's prepare() sets this title; it is set by hand because the dialog
    // is opened directly.
    w.repeat.setWindowTitle(caption);
    test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
        width = dlg->width();
        child<QPushButton>(dlg, "cmdCancel")->click();
    });
    w.repeat.openFromAlarmWindow(QRect(100, 100, 439, 151), QSize(4, 4));
    QVERIFY(width >= titleText(caption) + 60);
}

void TestAlarmWindows::editorMode()
{
    Windows w;
    w.repeat.setCountText(QStringLiteral("3"));
    // Minutes is set on purpose: with months only in force the dialog must turn it into Months as
    // it opens.
    w.repeat.setUnit(RepeatMinutes);
    QString caption, label;
    int unitOnOpen = -2, unitAfterDays = -2;
    bool onTop = true, monthsOnlyWhileOpen = false;
    QPoint at;
    test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
        caption = dlg->windowTitle();
        label = child<QLabel>(dlg, "lblDelay")->text();
        at = dlg->frameGeometry().topLeft();
        onTop = dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        monthsOnlyWhileOpen = w.repeat.repeatByMonthsOnly();
        unitOnOpen = child<QComboBox>(dlg, "cboDelay")->currentIndex();
        // Days is not allowed under months only either, and the list must jump back to Months
        // inside this very call, as the next line reads it at once.
        child<QComboBox>(dlg, "cboDelay")->setCurrentIndex(RepeatDays);
        unitAfterDays = child<QComboBox>(dlg, "cboDelay")->currentIndex();
        child<QPushButton>(dlg, "cmdOK")->click();
    });
    // The second argument asks for months only and the third for staying on top; the call returns
    // whether OK was accepted.
    QVERIFY(w.repeat.openFromEditor(QPoint(300, 200), true, false));
    QCOMPARE(caption, QStringLiteral("Brevix - Alarm/Scheduler Settings - Repeat Alarm(s)"));
    QCOMPARE(label, QStringLiteral("Repeat This Alarm Every:"));
    // Placed at a fixed offset from the point given: 300 + 215 = 515 and 200 + 253 = 453.
    QCOMPARE(at, QPoint(515, 453));
    QVERIFY(!onTop);
    QVERIFY(monthsOnlyWhileOpen);
    // Months only lasts for one opening and is cleared when the dialog closes.
    QVERIFY(!w.repeat.repeatByMonthsOnly());
    QCOMPARE(unitOnOpen, int(RepeatMonths));
    QCOMPARE(unitAfterDays, int(RepeatMonths));
    QCOMPARE(w.repeat.unit(), int(RepeatMonths));
    QCOMPARE(w.repeat.count(), 3);

    // Topmost with Always on Top; Cancel from the editor changes nothing.
    test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
        onTop = dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        child<QComboBox>(dlg, "cboDelay")->setCurrentIndex(RepeatHours);
        child<QPushButton>(dlg, "cmdCancel")->click();
    });
    QVERIFY(!w.repeat.openFromEditor(QPoint(0, 0), false, true));
    QVERIFY(onTop);
    // Cancel gives false but does not restore the fields, so a caller has to go by the return
    // value and not read the unit. From the alarm window, Cancel sets the unit to never.
    QCOMPARE(w.repeat.unit(), int(RepeatHours)); // as left; the editor does not apply it
}

void TestAlarmWindows::editorOpensForLines()
{
    using test::Field;
    Windows w;
    test::FakePrompter prompter;
    Alarm days = Alarm::newAt(QDateTime(QDate(2024, 6, 3), QTime(9, 30)));
    days.setRepeat(15, Alarm::Unit::Days);
    // Copied from days and given a weekday with an order in place of a plain date. That alone is
    // what forces Months on both lines, and its count of 7 against 15 makes the counts differ.
    Alarm firstMonday = days;
    firstMonday.setDay(Alarm::Day::weekday(2));
    firstMonday.setOrder(1);
    firstMonday.setRepeat(7, Alarm::Unit::Days);
    AlarmList lines { days, firstMonday };

    // Differing counts show "****"; a weekday line moves Days to Months at once.
    QString shownCount;
    int shownUnit = -2;
    test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
        shownCount = child<QLineEdit>(dlg, "txtDelay")->text();
        shownUnit = child<QComboBox>(dlg, "cboDelay")->currentIndex();
        child<QPushButton>(dlg, "cmdOK")->click();
    });
    // Returns the indexes of the lines it changed, here both.
    QCOMPARE(w.repeat.openForAlarms(lines, QPoint(0, 0), false, prompter), (QList<int> { 0, 1 }));
    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(shownCount, QStringLiteral("****"));
    QCOMPARE(shownUnit, int(RepeatMonths));
    // The first four digits are the count and the last is the unit. With "****" left in the field
    // each line keeps its own count, 0015 and 0007, while both get the same unit.
    QCOMPARE(Field(lines[0], 77, 5), QStringLiteral("00155"));
    QCOMPARE(Field(lines[1], 77, 5), QStringLiteral("00075"));

    // A line without an exact time is warned about; the dialog opens all the same.
    Alarm everyDay = days;
    // A line for every day names no exact date, which is what brings up the warning.
    everyDay.setDay(Alarm::Day::every());
    AlarmList inexact { everyDay };
    bool opened = false;
    test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
        opened = true;
        child<QPushButton>(dlg, "cmdCancel")->click();
    });
    // Cancel returns an empty list and leaves the line as it was; the warning has been given by
    // then all the same.
    QVERIFY(w.repeat.openForAlarms(inexact, QPoint(0, 0), false, prompter).isEmpty());
    QVERIFY(opened);
    QCOMPARE(inexact, AlarmList { everyDay });
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(
        prompter.messages[0].text, QStringLiteral("This Feature REQUIRES an Exact Starting Time."));
    QCOMPARE(prompter.messages[0].caption, QStringLiteral("Brevix Warning!"));
}

void TestAlarmWindows::editorOkRules_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("never with 0 clears the repeat") << "0" << int(RepeatNever) << true;
    QTest::newRow("differing counts keep theirs") << "****" << int(RepeatWeeks) << true;
    // No unit is selected when the lines' units differ, and OK accepts that as leaving them alone.
    QTest::newRow("differing units") << "7" << int(RepeatNoItem) << true;
    QTest::newRow("unit with count 0") << "0" << int(RepeatDays) << false;
    QTest::newRow("unit with empty count") << "" << int(RepeatDays) << false;
    QTest::newRow("unit and count") << "12" << int(RepeatDays) << true;
}

void TestAlarmWindows::editorOkRules()
{
    QFETCH(QString, count);
    QFETCH(int, unit);
    QFETCH(bool, accepted);
    Windows w;
    // Set before opening, since the editor shows the fields as they stand, unlike the alarm
    // window's Repeat, which starts from 5 minutes.
    w.repeat.setCountText(count);
    w.repeat.setUnit(unit);
    bool stayed = false;
    QWidget *focus = nullptr;
    test::OnModal(QStringLiteral("frmDelay"), [&](QWidget *dlg) {
        child<QPushButton>(dlg, "cmdOK")->click();
        stayed = dlg->isVisible();
        focus = QApplication::focusWidget();
        if (stayed)
            child<QPushButton>(dlg, "cmdCancel")->click();
    });
    QCOMPARE(w.repeat.openFromEditor(QPoint(0, 0), false, false), accepted);
    QCOMPARE(stayed, !accepted);
    QCOMPARE(w.beeper.beeps, accepted ? 0 : 1);
    if (!accepted)
        QCOMPARE(focus, child<QLineEdit>(&w.repeat, "txtDelay"));
    // The fields keep their values whether OK was accepted or the dialog was cancelled after a
    // refusal.
    QCOMPARE(w.repeat.countText(), count);
    QCOMPARE(w.repeat.unit(), unit);
}

// The scroll bar runs against the count: its value is 9999 less the count, so the top end is the
// highest number and the up arrow adds one.
void TestAlarmWindows::countAndScrollMirror()
{
    Windows w;
    auto *txt = child<QLineEdit>(&w.repeat, "txtDelay");
    auto *vsc = child<QScrollBar>(&w.repeat, "vscDelay");
    QCOMPARE(vsc->minimum(), 0);
    QCOMPARE(vsc->maximum(), 9999);
    QCOMPARE(txt->maxLength(), 4);

    vsc->setValue(0); // the top end
    QCOMPARE(txt->text(), QStringLiteral("9999"));
    // The field is full with four digits, so without this the typed ones would be refused.
    txt->clear();
    QTest::keyClicks(txt, QStringLiteral("12"));
    // 9999 - 12 = 9987.
    QCOMPARE(vsc->value(), 9987);
    QCOMPARE(txt->text(), QStringLiteral("12")); // typing is not rewritten
    // One step up takes the bar from 9987 to 9986, and 9999 - 9986 = 13.
    vsc->triggerAction(QAbstractSlider::SliderSingleStepSub); // the up arrow raises the count
    QCOMPARE(txt->text(), QStringLiteral("13"));

    // At the bottom end (count 0) the text stays as it is.
    txt->setText(QStringLiteral("1"));
    // The text "1" had put the bar at 9998, so this is a real move to count 0 and not a repeat of
    // the same value.
    vsc->setValue(9999);
    QCOMPARE(txt->text(), QStringLiteral("1"));

    // Texts that are no count in range: never negative, never beyond 9999.
    for (const QString &t :
        { QStringLiteral("-5"), QStringLiteral("abc"), QStringLiteral("****") }) {
        txt->setText(t);
        QCOMPARE(w.repeat.count(), 0);
        // Such texts count as 0, which puts the bar at its bottom end.
        QCOMPARE(vsc->value(), 9999);
    }
    // A leading blank and trailing letters are passed over: the count is 42 and the bar stands at
    // 9999 - 42 = 9957.
    txt->setText(QStringLiteral(" 42x"));
    QCOMPARE(w.repeat.count(), 42);
    QCOMPARE(vsc->value(), 9957);
}

// Needs the full widget application, unlike a test of plain values: windows are shown here, and
// the focus and accessibility are queried.
QTEST_MAIN(TestAlarmWindows)
#include "tst_alarmwindow.moc"
