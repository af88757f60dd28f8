#pragma once

#include "platform/prompter.h"
#include "texttools/findreplace.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace brevix
{

struct NotePad;
class Prompter;

// What the find window needs of the main window: the current sheet's box,
// Show tab, and the items and flags the main window owns. Texts and offsets
// are in the stored form (CR LF).
class FindHost
{
public:
    virtual ~FindHost() = default;
    // The current box's caret (the start of its selection) and selected text.
    virtual int selectionStart() const = 0;
    virtual QString selectedText() const = 0;
    virtual void setSelection(int start, int length) = 0;
    // Replaces the box's selection, leaving the caret after the new text; the
    // box's change handling marks the NotePad modified and the sheet touched.
    virtual void replaceSelection(const QString &text) = 0;
    // The current sheet's Text into its box, after Replace All changed it.
    virtual void showSheetText() = 0;
    // Show tab n (1-based): the sheet with its stored selection.
    virtual void showTab(int sheet) = 0;
    // The keyboard focus to the current box; nothing when it cannot take it.
    virtual void focusBox() = 0;
    virtual void markModified() = 0;
    virtual void disableUndo() = 0;
    // mnuNextItem: its caption and whether it is enabled.
    virtual void setNextItem(const QString &caption, bool enabled) = 0;
    // The hourglass pointer on the main window.
    virtual void setBusy(bool busy) = 0;
    // Turns the Find toggle off, which hides this window.
    virtual void findToggleOff() = 0;
    // SheetTouched: the user has moved in a sheet since the last search.
    virtual bool sheetTouched() const = 0;
    virtual void setSheetTouched(bool touched) = 0;
};

// frmTrova: finds, counts and replaces a text across the sheets. Modeless:
// it stays open beside the main window, which shows and hides it.
class FindWindow : public QDialog
{
    Q_OBJECT
public:
    FindWindow(NotePad &notePad, Prompter &prompter, QWidget *parent = nullptr);

    void setHost(FindHost *host);

    // The commands of its buttons; Find Next also runs from the main window.
    void findNext();
    void countAll();
    void replace();
    void replaceAll();
    void cancel();

    // The selection of the current sheet changed: Replace is enabled exactly
    // when the selection is the text sought.
    void applySelectionRule();
    // The NotePad's values were replaced (loaded, defaults): the texts and
    // the options are taken from it (the main window places the window).
    void takeNotePad();
    // What the window does each time it becomes the active window.
    void activationRefresh();

    bool replaceReady() const { return m_state.replaceReady; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    FindOptions options() const;
    void setReplaceReady(bool ready);
    void enableForFindText();
    void findTextChanged();
    void optionClicked(int which, bool on);
    void setBusy(bool busy);
    FindWork work();
    // SheetTouched travels between the main window's flag and the search state.
    void takeSheetTouched();
    void giveSheetTouched();

    // The window's messages pass through here, so that the activation that
    // comes back from one of its boxes is known not to be the user's.
    class OwnMessages : public Prompter
    {
    public:
        OwnMessages(QWidget &window, Prompter &to, bool &away, const bool &fromWindow)
            : m_window(window)
            , m_to(to)
            , m_away(away)
            , m_fromWindow(fromWindow)
        {
        }
        Answer ask(const Message &message) override;
        std::optional<QString> input(
            const QString &prompt, const QString &caption, const QString &defaultText) override;
        bool isOpen() const { return m_open; }

    private:
        // The keyboard goes back where it was when the window asked.
        template <typename Asking> auto keepingFocus(Asking asking);

        QWidget &m_window;
        Prompter &m_to;
        bool &m_away;
        const bool &m_fromWindow;
        bool m_open = false;
    };

    NotePad &m_np;
    bool m_messageAway = false; // a message box has the activation
    // A command of the window's own runs, started from the window (its
    // buttons and keys), not from the sheet (F3).
    bool m_commandFromWindow = false;
    OwnMessages m_prompter;
    FindHost *m_host = nullptr;
    FindState m_state;
    bool m_justShown = false; // the next focus on a text box selects its text

    QGroupBox *m_optionsFrame;
    QLabel *m_findLabel;
    QPlainTextEdit *m_findText;
    QLabel *m_replaceLabel;
    QPlainTextEdit *m_replaceText;
    QCheckBox *m_matchCaseBox;
    QCheckBox *m_wholeWordBox;
    QCheckBox *m_backwardBox;
    QCheckBox *m_allSheetsBox;
    QPushButton *m_findNextButton;
    QPushButton *m_countButton;
    QPushButton *m_replaceButton;
    QPushButton *m_replaceAllButton;
    QPushButton *m_cancelButton;
};

} // namespace brevix
