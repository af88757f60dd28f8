#pragma once

#include "options/autostart.h"
#include "options/workingcopy.h"

#include <QDialog>

#include <array>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabBar;

namespace brevix
{

class Beeper;
class NotePadStore;
class Prompter;
struct Message;
enum class Answer;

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

// The platform's colour and font dialogs; nothing when cancelled.
class LookDialogs
{
public:
    virtual ~LookDialogs() = default;
    virtual std::optional<Colour> chooseColour(QWidget *parent, Colour start, const QString &title)
        = 0;
    virtual std::optional<FontChoice> chooseFont(
        QWidget *parent, const FontChoice &start, const QString &title)
        = 0;
};

// Qt's colour dialog with its custom colours, and Qt's font dialog with a
// colour choice among the effects and sizes of 1 to 256 points.
class QtLookDialogs : public LookDialogs
{
public:
    std::optional<Colour> chooseColour(
        QWidget *parent, Colour start, const QString &title) override;
    std::optional<FontChoice> chooseFont(
        QWidget *parent, const FontChoice &start, const QString &title) override;
};

// frmOpzioni: the program settings, the number, captions and looks of the
// sheets, the tabs font and the clipboard history, edited on copies that OK
// writes into the NotePad and saves.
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
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void buildSheetFrame();
    void buildProgramPage();
    void buildNotePadPage();
    void buildHistoryPage();
    void fillSheetLists();
    void showPage(int page);
    void onSheetsScrolled(int value);
    bool removeLastSheet();
    Answer askInSheetStep(const Message &message);
    void onBackupsScrolled(int value);
    void onSheetListClicked();
    void updateSelectAll();
    void selectAllSheets();
    void onScrollBarBoxClicked();
    void onSortCaseBoxClicked();
    void showSample(int index);
    void chooseColour(bool back);
    void chooseSheetFont();
    void chooseTabsFont();
    void updateToolBarBottom();
    void onHistoryTabChosen();
    void onSeparatorEdited(int index);
    void correctMaxLength();
    void applyLookToSamples(const SheetLook &look);
    void ok();
    void restoreDefaults();
    void setOkDefault(bool isDefault);

    NotePad &m_np;
    NotePadStore &m_store;
    Prompter &m_prompter;
    Beeper &m_beeper;
    LookDialogs &m_lookDialogs;
    OptionsHost *m_host = nullptr;

    OptionsCopy m_copy;
    int m_page = ProgramPage;
    bool m_applying = false; // OK or the defaults are being applied
    bool m_syncingSeparators = false;
    QString m_separator; // the separator as it will be stored
    SheetLook m_sampleLook; // what the sample boxes show
    int m_sampleShown = 0;
    int m_separatorShown = 0;

    QTabBar *m_pageTabs;
    QGroupBox *m_sheetFrame;
    QLabel *m_sheetCountLabel;
    QLineEdit *m_sheetCountText;
    QScrollBar *m_sheetCountScroll;
    QLabel *m_sheetNamesLabel;
    QLabel *m_doubleClickLabel;
    QListWidget *m_sheetList;
    QPushButton *m_selectAllButton;

    QGroupBox *m_programFrame;
    QRadioButton *m_closeHidesOption;
    QRadioButton *m_closeExitsOption;
    QCheckBox *m_confirmExitBox;
    QComboBox *m_startingTabList;
    QComboBox *m_rebuildList;
    QLineEdit *m_backupCountText;
    QScrollBar *m_backupCountScroll;
    QCheckBox *m_toolBarBottomBox;
    QCheckBox *m_toolBarPictureBox;
    QCheckBox *m_toolBarTextBox;
    QCheckBox *m_onTopBox;
    QCheckBox *m_logInBox;
    AutostartEntry m_autostart = AutostartEntry::ofThisBrevix();

    QGroupBox *m_notePadFrame;
    QCheckBox *m_scrollBarBox;
    QPushButton *m_backColourButton;
    QPushButton *m_fontButton;
    QPushButton *m_fontColourButton;
    QPushButton *m_tabsFontButton;
    std::array<QPlainTextEdit *, 3> m_sampleBoxes {};
    QCheckBox *m_sortCaseBox;

    QGroupBox *m_historyFrame;
    QComboBox *m_historyTabList;
    QLabel *m_separatorLabel;
    std::array<QPlainTextEdit *, 2> m_separatorBoxes {};
    QLabel *m_maxLengthLabel;
    QLineEdit *m_maxLengthText;
    QCheckBox *m_historySoundBox;
    QCheckBox *m_historyClearBox;
    QCheckBox *m_historyBottomBox;

    QPushButton *m_defaultsButton;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

} // namespace brevix
