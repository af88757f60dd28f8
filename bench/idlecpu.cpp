// Idle cost of a running Brevix hidden in the tray: the processor time its
// threads take over 60 s (or the seconds given), as a share of one core,
// with the history off (as the default NotePad has it) and on, each also
// while another program (xclip) holds a 16 MiB text on the clipboard, one
// line or many; and, where strace is installed, the
// system calls of 10 s, per tick, that talk to the display server or look at
// a file. Run it on a display (xvfb-run); where trayer is installed it gives
// the display a notification area, so that hiding really hides.
//
//   bench_idlecpu [seconds]

#include "app/runbrevix.h"
#include "benchtool.h"
#include "mainwindow/mainwindow.h"
#include "notepad/storage.h"
#include "platform/clock.h"
#include "platform/qtplatform.h"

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

// The share of a core over `seconds`: the median of five equal windows.
double idleMedian(qint64 pid, int seconds)
{
    std::vector<double> shares;
    for (int i = 0; i < benchtool::MinRuns; ++i)
        shares.push_back(idleShare(pid, std::max(1, seconds / benchtool::MinRuns)));
    return benchtool::MedianOf(shares);
}

int writeNotePad(const QString &dir, bool history)
{
    return benchtool::WriteNotePad(dir, [history](NotePad &np) {
        if (history) {
            np.clipHistory.tab = 1;
            np.clipHistory.sound = false;
        }
    });
}

// Another program offers the file's text on the clipboard until a new
// owner takes it.
void offer(const QString &file)
{
    QProcess::execute(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"),
            QStringLiteral("xclip -selection clipboard -i %1 > /dev/null 2>&1").arg(file) });
}

struct Child {
    QTemporaryDir dir;
    QProcess process;
    qint64 pid = -1;
};

// Brevix hidden in the tray, with the clipboard history on or off.
bool startChild(Child &c, bool history)
{
    const QString data = QCoreApplication::applicationDirPath() + QStringLiteral("/../run/");
    for (const char *f : { "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
        QFile::copy(data + QLatin1String(f), c.dir.filePath(QLatin1String(f)));
    QProcess::execute(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--write"), c.dir.path(), history ? QStringLiteral("1") : QString() });
    c.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    c.process.start(
        QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), c.dir.path() });
    while (!c.process.readAll().contains("shown"))
        if (!c.process.waitForReadyRead(20000))
            return false;
    waitMs(3000); // past the first activation, which hides it
    c.pid = c.process.processId();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--write"))
        return writeNotePad(args.value(2), !args.value(3).isEmpty());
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
    // The copies of Brevix keep their NotePads' versions here, not in the home.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    QTemporaryDir texts;
    const QString oneLine = texts.filePath(QStringLiteral("line"));
    const QString ofLines = texts.filePath(QStringLiteral("lines"));
    benchtool::Write(oneLine, QByteArray(16 << 20, 'x'));
    QByteArray lines;
    while (lines.size() < (16 << 20))
        lines += QByteArray(80, 'x') + '\n';
    benchtool::Write(ofLines, lines);

    std::printf("platform %s, %s, %d s each (median of %d windows):\n",
        qPrintable(QGuiApplication::platformName()),
        trayer.isEmpty() ? "no notification area" : "hidden in trayer's notification area", seconds,
        benchtool::MinRuns);
    // Idle with the history off: next to nothing; with it on, what a tray
    // clipboard manager takes for the same texts (up to 71 ms a minute).
    const double offGoal = 0.005, onGoal = 100.0 * 71 / 60000;
    Child off;
    if (!startChild(off, false))
        return 1;
    benchtool::ReportLimit("idle, history off", idleMedian(off.pid, seconds), "%", offGoal);
    offer(oneLine);
    waitMs(1000);
    benchtool::ReportLimit(
        "history off, 16 MiB line held", idleMedian(off.pid, seconds), "%", offGoal);

    // Brevix takes no text that was on the clipboard at its start: it starts
    // on an empty one, and each text offered afterwards is new to it.
    QGuiApplication::clipboard()->setText(QString());
    waitMs(500);
    Child on;
    if (!startChild(on, true))
        return 1;
    benchtool::ReportLimit("idle, history on", idleMedian(on.pid, seconds), "%", onGoal);
    for (const QString &file : { oneLine, ofLines }) {
        // The capture itself, once, is the long-line benchmark's; here what
        // follows it while the text stays on the clipboard (a capture that
        // never ends shows as a whole core).
        offer(file);
        waitMs(5000);
        benchtool::ReportLimit(
            file == oneLine ? "history on, 16 MiB line held" : "history on, 16 MiB of lines held",
            idleMedian(on.pid, seconds), "%", onGoal);
    }
    const qint64 pid = off.pid;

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
    // Taking the clipboard back ends the xclip that held it.
    QGuiApplication::clipboard()->setText(QString());
    waitMs(500);
    for (Child *c : { &off, &on }) {
        c->process.terminate();
        c->process.waitForFinished(10000);
    }
    tray.terminate();
    tray.waitForFinished(5000);
    return 0;
}
