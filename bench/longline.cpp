// One long line without a break, shown: how long a SIGTERM sent while Brevix
// lays a 16 MiB line out, in the word-wrapping box and in the scrolling one,
// takes to end the program with its save. How long such a line takes until
// Brevix has settled, and what it costs at rest, is bench_shownline's; taking
// such a line from the clipboard is bench_capture's.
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--write"))
        return writeNotePad(args.value(2), args.value(3), args.value(4).toInt());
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

    for (const char *kind : { "wrap", "scroll" }) {
        QTemporaryDir dir;
        freshDir(dir, QString::fromLatin1(kind), 16);
        bool saved = false;
        const double ms = timeTerminated(dir.path(), saved);
        std::printf("SIGTERM 1 s after start, 16 MiB line, %-6s ended after %7.1f ms, %s  "
                    "goal: ends and saves  %s\n",
            kind, ms, saved ? "saved" : "NOT saved", benchtool::Verdict(ms >= 0 && saved));
    }
    tray.terminate();
    tray.waitForFinished(5000);
    return 0;
}
