// Replace All of 1,000,000 matches in 64 MiB against sed on the same text.
#include "benchtool.h"
#include "notepad/notepad.h"
#include "texttools/findreplace.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace brevix;

// Each figure is taken twice in the same process, once in memory through ReplaceMatches and once
// through sed on a file with the same bytes, so both sides see identical input.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray needle = "needle";
    const QByteArray bytes = benchtool::NeedleText(needle, 1000000, 6);
    // Latin-1 maps each byte to one character, so the sheet can be turned back into bytes below
    // and compared with sed's output one to one.
    const QString original = QString::fromLatin1(bytes);
    const QString file = dir.filePath(QStringLiteral("text.txt"));
    benchtool::Write(file, bytes);

    for (bool matchCase : { true, false }) {
        FindOptions o;
        o.matchCase = matchCase;
        int count = 0;
        NotePad np;
        np.settings.numberOfSheets = 1;
        const double ours = benchtool::Median(3, [&] {
            // ReplaceMatches changes the sheet, so each run must put the original back first;
            // without this the second run would find nothing to replace. The cost of setText is
            // part of the measured time.
            np.sheets[0].setText(original);
            count = ReplaceMatches(np, "needle", "thread", o, 0);
        });
        const QString cmd = matchCase ? QStringLiteral("sed 's/needle/thread/g' %1 > %1.out")
                                      : QStringLiteral("sed 's/needle/thread/gI' %1 > %1.out");
        const double theirs = benchtool::Tool(3, cmd.arg(file));
        QFile sedOut(file + QStringLiteral(".out"));
        sedOut.open(QIODevice::ReadOnly);
        const bool same = sedOut.readAll() == np.sheets[0].text().toLatin1();
        std::printf("replacements ours %d, same text as sed: %s\n", count, same ? "yes" : "NO");
        benchtool::Report(matchCase ? "Replace All, match case" : "Replace All, any case", ours,
            matchCase ? "sed s///g" : "sed s///gI", theirs, 2.0);
    }

    // Replacements that make new matches behind them: "ab" to "b" on a run
    // of a's ends with one "b", each replacement's match one place back;
    // halving runs of blanks takes a round per halving.
    struct Cascade {
        const char *what;
        QByteArray text;
        QString find, replace;
    };
    // A fixed seed gives the same blanks on every run of the program, so figures stay comparable.
    QRandomGenerator rng(7);
    QByteArray blanks;
    // Each word is 4 letters and 1 to 64 blanks, 36.5 bytes on average, so 1,048,576 of them come
    // to about 37 MiB.
    for (int i = 0; i < (1 << 20); ++i)
        blanks += "word" + QByteArray(1 + int(rng.bounded(64)), ' ');
    const Cascade cascades[] = {
        { "Replace All cascade, 4 Mi a's + b", QByteArray(4 << 20, 'a') + "b", "ab", "b" },
        { "Replace All double blanks, 37 MiB", blanks, "  ", " " },
    };
    for (const Cascade &c : cascades) {
        NotePad np;
        np.settings.numberOfSheets = 1;
        const QString text = QString::fromLatin1(c.text);
        int count = 0;
        const double ours = benchtool::Median(1, [&] {
            np.sheets[0].setText(text);
            count = ReplaceMatches(
                np, c.find, c.replace, FindOptions { true, false, true, false }, 0);
        });
        benchtool::Write(file, c.text);
        // The find and replace texts go into the sed expression unescaped, so an entry in the
        // table must hold no slash, quote or regex character.
        const double theirs = benchtool::Tool(
            1, QStringLiteral("sed 's/%1/%2/g' %3 > %3.out").arg(c.find, c.replace, file));
        // The text is not compared with sed's here: one pass turns "aab" into "ab" and stops,
        // while a cascade goes on to "b".
        std::printf("replacements ours %d, result %lld characters\n", count,
            qint64(np.sheets[0].text().size()));
        benchtool::Report(c.what, ours, "sed s///g (one pass)", theirs, 2.0);
    }
    return 0;
}
