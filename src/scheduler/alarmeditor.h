#pragma once

#include "notepad/notepad.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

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

// The editor's own clipboard of field values; the system clipboard is not used.
struct AlarmClipboard {
    bool hasContent = false;
    Qt::CheckState status = Qt::Unchecked; // chkStatus, grey for mixed
    Qt::CheckState offAfter = Qt::Unchecked; // chkOFFAfter
    QString year; // txtAnno
    int month = -1; // cboMese
    int day = -1; // cboGiorno
    int hour = -1; // cboOra
    int minute = -1; // cboMinuti
    QString startFile; // txtFile
    int show = -1; // cboShow
    QString message; // txtMessaggio
    QString repeatCount; // common RepeatCount, empty when the lines differ
    QString repeatUnit; // common RepeatUnit, empty when the lines differ
    int order = -1; // cboOrdine
};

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

// The alarm editor frmAlarm. It works on copies of both alarm lists and of
// the alarm window's look; OK stores them and saves, Cancel drops them. It is
// made once and then only shown and hidden, so the shown list, its clipboard
// and its place last for the whole run.
class AlarmEditor : public QDialog
{
    Q_OBJECT
public:
    AlarmEditor(NotePad &notePad, Prompter &prompter, Clock &clock, RepeatDialog &repeat,
        QWidget *parent = nullptr);
    ~AlarmEditor() override;

    // The main window, once it exists; none: OK stores the lists only.
    void setHost(AlarmEditorHost *host) { m_host = host; }

    enum List { Ordinary = 0, Delayed = 1 };
    int shownList() const { return m_shownList; }
    const AlarmTable &editTable() const { return m_editTable; }
    const AlarmStyle &editStyle() const { return m_editStyle; }
    const AlarmClipboard &alarmClipboard() const { return m_clipboard; }
    // The list's lines in its order, and the selected rows, ascending.
    QStringList shownLines() const;
    QList<int> selectedRows() const;
    int currentRow() const;
    // cmdTipo's picture: whether the delayed list has lines (imlIcone 2) or not (1).
    int tipoPicture() const { return m_tipoPicture; }
    // Selects exactly rows, with current as the current line; the fields follow.
    void selectRows(const QList<int> &rows, int current);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void buildControls();
    void layoutControls();
    void activate();
    void keepOnScreen();
    void showList(int list);
    void enableFieldControls(bool anySelected);
    void listClick();
    void showFields(const QList<int> &rows);
    bool checkAndStore(int list);
    void setListSelection(const QList<int> &rows, int current);
    void updateHideStrip();
    void updateTipoPicture(bool delayedLines);
    void focusList();
    void setCounterCaption(const QString &caption);
    void applyMessageLook(const AlarmStyle &style);
    void writeSelected(const std::function<void(QString &)> &write);
    int presentYear() const;

    // Field handlers: each writes its control's value into every selected line.
    void onStatusChanged();
    void onOffAfterChanged();
    void onYearChanged(const QString &text);
    void onMonthChosen();
    void onDayChosen();
    void onOrderChosen();
    void onHourChosen();
    void onMinuteChosen();
    void onStartFileChanged(const QString &text);
    void onShowChosen();
    void onMessageChanged(const QString &text);
    // Program changes of a list run its handler, whether or not the item changed.
    void setItem(QComboBox *box, int index);
    void setCheck(QCheckBox *box, Qt::CheckState state);

    // Commands.
    void addLine();
    void copyFields();
    void cutLines();
    void pasteFields();
    void removeLines();
    void selectAllLines();
    void resetCounters();
    void openRepeat();
    void toggleView(bool down);
    void confirm();
    void chooseColour(bool back);
    void chooseFont();
    void browse();

    NotePad &m_np;
    AlarmEditorHost *m_host = nullptr;
    Prompter &m_prompter;
    Clock &m_clock;
    RepeatDialog &m_repeat;

    AlarmTable m_editTable;
    AlarmStyle m_editStyle;
    AlarmClipboard m_clipboard;
    int m_shownList = Ordinary;
    bool m_listBusy = false;
    bool m_viewRevert = false;
    int m_tipoPicture = 0;

    AlarmListModel *m_model = nullptr;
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
