// Start-up to the first shown main window: Brevix with the default NotePad
// and with a 64 MiB one, against a Qt Widgets program that shows one empty
// window, each started as its own process, in one run.
//
//   bench_startup [runs]          the benchmark (default 15 runs of each)
//   bench_startup --write DIR KIND  write a NotePad into DIR: default, big, demo

#include "app/runbrevix.h"
#include "mainwindow/mainwindow.h"
#include "notepad/storage.h"
#include "platform/clock.h"
#include "platform/qtplatform.h"
#include "scheduler/alarmline.h"
#include "scheduler/datekeys.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace brevix;

namespace
{

void shownAndEnd()
{
    std::fputs("shown\n", stdout);
    std::fflush(stdout);
    ::_exit(0);
}

class EmptyWindow : public QWidget
{
protected:
    // The moment counted for Brevix too: the window's first paint.
    void paintEvent(QPaintEvent *) override
    {
        QMetaObject::invokeMethod(this, &shownAndEnd, Qt::QueuedConnection);
    }
};

int writeNotePad(const QString &dir, const QString &kind)
{
    NotePad np;
    QtPrompter prompter;
    SystemClock clock;
    QtScreen screen;
    NotePadStore store(np, prompter, clock, screen);
    store.setProgramDir(dir);
    store.applyDefaults(true);
    if (kind == QLatin1String("big")) {
        // 64 sheets of 1 MiB of text lines each.
        np.settings.numberOfSheets = MaxSheets;
        const QString line
            = QStringLiteral("%1 The quick brown fox jumps over the lazy dog; 0123456789.\r\n");
        for (int s = 0; s < MaxSheets; ++s) {
            QString text;
            text.reserve(1 << 20);
            for (int i = 0; text.size() < (1 << 20); ++i)
                text += line.arg(i, 6);
            np.sheets[size_t(s)].caption = QStringLiteral("Sheet %1").arg(s + 1);
            np.sheets[size_t(s)].setText(text);
        }
    } else if (kind == QLatin1String("demo")) {
        const char *captions[] = { "Notes", "Shopping", "Work", "Ideas", "History", "To Do", "-" };
        const char *texts[] = {
            "Dentist: Tuesday 9:30, bring the X-rays.\r\nCall Anna about the weekend.\r\n\r\n"
            "Books to return:\r\n  - The Name of the Rose\r\n  - Foundation\r\n",
            "Milk\r\nBread\r\nOlive oil\r\nTomatoes\r\nCoffee\r\n",
            "Quarterly report\t12,500.00\r\nTravel\t\t\t   830.50\r\nSoftware\t\t 1,240.00\r\n",
            "A bicycle rack for the balcony.\r\n", "",
            "Renew the passport before June.\r\nBack up the photos.\r\n", ""
        };
        for (int s = 0; s < 7; ++s) {
            np.sheets[size_t(s)].caption = QString::fromLatin1(captions[s]);
            np.sheets[size_t(s)].setText(QString::fromUtf8(texts[s]));
        }
        np.clipHistory.tab = 5;
        np.clipHistory.sound = false;
        // One alarm for the next minute.
        const QDateTime at = QDateTime::currentDateTime().addSecs(60);
        QString alarm = alarmline::NewAlarmLine(at);
        const QString message = QStringLiteral("Time to leave for the dentist!");
        alarmline::SetMessage(alarm, message);
        alarmline::SetShow(alarm, alarmline::MessageReference(message));
        np.alarms.ordinary() = { alarm };
        np.lastCheck = MinuteKey(QDateTime::currentDateTime());
    }
    store.saveNotePad();
    return np.saveSucceeded ? 0 : 1;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Milliseconds from starting the process to its "shown" line.
double timeOne(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), args);
    while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
        p.waitForReadyRead(20000);
        if (p.readAll().contains("shown"))
            break;
        if (p.state() == QProcess::NotRunning)
            return -1;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    p.waitForFinished(20000);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();

    if (args.value(1) == QLatin1String("--write"))
        return writeNotePad(args.value(2), args.value(3));
    if (args.value(1) == QLatin1String("--child-empty")) {
        EmptyWindow w;
        w.resize(494, 353);
        w.show();
        return app.exec();
    }
    if (args.value(1) == QLatin1String("--child-brevix")) {
        StartupHooks hooks;
        hooks.programDir = args.value(2);
        hooks.firstShown = [](MainWindow &w) {
            QMetaObject::invokeMethod(&w, &shownAndEnd, Qt::QueuedConnection);
        };
        return RunBrevix(app, { args.value(0) }, hooks);
    }

    const int runs = std::max(1, args.value(1).toInt() > 0 ? args.value(1).toInt() : 15);
    QTemporaryDir defaultDir, bigDir;
    const QString data = QCoreApplication::applicationDirPath() + QStringLiteral("/../run/");
    for (const QString &dir : { defaultDir.path(), bigDir.path() })
        for (const char *f : { "ReadMe.txt", "Brevix.hlp", "FILE_ID.DIZ" })
            QFile::copy(data + QLatin1String(f), dir + QLatin1Char('/') + QLatin1String(f));
    QProcess::execute(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--write"), defaultDir.path(), QStringLiteral("default") });
    QProcess::execute(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--write"), bigDir.path(), QStringLiteral("big") });
    const qint64 bigSize = QFileInfo(bigDir.filePath(QStringLiteral("Brevix.ini"))).size();

    QList<double> empty, brevix, big;
    for (int i = 0; i < runs; ++i) {
        empty << timeOne({ QStringLiteral("--child-empty") });
        // The children end without tidying up: the lock a normal end removes goes here.
        QFile::remove(defaultDir.filePath(QStringLiteral("Brevix.lock")));
        brevix << timeOne({ QStringLiteral("--child-brevix"), defaultDir.path() });
        QFile::remove(bigDir.filePath(QStringLiteral("Brevix.lock")));
        big << timeOne({ QStringLiteral("--child-brevix"), bigDir.path() });
    }
    const double e = median(empty), d = median(brevix), b = median(big);
    std::printf(
        "platform %s, %d runs each, medians:\n", qPrintable(QGuiApplication::platformName()), runs);
    std::printf("  empty Qt Widgets window     %8.1f ms\n", e);
    std::printf(
        "  Brevix, default NotePad     %8.1f ms   %.2fx the empty window (goal 1.5x)\n", d, d / e);
    std::printf("  Brevix, %5.1f MiB NotePad   %8.1f ms   %.2fx the empty window\n",
        bigSize / 1048576.0, b, b / e);
    return 0;
}
