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
    std::printf("%-44s %9.1f ms  (core alone %7.1f ms)  limit 1000 ms %s\n", what, ms, core,
        ms <= 1000 ? "ok" : "SLOWER");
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
        = benchtool::Best(3, [&] { CountMatches(np, QStringLiteral("needle"), o, 0, false); });
    const double countMs = benchtool::Best(3, [&] { count->click(); });
    std::printf("%s: %s\n", name, qPrintable(prompter.last));
    Line("Count All from the window", countMs, countCore);

    const double replaceCore = benchtool::Best(
        1, [&] { ReplaceMatches(np, QStringLiteral("needle"), QStringLiteral("thread"), o, 0); });
    for (int i = 0; i < sheets; ++i)
        np.sheets[size_t(i)].setText(original[size_t(i)]);
    np.current().selStart = np.current().selLength = 0;
    window.showCurrentSheet(); // the box holds the sheet again: not timed
    const double replaceMs = benchtool::Best(1, [&] { all->click(); });
    std::printf("%s: %s\n", name, qPrintable(prompter.last));
    Line("Replace All from the window", replaceMs, replaceCore);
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
