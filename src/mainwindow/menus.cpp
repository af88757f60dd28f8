#include "menus.h"

#include "mainwindow/commands.h"
#include "mainwindow/toolbarbutton.h"
#include "widgets/accessiblename.h"
#include "widgets/pictures.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace brevix
{

QString QuotedProgramName()
{
    return QStringLiteral("\"Brevix by Quenbry\"");
}

Menus::Menus(QMainWindow &window, QWidget &toolBarParent, const NotePad &notePad)
    : QObject(&window)
    , m_np(notePad)
{
    InstallAccessibleNames();
    buildMenus(window);
    buildToolBar(toolBarParent);
    apply();
}

void Menus::buildMenus(QMainWindow &window)
{
    // The menu bar's titles carry a space before and after.
    QMenuBar *bar = window.menuBar();
    const auto barMenu = [bar](const char *name, const char *title) {
        QMenu *m = bar->addMenu(QLatin1String(title));
        m->setObjectName(QLatin1String(name));
        return m;
    };
    m_tabMenu = new QMenu(&window);
    m_tabMenu->setObjectName(QStringLiteral("mnuPopUp1"));
    m_toolBarMenu = new QMenu(&window);
    m_toolBarMenu->setObjectName(QStringLiteral("mnuPopUp2"));
    const std::array<QMenu *, 6> menus { barMenu("mnuFile", " &File "),
        barMenu("mnuEdit", " &Edit "), barMenu("mnuTools", " &Tools "),
        barMenu("mnuHelp", " &Help "), m_tabMenu, m_toolBarMenu };
    for (const CommandRow &row : CommandRows()) {
        auto *a = new QAction(QString::fromLatin1(row.caption), &window);
        m_items.at(size_t(row.command)) = a;
        a->setObjectName(QLatin1String(row.name));
        QList<QKeySequence> keys;
        for (QKeyCombination key : { row.key.first, row.key.second })
            if (key.key() != Qt::Key_unknown)
                keys << QKeySequence(key);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setCheckable(row.checkable);
        if (row.menu == CommandMenu::Keys) {
            window.addAction(a);
            continue;
        }
        QMenu *menu = menus.at(size_t(row.menu));
        if (row.separatorBefore)
            menu->addSeparator();
        menu->addAction(a);
    }
    // The pop-up menus' items are reached through their menus only.
    for (QAction *a : m_tabMenu->actions())
        window.addAction(a);
}

void Menus::buildToolBar(QWidget &parent)
{
    for (int i = 0; i < ToolButtonCount; ++i) {
        const ButtonRow &row = ButtonRowOf(ToolButton(i));
        auto *b = new ToolBarButton(QLatin1String(row.name), row.twoState, &parent);
        b->setToolTip(QString::fromLatin1(row.tip));
        // A screen reader says the caption also while only the picture shows;
        // the reversed caption would be read as a word.
        b->setAccessibleName(i == ButtonTros ? QStringLiteral("Sort Z to A")
                                             : SpokenCaption(QString::fromLatin1(row.caption)));
        m_buttons.at(size_t(i)) = b;
    }
}

void Menus::refresh(CommandEvent event)
{
    CommandFacts facts = m_source ? m_source->commandFacts(event) : CommandFacts {};
    facts.idle = m_idle;
    m_states = CommandStatesAfter(event, m_states, m_np, facts);
    apply();
    if (FollowsSelection(event))
        emit selectionUpdated();
}

void Menus::apply()
{
    for (int i = 0; i < CommandCount; ++i) {
        QAction *a = m_items.at(size_t(i));
        const CommandState &s = m_states[Command(i)];
        a->setEnabled(s.enabled);
        if (a->isCheckable())
            a->setChecked(s.checked);
    }
    // Every button runs its item's command and shows its state.
    for (int i = 0; i < ToolButtonCount; ++i) {
        ToolBarButton *b = m_buttons.at(size_t(i));
        const CommandState &s = m_states[ButtonRowOf(ToolButton(i)).command];
        b->setEnabled(s.enabled);
        if (b->isTwoState())
            b->setPressedDown(s.down);
    }
    showAlarmPicture();
}

void Menus::showAlarmPicture()
{
    // With pictures, cmdAlarm shows whether the alarms are active, as the
    // item's check mark does.
    const int picture = !m_np.settings.buttonPicture ? 0
        : m_states[Command::Alarm].checked           ? PictureAlarmsOn
                                                     : PictureAlarmsOff;
    if (picture == m_alarmPicture)
        return;
    m_alarmPicture = picture;
    m_buttons[ButtonAlarm]->setIcon(picture ? BrevixPicture(picture) : QIcon());
}

void Menus::setIdle(bool idle)
{
    m_idle = idle;
    refresh(CommandEvent::Refresh);
}

void Menus::prepareTabMenu()
{
    item(Command::TabFindNext)->setText(item(Command::FindNext)->text());
    refresh(CommandEvent::TabMenuOpens);
}

int Menus::captionButtonWidth() const
{
    int widest = 0;
    for (int i = 0; i < ToolButtonCount; ++i) {
        const QFontMetrics metrics(m_buttons.at(size_t(i))->font());
        QString caption = QString::fromLatin1(ButtonRowOf(ToolButton(i)).caption);
        caption.remove(u'&');
        // The shift buttons are half as wide as the others.
        const int half = i == ButtonSX || i == ButtonDX ? 2 : 1;
        widest = std::max(widest, metrics.horizontalAdvance(caption) * half);
    }
    return widest + 12; // the button's frame and margins
}

void Menus::layOutButtons(const MainLayout &layout, const ToolBarFlags &flags)
{
    const bool picture = flags.picture;
    const bool text = flags.text;
    // Pictures and captions change with the flags only, not with the size.
    const int look = (picture ? 1 : 0) | (text ? 2 : 0);
    const bool newLook = look != m_buttonLook;
    m_buttonLook = look;
    for (int i = 0; i < ToolButtonCount; ++i) {
        ToolBarButton *b = m_buttons.at(size_t(i));
        b->setVisible(flags.visible());
        if (!flags.visible())
            continue;
        if (newLook) {
            const ButtonRow &row = ButtonRowOf(ToolButton(i));
            if (i != ButtonAlarm)
                b->setIcon(picture ? BrevixPicture(row.picture) : QIcon());
            b->setText(text ? QString::fromLatin1(row.caption) : QString());
            // Alt+F, Alt+E and Alt+H open their menus; the buttons that share
            // the letter are reached by their menu items' shortcuts instead.
            if (i == ButtonFind || i == ButtonExit || i == ButtonHide)
                b->setShortcut(QKeySequence());
            b->setToolButtonStyle(picture && text ? Qt::ToolButtonTextUnderIcon
                    : picture                     ? Qt::ToolButtonIconOnly
                                                  : Qt::ToolButtonTextOnly);
            b->setIconSize(QSize(16, 16));
        }
        b->setGeometry(layout.buttons.at(size_t(i)));
        b->raise();
    }
    showAlarmPicture();
}

namespace
{
// The key as the items hold it: Shift+Tab arrives as Backtab, as the
// shortcuts read it too.
QKeySequence Pressed(const QKeyEvent *key)
{
    QKeyCombination k = key->keyCombination();
    if (k.key() == Qt::Key_Backtab)
        k = QKeyCombination(k.keyboardModifiers(), Qt::Key_Tab);
    return QKeySequence(k);
}
} // namespace

QAction *Menus::shortcutItem(const QKeyEvent *key) const
{
    // Like the menu accelerators of the desktop the program comes from: an
    // enabled item takes its key before the box sees it.
    if (m_keysToBox)
        return nullptr;
    const QKeySequence pressed = Pressed(key);
    for (QAction *a : m_items)
        if (a->isEnabled() && a->shortcuts().contains(pressed))
            return a;
    return nullptr;
}

bool Menus::isItemKey(const QKeyEvent *key) const
{
    const QKeySequence pressed = Pressed(key);
    return std::any_of(m_items.begin(), m_items.end(),
        [&pressed](const QAction *a) { return a->shortcuts().contains(pressed); });
}

} // namespace brevix
