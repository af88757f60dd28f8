// Count All and Replace All in a 64 MiB NotePad, from the find window's
// buttons through the main window, shown on screen: Replace All from its Yes
// until this process has settled (under 2 % of a core for 2 s, the box
// showing the result), against sed on the same text, and against the search
// core alone plus one fill of the box. Three NotePads: 16,108 matches in one
// sheet (the figure: 2.50 s = 15.8x sed then), 1,000,000 matches in
// one sheet, and 1,000,000 in 64 sheets of 1 MiB.
#include "texttools/findwindow.h"
#include "benchtool.h"
#include "mainwindow/findcommands.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/sheets.h"
#include "mainwindow/shutdown.h"
#include "notepad/storage.h"
#include "platform/clock.h"
#include "platform/qtplatform.h"
#include "settle.h"

#include <QElapsedTimer>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace brevix;

namespace
{

// Answers Yes to Replace All's question; every other box with its default.
class YesPrompter : public Prompter
{
public:
    Answer ask(const Message &m) override
    {
        last = m.text;
        return m.buttons == MessageButtons::YesNo ? Answer::Yes : m.defaultButton;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &d) override
    {
        return d;
    }
    QString last;
};

void Line(const char *what, double ms, double core)
{
    std::printf("%-44s %9.1f ms  (core alone %7.1f ms)  goal <= 1000 ms  %s\n", what, ms, core,
        benchtool::Verdict(ms <= 1000));
}

// The time from `action` until this process has settled, in milliseconds.
double untilSettled(const std::function<void()> &action)
{
    QElapsedTimer t;
    t.start();
    const double cpu = benchtool::SelfCpuMs();
    action();
    const benchtool::Settling s = benchtool::WaitSelfSettled(t, cpu, 120000);
    if (!s.settled)
        std::printf("not settled in 120 s\n");
    return s.atMs;
}

void Run(const char *name, const QString &text, int sheets, int matches)
{
    QTemporaryDir dir;
    NotePad np;
    YesPrompter prompter;
    SystemClock clock;
    QtClipboard clipboard;
    QtShell shell;
    QtBeeper beeper;
    QtScreen screen;
    FindWindow find(np, prompter);
    MainWindow window(
        { np, prompter, clock, clipboard, shell, beeper, screen }, { .find = &find }, {});
    NotePadStore store(np, prompter, clock, screen, &window);
    window.setStore(&store);
    window.shutdown().endProgram = [] {};
    store.setProgramDir(dir.path());
    store.applyDefaults(true);
    np.settings.numberOfSheets = sheets;
    window.notePadReplaced();
    const qsizetype part = text.size() / sheets;
    std::array<QString, MaxSheets> original;
    for (int i = 0; i < sheets; ++i) {
        original[size_t(i)] = text.mid(i * part, i == sheets - 1 ? -1 : part);
        np.sheets[size_t(i)].setText(original[size_t(i)]);
    }
    np.session.justLoaded = true;
    benchtool::ShowExposed(window);
    window.activationRefresh(); // the current sheet into its box: not timed
    window.find().toggle();
    find.findChild<QPlainTextEdit *>(QStringLiteral("txtTrova"))
        ->setPlainText(QStringLiteral("needle"));
    find.findChild<QPlainTextEdit *>(QStringLiteral("txtSostituisci"))
        ->setPlainText(QStringLiteral("thread"));
    QPushButton *count = find.findChild<QPushButton *>(QStringLiteral("cmdCount"));
    QPushButton *all = find.findChild<QPushButton *>(QStringLiteral("cmdTutto"));

    FindOptions o;
    const double countCore
        = benchtool::Median(3, [&] { CountMatches(np, QStringLiteral("needle"), o, 0, false); });
    const double countMs = benchtool::Median(3, [&] { count->click(); });
    std::printf("%s: %s\n", name, qPrintable(prompter.last));
    Line("Count All from the window", countMs, countCore);

    // Replace All changes the text: each run starts from the original, its
    // box filled, untimed.
    const auto restore = [&] {
        for (int i = 0; i < sheets; ++i)
            np.sheets[size_t(i)].setText(original[size_t(i)]);
        np.current().selStart = np.current().selLength = 0;
        window.showCurrentSheet();
        // Replace All stays off after its run until the search text changes.
        find.findChild<QPlainTextEdit *>(QStringLiteral("txtTrova"))
            ->setPlainText(QStringLiteral("needle"));
        QApplication::processEvents();
    };
    std::vector<double> core, fill, fromWindow;
    for (int run = 0; run < benchtool::MinRuns; ++run) {
        restore();
        // The sheets alone, the box let go first.
        window.sheets().forgetBox();
        QElapsedTimer t;
        t.start();
        ReplaceMatches(np, QStringLiteral("needle"), QStringLiteral("thread"), o, 0);
        core.push_back(t.nsecsElapsed() / 1e6);
        // The box taking the replaced text once: the least a shown sheet costs.
        fill.push_back(untilSettled([&] { window.showCurrentSheet(); }));
        restore();
        fromWindow.push_back(untilSettled([&] { all->click(); }));
        if (!prompter.last.startsWith(QString::number(matches) + QLatin1Char(' ')))
            std::printf("unexpected: %s\n", qPrintable(prompter.last));
    }
    const double replaceCore = benchtool::MedianOf(core);
    const double boxFill = benchtool::MedianOf(fill);
    const double replaceMs = benchtool::MedianOf(fromWindow);
    std::printf("%s: %s\n", name, qPrintable(prompter.last));
    Line("Replace All, Yes to settled", replaceMs, replaceCore);
    benchtool::Report("Replace All, Yes to settled", replaceMs, "replacing + one fill of the box",
        replaceCore + boxFill, 1.1);
    QTemporaryDir sedDir;
    const QString file = sedDir.filePath(QStringLiteral("text.txt"));
    benchtool::Write(file, text.toLatin1());
    const double sed
        = benchtool::Tool(5, QStringLiteral("sed 's/needle/thread/g' %1 > %1.out").arg(file));
    benchtool::Report("Replace All, Yes to settled", replaceMs, "sed s///g", sed, 2.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // bench_findwindow [few | many | spread]: that NotePad alone.
    const QString only = app.arguments().value(1);
    if (only.isEmpty() || only == QLatin1String("few")) {
        const QString few = QString::fromLatin1(benchtool::NeedleText("needle", 16108, 5));
        Run("64 MiB in one sheet, 16,108 matches", few, 1, 16108);
    }
    const QString text = QString::fromLatin1(benchtool::NeedleText("needle", 1000000, 5));
    if (only.isEmpty() || only == QLatin1String("many"))
        Run("64 MiB in one sheet, 1,000,000 matches", text, 1, 1000000);
    if (only.isEmpty() || only == QLatin1String("spread"))
        Run("64 MiB in 64 sheets, 1,000,000 matches", text, 64, 1000000);
    return 0;
}
