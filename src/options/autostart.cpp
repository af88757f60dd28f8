/*
 * Keeps a desktop entry in the session's autostart folder that starts this program minimised at
 * log-in. The apply method first has state() read and classify the file on disk, then deletes it,
 * leaves it alone or writes the text from entryText(). Nothing read is kept between calls, so a
 * change made by the desktop's settings is seen the next time. The quoting in DesktopExecProgram
 * and the parsing in SplitExec must stay exact opposites, or state() would not recognise an entry
 * that apply has written.
 */
#include "autostart.h"

#include "notepad/startup.h"
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

namespace brevix
{

namespace
{
const QString EntryName = QStringLiteral("brevix.desktop");
const QString MarkKey = QStringLiteral("X-Brevix-Autostart");
// Starts the program named after it, with no shell in between.
const QString EnvProgram = QStringLiteral("/usr/bin/env");
// A log-in entry is a few hundred bytes; anything far larger is not ours.
constexpr qint64 LargestEntry = qint64(64) * 1024;

// The escapes of a desktop entry's string values.
QString EscapeString(const QString &s)
{
    QString out;
    for (QChar c : s) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString UnescapeString(const QString &s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it stands. Unknown
        // escapes further down keep their backslash too, so no text is lost.
        if (s[i] != u'\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        switch (s[++i].unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        default:
            out += u'\\';
            out += s[i];
        }
    }
    return out;
}

struct ExecLine {
    // Must be checked before program is used: after a missing closing quote, program still holds
    // the text gathered so far.
    bool readable = false;
    QString program;
    QString arguments; // the rest of the line, as written
};

// The first word of an Exec value (string escapes already undone).
ExecLine SplitExec(const QString &exec)
{
    ExecLine line;
    qsizetype i = 0;
    while (i < exec.size() && (exec[i] == u' ' || exec[i] == u'\t'))
        ++i;
    if (i < exec.size() && exec[i] == u'"') {
        // Steps over a backslash and takes the next character literally, so an escaped quote does
        // not end the word.
        for (++i; i < exec.size() && exec[i] != u'"'; ++i) {
            if (exec[i] == u'\\' && i + 1 < exec.size())
                ++i;
            line.program += exec[i];
        }
        if (i == exec.size())
            return line; // no closing quote
        ++i;
    } else {
        for (; i < exec.size() && exec[i] != u' ' && exec[i] != u'\t'; ++i)
            line.program += exec[i];
    }
    // Only the program has its %% undone. The arguments stay raw because they may be split again
    // below, and a second pass would otherwise undo the percent signs twice.
    line.program.replace(QStringLiteral("%%"), QStringLiteral("%"));
    line.arguments = exec.mid(i);
    // A program handed to env (its path holds %) is the word after it.
    if (line.program == EnvProgram) {
        // For /usr/bin/env "/opt/50%%/brevix" /M the inner call yields /opt/50%/brevix as the
        // program and /M as the rest. When no readable word follows, env itself is reported as the
        // program.
        ExecLine inner = SplitExec(line.arguments);
        if (inner.readable && inner.program != EnvProgram)
            return inner;
    }
    line.readable = !line.program.isEmpty();
    return line;
}

// The keys of the [Desktop Entry] group; localised keys are not needed here.
QHash<QString, QString> ReadMainGroup(const QByteArray &bytes)
{
    QHash<QString, QString> keys;
    bool inMain = false;
    for (const QString &raw : QString::fromUtf8(bytes).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inMain = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines without a key before the equals sign are dropped, and a repeated key keeps its
        // last value. Trimming comes before unescaping so that a space written as \s at either end
        // survives.
        if (inMain && eq > 0)
            keys.insert(line.left(eq).trimmed(), UnescapeString(line.mid(eq + 1).trimmed()));
    }
    return keys;
}

bool SameProgram(const QString &a, const QString &b)
{
    // Canonical paths follow symbolic links, so a link and its target count as the same program.
    // They are empty for a file that does not exist, in which case the cleaned absolute paths are
    // compared as text.
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

void Report(Prompter &prompter, const QString &text)
{
    prompter.ask({ text, QStringLiteral("Brevix - Warning!"), MessageIcon::Warning,
        MessageButtons::Ok, Answer::Ok });
}
} // namespace

QString DesktopExecProgram(const QString &programPath)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : programPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    // The desktop's launcher looks for the first word as written, before it
    // turns %% back into %, and refuses the entry when no such file exists:
    // a path with % is handed to env, which the launcher finds.
    if (programPath.contains(u'%'))
        quoted.prepend(EnvProgram + u' ');
    // Two layers of escaping, undone in the reverse order when read: /opt/a$b first becomes
    // "/opt/a\$b" in quotes, and the string layer then doubles that backslash.
    return EscapeString(quoted);
}

QString ProgramOfDesktopExec(const QString &execValue)
{
    const ExecLine line = SplitExec(UnescapeString(execValue));
    return line.readable ? line.program : QString();
}

AutostartEntry::AutostartEntry(const QString &autostartFolder, const QString &programPath)
    : m_folder(autostartFolder)
    , m_program(programPath)
{
}

// Needs the QCoreApplication object to exist already, as Qt takes the program's path from it.
AutostartEntry AutostartEntry::ofThisBrevix()
{
    return AutostartEntry(sessionFolder(), QCoreApplication::applicationFilePath());
}

QString AutostartEntry::sessionFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart");
}

QString AutostartEntry::filePath() const
{
    return QDir(m_folder).filePath(EntryName);
}

AutostartEntry::State AutostartEntry::state() const
{
    const QFileInfo info(filePath());
    // A dangling link does not count as existing, so it is asked for separately. It then fails the
    // isFile test below and is Foreign, not Absent, which keeps apply from replacing it.
    if (!info.exists() && !info.isSymLink())
        return State::Absent;
    QFile file(filePath());
    // The size is checked before anything is read into memory. Whatever cannot be examined counts
    // as Foreign and is thus left untouched by apply.
    if (!info.isFile() || info.size() > LargestEntry || !file.open(QIODevice::ReadOnly))
        return State::Foreign;
    const QHash<QString, QString> keys = ReadMainGroup(file.readAll());
    // ReadMainGroup has already undone the string escapes, so the value goes straight to
    // SplitExec. ProgramOfDesktopExec would undo them a second time and drop the arguments.
    const ExecLine exec = SplitExec(keys.value(QStringLiteral("Exec")));
    const bool startsThis = exec.readable && SameProgram(exec.program, m_program)
        && ParseCommandLine(exec.arguments) == CommandLineSwitch::Minimized;
    // The mark identifies an entry whose Exec line names another path or other arguments, for
    // instance after the program was moved. Such an entry becomes OtherBrevix, which apply may
    // overwrite.
    if (!startsThis && keys.value(MarkKey) != u"true")
        return State::Foreign;
    // The session's own settings switch an entry off without deleting it.
    const bool switchedOff = keys.value(QStringLiteral("Hidden")) == u"true"
        || keys.value(QStringLiteral("X-GNOME-Autostart-enabled")) == u"false";
    // An entry for this program that was switched off also counts as OtherBrevix, so asking to
    // start at log-in writes it anew, switched on.
    return startsThis && !switchedOff ? State::StartsThisBrevix : State::OtherBrevix;
}

QString AutostartEntry::entryText() const
{
    // The /M switch has to be one that ParseCommandLine reads as Minimized, because state() tests
    // for it. TryExec holds a bare path, so it gets the string escapes but neither quotes nor
    // doubled percent signs.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Brevix\n"
                          "Comment=Notes and alarms in the system tray\n")
        + QStringLiteral("Exec=") + DesktopExecProgram(m_program)
        + QStringLiteral(" /M\n")
        // Without the program the session skips the entry instead of failing.
        + QStringLiteral("TryExec=") + EscapeString(m_program) + u'\n'
        + QStringLiteral("Icon=brevix\n"
                         "Terminal=false\n"
                         "X-GNOME-Autostart-enabled=true\n")
        + MarkKey + QStringLiteral("=true\n");
}

// Returns true when the change succeeded or none was needed; each false return comes after a
// message to the user.
bool AutostartEntry::apply(bool startAtLogIn, Prompter &prompter) const
{
    const State now = state();
    const QString shown = QDir::toNativeSeparators(filePath());
    if (!startAtLogIn) {
        // Only an active entry for this very program is deleted. One that is foreign, switched off
        // or for another copy stays, and the call still succeeds.
        if (now != State::StartsThisBrevix)
            return true;
        QFile file(filePath());
        if (file.remove())
            return true;
        Report(prompter,
            QStringLiteral("The File ") + shown
                + QStringLiteral(" (Start at Log-In) Can NOT Be Deleted:\r\n\r\n")
                + file.errorString());
        return false;
    }
    if (now == State::StartsThisBrevix)
        return true;
    if (now == State::Foreign) {
        Report(prompter,
            QStringLiteral("The File ") + shown
                + QStringLiteral(" Belongs to Another Program: Brevix Leaves It as It Is and "
                                 "Will NOT Start at Log-In."));
        return false;
    }

    // The result is not needed here: without the folder, the open below fails and is reported.
    QDir().mkpath(m_folder);
    QSaveFile file(filePath());
    // Without the fallback, a folder that takes no temporary file makes the open fail instead of
    // having the entry overwritten in place. The earlier entry stays whole until commit.
    file.setDirectWriteFallback(false);
    const QByteArray text = entryText().toUtf8();
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return true;
    // Fetched before cancelWriting, which can set an error text of its own.
    const QString error = file.errorString();
    file.cancelWriting();
    Report(prompter,
        QStringLiteral("The File ") + shown
            + QStringLiteral(" (Start at Log-In) Can NOT Be Saved:\r\n\r\n") + error);
    return false;
}

} // namespace brevix
