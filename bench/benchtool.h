#pragma once

// Shared by the benchmarks: time a piece of our code and a standard tool on
// the same input, in the same run, and print the ratio.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace benchtool
{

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

// Best of a few runs, in milliseconds.
inline double Best(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// A shell command line, best of a few runs, its output kept.
inline double Tool(int runs, const QString &command, QByteArray *output = nullptr)
{
    return Best(runs, [&] {
        QProcess p;
        p.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), command });
        p.waitForFinished(-1);
        if (output)
            *output = p.readAllStandardOutput().trimmed();
    });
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

inline void Report(const char *what, double ours, const char *tool, double theirs, double goal)
{
    const double ratio = ours / theirs;
    std::printf("%-44s ours %9.1f ms  %-28s %9.1f ms  ratio %.2f (goal <= %.1f) %s\n", what, ours,
        tool, theirs, ratio, goal, ratio <= goal ? "ok" : "SLOWER");
}

} // namespace benchtool
