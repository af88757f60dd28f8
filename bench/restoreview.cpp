// Opening a 64 MiB backup in the restore dialog's file view: how long until
// the view starts to show it, until it holds the whole text, and the longest
// time the window went without handling its events meanwhile. The same for a
// backup whose text is one long line.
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

using namespace brevix;
using namespace benchtool;

namespace
{
void measure(const char *what, const QByteArray &bytes)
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

    RestoreDialog dialog(np, store, prompter, beeper);
    dialog.show();
    QElapsedTimer listing;
    listing.start();
    dialog.refresh();
    const double listed = listing.nsecsElapsed() / 1e6;
    // The list view painted first, as the user sees it before switching.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QElapsedTimer total;
    total.start();
    dialog.findChild<QRadioButton *>(QStringLiteral("optFile"))->setChecked(true);
    const double viewShown = total.nsecsElapsed() / 1e6;
    double worstGap = viewShown;
    QElapsedTimer gap;
    gap.start();
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        worstGap = std::max(worstGap, gap.nsecsElapsed() / 1e6);
        gap.restart();
    });
    probe.start();
    while (dialog.fileViewFilling())
        QApplication::processEvents(QEventLoop::AllEvents);
    probe.stop();
    worstGap = std::max(worstGap, gap.nsecsElapsed() / 1e6);
    std::printf("%-28s %6.1f MiB  listed and read %5.0f ms  view shown %6.0f ms  whole %6.0f ms"
                "  longest freeze %5.0f ms\n",
        what, bytes.size() / 1048576.0, listed, viewShown, total.nsecsElapsed() / 1e6, worstGap);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int longLine = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    measure("64 MiB of 61-character lines", benchtool::NeedleText("Text=\r\n", 4096, 1));
    measure("one long line", QByteArray(qsizetype(longLine) << 20, 'x'));
    return 0;
}
