// SortLines of 32,768 lines against LC_ALL=C sort on the same lines.
#include "texttools/sortlines.h"
#include "benchtool.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace brevix;

namespace
{

// Takes the generator by reference, so each call continues its sequence and the two texts differ.
// Every line, the last included, ends in CR LF.
QString RandomLines(QRandomGenerator &rng, bool caseDuplicates)
{
    QString text;
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    for (int i = 0; i < MaxSortLines; ++i) {
        QString line;
        // Either 6 letters, or 8 to 47 of them. Six letters out of three give 3^6 = 729 spellings
        // apart from case, so about 45 of the 32,768 lines share each one.
        const int len = caseDuplicates ? 6 : 8 + int(rng.bounded(40));
        for (int j = 0; j < len; ++j) {
            // With few distinct letters most lines have twins that differ only in case.
            QChar c = caseDuplicates ? letters[int(rng.bounded(3))] : letters[int(rng.bounded(26))];
            if (rng.bounded(2))
                c = c.toUpper();
            line += c;
        }
        text += line + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QRandomGenerator rng(99);
    for (bool dup : { false, true }) {
        const QString text = RandomLines(rng, dup);
        QByteArray unix = text.toUtf8();
        // sort ends lines at LF alone, so a CR left in would count as part of each line's text.
        unix.replace("\r\n", "\n");
        const QString file = dir.filePath(QStringLiteral("lines.txt"));
        benchtool::Write(file, unix);
        const double ours = benchtool::Median(9, [&] {
            const SortResult r = SortLines(text, 0, int(text.size()), true, false);
            // Any other outcome ends the program, so no time is reported for a sort that did not
            // happen.
            if (r.outcome != SortResult::Sorted)
                std::abort();
        });
        // LC_ALL=C makes sort compare plain bytes, without the cost of locale collation.
        const double theirs
            = benchtool::Tool(9, QStringLiteral("LC_ALL=C sort %1 > /dev/null").arg(file));
        benchtool::Report(
            dup ? "SortLines 32,768 lines, case-only duplicates" : "SortLines 32,768 random lines",
            ours, "LC_ALL=C sort", theirs, 1.0);
    }
    return 0;
}
