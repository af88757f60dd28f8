#pragma once

#include "notepad/notepad.h"

#include <QPlainTextEdit>

#include <functional>
#include <optional>

namespace brevix
{

class SheetCaret;

// One of the two sheet boxes: the first wraps its lines, the second has both
// scroll bars. Text and offsets go in and out in the stored form (CR LF,
// characters of the stored text). Its undo is single-level: Undo takes back
// the last edit, a second Undo puts it back. Until its first edit the box
// gives back exactly the text it was given, lone CR and LF included, so
// showing a sheet never changes it.
class SheetBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    SheetBox(int index, QWidget *parent = nullptr);
    ~SheetBox() override;
    SheetBox(const SheetBox &) = delete;
    SheetBox &operator=(const SheetBox &) = delete;

    QString storedText() const;
    void setStoredText(const QString &text);
    std::int32_t selStart() const;
    std::int32_t selLength() const;
    void setSelection(std::int32_t start, std::int32_t length);
    // Replaces the selection by text, leaving the caret after it.
    void replaceSelection(const QString &text);
    // Replaces box characters from..to by boxText as one undoable edit from
    // the program; the box then holds `stored` as it stands. The caret and
    // selection move as they do for any edit.
    void editRange(int from, int to, const QString &boxText, const QString &stored, bool continues);
    // Makes the replacements `done` (at stored offsets, their texts without a
    // line break) as one edit from the program; the box then holds `stored`
    // and has nothing to undo. False, with nothing changed, where its blocks
    // do not count the stored offsets (a given text with a lone CR or LF).
    bool replaceAt(const Replacements &done, const QString &stored);

    void applyLook(const Sheet &sheet);
    // The word-wrapping box breaks lines anywhere, not only between words,
    // while it holds a run of more than this many characters without a
    // blank: Qt's word wrap looks for the run's end again on each line it
    // makes, so such a run costs it time by the square of its length.
    static constexpr qsizetype LongRun = 4096;
    bool breaksAnywhere() const { return m_breakAnywhere; }

    bool canUndo() const { return m_undo.has_value(); }
    void undoLast();
    // Names the edit that the undo level takes back: another edit (or a new
    // text) gives another number, an Undo and its redo keep it.
    quint64 undoLevel() const { return m_undoLevel; }
    // Nothing to undo any more: the last edit must never be taken back.
    void forgetUndo()
    {
        m_undo.reset();
        ++m_undoLevel;
    }

    // Keys the main window's menu items take before the box.
    std::function<bool(const QKeyEvent *)> windowWants;
    // Whether the box's own Undo key and its menu's Undo may take an edit
    // back: only what the window's Undo command could.
    std::function<bool()> undoAllowed;

signals:
    // Undo took the last edit back, or put it in again.
    void undone();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct State {
        QString text;
        int anchor = 0;
        int position = 0;
    };
    State state() const;
    std::int32_t storedOffset(int boxOffset) const;
    // How a break of the stored text counts against the box's one character:
    // every break as a CR LF pair, every break as one character (no pair at
    // all), or some of each (a given text with pairs and lone CRs or LFs).
    enum class Breaks { CrLf, Single, Mixed };
    Breaks breaks() const;
    // The box offset of a stored offset, found without a copy of the text
    // (Breaks CrLf or Single).
    int boxOffsetOf(qint64 stored) const;
    void takeSnapshot();
    bool mayUndo() const;
    // Puts text in place of the box's whole text, the wrapping chosen first.
    void fill(const QString &boxText);
    // Before `text` goes in at box offset `at`: breaks anywhere from now on
    // if it makes a long run.
    void prepareFor(const QString &text, int at);
    bool makesLongRun(const QString &text, int at) const;
    void setBreakAnywhere(bool anywhere);
    void keepAnalysisOfLongLines(const QString &boxText);

    QString m_given; // the text as set, while not edited
    bool m_givenCrLf = true; // m_given breaks its lines with CR LF only
    bool m_givenSingle = true; // m_given holds no CR LF pair
    bool m_edited = false;
    bool m_filling = false;
    const QString *m_fillText = nullptr; // the text going in whole, while it does
    std::optional<State> m_undo;
    quint64 m_undoLevel = 0;
    bool m_typingRun = false;
    int m_runEnd = -1;
    bool m_inKey = false;
    bool m_wraps = false; // the word-wrapping box
    bool m_breakAnywhere = false;
    SheetCaret *m_caret;
};

} // namespace brevix
