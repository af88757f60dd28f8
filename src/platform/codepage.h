#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace brevix
{

// Windows-1252, the code page of the old Windows generation's files.
QString DecodeWindows1252(QByteArrayView bytes);
// The code of c in Windows-1252, or nothing when it has none.
std::optional<unsigned char> Windows1252Code(QChar c);
QChar Windows1252Char(unsigned char code);

// True when the whole of bytes is well-formed UTF-8.
bool IsValidUtf8(QByteArrayView bytes);

// Where in bytes a text of `units` UTF-16 code units ends, when it is read as
// UTF-8 from the start, checking on the way that every character is
// well-formed. NotUtf8: a byte sequence on the way is not UTF-8 (or is cut
// off by the end); TooShort: the bytes end first, or the count ends between
// the two units of a pair.
struct Utf8Span {
    enum Outcome { Ok, NotUtf8, TooShort } outcome = Ok;
    qsizetype bytes = 0; // the text's length in bytes, when Ok
};
Utf8Span Utf8SpanOfUnits(QByteArrayView bytes, qint64 units);

// Decodes bytes that Utf8SpanOfUnits found to hold `units` units of
// well-formed UTF-8, without checking them again.
QString DecodeCheckedUtf8(QByteArrayView bytes, qsizetype units);

// A text file of either generation: UTF-8 when the whole is well-formed,
// otherwise Windows-1252.
QString DecodeFileText(QByteArrayView bytes);

} // namespace brevix
