// The statistics of a 64 MiB NotePad against wc on the same text.
#include "texttools/statistics.h"
#include "benchtool.h"
#include "notepad/notepad.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace brevix;

// Fills each sheet with random words, writes the same bytes to a file, then times
// ComputeStatistics on the sheets against wc on that file. The two sets of counts are printed side
// by side, so a wrong result shows as well as a slow one.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The fixed seed gives the same text in each run, so timings can be compared.
    QRandomGenerator rng(7);
    NotePad np;
    np.settings.numberOfSheets = MaxSheets;
    QByteArray all;
    const qsizetype perSheet = 1 << 20;
    for (int i = 0; i < MaxSheets; ++i) {
        QByteArray s;
        s.reserve(perSheet + 64);
        while (s.size() < perSheet) {
            const int word = 1 + int(rng.bounded(9));
            for (int j = 0; j < word; ++j)
                s += char('a' + rng.bounded(26));
            // Each sheet ends in a separator, so no word runs from one sheet into the next once
            // they are joined in the file.
            s += rng.bounded(12) == 0 ? "\r\n" : " ";
        }
        np.sheets[size_t(i)].setText(QString::fromLatin1(s));
        all += s;
    }
    const QString file = dir.filePath(QStringLiteral("notepad.txt"));
    benchtool::Write(file, all);
    std::printf("NotePad of %.1f MiB\n", all.size() / 1048576.0);
    // Read once, outside the timed part, and after the file has been written.
    const FileFacts facts = ReadFileFacts(dir.path() + QLatin1Char('/'));
    Statistics s;
    const double ours = benchtool::Median(5, [&] { s = ComputeStatistics(np, facts); });
    QByteArray wc;
    const double theirs = benchtool::Tool(5, QStringLiteral("LC_ALL=C wc %1").arg(file), &wc);
    std::printf("ours: %d lines %d words %d characters; wc: %s\n", s.all.lines, s.all.words,
        s.all.characters, wc.constData());
    benchtool::Report("Statistics of 64 MiB", ours, "LC_ALL=C wc", theirs, 1.0);
    const double theirsUtf8 = benchtool::Tool(5, QStringLiteral("LC_ALL=C.UTF-8 wc %1").arg(file));
    benchtool::Report("Statistics of 64 MiB", ours, "LC_ALL=C.UTF-8 wc", theirsUtf8, 1.0);
    return 0;
}
