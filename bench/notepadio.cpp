// Load and save of a NotePad of 64 sheets holding 16, 64 and 256 MiB of
// text, in one run, each figure next to its floor in the same round:
//
// - a save, from its start until the process has settled (under 2 % of a
//   core for 2 s: the files it gave up are freed on a thread of its own),
//   with every sheet decoded, and after a start (loaded, nothing decoded, in
//   a process of its own), against cp + sync of the file onto a new name
//   while the last copy stays (a save keeps the old file until the new one
//   is whole); beside it cp + sync over the last copy and onto a fresh name;
// - a load, nothing decoded, against reading the file into a fresh buffer of
//   its size (what any reader of a whole file pays: the kernel supplies the
//   buffer's pages), beside cat > /dev/null;
// - a load that decodes every sheet, against that reading and
//   QString::fromUtf8 of its bytes.
//
// Peak memory of a load is measured in a child process of its own. The issue
// measured a save of 256 MiB, the change to settled, at 3.69x cp + sync.
//
//   bench_notepadio            run the benchmark
//   bench_notepadio MiB        one size only
//   bench_notepadio --load F   (child) load F and exit
//   bench_notepadio --save-loaded F   (child) load F, save it, print the save's ms
//   bench_notepadio --keep X   run it and keep the written file
#include "benchfakes.h"
#include "benchtool.h"
#include "notepad/storage.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "settle.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/mman.h>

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

// Reads the file into a fresh buffer of its size (pages the system supplies
// anew, as a new process gets them; not memory this one used before and
// still holds); the buffer is given back.
double freshBufferRead(const QString &path)
{
    return seconds([&] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const auto size = size_t(f.size());
        void *buffer
            = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (buffer == MAP_FAILED)
            return;
        for (qint64 done = 0; done < qint64(size);) {
            const qint64 n = f.read(static_cast<char *>(buffer) + done, qint64(size) - done);
            if (n <= 0)
                break;
            done += n;
        }
        ::munmap(buffer, size);
    });
}

// A save from its start until this process has settled: the seconds to the
// end of its last busy moment.
double saveSettled(NotePadStore &store)
{
    QElapsedTimer t;
    t.start();
    const double cpu = SelfCpuMs();
    store.saveNotePad();
    const Settling s = WaitSelfSettled(t, cpu, 60000);
    if (!s.settled)
        std::printf("a save did not settle in 60 s\n");
    return s.atMs / 1000.0;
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
    if (args.size() == 3 && args[1] == u"--save-loaded") {
        // As after a start: loaded, nothing decoded, then saved.
        Store s;
        s.store.setProgramDir(QFileInfo(args[2]).absolutePath());
        QString path = args[2];
        if (s.store.loadNotePad(path) != LoadOutcome::Loaded)
            return 1;
        std::printf("%.3f\n", saveSettled(s.store) * 1000);
        return 0;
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
        // The floors of a save: cp + sync of the file onto a new name while the
        // last copy stays, as a save keeps the old file until the new one is
        // whole (the last copy goes afterwards, untimed); and beside it, cp +
        // sync over the last copy (which frees its pages first, for the new
        // one to take) and onto a fresh name.
        int copies = 0;
        QString lastCopy;
        const auto cp = [&](const QString &to) {
            return seconds([&] {
                QProcess::execute(QStringLiteral("cp"), { ini, to });
                QProcess::execute(QStringLiteral("sync"), { to });
            });
        };
        const auto cpBeside = [&] {
            const QString next = dir.path() + QStringLiteral("/copy%1.ini").arg(++copies);
            const double s = cp(next);
            if (!lastCopy.isEmpty())
                QFile::remove(lastCopy);
            lastCopy = next;
            return s;
        };
        const auto cpOver = [&] {
            if (lastCopy.isEmpty())
                cpBeside();
            return cp(lastCopy);
        };
        const auto cpFresh = [&] {
            if (!lastCopy.isEmpty())
                QFile::remove(lastCopy);
            return cp(lastCopy);
        };
        // A save after a start, loaded and nothing decoded, in a process of
        // its own, on a copy of the file in a folder of its own.
        QTemporaryDir loadedDir(QDir::currentPath() + QStringLiteral("/benchXXXXXX"));
        const QString loadedIni = loadedDir.filePath(QStringLiteral("Brevix.ini"));
        const auto saveAfterStart = [&] {
            QFile::remove(loadedIni);
            QFile::copy(ini, loadedIni);
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--save-loaded"), loadedIni });
            child.waitForFinished(-1);
            return child.readAllStandardOutput().trimmed().toDouble() / 1000.0;
        };
        const auto cat = [&] {
            return seconds([&] {
                QProcess::execute(QStringLiteral("/bin/sh"),
                    { QStringLiteral("-c"), QStringLiteral("cat '%1' > /dev/null").arg(ini) });
            });
        };
        std::vector<double> saveFloor, saveOver, saveFresh, save, loadFloor, loadCat, load,
            decodedFloor, decoded, savedFloor, saveLoaded;
        bool loaded = true;
        for (int round = 0; round < MinRuns; ++round) {
            saveOver.push_back(cpOver());
            saveFresh.push_back(cpFresh());
            saveFloor.push_back(cpBeside());
            // The loader of the round before wrote the file: the program's
            // watch takes such a change in before the next save.
            s.store.takeOutsideChanges();
            save.push_back(saveSettled(s.store));

            // Load: checked and kept, nothing decoded.
            loadCat.push_back(cat());
            loadFloor.push_back(freshBufferRead(ini));
            Store loader;
            loader.store.setProgramDir(dir.path());
            QString path = ini;
            LoadOutcome outcome {};
            load.push_back(seconds([&] { outcome = loader.store.loadNotePad(path); }));
            loaded = loaded && outcome == LoadOutcome::Loaded;

            // Saving what was loaded and not read writes the file's own bytes.
            savedFloor.push_back(cpBeside());
            saveLoaded.push_back(saveAfterStart());

            // Every sheet decoded, against reading the file and decoding it.
            const double read = freshBufferRead(ini);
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
        Report((at + "save to settled, sheets decoded").constData(), ms(save),
            "cp + sync beside the old", ms(saveFloor), 1.1);
        Report((at + "save to settled, after a start").constData(), ms(saveLoaded),
            "cp + sync beside the old", ms(savedFloor), 1.1);
        std::printf("  cp + sync over the last copy: %.1f ms, onto a fresh name: %.1f ms\n",
            ms(saveOver), ms(saveFresh));
        Report((at + "load, nothing decoded").constData(), ms(load), "read into a fresh buffer",
            ms(loadFloor), 1.5);
        std::printf("  cat > /dev/null: %.1f ms\n", ms(loadCat));
        Report((at + "load, every sheet decoded").constData(), ms(decoded),
            "fresh buffer + fromUtf8", ms(decodedFloor), 1.1);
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
