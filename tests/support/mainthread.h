// What a test sees of another process's main thread from outside.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace brevix::test
{

// A process's main thread is asleep in the event loop's poll, waiting
// longer than any of Brevix's short timers (the tick, the clipboard read's
// time limit): hidden, Brevix does that only with nothing left to do until
// the next minute. Together with the count of its wake-ups.
struct MainThread {
    bool asleepTillMinute = false;
    qint64 wakeUps = -1;
};

inline MainThread MainThreadOf(qint64 pid)
{
    MainThread t;
    const QString task = QStringLiteral("/proc/%1/task/%1/").arg(pid);
    QFile status(task + QStringLiteral("status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                t.wakeUps = line.mid(24).trimmed().toLongLong();
    QFile stat(task + QStringLiteral("stat"));
    QFile call(task + QStringLiteral("syscall"));
    if (!stat.open(QIODevice::ReadOnly) || !call.open(QIODevice::ReadOnly))
        return t;
    const QByteArray s = stat.readAll();
    const bool sleeping = s.mid(s.lastIndexOf(')') + 2, 1) == "S";
    const QList<QByteArray> c = call.readAll().trimmed().split(' ');
    constexpr int PollCall = 7; // poll(fds, count, timeout in milliseconds) on x86-64
    constexpr qint64 LongestShortTimer = 3500;
    bool ok = false;
    t.asleepTillMinute = sleeping && c.size() > 3 && c[0].toInt() == PollCall
        && c[3].toLongLong(&ok, 16) > LongestShortTimer && ok;
    return t;
}
} // namespace brevix::test
