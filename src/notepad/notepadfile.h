#pragma once

#include "notepad.h"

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
struct ReadResult {
    bool ok = false;
    QString reason; // what failed, for tests and diagnostics; never shown
};
// consumed, when set, is told after each sheet how many leading bytes of the
// file the reader no longer needs.
ReadResult ReadNotePad(
    NotePadDocument &np, QByteArrayView file, const std::function<void(qsizetype)> &consumed = {});
// The same, where owner holds the bytes of file and keeps them unchanged for
// as long as it lives: the sheets keep their text there instead of in a copy.
ReadResult ReadNotePad(NotePadDocument &np, QByteArrayView file,
    const std::shared_ptr<const char> &owner, const std::function<void(qsizetype)> &consumed = {});

// Writes the whole layout of Brevix.ini to out (UTF-8). programDir is the
// directory as the header line shows it. progress, when set, is called after
// every chunk handed to the device (a seam for tests of interrupted saves).
bool WriteNotePad(const NotePadDocument &np, const QString &programDir, QIODevice &out,
    QString *error = nullptr, const std::function<void()> &progress = {});

// What the file keeps of a value that must stay on its line: each CR or LF
// becomes a space, and an empty value is written as whenEmpty.
QString OneLineValue(const QString &value, const QString &whenEmpty);

// The whole file as bytes, as WriteNotePad writes it.
QByteArray SerializeNotePad(const NotePadDocument &np, const QString &programDir);

} // namespace brevix
