#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

namespace brevix
{

struct NotePad;

struct TextCounts {
    qint32 lines = 0;
    qint32 words = 0;
    qint32 characters = 0;
    qint32 strokes = 0;
    TextCounts &operator+=(const TextCounts &o);
    bool operator==(const TextCounts &) const = default;
};

TextCounts CountText(QStringView text);

// Attribute bits the dialog shows.
enum FileAttribute {
    ReadOnly = 0x1,
    Hidden = 0x2,
    System = 0x4,
    Archive = 0x20,
    Compressed = 0x800
};

// What the dialog shows about "Brevix.ini".
struct FileFacts {
    QString fileName; // lblFileName
    QString path; // lblPath: the folder, without a final separator
    QString length; // lblLength: "3.1 KBytes  (3,210 Bytes)"
    QString modified; // lblModified
    int attributes = 0; // FileAttribute bits
};

FileFacts ReadFileFacts(const QString &appDir, const QLocale &locale = QLocale());
QString LengthText(qint64 bytes, const QLocale &locale = QLocale());

// The five rows of the table: the ALL column, then one per sheet with its
// caption; 17-character cells.
QStringList StatisticsRows(const QStringList &captions, const QList<TextCounts> &counts,
    const QLocale &locale = QLocale());

// The counts of a NotePad's sheets in use, the table and the report.
struct Statistics {
    QList<TextCounts> sheets;
    TextCounts all;
    QStringList rows;
    QString table; // txtStat: rows joined by CR LF
    QString report; // what Copy puts on the clipboard
};

Statistics ComputeStatistics(
    const NotePad &notePad, const FileFacts &facts, const QLocale &locale = QLocale());
QString StatisticsReport(const FileFacts &facts, const QStringList &rows);

// The selection (start, length) the highlight gives for txtStat, or nothing
// when its text is too short; toggle flips in either case.
std::optional<std::pair<int, int>> StatisticsHighlight(
    const QString &table, int currentSheet, int &toggle);

} // namespace brevix
