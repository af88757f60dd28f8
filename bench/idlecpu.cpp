// Idle cost of a running Brevix hidden in the tray (the history off, as the
// default NotePad has it): the processor time its threads take over 60 s (or
// the seconds given), as a share of one core; the same while this program
// holds a 16 MiB text on the clipboard; and, where strace is installed, the
// system calls of 10 s, per tick, that talk to the display server or look at
// a file. Run it on a display (xvfb-run); where trayer is installed it gives
// the display a notification area, so that hiding really hides.
//
//   bench_idlecpu [seconds]

#include "app/runbrevix.h"
#include "benchtool.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cctype>
#include <cstdio>

using namespace brevix;

namespace
{

// Waits with this program's event loop running, so that it can hand out its
// clipboard meanwhile.
void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double idleShare(qint64 pid, int seconds)
{
    const QMap<QString, long long> before = benchtool::ThreadCpuNs(pid);
    QElapsedTimer t;
    t.start();
    waitMs(seconds * 1000);
    const QMap<QString, long long> after = benchtool::ThreadCpuNs(pid);
    // A thread that ended meanwhile took at most a moment.
    long long spent = 0;
    for (auto it = after.begin(); it != after.end(); ++it)
        spent += it.value() - before.value(it.key(), 0);
    return 100.0 * double(spent) / double(t.nsecsElapsed());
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
    QProcess tray;
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (!trayer.isEmpty()) {
        tray.start(trayer, { QStringLiteral("--expand"), QStringLiteral("false") });
        waitMs(1000);
    }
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
    waitMs(3000); // past the first activation, which hides it
    const qint64 pid = p.processId();

    const double idle = idleShare(pid, seconds);
    QGuiApplication::clipboard()->setText(QString(16 << 20, u'x'));
    waitMs(1000);
    const double held = idleShare(pid, seconds);

    std::printf("platform %s, %s, %d s each:\n", qPrintable(QGuiApplication::platformName()),
        trayer.isEmpty() ? "no notification area" : "hidden in trayer's notification area",
        seconds);
    std::printf(
        "  idle, history off                 %.4f %% of one core (goal < 0.005 %%)\n", idle);
    std::printf("  another program holds 16 MiB text %.4f %% of one core\n", held);

    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (!strace.isEmpty()) {
        const int traced = 10;
        QTemporaryDir out;
        const QString log = out.filePath(QStringLiteral("calls"));
        QProcess s;
        s.start(strace,
            { QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("-o"), log,
                QStringLiteral("-p"), QString::number(pid) });
        waitMs(traced * 1000);
        s.terminate();
        s.waitForFinished(5000);
        QFile f(log);
        f.open(QIODevice::ReadOnly);

        long display = 0, files = 0, all = 0;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> cols = line.simplified().split(' ');
            if (cols.size() < 5 || !cols[0].at(0) || !std::isdigit(uchar(cols[0].at(0))))
                continue;
            const QByteArray name = cols.last();
            const long calls = cols.value(3).toLong();
            if (name == "total")
                continue;
            all += calls;
            // The display connection is a socket: requests go out as writev
            // or sendmsg and replies come back by recvmsg.
            if (name == "writev" || name == "sendmsg" || name == "recvmsg")
                display += calls;
            if (name.contains("stat") || name.startsWith("open") || name == "access"
                || name == "readlink" || name == "getdents64")
                files += calls;
        }
        std::printf("  system calls in %d s (%.0f ticks of 666 ms): %ld in all; to the display "
                    "server %ld; on files %ld\n",
            traced, traced / 0.666, all, display, files);
    }
    p.terminate();
    p.waitForFinished(10000);
    tray.terminate();
    tray.waitForFinished(5000);
    return 0;
}
