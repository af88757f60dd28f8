/*
 * Opens the main window's dialogs and keeps the facts about them that the command rules need.
 * setWindows stores the windows, and each show method does nothing when its window is missing; the
 * help viewer is called directly, while the other dialogs run through OtherWindows::runModal,
 * which returns once the dialog is closed. Options and the alarm editor also set an open flag and
 * refresh the menus on both sides of that call. addFacts copies the flags and the presence of each
 * window into CommandFacts.
 */
#include "dialogcommands.h"

#include "backups/backupring.h"
#include "backups/restoredialog.h"
#include "cliphistory/focusnotice.h"
#include "help/aboutbox.h"
#include "help/helpviewer.h"
#include "mainwindow/alarmeditorlink.h"
#include "mainwindow/menus.h"
#include "mainwindow/optionslink.h"
#include "mainwindow/otherwindows.h"
#include "mainwindow/sheets.h"
#include "notepad/storage.h"
#include "options/optionsdialog.h"
#include "scheduler/alarmeditor.h"
#include "scheduler/repeatdialog.h"
#include "texttools/printdialog.h"
#include "texttools/statisticswindow.h"
#include "widgets/screenfit.h"

namespace brevix
{

// The window is the QObject parent, so it deletes this object with itself. The store and the
// program's windows are not known yet and come later through setStore and setWindows.
DialogCommands::DialogCommands(MainWindow &window, NotePad &notePad, Prompter &prompter,
    Clock &clock, Clipboard &clipboard, Menus &menus, OtherWindows &others, Sheets &sheets)
    : QObject(&window)
    , m_window(window)
    , m_np(notePad)
    , m_prompter(prompter)
    , m_clock(clock)
    , m_clipboard(clipboard)
    , m_menus(menus)
    , m_others(others)
    , m_sheets(sheets)
    , m_optionsLink(std::make_unique<OptionsLink>(window, notePad))
    , m_alarmEditorLink(std::make_unique<AlarmEditorLink>(sheets))
    , m_focusNotice(std::make_unique<FocusOnlyNotice>())
{
}

// Defined here because the unique_ptr members need the complete link and notice types, which the
// header only declares.
DialogCommands::~DialogCommands() = default;

void DialogCommands::setStore(NotePadStore *store)
{
    m_store = store;
    // The link keeps its own pointer, so both must change together. With a null store showRestore
    // still opens its dialog, but without saving first.
    m_alarmEditorLink->setStore(store);
}

void DialogCommands::setWindows(const ProgramWindows &windows)
{
    // The editor works with the repeat dialog it was made with.
    if (m_alarmEditor && windows.repeat != m_windows.repeat) {
        // deleteLater leaves the deletion to the event loop, while the pointer is cleared at once.
        // The next alarmEditor() then builds an editor around the new repeat dialog.
        m_alarmEditor->deleteLater();
        m_alarmEditor = nullptr;
    }
    // The outgoing options dialog must let go of the link before its pointer is overwritten below,
    // as nothing here could reach it afterwards.
    if (m_windows.options && m_windows.options != windows.options)
        m_windows.options->setHost(nullptr);
    m_windows = windows;
    if (m_windows.options)
        m_windows.options->setHost(m_optionsLink.get());
}

void DialogCommands::showAbout()
{
    if (m_windows.about)
        m_others.runModal(m_windows.about);
}

AlarmEditor *DialogCommands::alarmEditor()
{
    if (!m_alarmEditor && m_windows.repeat) {
        QWidget *parent = &m_window;
        // release() ends the smart pointer's ownership, so the editor outlives this statement;
        // m_alarmEditor is a plain pointer to it.
        m_alarmEditor = MadeToFit<AlarmEditor>(
            m_others.screen(), m_np, m_prompter, m_clock, *m_windows.repeat, parent)
                            .release();
        m_alarmEditor->setHost(m_alarmEditorLink.get());
        m_others.add(m_alarmEditor, { &WindowPlaces::alarmLeft, &WindowPlaces::alarmTop });
    }
    return m_alarmEditor;
}

void DialogCommands::showAlarmEditor()
{
    // Idle is tested first, so a refused call does not build the editor.
    if (!m_menus.isIdle() || !alarmEditor())
        return;
    m_alarmEditorOpen = true;
    m_menus.refresh(CommandEvent::Refresh);
    // No alarm rings meanwhile: the main window is busy while it is open.
    m_others.runModal(m_alarmEditor);
    // Cleared before the refresh, which would otherwise still find the editor open. AlarmsChanged
    // rather than Refresh makes the alarm indicator be read again.
    m_alarmEditorOpen = false;
    m_menus.refresh(CommandEvent::AlarmsChanged);
}

void DialogCommands::showStatistics()
{
    if (m_windows.statistics)
        m_others.runModal(m_windows.statistics);
}

void DialogCommands::showPrint()
{
    PrintDialog *print = m_windows.print;
    if (!print || !m_menus.isIdle())
        return;
    // Selected Text is offered exactly while Copy is.
    const Sheet &current = m_np.current();
    // With the text "one two", selStart 4 and selLength 3 this passes "two". When Copy is disabled
    // a null string replaces whatever an earlier call passed.
    print->setSelectedText(m_menus.states()[Command::Copy].enabled
            ? current.text().mid(current.selStart, current.selLength)
            : QString());
    m_others.runModal(print);
}

void DialogCommands::showOptions(bool notePadPage)
{
    OptionsDialog *options = m_windows.options;
    // While another dialog is open nothing happens at all.
    if (!options || !m_menus.isIdle())
        return;
    // Asked for only after the checks above, so a refused call leaves no page request behind for a
    // later opening.
    if (notePadPage)
        m_optionsLink->requestNotePadPage();
    m_optionsOpen = true;
    m_menus.refresh(CommandEvent::Refresh);
    // Copied before the dialog runs, because the dialog can change clipHistory.tab and the notice
    // compares the old value with the new.
    const int historyBefore = m_np.clipHistory.tab;
    m_others.runModal(options);
    m_optionsOpen = false;
    m_menus.refresh(CommandEvent::Refresh);
    // OK may have turned the history on; Cancel leaves it as it was.
    m_focusNotice->historyChanged(historyBefore, m_np.clipHistory.tab, m_clipboard, m_prompter);
    // The toolbar settings may have changed.
    m_window.layoutWindow();
}

void DialogCommands::showRestore()
{
    if (!m_windows.restore)
        return;
    // The present state goes into the ring first, so that it can be
    // brought back after a restore too.
    m_others.runModal(m_windows.restore, [this] {
        // Saves only when there are changes and a store to write them; in either other case the
        // dialog opens all the same.
        if (m_np.session.modified && m_store)
            m_store->saveNotePad();
    });
}

void DialogCommands::showHelp(HelpTopic topic)
{
    HelpViewer *help = m_windows.help;
    if (!help)
        return;
    switch (topic) {
    case HelpTopic::Contents:
        m_window.skipNextActivate = true;
        m_sheets.focusBox();
        help->showContents();
        break;
    case HelpTopic::Search:
        help->showSearch();
        break;
    case HelpTopic::HelpOnHelp:
        help->showHelpOnHelp();
        break;
    case HelpTopic::WhatsNew:
        help->showContext(700);
        break;
    }
    if (m_np.settings.alwaysOnTop)
        m_window.systemTray();
}

void DialogCommands::lookForBackups()
{
    // Without a restore dialog the directory is not searched and the answer is false.
    m_backupExists = m_windows.restore && AnyBackupExists(m_np.session.appDir);
}

void DialogCommands::addFacts(CommandFacts &f) const
{
    f.optionsOpen = m_optionsOpen;
    f.alarmEditorOpen = m_alarmEditorOpen;
    f.backupExists = m_backupExists;
    f.aboutWindow = m_windows.about;
    // Reports the repeat dialog, not m_alarmEditor: the editor is made on first use, so testing it
    // would report it missing until then.
    f.alarmEditor = m_windows.repeat;
    f.helpWindow = m_windows.help;
    f.optionsWindow = m_windows.options;
    f.printWindow = m_windows.print;
    f.restoreWindow = m_windows.restore;
    f.statisticsWindow = m_windows.statistics;
}

void DialogCommands::toggleHistory()
{
    const int before = m_np.clipHistory.tab;
    m_sheets.toggleHistory();
    m_focusNotice->historyChanged(before, m_np.clipHistory.tab, m_clipboard, m_prompter);
}

} // namespace brevix
