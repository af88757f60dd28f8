// Every window of the program at the design font and at larger desktop fonts:
// whole captions, no overlaps, inside the screen, and a name for every control.
#include "app/runbrevix.h"
#include "fakes.h"
#include "mainwindow/dialogcommands.h"
#include "mainwindow/mainwindow.h"
#include "widgets/dialogunits.h"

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
// A caption as drawn: "&&" is an ampersand, a lone "&" marks the access key.
QString Drawn(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int TextWidth(const QWidget &w, const QString &text)
{
    int widest = 0;
    for (const QString &line : Drawn(text).split(QLatin1Char('\n')))
        widest = std::max(widest, w.fontMetrics().horizontalAdvance(line));
    return widest;
}

// The width a control has for its caption, or -1 where it shows none.
int CaptionRoom(const QWidget &w, QString &caption)
{
    const QStyle *style = w.style();
    if (auto *l = qobject_cast<const QLabel *>(&w)) {
        if (!l->pixmap().isNull() || l->wordWrap() || l->text().isEmpty())
            return -1;
        caption = l->text();
        return l->contentsRect().width() - 2 * l->margin();
    }
    if (auto *c = qobject_cast<const QCheckBox *>(&w)) {
        caption = c->text();
        return w.width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &w)
            - style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &w);
    }
    if (auto *r = qobject_cast<const QRadioButton *>(&w)) {
        caption = r->text();
        return w.width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &w)
            - style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &w);
    }
    if (auto *b = qobject_cast<const QPushButton *>(&w)) {
        caption = b->text();
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return w.width() - icon - 4;
    }
    if (auto *t = qobject_cast<const QToolButton *>(&w)) {
        caption = t->text();
        const bool beside = t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
        return w.width() - (beside ? t->iconSize().width() : 0) - 2;
    }
    return -1;
}

// The controls a user reads or works: pictures, frames, lines and Qt's own parts aside.
bool IsControl(const QWidget &w)
{
    if (w.objectName().isEmpty() || w.objectName().startsWith(QLatin1String("qt_")))
        return false;
    if (w.metaObject() == &QFrame::staticMetaObject)
        return false;
    if (auto *l = qobject_cast<const QLabel *>(&w))
        return l->pixmap().isNull() && !l->text().isEmpty();
    return !qobject_cast<const QGroupBox *>(&w);
}

QString PathOf(const QWidget &w)
{
    QStringList names;
    for (const QWidget *p = &w; p; p = p->isWindow() ? nullptr : p->parentWidget())
        names.prepend(p->objectName().isEmpty() ? QStringLiteral("-") : p->objectName());
    return names.join(QLatin1Char('/'));
}

// Overlaps of the design itself: the cover of the alarm list's scroll bar
// while no line is selected, the tooltip label drawn over the About box, and
// the print dialog's printer comment, whose first line runs under PDF File.
bool MayOverlap(const QWidget &a, const QWidget &b)
{
    for (const QWidget *w : { &a, &b })
        if (w->objectName() == QLatin1String("fraNascondi")
            || w->objectName() == QLatin1String("lblToolTip1"))
            return true;
    const QStringList pair { a.objectName(), b.objectName() };
    return pair.contains(QLatin1String("chkPdfFile"))
        && pair.contains(QLatin1String("lblPrinterComment"));
}

// What a control covers: a label or an option its text (a line's height,
// placed as the label aligns it), anything else its whole rectangle.
QRect Ink(const QWidget &w)
{
    QRect r = w.geometry();
    int height = -1;
    Qt::Alignment align = Qt::AlignVCenter;
    if (auto *l = qobject_cast<const QLabel *>(&w)) {
        height = l->wordWrap()
            ? l->heightForWidth(l->width())
            : l->fontMetrics().height() * int(l->text().count(QLatin1Char('\n')) + 1);
        align = l->alignment();
        QString caption;
        if (CaptionRoom(w, caption) >= 0 && !(align & (Qt::AlignRight | Qt::AlignHCenter)))
            r.setWidth(std::min(r.width(), TextWidth(w, caption) + 2 * l->margin()));
    } else if (qobject_cast<const QCheckBox *>(&w) || qobject_cast<const QRadioButton *>(&w)) {
        height = w.fontMetrics().height();
    }
    if (height < 0 || height >= r.height())
        return r;
    const int top = align & Qt::AlignTop ? r.top()
        : align & Qt::AlignBottom        ? r.bottom() + 1 - height
                                         : r.top() + (r.height() - height) / 2;
    return QRect(r.left(), top, r.width(), height);
}

// Two controls overlap where they share more than a pixel row or column (the
// descent of one line may touch the next line's top).
bool Overlap(const QRect &a, const QRect &b)
{
    const QRect both = a.intersected(b);
    return both.width() > 1 && both.height() > 1;
}

struct Look {
    QStringList problems;
    QStringList geometries; // path x y w h, window-relative
    QStringList unnamed;
    QStringList spoken; // path: role name, as a screen reader hears each control
};

// How QAccessible's roles read in the table below.
QString RoleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
        return QStringLiteral("button");
    case QAccessible::CheckBox:
        return QStringLiteral("check box");
    case QAccessible::ComboBox:
        return QStringLiteral("combo box");
    case QAccessible::MenuItem:
        return QStringLiteral("menu item");
    case QAccessible::Graphic:
        return QStringLiteral("picture");
    default:
        return QString::number(int(role));
    }
}

QString Spoken(QAccessibleInterface *a)
{
    QString s = RoleName(a->role()) + QLatin1Char(' ') + a->text(QAccessible::Name);
    if (a->state().pressed)
        s += QStringLiteral(" (pressed)");
    if (a->state().checkable)
        s += QStringLiteral(" (checkable)");
    return s;
}

void Inspect(QWidget &window, const QString &view, Look &look)
{
    const QRect room = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (frame.width() > room.width() || frame.height() > room.height())
        look.problems << QStringLiteral("%1: %2x%3 does not fit the screen's %4x%5")
                             .arg(view)
                             .arg(frame.width())
                             .arg(frame.height())
                             .arg(room.width())
                             .arg(room.height());
    look.geometries
        << QStringLiteral("%1 %2 %3").arg(view).arg(window.width()).arg(window.height());

    QList<QWidget *> shown;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window) || w->window() != &window)
            continue;
        const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            look.geometries << QStringLiteral("%1:%2 %3 %4 %5 %6")
                                   .arg(view, PathOf(*w))
                                   .arg(at.x())
                                   .arg(at.y())
                                   .arg(at.width())
                                   .arg(at.height());
        // Every control that takes the keyboard has a name, pictures too.
        if (w->focusPolicy() != Qt::NoFocus && !w->objectName().isEmpty()
            && !w->objectName().startsWith(QLatin1String("qt_"))) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            if (!a || a->text(QAccessible::Name).trimmed().isEmpty()) {
                if (w->isEnabled())
                    look.unnamed << QStringLiteral("%1: %2").arg(view, PathOf(*w));
            } else {
                look.spoken << QStringLiteral("%1:%2: %3").arg(view, PathOf(*w), Spoken(a));
            }
        }
        if (!IsControl(*w))
            continue;
        shown << w;
        QString caption;
        const int captionRoom = CaptionRoom(*w, caption);
        if (captionRoom >= 0 && TextWidth(*w, caption) > captionRoom)
            look.problems << QStringLiteral("%1: %2 cuts \"%3\" (%4 of %5 pixels)")
                                 .arg(view, PathOf(*w), caption)
                                 .arg(captionRoom)
                                 .arg(TextWidth(*w, caption));
        if (auto *tabs = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab = tabs->tabRect(i);
                if (tab.right() >= tabs->width()
                    || tab.width() < tabs->fontMetrics().horizontalAdvance(Drawn(tabs->tabText(i))))
                    look.problems
                        << QStringLiteral("%1: tab \"%2\" is cut").arg(view, tabs->tabText(i));
            }
        // A frame cuts what reaches past its border.
        const QWidget *parent = w->parentWidget();
        if (parent && !parent->rect().contains(Ink(*w)))
            look.problems
                << QStringLiteral("%1: %2 reaches past %3").arg(view, PathOf(*w), PathOf(*parent));
    }
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j) {
            QWidget *a = shown[i];
            QWidget *b = shown[j];
            if (a->parentWidget() != b->parentWidget() || MayOverlap(*a, *b))
                continue;
            // A control may lie on another as on its page (the sheets on the tab strip).
            const QRect ga = Ink(*a);
            const QRect gb = Ink(*b);
            if (ga.contains(gb) || gb.contains(ga))
                continue;
            if (Overlap(ga, gb))
                look.problems << QStringLiteral(
                    "%1: %2 overlaps %3 (%4,%5 %6x%7 and %8,%9 %10x%11)")
                                     .arg(view, PathOf(*a), PathOf(*b))
                                     .arg(ga.x())
                                     .arg(ga.y())
                                     .arg(ga.width())
                                     .arg(ga.height())
                                     .arg(gb.x())
                                     .arg(gb.y())
                                     .arg(gb.width())
                                     .arg(gb.height());
        }
}

// The program's windows: every top-level window start-up made, menus aside.
QList<QWidget *> ProgramWindows()
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!qobject_cast<QMenu *>(w) && !w->objectName().isEmpty()
            && !w->objectName().startsWith(QLatin1String("qt_")))
            windows << w;
    std::sort(windows.begin(), windows.end(),
        [](const QWidget *a, const QWidget *b) { return a->objectName() < b->objectName(); });
    return windows;
}

// Shows each window of a started Brevix in turn (each page of a tabbed one)
// and looks at it; the alarm editor too, made on first use, with its names.
Look LookAtEveryWindow(const QFont &font, bool withAlarmEditor = false)
{
    QApplication::setFont(font);
    QTemporaryDir dir;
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
    hooks.programDir = dir.path();
    Look look;
    hooks.firstShown = [&](MainWindow &main) {
        auto *poll = new QTimer(&main);
        QObject::connect(poll, &QTimer::timeout, &main, [&look, &main, poll, withAlarmEditor] {
            if (!main.isIdle())
                return;
            poll->stop();
            if (withAlarmEditor)
                main.dialogs().alarmEditor();
            // The menu bar's titles as the screen reader reads them.
            if (QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(main.menuBar())) {
                for (int i = 0; i < bar->childCount(); ++i)
                    look.spoken << QStringLiteral("frmBrevix:menu: ") + Spoken(bar->child(i));
            }
            for (QWidget *w : ProgramWindows()) {
                const bool wasVisible = w->isVisible();
                w->show();
                QApplication::processEvents();
                const QList<QTabBar *> pages
                    = w->findChildren<QTabBar *>(QStringLiteral("tabOptions"));
                if (pages.isEmpty()) {
                    Inspect(*w, w->objectName(), look);
                } else {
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
            QCoreApplication::exit(0);
        });
        poll->start(20);
    };
    const int code = RunBrevix(*qApp, { QStringLiteral("Brevix") }, hooks);
    if (code != 0)
        look.problems << QStringLiteral("Brevix ended with %1").arg(code);
    QApplication::setFont(DesignFont());
    return look;
}

QStringList ReadLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace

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
    QTest::newRow("about 1.3 times") << QFont(QStringLiteral("DejaVu Sans"), 12) << 1.25;
    QTest::newRow("about 1.6 times") << QFont(QStringLiteral("DejaVu Sans"), 14.5) << 1.5;
}

void TestWindowFonts::everyWindowReadsWhole()
{
    QFETCH(QFont, font);
    QFETCH(double, least);
    const DialogUnits units(font);
    qInfo("dialog units: %.3f across, %.3f down", units.scaleX(), units.scaleY());
    QVERIFY(units.scaleX() >= least && units.scaleY() >= least);
    const Look look = LookAtEveryWindow(font);
    QVERIFY2(look.geometries.size() > 100, "the windows were not looked at");
    QVERIFY2(look.problems.isEmpty(), qPrintable(look.problems.join(QLatin1Char('\n'))));
}

void TestWindowFonts::designFontKeepsTheDesign()
{
    const Look look = LookAtEveryWindow(DesignFont());
    const QString recordTo = qEnvironmentVariable("BREVIX_RECORD_GEOMETRIES");
    if (!recordTo.isEmpty()) {
        QFile out(recordTo);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Text));
        out.write(look.geometries.join(QLatin1Char('\n')).toUtf8() + '\n');
        QSKIP("geometries recorded");
    }
    // Recorded from the windows as they were placed in plain pixels.
    const QStringList design = ReadLines(QStringLiteral(BREVIX_FIXTURES "/designgeometry.txt"));
    QVERIFY(design.size() > 100);
    QStringList differ;
    for (const QString &line : design)
        if (!look.geometries.contains(line))
            differ << line;
    QVERIFY2(differ.isEmpty(),
        qPrintable(QStringLiteral("moved from the design:\n") + differ.join(QLatin1Char('\n'))));
}

void TestWindowFonts::everyFocusableControlIsNamed()
{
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
    for (const QString &e : expected)
        if (!look.spoken.contains(e))
            missing << e;
    if (!missing.isEmpty())
        qInfo("heard:\n%s", qPrintable(look.spoken.join(QLatin1Char('\n'))));
    QVERIFY2(missing.isEmpty(),
        qPrintable(QStringLiteral("not heard:\n") + missing.join(QLatin1Char('\n'))));
    // No list is named by the item it shows, and no button reads as a check box.
    for (const QString &line : look.spoken) {
        QVERIFY2(!line.contains(QLatin1String(": button "))
                || !line.contains(QLatin1String("(checkable)")),
            qPrintable(line));
        if (line.contains(QLatin1String("/cbo")) || line.contains(QLatin1String("/cmd")))
            QVERIFY2(!line.contains(QLatin1String(": check box ")), qPrintable(line));
    }
}

int main(int argc, char **argv)
{
    // A desktop screen of 1920 by 1080 pixels, for the windows at large fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" BREVIX_FIXTURES "/screen.json");
    QApplication app(argc, argv);
    QApplication::setFont(DesignFont());
    TestWindowFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfonts.moc"
