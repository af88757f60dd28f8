#pragma once

#include "options/workingcopy.h"

#include <QGroupBox>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace brevix
{

class Beeper;
class Prompter;
struct Message;
enum class Answer;

// fraTabs, at the left of every page of the options dialog: the number of
// sheets, their list (captions, renamed by a double click) and "Select All".
// The list chooses the sheets whose look the NotePad page shows.
class SheetListFrame : public QGroupBox
{
    Q_OBJECT
public:
    SheetListFrame(
        NotePad &notePad, OptionsCopy &copy, Prompter &prompter, Beeper &beeper, QWidget *dialog);

    // A combo box of another page that lists the sheets after a first line of
    // its own, line k for sheet k. When a lowered number of sheets takes its
    // chosen sheet, `lost` is shown, its first line is chosen and `reset` runs.
    void addMirror(QComboBox *box, const QString &firstLine, const QString &lost,
        std::function<void()> reset = {});

    // The lines of the sheets in use, with the current sheet's line
    // selected and focused; the number as the NotePad has it.
    void fill(int current);
    int count() const;
    // The sheets (0-based) whose lines are selected, and the focused one.
    QList<int> selected() const;
    int focused() const;
    // The NotePad page is shown: the list chooses the sheets it shows, and
    // "Select All" may be used.
    void setChoosingLooks(bool choosing);
    // Renames the focused sheet, asking for its caption.
    void renameFocused();

signals:
    // The selection, the focused line or the number of sheets changed.
    void selectionChanged();
    // The list has the focus (Enter renames) or lost it (Enter is OK again).
    void okDefaultWanted(bool isDefault);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Mirror {
        QComboBox *box;
        QString firstLine;
        QString lost;
        std::function<void()> reset;
    };
    void onScrolled(int value);
    bool removeLastSheet();
    Answer askInStep(const Message &message);
    void onListClicked();
    void updateSelectAll();
    void selectAll();

    NotePad &m_np;
    OptionsCopy &m_copy;
    Prompter &m_prompter;
    Beeper &m_beeper;
    std::vector<Mirror> m_mirrors;
    bool m_choosingLooks = false;

    QLabel *m_countLabel;
    QLineEdit *m_countText;
    QScrollBar *m_countScroll;
    QLabel *m_namesLabel;
    QListWidget *m_list;
    QLabel *m_doubleClickLabel;
    QPushButton *m_selectAllButton;
};

} // namespace brevix
