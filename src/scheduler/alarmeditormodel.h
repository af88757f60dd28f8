#pragma once

#include "notepad/notepad.h"
#include "scheduler/editorfields.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <optional>

namespace brevix
{

class Clock;
class Prompter;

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
    std::optional<int> repeatCount; // common to the copied alarms, none when they differ
    std::optional<Alarm::Unit> repeatUnit; // the same
    int order = -1; // cboOrdine
};

// What the field controls show, and which of them take input. A list item
// is its index, -1 for none.
struct EditorFields {
    Qt::CheckState status = Qt::Unchecked; // chkStatus; grey only for mixed values
    Qt::CheckState offAfter = Qt::Unchecked; // chkOFFAfter
    QString year; // txtAnno
    int month = -1; // cboMese
    int day = -1; // cboGiorno
    int order = -1; // cboOrdine
    int hour = -1; // cboOra
    int minute = -1; // cboMinuti
    QString startFile; // txtFile
    QStringList showItems; // cboShow's items
    int show = -1; // cboShow
    QString message; // txtMessaggio
    QString counter = NoCounter; // lblCounter
    QString repeat = RepeatButtonPlain; // cmdDelay's caption

    // The year, day, time, file and show controls, Cut, Copy and Remove.
    bool anySelected = false;
    // chkStatus, cboOrdine, cmdDelay and the counter's labels: ordinary alarms only.
    bool ordinaryFields = false;
    bool offAfterEnabled = false;
    bool messageEnabled = false; // lblMessaggio and txtMessaggio
    bool resetEnabled = false;
    bool selectAllEnabled = false;
    bool addEnabled = false;
    bool pasteEnabled = false;
};

// What the editor's window hears from its model, after the fact.
class AlarmEditorView
{
public:
    virtual ~AlarmEditorView() = default;
    virtual void linesReset() = 0;
    virtual void lineInserted(int row) = 0;
    virtual void linesRemoved(int first, int last) = 0;
    virtual void linesChanged(int first, int last) = 0;
    // The model chose the selection; the fields show it.
    virtual void selectionSet() = 0;
    virtual void focusList() = 0;
};

// The alarm editor without its window: the working copies of both alarm
// lists and of the alarm window's look, the shown list in its order, the
// selection, what each field control shows and enables, and what a change
// of a control or a command does to the selected alarms.
//
// A field's handler runs whenever its control changes, by the user or by the
// program, as the editor's rules say: the window reports a list's choice and
// a box's new text or state here, and shows the fields afterwards.
class AlarmEditorModel
{
public:
    enum List { Ordinary = 0, Delayed = 1 };

    AlarmEditorModel(NotePad &notePad, Prompter &prompter, Clock &clock);
    void setView(AlarmEditorView *view) { m_view = view; }

    // The editor became active: copies of the NotePad's lists and look, the
    // Show items, the shown list.
    void activate();
    // The view toggle: the shown list is checked and stored, then the other
    // one shown; false when a line failed (it is selected and warned about).
    bool switchList();
    // OK: the shown list is checked, then both lists and the look go into
    // the NotePad; false when a line failed.
    bool confirm();
    void cancel();

    int shownList() const { return m_shown; }
    const AlarmTable &editTable() const { return m_editTable; }
    const AlarmStyle &editStyle() const { return m_editStyle; }
    AlarmStyle &editStyle() { return m_editStyle; }
    const AlarmClipboard &clipboard() const { return m_clipboard; }
    // The shown list, sorted.
    const AlarmList &alarms() const { return m_alarms; }
    // Ascending.
    const QList<int> &selectedRows() const { return m_rows; }
    int currentRow() const { return m_current; }
    AlarmList selectedAlarms() const;
    const EditorFields &fields() const { return m_fields; }
    // cmdTipo's picture: whether the delayed list has lines.
    bool delayedLines() const { return m_delayedLines; }

    // The selection as the user left it in the list; the fields follow.
    void selectionChosen(QList<int> rows, int current);
    void currentChosen(int row) { m_current = row; }
    // Selects exactly rows, with current as the current line; the fields follow.
    void selectRows(const QList<int> &rows, int current);
    // The alarms the repeat dialog changed: indexes into selectedAlarms().
    void replaceSelected(const QList<int> &changed, const AlarmList &alarms);

    // The field controls changed; each writes into every selected alarm.
    void statusChanged(Qt::CheckState state);
    void offAfterChanged(Qt::CheckState state);
    void yearTyped(const QString &text);
    // The year box lost the focus: it shows the year as written.
    void yearLeft();
    void monthChosen(int index);
    void dayChosen(int index);
    void orderChosen(int index);
    void hourChosen(int index);
    void minuteChosen(int index);
    void startFileTyped(const QString &text);
    void showChosen(int index);
    void messageTyped(const QString &text);

    // The list commands.
    void add();
    void copy();
    void cut();
    void paste();
    void remove();
    void selectAll();
    void resetCounters();

private:
    void showList(int list);
    void enableFields(bool anySelected);
    void listClick();
    void showFields();
    bool checkAndStore(int list);
    void setSelection(QList<int> rows, int current);
    void writeSelected(const std::function<void(Alarm &)> &write);
    void setCounterCaption(const QString &caption);
    // The program sets a control: its handler runs only when the value changes,
    // as a box's does; a list's handler runs whatever it held.
    void setStatusBox(Qt::CheckState state);
    void setOffAfterBox(Qt::CheckState state);
    void setYearBox(const QString &text);
    void setStartFileBox(const QString &text);
    void setMessageBox(const QString &text);
    QDateTime now() const;

    NotePad &m_np;
    Prompter &m_prompter;
    Clock &m_clock;
    AlarmEditorView *m_view = nullptr;

    AlarmTable m_editTable;
    AlarmStyle m_editStyle;
    AlarmClipboard m_clipboard;
    int m_shown = Ordinary;
    bool m_delayedLines = false;
    AlarmList m_alarms;
    QList<int> m_rows;
    int m_current = -1;
    EditorFields m_fields;
};

} // namespace brevix
