#pragma once

#include "mainwindow/mainwindow.h"

#include <QObject>

#include <memory>

namespace brevix
{

class AlarmEditor;
class AlarmEditorLink;
class Clipboard;
class Clock;
class FocusOnlyNotice;
class Menus;
class NotePadStore;
class OptionsLink;
class OtherWindows;
class Prompter;
class Sheets;

// The commands that open the program's dialogs from the main window: the
// statistics window, the print dialog, the options dialog, the restore
// dialog, the About box, the alarm editor and the help viewer; and the
// history toggle of the tab strip's menu, which like the options may have
// to say that only the focused program gets the clipboard. A dialog opens
// only while the main window is idle, and keeps it busy while it is open.
class DialogCommands : public QObject
{
    Q_OBJECT
public:
    DialogCommands(MainWindow &window, NotePad &notePad, Prompter &prompter, Clock &clock,
        Clipboard &clipboard, Menus &menus, OtherWindows &others, Sheets &sheets);
    ~DialogCommands() override;

    void setStore(NotePadStore *store);
    // The windows start-up made; the alarm editor stays with the repeat
    // dialog it was made with.
    void setWindows(const ProgramWindows &windows);

    void showAbout();
    // Made on first use, then only shown and hidden; null without a repeat dialog.
    AlarmEditor *alarmEditor();
    // The editor if it has been made.
    AlarmEditor *madeAlarmEditor() const { return m_alarmEditor; }
    // The alarm editor, through its toolbar toggle, which stays down while it is open.
    void showAlarmEditor();
    bool alarmEditorOpen() const { return m_alarmEditorOpen; }
    void showStatistics();
    void showPrint();
    // The options dialog; notePadPage opens it on its NotePad Properties page.
    void showOptions(bool notePadPage);
    bool optionsOpen() const { return m_optionsOpen; }
    // The restore dialog, after a save when there are unsaved changes.
    void showRestore();
    enum class HelpTopic { Contents, Search, HelpOnHelp, WhatsNew };
    void showHelp(HelpTopic topic);
    // The current sheet takes the clipboard history, or gives it up.
    void toggleHistory();

    // Whether the restore dialog has a backup file to list: looked for at
    // each activation, and known after a save made one.
    void lookForBackups();
    void backupMade() { m_backupExists = true; }
    // The dialogs there are to open, and which are open.
    void addFacts(CommandFacts &facts) const;

private:
    MainWindow &m_window;
    NotePad &m_np;
    Prompter &m_prompter;
    Clock &m_clock;
    Clipboard &m_clipboard;
    Menus &m_menus;
    OtherWindows &m_others;
    Sheets &m_sheets;
    NotePadStore *m_store = nullptr;
    ProgramWindows m_windows;
    std::unique_ptr<OptionsLink> m_optionsLink;
    std::unique_ptr<AlarmEditorLink> m_alarmEditorLink;
    // Said once a run: where only the focused program gets the clipboard.
    std::unique_ptr<FocusOnlyNotice> m_focusNotice;
    AlarmEditor *m_alarmEditor = nullptr;
    bool m_optionsOpen = false;
    bool m_alarmEditorOpen = false;
    bool m_backupExists = false;
};

} // namespace brevix
