#pragma once

#include "notepad.h"
#include "windowplaces.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <span>

namespace brevix
{

// The keys of Brevix.ini, one table per block, each row saying how its value
// is written and read, the member it fills, its default (the member's initial
// value in notepad.h: the one place a default is written) and its range. The
// tables drive the file's reader and writer, the clamps of the options
// dialog and the converter's defaults.

// A value that fails its check: the file is damaged.
struct DamagedValue {
    QString reason;
};

// What reading or writing a value needs beside its record.
struct KeyContext {
    TwipScale scale; // window places: twips in the file, pixels in memory
};

// Lines that frame the data: the block's reader and writer handle them.
enum class KeyFrame {
    None,
    AlarmCounts, // NumberOfAlarms=: the alarm lines follow it
    TextLength, // Length=: the sheet's text follows the block's keys
};

constexpr int AtLeastOne = -1; // a value of one character or more
constexpr int CodecWidth = -2; // the codec checks the line's width itself

template <typename Record> struct KeyRow {
    QLatin1StringView key; // with its "=", as the line begins
    int width = AtLeastOne; // characters after the key, or AtLeastOne, or CodecWidth
    KeyFrame frame = KeyFrame::None;
    // A file of another version must hold it too: the data cannot be framed without it.
    bool required = false;
    // Takes the value into the record; throws DamagedValue for one it cannot hold.
    void (*read)(Record &, QStringView value, const KeyContext &) = nullptr;
    // Appends the value to the line (which holds the key).
    void (*write)(const Record &, QByteArray &line, const KeyContext &) = nullptr;
    void (*reset)(Record &) = nullptr; // to its default
    void (*copy)(Record &to, const Record &from) = nullptr; // the value, as it is in memory
    void (*clamp)(Record &) = nullptr; // into the model's range; null where there is none
    // A rule between this value and others that the file must keep; throws
    // DamagedValue. Run once the values it names are read.
    void (*check)(const Record &) = nullptr;
};

// The head block, after the header line: the program settings and the current sheet.
std::span<const KeyRow<NotePadDocument>> HeadKeys();
// "[Alarm/Scheduler]": the alarms' look, LastCheck and the alarm counts.
std::span<const KeyRow<NotePadDocument>> AlarmKeys();
// "[ClipBoard History]".
std::span<const KeyRow<NotePadDocument>> HistoryKeys();
// "[TabNN]": one sheet; its text follows the keys.
std::span<const KeyRow<Sheet>> SheetKeys();
// "[Windows]": the window places and the find and print options.
std::span<const KeyRow<WindowPlaces>> WindowKeys();

// Every program setting and clipboard-history value brought into its range,
// the number of sheets first (other ranges end at it).
void ClampToRanges(NotePadDocument &document);

// The values of the keys named back to their defaults, by their rows.
template <typename Record>
void ResetKeys(Record &record, std::span<const KeyRow<Record>> rows,
    std::initializer_list<QLatin1StringView> keys)
{
    for (const KeyRow<Record> &row : rows)
        for (QLatin1StringView key : keys)
            if (row.key == key && row.reset)
                row.reset(record);
}

// The values of the keys named brought into their ranges, by their rows.
template <typename Record>
void ClampKeys(Record &record, std::span<const KeyRow<Record>> rows,
    std::initializer_list<QLatin1StringView> keys)
{
    for (const KeyRow<Record> &row : rows)
        for (QLatin1StringView key : keys)
            if (row.key == key && row.clamp)
                row.clamp(record);
}

// The number formed by the leading digits; 0 without any.
qint64 LeadingNumber(QStringView s);
// The same for hexadecimal digits.
qint64 LeadingHex(QStringView s);

} // namespace brevix
