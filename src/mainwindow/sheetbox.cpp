#include "sheetbox.h"

#include "mainwindow/sheetcaret.h"
#include "notepad/boxtext.h"
#include "widgets/textlook.h"
#include "widgets/waitcursor.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace brevix
{

namespace
{
// Filling the box with a text this long takes a moment.
constexpr qsizetype BusyFill = qsizetype(1) << 20;

bool HoldsLongRun(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c.isSpace())
            run = 0;
        else if (++run > SheetBox::LongRun)
            return true;
    }
    return false;
}

// A line this long keeps its layout's analysis (its characters' properties,
// its shaped glyphs) instead of working it out again for each caret move
// and each drawing, which costs time by its length; the analysis takes
// some tens of bytes a character.
constexpr int LongBlock = 1024;

void KeepAnalysisOfLongBlocks(QTextBlock block, const QTextBlock &last)
{
    for (; block.isValid(); block = block.next()) {
        if (block.length() > LongBlock)
            block.layout()->setCacheEnabled(true);
        if (block == last)
            break;
    }
}

// Characters without a blank next to offset at in the document, towards its
// start (step -1) or its end (step +1), counted up to just past a long run.
qsizetype RunBeside(const QTextDocument &doc, int at, int step)
{
    const int last = doc.characterCount() - 1;
    qsizetype run = 0;
    for (int i = step < 0 ? at - 1 : at; i >= 0 && i < last && run <= SheetBox::LongRun;
         i += step) {
        if (doc.characterAt(i).isSpace())
            break;
        ++run;
    }
    return run;
}
} // namespace

SheetBox::SheetBox(int index, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_caret(new SheetCaret(*this))
{
    setObjectName(QStringLiteral("txtBrevix%1").arg(index));
    setProperty("index", index);
    // The box's own multi-level undo is replaced by the single level below.
    setUndoRedoEnabled(false);
    m_wraps = index == 0;
    if (m_wraps) {
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Keep the selection visible while the focus is elsewhere.
    QPalette p = palette();
    p.setColor(
        QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
        p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_filling)
            return;
        m_edited = true;
        m_given.clear();
    });
    // Typing makes a run one character at a time: it is looked at once in.
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        // Before the box lays the change out.
        if (m_fillText)
            keepAnalysisOfLongLines(*m_fillText);
        else if (added > 0)
            KeepAnalysisOfLongBlocks(
                document()->findBlock(from), document()->findBlock(from + added));
        if (!m_wraps || m_breakAnywhere || added <= 0)
            return;
        const QTextDocument &doc = *document();
        if (RunBeside(doc, from, -1) + RunBeside(doc, from, +1) > LongRun
            || RunBeside(doc, from + added, -1) + RunBeside(doc, from + added, +1) > LongRun)
            setBreakAnywhere(true);
    });
}

SheetBox::~SheetBox()
{
    // The caret watches the box's events: it goes while the box is whole.
    delete m_caret;
}

void SheetBox::setBreakAnywhere(bool anywhere)
{
    m_breakAnywhere = anywhere;
    // An unbroken run is drawn alike either way; only ordinary words differ.
    setWordWrapMode(
        anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void SheetBox::fill(const QString &boxText)
{
    const bool anywhere = m_wraps && HoldsLongRun(boxText);
    if (anywhere != m_breakAnywhere) {
        // Emptied first: the old text is not laid out again in the new way.
        setPlainText(QString());
        setBreakAnywhere(anywhere);
    }
    m_fillText = &boxText;
    setPlainText(boxText);
    m_fillText = nullptr;
}

void SheetBox::keepAnalysisOfLongLines(const QString &boxText)
{
    // Found in the text: quicker than walking every block of a large one.
    for (qsizetype start = 0; start < boxText.size();) {
        qsizetype end = boxText.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = boxText.size();
        if (end - start >= LongBlock) {
            const QTextBlock block = document()->findBlock(int(start));
            KeepAnalysisOfLongBlocks(block, block);
        }
        start = end + 1;
    }
}

void SheetBox::prepareFor(const QString &text, int at)
{
    if (makesLongRun(text, at))
        setBreakAnywhere(true);
}

bool SheetBox::makesLongRun(const QString &text, int at) const
{
    if (!m_wraps || m_breakAnywhere || text.isEmpty())
        return false;
    // A run ends with its line: a line that stays short holds no long one.
    if (!text.contains(QLatin1Char('\n'))
        && document()->findBlock(at).length() - 1 + text.size() <= LongRun)
        return false;
    bool longRun = HoldsLongRun(text);
    if (!longRun) {
        // The text's first and last runs join the runs at its place.
        const auto blank = [](QChar c) { return c.isSpace(); };
        const qsizetype lead = std::find_if(text.begin(), text.end(), blank) - text.begin();
        const qsizetype trail = std::find_if(text.rbegin(), text.rend(), blank) - text.rbegin();
        const qsizetype before = RunBeside(*document(), at, -1);
        const qsizetype after = RunBeside(*document(), at, +1);
        longRun = lead == text.size() ? before + lead + after > LongRun
                                      : before + lead > LongRun || trail + after > LongRun;
    }
    return longRun;
}

QString SheetBox::storedText() const
{
    return m_edited ? FromBoxText(toPlainText()) : m_given;
}

void SheetBox::setStoredText(const QString &text)
{
    // Set first: the change handling reads the new text.
    m_given = text;
    m_givenCrLf = HasCrLfBreaksOnly(text);
    m_givenSingle = !text.contains(QLatin1String("\r\n"));
    m_edited = false;
    std::optional<WaitCursor> hourglass;
    if (text.size() > BusyFill)
        hourglass.emplace();
    m_filling = true;
    fill(ToBoxText(text));
    m_filling = false;
    m_undo.reset();
    ++m_undoLevel;
    m_typingRun = false;
}

std::int32_t SheetBox::storedOffset(int boxOffset) const
{
    // Each break before the offset is one character in the box and two (CR
    // LF) in the sheet: the block's number counts them without a copy of the
    // text, which matters on every caret move in a long sheet.
    switch (breaks()) {
    case Breaks::CrLf: {
        const QTextBlock block = document()->findBlock(boxOffset);
        const int before = block.isValid() ? block.blockNumber() : document()->blockCount() - 1;
        return std::int32_t(boxOffset + before);
    }
    case Breaks::Single:
        return std::int32_t(boxOffset);
    case Breaks::Mixed:
        break;
    }
    return StoredOffsetIn(m_given, boxOffset);
}

SheetBox::Breaks SheetBox::breaks() const
{
    if (m_edited || m_givenCrLf)
        return Breaks::CrLf;
    return m_givenSingle ? Breaks::Single : Breaks::Mixed;
}

int SheetBox::boxOffsetOf(qint64 stored) const
{
    const QTextDocument &doc = *document();
    if (breaks() == Breaks::Single)
        return int(std::clamp<qint64>(stored, 0, doc.characterCount() - 1));
    // Block k starts k characters further on in the stored text, each break
    // before it being two characters there; the last block at or before the
    // offset holds it. Between the CR and the LF of a pair counts as before it.
    int lo = 0;
    int hi = doc.blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (doc.findBlockByNumber(mid).position() + qint64(mid) <= stored)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = doc.findBlockByNumber(lo);
    const qint64 end = block.position() + block.length() - 1;
    return int(std::clamp<qint64>(stored - lo, 0, end));
}

std::int32_t SheetBox::selStart() const
{
    return storedOffset(textCursor().selectionStart());
}

std::int32_t SheetBox::selLength() const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return 0;
    return storedOffset(c.selectionEnd()) - storedOffset(c.selectionStart());
}

void SheetBox::setSelection(std::int32_t start, std::int32_t length)
{
    QTextCursor c = textCursor();
    if (breaks() != Breaks::Mixed) {
        // Found by the blocks: no copy of a long text on each Find Next.
        const QTextDocument &doc = *document();
        const qint64 size = qint64(doc.characterCount()) - 1
            + (breaks() == Breaks::CrLf ? doc.blockCount() - 1 : 0);
        const qint64 s = std::clamp<qint64>(start, 0, size);
        const qint64 e = std::clamp<qint64>(s + std::max<std::int32_t>(length, 0), s, size);
        c.setPosition(boxOffsetOf(s));
        c.setPosition(boxOffsetOf(e), QTextCursor::KeepAnchor);
    } else {
        const std::int64_t s = std::clamp<std::int64_t>(start, 0, m_given.size());
        const std::int64_t e
            = std::clamp<std::int64_t>(s + std::max<std::int32_t>(length, 0), s, m_given.size());
        c.setPosition(BoxOffset(m_given, s));
        c.setPosition(BoxOffset(m_given, e), QTextCursor::KeepAnchor);
    }
    setTextCursor(c);
}

void SheetBox::replaceSelection(const QString &text)
{
    takeSnapshot();
    m_typingRun = false;
    const QString boxText = ToBoxText(text);
    prepareFor(boxText, textCursor().selectionStart());
    textCursor().insertText(boxText);
}

void SheetBox::editRange(
    int from, int to, const QString &boxText, const QString &stored, bool continues)
{
    if (!continues)
        takeSnapshot();
    m_typingRun = false;
    const bool edited = m_edited;
    QTextCursor c(document());
    c.setPosition(std::clamp(from, 0, document()->characterCount() - 1));
    c.setPosition(std::clamp(to, 0, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    prepareFor(boxText, c.selectionStart());
    m_filling = true;
    c.insertText(boxText);
    m_filling = false;
    // Not edited by the user, the box still shows the sheet exactly.
    if (!edited) {
        m_given = stored;
        m_givenCrLf = HasCrLfBreaksOnly(stored);
        m_givenSingle = !stored.contains(QLatin1String("\r\n"));
    }
}

bool SheetBox::replaceAt(const Replacements &done, const QString &stored)
{
    if (breaks() == Breaks::Mixed)
        return false;
    bool longRun = false;
    m_filling = true;
    QTextCursor c(document());
    c.beginEditBlock();
    for (const qsizetype start : done.starts) {
        const int at = boxOffsetOf(start);
        c.setPosition(at);
        c.setPosition(at + int(done.length), QTextCursor::KeepAnchor);
        longRun = longRun || makesLongRun(done.with, at);
        c.insertText(done.with);
    }
    c.endEditBlock();
    m_filling = false;
    if (longRun)
        setBreakAnywhere(true);
    // No break came or went: the kind of the breaks stays.
    if (!m_edited)
        m_given = stored;
    m_undo.reset();
    m_typingRun = false;
    return true;
}

void SheetBox::applyLook(const Sheet &sheet)
{
    ApplyLookColours(*this, sheet.look.backColor, sheet.look.fontColor);
    const QFont f = LookFont(sheet.look.fontName, sheet.look.fontSize, sheet.look.effects);
    setFont(f);
    // Tab stops every eight characters, as the columns of the summation count them.
    setTabStopDistance(QFontMetricsF(f).horizontalAdvance(QLatin1Char(' ')) * 8);
}

SheetBox::State SheetBox::state() const
{
    const QTextCursor c = textCursor();
    return { toPlainText(), c.anchor(), c.position() };
}

void SheetBox::takeSnapshot()
{
    m_undo = state();
    ++m_undoLevel;
}

bool SheetBox::mayUndo() const
{
    return canUndo() && !isReadOnly() && (!undoAllowed || undoAllowed());
}

void SheetBox::undoLast()
{
    if (!m_undo)
        return;
    const State back = *m_undo;
    m_undo = state();
    m_typingRun = false;
    const int scroll = verticalScrollBar()->value();
    fill(back.text);
    QTextCursor c = textCursor();
    c.setPosition(int(std::min<qsizetype>(back.anchor, back.text.size())));
    c.setPosition(
        int(std::min<qsizetype>(back.position, back.text.size())), QTextCursor::KeepAnchor);
    setTextCursor(c);
    verticalScrollBar()->setValue(scroll);
    emit undone();
}

bool SheetBox::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (windowWants && windowWants(key)) {
            key->ignore();
            return true;
        }
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            key->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void SheetBox::keyPressEvent(QKeyEvent *e)
{
    if (e->matches(QKeySequence::Undo)) {
        if (mayUndo())
            undoLast();
        return;
    }
    if (e->matches(QKeySequence::Redo))
        return; // one level only: a second Undo redoes
    if (e->matches(QKeySequence::InsertLineSeparator)) {
        // A line break within a paragraph would be stored as CR LF all the
        // same; a plain break keeps the box's offsets a break per block.
        QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text(),
            e->isAutoRepeat(), ushort(e->count()));
        keyPressEvent(&plain);
        e->setAccepted(plain.isAccepted());
        return;
    }
    // Some desktops bind Ctrl+K and Ctrl+U to deleting (part of) a line; here
    // they are the keys of menu items, and with the item disabled they must
    // not cut text away.
    if (e->matches(QKeySequence::DeleteEndOfLine) || e->matches(QKeySequence::DeleteCompleteLine))
        return;
    const int key = e->key();
    const bool hasText = !e->text().isEmpty() && (e->text().at(0).isPrint() || key == Qt::Key_Tab);
    const bool newline = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool control = e->modifiers() & Qt::ControlModifier;
    const bool edits = !isReadOnly()
        && ((hasText && !control) || newline || key == Qt::Key_Backspace || key == Qt::Key_Delete
            || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste)
            || e->matches(QKeySequence::DeleteStartOfWord)
            || e->matches(QKeySequence::DeleteEndOfWord));
    if (edits) {
        const bool typing = ((hasText && !control) || newline) && !textCursor().hasSelection();
        if (!(typing && m_typingRun && textCursor().position() == m_runEnd))
            takeSnapshot();
        m_typingRun = typing;
    }
    m_inKey = true;
    QPlainTextEdit::keyPressEvent(e);
    m_inKey = false;
    if (edits)
        m_runEnd = m_typingRun ? textCursor().position() : -1;
}

void SheetBox::mousePressEvent(QMouseEvent *event)
{
    m_typingRun = false;
    QPlainTextEdit::mousePressEvent(event);
}

void SheetBox::insertFromMimeData(const QMimeData *source)
{
    if (!m_inKey) {
        takeSnapshot();
        m_typingRun = false;
    }
    if (source->hasText())
        prepareFor(source->text(), textCursor().selectionStart());
    QPlainTextEdit::insertFromMimeData(source);
}

void SheetBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty()) {
        takeSnapshot();
        m_typingRun = false;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void SheetBox::paintEvent(QPaintEvent *event)
{
    if (m_caret->paintBlink(*event))
        return;
    QPlainTextEdit::paintEvent(event);
    m_caret->paintOver();
}

void SheetBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    for (QAction *a : menu->actions()) {
        const QString name = a->objectName();
        if (name == QLatin1String("edit-redo")) {
            menu->removeAction(a);
        } else if (name == QLatin1String("edit-undo")) {
            a->disconnect();
            a->setEnabled(mayUndo());
            connect(a, &QAction::triggered, this, &SheetBox::undoLast);
        } else if (name == QLatin1String("edit-cut") || name == QLatin1String("edit-paste")
            || name == QLatin1String("edit-delete")) {
            a->disconnect();
            connect(a, &QAction::triggered, this, [this, name] {
                takeSnapshot();
                m_typingRun = false;
                if (name == QLatin1String("edit-cut"))
                    cut();
                else if (name == QLatin1String("edit-paste"))
                    paste();
                else
                    textCursor().removeSelectedText();
            });
        }
    }
    menu->exec(event->globalPos());
    delete menu;
}

} // namespace brevix
