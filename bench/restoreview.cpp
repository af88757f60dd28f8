// The restore dialog with a 64 MiB newest backup: how long until it is on
// screen (against a 3 KB backup), until the backup has been read, until the
// file view holds the whole text, and the longest time the window went
// without handling its events meanwhile. The same for a backup whose text is
// one long line.
//
//   bench_restoreview [MiB of the long line, 4 by default]
#include "backups/restoredialog.h"
#include "benchfakes.h"
#include "benchtool.h"
#include "notepad/storage.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/shell.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

using namespace brevix;
using namespace benchtool;

namespace
{
struct Figures {
    double appeared = 0; // from show() until the window is on screen, events handled
    double read = 0; // until the backup has been read
    double viewWhole = 0; // from choosing the file view until it holds the whole text
    double worstGap = 0; // the longest time without handling events meanwhile
};

Figures measure(const QByteArray &bytes)
{
    QTemporaryDir dir;
    NotePad np;
    NoPrompter prompter;
    SystemClock clock;
    FixedScreen screen;
    NoBeeper beeper;
    NotePadStore store(np, prompter, clock, screen);
    store.setProgramDir(dir.path());
    QFile file(NotePadStore::backupPath(np.session.appDir, 0));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the backup");
    file.close();

    Figures f;
    RestoreDialog dialog(np, store, prompter, beeper);
    QElapsedTimer total;
    total.start();
    // On screen: shown and exposed; what it reads afterwards is not counted.
    dialog.show();
    while (!(dialog.windowHandle() && dialog.windowHandle()->isExposed()))
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    f.appeared = total.nsecsElapsed() / 1e6;
    QElapsedTimer gap;
    gap.start();
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        f.worstGap = std::max(f.worstGap, gap.nsecsElapsed() / 1e6);
        gap.restart();
    });
    probe.start();
    while (dialog.readingBackup())
        QApplication::processEvents(QEventLoop::AllEvents);
    f.read = total.nsecsElapsed() / 1e6;
    // The list view painted first, as the user sees it before switching.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    total.restart();
    gap.restart();
    dialog.findChild<QRadioButton *>(QStringLiteral("optFile"))->setChecked(true);
    while (dialog.fileViewFilling())
        QApplication::processEvents(QEventLoop::AllEvents);
    probe.stop();
    f.worstGap = std::max(f.worstGap, gap.nsecsElapsed() / 1e6);
    f.viewWhole = total.nsecsElapsed() / 1e6;
    return f;
}

Figures medianOf(const QByteArray &bytes)
{
    std::vector<double> appeared, read, whole, gap;
    for (int run = 0; run < MinRuns; ++run) {
        const Figures f = measure(bytes);
        appeared.push_back(f.appeared);
        read.push_back(f.read);
        whole.push_back(f.viewWhole);
        gap.push_back(f.worstGap);
    }
    return { MedianOf(appeared), MedianOf(read), MedianOf(whole), MedianOf(gap) };
}

void print(const char *what, const QByteArray &bytes, const Figures &f, const Figures &small)
{
    std::printf("%-28s %6.1f MiB  on screen %5.0f ms  read %6.0f ms  file view whole %6.0f ms"
                "  longest freeze %5.0f ms\n",
        what, bytes.size() / 1048576.0, f.appeared, f.read, f.viewWhole, f.worstGap);
    // At once: within one frame (60 Hz) of the dialog with a 3 KB backup.
    ReportLimit((QByteArray(what) + ": on screen").constData(), f.appeared, "ms",
        small.appeared + 1000.0 / 60);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int longLine = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    const QByteArray smallBackup = NeedleText("Text=\r\n", 4096, 1).left(3000);
    const QByteArray lines = NeedleText("Text=\r\n", 4096, 1);
    const QByteArray line(qsizetype(longLine) << 20, 'x');
    const Figures small = medianOf(smallBackup);
    std::printf("medians of %d runs\n", MinRuns);
    print("3 KB backup", smallBackup, small, small);
    const Figures ofLines = medianOf(lines);
    print("64 MiB of 61-character lines", lines, ofLines, small);
    ReportLimit("64 MiB of lines: longest freeze", ofLines.worstGap, "ms", 250);
    const Figures ofLine = medianOf(line);
    print("one long line", line, ofLine, small);
    ReportLimit("one long line: longest freeze", ofLine.worstGap, "ms", 250);
    return 0;
}
