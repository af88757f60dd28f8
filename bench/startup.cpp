// Start-up until ready, as the user feels it: from starting the process until
// it has settled (its processor time, every thread's, under 2 % of a core for
// 2 s), with its window on screen and the current sheet in its box. Brevix
// with the default NotePad, with a 64 MiB one and with a 256 MiB one (64
// sheets of text lines, the current one in its box), against a Qt Widgets
// program that shows one empty window and one with a menu bar, a toolbar, a
// tab bar and a text box (the yardstick for Brevix's window), each started as
// its own process, in one run; with the resident memory of each once ready.
// The floor of the load itself: a program that reads the file into a fresh
// buffer of its size, beside cat.
//
// Measured by the issue on this machine: ready with a 64 MiB NotePad
// 1.69-2.74x the empty start, with 256 MiB 10.8x; Kate 22.12 was ready with
// one 64 MiB file in 0.85 s (Kate is not installed here).
//
//   bench_startup [runs]          the benchmark (default 7 runs of each)
//   bench_startup --write DIR KIND  write a NotePad into DIR: default, big, huge, demo

#include "app/runbrevix.h"
#include "app/singleinstance.h"
#include "benchtool.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/sheets.h"
#include "notepad/storage.h"
#include "platform/clock.h"
#include "platform/qtplatform.h"
#include "scheduler/datekeys.h"
#include "settle.h"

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

class EmptyWindow : public QWidget
{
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
};

int writeNotePad(const QString &dir, const QString &kind)
{
    return benchtool::WriteNotePad(dir, [&](NotePad &np) {
        if (kind == QLatin1String("big") || kind == QLatin1String("huge")) {
            // 64 sheets of 1 MiB (big) or 4 MiB (huge) of text lines each.
            const qsizetype sheetSize = kind == QLatin1String("big") ? 1 << 20 : 4 << 20;
            np.settings.numberOfSheets = MaxSheets;
            const QString line
                = QStringLiteral("%1 The quick brown fox jumps over the lazy dog; 0123456789.\r\n");
            for (int s = 0; s < MaxSheets; ++s) {
                QString text;
                text.reserve(sheetSize);
                for (int i = 0; text.size() < sheetSize; ++i)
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

struct Start {
    benchtool::Settling ready; // from starting the process until settled
    long kib = -1; // its resident memory then
};

long residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

Start timeOne(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    benchtool::CpuProbe probe;
    probe.setUp(p);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForStarted(10000);
    Start s;
    s.ready = benchtool::WaitChildSettled(probe, p.processId(), t, 0, 120000);
    s.kib = residentKiB(p.processId());
    p.kill();
    p.waitForFinished(20000);
    return s;
}

// Milliseconds from starting a process until it has ended, its output dropped.
double timeProcess(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e6;
}

// Reads a file into a fresh buffer of its size, as fast as the disk gives it.
int readIntoFreshBuffer(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const qint64 size = f.size();
    std::unique_ptr<char[]> buffer(new char[size_t(size)]);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = f.read(buffer.get() + done, size - done);
        if (n <= 0)
            break;
        done += n;
    }
    return done == size ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    benchtool::AnswerCpuProbes();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();

    if (args.value(1) == QLatin1String("--write"))
        return writeNotePad(args.value(2), args.value(3));
    if (args.value(1) == QLatin1String("--read"))
        return readIntoFreshBuffer(args.value(2));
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
        return RunBrevix(app, { args.value(0) }, hooks);
    }

    const int runs
        = std::max(benchtool::MinRuns, args.value(1).toInt() > 0 ? args.value(1).toInt() : 7);
    // The copies of Brevix keep their NotePads' versions here, not in the home.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    const char *kinds[] = { "default", "big", "huge" };
    QTemporaryDir dirs[3];
    const QString data = QCoreApplication::applicationDirPath() + QStringLiteral("/../run/");
    for (int k = 0; k < 3; ++k) {
        for (const char *f : { "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
            QFile::copy(data + QLatin1String(f), dirs[k].filePath(QLatin1String(f)));
        QProcess::execute(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--write"), dirs[k].path(), QLatin1String(kinds[k]) });
    }
    const QString bigIni = dirs[1].filePath(QStringLiteral("Brevix.ini"));
    const QString hugeIni = dirs[2].filePath(QStringLiteral("Brevix.ini"));
    const double bigMiB = QFileInfo(bigIni).size() / 1048576.0;
    const double hugeMiB = QFileInfo(hugeIni).size() / 1048576.0;

    std::vector<double> empty, yard, brevix[3], readBig, readHuge, catBig, catHuge;
    std::vector<double> emptyMem, yardMem, brevixMem[3];
    bool allSettled = true;
    auto add = [&](const Start &st, std::vector<double> &times, std::vector<double> &mems) {
        allSettled = allSettled && st.ready.settled;
        times.push_back(st.ready.atMs);
        mems.push_back(double(st.kib) / 1024.0);
    };
    const QString self = QCoreApplication::applicationFilePath();
    for (int i = 0; i < runs; ++i) {
        add(timeOne({ QStringLiteral("--child-empty") }), empty, emptyMem);
        add(timeOne({ QStringLiteral("--child-yardstick") }), yard, yardMem);
        for (int k = 0; k < 3; ++k) {
            // The children end without tidying up: the lock a normal end removes goes here.
            QFile::remove(dirs[k].filePath(brevix::SingleInstance::lockFileName()));
            add(timeOne({ QStringLiteral("--child-brevix"), dirs[k].path() }), brevix[k],
                brevixMem[k]);
        }
        readBig.push_back(timeProcess(self, { QStringLiteral("--read"), bigIni }));
        catBig.push_back(timeProcess(QStringLiteral("cat"), { bigIni }));
        readHuge.push_back(timeProcess(self, { QStringLiteral("--read"), hugeIni }));
        catHuge.push_back(timeProcess(QStringLiteral("cat"), { hugeIni }));
    }
    using benchtool::MedianOf;
    const double e = MedianOf(empty), y = MedianOf(yard), d = MedianOf(brevix[0]);
    const double b = MedianOf(brevix[1]), h = MedianOf(brevix[2]);
    std::printf("platform %s, %d runs each, medians from the start until settled%s, resident "
                "memory then:\n",
        qPrintable(QGuiApplication::platformName()), runs,
        allSettled ? "" : " (SOME RUNS NEVER SETTLED)");
    std::printf("  empty Qt Widgets window      %8.1f ms  %6.1f MiB\n", e, MedianOf(emptyMem));
    std::printf("  Qt window with menus, toolbar, tabs and a text box  %8.1f ms  %6.1f MiB\n", y,
        MedianOf(yardMem));
    std::printf("  Brevix, default NotePad      %8.1f ms  %6.1f MiB   %.2fx that window  goal <= "
                "1.10x  %s\n",
        d, MedianOf(brevixMem[0]), d / y, benchtool::Verdict(d / y <= 1.1));
    std::printf("  Brevix, %5.1f MiB NotePad    %8.1f ms  %6.1f MiB   %.2fx the default NotePad  "
                "goal <= 1.50x  %s\n",
        bigMiB, b, MedianOf(brevixMem[1]), b / d, benchtool::Verdict(b / d <= 1.5));
    std::printf("  Brevix, %5.1f MiB NotePad    %8.1f ms  %6.1f MiB   %.2fx the default NotePad  "
                "goal <= 4.00x  %s\n",
        hugeMiB, h, MedianOf(brevixMem[2]), h / d, benchtool::Verdict(h / d <= 4.0));
    // Linear: each MiB costs the same, the start itself apart.
    std::printf("  beyond the default start: %.1f ms for %.0f MiB, %.1f ms for %.0f MiB: %.2f ms "
                "a MiB, then %.2f\n",
        b - d, bigMiB, h - d, hugeMiB, (b - d) / bigMiB, (h - d) / hugeMiB);
    std::printf("  floor of the load: a fresh buffer of the file's size read %.1f / %.1f ms, cat "
                "%.1f / %.1f ms (%.0f / %.0f MiB)\n",
        MedianOf(readBig), MedianOf(readHuge), MedianOf(catBig), MedianOf(catHuge), bigMiB,
        hugeMiB);
    const double memGoal = 1.3 * bigMiB + MedianOf(brevixMem[0]);
    std::printf("  memory with the %.1f MiB NotePad: %.1f MiB; 1.3 x the file + the default "
                "NotePad's = %.1f MiB (%s)\n",
        bigMiB, MedianOf(brevixMem[1]), memGoal,
        benchtool::Verdict(MedianOf(brevixMem[1]) <= memGoal));
    return 0;
}
