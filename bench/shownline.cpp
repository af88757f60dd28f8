// A sheet of one long line shown in its box, as the user feels it: Brevix
// started on a NotePad whose current sheet is one line of x's, in the
// word-wrapping box and in the scrolling one, watched from outside until it
// settles (its processor time, every thread's, under 2 % of a core for 2 s):
//
// - at rest with a 1 MiB and a 4 MiB line shown (the window active, the
//   caret blinking): its share of a core, goal at most 0.1 %;
// - a 16 MiB line, from the start of the process until settled, goal at
//   most 1 s, the box holding the whole line; and a letter typed into it,
//   until settled again.
//
// Measured by the issue on this machine, side by side (the peers are not
// installed here): at rest with a 1 MiB line shown, Kate 22.12 took 1.0 % of
// a core and Brevix 5.3 %; with 4 MiB Brevix 21 %; a 16 MiB line start to
// settled, Kate 0.65 s (read-only, its lines split), FeatherPad 1.3.5 6.3 s,
// Brevix never settled in 210 s (195 s of processor time).
//
// Run it on a display: xvfb-run -a bench_shownline [--once] [rest seconds]
// [--only WORDS], WORDS a part of the figures' names.

#include "app/runbrevix.h"
#include "benchtool.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/sheets.h"
#include "settle.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace brevix;
using namespace benchtool;

namespace
{

// kind: "default", "wrap" or "scroll" (the line in the current sheet, in that box).
int writeNotePad(const QString &dir, const QString &kind, int kib)
{
    return WriteNotePad(dir, [&](NotePad &np) {
        if (kind != QLatin1String("default")) {
            np.sheets[0].setText(QString(qsizetype(kib) << 10, u'x'));
            np.sheets[0].look.scrollBarX = kind == QLatin1String("scroll") ? 1 : 0;
        }
    });
}

void copyShippedFiles(const QString &dir)
{
    const QString data = QCoreApplication::applicationDirPath() + QStringLiteral("/../run/");
    for (const char *f : { "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
        QFile::copy(data + QLatin1String(f), dir + QLatin1Char('/') + QLatin1String(f));
}

void prepare(const QTemporaryDir &dir, const QString &kind, int kib)
{
    copyShippedFiles(dir.path());
    QProcess::execute(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--write"), dir.path(), kind, QString::number(kib) });
}

int runChild(QApplication &app, const QString &dir)
{
    StartupHooks hooks;
    hooks.programDir = dir;
    hooks.firstShown = [](MainWindow &w) {
        static ChildCommands commands;
        // Once the sheet is in its box: how much of it the box holds.
        static QMetaObject::Connection loaded;
        loaded = QObject::connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&w] {
                if (!w.sheets().boxLoaded())
                    return;
                QObject::disconnect(loaded);
                const SheetBox *box = w.sheets().currentBox();
                std::printf("loaded %d %s\n", box->document()->characterCount() - 1,
                    box->isReadOnly() ? "read-only" : "editable");
                std::fflush(stdout);
            });
    };
    return RunBrevix(app, { app.arguments().value(0) }, hooks);
}

struct Run {
    Settling start; // from the start of the process
    Settling typed; // from a letter typed, when asked for
    double restShare = -1; // per cent of a core, when asked for
    QByteArray loaded; // what the child said of its box
};

Run runOnce(const QTemporaryDir &dir, double limitMs, bool type, int restSeconds)
{
    QFile::remove(dir.filePath(QStringLiteral("Brevix.lock")));
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    CpuProbe probe;
    probe.setUp(p);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), dir.path() });
    p.waitForStarted(10000);
    Run r;
    r.start = WaitChildSettled(probe, p.processId(), t, 0, limitMs);
    QByteArray out = p.readAllStandardOutput();
    if (r.start.settled) {
        if (!out.contains("loaded"))
            AskChild(p, "", "loaded", &out, 5000);
        const qsizetype at = out.indexOf("loaded ");
        r.loaded = out.mid(at + 7, out.indexOf('\n', at) - at - 7);
    }
    if (restSeconds > 0)
        r.restShare = ChildRestShare(probe, p.processId(), restSeconds);
    if (type && r.start.settled) {
        const double cpu = probe.cpuMs(p.processId());
        QElapsedTimer k;
        k.start();
        AskChild(p, "key", "typed");
        r.typed = WaitChildSettled(probe, p.processId(), k, cpu, limitMs);
    }
    p.kill();
    p.waitForFinished(10000);
    return r;
}

void printSettling(const char *what, const Settling &s, double limitMs, double goalMs)
{
    if (!s.settled) {
        std::printf("%-48s not settled in %.0f s (%.0f ms of processor time)  goal <= %.0f ms  "
                    "NOT MET\n",
            what, limitMs / 1000, s.cpuMs, goalMs);
    } else {
        std::printf("%-48s %9.1f ms to settled (%.0f ms of processor time)  goal <= %.0f ms  %s\n",
            what, s.atMs, s.cpuMs, goalMs, Verdict(s.atMs <= goalMs));
    }
    std::fflush(stdout);
}

Settling medianSettling(const std::vector<Settling> &runs)
{
    std::vector<double> at, cpu;
    for (const Settling &s : runs) {
        if (!s.settled)
            return s;
        at.push_back(s.atMs);
        cpu.push_back(s.cpuMs);
    }
    return { true, MedianOf(at), MedianOf(cpu) };
}

} // namespace

int main(int argc, char **argv)
{
    AnswerCpuProbes();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--write"))
        return writeNotePad(args.value(2), args.value(3), args.value(4).toInt());
    if (args.value(1) == QLatin1String("--child"))
        return runChild(app, args.value(2));

    const int runs = args.contains(QLatin1String("--once")) ? 1 : MinRuns;
    int restSeconds = 20;
    for (const QString &a : args.mid(1))
        if (a.toInt() > 0)
            restSeconds = a.toInt();
    // --only WORDS: the figures whose names hold them.
    const qsizetype onlyAt = args.indexOf(QLatin1String("--only"));
    const QString only = onlyAt > 0 ? args.value(onlyAt + 1) : QString();
    const auto wanted = [&only](const QByteArray &what) {
        return only.isEmpty() || QString::fromLatin1(what).contains(only);
    };
    std::printf("platform %s; medians of %d runs; rest over %d s (median of 5 windows)\n",
        qPrintable(QGuiApplication::platformName()), runs, restSeconds);

    // The default NotePad, for comparison.
    if (wanted("default NotePad")) {
        QTemporaryDir dir;
        prepare(dir, QStringLiteral("default"), 0);
        const Run r = runOnce(dir, 60000, false, restSeconds);
        printSettling("default NotePad, start", r.start, 60000, 1000);
        ReportLimit("default NotePad, at rest", r.restShare, "% of a core", 0.1);
    }

    struct Rest {
        const char *what;
        const char *kind;
        int kib;
    };
    const Rest rests[] = {
        { "1 MiB line shown, word wrap", "wrap", 1024 },
        { "1 MiB line shown, scroll bars", "scroll", 1024 },
        { "4 MiB line shown, word wrap", "wrap", 4096 },
        { "4 MiB line shown, scroll bars", "scroll", 4096 },
    };
    for (const Rest &c : rests) {
        if (!wanted(c.what))
            continue;
        QTemporaryDir dir;
        prepare(dir, QString::fromLatin1(c.kind), c.kib);
        const double limit = 60000;
        const Run r = runOnce(dir, limit, false, restSeconds);
        printSettling((QByteArray(c.what) + ", start").constData(), r.start, limit, 1000);
        ReportLimit(
            (QByteArray(c.what) + ", at rest").constData(), r.restShare, "% of a core", 0.1);
    }

    for (const char *kind : { "wrap", "scroll" }) {
        const QByteArray box = kind == QByteArrayView("wrap") ? "word wrap" : "scroll bars";
        if (!wanted("16 MiB line, " + box))
            continue;
        QTemporaryDir dir;
        prepare(dir, QString::fromLatin1(kind), 16 << 10);
        const double limit = 120000;
        std::vector<Settling> starts, typed;
        QByteArray loaded;
        for (int i = 0; i < runs; ++i) {
            const Run r = runOnce(dir, limit, true, 0);
            starts.push_back(r.start);
            typed.push_back(r.typed);
            loaded = r.loaded;
            if (!r.start.settled)
                break; // one run tells a hang
        }
        printSettling(
            ("16 MiB line, " + box + ", start").constData(), medianSettling(starts), limit, 1000);
        std::printf("  the box held %s characters (the line has %d)\n",
            loaded.isEmpty() ? "?" : loaded.constData(), 16 << 20);
        if (starts.back().settled)
            printSettling(("16 MiB line, " + box + ", a letter typed").constData(),
                medianSettling(typed), limit, 100);
    }
    return 0;
}
