// One long line without a break, in the two ways that used to hang Brevix:
//
// - captured: Brevix hidden in the tray, the clipboard history on and its
//   sheet the current one; another program (xclip) offers a 1 MiB and a
//   16 MiB line, and a 16 MiB text of ordinary lines. Brevix's processor
//   time for the capture against one reading of the same text by
//   `xclip -o > /dev/null`.
// - shown: how long a SIGTERM sent while Brevix lays a 16 MiB line out, in
//   the word-wrapping box and in the scrolling one, takes to end the program
//   with its save. How long such a line takes until Brevix has settled, and
//   what it costs at rest, is bench_shownline's.
//
// Run it on a display with a notification area: xvfb-run -a bench_longline
// (trayer, where installed, gives the display one). --once measures each
// figure once instead of five times, for a build that hangs.

#include "app/runbrevix.h"
#include "benchtool.h"
#include "mainwindow/mainwindow.h"
#include "notepad/storage.h"
#include "platform/clock.h"
#include "platform/qtplatform.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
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

// kind: "default", "wrap" or "scroll" (the line in sheet 1, in that box);
// the history goes into sheet 1.
int writeNotePad(const QString &dir, const QString &kind, int mib)
{
    return benchtool::WriteNotePad(dir, [&](NotePad &np) {
        np.clipHistory.tab = 1;
        np.clipHistory.sound = false;
        np.clipHistory.maxLength = 0;
        if (kind != QLatin1String("default")) {
            np.sheets[0].setText(QString(qsizetype(mib) << 20, u'x'));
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

QString freshDir(QTemporaryDir &dir, const QString &kind, int mib)
{
    copyShippedFiles(dir.path());
    QProcess::execute(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--write"), dir.path(), kind, QString::number(mib) });
    return dir.path();
}

// Milliseconds from a SIGTERM to the program Brevix itself, sent a second
// after its start (while it lays the line out), until it has ended; whether
// it saved (Brevix.ini written anew).
double timeTerminated(const QString &dir, bool &saved)
{
    const QString program = dir + QStringLiteral("/Brevix");
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../run/Brevix"), program);
    QFile::remove(dir + QStringLiteral("/Brevix.lock"));
    const QString ini = dir + QStringLiteral("/Brevix.ini");
    const QDateTime before = QFileInfo(ini).lastModified();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, {});
    if (!p.waitForStarted(10000))
        return -1;
    waitMs(1000);
    QElapsedTimer t;
    t.start();
    ::kill(pid_t(p.processId()), SIGTERM);
    p.waitForFinished(300000);
    const double ms = t.nsecsElapsed() / 1e6;
    saved = p.exitStatus() == QProcess::NormalExit && QFileInfo(ini).lastModified() != before;
    return ms;
}

struct Capture {
    double cpuMs = -1; // Brevix's processor time for the capture
    bool finished = false; // it went quiet within the time allowed
};

// Brevix hidden in the tray takes what xclip offers; its processor time
// until it has been still for two seconds, at most `limitS` seconds.
Capture timeCapture(const QString &dir, const QString &file, int limitS)
{
    QFile::remove(dir + QStringLiteral("/Brevix.lock"));
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child-tray"), dir });
    QByteArray out;
    while (!out.contains("shown")) {
        if (!p.waitForReadyRead(60000))
            return {};
        out += p.readAll();
    }
    waitMs(3000); // past the first activation, which hides it
    const qint64 pid = p.processId();
    const double start = benchtool::ProcessCpuMs(pid);
    QProcess::execute(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"),
            QStringLiteral("xclip -selection clipboard -i %1 > /dev/null 2>&1").arg(file) });
    Capture c;
    QElapsedTimer t;
    t.start();
    double last = start;
    int still = 0;
    while (t.elapsed() < limitS * 1000) {
        waitMs(250);
        const double now = benchtool::ProcessCpuMs(pid);
        still = now - last < 5 ? still + 1 : 0;
        last = now;
        // Two quiet seconds after it has taken some time for the text.
        if (still >= 8 && now - start > 1) {
            c.finished = true;
            break;
        }
    }
    c.cpuMs = last - start;
    p.kill();
    p.waitForFinished(10000);
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--write"))
        return writeNotePad(args.value(2), args.value(3), args.value(4).toInt());
    if (args.value(1).startsWith(QLatin1String("--child-"))) {
        const QString mode = args.value(1).mid(8);
        StartupHooks hooks;
        hooks.programDir = args.value(2);
        hooks.firstShown = [](MainWindow &) {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
        };
        QStringList brevixArgs { args.value(0) };
        if (mode == QLatin1String("tray"))
            brevixArgs << QStringLiteral("/M");
        return RunBrevix(app, brevixArgs, hooks);
    }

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

    // Captured while hidden.
    QTemporaryDir texts;
    struct Offered {
        const char *what;
        QByteArray bytes;
    };
    QByteArray lines;
    while (lines.size() < (16 << 20))
        lines += QByteArray(80, 'x') + '\n';
    const Offered offers[] = {
        { "capture in the tray, 1 MiB line", QByteArray(1 << 20, 'x') },
        { "capture in the tray, 16 MiB line", QByteArray(16 << 20, 'x') },
        { "capture in the tray, 16 MiB of lines", lines },
    };
    for (const Offered &o : offers) {
        const QString file = texts.filePath(QStringLiteral("offer"));
        benchtool::Write(file, o.bytes);
        std::vector<double> cpu;
        bool finished = true;
        for (int run = 0; run < runs && finished; ++run) {
            QTemporaryDir dir;
            const Capture c = timeCapture(freshDir(dir, QStringLiteral("default"), 0), file, 120);
            finished = c.finished;
            cpu.push_back(c.cpuMs);
        }
        if (!finished) {
            std::printf("%-44s more than %.0f ms of processor time, still busy  NOT MET\n", o.what,
                cpu.back());
            continue;
        }
        QProcess::execute(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"),
                QStringLiteral("xclip -selection clipboard -i %1 > /dev/null 2>&1").arg(file) });
        const double read
            = benchtool::Tool(5, QStringLiteral("xclip -selection clipboard -o > /dev/null"));
        // The capture reads the offer twice (the second reading confirms it)
        // and copies it into the sheet: a few readings' worth.
        benchtool::Report(o.what, benchtool::MedianOf(cpu), "xclip -o > /dev/null", read, 3.0);
    }

    for (const char *kind : { "wrap", "scroll" }) {
        QTemporaryDir dir;
        freshDir(dir, QString::fromLatin1(kind), 16);
        bool saved = false;
        const double ms = timeTerminated(dir.path(), saved);
        std::printf("SIGTERM 1 s after start, 16 MiB line, %-6s ended after %7.1f ms, %s  "
                    "goal: ends and saves  %s\n",
            kind, ms, saved ? "saved" : "NOT saved", benchtool::Verdict(ms >= 0 && saved));
    }
    // Taking the clipboard back ends the xclip that held it.
    QGuiApplication::clipboard()->setText(QString());
    waitMs(500);
    tray.terminate();
    tray.waitForFinished(5000);
    return 0;
}
