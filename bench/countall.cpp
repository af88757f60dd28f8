// Count All of 1,000,000 matches in 64 MiB against grep -o -F | wc -l.
#include "benchtool.h"
#include "notepad/notepad.h"
#include "texttools/findreplace.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace brevix;

// Puts the same generated bytes into a sheet and into a file, then times the search on the sheet
// and grep on the file, with and without case. Both counts are printed side by side but not
// compared, so a reader must check that they agree.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray needle = "needle";
    // 67,108,864 / 1,000,000 gives 67 bytes per match, less 6 for the needle: a gap of 61, whose
    // last byte is the newline.
    const QByteArray bytes = benchtool::NeedleText(needle, 1000000, 5);
    NotePad np;
    np.settings.numberOfSheets = 1;
    np.sheets[0].setText(QString::fromLatin1(bytes));
    const QString file = dir.filePath(QStringLiteral("text.txt"));
    benchtool::Write(file, bytes);

    for (bool matchCase : { true, false }) {
        FindOptions o;
        o.matchCase = matchCase;
        int count = 0;
        const double ours
            = benchtool::Median(5, [&] { count = CountMatches(np, "needle", o, 0, false); });
        QByteArray out;
        const QString cmd = matchCase ? QStringLiteral("grep -o -F needle %1 | wc -l")
                                      : QStringLiteral("grep -o -i -F needle %1 | wc -l");
        const double theirs = benchtool::Tool(5, cmd.arg(file), &out);
        std::printf("count ours %d, grep %s\n", count, out.constData());
        benchtool::Report(matchCase ? "Count All, match case" : "Count All, any case", ours,
            matchCase ? "grep -o -F | wc -l" : "grep -o -i -F | wc -l", theirs, 1.0);
    }
    return 0;
}
