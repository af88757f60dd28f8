// Opening the statistics window on a 64 MiB NotePad: the counting the user
// waits for under the hourglass, against the limit of a few hundred ms.
#include "texttools/statisticswindow.h"
#include "benchfakes.h"
#include "benchtool.h"
#include "notepad/notepad.h"
#include "notepad/storage.h"
#include "platform/clock.h"
#include "platform/qtplatform.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace brevix;
using namespace benchtool;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray text = benchtool::NeedleText("needle ", 4096, 11);
    NotePad np;
    np.settings.numberOfSheets = MaxSheets;
    const qsizetype perSheet = text.size() / MaxSheets;
    for (int i = 0; i < MaxSheets; ++i)
        np.sheets[size_t(i)].setText(QString::fromLatin1(text.mid(i * perSheet, perSheet)));
    std::printf("NotePad of %.1f MiB\n", text.size() / 1048576.0);

    NoPrompter prompter;
    SystemClock clock;
    QtScreen screen;
    QtClipboard clipboard;
    NotePadStore store(np, prompter, clock, screen);
    store.setProgramDir(dir.path());
    StatisticsWindow window(np, store, clipboard);
    window.show();
    const double ours = benchtool::Median(5, [&] { window.activate(); });
    benchtool::ReportLimit("Statistics window, 64 MiB", ours, "ms", 300);
    return 0;
}
