#pragma once

// Shared by the benchmarks: time a piece of our code and a fair floor (a
// standard tool or the least work on the same input) in the same run, each
// the median of at least five runs, and print the ratio, the goal and
// whether it is met.

#include "notepad/storage.h"
#include "platform/clock.h"
#include "platform/qtplatform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace benchtool
{

// Writes a Brevix.ini of the defaults into dir, changed first by change, as
// the real program saves it; the exit status of a --write child.
inline int WriteNotePad(const QString &dir, const std::function<void(brevix::NotePad &)> &change)
{
    brevix::NotePad np;
    brevix::QtPrompter prompter;
    brevix::SystemClock clock;
    brevix::QtScreen screen;
    brevix::NotePadStore store(np, prompter, clock, screen);
    store.setProgramDir(dir);
    store.applyDefaults(true);
    change(np);
    store.saveNotePad();
    return np.session.saveSucceeded ? 0 : 1;
}

// 64 MiB of lines of the letters a, h, o and v (which never form a match) with
// `needle` after every gap, `matches` times in all.
inline QByteArray NeedleText(const QByteArray &needle, int matches, quint32 seed)
{
    QRandomGenerator rng(seed);
    const qsizetype size = 64 << 20;
    const qsizetype gap = size / matches - needle.size();
    QByteArray bytes;
    bytes.reserve(size + 64);
    for (int m = 0; m < matches; ++m) {
        for (qsizetype j = 0; j < gap; ++j)
            bytes += j % 61 == 60 ? '\n' : char('a' + rng.bounded(4) * 7);
        bytes += needle;
    }
    return bytes;
}

// Fewer runs would let one slow or lucky run decide.
constexpr int MinRuns = 5;

inline double MedianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median of `runs` runs (at least five), in milliseconds.
inline double Median(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < std::max(runs, MinRuns); ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return MedianOf(times);
}

// A shell command line, the median of at least five runs, its output kept.
inline double Tool(int runs, const QString &command, QByteArray *output = nullptr)
{
    return Median(runs, [&] {
        QProcess p;
        p.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), command });
        p.waitForFinished(-1);
        if (output)
            *output = p.readAllStandardOutput().trimmed();
    });
}

// Shows a window and waits until the display has it on screen (exposed)
// and the events it brought are handled.
inline void ShowExposed(QWidget &window)
{
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (
        !(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    QApplication::processEvents();
}

// Nanoseconds on a processor of each thread of a process, by thread.
inline QMap<QString, long long> ThreadCpuNs(qint64 pid)
{
    QMap<QString, long long> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task) + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly))
            threads[task] = f.readAll().split(' ').value(0).toLongLong();
    }
    return threads;
}

// A process's processor time so far, in milliseconds.
inline double ProcessCpuMs(qint64 pid)
{
    long long sum = 0;
    for (long long ns : ThreadCpuNs(pid))
        sum += ns;
    return double(sum) / 1e6;
}

// A "Vm..." line of this process's /proc/self/status, in KiB (-1 without one).
inline long StatusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline bool Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline const char *Verdict(bool met)
{
    return met ? "MET" : "NOT MET";
}

// One figure against its floor: the ratio, the goal and the verdict.
inline void Report(const char *what, double ours, const char *floor, double theirs, double goal)
{
    const double ratio = ours / theirs;
    std::printf("%-44s ours %9.1f ms  %-28s %9.1f ms  ratio %.2f  goal <= %.2f  %s\n", what, ours,
        floor, theirs, ratio, goal, Verdict(ratio <= goal));
    std::fflush(stdout);
}

// A figure with a goal of its own (a time, a share of a core).
inline void ReportLimit(const char *what, double value, const char *unit, double goal)
{
    std::printf("%-44s %11.3f %s  goal <= %.3f %s  %s\n", what, value, unit, goal, unit,
        Verdict(value <= goal));
    std::fflush(stdout);
}

} // namespace benchtool
