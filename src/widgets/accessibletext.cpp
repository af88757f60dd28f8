/*
 * Gives chosen line edits a reading of their own, with text, selection, caret and one run of
 * attributes. ReadsItsText registers BoxFactory once, marks the box with a property and drops an
 * interface made earlier by another class; the next question then reaches the factory, which
 * answers only for marked boxes. AccessibleBox keeps no copy of the text. What it reads out or
 * counts comes from shown(), which is empty unless the echo mode is Normal, while edits work on
 * the box's real text.
 */
#include "accessibletext.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>

namespace brevix
{

namespace
{

constexpr const char *ReadsTextProperty = "brevixReadsItsText";

// A one-line box as the accessibility bus sees it: its text, selection and
// caret, and its whole text as one run of one look.
class AccessibleBox : public QAccessibleWidget,
                      public QAccessibleTextInterface,
                      public QAccessibleEditableTextInterface
{
public:
    explicit AccessibleBox(QLineEdit *box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Each cast shifts the pointer to the right base class; the caller gets a bare void
        // pointer and could not do it itself.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shown();
        QString s = QAccessibleWidget::text(t);
        // The placeholder serves as a name only when Qt finds no other.
        if (t == QAccessible::Name && s.isEmpty())
            s = box()->placeholderText();
        return s;
    }

    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        if (!box()->isReadOnly())
            box()->setText(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = box()->isReadOnly();
        s.editable = !s.readOnly;
        s.selectableText = true;
        s.passwordEdit = box()->echoMode() != QLineEdit::Normal;
        return s;
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, number 0. The end offset is exclusive: "el"
        // selected in "Hello" gives 1 and 3.
        if (selectionIndex != 0 || !box()->hasSelectedText())
            return;
        *startOffset = box()->selectionStart();
        *endOffset = *startOffset + int(box()->selectedText().size());
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        // With room for one selection only, adding one replaces the one before.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            box()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The box wants a length, not an end: 2 to 5 becomes start 2, length 3.
        if (selectionIndex == 0)
            box()->setSelection(startOffset, endOffset - startOffset);
    }

    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }

    // From the caret's rectangle, by the widths of the characters between.
    QRect characterRect(int offset) const override
    {
        const QString all = shown();
        if (offset < 0 || offset >= all.size())
            return {};
        // Measuring from the caret takes in any sideways scrolling of the text, since the caret's
        // rectangle already follows it. With the caret at 3, character 1 starts the widths of
        // characters 1 and 2 to its left.
        const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics fm(box()->font());
        const int cursor = box()->cursorPosition();
        const int x = offset >= cursor
            ? caret.x() + fm.horizontalAdvance(all.mid(cursor, offset - cursor))
            : caret.x() - fm.horizontalAdvance(all.mid(offset, cursor - offset));
        const QRect r(x, caret.y(), fm.horizontalAdvance(all.at(offset)), caret.height());
        return QRect(box()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    // The box scrolls to keep its caret in view, so this moves the user's caret too.
    void scrollToSubstring(int, int endIndex) override { box()->setCursorPosition(endIndex); }

    // The box draws its whole text in one font and colour.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        const int count = characterCount();
        // An offset equal to the count is valid, as the caret can stand after the last character.
        // In an empty box, offset 0 gives the run 0 to 0.
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = count;
        return {};
    }

    void deleteText(int startOffset, int endOffset) override
    {
        // Deleting and inserting both go through replaceText, so its checks for read-only boxes
        // and bad offsets cover all three.
        replaceText(startOffset, endOffset, {});
    }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (box()->isReadOnly() || startOffset < 0 || startOffset > endOffset)
            return;
        // Uses text(), not shown(), or an edit in a hidden box would lose the rest of its content.
        // Replacing 0 to 3 of "Budget" with "Gad" gives "Gadget". setText() also puts the caret at
        // the end and clears the undo history.
        box()->setText(box()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit *box() const { return static_cast<QLineEdit *>(object()); }
    // What the box shows as text: nothing of a hidden one.
    QString shown() const
    {
        return box()->echoMode() == QLineEdit::Normal ? box()->text() : QString();
    }
};

QAccessibleInterface *BoxFactory(const QString &className, QObject *object)
{
    // Qt asks for each class name from the object's own upwards, so a box of a derived class is
    // still answered when its base's turn comes.
    if (className != QLatin1String("QLineEdit"))
        return nullptr;
    auto *box = qobject_cast<QLineEdit *>(object);
    if (!box || !box->property(ReadsTextProperty).toBool())
        return nullptr;
    return new AccessibleBox(box);
}

} // namespace

void ReadsItsText(QLineEdit *box)
{
    static const bool installed = [] {
        QAccessible::installFactory(BoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Set before the query below, which may itself run the factory: unmarked, the box would be
    // refused there.
    box->setProperty(ReadsTextProperty, true);
    // A reading made before, Qt's own, gives way to this one.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(box);
    // After a second call for the same box the interface is already an AccessibleBox and stays.
    if (made && !dynamic_cast<AccessibleBox *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace brevix
