// Idle CPU of a running Brevix hidden in the tray: the processor time its
// process takes over 60 s (or the seconds given), as a share of one core.
//
//   bench_idlecpu [seconds]

#include "app/runbrevix.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <unistd.h>

using namespace brevix;

namespace
{

// utime + stime of a process, in clock ticks.
long long cpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // Fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--child")) {
        StartupHooks hooks;
        hooks.programDir = args.value(2);
        hooks.firstShown = [](MainWindow &) {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
        };
        return RunBrevix(app, { args.value(0), QStringLiteral("/M") }, hooks);
    }

    const int seconds = args.value(1).toInt() > 0 ? args.value(1).toInt() : 60;
    QTemporaryDir dir;
    const QString data = QCoreApplication::applicationDirPath() + QStringLiteral("/../run/");
    for (const char *f : { "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
        QFile::copy(data + QLatin1String(f), dir.filePath(QLatin1String(f)));

    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), dir.path() });
    while (!p.readAll().contains("shown"))
        if (!p.waitForReadyRead(20000))
            return 1;
    QThread::sleep(3); // past the first activation, which hides it
    const long long before = cpuTicks(p.processId());
    QElapsedTimer t;
    t.start();
    QThread::sleep(seconds);
    const long long after = cpuTicks(p.processId());
    const double wall = t.nsecsElapsed() / 1e9;
    const double cpu = double(after - before) / double(sysconf(_SC_CLK_TCK));
    std::printf("platform %s: %.2f s of processor time in %.1f s hidden: %.3f %% of one core (goal "
                "0.2 %%)\n",
        qPrintable(QGuiApplication::platformName()), cpu, wall, 100.0 * cpu / wall);
    p.terminate();
    p.waitForFinished(10000);
    return 0;
}
