// Load and save of a NotePad of 64 sheets holding 64 MiB of text, each against
// copying the same file with cp, in one run. Peak memory of a load is measured
// in a child process of its own.
//
//   bench_notepadio            run the benchmark
//   bench_notepadio --load F   (child) load F and exit
//   bench_notepadio --keep X   run it and keep the written file
#include "benchfakes.h"
#include "benchtool.h"
#include "notepad/storage.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace brevix;
using namespace benchtool;

namespace
{

struct Store {
    NotePad np;
    NoPrompter prompter { true };
    SystemClock clock;
    FixedScreen screen;
    NotePadStore store { np, prompter, clock, screen };
};

double seconds(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

double runTimed(const QString &program, const QStringList &args)
{
    return seconds([&] { QProcess::execute(program, args); });
}

// Peak resident memory (KiB) of a child that runs this program with args.
long childPeakKiB(const QStringList &args)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), args);
    child.waitForFinished(-1);
    return child.readAllStandardOutput().trimmed().toLong();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"--load") {
        Store s;
        s.store.setProgramDir(QFileInfo(args[2]).absolutePath());
        QString path = args[2];
        const bool loaded = s.store.loadNotePad(path) == LoadOutcome::Loaded;
        std::printf("%ld\n", benchtool::StatusKiB("VmHWM:"));
        return loaded ? 0 : 1;
    }
    if (args.size() == 2 && args[1] == u"--idle") {
        Store s;
        std::printf("%ld\n", benchtool::StatusKiB("VmHWM:"));
        return 0;
    }

    // --keep DIR leaves the written file in DIR, for profiling a load.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/benchXXXXXX"));
    if (args.size() == 3 && args[1] == u"--keep")
        dir.setAutoRemove(false);
    Store s;
    s.store.setProgramDir(dir.path());
    s.np.settings.numberOfSheets = 64;
    s.np.settings.numberOfBackups = 0;
    // 1 MiB of text per sheet: lines of words with a few accented letters.
    const QString line = QStringLiteral("Meeting notes: déjà vu, café at 10:30 -- call back ")
        + QStringLiteral("about the invoice #%1.\r\n");
    QString sheet;
    for (int i = 0; sheet.size() < (1 << 20); ++i)
        sheet += line.arg(i, 6, 10, QLatin1Char('0'));
    sheet.truncate(1 << 20);
    for (int i = 0; i < 64; ++i)
        s.np.sheets[size_t(i)].setText(sheet);

    const QString ini = s.store.notePadPath();
    // The first save makes the file; the one measured replaces it, as every
    // save but the very first does.
    s.store.saveNotePad();
    s.store.finishDeletions();
    const qint64 size = QFileInfo(ini).size();
    const QString copy = dir.path() + QStringLiteral("/copy.ini");
    const auto cpAndSync = [&] {
        QFile::remove(copy);
        return seconds([&] {
            QProcess::execute(QStringLiteral("cp"), { ini, copy });
            QProcess::execute(QStringLiteral("sync"), { copy });
        });
    };
    const auto cpAlone = [&] {
        QFile::remove(copy);
        return runTimed(QStringLiteral("cp"), { ini, copy });
    };
    // Each figure is next to its yardstick, measured right before it, as the
    // disk's speed drifts.
    const double cpSync = cpAndSync();
    const double save = seconds([&] { s.store.saveNotePad(); });
    const double cp = cpAlone();
    s.store.finishDeletions();

    // Load: checked and kept, nothing decoded; then every sheet decoded.
    const double cpAgain = cpAlone();
    Store loader;
    loader.store.setProgramDir(dir.path());
    QString path = ini;
    LoadOutcome outcome {};
    const double load = seconds([&] { outcome = loader.store.loadNotePad(path); });

    // Saving what was loaded and not read writes the file's own bytes.
    const double cpSync2 = cpAndSync();
    const double saveLoaded = seconds([&] { loader.store.saveNotePad(); });
    loader.store.finishDeletions();

    QByteArray bytes;
    {
        QFile f(ini);
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
    }
    double floor = 1e300, loadDecoded = 1e300;
    for (int round = 0; round < 3; ++round) {
        floor = std::min(floor, seconds([&] {
            const QString all = QString::fromUtf8(bytes);
            Q_UNUSED(all)
        }));
        loadDecoded = std::min(loadDecoded, seconds([&] {
            Store full;
            full.store.setProgramDir(dir.path());
            QString p = ini;
            full.store.loadNotePad(p);
            for (const Sheet &sheet : full.np.sheets)
                Q_UNUSED(sheet.text().size())
        }));
    }

    const long peak = childPeakKiB({ QStringLiteral("--load"), ini });
    const long idle = childPeakKiB({ QStringLiteral("--idle") });

    std::printf("file: %.1f MiB, %d sheets, loaded: %s\n", double(size) / (1 << 20), 64,
        outcome == LoadOutcome::Loaded ? "yes" : "NO");
    std::printf("save, every sheet decoded   %.3f s   cp+sync %.3f s   ratio %.2f (goal <= 1.05)"
                "   cp %.3f s   ratio %.2f\n",
        save, cpSync, save / cpSync, cp, save / cp);
    std::printf("save, nothing decoded       %.3f s   cp+sync %.3f s   ratio %.2f (goal <= 1.05)\n",
        saveLoaded, cpSync2, saveLoaded / cpSync2);
    std::printf("load, nothing decoded       %.3f s   cp %.3f s   ratio %.2f\n", load, cpAgain,
        load / cpAgain);
    std::printf("load, every sheet decoded   %.3f s   QString::fromUtf8 of the file %.3f s   ratio "
                "%.2f (goal <= 1.1)\n",
        loadDecoded, floor, loadDecoded / floor);
    std::printf("peak memory of a load: %.1f MiB = %.2f x the file; "
                "an empty process of the same program: %.1f MiB\n",
        peak / 1024.0, peak * 1024.0 / double(size), idle / 1024.0);
    return 0;
}
