/*
 * Supplies the readings a screen reader gets for combo boxes, for buttons marked by a property and
 * for menu bar titles. InstallAccessibleNames registers ProgramNames with Qt, which calls it when
 * an object's interface is first wanted; it returns a new adapter, or null to leave the object to
 * Qt's own reading. The adapters store no text: they ask the live widget or action at each
 * question. Qt keeps an interface once it is made, so a button has to be marked before anything
 * first asks about it.
 */
#include "widgets/accessiblename.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace brevix
{

namespace
{

// The property that marks a two-state button read as a push button.
constexpr char PushButtonMark[] = "brevixReadAsPushButton";

// Alt and the letter after a caption's lone "&", or nothing.
QString AccessKey(const QString &caption)
{
    // A doubled "&" is a drawn ampersand, so the search jumps over both. In "Save && &Exit" the
    // first hit is at 5, the search goes on from 7 and finds the mark at 8, which gives Alt+E. An
    // "&" that ends the caption has no letter after it and ends the loop.
    for (qsizetype i = caption.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < caption.size();
         i = caption.indexOf(QLatin1Char('&'), i + 2)) {
        // Qt's key codes for letters are those of the capitals, hence toUpper().
        if (caption.at(i + 1) != QLatin1Char('&'))
            return QKeySequence(
                QKeyCombination(Qt::AltModifier, Qt::Key(caption.at(i + 1).toUpper().unicode())))
                .toString(QKeySequence::NativeText);
    }
    return {};
}

// The label whose buddy the widget is, if any.
const QLabel *LabelOf(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return nullptr;
    // Only labels with the same direct parent are searched: a buddy label inside another container
    // is not found.
    for (const QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == widget)
            return label;
    return nullptr;
}

// A list box read by its name, else by its label, and only then by the item
// it shows (which is its value in any case).
class NamedListBox : public QAccessibleWidget
{
public:
    explicit NamedListBox(QComboBox *list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    {
    }

    QComboBox *list() const { return static_cast<QComboBox *>(widget()); }

    // The popup's list is child 0 and, in an editable box, the line edit is child 1. child() and
    // indexOfChild() keep to the same numbering.
    int childCount() const override { return list()->isEditable() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1 && list()->isEditable())
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == list()->view())
            return 0;
        if (list()->isEditable() && child->object() == list()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (list()->isEditable() && list()->lineEdit()->rect().contains(x, y))
            return child(1);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        QString shown = list()->isEditable() ? list()->lineEdit()->text() : list()->currentText();
        switch (t) {
        case QAccessible::Name: {
            if (!list()->accessibleName().isEmpty())
                return list()->accessibleName();
            // A label that speaks as nothing, such as a lone ":", is passed over, so that the
            // shown item still gives the list a name.
            if (const QLabel *label = LabelOf(list());
                label && !SpokenLabel(label->text()).isEmpty())
                return SpokenLabel(label->text());
            return shown;
        }
        case QAccessible::Value:
            return shown;
        case QAccessible::Accelerator:
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override { return { showMenuAction(), pressAction() }; }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        // Both action names do the same: they close the popup if it is open and open it if not.
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// A two-state button: a push button, pressed while its window is open.
class PushButton : public QAccessibleWidget
{
public:
    explicit PushButton(QAbstractButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // A name set on the button wins: it falls through to Qt's reading below. Otherwise the
        // caption is cleaned, so "&Notes..." is read as "Notes".
        if (t == QAccessible::Name && button()->accessibleName().isEmpty())
            return SpokenCaption(button()->text());
        if (t == QAccessible::Accelerator)
            return AccessKey(button()->text());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The checked state is told as pressed instead. Left checkable, the button would still be
        // announced as one that can be ticked.
        s.checkable = false;
        s.checked = false;
        s.pressed = button()->isChecked();
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        // click() toggles a checkable button and sends its signals, just as the mouse does.
        if (action == pressAction()) {
            if (button()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

// A title of the menu bar, named by its caption without the blanks that
// pad it on the bar.
class MenuTitle : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuTitle(QMenuBar *bar, QAction *title)
        : m_bar(bar)
        , m_title(title)
    {
    }

    // Both pointers are QPointers and turn null when their object is destroyed. The title can
    // outlive the bar, so the methods that need both ask here first.
    bool isValid() const override { return m_bar && m_title; }
    QObject *object() const override { return m_title; }
    QWindow *window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_bar.data());
    }
    // The title's only child is its menu; an action that has lost its menu has none.
    int childCount() const override { return m_title && m_title->menu() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && childCount() == 1
            ? QAccessible::queryAccessibleInterface(m_title->menu())
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && m_title && child->object() == m_title->menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *menu = child(0);
        return menu && menu->rect().contains(x, y) ? menu : nullptr;
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        // The mark goes first and the blanks after it, so "  &File  " is read as "File".
        if (t == QAccessible::Name)
            return WithoutAccessMark(m_title->text()).trimmed();
        if (t == QAccessible::Accelerator)
            return AccessKey(m_title->text());
        return {};
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // actionGeometry() counts from the bar's corner, while accessibility wants screen
        // coordinates.
        return m_bar->actionGeometry(m_title).translated(m_bar->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !m_bar->isVisible() || !m_title->isVisible();
        s.focused = m_bar->activeAction() == m_title;
        s.disabled = !m_title->isEnabled();
        s.hasPopup = true;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The base class answers null here, so without this cast Qt would not find the title's
        // actions.
        return type == QAccessible::ActionInterface
            ? static_cast<QAccessibleActionInterface *>(this)
            : nullptr;
    }
    QStringList actionNames() const override { return { showMenuAction() }; }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() || !isValid() || !m_title->isEnabled())
            return;
        // Opened through the bar rather than by the menu itself, so that the bar's active action,
        // which state() reports as focus, follows.
        if (m_title->menu() && m_title->menu()->isVisible())
            m_title->menu()->hide();
        else
            m_bar->setActiveAction(m_title);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QMenuBar> m_bar;
    QPointer<QAction> m_title;
};

QAccessibleInterface *ProgramNames(const QString &className, QObject *object)
{
    // Asked once for each class up from the object's own: answered at the first.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // Every combo box is taken, with no mark needed. The adapters made here pass to Qt, which
    // deletes them.
    if (auto *list = qobject_cast<QComboBox *>(object))
        return new NamedListBox(list);
    // An unmarked button gets null in the end and keeps Qt's own reading.
    if (auto *button = qobject_cast<QAbstractButton *>(object);
        button && button->property(PushButtonMark).toBool())
        return new PushButton(button);
    if (auto *action = qobject_cast<QAction *>(object); action && action->menu()) {
        // An action may stand in several places; it counts as a title only if one of them is a
        // menu bar. A submenu's action found only in menus is left to Qt.
        for (QObject *o : action->associatedObjects())
            if (auto *bar = qobject_cast<QMenuBar *>(o))
                return new MenuTitle(bar, action);
    }
    return nullptr;
}

} // namespace

QString SpokenLabel(const QString &label)
{
    // Trimmed before and after the colons go: "&Size :" becomes "Size :", then "Size " and at last
    // "Size".
    QString spoken = WithoutAccessMark(label).trimmed();
    while (spoken.endsWith(QLatin1Char(':')))
        spoken.chop(1);
    return spoken.trimmed();
}

void InstallAccessibleNames()
{
    // A static local is initialised once, so the factory is registered a single time however many
    // windows call this.
    static const bool installed = [] {
        QAccessible::installFactory(&ProgramNames);
        return true;
    }();
    Q_UNUSED(installed);
}

void NameByLabel(QComboBox *list, const QString &label)
{
    InstallAccessibleNames();
    // NamedListBox puts this name before any buddy label. It is a copy: a later change of the
    // label's text does not reach it.
    list->setAccessibleName(SpokenLabel(label));
}

void ReadAsPushButton(QAbstractButton *button)
{
    InstallAccessibleNames();
    button->setProperty(PushButtonMark, true);
}

} // namespace brevix
