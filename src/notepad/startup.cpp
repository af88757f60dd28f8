/*
 * Turns the command line into one switch, checks the shipped data files against known lengths and
 * sums, clears what an interrupted save left behind, and builds the related texts. The checks only
 * report a result; showing the matching message is left to the caller. Paths are made by plain
 * joining, so appDir must already end with a separator, as the session's appDir does.
 */
#include "startup.h"

#include "brevixconfig.h"
#include "datafilecheck.h"
#include "datasums.h"
#include "notepadfile.h"
#include "platform/codepage.h"
#include "platform/filesystem.h"
#include "storage.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace brevix
{

CommandLineSwitch ParseCommandLine(const QString &commandLine)
{
    // Spaces at the ends and letter case do not matter, but inner text does: " /m " gives
    // Minimized, while "/M /H" matches no switch and gives Wrong.
    const QString s = commandLine.trimmed().toUpper();
    if (s.isEmpty())
        return CommandLineSwitch::Normal;
    if (s == u"/?" || s == u"/H" || s == u"/HELP")
        return CommandLineSwitch::Help;
    if (s == u"/M" || s == u"/MINIMIZED")
        return CommandLineSwitch::Minimized;
    return CommandLineSwitch::Wrong;
}

CommandLineSwitch ParseCommandLine(const QStringList &arguments)
{
    return ParseCommandLine(arguments.join(u' '));
}

QString IncorrectCommandLineMessage()
{
    return QStringLiteral("Incorrect Command Line Parameters.");
}

namespace
{
// A default-made value means failure, so callers test read before they use bytes.
struct ShippedFile {
    bool read = false;
    QByteArray bytes;
};

// Only a regular file of the shipped length is read: a FIFO or device would
// wait or never end.
ShippedFile readWhole(const QString &path, qint64 expectedLength)
{
    QFile f(path);
    if (OpenRegularFile(f) != OpenOutcome::Opened || f.size() != expectedLength)
        return {};
    ShippedFile image { true, {} };
    // The length is tested again after reading, because the file may have shrunk since its size
    // was taken.
    if (!ReadUpTo(f, expectedLength, image.bytes) || image.bytes.size() != expectedLength)
        return {};
    return image;
}

// The sum depends on the seed as well as the bytes, so each file needs its own seed and sum pair.
bool sumMatches(const QByteArray &bytes, int seed, int sum)
{
    return DataFileSum(reinterpret_cast<const unsigned char *>(bytes.constData()),
               size_t(bytes.size()), seed, datasums::Modulus)
        == sum;
}
} // namespace

ReadMeCheck CheckReadMe(const QString &appDir)
{
    const ShippedFile f = readWhole(appDir + QStringLiteral("ReadMe.txt"), datasums::ReadMeLength);
    // Text is decoded only once length and sum both agree; otherwise ok stays false and text
    // empty.
    if (!f.read || !sumMatches(f.bytes, datasums::ReadMeSeed, datasums::ReadMeSum))
        return {};
    return { true, DecodeFileText(f.bytes) };
}

bool CheckHelpFile(const QString &appDir)
{
    // Only the file's kind and length are tested here; its contents are not read.
    QFile f(appDir + QStringLiteral("Brevix.hlp"));
    return OpenRegularFile(f) == OpenOutcome::Opened && f.size() == datasums::HelpLength;
}

bool CheckFileId(const QString &appDir)
{
    const ShippedFile f = readWhole(appDir + QStringLiteral("FILE_ID.DIZ"), datasums::DizLength);
    // A failed read ends the test before any sum is taken.
    return f.read && sumMatches(f.bytes, datasums::DizSeed, datasums::DizSum);
}

QString ReadMeCorruptMessage(const QString &appDir)
{
    return QStringLiteral("The File ") + appDir + QStringLiteral("ReadMe.txt Is CORRUPTED.");
}

QString HelpCorruptMessage(const QString &appDir)
{
    return QStringLiteral("The File ") + appDir
        + QStringLiteral("Brevix.hlp (Help File) Is CORRUPTED.");
}

QString FileIdCorruptMessage(const QString &appDir)
{
    return QStringLiteral("The File ") + appDir + QStringLiteral("FILE_ID.DIZ Is CORRUPTED.");
}

QString ReadMeWarningText(const QString &appDir)
{
    return QStringLiteral("\r\n\r\n\r\n") + QString(24, u' ') + QStringLiteral("Brevix Warning!")
        + QStringLiteral("\r\n\r\n") + QStringLiteral(" The File ") + appDir
        + QStringLiteral("ReadMe.txt Is CORRUPTED.");
}

QString MainWindowCaption(const QString &programDir)
{
    return QStringLiteral("Brevix by Quenbry - ") + programDir;
}

// Must not run during a save: a save that fails renames the set-aside backup back into its slot.
void RemoveSaveLeftovers(const QString &appDir)
{
    for (const QString &name : { QString::fromLatin1(SetAsideBackupName),
             QStringLiteral("Brevix.ini") + QLatin1String(ReplacedFileSuffix) }) {
        const QString path = appDir + name;
        const QFileInfo info(path);
        // isFile follows links, so isSymLink is needed to catch a link that leads nowhere.
        // Removing a link leaves its target alone, and a real directory of that name stays.
        if (info.isSymLink() || info.isFile())
            QFile::remove(path);
    }
}

QString BuiltForPlatform()
{
#if defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#elif defined(Q_OS_FREEBSD)
    return QStringLiteral("FreeBSD");
#else
    // Unlike the fixed names above, this one is asked of the system at run time.
    return QSysInfo::kernelType();
#endif
}

QString SampleText()
{
    const QString crlf = QStringLiteral("\r\n");
    // The version comes from VersionText, so the sample and the header line of Brevix.ini agree.
    return QStringLiteral("[Demo to Show the Appearence of the Sheets of the Selected Tabs or, "
                          "in Case of Ambiguity, of the Focused One.]")
        + crlf + crlf + QStringLiteral("Brevix v") + VersionText()
        + QStringLiteral(" - Notes Manager/Scheduler (") + BuiltForPlatform() + QStringLiteral(").")
        + crlf
        + QStringLiteral("Click on its System Tray icon to get a Scheduler/Alarm & NotePad of up "
                         "to 64 sheets, with Tabs, ClipBoardHistory, Text Sorting Printing "
                         "AutoSaving, Statistics... and much much more!")
        + crlf + QStringLiteral(BREVIX_NOTICE) + crlf
        + QStringLiteral("       -+----+---------+----+-") + crlf
        + QStringLiteral("Send feedback, suggestions and bug-reports to ")
        + QStringLiteral(BREVIX_MAKER_EMAIL) + QStringLiteral(" -- Be up to date: check the URL ")
        + QStringLiteral(BREVIX_MAKER_HOMEPAGE) + crlf;
}

} // namespace brevix
