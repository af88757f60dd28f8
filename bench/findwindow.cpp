// Count All and Replace All of 1,000,000 matches in a 64 MiB NotePad, from
// the find window's buttons through the main window (its sheet box flushed
// before and, for Replace All, refilled after), against the limit of one
// second; the search core alone on the same sheets for comparison. Two
// NotePads: the 64 MiB in one sheet, and in 64 sheets of 1 MiB.
#include "texttools/findwindow.h"
#include "benchtool.h"
#include "mainwindow/findcommands.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/shutdown.h"
#include "notepad/storage.h"
#include "platform/clock.h"
#include "platform/qtplatform.h"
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

void Run(const char *name, const QString &text, int sheets)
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
    window.show();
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
        QElapsedTimer t;
        t.start();
        ReplaceMatches(np, QStringLiteral("needle"), QStringLiteral("thread"), o, 0);
        core.push_back(t.nsecsElapsed() / 1e6);
        // The box taking the replaced text once: the least a shown sheet costs.
        t.restart();
        window.showCurrentSheet();
        QApplication::processEvents();
        fill.push_back(t.nsecsElapsed() / 1e6);
        restore();
        t.restart();
        all->click();
        QApplication::processEvents();
        fromWindow.push_back(t.nsecsElapsed() / 1e6);
        if (!prompter.last.startsWith(QStringLiteral("1000000 ")))
            std::printf("unexpected: %s\n", qPrintable(prompter.last));
    }
    const double replaceCore = benchtool::MedianOf(core);
    const double boxFill = benchtool::MedianOf(fill);
    const double replaceMs = benchtool::MedianOf(fromWindow);
    std::printf("%s: %s\n", name, qPrintable(prompter.last));
    Line("Replace All from the window", replaceMs, replaceCore);
    benchtool::Report("Replace All, box filled once", replaceMs, "replacing + one fill of the box",
        replaceCore + boxFill, 1.1);
    QTemporaryDir sedDir;
    const QString file = sedDir.filePath(QStringLiteral("text.txt"));
    benchtool::Write(file, text.toLatin1());
    const double sed
        = benchtool::Tool(5, QStringLiteral("sed 's/needle/thread/g' %1 > %1.out").arg(file));
    benchtool::Report("Replace All from the window", replaceMs, "sed s///g", sed, 2.0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString text = QString::fromLatin1(benchtool::NeedleText("needle", 1000000, 5));
    Run("64 MiB in one sheet", text, 1);
    Run("64 MiB in 64 sheets", text, 64);
    return 0;
}
