#pragma once

#include "notepad/notepad.h"
#include "scheduler/alarmeditormodel.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QToolButton;

namespace brevix
{

class AlarmListModel;
class Clock;
class Prompter;
class RepeatDialog;

// What the alarm editor tells the main window.
class AlarmEditorHost
{
public:
    virtual ~AlarmEditorHost() = default;
    // OK has stored the lists: the NotePad is saved.
    virtual void saveNotePad() = 0;
    // On while the repeat dialog opened from the editor is up, so that the
    // main window's activation refresh leaves it alone.
    virtual void setActivationSuppressed(bool suppressed) = 0;
};

// The alarm editor frmAlarm: its controls, placed by hand, over the
// AlarmEditorModel that holds what they show and applies the rules. It works
// on copies of both alarm lists and of the alarm window's look; OK stores
// them and saves, Cancel drops them. It is made once and then only shown and
// hidden, so the shown list, its clipboard and its place last for the whole run.
class AlarmEditor : public QDialog, private AlarmEditorView
{
    Q_OBJECT
public:
    AlarmEditor(NotePad &notePad, Prompter &prompter, Clock &clock, RepeatDialog &repeat,
        QWidget *parent = nullptr);
    ~AlarmEditor() override;

    // The main window, once it exists; none: OK stores the lists only.
    void setHost(AlarmEditorHost *host) { m_host = host; }

    enum List { Ordinary = AlarmEditorModel::Ordinary, Delayed = AlarmEditorModel::Delayed };
    int shownList() const { return m_model.shownList(); }
    const AlarmTable &editTable() const { return m_model.editTable(); }
    const AlarmStyle &editStyle() const { return m_model.editStyle(); }
    const AlarmClipboard &alarmClipboard() const { return m_model.clipboard(); }
    // The list's alarms in its order, and the selected rows, ascending.
    const AlarmList &shownAlarms() const { return m_model.alarms(); }
    QList<int> selectedRows() const { return m_model.selectedRows(); }
    int currentRow() const { return m_model.currentRow(); }
    // cmdTipo's picture: whether the delayed list has lines (imlIcone 2) or not (1).
    int tipoPicture() const;
    // Selects exactly rows, with current as the current line; the fields follow.
    void selectRows(const QList<int> &rows, int current);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    // AlarmEditorView
    void linesReset() override;
    void lineInserted(int row) override;
    void linesRemoved(int first, int last) override;
    void linesChanged(int first, int last) override;
    void selectionSet() override;
    void focusList() override;

    void buildControls();
    void connectControls();
    void layoutControls();
    // The controls show what the model holds.
    void showFields();
    void placeResetButton();
    void applyMessageLook(const AlarmStyle &style);
    void onSelectionChanged();
    // A control changed: the model applies it, the controls follow.
    template <typename Change> void apply(Change change);

    // Commands that need the window.
    void openRepeat();
    void toggleView();
    void confirm();
    void chooseColour(bool back);
    void chooseFont();
    void browse();

    NotePad &m_np;
    AlarmEditorHost *m_host = nullptr;
    Prompter &m_prompter;
    RepeatDialog &m_repeat;
    AlarmEditorModel m_model;
    bool m_syncing = false; // the program sets the controls: their signals are not the user's
    int m_shownPicture = 0; // cmdTipo's picture as shown

    AlarmListModel *m_listModel = nullptr;
    QLabel *m_listHeader = nullptr;
    QListView *m_alarmList = nullptr;
    QFrame *m_fieldsFrame = nullptr;
    QToolButton *m_cutButton = nullptr;
    QToolButton *m_copyButton = nullptr;
    QToolButton *m_pasteButton = nullptr;
    QToolButton *m_selectAllButton = nullptr;
    QToolButton *m_addButton = nullptr;
    QToolButton *m_removeButton = nullptr;
    QToolButton *m_listKindButton = nullptr;
    QCheckBox *m_activeBox = nullptr;
    QCheckBox *m_offAfterBox = nullptr;
    QLabel *m_counterCaption = nullptr;
    QLabel *m_counterLabel = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_repeatButton = nullptr;
    QLabel *m_yearLabel = nullptr;
    QLineEdit *m_yearText = nullptr;
    QComboBox *m_monthList = nullptr;
    QLabel *m_dayLabel = nullptr;
    QComboBox *m_dayList = nullptr;
    QComboBox *m_orderList = nullptr;
    QLabel *m_hourLabel = nullptr;
    QComboBox *m_hourList = nullptr;
    QLabel *m_colonLabel = nullptr;
    QComboBox *m_minuteList = nullptr;
    QLabel *m_fileLabel = nullptr;
    QLineEdit *m_fileText = nullptr;
    QPushButton *m_browseButton = nullptr;
    QLabel *m_showLabel = nullptr;
    QComboBox *m_showChoice = nullptr;
    QLabel *m_messageLabel = nullptr;
    QLineEdit *m_messageText = nullptr;
    QPushButton *m_backColourButton = nullptr;
    QPushButton *m_fontButton = nullptr;
    QPushButton *m_fontColourButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace brevix
