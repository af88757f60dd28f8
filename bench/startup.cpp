// Start-up until ready (the window painted with the current sheet's text in
// its box, and the event loop idle): Brevix with the default NotePad and with
// a 64 MiB one, against a Qt Widgets program that shows one empty window and
// one with a menu bar, a toolbar, a tab bar and a text box (the yardstick for
// Brevix's window), each started as its own process, in one run; with the
// resident memory of each once ready.
//
//   bench_startup [runs]          the benchmark (default 15 runs of each)
//   bench_startup --write DIR KIND  write a NotePad into DIR: default, big, demo

#include "app/runbrevix.h"
#include "benchtool.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/sheets.h"
#include "notepad/storage.h"
#include "platform/clock.h"
#include "platform/qtplatform.h"
#include "scheduler/datekeys.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace brevix;

namespace
{

// From the first paint on: the first time the event loop has nothing left to
// do while `ready` holds, the child reports its memory and ends.
void reportWhenReady(const std::function<bool()> &ready)
{
    static bool armed = false;
    if (armed)
        return;
    armed = true;
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [ready] {
            if (!ready())
                return;
            std::printf("ready %ld\n", benchtool::StatusKiB("VmRSS:"));
            std::fflush(stdout);
            ::_exit(0);
        });
}

class EmptyWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        reportWhenReady([] { return true; });
    }
};

// A plain window of the parts Brevix's window has: four menus, a toolbar of
// ten buttons, a tab bar of seven tabs and a text box.
class YardstickWindow : public QMainWindow
{
public:
    YardstickWindow()
    {
        for (const char *title : { "&File", "&Edit", "&Options", "&Help" }) {
            QMenu *menu = menuBar()->addMenu(QString::fromLatin1(title));
            for (int i = 0; i < 8; ++i)
                menu->addAction(QStringLiteral("Item %1").arg(i + 1));
        }
        QToolBar *bar = addToolBar(QStringLiteral("Tools"));
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        for (int i = 0; i < 10; ++i)
            bar->addAction(
                style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Tool %1").arg(i));
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        auto *tabs = new QTabBar;
        for (int i = 0; i < 7; ++i)
            tabs->addTab(QStringLiteral("-"));
        layout->addWidget(tabs);
        layout->addWidget(new QPlainTextEdit);
        setCentralWidget(central);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QMainWindow::paintEvent(e);
        reportWhenReady([] { return true; });
    }
};

int writeNotePad(const QString &dir, const QString &kind)
{
    return benchtool::WriteNotePad(dir, [&](NotePad &np) {
        if (kind == QLatin1String("big")) {
            // 64 sheets of 1 MiB of text lines each.
            np.settings.numberOfSheets = MaxSheets;
            const QString line
                = QStringLiteral("%1 The quick brown fox jumps over the lazy dog; 0123456789.\r\n");
            for (int s = 0; s < MaxSheets; ++s) {
                QString text;
                text.reserve(1 << 20);
                for (int i = 0; text.size() < (1 << 20); ++i)
                    text += line.arg(i, 6);
                np.sheets[size_t(s)].caption = QStringLiteral("Sheet %1").arg(s + 1);
                np.sheets[size_t(s)].setText(text);
            }
        } else if (kind == QLatin1String("demo")) {
            const char *captions[]
                = { "Notes", "Shopping", "Work", "Ideas", "History", "To Do", "-" };
            const char *texts[] = {
                "Dentist: Tuesday 9:30, bring the X-rays.\r\nCall Anna about the weekend.\r\n\r\n"
                "Books to return:\r\n  - The Name of the Rose\r\n  - Foundation\r\n",
                "Milk\r\nBread\r\nOlive oil\r\nTomatoes\r\nCoffee\r\n",
                "Quarterly report\t12,500.00\r\nTravel\t\t\t   830.50\r\nSoftware\t\t 1,240.00\r\n",
                "A bicycle rack for the balcony.\r\n", "",
                "Renew the passport before June.\r\nBack up the photos.\r\n", ""
            };
            for (int s = 0; s < 7; ++s) {
                np.sheets[size_t(s)].caption = QString::fromLatin1(captions[s]);
                np.sheets[size_t(s)].setText(QString::fromUtf8(texts[s]));
            }
            np.clipHistory.tab = 5;
            np.clipHistory.sound = false;
            // One alarm for the next minute.
            const QDateTime at = QDateTime::currentDateTime().addSecs(60);
            Alarm alarm = Alarm::newAt(at);
            alarm.setMessage(QStringLiteral("Time to leave for the dentist!"));
            alarm.showMessage();
            np.alarms.ordinary() = { alarm };
            np.lastCheck = MinuteKey(QDateTime::currentDateTime());
        }
    });
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

struct Start {
    double ms = -1; // from starting the process to its "ready" line
    long kib = -1; // its resident memory then
};

Start timeOne(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), args);
    QByteArray out;
    Start s;
    while (true) {
        p.waitForReadyRead(20000);
        out += p.readAll();
        const qsizetype at = out.indexOf("ready ");
        if (at >= 0 && out.indexOf('\n', at) > 0) {
            s.ms = t.nsecsElapsed() / 1e6;
            s.kib = out.mid(at + 6, out.indexOf('\n', at) - at - 6).toLong();
            break;
        }
        if (p.state() == QProcess::NotRunning)
            return s;
    }
    p.waitForFinished(20000);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();

    if (args.value(1) == QLatin1String("--write"))
        return writeNotePad(args.value(2), args.value(3));
    if (args.value(1) == QLatin1String("--child-empty")) {
        EmptyWindow w;
        w.resize(494, 353);
        w.show();
        return app.exec();
    }
    if (args.value(1) == QLatin1String("--child-yardstick")) {
        YardstickWindow w;
        w.resize(494, 353);
        w.show();
        return app.exec();
    }
    if (args.value(1) == QLatin1String("--child-brevix")) {
        StartupHooks hooks;
        hooks.programDir = args.value(2);
        hooks.firstShown
            = [](MainWindow &w) { reportWhenReady([&w] { return w.sheets().boxLoaded(); }); };
        return RunBrevix(app, { args.value(0) }, hooks);
    }

    const int runs
        = std::max(benchtool::MinRuns, args.value(1).toInt() > 0 ? args.value(1).toInt() : 15);
    // The copies of Brevix keep their NotePads' versions here, not in the home.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    QTemporaryDir defaultDir, bigDir;
    const QString data = QCoreApplication::applicationDirPath() + QStringLiteral("/../run/");
    for (const QString &dir : { defaultDir.path(), bigDir.path() })
        for (const char *f : { "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
            QFile::copy(data + QLatin1String(f), dir + QLatin1Char('/') + QLatin1String(f));
    QProcess::execute(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--write"), defaultDir.path(), QStringLiteral("default") });
    QProcess::execute(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--write"), bigDir.path(), QStringLiteral("big") });
    const qint64 bigSize = QFileInfo(bigDir.filePath(QStringLiteral("Brevix.ini"))).size();

    QList<double> empty, yard, brevix, big;
    QList<double> emptyMem, yardMem, brevixMem, bigMem;
    auto add = [](Start st, QList<double> &times, QList<double> &mems) {
        times << st.ms;
        mems << st.kib / 1024.0;
    };
    for (int i = 0; i < runs; ++i) {
        add(timeOne({ QStringLiteral("--child-empty") }), empty, emptyMem);
        add(timeOne({ QStringLiteral("--child-yardstick") }), yard, yardMem);
        // The children end without tidying up: the lock a normal end removes goes here.
        QFile::remove(defaultDir.filePath(QStringLiteral("Brevix.lock")));
        add(timeOne({ QStringLiteral("--child-brevix"), defaultDir.path() }), brevix, brevixMem);
        QFile::remove(bigDir.filePath(QStringLiteral("Brevix.lock")));
        add(timeOne({ QStringLiteral("--child-brevix"), bigDir.path() }), big, bigMem);
    }
    const double e = median(empty), y = median(yard), d = median(brevix), b = median(big);
    const double fileMiB = bigSize / 1048576.0;
    std::printf("platform %s, %d runs each, medians until ready, resident memory then:\n",
        qPrintable(QGuiApplication::platformName()), runs);
    std::printf("  empty Qt Widgets window      %8.1f ms  %6.1f MiB\n", e, median(emptyMem));
    std::printf("  Qt window with menus, toolbar, tabs and a text box  %8.1f ms  %6.1f MiB\n", y,
        median(yardMem));
    std::printf("  Brevix, default NotePad      %8.1f ms  %6.1f MiB   %.2fx that window  goal <= "
                "1.10x  %s\n",
        d, median(brevixMem), d / y, benchtool::Verdict(d / y <= 1.1));
    std::printf("  Brevix, %5.1f MiB NotePad    %8.1f ms  %6.1f MiB   %.2fx the default NotePad  "
                "goal <= 1.50x  %s\n",
        fileMiB, b, median(bigMem), b / d, benchtool::Verdict(b / d <= 1.5));
    const double memGoal = 1.3 * fileMiB + median(brevixMem);
    std::printf("  memory with the %.1f MiB NotePad: %.1f MiB; 1.3 x the file + the default "
                "NotePad's = %.1f MiB (%s)\n",
        fileMiB, median(bigMem), memGoal, benchtool::Verdict(median(bigMem) <= memGoal));
    return 0;
}
