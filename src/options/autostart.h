#pragma once

#include <QString>

namespace brevix
{

class Prompter;

// The desktop session's log-in entry that starts Brevix hidden in the tray.
// It is a setting of the session, not of the NotePad: it lives in the
// session's autostart folder, never in Brevix.ini.
class AutostartEntry
{
public:
    enum class State {
        Absent, // no entry of Brevix's name
        StartsThisBrevix, // starts this very program with /M
        OtherBrevix, // Brevix's own entry, for another copy or switched off by the session
        Foreign // another program's file of the same name
    };

    // autostartFolder: where the session looks for log-in entries;
    // programPath: the full path of the Brevix the entry is to start.
    AutostartEntry(const QString &autostartFolder, const QString &programPath);
    // The session's folder (XDG_CONFIG_HOME/autostart) and the running program.
    static AutostartEntry ofThisBrevix();
    static QString sessionFolder();

    QString filePath() const;
    QString programPath() const { return m_program; }
    State state() const;
    // What the check box shows.
    bool startsAtLogIn() const { return state() == State::StartsThisBrevix; }

    // Ticked writes the entry, unticked removes this Brevix's entry; another
    // copy's entry is left to that copy and a foreign file is never touched.
    // A failure or a foreign file is reported through the prompter; returns
    // whether the entry now is as asked.
    bool apply(bool startAtLogIn, Prompter &prompter) const;

    // The whole text of the entry for this program.
    QString entryText() const;

private:
    QString m_folder;
    QString m_program;
};

// A program path as the first word of a desktop entry's Exec value: quoted,
// with the characters the launcher would expand escaped.
QString DesktopExecProgram(const QString &programPath);
// The program a desktop entry's Exec value starts (its first word, unquoted);
// empty when the value cannot be read.
QString ProgramOfDesktopExec(const QString &execValue);

} // namespace brevix
