#pragma once

// What the user feels of a piece of work: the time from the action until the
// process has settled, that is until its processor time (every thread, ended
// ones too) stays under 2 % of a core for 2 s, the processor time spent until
// then, and what it costs at rest afterwards.
//
// This process is watched through getrusage, a child through a CpuProbe: a
// child that calls AnswerCpuProbes at its start answers each SIGUSR1 with its
// getrusage (microseconds, every thread, ended ones too) in a shared page;
// before it does, and for any other child, /proc/PID/stat tells (clock
// ticks of 10 ms). A child that runs ChildCommands types a letter into the
// focused widget when "key" comes on its standard input.

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace benchtool
{

constexpr double SettledShare = 0.02; // of one core
constexpr double SettledSpanMs = 2000;

// Processor time of a whole process so far, in milliseconds: -1 once it is gone.
inline double ProcessStatCpuMs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The name in brackets may hold blanks; the fields after it start at the third.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = double(fields[11].toLongLong() + fields[12].toLongLong());
    return ticks * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

inline double SelfCpuMs()
{
    rusage ru {};
    ::getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0
        + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
}

// A child's own answer to SIGUSR1: [0] counts the answers (1 once it
// answers at all), [1] holds its processor time in microseconds.
inline std::atomic<quint64> *CpuProbeSlots = nullptr;

inline void AnswerCpuProbe(int)
{
    rusage ru {};
    ::getrusage(RUSAGE_SELF, &ru);
    const quint64 us = quint64(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000000
        + quint64(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
    CpuProbeSlots[1].store(us, std::memory_order_relaxed);
    CpuProbeSlots[0].fetch_add(1, std::memory_order_release);
}

// The child side, first thing in main(): does nothing unless started by a CpuProbe.
inline void AnswerCpuProbes()
{
    const QByteArray path = qgetenv("BREVIX_BENCH_CPU");
    if (path.isEmpty())
        return;
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    void *page = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (page == MAP_FAILED)
        return;
    CpuProbeSlots = static_cast<std::atomic<quint64> *>(page);
    struct sigaction sa {
    };
    sa.sa_handler = AnswerCpuProbe;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGUSR1, &sa, nullptr);
    CpuProbeSlots[0].store(1, std::memory_order_release);
}

// The parent side: one probe for each child it starts.
class CpuProbe
{
public:
    CpuProbe()
    {
        m_file.open();
        m_file.resize(4096);
        void *page = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, m_file.handle(), 0);
        m_slots = page == MAP_FAILED ? nullptr : static_cast<std::atomic<quint64> *>(page);
    }
    ~CpuProbe()
    {
        if (m_slots)
            ::munmap(m_slots, 4096);
    }
    CpuProbe(const CpuProbe &) = delete;
    CpuProbe &operator=(const CpuProbe &) = delete;

    // For the child's environment.
    void setUp(QProcess &child) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BREVIX_BENCH_CPU"), m_file.fileName());
        child.setProcessEnvironment(env);
    }
    // The child's processor time so far in milliseconds, -1 once it is gone.
    double cpuMs(qint64 pid) const
    {
        const quint64 seen = m_slots ? m_slots[0].load(std::memory_order_acquire) : 0;
        if (seen > 0 && ::kill(pid_t(pid), SIGUSR1) == 0) {
            QElapsedTimer t;
            t.start();
            while (t.nsecsElapsed() < 200000000) {
                if (m_slots[0].load(std::memory_order_acquire) != seen)
                    return double(m_slots[1].load(std::memory_order_relaxed)) / 1000.0;
                ::usleep(20);
            }
        }
        return ProcessStatCpuMs(pid);
    }

private:
    QTemporaryFile m_file;
    std::atomic<quint64> *m_slots = nullptr;
};

struct Settling {
    bool settled = false;
    double atMs = -1; // from the action to the start of the quiet span
    double cpuMs = -1; // processor time from the action until then
};

// The moment a process settles, from samples of its processor time taken as
// time goes by: its last busy moment followed by 2 s without one. A sample
// is a busy moment when the process took more than 2 % of a core since the
// sample before and more than 2 % over the 100 ms before it (the time
// between two samples counted as spent evenly), so that a lone blip (a
// caret's blink) is not one. That is stricter than under 2 % over the 2 s as
// a whole, and a short start does not count as settled from its first
// instant.
class SettleWatch
{
public:
    SettleWatch(double startMs, double startCpuMs)
    {
        m_samples.push_back({ startMs, startCpuMs });
        m_lastBusy = m_samples.front();
    }
    // Returns true once settled.
    bool add(double ms, double cpuMs)
    {
        m_samples.push_back({ ms, cpuMs });
        const double from = ms - BusyWindowMs;
        while (m_back + 2 < m_samples.size() && m_samples[m_back + 1].ms <= from)
            ++m_back;
        const Sample &previous = m_samples[m_samples.size() - 2];
        if (cpuMs - previous.cpu > SettledShare * (ms - previous.ms)
            && cpuMs - cpuAt(from) > SettledShare * BusyWindowMs)
            m_lastBusy = m_samples.back();
        return ms - m_lastBusy.ms >= SettledSpanMs;
    }
    Settling result() const
    {
        const Sample &f = m_samples.front();
        const Sample &l = m_samples.back();
        if (l.ms - m_lastBusy.ms >= SettledSpanMs)
            return { true, m_lastBusy.ms - f.ms, m_lastBusy.cpu - f.cpu };
        return { false, l.ms - f.ms, l.cpu - f.cpu };
    }

private:
    static constexpr double BusyWindowMs = 100;
    struct Sample {
        double ms;
        double cpu;
    };
    // The processor time at a moment, between the samples around it.
    double cpuAt(double ms) const
    {
        const Sample &a = m_samples[m_back];
        const Sample &b = m_samples[m_back + 1];
        if (ms <= a.ms)
            return a.cpu;
        if (ms >= b.ms || b.ms <= a.ms)
            return b.cpu;
        return a.cpu + (b.cpu - a.cpu) * (ms - a.ms) / (b.ms - a.ms);
    }

    std::vector<Sample> m_samples;
    size_t m_back = 0; // the last sample at or before the window's start, where there is one
    Sample m_lastBusy;
};

inline double ElapsedMs(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// A child process, from `since` (its start, or the action sent to it) until
// it settles or limitMs have passed; cpuAtStart is its processor time then.
inline Settling WaitChildSettled(const CpuProbe &probe, qint64 pid, const QElapsedTimer &since,
    double cpuAtStart, double limitMs)
{
    SettleWatch watch(0, cpuAtStart);
    while (ElapsedMs(since) < limitMs) {
        QThread::msleep(10);
        QCoreApplication::processEvents();
        const double cpu = probe.cpuMs(pid);
        if (cpu < 0)
            break;
        if (watch.add(ElapsedMs(since), cpu))
            break;
    }
    return watch.result();
}

// This process, its event loop running, from `since` until it settles.
inline Settling WaitSelfSettled(const QElapsedTimer &since, double cpuAtStart, double limitMs)
{
    SettleWatch watch(0, cpuAtStart);
    // The action has just ended: its end is the first sample.
    if (watch.add(ElapsedMs(since), SelfCpuMs()))
        return watch.result();
    QEventLoop loop;
    QTimer sampler;
    bool settled = false;
    QObject::connect(&sampler, &QTimer::timeout, &loop, [&] {
        if (watch.add(ElapsedMs(since), SelfCpuMs())) {
            settled = true;
            loop.quit();
        } else if (ElapsedMs(since) >= limitMs) {
            loop.quit();
        }
    });
    sampler.start(10);
    loop.exec();
    Q_UNUSED(settled)
    return watch.result();
}

// The child side: commands read from standard input, one a line.
//   key   types the letter a into the widget that has the keyboard focus
class ChildCommands : public QObject
{
public:
    ChildCommands()
        : m_notifier(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { readCommands(); });
    }

private:
    void readCommands()
    {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            m_notifier.setEnabled(false);
            return;
        }
        m_pending.append(buffer, qsizetype(n));
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray command = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            if (command == "key") {
                if (QWidget *w = QApplication::focusWidget()) {
                    QKeyEvent press(
                        QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                    QApplication::sendEvent(w, &press);
                    QKeyEvent release(
                        QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                    QApplication::sendEvent(w, &release);
                }
                std::printf("typed\n");
                std::fflush(stdout);
            }
        }
    }

    QSocketNotifier m_notifier;
    QByteArray m_pending;
};

// The parent side: sends a command and waits for the line that answers it.
inline QByteArray AskChild(QProcess &child, const QByteArray &command, const QByteArray &answer,
    QByteArray *seen = nullptr, int timeoutMs = 60000)
{
    child.write(command + '\n');
    child.waitForBytesWritten(1000);
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        const qsizetype at = out.indexOf(answer);
        if (at >= 0 && out.indexOf('\n', at) > 0) {
            if (seen)
                *seen += out;
            return out.mid(at + answer.size(), out.indexOf('\n', at) - at - answer.size())
                .trimmed();
        }
        if (!child.waitForReadyRead(100) && child.state() == QProcess::NotRunning)
            break;
        out += child.readAllStandardOutput();
    }
    if (seen)
        *seen += out;
    return {};
}

// A child's share of a core at rest, in per cent: its processor time over
// `seconds`, the median of five equal windows.
inline double ChildRestShare(const CpuProbe &probe, qint64 pid, int seconds)
{
    std::vector<double> shares;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        const double before = probe.cpuMs(pid);
        QEventLoop loop;
        QTimer::singleShot(std::max(1, seconds * 1000 / 5), &loop, &QEventLoop::quit);
        loop.exec();
        const double after = probe.cpuMs(pid);
        shares.push_back(100.0 * (after - before) / ElapsedMs(t));
    }
    std::sort(shares.begin(), shares.end());
    return shares[2];
}

} // namespace benchtool
