#pragma once

#include "notepad/notepad.h"

#include <QDialog>

class QLabel;
class QTextEdit;
class QPushButton;

namespace brevix {

class RepeatDialog;
class Screen;

// What a ringing alarm shows; Suona builds it from the rung line.
struct AlarmWindowContent
{
    QString caption;       // "Brevix Alarm!" or "Brevix Repeated Alarm!"
    QString text;          // txtMessaggio, lines ended by CR LF
    QString repeatCaption; // frmDelay: "Brevix Alarm! - Repeat " + the cut summary
    bool repeatEnabled = true; // the delayed list has room for one more line
    AlarmStyle style;
};

// The alarm message window frmMessaggio. Topmost for the whole run, whatever
// Always on Top says (the main window skips windows whose tag is "OnTop").
class AlarmWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *Tag = "OnTop";

    AlarmWindow(RepeatDialog &repeat, Screen &screen, QWidget *parent = nullptr);

    // Sets caption, text, style and the repeat dialog's caption, sizes the
    // window for the style's font size and centres it on the screen.
    void prepare(const AlarmWindowContent &content);

    // prepare(), then shown modally until OK, Escape, the close button or the
    // repeat dialog ends it. The caller reads the repeat choice afterwards from
    // the repeat dialog (its unit() above RepeatNever and count()).
    void ring(const AlarmWindowContent &content);

    RepeatDialog &repeatDialog() { return m_repeat; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onRepeat();

    RepeatDialog &m_repeat;
    Screen &m_screen;
    QLabel *m_imgFumetto;
    QTextEdit *m_txtMessaggio;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdRepeat;
};

} // namespace brevix
