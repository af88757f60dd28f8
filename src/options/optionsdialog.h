#pragma once

#include "options/autostart.h"
#include "options/lookdialogs.h"
#include "options/workingcopy.h"

#include <QDialog>

class QPushButton;
class QTabBar;

namespace brevix
{

class Beeper;
class ClipHistoryPage;
class NotePadPropertiesPage;
class NotePadStore;
class ProgramSettingsPage;
class Prompter;
class SheetListFrame;

// What the options dialog's OK and Restore Default Settings tell the main
// window. Without a host the dialog changes only the NotePad.
class OptionsHost
{
public:
    virtual ~OptionsHost() = default;
    // "Show NotePad Properties" asked for the second page: true once, then cleared.
    virtual bool takeNotePadPageRequest() = 0;
    // The tabs take the sheets' captions and the tabs font; rebuilt: every
    // tab removed and added again, the first one selected.
    virtual void applyTabs(bool rebuilt) = 0;
    // The toolbar menu's check marks follow the three toolbar settings.
    virtual void applyToolBarFlags() = 0;
    // Always on top set through the main window's command, for every window.
    virtual void applyAlwaysOnTop(bool on) = 0;
    // The current box takes the current sheet's text and selection, then the
    // sheet of the selected tab is shown with its look.
    virtual void showCurrentSheet() = 0;
};

// frmOpzioni: the program settings, the number, captions and looks of the
// sheets, the tabs font and the clipboard history, edited on copies that OK
// writes into the NotePad and saves. The sheet list stands beside three
// pages (programpage.h, notepadpage.h, historypage.h), one shown at a time.
class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    enum Page { ProgramPage = 0, NotePadPage = 1, HistoryPage = 2 };

    OptionsDialog(NotePad &notePad, NotePadStore &store, Prompter &prompter, Beeper &beeper,
        LookDialogs &lookDialogs, OptionsHost *host = nullptr, QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("Brevix - Customize Options of Brevix"); }
    // The main window, once it exists; none: the dialog changes only the NotePad.
    void setHost(OptionsHost *host) { m_host = host; }
    // The log-in entry the "Log In" box shows and OK applies; this Brevix's
    // entry in the session's autostart folder unless a test names another.
    void setAutostartEntry(const AutostartEntry &entry) { m_autostart = entry; }

    // The working copies, as the dialog holds them now.
    const OptionsCopy &copy() const { return m_copy; }
    int page() const { return m_page; }
    int sheetCount() const;
    // The sheets (0-based) whose lines are selected in the list.
    QList<int> selectedSheets() const;
    // The sample box shown: 0 wraps, 1 scrolls sideways, 2 stands for a mixed selection.
    int shownSample() const;
    // The separator box shown: the history sheet's box.
    int shownSeparatorBox() const;

    // The whole activation, as showing the dialog runs it.
    void activate();
    // showCommonLook: the three sample boxes and the two grey-able boxes show
    // the common look of the selected sheets.
    void showCommonLook();
    // styleSeparatorBoxes: the separator box of the history sheet, in its look.
    void styleSeparatorBoxes();
    // Rename the focused line of the list.
    void renameSheet();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void showPage(int page);
    void ok();
    void restoreDefaults();
    void setOkDefault(bool isDefault);

    NotePad &m_np;
    NotePadStore &m_store;
    Prompter &m_prompter;
    OptionsHost *m_host = nullptr;
    AutostartEntry m_autostart = AutostartEntry::ofThisBrevix();

    OptionsCopy m_copy;
    int m_page = ProgramPage;
    bool m_applying = false; // OK or the defaults are being applied

    QTabBar *m_pageTabs;
    SheetListFrame *m_sheets;
    ProgramSettingsPage *m_programPage;
    NotePadPropertiesPage *m_notePadPage;
    ClipHistoryPage *m_historyPage;
    QPushButton *m_defaultsButton;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

} // namespace brevix
