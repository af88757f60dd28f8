/*
 * Turns sheets of text into counts of lines, words, characters and strokes, sets them out as a
 * fixed-width table, and joins the table with the facts of the ini file into a plain-text report.
 * ComputeStatistics leads the way: CountText for each sheet in use, then StatisticsRows, then
 * StatisticsReport. The file facts are handed in, so ReadFileFacts has to run before it.
 * StatisticsHighlight finds its cells in the finished table by arithmetic alone and so depends on
 * the column width that StatisticsRows produces.
 */
#include "statistics.h"

#include "notepad/notepad.h"
#include "texttools/summation.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace brevix
{

namespace
{

const QString CrLf = QStringLiteral("\r\n");
// With the "| " behind it a cell takes 19 characters. StatisticsHighlight has that 19 written out,
// so the two must change together.
constexpr int CellWidth = 17;

QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The locale's time with seconds, without the time zone its long form adds.
QString TimeWithSeconds(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Takes the zone off the end of the format, as in "HH:mm:ss t", which becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*$")));
    return format.trimmed();
}

} // namespace

TextCounts &TextCounts::operator+=(const TextCounts &o)
{
    lines += o.lines;
    words += o.words;
    characters += o.characters;
    strokes += o.strokes;
    return *this;
}

// One pass with one flag: a character above 32 starts a word if a blank or a CR came since the
// last one. Other control characters, the tab among them, are not counted and do not end a word.
// "ab c\r\nd" gives 2 lines, 3 words, 4 characters and 5 strokes.
TextCounts CountText(QStringView text)
{
    TextCounts c;
    qint32 blanks = 0;
    bool wordStart = true;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u > 32) {
            ++c.characters;
            c.words += wordStart;
            wordStart = false;
        } else if (u == 32) {
            ++blanks;
            wordStart = true;
        } else if (u == 13) {
            ++c.lines;
            wordStart = true;
        }
    }
    // The loop counts a line at its CR, so a last line without CR LF is added here. Empty text
    // stays at 0 lines.
    if (!text.isEmpty() && !text.endsWith(CrLf))
        ++c.lines;
    c.strokes = c.characters + blanks;
    return c;
}

// Adding 512, half the divisor, rounds to the nearest tenth: 1,000 bytes give (10,000 + 512) /
// 1024 = 10 tenths, shown as 1.0.
QString LengthText(qint64 bytes, const QLocale &locale)
{
    // One decimal of the KBytes, rounded, with the locale's separators.
    const qint64 tenths = (bytes * 10 + 512) / 1024;
    return GroupedNumber(tenths / 10, locale) + locale.decimalPoint() + QString::number(tenths % 10)
        + QStringLiteral(" KBytes  (") + GroupedNumber(bytes, locale) + QStringLiteral(" Bytes)");
}

FileFacts ReadFileFacts(const QString &appDir, const QLocale &locale)
{
    FileFacts f;
    f.fileName = QStringLiteral("Brevix.ini");
    QString dir = QDir::toNativeSeparators(appDir);
    // A lone separator is the root folder and has to stay, hence the check of the size.
    while (dir.size() > 1 && dir.endsWith(QDir::separator()))
        dir.chop(1);
    f.path = dir;
    const QFileInfo info(QDir(appDir).filePath(f.fileName));
    f.length = LengthText(info.exists() ? info.size() : 0, locale);
    f.modified = QStringLiteral("The File Does NOT Exist!");
    if (info.exists()) {
        const QDateTime changed = info.lastModified();
        if (changed.isValid())
            f.modified = locale.toString(changed.date(), QLocale::LongFormat)
                + QStringLiteral(",  ") + locale.toString(changed.time(), TimeWithSeconds(locale));
        // Read-only: nobody may write it; hidden as the platform counts it.
        // The platform keeps no system, archive or compressed bits.
        if (!(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)))
            f.attributes |= ReadOnly;
        if (info.isHidden())
            f.attributes |= Hidden;
    }
    return f;
}

// Builds the five rows side by side, a column at a time. A row opens with one blank, so in the
// header row column k (0 is ALL) starts at 1 + 19 * k.
QStringList StatisticsRows(
    const QStringList &captions, const QList<TextCounts> &counts, const QLocale &locale)
{
    const int n = static_cast<int>(counts.size());
    TextCounts all;
    for (const TextCounts &c : counts)
        all += c;
    QStringList rows(5, QStringLiteral(" "));
    auto addColumn = [&](const QString &header, const TextCounts &c) {
        const QString texts[4] = { GroupedNumber(c.lines, locale), GroupedNumber(c.words, locale),
            GroupedNumber(c.characters, locale), GroupedNumber(c.strokes, locale) };
        // The four numbers of a column share one width of at least 7, so they line up at the
        // right; blanks then fill the cell up to 17.
        qsizetype w = 7;
        for (const QString &t : texts)
            w = std::max(w, t.size());
        rows[0] += header.leftJustified(CellWidth, QLatin1Char(' '), true) + QStringLiteral("| ");
        for (int r = 0; r < 4; ++r)
            rows[r + 1] += texts[r].rightJustified(w)
                + QString(std::max<qsizetype>(CellWidth - w, 0), QLatin1Char(' '))
                + QStringLiteral("| ");
    };
    addColumn(QStringLiteral("ALL [") + TwoDigits(n) + QStringLiteral("]"), all);
    for (int i = 0; i < n; ++i) {
        QString caption = i < captions.size() ? captions[i] : QString();
        // Ten characters and three dots make 13, which together with the "01) " in front fill the
        // 17 of the cell exactly.
        if (caption.size() > 12)
            caption = caption.left(10) + QStringLiteral("...");
        addColumn(TwoDigits(i + 1) + QStringLiteral(") ") + caption.leftJustified(13), counts[i]);
    }
    // Removes the "| " behind the last column.
    for (QString &row : rows)
        row.chop(2);
    return rows;
}

QString StatisticsReport(const FileFacts &facts, const QStringList &rows)
{
    QString attributes;
    const std::pair<int, const char *> names[]
        = { { ReadOnly, " Read-only" }, { Hidden, " Hidden" }, { System, " System" },
              { Archive, " Archive" }, { Compressed, " Compressed" } };
    for (const auto &[bit, name] : names)
        if (facts.attributes & bit)
            attributes += QLatin1String(name);
    const QString labels[5] = { QStringLiteral("     Sheet:"), QStringLiteral("     Lines:"),
        QStringLiteral("     Words:"), QStringLiteral("Characters:"),
        QStringLiteral("   Strokes:") };
    QString r = QStringLiteral("Brevix by Quenbry - NotePad Statistics") + CrLf + CrLf
        + QStringLiteral("  FileName: ") + facts.fileName + CrLf + QStringLiteral("      Path: ")
        + facts.path + CrLf + QStringLiteral("      Size: ") + facts.length + CrLf
        + QStringLiteral("  Modified: ") + facts.modified + CrLf + QStringLiteral("Attributes:")
        + attributes + CrLf + CrLf;
    // value() yields an empty string for an absent row, so a short list still gives five labelled
    // lines.
    for (int i = 0; i < 5; ++i)
        r += labels[i] + rows.value(i) + CrLf;
    return r;
}

Statistics ComputeStatistics(const NotePad &np, const FileFacts &facts, const QLocale &locale)
{
    Statistics s;
    // At least one sheet is counted, even if the setting says 0.
    const int n = std::clamp(np.settings.numberOfSheets, 1, MaxSheets);
    QStringList captions;
    for (int i = 0; i < n; ++i) {
        const Sheet &sheet = np.sheets[static_cast<size_t>(i)];
        s.sheets.append(CountText(sheet.text()));
        s.all += s.sheets.back();
        captions << sheet.caption;
    }
    s.rows = StatisticsRows(captions, s.sheets, locale);
    s.table = s.rows.join(CrLf);
    s.report = StatisticsReport(facts, s.rows);
    return s;
}

std::optional<std::pair<int, int>> StatisticsHighlight(
    const QString &table, int currentSheet, int &toggle)
{
    std::optional<std::pair<int, int>> r;
    if (table.size() > 19 * currentSheet + 38) {
        // Sheet 0 gives start 19 and length 18: the blank in front of its header and the 17
        // characters of the header cell.
        if (toggle == 0) {
            r = std::make_pair(19 * (currentSheet + 1), 18);
        } else {
            // The other state takes the whole header row with its CR LF.
            const qsizetype end = table.indexOf(CrLf);
            const int rowLength = static_cast<int>(end < 0 ? table.size() : end + 2);
            r = std::make_pair(0, rowLength);
        }
    }
    toggle = 1 - toggle;
    return r;
}

} // namespace brevix
