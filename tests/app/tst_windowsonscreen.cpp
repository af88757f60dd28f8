// Every window of Brevix on a laptop's 1366 x 768 desktop of the test's own:
// an X server (Xvfb), a window manager (openbox) and a panel along the top
// (trayer). At the design font, at a larger desktop font and at the desktop
// scale factors, each window lies inside the screen's available area with
// every button shown, opens again where it was, and a place stored at one
// scale keeps it on the screen at another. And what a user of the keyboard
// alone does there: the sheet keys, the restore list, the find window after
// its answers, with the desktop's own message boxes.
//
// Each case is a Brevix of its own, started by this program as a child with
// the case's desktop settings (Qt reads them once, at its start).
#include "app/runbrevix.h"
#include "daemons.h"
#include "fakes.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/menus.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/sheets.h"
#include "notepad/notepad.h"
#include "scheduler/alarmwindow.h"
#include "windowlook.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace brevix;
using namespace brevix::test;

namespace
{

// --- The child: one Brevix on the desktop --------------------------------------------------

QStringList problems;
FakePrompter *shownMessages = nullptr; // the boxes a case answers without the desktop

void Problem(const QString &text)
{
    problems << text;
}

// The window's frame as the desktop reports it.
QRect Frame(const QWidget *w)
{
    const QWindow *h = w->windowHandle();
    if (!h)
        return {};
    return QRect(h->framePosition(), h->frameGeometry().size());
}

// The window's frame as the desktop has drawn it, once it stands still.
bool Settle(QWidget *w)
{
    const bool framed = QTest::qWaitFor(
        [w] {
            return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed()
                && !w->windowHandle()->frameMargins().isNull();
        },
        10000);
    // The desktop may move a window once more after framing it: it stands still
    // when four looks in a row find it where it was.
    QRect last = Frame(w);
    int still = 0;
    (void)QTest::qWaitFor(
        [&] {
            const QRect now = Frame(w);
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 4;
        },
        3000);
    return framed;
}

QString Rect(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window inside the available area (one pixel past its right and bottom
// edges allowed, as the placement rule allows), and every button it shows
// whole inside the window.
QRect LookAt(QWidget *w)
{
    if (!Settle(w)) {
        Problem(w->objectName() + QStringLiteral(": never framed by the desktop"));
        return {};
    }
    const QRect area = w->screen()->availableGeometry();
    const QRect frame = Frame(w);
    const QRect room = area.adjusted(0, 0, 1, 1);
    if (!room.contains(frame))
        Problem(QStringLiteral("%1: frame %2 outside the available area %3")
                    .arg(w->objectName(), Rect(frame), Rect(area)));
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(w) || b->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect inWindow(b->mapTo(w, QPoint(0, 0)), b->size());
        bool clipped = !w->rect().contains(inWindow);
        for (QWidget *p = b->parentWidget(); p && p != w; p = p->parentWidget())
            if (!QRect(p->mapTo(w, QPoint(0, 0)), p->size()).contains(inWindow))
                clipped = true;
        if (clipped)
            Problem(QStringLiteral("%1: button %2 %3 cut by its window")
                        .arg(w->objectName(), b->objectName(), Rect(inWindow)));
    }
    // And as at the design font: captions whole, nothing cut or overlapping.
    Look look;
    Inspect(*w, w->objectName(), look);
    problems << look.problems;
    std::printf("WINDOW %s %s\n", qPrintable(w->objectName()), qPrintable(Rect(frame)));
    return frame;
}

QWidget *TopLevel(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

// Runs fn on the modal window of that name once it is up, from inside the
// command that shows it.
void WhenModalUp(const char *name, std::function<void(QWidget *)> fn)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, name, fn = std::move(fn)] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String(name))
            return;
        poll->stop();
        poll->deleteLater();
        fn(w);
    });
    poll->start(20);
}

struct Opening {
    const char *item; // the main window's item that opens it
    const char *window;
    bool modal;
    // Its place is held (not centred anew at each opening by a frame the
    // desktop may draw a pixel off the one seen on other windows).
    bool held = true;
};

// Every window a command of the main window opens.
const Opening Openings[] = {
    { "mnuAboutItem", "frmInfo", true },
    { "mnuAlarmItem", "frmAlarm", true },
    { "mnuOptionsItem", "frmOpzioni", true },
    { "mnuStatItem", "frmStat", true },
    { "mnuPrintItem", "frmPrint", true },
    { "mnuRestoreItem", "frmRestore", true },
    { "mnuSommaItem", "frmSomma", true, false },
    { "mnuFindItem", "frmTrova", false },
    { "mnuHelpItem", "HelpViewer", false },
};

QAction *Item(MainWindow &main, const char *name)
{
    return main.findChild<QAction *>(QLatin1String(name));
}

// Opens the window by its command, runs fn on it, and closes it again.
void WhileOpen(MainWindow &main, const Opening &o, const std::function<void(QWidget *)> &fn)
{
    QAction *item = Item(main, o.item);
    if (!item || !item->isEnabled()) {
        Problem(QStringLiteral("%1 cannot be opened").arg(QLatin1String(o.window)));
        return;
    }
    if (o.modal) {
        bool opened = false;
        WhenModalUp(o.window, [fn, &opened](QWidget *w) {
            opened = true;
            fn(w);
            w->close();
        });
        item->trigger();
        if (!opened) {
            Problem(QStringLiteral("%1 did not open%2")
                        .arg(QLatin1String(o.window),
                            shownMessages && !shownMessages->messages.isEmpty()
                                ? QStringLiteral(": ") + shownMessages->messages.last().text
                                : QString()));
            for (QTimer *t : qApp->findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
                t->deleteLater(); // the look waiting for it
        }
        return;
    }
    item->trigger();
    QWidget *w = TopLevel(o.window);
    if (!w || !QTest::qWaitFor([w] { return w->isVisible(); }, 5000)) {
        Problem(QStringLiteral("%1 did not show").arg(QLatin1String(o.window)));
        return;
    }
    fn(w);
    if (o.item == QLatin1String("mnuFindItem"))
        item->trigger(); // the toggle hides it
    else
        w->hide();
    if (!QTest::qWaitFor([w] { return !w->isVisible(); }, 5000))
        Problem(QStringLiteral("%1 did not close").arg(QLatin1String(o.window)));
}

// Text to find, print and sum, and backups to restore.
void PrepareNotePad(MainWindow &main)
{
    SheetBox *box = main.sheets().currentBox();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("12.5 30 7"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("Anna 3"));
    Item(main, "mnuSaveItem")->trigger();
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("Marc 35"));
    Item(main, "mnuSaveItem")->trigger();
    // The numbers of the first line selected, to be summed.
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    main.activationRefresh();
}

// The alarm window of a ring, and its repeat dialog.
void LookAtTheRing()
{
    auto *alarm = qobject_cast<AlarmWindow *>(TopLevel("frmMessaggio"));
    if (!alarm) {
        Problem(QStringLiteral("no alarm window"));
        return;
    }
    AlarmWindowRequest r;
    r.caption = QStringLiteral("Brevix Alarm!");
    r.text = QStringLiteral("\r\nCall the dentist about Thursday's appointment");
    r.repeatCaption = QStringLiteral("Brevix Alarm! - Repeat");
    r.layout = AlarmWindowLayoutFor(r.style.fontSize, alarm->screen()->size());
    WhenModalUp("frmMessaggio", [](QWidget *w) {
        LookAt(w);
        WhenModalUp("frmDelay", [](QWidget *repeat) {
            LookAt(repeat);
            repeat->close();
        });
        if (auto *b = w->findChild<QPushButton *>(QStringLiteral("cmdRepeat")))
            b->click();
        if (w->isVisible())
            w->close();
    });
    alarm->ring(r);
}

// Every window, each opened three times: inside the screen every time, and
// where it stood the time before (a centred one from its second opening on,
// once its own frame is known).
void LookAtEveryWindow(MainWindow &main)
{
    std::printf("SCREEN %s %s dpi %g font %s\n", qPrintable(Rect(main.screen()->geometry())),
        qPrintable(Rect(main.screen()->availableGeometry())), main.screen()->logicalDotsPerInch(),
        qPrintable(QApplication::font().toString()));
    LookAt(&main);
    PrepareNotePad(main);
    for (const Opening &o : Openings) {
        QRect first;
        // A centred window at a scale of 1.5 stands on the nearest device
        // pixel of its centre, and the desktop's frame as the toolkit reads it
        // back may round to the one beside it: a pixel's play (the drift this
        // looks for moved a window by its title bar's height at each opening).
        const qreal ratio = main.screen()->devicePixelRatio();
        const int play = !o.held && ratio != std::floor(ratio) ? 1 : 0;
        for (int time = 0; time < 3; ++time)
            WhileOpen(main, o, [&](QWidget *w) {
                const QRect frame = LookAt(w);
                const QPoint off = frame.topLeft() - first.topLeft();
                if (time == 0 || (time == 1 && !o.held))
                    first = frame;
                else if (frame.size() != first.size() || std::abs(off.x()) > play
                    || std::abs(off.y()) > play)
                    Problem(QStringLiteral("%1 opened at %2, then at %3")
                                .arg(QLatin1String(o.window), Rect(first), Rect(frame)));
            });
    }
    LookAtTheRing();
    // The places go into the file, for the next start.
    main.sheets().currentBox()->setFocus();
    QTest::keyClicks(main.sheets().currentBox(), QStringLiteral("!"));
    Item(main, "mnuSaveItem")->trigger();
}

// Every window moved to the bottom right corner, most of it past the screen's
// edges, and the NotePad saved with those places.
void MoveEveryWindowAway(MainWindow &main)
{
    PrepareNotePad(main);
    const auto away = [](QWidget *w) {
        Settle(w);
        const QRect area = w->screen()->availableGeometry();
        w->move(area.right() - 120, area.bottom() - 60);
        if (!QTest::qWaitFor([w, area] { return Frame(w).x() == area.right() - 120; }, 5000))
            Problem(w->objectName() + QStringLiteral(" was not moved away"));
    };
    for (const Opening &o : Openings)
        if (QLatin1String(o.window) != QLatin1String("HelpViewer")
            && QLatin1String(o.window) != QLatin1String("frmSomma"))
            WhileOpen(main, o, away);
    away(&main);
    main.sheets().currentBox()->setFocus();
    QTest::keyClicks(main.sheets().currentBox(), QStringLiteral("!"));
    Item(main, "mnuSaveItem")->trigger();
    std::printf("DONE away\n");
}

// --- The keyboard, with the desktop's message boxes ------------------------------------------

QWidget *Focus()
{
    return QApplication::focusWidget();
}

QString NameOf(const QWidget *w)
{
    return w ? w->objectName() : QStringLiteral("nothing");
}

void Expect(bool holds, const QString &what)
{
    if (!holds)
        Problem(what);
}

// Keys typed as the desktop delivers them, to whatever has the keyboard.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *to = Focus();
    if (!to) {
        Problem(QStringLiteral("no window has the keyboard for key %1").arg(int(key)));
        return;
    }
    QTest::keyClick(to, key, modifiers);
}

void SheetKeys(MainWindow &main)
{
    QTabBar *bar = main.findChild<QTabBar *>(QStringLiteral("tabBrevixTabs"));
    main.sheets().currentBox()->setFocus();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    } presses[] = {
        { Qt::Key_PageDown, Qt::ControlModifier, 1 },
        { Qt::Key_Tab, Qt::ControlModifier, 2 },
        { Qt::Key_PageUp, Qt::ControlModifier, 1 },
        { Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0 },
        { Qt::Key_PageUp, Qt::ControlModifier, bar->count() - 1 },
    };
    for (const auto &p : presses) {
        Press(p.key, p.modifiers);
        Expect(bar->currentIndex() == p.tab,
            QStringLiteral("sheet key %1: tab %2, not %3")
                .arg(int(p.key))
                .arg(bar->currentIndex())
                .arg(p.tab));
        Expect(Focus() == main.sheets().currentBox(),
            QStringLiteral("after a sheet key the keyboard is in %1").arg(NameOf(Focus())));
    }
    Press(Qt::Key_PageDown, Qt::ControlModifier);
}

void RestoreList(MainWindow &main)
{
    WhenModalUp("frmRestore", [](QWidget *w) {
        Settle(w);
        auto *list = w->findChild<QListWidget *>(QStringLiteral("lstBackup"));
        Expect(NameOf(Focus()) == QLatin1String("cmdCancel"),
            QStringLiteral("the restore dialog opens with the keyboard in %1")
                .arg(NameOf(Focus())));
        Press(Qt::Key_Tab);
        Expect(Focus() == list,
            QStringLiteral("Tab from Cancel reached %1, not the list").arg(NameOf(Focus())));
        const int newest = list->currentRow();
        Press(Qt::Key_Up);
        Expect(list->currentRow() == newest - 1,
            QStringLiteral("Up in the list: row %1 of %2").arg(list->currentRow()).arg(newest));
        Press(Qt::Key_Down);
        Expect(list->currentRow() == newest, QStringLiteral("Down in the list"));
        Press(Qt::Key_Escape);
    });
    Item(main, "mnuRestoreItem")->trigger();
}

// The box of that caption, once it is up and has the keyboard. The desktop
// gives it the keyboard by the time of the key that asked for it, which
// keys made here do not carry: where it does not, the box asks for it.
void WhenBoxUp(const QString &caption, std::function<void()> answer)
{
    auto *poll = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, caption, waited, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->windowTitle() != caption || !box->isVisible())
            return;
        if (!box->isActiveWindow()) {
            if (++*waited == 25)
                box->activateWindow();
            return;
        }
        poll->stop();
        poll->deleteLater();
        answer();
    });
    poll->start(20);
}

// The answer's box, closed with Enter.
void AnswerBox(const QString &caption, const std::function<void()> &ask)
{
    bool seen = false;
    WhenBoxUp(caption, [&seen] {
        seen = true;
        Press(Qt::Key_Return);
    });
    ask();
    // The button's key clicks it a moment later; its box runs from there.
    Expect(QTest::qWaitFor([&seen] { return seen; }, 10000),
        QStringLiteral("no box \"%1\"").arg(caption));
}

void FindAnswers(MainWindow &main)
{
    Item(main, "mnuFindItem")->trigger();
    QWidget *find = TopLevel("frmTrova");
    if (!find || !Settle(find)
        || !QTest::qWaitFor([find] { return find->isActiveWindow(); }, 5000)) {
        Problem(QStringLiteral("the find window did not come up active"));
        return;
    }
    auto *text = find->findChild<QPlainTextEdit *>(QStringLiteral("txtTrova"));
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("3"));
    const struct {
        Qt::Key key;
        const char *caption;
    } answers[] = {
        { Qt::Key_O, "Brevix - Find & Replace - Count All" },
        { Qt::Key_A, "Brevix - Find & Replace - Replace All" },
    };
    auto *replace = find->findChild<QPlainTextEdit *>(QStringLiteral("txtSostituisci"));
    replace->setPlainText(QStringLiteral("e"));
    text->setFocus();
    for (const auto &a : answers) {
        const QString caption = QString::fromLatin1(a.caption);
        // Do You Want to Replace Everything? Yes (Alt+Y), then the count.
        if (a.key == Qt::Key_A)
            WhenBoxUp(QStringLiteral("Brevix Warning!"), [] { Press(Qt::Key_Y, Qt::AltModifier); });
        AnswerBox(caption, [&] { Press(a.key, Qt::AltModifier); });
        Expect(QTest::qWaitFor([find] { return find->isActiveWindow(); }, 5000),
            caption + QStringLiteral(": the find window lost the activation to ")
                + NameOf(QApplication::activeWindow()));
        Expect(
            Focus() == text, caption + QStringLiteral(": the keyboard went to ") + NameOf(Focus()));
    }
    // The next Alt+F is the find window's Find Next, not the File menu.
    QTest::qWait(300); // a late activation of another window would come meanwhile
    Expect(QApplication::activeWindow() == find,
        QStringLiteral("%1 took the activation after the answers")
            .arg(NameOf(QApplication::activeWindow())));
    Item(main, "mnuFindItem")->trigger();
}

void UseTheKeyboard(MainWindow &main)
{
    PrepareNotePad(main);
    SheetKeys(main);
    RestoreList(main);
    FindAnswers(main);
    std::printf("DONE keys\n");
}

int RunChild(int argc, char **argv)
{
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString dir = QString::fromLocal8Bit(argv[3]);
    QApplication app(argc, argv);
    FakePrompter prompter;
    FakeClock clock;
    FakeClipboard clipboard;
    FakeShell shell;
    FakeBeeper beeper;
    StartupHooks hooks;
    // The keyboard case answers the desktop's own boxes.
    if (mode != QLatin1String("keys")) {
        hooks.prompter = &prompter;
        shownMessages = &prompter;
    }
    hooks.clock = &clock;
    hooks.clipboard = &clipboard;
    hooks.shell = &shell;
    hooks.beeper = &beeper;
    hooks.programDir = dir;
    hooks.firstShown = [mode](MainWindow &main) {
        auto *poll = new QTimer(&main);
        QObject::connect(poll, &QTimer::timeout, &main, [mode, &main, poll] {
            if (!main.isIdle() || !main.isActiveWindow())
                return;
            poll->stop();
            if (mode == QLatin1String("look"))
                LookAtEveryWindow(main);
            else if (mode == QLatin1String("away"))
                MoveEveryWindowAway(main);
            else
                UseTheKeyboard(main);
            QCoreApplication::exit(0);
        });
        poll->start(20);
    };
    const auto report = [] {
        for (const QString &p : problems)
            std::printf("PROBLEM %s\n", qPrintable(p));
        std::fflush(stdout);
    };
    // A window that never comes (or never goes) ends the case, with what it saw.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&report] {
        Problem(QStringLiteral("stuck: the case did not end in time"));
        report();
        std::_Exit(3);
    });
    watchdog.start(120000);
    const int code = RunBrevix(app, { QStringLiteral("Brevix") }, hooks);
    report();
    return code;
}

// --- The test: the desktop and the cases ----------------------------------------------------

QString DisplayName;
QString Home;
QString BusAddress;

struct Case {
    QString name;
    QStringList environment; // NAME=value
};

// A Brevix folder with the shipped files.
bool MakeFolder(const QString &dir)
{
    for (const char *name : { "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
        if (!QFile::copy(QStringLiteral(BREVIX_DATA_DIR "/") + QLatin1String(name),
                dir + QLatin1Char('/') + QLatin1String(name)))
            return false;
    return true;
}

// Runs a child Brevix in dir; what it saw and what went wrong.
QStringList RunCase(const QString &mode, const QString &dir, const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), DisplayName);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), BusAddress);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), Home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home + QStringLiteral("/config"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    for (const QString &e : environment)
        env.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), mode, dir });
    if (!child.waitForStarted(10000) || !child.waitForFinished(240000)) {
        child.kill();
        child.waitForFinished();
        return { QStringLiteral("PROBLEM the child did not end") };
    }
    QStringList lines = QString::fromLocal8Bit(child.readAllStandardOutput())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        lines << QStringLiteral("PROBLEM the child ended with %1").arg(child.exitCode());
    return lines;
}

QStringList Problems(const QStringList &lines)
{
    QStringList found;
    for (const QString &l : lines)
        if (l.startsWith(QLatin1String("PROBLEM ")))
            found << l.mid(8);
    return found;
}

} // namespace

class TestWindowsOnScreen : public QObject
{
    Q_OBJECT
private slots:
    void everyWindowOnTheScreen_data();
    void everyWindowOnTheScreen();
    void placesStoredAtAnotherScale_data();
    void placesStoredAtAnotherScale();
    void opensWhereItWasAfterARestart_data();
    void opensWhereItWasAfterARestart();
    void keyboardAlone();
};

namespace
{
void AddCases()
{
    QTest::addColumn<QStringList>("environment");
    // The larger font as a user sets it, through the desktop's settings.
    const QStringList font { QStringLiteral("QT_QPA_PLATFORMTHEME=kde"),
        QStringLiteral("KDE_SESSION_VERSION=5") };
    const QStringList scale { QStringLiteral("QT_SCALE_FACTOR=1.5") };
    const QStringList dpi { QStringLiteral("QT_FONT_DPI=144") };
    QTest::newRow("design font") << QStringList {};
    QTest::newRow("DejaVu Sans 13") << font;
    QTest::newRow("scale 1.5") << scale;
    QTest::newRow("font DPI 144") << dpi;
    QTest::newRow("scale 1.5 and DejaVu Sans 13") << scale + font;
    QTest::newRow("font DPI 144 and DejaVu Sans 13") << dpi + font;
    QTest::newRow("scale 1.5, font DPI 144 and DejaVu Sans 13") << scale + dpi + font;
}
} // namespace

void TestWindowsOnScreen::everyWindowOnTheScreen_data()
{
    AddCases();
}

void TestWindowsOnScreen::everyWindowOnTheScreen()
{
    QFETCH(QStringList, environment);
    QTemporaryDir dir;
    QVERIFY(MakeFolder(dir.path()));
    const QStringList lines = RunCase(QStringLiteral("look"), dir.path(), environment);
    for (const QString &l : lines)
        if (l.startsWith(QLatin1String("WINDOW ")) || l.startsWith(QLatin1String("SCREEN ")))
            qInfo("%s", qPrintable(l));
    // The main window, the eight windows of the commands three times each,
    // the alarm window and its repeat dialog.
    const QStringList found = Problems(lines);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    QCOMPARE(lines.filter(QStringLiteral("WINDOW ")).size(), 1 + 9 * 3 + 2);
}

void TestWindowsOnScreen::placesStoredAtAnotherScale_data()
{
    AddCases();
}

// The windows moved to the screen's corner at the design's scale, then
// opened at the case's.
void TestWindowsOnScreen::placesStoredAtAnotherScale()
{
    QFETCH(QStringList, environment);
    QTemporaryDir dir;
    QVERIFY(MakeFolder(dir.path()));
    const QStringList away = RunCase(QStringLiteral("away"), dir.path(), {});
    QVERIFY2(Problems(away).isEmpty(), qPrintable(Problems(away).join(QLatin1Char('\n'))));
    QVERIFY(away.contains(QStringLiteral("DONE away")));
    const QStringList lines = RunCase(QStringLiteral("look"), dir.path(), environment);
    const QStringList found = Problems(lines);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    QCOMPARE(lines.filter(QStringLiteral("WINDOW ")).size(), 1 + 9 * 3 + 2);
}

void TestWindowsOnScreen::opensWhereItWasAfterARestart_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::newRow("design font") << QStringList {};
    QTest::newRow("scale 1.5") << QStringList { QStringLiteral("QT_SCALE_FACTOR=1.5") };
}

// Started again on the file it saved, every window opens where it stood.
void TestWindowsOnScreen::opensWhereItWasAfterARestart()
{
    QFETCH(QStringList, environment);
    QTemporaryDir dir;
    QVERIFY(MakeFolder(dir.path()));
    const QStringList first = RunCase(QStringLiteral("look"), dir.path(), environment);
    QVERIFY2(Problems(first).isEmpty(), qPrintable(Problems(first).join(QLatin1Char('\n'))));
    const QStringList again = RunCase(QStringLiteral("look"), dir.path(), environment);
    QVERIFY2(Problems(again).isEmpty(), qPrintable(Problems(again).join(QLatin1Char('\n'))));
    QCOMPARE(again.filter(QStringLiteral("WINDOW ")), first.filter(QStringLiteral("WINDOW ")));
}

void TestWindowsOnScreen::keyboardAlone()
{
    QTemporaryDir dir;
    QVERIFY(MakeFolder(dir.path()));
    const QStringList lines = RunCase(QStringLiteral("keys"), dir.path(), {});
    const QStringList found = Problems(lines);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    QVERIFY(lines.contains(QStringLiteral("DONE keys")));
}

int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return RunChild(argc, argv);

    // The desktop: an X server on a display of its own, chosen by the server,
    // so that tests started at the same moment never share one.
    QTemporaryDir home;
    Home = home.path();
    QDir(Home).mkpath(QStringLiteral("config"));
    QFile kde(Home + QStringLiteral("/config/kdeglobals"));
    if (!kde.open(QIODevice::WriteOnly)
        || kde.write("[General]\nfont=DejaVu Sans,13,-1,5,50,0,0,0,0,0\n") < 0)
        return 1;
    kde.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), Home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home + QStringLiteral("/config"));
    Daemon xvfb;
    xvfb.process()->setProcessChannelMode(QProcess::SeparateChannels);
    if (!xvfb.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp") },
            env)) {
        std::fprintf(stderr, "FAIL: Xvfb did not start\n");
        return 1;
    }
    QProcess *x = xvfb.process();
    if (!WaitFor([&] {
            x->waitForReadyRead(100);
            return x->canReadLine() || x->state() != QProcess::Running;
        })
        || !x->canReadLine()) {
        std::fprintf(stderr, "FAIL: Xvfb gave no display: %s\n", qPrintable(xvfb.errors()));
        return 1;
    }
    DisplayName = QLatin1Char(':') + QString::fromLatin1(x->readLine().trimmed());
    env.insert(QStringLiteral("DISPLAY"), DisplayName);
    // A session bus of its own, as a desktop has one.
    PrivateBus bus;
    const QString why = bus.start();
    if (!why.isEmpty()) {
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(why));
        return 1;
    }
    BusAddress = bus.address();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), BusAddress);
    // The window manager tells when it runs; the panel takes its strip of the screen.
    const QString ready = Home + QStringLiteral("/wm-ready");
    Daemon wm;
    if (!wm.start(QStringLiteral("openbox"),
            { QStringLiteral("--startup"), QStringLiteral("touch ") + ready }, env)
        || !WaitFor([&] { return QFile::exists(ready); })) {
        std::fprintf(stderr, "FAIL: openbox did not start\n");
        return 1;
    }
    Daemon panel;
    if (!panel.start(QStringLiteral("trayer"),
            { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--SetDockType"),
                QStringLiteral("true"), QStringLiteral("--SetPartialStrut"), QStringLiteral("true"),
                QStringLiteral("--height"), QStringLiteral("28"), QStringLiteral("--widthtype"),
                QStringLiteral("percent"), QStringLiteral("--width"), QStringLiteral("100") },
            env)) {
        std::fprintf(stderr, "FAIL: trayer did not start\n");
        return 1;
    }
    qputenv("DISPLAY", DisplayName.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DBUS_SESSION_BUS_ADDRESS", BusAddress.toUtf8());
    qunsetenv("WAYLAND_DISPLAY");
    int code = 0;
    {
        QApplication app(argc, argv);
        // The panel's strip is taken from the screen before any case starts.
        if (!QTest::qWaitFor(
                [] { return QGuiApplication::primaryScreen()->availableGeometry().top() == 28; },
                20000)) {
            std::fprintf(stderr, "FAIL: the panel took no strip of the screen\n");
            return 1;
        }
        TestWindowsOnScreen test;
        code = QTest::qExec(&test, argc, argv);
    }
    panel.stop();
    wm.stop();
    bus.stop();
    xvfb.stop();
    return code;
}

#include "tst_windowsonscreen.moc"
