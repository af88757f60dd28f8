#pragma once

#include "notepad.h"
#include "windowplaces.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace brevix
{

// The bytes of the line at pos, without its CR LF (a last line may lack it);
// pos moves past the line. A lone CR or LF belongs to the line.
QByteArrayView TakeCrLfLine(QByteArrayView file, qsizetype &pos);

// The program's version as written in the header line of Brevix.ini.
QString VersionText();

// Reads a NotePad file image into np, line by line, checking as it goes.
// Values read before a failed check stay in np. It sets the StartingTab and
// CurrentSheet pair; the session's values (LastTickKey, JustLoaded) and
// emptying the history sheet on load (it depends on the path) are the caller's.
// Window places become pixels by scale.
//
// The header's version says which keys the file holds. A file of this
// version holds exactly this version's keys, in their order: a key missing,
// moved or unknown makes it damaged. A file of another version (the same
// banner and header, another version text) is read by name within each
// block: a missing key takes its default, the ranges are checked all the
// same, the lines that frame the data must be there (the blocks,
// NumberOfSheets=, NumberOfAlarms= and the alarm lines, each sheet's Length=
// before its Text=), and every line of a key this version does not know is
// kept in np with the key it followed. A version text that is not a version
// (a digit, a point, two digits) makes the file damaged.
struct ReadResult {
    bool ok = false;
    QString reason; // what failed, for tests and diagnostics; never shown
};
ReadResult ReadNotePad(NotePadDocument &np, QByteArrayView file, TwipScale scale = {});
// The same, where owner holds the bytes of file and keeps them unchanged for
// as long as it lives: the sheets keep their text there instead of in a copy.
// consumed, when set, is told after each sheet how many leading bytes of the
// file the reader no longer needs.
ReadResult ReadNotePad(NotePadDocument &np, QByteArrayView file,
    const std::shared_ptr<const char> &owner, TwipScale scale = {},
    const std::function<void(qsizetype)> &consumed = {});

// Writes the whole layout of Brevix.ini to out (UTF-8). programDir is the
// directory as the header line shows it; window places become twips by
// scale. progress, when set, is called after every chunk handed to the
// device (a seam for tests of interrupted saves).
//
// While np keeps lines of another version, the header carries that version
// and each kept line goes back after the key it followed: this version then
// reads its own save by name again, and the version that wrote those lines
// reads the file as its own. Without kept lines the header carries this
// version.
bool WriteNotePad(const NotePadDocument &np, const QString &programDir, QIODevice &out,
    QString *error = nullptr, const std::function<void()> &progress = {}, TwipScale scale = {});

// Whether np keeps lines of a file of another version, in a block or in a sheet in use.
bool HasKeptLines(const NotePadDocument &np);

// What the file keeps of a value that must stay on its line: each CR or LF
// becomes a space, and an empty value is written as whenEmpty.
QString OneLineValue(const QString &value, const QString &whenEmpty);

// The whole file as bytes, as WriteNotePad writes it.
QByteArray SerializeNotePad(
    const NotePadDocument &np, const QString &programDir, TwipScale scale = {});

} // namespace brevix
