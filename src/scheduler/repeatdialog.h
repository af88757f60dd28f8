#pragma once

#include "scheduler/ringing.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace brevix
{

class Beeper;
class Prompter;
class Screen;

// Unit indexes of cboDelay; the index is the RepeatUnit digit of an alarm line.
enum RepeatUnit : int {
    RepeatNoItem = -1, // the editor's selected lines differ in their unit
    RepeatNever = 0,
    RepeatMinutes = 1,
    RepeatHours = 2,
    RepeatDays = 3,
    RepeatWeeks = 4,
    RepeatMonths = 5,
    RepeatYears = 6,
};

// The repeat dialog frmDelay. Its count and unit outlast the dialog: they are
// the repeat choice that whoever opened it reads after it has closed.
class RepeatDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Editor, AlarmWindow };

    RepeatDialog(Screen &screen, Beeper &beeper, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }

    // cboDelay's index (RepeatNoItem when no item is chosen).
    int unit() const;
    void setUnit(int unit);
    // txtDelay as typed (at most four characters, "****" for differing counts).
    QString countText() const;
    void setCountText(const QString &text);
    // The count the text stands for: its leading number, 0..9999.
    int count() const;

    // Back to "(Never)": before an alarm window is shown, and by Cancel from it.
    void resetChoice() { setUnit(RepeatNever); }
    // Unit and count text as the alarm window leaves them.
    RepeatChoice choice() const;

    // From the alarm window's Repeat: placed under the alarm window (outer
    // rectangle, pixels), "5" and "Minutes", topmost; modal, returns when closed.
    // alarmFrameExtra, the alarm window's frame around its client area, stands
    // for the dialog's own frame until the desktop has drawn one.
    void openFromAlarmWindow(const QRect &alarmFrame, QSize alarmFrameExtra = {});

    // From the alarm editor, which has set count and unit of the selected lines
    // (setCountText, setUnit): placed 215, 253 pixels from the editor's top-left
    // corner, topmost exactly when onTop. Modal; true when OK closed it.
    bool openFromEditor(const QPoint &editorTopLeft, bool monthsOnly, bool onTop);

    // The editor's "R&epeat Alarm(s)...": warns when a selected alarm has no
    // exact starting time, shows their common count and unit, opens as
    // openFromEditor and on OK writes the choice into the alarms. Returns the
    // indexes of the alarms that changed, for the editor to replace.
    QList<int> openForAlarms(
        AlarmList &selected, const QPoint &editorTopLeft, bool onTop, Prompter &prompter);

    // True while the dialog is open from the editor for lines that can only be
    // repeated by months (a Day that is not a day of the month).
    bool repeatByMonthsOnly() const { return m_monthsOnly; }

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void prepare(Mode mode, const QString &label, int boxLeft, int boxWidth, bool onTop);
    void placeAt(QPoint frameTopLeft);
    void onCountEdited(const QString &text);
    void onScrolled(int value);
    void onUnitChosen(int unit);
    void onOk();
    void keepMonthsOnly();

    Screen &m_screen;
    Beeper &m_beeper;
    Mode m_mode = Mode::AlarmWindow;
    bool m_monthsOnly = false;
    bool m_syncing = false;
    QGroupBox *m_frame;
    QLabel *m_delayLabel;
    QLineEdit *m_countText;
    QScrollBar *m_countScroll;
    QComboBox *m_unitList;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

} // namespace brevix
