#pragma once

#include <QString>

namespace brevix
{

// The switches that only tell something and end, beside the program's own
// ("/?", "/M"): they need no display and touch no file, so they are answered
// before anything else starts. "--help" anywhere wins over "--version".
enum class InfoSwitch { None, Help, Version };
InfoSwitch FindInfoSwitch(int argc, const char *const *argv);

// What "--help" and "--version" print on standard output.
QString UsageText(const QString &programDir);
QString VersionLine();

} // namespace brevix
