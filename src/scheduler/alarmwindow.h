#pragma once

#include "scheduler/alarmcheck.h"
#include "scheduler/ringing.h"

#include <QDialog>
#include <QFont>

class QLabel;
class QLocale;
class QTimer;
class QTextEdit;
class QPushButton;

namespace brevix
{

class Notifier;
class RepeatDialog;
class RingReminder;
class Screen;

// Gives a text box the look of the alarm window's text at pointSize: the
// style's font, effects and colours.
void ApplyAlarmStyle(QWidget &box, const AlarmStyle &style, double pointSize);
QFont AlarmStyleFont(const AlarmStyle &style, double pointSize);

// The text box's text for a request: a late ring says when it was due, on
// the box's empty first line when it has one, else above the text.
QString AlarmBoxText(const AlarmWindowRequest &request, const QLocale &locale);

// The alarm message window frmMessaggio. Topmost for the whole run, whatever
// Always on Top says: the main window leaves alone every window whose "Tag"
// property is "OnTop". It comes up above everything without taking the
// keyboard from the program the user types in: it asks for attention
// instead, and a screen reader is told its message as it comes. Keys and
// clicks that reach it in its first second are taken to be meant for
// something else, and ignored.
class AlarmWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *Tag = "OnTop";
    static constexpr int InputGuardMs = 1000;

    AlarmWindow(RepeatDialog &repeat, Screen &screen, QWidget *parent = nullptr);

    // Sets caption, text, style and the repeat dialog's caption, gives the
    // window and its controls the request's layout and centres it on the screen.
    void prepare(const AlarmWindowRequest &request);

    // prepare(), then shown modally until OK, Escape, the close button or the
    // repeat dialog ends it; returns the repeat dialog's choice. The caller
    // has reset that choice to "(Never)" before (RepeatDialog::resetChoice).
    RepeatChoice ring(const AlarmWindowRequest &request);

    // Beside the window, a ring shows a desktop notification: its OK and
    // Repeat... work the window's buttons, and answering the window
    // withdraws it. Without one, the window is alone.
    void setNotifier(Notifier *notifier) { m_notifier = notifier; }
    // While the window waits for its answer, the ring sounds again.
    void setReminder(RingReminder *reminder) { m_reminder = reminder; }

    // Keys and clicks are still ignored.
    bool inputGuarded() const { return m_guarded; }
    // The guard's time is over: the timer's slot, and the tests' way to
    // let the second pass.
    void endInputGuard();
    // Test seam: how long the guard lasts; 0 for none.
    void setInputGuard(int milliseconds) { m_guardMs = milliseconds; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onRepeat();
    void onNoticeAnswer(int answer);
    // The window has its answer: the notice goes, the reminder stops.
    void answered();
    void cameUp();
    void setKeyboardRefused(bool refused);
    void keyboardCame();

    RepeatDialog &m_repeat;
    Screen &m_screen;
    QLabel *m_picture;
    QTextEdit *m_messageText;
    QPushButton *m_okButton;
    QPushButton *m_repeatButton;
    Notifier *m_notifier = nullptr;
    RingReminder *m_reminder = nullptr;
    QTimer *m_guardTimer;
    int m_guardMs = InputGuardMs;
    bool m_guarded = false;
    bool m_waiting = false; // shown by a ring, not yet answered
};

} // namespace brevix
