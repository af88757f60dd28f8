/*
 * Creates the main window's menu bar, its two pop-up menus and the toolbar buttons, and keeps
 * their enabled states and check marks in step with the program's state. The constructor fills one
 * array of actions indexed by Command and one of buttons indexed by ToolButton, and the other
 * methods reach both by index. State arrives in two ways: setters store a flag and at once
 * recompute what depends on it, while the prepare methods read the NotePad data when called.
 * Commands that appear in several places have a separate action or button in each, so one
 * condition has to be applied to all of them. The layout step gives the buttons their pictures,
 * captions and rectangles, and the last two methods decide whether a key press belongs to a menu
 * item.
 */
#include "menus.h"

#include "mainwindow/sheetbox.h"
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

namespace
{
// One row of the toolbar table. The captions are plain Latin-1 text in which & marks the letter
// used with Alt, so code that measures or speaks a caption has to deal with that mark first.
struct ButtonSpec {
    const char *name;
    bool twoState;
    const char *caption;
    QString tip;
    // layOutButtons passes this number to BrevixPicture, except for the alarm button, whose
    // picture depends on whether alarms are active.
    int picture;
};

// The rows must stand in the order of the ToolButton values, because buildToolBar,
// captionButtonWidth and layOutButtons use one index for the row, the button and its rectangle. A
// row too many does not compile, but a missing one would leave an empty row at the end with a null
// name and caption.
const std::array<ButtonSpec, ToolButtonCount> &ButtonSpecs()
{
    // Built on the first call and kept from then on, so the references handed out stay valid and
    // the strings are made once.
    static const std::array<ButtonSpec, ToolButtonCount> specs { {
        { "cmdSort", false, "S&ort", QStringLiteral(" Sort Selected Lines by Alphabetical Order "),
            7 },
        { "cmdTros", false, "t&roS",
            QStringLiteral(" Sort Selected Lines by Reverse Alphabetical Order "), 8 },
        { "cmdFind", true, "&Find...", QStringLiteral(" Find & Replace a Text in the Sheets "), 9 },
        { "cmdOptions", true, "Optio&ns...", QStringLiteral(" Customize Options of Brevix "), 10 },
        { "cmdSX", false, "&<--", QStringLiteral(" Shift the Selected Tab to the Left "), 11 },
        { "cmdDX", false, "--&>", QStringLiteral(" Shift the Selected Tab to the Right "), 12 },
        { "cmdAlarm", true, "&Alarm...", QStringLiteral(" Alarm/Scheduler Settings "), 4 },
        { "cmdHelp", false, "Help&...", QStringLiteral(" Brevix Help Topics "), 13 },
        { "cmdHide", false, "&Hide", QStringLiteral(" Hide Brevix into the System Tray "), 14 },
        { "cmdExit", true, "&Exit...",
            QStringLiteral(" Exit from ") + QuotedProgramName() + QLatin1Char(' '), 15 },
    } };
    return specs;
}

// The commands that need selected text.
constexpr std::initializer_list<Command> SelectionItems = { Command::Sort, Command::SortReverse,
    Command::Cut, Command::Sum, Command::Copy, Command::Delete };
} // namespace

// The NotePad is kept by reference and read again at each update, so it must outlive this object.
// item() returns its array slot unchecked, which is why a debug build verifies at the end that the
// build steps have filled every slot.
Menus::Menus(QMainWindow &window, QWidget &toolBarParent, const NotePad &notePad)
    : QObject(&window)
    , m_np(notePad)
    , m_owner(window)
{
    buildMenuBar(window);
    buildTabMenu(window);
    buildToolBarMenu(window);
    buildToolBar(toolBarParent);
    Q_ASSERT(std::all_of(m_items.begin(), m_items.end(), [](QAction *a) { return a; }));
}

QAction *Menus::addItem(QMenu *menu, Command command, const char *name, const QString &caption,
    const QKeySequence &shortcut, bool checkable)
{
    // A second item for the same command would take over the slot and leave the first one in its
    // menu, where item() and enableItems could no longer reach it.
    Q_ASSERT(!m_items[size_t(command)]);
    // The window owns the action. QMenu::addAction with an existing action only lists it and does
    // not take ownership.
    auto *a = new QAction(caption, &m_owner);
    m_items[size_t(command)] = a;
    a->setObjectName(QLatin1String(name));
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    // Qt flips the mark of a checkable item by itself when the user triggers it, so code that
    // handles the item finds the mark already changed.
    a->setCheckable(checkable);
    menu->addAction(a);
    return a;
}

// Changes menu items only; a toolbar button for the same command has to be switched separately by
// the caller. The commands must already have been added, since a null action would be dereferenced
// here.
void Menus::enableItems(std::initializer_list<Command> commands, bool enabled)
{
    for (Command c : commands)
        item(c)->setEnabled(enabled);
}

// The keyboard shortcuts are all given out here. The pop-up items that repeat these commands get
// none, because two enabled actions with one key in the same window would be ambiguous to Qt and
// neither would be triggered.
void Menus::buildMenuBar(QMainWindow &window)
{
    QMenuBar *bar = window.menuBar();
    QMenu *file = bar->addMenu(QStringLiteral(" &File "));
    file->setObjectName(QStringLiteral("mnuFile"));
    addItem(file, Command::Save, "mnuSaveItem", QStringLiteral("&Save Changes NOW"),
        QKeySequence(Qt::CTRL | Qt::Key_S), true);
    addItem(file, Command::Restore, "mnuRestoreItem", QStringLiteral("Restore a Bac&kup File..."),
        QKeySequence(Qt::CTRL | Qt::Key_K));
    file->addSeparator();
    addItem(file, Command::Statistics, "mnuStatItem", QStringLiteral("Show NotePad Stat&istics..."),
        QKeySequence(Qt::CTRL | Qt::Key_I));
    addItem(file, Command::Print, "mnuPrintItem",
        QStringLiteral("&Print the Contents of the Sheets..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    addItem(file, Command::AlwaysOnTop, "mnuTopItem", QStringLiteral("Al&ways on Top"),
        QKeySequence(Qt::CTRL | Qt::Key_W), true);
    addItem(file, Command::Hide, "mnuHideItem", QStringLiteral("&Hide Brevix into the System Tray"),
        QKeySequence(Qt::CTRL | Qt::Key_H));
    addItem(file, Command::Exit, "mnuExitItem", QStringLiteral("&Exit from ") + QuotedProgramName(),
        QKeySequence(Qt::CTRL | Qt::Key_E));

    QMenu *edit = bar->addMenu(QStringLiteral(" &Edit "));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    addItem(edit, Command::Undo, "mnuUndoItem", QStringLiteral("&Undo the Last Action"),
        QKeySequence(Qt::CTRL | Qt::Key_Z));
    edit->addSeparator();
    addItem(edit, Command::Cut, "mnuCutItem", QStringLiteral("Cut the Selected Te&xt"),
        QKeySequence(Qt::CTRL | Qt::Key_X));
    addItem(edit, Command::Copy, "mnuCopyItem", QStringLiteral("&Copy the Selected Text"),
        QKeySequence(Qt::CTRL | Qt::Key_C));
    addItem(edit, Command::Paste, "mnuPasteItem", QStringLiteral("&Paste the Copied Text"),
        QKeySequence(Qt::CTRL | Qt::Key_V));
    // A key without a modifier that also means something while editing. The item is enabled only
    // with a selection, so without one shortcutItem does not claim Delete.
    addItem(edit, Command::Delete, "mnuDeleteItem", QStringLiteral("&Delete the Selected Text"),
        QKeySequence(Qt::Key_Delete));
    addItem(edit, Command::SelectAll, "mnuSelectItem",
        QStringLiteral("Se&lect All the Text of the Current Sheet"),
        QKeySequence(Qt::CTRL | Qt::Key_L));
    edit->addSeparator();
    addItem(edit, Command::Sort, "mnuSortItem",
        QStringLiteral("S&ort Selected Lines by Alphabetical Order"),
        QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(edit, Command::SortReverse, "mnuTrosItem",
        QStringLiteral("So&rt Selected Lines by Reverse Alphabetical Order"),
        QKeySequence(Qt::CTRL | Qt::Key_R));
    edit->addSeparator();
    // The doubled && shows as one ampersand; a single one would mark the next character as the Alt
    // letter.
    addItem(edit, Command::Find, "mnuFindItem",
        QStringLiteral("&Find && Replace a Text in the Sheets..."),
        QKeySequence(Qt::CTRL | Qt::Key_F), true);
    addItem(edit, Command::FindNext, "mnuNextItem", QStringLiteral("Find &Next Occurrence"),
        QKeySequence(Qt::Key_F3));

    QMenu *tools = bar->addMenu(QStringLiteral(" &Tools "));
    tools->setObjectName(QStringLiteral("mnuTools"));
    addItem(tools, Command::Options, "mnuOptionsItem",
        QStringLiteral("Customize Optio&ns of Brevix..."), QKeySequence(Qt::CTRL | Qt::Key_N));
    addItem(tools, Command::ShiftLeft, "mnuSXItem",
        QStringLiteral("Shift the Selected Ta&b to the Left"), QKeySequence(Qt::CTRL | Qt::Key_B));
    addItem(tools, Command::ShiftRight, "mnuDXItem",
        QStringLiteral("Shift the Selected Tab to the Ri&ght"), QKeySequence(Qt::CTRL | Qt::Key_G));
    addItem(tools, Command::Alarm, "mnuAlarmItem", QStringLiteral("&Alarm/Scheduler Settings..."),
        QKeySequence(Qt::CTRL | Qt::Key_A), true);
    tools->addSeparator();
    addItem(tools, Command::InsertDate, "mnuDateItem", QStringLiteral("Insert Current &Date"),
        QKeySequence(Qt::CTRL | Qt::Key_D));
    addItem(tools, Command::InsertDateYearFirst, "mnuDateRevItem",
        QStringLiteral("Insert Current Date (&Upset)"), QKeySequence(Qt::CTRL | Qt::Key_U));
    addItem(tools, Command::InsertTime, "mnuTimeItem", QStringLiteral("Insert Current &Time"),
        QKeySequence(Qt::CTRL | Qt::Key_T));
    tools->addSeparator();
    addItem(tools, Command::Sum, "mnuSommaItem",
        QStringLiteral("Su&m Up the Numbers in the Selected Columns"),
        QKeySequence(Qt::CTRL | Qt::Key_M));

    QMenu *help = bar->addMenu(QStringLiteral(" &Help "));
    help->setObjectName(QStringLiteral("mnuHelp"));
    // Four help items share F1 and differ in their modifiers alone. They stay apart because key
    // sequences are compared with the modifiers included.
    addItem(help, Command::HelpTopics, "mnuHelpItem", QStringLiteral("&Brevix Help Topics..."),
        QKeySequence(Qt::Key_F1));
    addItem(help, Command::HelpSearch, "mnuHSearchItem", QStringLiteral("&Search for Help on..."),
        QKeySequence(Qt::SHIFT | Qt::Key_F1));
    addItem(help, Command::HelpOnHelp, "mnuWinHelpItem", QStringLiteral("&Using Brevix Help..."),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1));
    addItem(help, Command::WhatsNew, "mnuHNewItem", QStringLiteral("&What's New..."),
        QKeySequence(Qt::CTRL | Qt::Key_F1));
    help->addSeparator();
    addItem(help, Command::About, "mnuAboutItem", QStringLiteral("&Informations About Brevix..."),
        QKeySequence(Qt::Key_F2));

    // Disabled until the first activation, or until their window exists.
    enableItems({ Command::Restore, Command::Print, Command::Hide, Command::Undo, Command::Cut,
                    Command::Copy, Command::Paste, Command::Delete, Command::SelectAll,
                    Command::Sort, Command::SortReverse, Command::Find, Command::FindNext,
                    Command::ShiftLeft, Command::ShiftRight, Command::Sum, Command::Statistics,
                    Command::Options, Command::Alarm },
        false);
}

// Items that repeat a menu bar command are actions of their own with their own Command values.
// Nothing links the two, so prepareTabMenu has to carry the states over before the menu is shown.
void Menus::buildTabMenu(QMainWindow &window)
{
    m_tabMenu = new QMenu(&window);
    m_tabMenu->setObjectName(QStringLiteral("mnuPopUp1"));
    addItem(m_tabMenu, Command::RenameTab, "mnuRenameTabItem",
        QStringLiteral("Rena&me the Selected Tab..."), {});
    addItem(m_tabMenu, Command::TabScrollBar, "mnuHScrollBarItem",
        QStringLiteral("Horizontal ScrollBar (Unlimited Lines, NO &WordWrap)"), {}, true);
    addItem(m_tabMenu, Command::TabSortCases, "mnuCasesItem",
        QStringLiteral("&Distinguish Upper and Lower Case while Sorting"), {}, true);
    m_tabMenu->addSeparator();
    addItem(m_tabMenu, Command::TabStarting, "mnuStartingItem",
        QStringLiteral("&Start with the Selected Tab"), {}, true);
    addItem(m_tabMenu, Command::TabHistory, "mnuCBHistoryItem",
        QStringLiteral("Store ClipBoard &History in the Selected Tab"), {}, true);
    addItem(m_tabMenu, Command::TabHistoryBottom, "mnuBottomItem",
        QStringLiteral("Add New Entries at the &Bottom of the History"), {}, true);
    m_tabMenu->addSeparator();
    addItem(m_tabMenu, Command::TabShiftLeft, "mnuPSXItem",
        QStringLiteral("Shift the Selected Tab to the &Left"), {});
    addItem(m_tabMenu, Command::TabShiftRight, "mnuPDXItem",
        QStringLiteral("Shift the Selected Tab to the &Right"), {});
    m_tabMenu->addSeparator();
    addItem(m_tabMenu, Command::TabProperties, "mnuTabOptionsItem",
        QStringLiteral("Sh&ow NotePad Properties..."), {});
    addItem(m_tabMenu, Command::TabStatistics, "mnuPStatItem",
        QStringLiteral("Show NotePad S&tatistics..."), {});
    addItem(m_tabMenu, Command::TabPrint, "mnuPPrintItem",
        QStringLiteral("&Print the Contents of the Sheets..."), {});
    addItem(m_tabMenu, Command::TabFindNext, "mnuPNextItem",
        QStringLiteral("Find &Next Occurrence"), {});
    m_tabMenu->addSeparator();
    addItem(m_tabMenu, Command::TabCancel, "mnuCancelItem", QStringLiteral("&Cancel"), {});
    // These start disabled like their menu bar counterparts, and prepareTabMenu sets them again
    // from the current state.
    enableItems({ Command::TabShiftLeft, Command::TabShiftRight, Command::TabProperties,
                    Command::TabStatistics, Command::TabPrint, Command::TabFindNext },
        false);
    // The pop-up menus' items are reached through their menus only.
    for (QAction *a : m_tabMenu->actions())
        window.addAction(a);
}

void Menus::buildToolBarMenu(QMainWindow &window)
{
    m_toolBarMenu = new QMenu(&window);
    m_toolBarMenu->setObjectName(QStringLiteral("mnuPopUp2"));
    addItem(m_toolBarMenu, Command::ToolBarBottom, "mnu2BottomItem",
        QStringLiteral("Put the ToolBar at the &Bottom of the Window"), {}, true);
    addItem(m_toolBarMenu, Command::ToolBarPicture, "mnu2PictureItem",
        QStringLiteral("Show Button &Picture"), {}, true);
    addItem(m_toolBarMenu, Command::ToolBarText, "mnu2TextItem",
        QStringLiteral("Show Button &Text"), {}, true);
    m_toolBarMenu->addSeparator();
    addItem(m_toolBarMenu, Command::ToolBarCancel, "mnu2CancelItem", QStringLiteral("&Cancel"), {});
}

// Creates the buttons without picture, caption or place; layOutButtons supplies these on its first
// call with a visible toolbar.
void Menus::buildToolBar(QWidget &parent)
{
    const auto &specs = ButtonSpecs();
    for (int i = 0; i < ToolButtonCount; ++i) {
        const ButtonSpec &spec = specs[size_t(i)];
        auto *b = new ToolBarButton(QLatin1String(spec.name), spec.twoState, &parent);
        b->setToolTip(spec.tip);
        // A screen reader says the caption also while only the picture shows.
        b->setAccessibleName(SpokenCaption(QString::fromLatin1(spec.caption)));
        m_buttons[size_t(i)] = b;
    }
    // Each of these waits for its own condition, for example Options for setOptionsAvailable and
    // the two sort buttons for a selection. Help and Exit are left out of the list.
    for (ToolButton b : { ButtonSort, ButtonTros, ButtonFind, ButtonOptions, ButtonSX, ButtonDX,
             ButtonAlarm, ButtonHide })
        m_buttons[size_t(b)]->setEnabled(false);
}

// OtherWindows::runModal clears this around a dialog and refuses to start another while it is
// clear. It is a flag and not a count: one setIdle(true) ends the busy state however many times
// false was set before.
void Menus::setIdle(bool idle)
{
    m_idle = idle;
    item(Command::Hide)->setEnabled(idle);
    m_buttons[ButtonHide]->setEnabled(idle);
}

// The one place where the conditions for Find and Print are combined, so the window setters call
// it too. With text available and a find window but no print window, Find is enabled and Print
// stays disabled.
void Menus::setFindAvailable(bool available)
{
    m_findAvailable = available;
    m_buttons[ButtonFind]->setEnabled(available && m_findWindow);
    enableItems({ Command::Find }, available && m_findWindow);
    enableItems({ Command::Print }, available && m_printWindow);
}

// The new flag must be stored before the call, which reads it. Passing the remembered text state
// back in recomputes the commands without changing that state.
void Menus::setFindWindow(bool attached)
{
    m_findWindow = attached;
    setFindAvailable(m_findAvailable);
}

void Menus::setPrintWindow(bool attached)
{
    m_printWindow = attached;
    setFindAvailable(m_findAvailable);
}

void Menus::setExitPressed(bool pressed)
{
    m_buttons[ButtonExit]->setPressedDown(pressed);
}

void Menus::updateSelectionCommands(const SheetBox &box)
{
    // The start of a selection is never greater than its end, whichever way the user dragged, so
    // the difference below cannot be negative.
    const QTextCursor c = box.textCursor();
    // In the box's own units: the whole text is selected exactly when the
    // selection runs from its start to its end.
    const int length = box.document()->characterCount() - 1;
    const int selected = c.selectionEnd() - c.selectionStart();
    enableItems({ Command::SelectAll }, length > 0 && selected != length);
    enableSelectionCommands(selected > 0);
    // Sent after the items are updated, so a receiver that reads their states sees the new ones.
    emit selectionUpdated();
}

void Menus::enableSelectionCommands(bool enabled)
{
    m_buttons[ButtonSort]->setEnabled(enabled);
    m_buttons[ButtonTros]->setEnabled(enabled);
    enableItems(SelectionItems, enabled);
}

// Button, menu bar item and pop-up item take the same result, so they cannot disagree. It must run
// again after either the current sheet or the number of sheets changes.
void Menus::updateShiftCommands()
{
    const bool left = CanShiftLeft(m_np.currentSheet);
    const bool right = CanShiftRight(m_np.currentSheet, m_np.settings.numberOfSheets);
    m_buttons[ButtonSX]->setEnabled(left);
    enableItems({ Command::ShiftLeft, Command::TabShiftLeft }, left);
    m_buttons[ButtonDX]->setEnabled(right);
    enableItems({ Command::ShiftRight, Command::TabShiftRight }, right);
}

// Leaves m_buttonLook alone. If the alarm state has changed, the next layOutButtons therefore sees
// a different look and sets the pictures and captions of all the buttons again.
void Menus::updateAlarmIndicator()
{
    const bool active = AlarmsActive(m_np.alarms);
    m_buttons[ButtonAlarm]->setIcon(m_np.settings.buttonPicture
            ? BrevixPicture(active ? PictureAlarmsOn : PictureAlarmsOff)
            : QIcon());
    item(Command::Alarm)->setChecked(active);
}

// Must run before the pop-up opens, as its marks are not kept up to date in between. The shift
// update in the middle also refreshes the toolbar buttons and the menu bar.
void Menus::prepareTabMenu()
{
    const Sheet &s = m_np.current();
    item(Command::TabScrollBar)->setChecked(s.look.scrollBarX == 1);
    item(Command::TabSortCases)->setChecked(s.sortCases);
    // Sheets are numbered from 0 but the stored tab settings from 1: with the first sheet current,
    // currentSheet is 0 and a startingTab of 1 sets the mark.
    item(Command::TabStarting)->setChecked(m_np.settings.startingTab == m_np.currentSheet + 1);
    item(Command::TabHistory)->setChecked(m_np.clipHistory.tab == m_np.currentSheet + 1);
    item(Command::TabHistoryBottom)->setChecked(m_np.clipHistory.bottom);
    // A history tab of 0 matches no sheet, so no tab stores the history and the choice of where
    // new entries go is disabled.
    item(Command::TabHistoryBottom)->setEnabled(m_np.clipHistory.tab != 0);
    updateShiftCommands();
    item(Command::TabPrint)->setEnabled(item(Command::Print)->isEnabled());
    // The caption is copied along with the state, so a text changed on the menu bar item shows
    // here too.
    item(Command::TabFindNext)->setText(item(Command::FindNext)->text());
    item(Command::TabFindNext)->setEnabled(item(Command::FindNext)->isEnabled());
    enableItems({ Command::TabProperties }, m_optionsAvailable);
    item(Command::TabStatistics)->setEnabled(item(Command::Statistics)->isEnabled());
}

// The flag is stored as well because prepareTabMenu applies it to the properties item again each
// time.
void Menus::setOptionsAvailable(bool available)
{
    m_optionsAvailable = available;
    enableItems({ Command::Options, Command::TabProperties }, available);
    m_buttons[ButtonOptions]->setEnabled(available);
}

// Also called by OptionsLink after the options dialog has changed the flags. setChecked does not
// emit triggered, so setting the marks does not count as the user choosing the items.
void Menus::prepareToolBarMenu()
{
    item(Command::ToolBarBottom)->setChecked(m_np.settings.toolBarBottom);
    item(Command::ToolBarPicture)->setChecked(m_np.settings.buttonPicture);
    item(Command::ToolBarText)->setChecked(m_np.settings.buttonText);
}

// Returns the width of a full-size button. A shift caption 20 pixels wide counts as 40, because
// its button gets half the width; if the widest of the other captions has 60, the result is 60 +
// 12 = 72.
int Menus::captionButtonWidth() const
{
    int widest = 0;
    const auto &specs = ButtonSpecs();
    for (int i = 0; i < ToolButtonCount; ++i) {
        const QFontMetrics metrics(m_buttons[size_t(i)]->font());
        QString caption = QString::fromLatin1(specs[size_t(i)].caption);
        // The mark is not drawn as a character and would make the caption measure too wide.
        caption.remove(u'&');
        // The shift buttons are half as wide as the others.
        const int half = i == ButtonSX || i == ButtonDX ? 2 : 1;
        widest = std::max(widest, metrics.horizontalAdvance(caption) * half);
    }
    return widest + 12; // the button's frame and margins
}

// Called for a change of size as well as of flags. Rectangles are set each time the toolbar is
// visible, but pictures and captions only when the look differs from the last one.
void Menus::layOutButtons(const MainLayout &layout, const ToolBarFlags &flags)
{
    const auto &specs = ButtonSpecs();
    const bool picture = flags.picture;
    const bool text = flags.text;
    const bool active = AlarmsActive(m_np.alarms);
    // Pictures and captions change with the flags only, not with the size.
    const int look = (picture ? 1 : 0) | (text ? 2 : 0) | (active ? 4 : 0);
    const bool newLook = look != m_buttonLook;
    m_buttonLook = look;
    if (picture)
        item(Command::Alarm)->setChecked(active);
    for (int i = 0; i < ToolButtonCount; ++i) {
        ToolBarButton *b = m_buttons[size_t(i)];
        b->setVisible(flags.visible());
        if (!flags.visible())
            continue;
        if (newLook) {
            const ButtonSpec &spec = specs[size_t(i)];
            const int number
                = i == ButtonAlarm ? (active ? PictureAlarmsOn : PictureAlarmsOff) : spec.picture;
            b->setIcon(picture ? BrevixPicture(number) : QIcon());
            // Setting a text with an & also registers its Alt shortcut on the button, so the
            // clearing below has to come after this line.
            b->setText(text ? QString::fromLatin1(spec.caption) : QString());
            // Alt+F, Alt+E and Alt+H open their menus; the buttons that share
            // the letter are reached by their menu items' shortcuts instead.
            if (i == ButtonFind || i == ButtonExit || i == ButtonHide)
                b->setShortcut(QKeySequence());
            b->setToolButtonStyle(picture && text ? Qt::ToolButtonTextUnderIcon
                    : picture                     ? Qt::ToolButtonIconOnly
                                                  : Qt::ToolButtonTextOnly);
            b->setIconSize(QSize(16, 16));
        }
        b->setGeometry(layout.buttons[size_t(i)]);
        // Keeps the button above the other children of its parent that overlap it.
        b->raise();
    }
}

// Returns the first match in Command order. With nothing selected, Ctrl+X finds no item here
// because Cut is disabled, although isItemKey still says that the key belongs to one.
QAction *Menus::shortcutItem(const QKeyEvent *key) const
{
    // Like the menu accelerators of the desktop the program comes from: an
    // enabled item takes its key before the box sees it.
    if (m_keysToBox)
        return nullptr;
    const QKeySequence pressed(key->keyCombination());
    // Pop-up items have empty shortcuts and are passed over.
    for (QAction *a : m_items)
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed)
            return a;
    return nullptr;
}

// Ignores both the enabled state and setKeysToBox, so it can tell a disabled item's key from one
// that no item has.
bool Menus::isItemKey(const QKeyEvent *key) const
{
    const QKeySequence pressed(key->keyCombination());
    return std::any_of(m_items.begin(), m_items.end(),
        [&pressed](const QAction *a) { return a->shortcut() == pressed; });
}

} // namespace brevix
