// Every window of the program at the design font and at larger desktop fonts:
// whole captions, no overlaps, inside the screen, and a name for every control.
#include "app/runbrevix.h"
#include "fakes.h"
#include "mainwindow/dialogcommands.h"
#include "mainwindow/mainwindow.h"
#include "widgets/dialogunits.h"
#include "windowlook.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

using namespace brevix;
using namespace brevix::test;

namespace
{
// The program's windows: every top-level window start-up made, menus aside.
QList<QWidget *> ProgramWindows()
{
    QList<QWidget *> windows;
    // Menus, widgets without an object name and those whose name starts with "qt_" are left out.
    // The name matters beyond this filter: it labels what Inspect reports for the window.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!qobject_cast<QMenu *>(w) && !w->objectName().isEmpty()
            && !w->objectName().startsWith(QLatin1String("qt_")))
            windows << w;
    // topLevelWidgets() promises no order, so sorting by name keeps the order of inspection and of
    // the reports the same from run to run.
    std::sort(windows.begin(), windows.end(),
        [](const QWidget *a, const QWidget *b) { return a->objectName() < b->objectName(); });
    return windows;
}

// Shows each window of a started Brevix in turn (each page of a tabbed one)
// and looks at it; the alarm editor too, made on first use, with its names.
Look LookAtEveryWindow(const QFont &font, bool withAlarmEditor = false)
{
    // Set before RunBrevix, so that the windows it builds start out with this font.
    QApplication::setFont(font);
    QTemporaryDir dir;
    // The hooks keep bare addresses of these fakes, so they are locals of this function and live
    // until RunBrevix has returned.
    FakePrompter prompter;
    FakeClock clock;
    FakeClipboard clipboard;
    FakeShell shell;
    FakeBeeper beeper;
    FakeScreen screen;
    StartupHooks hooks;
    hooks.prompter = &prompter;
    hooks.clock = &clock;
    hooks.clipboard = &clipboard;
    hooks.shell = &shell;
    hooks.beeper = &beeper;
    hooks.screen = &screen;
    // A fresh, empty folder for each call, so no run finds a NotePad saved by an earlier one.
    hooks.programDir = dir.path();
    Look look;
    // The look runs inside the program's own event loop. Capturing look by reference holds because
    // RunBrevix returns before this function does.
    hooks.firstShown = [&](MainWindow &main) {
        auto *poll = new QTimer(&main);
        QObject::connect(poll, &QTimer::timeout, &main, [&look, &main, poll, withAlarmEditor] {
            if (!main.isIdle())
                return;
            // Stopped before anything is shown: the processEvents() calls below would otherwise
            // deliver another timeout and start a second look inside this one.
            poll->stop();
            // Has to come before ProgramWindows(), which lists only windows that already exist.
            if (withAlarmEditor)
                main.dialogs().alarmEditor();
            // The menu bar's titles as the screen reader reads them.
            if (QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(main.menuBar())) {
                for (int i = 0; i < bar->childCount(); ++i)
                    look.spoken << QStringLiteral("frmBrevix:menu: ") + Spoken(bar->child(i));
            }
            for (QWidget *w : ProgramWindows()) {
                // Remembered so that a window hidden at the start is hidden again after its look,
                // while the ones already showing stay up.
                const bool wasVisible = w->isVisible();
                w->show();
                // Lets the pending show, layout and resize events run, so that Inspect measures
                // the window as it finally stands.
                QApplication::processEvents();
                const QList<QTabBar *> pages
                    = w->findChildren<QTabBar *>(QStringLiteral("tabOptions"));
                if (pages.isEmpty()) {
                    Inspect(*w, w->objectName(), look);
                } else {
                    // Each page gets a label of its own: a window named w with three pages is
                    // inspected as w#0, w#1 and w#2. Controls on a page that is not current are
                    // hidden, hence the switch and the event round before each look.
                    for (int i = 0; i < pages[0]->count(); ++i) {
                        pages[0]->setCurrentIndex(i);
                        QApplication::processEvents();
                        Inspect(*w, w->objectName() + QStringLiteral("#%1").arg(i), look);
                    }
                    pages[0]->setCurrentIndex(0);
                }
                if (!wasVisible)
                    w->hide();
            }
            // Ends the event loop that RunBrevix is in; without it the call below would not come
            // back.
            QCoreApplication::exit(0);
        });
        poll->start(20);
    };
    const int code = RunBrevix(*qApp, { QStringLiteral("Brevix") }, hooks);
    // A failed run becomes one more problem in the list, so everyWindowReadsWhole fails on it with
    // the exit code in its message.
    if (code != 0)
        look.problems << QStringLiteral("Brevix ended with %1").arg(code);
    // The application font is shared by the whole process and outlives this call, so it goes back
    // to the design font for whatever runs next.
    QApplication::setFont(DesignFont());
    return look;
}

// A file that cannot be opened gives an empty list, the same as an empty file; the caller has to
// check the size. Empty lines are dropped, among them the one after a final newline.
QStringList ReadLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace

// Each test starts the whole program through LookAtEveryWindow and reads another part of the Look:
// the problems, the geometries, or the names and spoken texts.
class TestWindowFonts : public QObject
{
    Q_OBJECT
private slots:
    void everyWindowReadsWhole_data();
    void everyWindowReadsWhole();
    void designFontKeepsTheDesign();
    void everyFocusableControlIsNamed();
};

void TestWindowFonts::everyWindowReadsWhole_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<double>("least"); // the smallest growth the font must give
    QTest::newRow("design font") << DesignFont() << 1.0;
    // The bound lies a little under the growth in the row's name, 1.25 for about 1.3 and 1.5 for
    // about 1.6, which leaves room for small differences in font metrics.
    QTest::newRow("about 1.3 times") << QFont(QStringLiteral("DejaVu Sans"), 12) << 1.25;
    QTest::newRow("about 1.6 times") << QFont(QStringLiteral("DejaVu Sans"), 14.5) << 1.5;
}

void TestWindowFonts::everyWindowReadsWhole()
{
    QFETCH(QFont, font);
    QFETCH(double, least);
    const DialogUnits units(font);
    qInfo("dialog units: %.3f across, %.3f down", units.scaleX(), units.scaleY());
    // Checked before any window opens: if the system substitutes a smaller font, the row fails
    // here instead of passing without having tried large text.
    QVERIFY(units.scaleX() >= least && units.scaleY() >= least);
    const Look look = LookAtEveryWindow(font);
    // An empty problem list proves nothing if no window was inspected, so a plausible number of
    // geometries is required first.
    QVERIFY2(look.geometries.size() > 100, "the windows were not looked at");
    QVERIFY2(look.problems.isEmpty(), qPrintable(look.problems.join(QLatin1Char('\n'))));
}

void TestWindowFonts::designFontKeepsTheDesign()
{
    const Look look = LookAtEveryWindow(DesignFont());
    // With this variable set, the test writes the present geometries to the named file and
    // compares nothing: QSKIP leaves the function.
    const QString recordTo = qEnvironmentVariable("BREVIX_RECORD_GEOMETRIES");
    if (!recordTo.isEmpty()) {
        QFile out(recordTo);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Text));
        out.write(look.geometries.join(QLatin1Char('\n')).toUtf8() + '\n');
        QSKIP("geometries recorded");
    }
    // Recorded from the windows as they were placed in plain pixels.
    const QStringList design = ReadLines(QStringLiteral(BREVIX_FIXTURES "/designgeometry.txt"));
    // Guards against a missing or cut fixture, which would leave nothing to compare and let the
    // test pass.
    QVERIFY(design.size() > 100);
    QStringList differ;
    // The comparison runs one way: each recorded line must turn up again unchanged, in whatever
    // order. A line for a control added since is not reported.
    for (const QString &line : design)
        if (!look.geometries.contains(line))
            differ << line;
    QVERIFY2(differ.isEmpty(),
        qPrintable(QStringLiteral("moved from the design:\n") + differ.join(QLatin1Char('\n'))));
}

void TestWindowFonts::everyFocusableControlIsNamed()
{
    // The alarm editor is asked for here because the list below expects its controls among the
    // spoken texts.
    const Look look = LookAtEveryWindow(DesignFont(), true);
    QVERIFY2(look.unnamed.isEmpty(),
        qPrintable(QStringLiteral("without a name:\n") + look.unnamed.join(QLatin1Char('\n'))));
    // Lists read by their labels, not by the item they show; buttons as push
    // buttons, the two-state ones pressed while their window is open; the
    // menu bar's titles without their padding.
    const QStringList expected {
        QStringLiteral("frmAlarm:frmAlarm/cboMese: combo box Y.M."),
        QStringLiteral("frmAlarm:frmAlarm/cboGiorno: combo box Day"),
        QStringLiteral("frmAlarm:frmAlarm/cboOrdine: combo box Day Order"),
        QStringLiteral("frmAlarm:frmAlarm/cboOra: combo box Time"),
        QStringLiteral("frmAlarm:frmAlarm/cboMinuti: combo box Time Minutes"),
        QStringLiteral("frmAlarm:frmAlarm/cboShow: combo box Show"),
        QStringLiteral("frmAlarm:frmAlarm/cmdTipo: button Exhibit Delayed Alarms"),
        QStringLiteral("frmDelay:frmDelay/fraDelay/cboDelay: combo box Repeat This Alarm Within"),
        QStringLiteral("frmInfo:frmInfo/picBrevixsx: picture Brevix Icon"),
        QStringLiteral("frmInfo:frmInfo/picBrevixdx: picture Brevix Icon"),
        QStringLiteral("frmBrevix:frmBrevix/client/cmdSort: button Sort"),
        QStringLiteral("frmBrevix:frmBrevix/client/cmdTros: button Sort Z to A"),
        QStringLiteral("frmBrevix:frmBrevix/client/cmdFind: button Find"),
        QStringLiteral("frmBrevix:frmBrevix/client/cmdOptions: button Options"),
        QStringLiteral("frmBrevix:frmBrevix/client/cmdAlarm: button Alarm"),
        QStringLiteral("frmBrevix:frmBrevix/client/cmdExit: button Exit"),
        QStringLiteral("frmBrevix:menu: menu item File"),
        QStringLiteral("frmBrevix:menu: menu item Edit"),
        QStringLiteral("frmBrevix:menu: menu item Tools"),
        QStringLiteral("frmBrevix:menu: menu item Help"),
    };
    QStringList missing;
    // Gathers all the absent texts before failing, so one run shows the full list. The match is
    // exact, covering window, path, role and name.
    for (const QString &e : expected)
        if (!look.spoken.contains(e))
            missing << e;
    if (!missing.isEmpty())
        qInfo("heard:\n%s", qPrintable(look.spoken.join(QLatin1Char('\n'))));
    QVERIFY2(missing.isEmpty(),
        qPrintable(QStringLiteral("not heard:\n") + missing.join(QLatin1Char('\n'))));
    // No list is named by the item it shows, and no button reads as a check box.
    for (const QString &line : look.spoken) {
        // Fails only when both parts are in one line: "button Sort" passes, "button Sort
        // (checkable)" does not.
        QVERIFY2(!line.contains(QLatin1String(": button "))
                || !line.contains(QLatin1String("(checkable)")),
            qPrintable(line));
        // Picks out lists and buttons by the cbo and cmd prefixes of their object names, so a new
        // control has to follow that naming to be covered.
        if (line.contains(QLatin1String("/cbo")) || line.contains(QLatin1String("/cmd")))
            QVERIFY2(!line.contains(QLatin1String(": check box ")), qPrintable(line));
    }
}

int main(int argc, char **argv)
{
    // A desktop screen of 1920 by 1080 pixels, for the windows at large fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" BREVIX_FIXTURES "/screen.json");
    // Qt chooses its platform plugin while the application object is built, so the variable above
    // must be set by now.
    QApplication app(argc, argv);
    QApplication::setFont(DesignFont());
    TestWindowFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfonts.moc"
