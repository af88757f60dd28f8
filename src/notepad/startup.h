#pragma once

#include <QString>
#include <QStringList>

namespace brevix
{

enum class CommandLineSwitch { Normal, Help, Minimized, Wrong };

// The whole command line, trimmed and upper-cased, must be exactly one switch.
CommandLineSwitch ParseCommandLine(const QString &commandLine);
// The same for the arguments after the program name, joined by spaces.
CommandLineSwitch ParseCommandLine(const QStringList &arguments);

QString IncorrectCommandLineMessage(); // "Incorrect Command Line Parameters."

// The shipped data files of AppDir and their damage checks.
struct ReadMeCheck {
    bool ok = false;
    QString text; // the file's text when it passed
};
ReadMeCheck CheckReadMe(const QString &appDir);
bool CheckHelpFile(const QString &appDir);
bool CheckFileId(const QString &appDir);

QString ReadMeCorruptMessage(const QString &appDir);
QString HelpCorruptMessage(const QString &appDir);
QString FileIdCorruptMessage(const QString &appDir);
// What the About box shows (bold, 11 points) in place of a damaged ReadMe.
QString ReadMeWarningText(const QString &appDir);

// "Brevix by Quenbry - " + the program's directory.
QString MainWindowCaption(const QString &programDir);

// Removes the files a save sets aside under names of their own (storage.h)
// when a save cut short has left them: files and links only, never what a
// link points to.
void RemoveSaveLeftovers(const QString &appDir);
// The text of the options dialog's three sample boxes.
QString SampleText();

// The platform this build of Brevix was made for, as the About box and the
// sample text name it: "Linux", "Windows", "macOS"...
QString BuiltForPlatform();

} // namespace brevix
