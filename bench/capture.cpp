// Taking texts from the clipboard into the history, Brevix hidden in the
// tray, another program (xclip) offering them:
//
// - a 1 MiB line, a 16 MiB line and 16 MiB of ordinary lines, the history
//   without a maximum length: Brevix's processor time from the copy until it
//   has settled (under 2 % of a core for 2 s), every thread's, ended ones too
//   (the process's own clock), against the processor time of one reading of
//   the same text by `xclip -o > /dev/null`. Goal: at most 3x (best peer
//   measured elsewhere: 791 ms for the 16 MiB line, 4.3x).
// - a 1 GiB text, the history keeping its last 65,535 characters: the most
//   memory Brevix takes while it reads it, against the history's maximum
//   (65,535 characters are 128 KiB), and how long until it has settled,
//   against the time `xclip -o > /dev/null` needs to read it all. Goals: at
//   most 8x the history's maximum more than a copy of one short line takes,
//   at most 1.5x the reading. Never a full
//   read of the text: Brevix passes over what it cannot keep. The memory it
//   holds after settling is printed too (what it gave back).
//
// Run it on a display with a notification area: xvfb-run -a bench_capture
// (trayer, where installed, gives the display one). --once measures each
// figure once; --no-huge leaves the 1 GiB text out.

#include "app/runbrevix.h"
#include "benchtool.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/shutdown.h"
#include "notepad/notepadfile.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brevix;

namespace
{

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double ProcessCpuNow()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A program run to its end: its wall time and its processor time (user and
// system, from the kernel's account of the child), in milliseconds.
struct Run {
    double wallMs = -1;
    double cpuMs = -1;
};

Run RunTool(const QByteArray &command)
{
    QElapsedTimer t;
    t.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", command.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage {};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid)
        return {};
    const auto ms
        = [](const timeval &v) { return double(v.tv_sec) * 1e3 + double(v.tv_usec) / 1e3; };
    return { t.nsecsElapsed() / 1e6, ms(usage.ru_utime) + ms(usage.ru_stime) };
}

// A "VmXxx:" line of a process's status, in KiB.
long StatusKiB(qint64 pid, const char *key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Brevix started hidden in a folder of its own, told apart by its answers
// to "cpu" on its standard input.
class Child
{
public:
    explicit Child(const QString &dir)
    {
        QFile::remove(dir + QStringLiteral("/Brevix.lock"));
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), dir });
        QByteArray out;
        while (!out.contains("shown")) {
            if (!m_p.waitForReadyRead(60000))
                return;
            out += m_p.readLine();
        }
        m_ok = true;
    }
    ~Child()
    {
        m_p.kill();
        m_p.waitForFinished(10000);
    }
    bool ok() const { return m_ok; }
    // Ends it as the desktop does, which saves; the history's length then.
    qsizetype savedHistoryLength(const QString &dir)
    {
        if (ask("save") < 0)
            return -1;
        QFile f(dir + QStringLiteral("/Brevix.ini"));
        NotePadDocument np;
        if (!f.open(QIODevice::ReadOnly) || !ReadNotePad(np, f.readAll()).ok)
            return -1;
        return np.sheets[0].textLength();
    }
    qint64 pid() const { return m_p.processId(); }
    // Its processor time so far, every thread's, ended ones too.
    double cpuMs() { return ask("cpu"); }
    // A line to it, and its answer.
    double ask(const char *what)
    {
        m_p.write(what);
        m_p.write("\n");
        QByteArray line;
        while (!line.endsWith('\n'))
            if (m_p.waitForReadyRead(10000))
                line += m_p.readLine();
            else
                return -1;
        return line.trimmed().toDouble();
    }
    // Waits until it has been still for two seconds, at most `limitS`
    // seconds; the milliseconds from `since` to the start of that stillness,
    // -1 when it never settled.
    double settle(const QElapsedTimer &since, int limitS)
    {
        double last = cpuMs();
        int still = 0;
        double stillSince = -1;
        while (since.elapsed() < limitS * 1000) {
            waitMs(250);
            const double now = cpuMs();
            if (now - last < 5) {
                if (still++ == 0)
                    stillSince = since.nsecsElapsed() / 1e6 - 250;
            } else {
                still = 0;
            }
            last = now;
            if (still >= 8)
                return stillSince;
        }
        return -1;
    }

private:
    QProcess m_p;
    bool m_ok = false;
};

// xclip takes the clipboard with the file and serves it in the background.
void Offer(const QString &file)
{
    RunTool("xclip -selection clipboard -i '" + QFile::encodeName(file) + "' > /dev/null 2>&1");
}

QString FreshDir(QTemporaryDir &dir, int maxLength)
{
    const QString data = QCoreApplication::applicationDirPath() + QStringLiteral("/../run/");
    for (const char *f : { "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
        QFile::copy(data + QLatin1String(f), dir.filePath(QLatin1String(f)));
    benchtool::WriteNotePad(dir.path(), [&](NotePad &np) {
        np.clipHistory.tab = 1;
        np.clipHistory.bottom = true;
        np.clipHistory.sound = false;
        np.clipHistory.maxLength = maxLength;
    });
    return dir.path();
}

int RunChild(QApplication &app, const QString &dir)
{
    StartupHooks hooks;
    hooks.programDir = dir;
    MainWindow *window = nullptr;
    hooks.firstShown = [&window](MainWindow &w) {
        window = &w;
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
    };
    // "cpu": its processor time so far; "save": it saves, as for the end of
    // the desktop's session.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input, &window] {
        char buffer[64];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        if (QByteArray(buffer, n).startsWith("save") && window)
            window->shutdown().saveForSession();
        std::printf("%.3f\n", ProcessCpuNow());
        std::fflush(stdout);
    });
    return RunBrevix(app, { app.arguments().value(0), QStringLiteral("/M") }, hooks);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--child"))
        return RunChild(app, args.value(2));
    const int runs = args.contains(QLatin1String("--once")) ? 1 : benchtool::MinRuns;

    QProcess tray;
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (!trayer.isEmpty()) {
        tray.start(trayer, { QStringLiteral("--expand"), QStringLiteral("false") });
        waitMs(1000);
    }
    std::printf("platform %s, %s; medians of %d runs\n",
        qPrintable(QGuiApplication::platformName()),
        trayer.isEmpty() ? "no notification area" : "trayer's notification area", runs);

    QTemporaryDir texts;
    const QString file = texts.filePath(QStringLiteral("offer"));
    const QString startText = texts.filePath(QStringLiteral("start"));
    benchtool::Write(startText, "on the clipboard at the start");
    QByteArray lines;
    while (lines.size() < (16 << 20))
        lines += QByteArray(80, 'x') + '\n';
    struct Text {
        const char *what;
        QByteArray bytes;
    };
    const Text offers[] = {
        { "taking a 1 MiB line, CPU", QByteArray(1 << 20, 'x') },
        { "taking a 16 MiB line, CPU", QByteArray(16 << 20, 'x') },
        { "taking 16 MiB of lines, CPU", lines },
    };
    for (const Text &t : offers) {
        benchtool::Write(file, t.bytes);
        std::vector<double> ours, floor;
        bool settled = true;
        // Each line end goes into the sheet as CR LF.
        const qsizetype expected = t.bytes.size() + t.bytes.count('\n');
        bool whole = true;
        for (int run = 0; run < runs && settled; ++run) {
            Offer(file);
            floor.push_back(RunTool("xclip -selection clipboard -o > /dev/null").cpuMs);
            // The text on the clipboard at the start is never taken, nor the
            // same text copied again: another one is there then.
            Offer(startText);
            QTemporaryDir dir;
            Child child(FreshDir(dir, 0));
            if (!child.ok())
                return 1;
            QElapsedTimer idle;
            idle.start();
            child.settle(idle, 60); // past the start and the first activation
            const double before = child.cpuMs();
            Offer(file);
            QElapsedTimer since;
            since.start();
            settled = child.settle(since, 120) >= 0;
            ours.push_back(child.cpuMs() - before);
            whole = whole && child.savedHistoryLength(dir.path()) == expected;
        }
        if (!settled || !whole) {
            std::printf("%-44s %s, %.1f ms of processor time  NOT MET\n", t.what,
                settled ? "the text did not reach the history whole" : "still busy after 120 s",
                ours.back());
            continue;
        }
        benchtool::Report(t.what, benchtool::MedianOf(ours), "xclip -o > /dev/null, CPU",
            benchtool::MedianOf(floor), 3.0);
    }

    if (!args.contains(QLatin1String("--no-huge"))) {
        // 1 GiB of lines, the history keeping its last 65,535 characters.
        {
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            const QByteArray block = QByteArray(1023, 'y') + '\n';
            for (int i = 0; i < (1 << 20); ++i)
                f.write(block);
        }
        // The same for a copy of one line: what any copy costs.
        const QString small = texts.filePath(QStringLiteral("small"));
        benchtool::Write(small, QByteArray(1023, 'y') + '\n');
        std::vector<double> peaks, kept, times, floor, cpu, smallPeaks;
        bool settled = true, tail = true;
        for (int run = 0; run < runs && settled; ++run) {
            Offer(file);
            floor.push_back(RunTool("xclip -selection clipboard -o > /dev/null").wallMs);
            for (const QString &offered : { small, file }) {
                Offer(startText);
                QTemporaryDir dir;
                Child child(FreshDir(dir, 65535));
                if (!child.ok())
                    return 1;
                QElapsedTimer idle;
                idle.start();
                child.settle(idle, 60);
                const long rss = StatusKiB(child.pid(), "VmRSS:");
                // The peak from here on.
                QFile refs(QStringLiteral("/proc/%1/clear_refs").arg(child.pid()));
                if (refs.open(QIODevice::WriteOnly))
                    refs.write("5");
                refs.close();
                const double before = child.cpuMs();
                Offer(offered);
                QElapsedTimer since;
                since.start();
                const double at = child.settle(since, 300);
                const double peak = double(StatusKiB(child.pid(), "VmHWM:") - rss) / 1024.0;
                if (offered == small) {
                    smallPeaks.push_back(peak);
                    continue;
                }
                settled = at >= 0;
                times.push_back(at);
                cpu.push_back(child.cpuMs() - before);
                peaks.push_back(peak);
                kept.push_back(double(StatusKiB(child.pid(), "VmRSS:") - rss) / 1024.0);
                // Its last 65,535 characters, one fewer where the cut fell
                // between a CR and its line feed.
                const qsizetype length = child.savedHistoryLength(dir.path());
                tail = tail && (length == 65535 || length == 65534);
            }
        }
        if (!settled || !tail) {
            std::printf("%-44s %s  NOT MET\n", "taking a 1 GiB text",
                settled ? "the history did not get its last 65,535 characters"
                        : "not settled in 300 s");
        } else {
            const double maxMiB = 65535.0 * 2 / (1 << 20);
            const double peak = benchtool::MedianOf(peaks);
            const double base = benchtool::MedianOf(smallPeaks);
            std::printf("%-44s peak memory +%.2f MiB, a 1 KiB copy's +%.2f MiB: the difference "
                        "%.1fx the history's %.3f MiB  goal <= 8x  %s; +%.2f MiB kept after "
                        "settling; %.1f ms of processor time\n",
                "taking a 1 GiB text, memory", peak, base, (peak - base) / maxMiB, maxMiB,
                benchtool::Verdict(peak - base <= 8 * maxMiB), benchtool::MedianOf(kept),
                benchtool::MedianOf(cpu));
            benchtool::Report("taking a 1 GiB text, copy to settled", benchtool::MedianOf(times),
                "xclip -o > /dev/null, wall", benchtool::MedianOf(floor), 1.5);
        }
    }
    // Taking the clipboard back ends the xclip that held it.
    QGuiApplication::clipboard()->setText(QString());
    waitMs(500);
    tray.terminate();
    tray.waitForFinished(5000);
    return 0;
}
