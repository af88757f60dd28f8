/*
 * Starts the converter on the desktop and turns its outcome into an exit status. A help request is
 * answered first, then the environment is checked for a display, and last RunConverter works on
 * the folder of the executable. The message handler, the display check and the order of these
 * steps make a missing display end in a line on standard error and status 1.
 */
#include "convert/converter.h"
#include "platform/clock.h"
#include "platform/qtplatform.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// Set by main when it installs EndOnFatal, which hands messages that are not fatal on to it.
QtMessageHandler g_qtHandler = nullptr;

// Qt ends a program that cannot reach its display with an abort; the
// converter says why on standard error and fails instead.
void EndOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (g_qtHandler)
            g_qtHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "convert: %s\n", qPrintable(message));
    std::fflush(stderr);
    // Leaves at once, without running static destructors or exit handlers, so control does not
    // return to Qt, which would abort.
    std::_Exit(1);
}

bool DisplayNamed()
{
    // QT_QPA_PLATFORM counts even when empty, as it may choose a platform without a display; the
    // other two must hold a value.
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString Usage(const QString &folder)
{
    return QStringLiteral(
        "Usage: convert [--help]\n"
        "\n"
        "Turns the notes of the previous Brevix generation into a Brevix NotePad.\n"
        "It works in its own folder, %1, and takes no arguments:\n"
        "  reads   Brevix.ini   the old configuration (without it, the defaults)\n"
        "          Brevix.txt   the old notepad (or the name the old configuration gives)\n"
        "  writes  Brevix.ini   the new NotePad, written first as Brevixini\n"
        "  keeps   the old files as Brevix.ini.bak and Brevix.txt.bak\n"
        "It shows its messages in windows, so it needs the desktop. It exits with\n"
        "status 0 when the NotePad was converted, and 1 when it was not.\n")
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace

// The converter talks in message boxes; its command line only asks for help.
int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            // A core application needs no display, so help also works in a plain terminal;
            // applicationDirPath needs the object.
            QCoreApplication app(argc, argv);
            std::fputs(qPrintable(Usage(QCoreApplication::applicationDirPath())), stdout);
            return 0;
        }
    }
    if (!DisplayNamed()) {
        std::fputs("convert: there is no display to show its messages on (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set); run it on the desktop. convert --help tells more.\n",
            stderr);
        return 1;
    }
    // This must precede the QApplication, whose constructor is where Qt fails without a usable
    // display.
    g_qtHandler = qInstallMessageHandler(EndOnFatal);
    QApplication app(argc, argv);
    brevix::QtPrompter prompter;
    brevix::SystemClock clock;
    brevix::QtScreen screen;
    const brevix::convert::Outcome outcome = brevix::convert::RunConverter(
        QCoreApplication::applicationDirPath(), prompter, clock, screen);
    return outcome == brevix::convert::Outcome::Converted ? 0 : 1;
}
