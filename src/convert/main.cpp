/*
 * Starts the converter as a program and turns its outcome into an exit status. Help and version
 * requests are answered first and end the run; otherwise the display is checked, the application
 * object is made and RunConverter works in the folder of the executable. The current directory
 * plays no part in that choice.
 */
#include "convert/converter.h"
#include "notepad/notepadfile.h"
#include "platform/clock.h"
#include "platform/displaycheck.h"
#include "platform/qtplatform.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <optional>

namespace
{

QString Usage(const QString &folder)
{
    return QStringLiteral(
        "Usage: convert [--help | --version]\n"
        "\n"
        "Turns the notes of the previous Brevix generation into a Brevix NotePad.\n"
        "It works in its own folder, %1, and takes no arguments:\n"
        "  reads   Brevix.ini   the old configuration (without it, the defaults)\n"
        "          Brevix.txt   the old notepad (or the name the old configuration gives)\n"
        "  writes  Brevix.ini   the new NotePad, written first as Brevixini\n"
        "  keeps   the old files as Brevix.ini.bak and Brevix.txt.bak\n"
        "A Brevix.ini that is already a NotePad is left as it is, and so is every\n"
        "file when a .bak of that name is there. It shows its messages in windows,\n"
        "so it needs a desktop session. It exits with status 0 when the NotePad was\n"
        "converted, and 1 when it was not.\n")
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace

// The converter talks in message boxes; its command line only asks for help
// or the version, which need no display.
int main(int argc, char **argv)
{
    // The first known option wins: "--version --help" prints only the version. Arguments that
    // match nothing are passed over, and the conversion still starts.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            // applicationDirPath needs an application object, and this kind opens no display.
            QCoreApplication app(argc, argv);
            std::fputs(qPrintable(Usage(QCoreApplication::applicationDirPath())), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(
                qPrintable(QStringLiteral("convert (Brevix %1)\n").arg(brevix::VersionText())),
                stdout);
            return 0;
        }
    }
    // This must come before QApplication, whose constructor ends the process when it cannot open a
    // display.
    if (!brevix::DisplayNamed()) {
        std::fputs(qPrintable(brevix::NoDisplayLine(
                       QStringLiteral("convert"), QStringLiteral("its messages"))),
            stderr);
        return 1;
    }
    // Held in an optional so that it can end before main does: it lives just around the
    // constructor of QApplication.
    std::optional<brevix::DisplayOpening> opening(std::in_place, QStringLiteral("convert"));
    QApplication app(argc, argv);
    opening.reset();
    brevix::QtPrompter prompter;
    brevix::SystemClock clock;
    brevix::QtScreen screen;
    const brevix::convert::Outcome outcome = brevix::convert::RunConverter(
        QCoreApplication::applicationDirPath(), prompter, clock, screen);
    // NothingToConvert gives 1 as well, although no file was at fault.
    return outcome == brevix::convert::Outcome::Converted ? 0 : 1;
}
