// Load and save of a NotePad of 64 sheets holding 16, 64 and 256 MiB of
// text, in one run: a save against copying the same file with cp and sync, a
// load against reading it (cat > /dev/null), and a load that decodes every
// sheet against reading it and QString::fromUtf8 of its bytes. Peak memory of
// a load is measured in a child process of its own.
//
//   bench_notepadio            run the benchmark
//   bench_notepadio MiB        one size only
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

    // --keep DIR leaves the written files in DIR, for profiling a load.
    const bool keep = args.size() == 3 && args[1] == u"--keep";
    // One size alone: bench_notepadio MiB.
    QList<int> sizes { 16, 64, 256 };
    if (args.size() == 2 && args[1].toInt() > 0)
        sizes = { args[1].toInt() };
    std::printf("medians of %d rounds, each figure next to its floor in the round\n", MinRuns);
    for (int mib : sizes) {
        QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/benchXXXXXX"));
        if (keep)
            dir.setAutoRemove(false);
        Store s;
        s.store.setProgramDir(dir.path());
        s.np.settings.numberOfSheets = 64;
        s.np.settings.numberOfBackups = 0;
        // mib/64 MiB of text per sheet: lines of words with a few accented letters.
        const QString line = QStringLiteral("Meeting notes: déjà vu, café at 10:30 -- call back ")
            + QStringLiteral("about the invoice #%1.\r\n");
        const qsizetype perSheet = (qsizetype(mib) << 20) / 64;
        QString sheet;
        for (int i = 0; sheet.size() < perSheet; ++i)
            sheet += line.arg(i, 6, 10, QLatin1Char('0'));
        sheet.truncate(perSheet);
        for (int i = 0; i < 64; ++i)
            s.np.sheets[size_t(i)].setText(sheet);

        const QString ini = s.store.notePadPath();
        // The first save makes the file; the ones measured replace it, as
        // every save but the very first does.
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
        const auto cat = [&] {
            return seconds([&] {
                QProcess::execute(QStringLiteral("/bin/sh"),
                    { QStringLiteral("-c"), QStringLiteral("cat '%1' > /dev/null").arg(ini) });
            });
        };
        std::vector<double> saveFloor, save, loadFloor, load, decodedFloor, decoded, savedFloor,
            saveLoaded;
        bool loaded = true;
        for (int round = 0; round < MinRuns; ++round) {
            saveFloor.push_back(cpAndSync());
            // The loader of the round before wrote the file: the program's
            // watch takes such a change in before the next save.
            s.store.takeOutsideChanges();
            save.push_back(seconds([&] { s.store.saveNotePad(); }));
            s.store.finishDeletions();

            // Load: checked and kept, nothing decoded.
            loadFloor.push_back(cat());
            Store loader;
            loader.store.setProgramDir(dir.path());
            QString path = ini;
            LoadOutcome outcome {};
            load.push_back(seconds([&] { outcome = loader.store.loadNotePad(path); }));
            loaded = loaded && outcome == LoadOutcome::Loaded;

            // Saving what was loaded and not read writes the file's own bytes.
            savedFloor.push_back(cpAndSync());
            saveLoaded.push_back(seconds([&] { loader.store.saveNotePad(); }));
            loader.store.finishDeletions();

            // Every sheet decoded, against reading the file and decoding it.
            const double read = cat();
            QByteArray bytes;
            {
                QFile f(ini);
                f.open(QIODevice::ReadOnly);
                bytes = f.readAll();
            }
            const double utf8 = seconds([&] {
                const QString all = QString::fromUtf8(bytes);
                Q_UNUSED(all)
            });
            decodedFloor.push_back(read + utf8);
            decoded.push_back(seconds([&] {
                Store full;
                full.store.setProgramDir(dir.path());
                QString p = ini;
                full.store.loadNotePad(p);
                for (const Sheet &sheet : full.np.sheets)
                    Q_UNUSED(sheet.text().size())
            }));
        }
        const auto ms = [](const std::vector<double> &v) { return MedianOf(v) * 1000; };
        std::printf("file: %.1f MiB, %d sheets, loaded: %s\n", double(size) / (1 << 20), 64,
            loaded ? "yes" : "NO");
        const QByteArray at = QByteArray::number(mib) + " MiB: ";
        Report((at + "save, every sheet decoded").constData(), ms(save), "cp + sync", ms(saveFloor),
            1.05);
        Report((at + "save, loaded, nothing decoded").constData(), ms(saveLoaded), "cp + sync",
            ms(savedFloor), 1.05);
        Report((at + "load, nothing decoded").constData(), ms(load), "cat > /dev/null",
            ms(loadFloor), 1.5);
        Report((at + "load, every sheet decoded").constData(), ms(decoded),
            "cat + QString::fromUtf8", ms(decodedFloor), 1.1);
        if (mib == 64) {
            const long peak = childPeakKiB({ QStringLiteral("--load"), ini });
            const long idle = childPeakKiB({ QStringLiteral("--idle") });
            std::printf("peak memory of a load: %.1f MiB = %.2f x the file; "
                        "an empty process of the same program: %.1f MiB\n",
                peak / 1024.0, peak * 1024.0 / double(size), idle / 1024.0);
        }
        std::fflush(stdout);
    }
    return 0;
}
