#pragma once

#include "scheduler/alarmcheck.h"
#include "scheduler/ringing.h"

#include <QDialog>
#include <QFont>

class QLabel;
class QTextEdit;
class QPushButton;

namespace brevix
{

class Notifier;
class RepeatDialog;
class Screen;

// Gives a text box the look of the alarm window's text at pointSize: the
// style's font, effects and colours.
void ApplyAlarmStyle(QWidget &box, const AlarmStyle &style, double pointSize);
QFont AlarmStyleFont(const AlarmStyle &style, double pointSize);

// The alarm message window frmMessaggio. Topmost for the whole run, whatever
// Always on Top says: the main window leaves alone every window whose "Tag"
// property is "OnTop".
class AlarmWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *Tag = "OnTop";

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

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void onRepeat();
    void onNoticeAnswer(int answer);
    void withdrawNotice();

    RepeatDialog &m_repeat;
    Screen &m_screen;
    QLabel *m_picture;
    QTextEdit *m_messageText;
    QPushButton *m_okButton;
    QPushButton *m_repeatButton;
    Notifier *m_notifier = nullptr;
};

} // namespace brevix
