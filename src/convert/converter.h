#pragma once

#include "notepad/notepad.h"
#include "notepad/windowplaces.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

namespace brevix
{

class Clock;
class Prompter;
class Screen;

// Turns the previous generation's files (the old configuration "Brevix.ini"
// and the old notepad text file) into one NotePad file.
namespace convert
{

// The NotePad being built, and what the old files say beside it.
struct Conversion {
    NotePadDocument np;
    int version = -1; // 241 for v2.41; 125 for a header without one; -1 without a file
    QString notePadFileName = QStringLiteral("Brevix.txt");
    SheetLook look; // the previous generation had one look for all sheets
    bool sortCases = false;
    // Sheets that collected the clipboard history; the NotePad has one such sheet.
    std::array<bool, MaxSheets> historyFlags {};
    // The screen's twips per pixel: the old files and the new one keep twips.
    TwipScale scale;
};

// The temporary name of the new file until it replaces the old configuration.
inline const QString TemporaryFileName = QStringLiteral("Brevixini");

// Without an old configuration: the defaults and the dialogs centred on the
// main window.
void ApplyConfigDefaults(Conversion &c, const Screen &screen);

// The old configuration; false when it is damaged. c may be partly filled then.
bool ReadOldConfig(Conversion &c, QByteArrayView file);

// The old notepad, read with c.version known. presentKey is the MinuteKey of
// the present minute, for a file that does not say when alarms were checked.
bool ReadOldNotePad(Conversion &c, QByteArrayView file, std::int64_t presentKey);

// Clears the sheets that kept the history when the old history cleared itself,
// gives every sheet in use the one look and picks the history sheet.
void FinishConversion(Conversion &c);

// The new NotePad file, as the converter writes it.
QByteArray ConvertedFile(const Conversion &c, const QString &programDir);

enum class Outcome {
    Converted,
    NothingToConvert, // Brevix.ini is a NotePad of today's format
    ConfigUnreadable,
    ConfigCorrupt,
    NotePadMissing,
    NotePadUnreadable,
    NotePadCorrupt,
    BackupInTheWay, // an old file's ".bak" name is taken
    WriteFailed,
    RenameFailed
};

// The whole run in programDir, reporting through prompter.
Outcome RunConverter(
    const QString &programDir, Prompter &prompter, const Clock &clock, const Screen &screen);

} // namespace convert
} // namespace brevix
