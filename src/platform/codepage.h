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

// A text file of either generation: UTF-8 when the whole is well-formed,
// otherwise Windows-1252.
QString DecodeFileText(QByteArrayView bytes);

} // namespace brevix
