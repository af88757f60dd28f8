/*
 * Picks out the two switches that are answered on standard output and builds the text for each.
 * The scan needs only the raw argument array, so main can run it before any Qt application object
 * exists.
 */
#include "commandline.h"

#include "notepad/notepadfile.h"

#include <QDir>

#include <cstring>

namespace brevix
{

InfoSwitch FindInfoSwitch(int argc, const char *const *argv)
{
    InfoSwitch found = InfoSwitch::None;
    // Starts past the program's name; with no further arguments the result stays None.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return InfoSwitch::Help;
        // Only remembered, not returned, so that a later "--help" still wins: "--version --help"
        // gives Help.
        if (std::strcmp(argv[i], "--version") == 0)
            found = InfoSwitch::Version;
    }
    return found;
}

QString UsageText(const QString &programDir)
{
    return QStringLiteral(
        "Usage: Brevix [/M | /MINIMIZED | /? | /H | /HELP | --help | --version]\n"
        "\n"
        "Brevix keeps notes in up to 64 sheets and rings alarms, from the system tray.\n"
        "It keeps its NotePad Brevix.ini and its backups beside itself, in\n"
        "%1, and runs once per folder: started again there,\n"
        "it brings the running Brevix forward.\n"
        "\n"
        "  /M, /MINIMIZED  start hidden in the system tray\n"
        "  /?, /H, /HELP   show the About box and end, reading no NotePad\n"
        "  --help          show this text and end\n"
        "  --version       show the version and end\n"
        "\n"
        "It needs a desktop session (X11 or Wayland). Anything else on the command\n"
        "line is warned about, then Brevix starts as without it.\n")
        .arg(QDir::toNativeSeparators(programDir));
}

QString VersionLine()
{
    // Ends the line itself, since main prints with fputs, which adds no line break.
    return QStringLiteral("Brevix ") + VersionText() + u'\n';
}

} // namespace brevix
