#include "mainwindow.h"

#include "cliphistory/capture.h"
#include "help/aboutbox.h"
#include "help/helpviewer.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/tabstrip.h"
#include "mainwindow/toolbarbutton.h"
#include "notepad/startup.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "scheduler/alarmwindow.h"
#include "scheduler/repeatdialog.h"
#include "texttools/datetext.h"
#include "texttools/findreplace.h"
#include "texttools/sheetops.h"
#include "texttools/sortlines.h"
#include "texttools/summation.h"
#include "texttools/summationwindow.h"
#include "widgets/pictures.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

namespace brevix
{

namespace
{
const QString ProgramName = QStringLiteral("Brevix by Quenbry");
const QString Quoted = QLatin1Char('"') + ProgramName + QLatin1Char('"');

struct ButtonSpec {
    const char *name;
    bool twoState;
    const char *caption;
    QString tip;
    int picture;
};

const std::array<ButtonSpec, ToolButtonCount> &ButtonSpecs()
{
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
        { "cmdExit", true, "&Exit...", QStringLiteral(" Exit from ") + Quoted + QLatin1Char(' '),
            15 },
    } };
    return specs;
}
} // namespace

MainWindow::MainWindow(const MainWindowServices &s, const ProgramWindows &windows,
    const QString &commandLine, QWidget *parent)
    : QMainWindow(parent)
    , m_np(s.notePad)
    , m_prompter(s.prompter)
    , m_clock(s.clock)
    , m_clipboard(s.clipboard)
    , m_shell(s.shell)
    , m_beeper(s.beeper)
    , m_screen(s.screen)
    , m_windows(windows)
    , m_commandLine(commandLine)
{
    setObjectName(QStringLiteral("frmBrevix"));
    setWindowTitle(QStringLiteral("Brevix"));
    setWindowIcon(BrevixWindowIcon());
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The arrow and hourglass until the first activation.
    setCursor(Qt::BusyCursor);
    endProgram = [] { QCoreApplication::exit(0); };

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    m_fraMenu = new QFrame(m_client);
    m_fraMenu->setObjectName(QStringLiteral("fraMenu"));
    m_fraMenu->setFrameShape(QFrame::HLine);
    m_fraMenu->setFrameShadow(QFrame::Sunken);
    m_tabStrip = new TabStrip(m_client);
    for (int i = 0; i < 2; ++i) {
        auto *b = new SheetBox(i, m_client);
        b->hide();
        b->installEventFilter(this);
        b->viewport()->installEventFilter(this);
        b->windowWants = [this](const QKeyEvent *key) { return ownsShortcut(key); };
        b->viewport()->setMouseTracking(true);
        connect(b, &QPlainTextEdit::textChanged, this, &MainWindow::onBoxChanged);
        connect(b, &QPlainTextEdit::selectionChanged, this, [this, b] {
            if (b == currentBox() && !m_loadingBox)
                updateSelectionCommands();
        });
        m_boxes[size_t(i)] = b;
    }
    // The whole strip takes presses: its row of tabs and the panel around
    // the boxes.
    m_tabStrip->tabBar()->installEventFilter(this);
    m_tabStrip->installEventFilter(this);
    connect(m_tabStrip->tabBar(), &QTabBar::currentChanged, this, &MainWindow::onTabChanged);
    m_client->installEventFilter(this);

    buildMenus();
    buildToolBar();
    attachWindows(m_windows);
    resize(494 - OuterExtraWidth, 353 - OuterExtraHeight + menuBar()->sizeHint().height());

    m_alarmTimer = std::make_unique<AlarmTimer>(m_np, m_clock, m_prompter, m_screen, *this);
    m_tmrAlarm = new QTimer(this);
    m_tmrAlarm->setObjectName(QStringLiteral("tmrAlarm"));
    m_tmrAlarm->setInterval(666);
    // Queued, so that the timer goes on firing while a tick waits on an
    // alarm window.
    connect(m_tmrAlarm, &QTimer::timeout, this,
        [this] { QMetaObject::invokeMethod(this, &MainWindow::tick, Qt::QueuedConnection); });

    // The load step: the tray icon, unless only the About box is wanted,
    // and the leftover temporary files.
    // (It runs once the window has been painted: asking the desktop for its
    // notification area can take longer than showing the window.)
    m_loadStepPending = true;
    m_windowShown = ParseCommandLine(m_commandLine) != CommandLineSwitch::Help;

    rebuildTabs();
    layoutWindow();
    m_tmrAlarm->start();
}

MainWindow::~MainWindow() = default;

// --- Menus and toolbar ------------------------------------------------------

QAction *MainWindow::addItem(QMenu *menu, const char *name, const QString &caption,
    const QKeySequence &shortcut, void (MainWindow::*slot)())
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    if (slot)
        connect(a, &QAction::triggered, this, slot);
    menu->addAction(a);
    return a;
}

QAction *MainWindow::item(const char *name) const
{
    return findChild<QAction *>(QLatin1String(name));
}

void MainWindow::enableItems(std::initializer_list<const char *> names, bool enabled)
{
    for (const char *n : names)
        if (QAction *a = item(n))
            a->setEnabled(enabled);
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    QMenu *file = bar->addMenu(QStringLiteral(" &File "));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction *save = addItem(file, "mnuSaveItem", QStringLiteral("&Save Changes NOW"),
        QKeySequence(Qt::CTRL | Qt::Key_S), nullptr);
    save->setCheckable(true);
    connect(save, &QAction::triggered, this, [this] {
        // The check mark shows Modified; a click must not flip it.
        item("mnuSaveItem")->setChecked(m_np.modified);
        if (m_store)
            m_store->saveChangesNow();
    });
    addItem(file, "mnuRestoreItem", QStringLiteral("Restore a Bac&kup File..."),
        QKeySequence(Qt::CTRL | Qt::Key_K), nullptr);
    file->addSeparator();
    addItem(file, "mnuStatItem", QStringLiteral("Show NotePad Stat&istics..."),
        QKeySequence(Qt::CTRL | Qt::Key_I), nullptr);
    addItem(file, "mnuPrintItem", QStringLiteral("&Print the Contents of the Sheets..."),
        QKeySequence(Qt::CTRL | Qt::Key_P), nullptr);
    file->addSeparator();
    QAction *top = addItem(file, "mnuTopItem", QStringLiteral("Al&ways on Top"),
        QKeySequence(Qt::CTRL | Qt::Key_W), nullptr);
    top->setCheckable(true);
    connect(top, &QAction::triggered, this, [this, top] {
        top->setChecked(!top->isChecked()); // the command flips it itself
        toggleAlwaysOnTop();
    });
    addItem(file, "mnuHideItem", QStringLiteral("&Hide Brevix into the System Tray"),
        QKeySequence(Qt::CTRL | Qt::Key_H), &MainWindow::systemTray);
    addItem(file, "mnuExitItem", QStringLiteral("&Exit from ") + Quoted,
        QKeySequence(Qt::CTRL | Qt::Key_E), &MainWindow::exitCommand);

    QMenu *edit = bar->addMenu(QStringLiteral(" &Edit "));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    connect(addItem(edit, "mnuUndoItem", QStringLiteral("&Undo the Last Action"),
                QKeySequence(Qt::CTRL | Qt::Key_Z), nullptr),
        &QAction::triggered, this, [this] { editCommand(0); });
    edit->addSeparator();
    connect(addItem(edit, "mnuCutItem", QStringLiteral("Cut the Selected Te&xt"),
                QKeySequence(Qt::CTRL | Qt::Key_X), nullptr),
        &QAction::triggered, this, [this] { editCommand(1); });
    connect(addItem(edit, "mnuCopyItem", QStringLiteral("&Copy the Selected Text"),
                QKeySequence(Qt::CTRL | Qt::Key_C), nullptr),
        &QAction::triggered, this, [this] { editCommand(2); });
    connect(addItem(edit, "mnuPasteItem", QStringLiteral("&Paste the Copied Text"),
                QKeySequence(Qt::CTRL | Qt::Key_V), nullptr),
        &QAction::triggered, this, [this] { editCommand(3); });
    connect(addItem(edit, "mnuDeleteItem", QStringLiteral("&Delete the Selected Text"),
                QKeySequence(Qt::Key_Delete), nullptr),
        &QAction::triggered, this, [this] { editCommand(4); });
    addItem(edit, "mnuSelectItem", QStringLiteral("Se&lect All the Text of the Current Sheet"),
        QKeySequence(Qt::CTRL | Qt::Key_L), &MainWindow::selectAll);
    edit->addSeparator();
    connect(
        addItem(edit, "mnuSortItem", QStringLiteral("S&ort Selected Lines by Alphabetical Order"),
            QKeySequence(Qt::CTRL | Qt::Key_O), nullptr),
        &QAction::triggered, this, [this] { sortCommand(true); });
    connect(addItem(edit, "mnuTrosItem",
                QStringLiteral("So&rt Selected Lines by Reverse Alphabetical Order"),
                QKeySequence(Qt::CTRL | Qt::Key_R), nullptr),
        &QAction::triggered, this, [this] { sortCommand(false); });
    edit->addSeparator();
    addItem(edit, "mnuFindItem", QStringLiteral("&Find && Replace a Text in the Sheets..."),
        QKeySequence(Qt::CTRL | Qt::Key_F), nullptr)
        ->setCheckable(true);
    addItem(edit, "mnuNextItem", QStringLiteral("Find &Next Occurrence"), QKeySequence(Qt::Key_F3),
        nullptr);

    QMenu *tools = bar->addMenu(QStringLiteral(" &Tools "));
    tools->setObjectName(QStringLiteral("mnuTools"));
    addItem(tools, "mnuOptionsItem", QStringLiteral("Customize Optio&ns of Brevix..."),
        QKeySequence(Qt::CTRL | Qt::Key_N), nullptr);
    connect(addItem(tools, "mnuSXItem", QStringLiteral("Shift the Selected Ta&b to the Left"),
                QKeySequence(Qt::CTRL | Qt::Key_B), nullptr),
        &QAction::triggered, this, [this] { shiftSheet(-1); });
    connect(addItem(tools, "mnuDXItem", QStringLiteral("Shift the Selected Tab to the Ri&ght"),
                QKeySequence(Qt::CTRL | Qt::Key_G), nullptr),
        &QAction::triggered, this, [this] { shiftSheet(+1); });
    addItem(tools, "mnuAlarmItem", QStringLiteral("&Alarm/Scheduler Settings..."),
        QKeySequence(Qt::CTRL | Qt::Key_A), nullptr)
        ->setCheckable(true);
    tools->addSeparator();
    connect(addItem(tools, "mnuDateItem", QStringLiteral("Insert Current &Date"),
                QKeySequence(Qt::CTRL | Qt::Key_D), nullptr),
        &QAction::triggered, this, [this] { insertDateTime(0); });
    connect(addItem(tools, "mnuDateRevItem", QStringLiteral("Insert Current Date (&Upset)"),
                QKeySequence(Qt::CTRL | Qt::Key_U), nullptr),
        &QAction::triggered, this, [this] { insertDateTime(1); });
    connect(addItem(tools, "mnuTimeItem", QStringLiteral("Insert Current &Time"),
                QKeySequence(Qt::CTRL | Qt::Key_T), nullptr),
        &QAction::triggered, this, [this] { insertDateTime(2); });
    tools->addSeparator();
    addItem(tools, "mnuSommaItem", QStringLiteral("Su&m Up the Numbers in the Selected Columns"),
        QKeySequence(Qt::CTRL | Qt::Key_M), &MainWindow::summationCommand);

    QMenu *help = bar->addMenu(QStringLiteral(" &Help "));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(addItem(help, "mnuHelpItem", QStringLiteral("&Brevix Help Topics..."),
                QKeySequence(Qt::Key_F1), nullptr),
        &QAction::triggered, this, [this] { helpCommand(0); });
    connect(addItem(help, "mnuHSearchItem", QStringLiteral("&Search for Help on..."),
                QKeySequence(Qt::SHIFT | Qt::Key_F1), nullptr),
        &QAction::triggered, this, [this] { helpCommand(1); });
    connect(addItem(help, "mnuWinHelpItem", QStringLiteral("&Using Brevix Help..."),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1), nullptr),
        &QAction::triggered, this, [this] { helpCommand(2); });
    connect(addItem(help, "mnuHNewItem", QStringLiteral("&What's New..."),
                QKeySequence(Qt::CTRL | Qt::Key_F1), nullptr),
        &QAction::triggered, this, [this] { helpCommand(3); });
    help->addSeparator();
    addItem(help, "mnuAboutItem", QStringLiteral("&Informations About Brevix..."),
        QKeySequence(Qt::Key_F2), &MainWindow::aboutCommand);

    // Disabled until the first activation, or until their window exists.
    enableItems({ "mnuRestoreItem", "mnuPrintItem", "mnuHideItem", "mnuUndoItem", "mnuCutItem",
                    "mnuCopyItem", "mnuPasteItem", "mnuDeleteItem", "mnuSelectItem", "mnuSortItem",
                    "mnuTrosItem", "mnuFindItem", "mnuNextItem", "mnuSXItem", "mnuDXItem",
                    "mnuSommaItem", "mnuStatItem", "mnuOptionsItem", "mnuAlarmItem" },
        false);

    // mnuPopUp1, on the tab strip.
    m_popUp1 = new QMenu(this);
    m_popUp1->setObjectName(QStringLiteral("mnuPopUp1"));
    addItem(m_popUp1, "mnuRenameTabItem", QStringLiteral("Rena&me the Selected Tab..."), {},
        &MainWindow::renameTab);
    addItem(m_popUp1, "mnuHScrollBarItem",
        QStringLiteral("Horizontal ScrollBar (Unlimited Lines, NO &WordWrap)"), {},
        &MainWindow::toggleScrollBar)
        ->setCheckable(true);
    addItem(m_popUp1, "mnuCasesItem",
        QStringLiteral("&Distinguish Upper and Lower Case while Sorting"), {},
        &MainWindow::toggleCases)
        ->setCheckable(true);
    m_popUp1->addSeparator();
    addItem(m_popUp1, "mnuStartingItem", QStringLiteral("&Start with the Selected Tab"), {},
        &MainWindow::toggleStartingTab)
        ->setCheckable(true);
    addItem(m_popUp1, "mnuCBHistoryItem",
        QStringLiteral("Store ClipBoard &History in the Selected Tab"), {},
        &MainWindow::toggleHistory)
        ->setCheckable(true);
    addItem(m_popUp1, "mnuBottomItem",
        QStringLiteral("Add New Entries at the &Bottom of the History"), {},
        &MainWindow::toggleHistoryBottom)
        ->setCheckable(true);
    m_popUp1->addSeparator();
    connect(addItem(m_popUp1, "mnuPSXItem", QStringLiteral("Shift the Selected Tab to the &Left"),
                {}, nullptr),
        &QAction::triggered, this, [this] { shiftSheet(-1); });
    connect(addItem(m_popUp1, "mnuPDXItem", QStringLiteral("Shift the Selected Tab to the &Right"),
                {}, nullptr),
        &QAction::triggered, this, [this] { shiftSheet(+1); });
    m_popUp1->addSeparator();
    addItem(
        m_popUp1, "mnuTabOptionsItem", QStringLiteral("Sh&ow NotePad Properties..."), {}, nullptr);
    addItem(m_popUp1, "mnuPStatItem", QStringLiteral("Show NotePad S&tatistics..."), {}, nullptr);
    addItem(m_popUp1, "mnuPPrintItem", QStringLiteral("&Print the Contents of the Sheets..."), {},
        nullptr);
    addItem(m_popUp1, "mnuPNextItem", QStringLiteral("Find &Next Occurrence"), {}, nullptr);
    m_popUp1->addSeparator();
    addItem(m_popUp1, "mnuCancelItem", QStringLiteral("&Cancel"), {}, nullptr);
    enableItems({ "mnuPSXItem", "mnuPDXItem", "mnuTabOptionsItem", "mnuPStatItem", "mnuPPrintItem",
                    "mnuPNextItem" },
        false);
    // The pop-up menus' items are reached through their menus only.
    for (QAction *a : m_popUp1->actions())
        addAction(a);

    // mnuPopUp2, on the toolbar.
    m_popUp2 = new QMenu(this);
    m_popUp2->setObjectName(QStringLiteral("mnuPopUp2"));
    connect(addItem(m_popUp2, "mnu2BottomItem",
                QStringLiteral("Put the ToolBar at the &Bottom of the Window"), {}, nullptr),
        &QAction::triggered, this, [this] { toggleToolBarFlag(0); });
    connect(
        addItem(m_popUp2, "mnu2PictureItem", QStringLiteral("Show Button &Picture"), {}, nullptr),
        &QAction::triggered, this, [this] { toggleToolBarFlag(1); });
    connect(addItem(m_popUp2, "mnu2TextItem", QStringLiteral("Show Button &Text"), {}, nullptr),
        &QAction::triggered, this, [this] { toggleToolBarFlag(2); });
    for (const char *n : { "mnu2BottomItem", "mnu2PictureItem", "mnu2TextItem" })
        item(n)->setCheckable(true);
    m_popUp2->addSeparator();
    addItem(m_popUp2, "mnu2CancelItem", QStringLiteral("&Cancel"), {}, nullptr);
}

void MainWindow::buildToolBar()
{
    const auto &specs = ButtonSpecs();
    for (int i = 0; i < ToolButtonCount; ++i) {
        const ButtonSpec &spec = specs[size_t(i)];
        auto *b = new ToolBarButton(QLatin1String(spec.name), spec.twoState, m_client);
        b->setToolTip(spec.tip);
        m_buttons[size_t(i)] = b;
        connect(b, &ToolBarButton::popupRequested, this, &MainWindow::showToolBarMenu);
    }
    auto on = [this](ToolButton which, auto fn) {
        connect(m_buttons[size_t(which)], &ToolBarButton::commandRequested, this, fn);
    };
    on(ButtonSort, [this] { sortCommand(true); });
    on(ButtonTros, [this] { sortCommand(false); });
    on(ButtonSX, [this] { shiftSheet(-1); });
    on(ButtonDX, [this] { shiftSheet(+1); });
    on(ButtonHelp, [this] { helpCommand(0); });
    on(ButtonHide, [this] {
        focusBox();
        systemTray();
    });
    on(ButtonExit, [this] { exitCommand(); });
    for (ToolButton b : { ButtonSort, ButtonTros, ButtonFind, ButtonOptions, ButtonSX, ButtonDX,
             ButtonAlarm, ButtonHide })
        m_buttons[size_t(b)]->setEnabled(false);
}

void MainWindow::attachWindows(const ProgramWindows &windows)
{
    if (m_windows.about)
        m_windows.about->removeEventFilter(this);
    m_windows = windows;
    if (m_windows.about) {
        applyAboutPlace();
        m_windows.about->installEventFilter(this);
    }
    enableItems({ "mnuAboutItem" }, m_windows.about != nullptr);
    enableItems({ "mnuHelpItem", "mnuHSearchItem", "mnuWinHelpItem", "mnuHNewItem" },
        m_windows.help != nullptr);
    if (m_windows.help)
        m_buttons[ButtonHelp]->setEnabled(true);
    else
        m_buttons[ButtonHelp]->setEnabled(false);
    // Windows made after Always on Top was set take it too.
    const bool on = item("mnuTopItem") && item("mnuTopItem")->isChecked();
    for (QWidget *w :
        { static_cast<QWidget *>(m_windows.repeat), static_cast<QWidget *>(m_windows.about),
            static_cast<QWidget *>(m_windows.summation), static_cast<QWidget *>(m_windows.help) })
        if (w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != on)
            w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

void MainWindow::ensureWindows()
{
    finishLoadStep();
    if (!m_windows.alarm && windowFactory)
        std::exchange(windowFactory, nullptr)();
}

// --- Small state helpers -------------------------------------------------------

bool MainWindow::hideEnabled() const
{
    return item("mnuHideItem")->isEnabled();
}

void MainWindow::setHideEnabled(bool enabled)
{
    item("mnuHideItem")->setEnabled(enabled);
    m_buttons[ButtonHide]->setEnabled(enabled);
}

void MainWindow::setExitPressed(bool pressed)
{
    m_buttons[ButtonExit]->setPressedDown(pressed);
}

void MainWindow::setFindAvailable(bool available)
{
    m_findAvailable = available;
    // Find and print wait for their windows.
    constexpr bool findWindow = false;
    constexpr bool printWindow = false;
    m_buttons[ButtonFind]->setEnabled(available && findWindow);
    enableItems({ "mnuFindItem" }, available && findWindow);
    enableItems({ "mnuPrintItem" }, available && printWindow);
}

ToolBarFlags MainWindow::toolBarFlags() const
{
    const ProgramSettings &s = m_np.settings;
    return { s.toolBarBottom, s.buttonPicture, s.buttonText };
}

SheetBox *MainWindow::currentBox() const
{
    return m_boxes[size_t(m_np.current().scrollBarX == 1 ? 1 : 0)];
}

void MainWindow::focusBox()
{
    if (SheetBox *b = currentBox(); b && b->isVisible())
        b->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::ownsShortcut(const QKeyEvent *key) const
{
    // Like the menu accelerators of the desktop the program comes from: an
    // enabled item takes its key before the box sees it.
    if (m_sendingKey)
        return false;
    const QKeySequence pressed(key->keyCombination());
    for (QAction *a : findChildren<QAction *>())
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed)
            return true;
    return false;
}

// --- NotePadView ----------------------------------------------------------------

void MainWindow::flushCurrentSheet()
{
    // Before the first showing the box does not hold the sheet yet; copying
    // it then would empty the sheet.
    if (m_boxLoaded)
        m_np.current().text = currentBox()->storedText();
}

bool MainWindow::boxSelection(std::int32_t &start, std::int32_t &length)
{
    if (!m_boxLoaded)
        return false;
    start = currentBox()->selStart();
    length = currentBox()->selLength();
    return true;
}

void MainWindow::modifiedChanged(bool modified)
{
    item("mnuSaveItem")->setChecked(modified);
}

void MainWindow::backupMade()
{
    // Restore waits for its window.
}

void MainWindow::notePadReplaced()
{
    if (m_np.justLoaded)
        m_boxLoaded = false; // the box's text is not the loaded sheet's
    rebuildTabs();
    item("mnu2BottomItem")->setChecked(m_np.settings.toolBarBottom);
    item("mnu2PictureItem")->setChecked(m_np.settings.buttonPicture);
    item("mnu2TextItem")->setChecked(m_np.settings.buttonText);
    item("mnuSaveItem")->setChecked(m_np.modified);
    if (item("mnuTopItem")->isChecked() != m_np.settings.alwaysOnTop)
        toggleAlwaysOnTop();
    applyPlace();
    applyAboutPlace();
    layoutWindow();
}

void MainWindow::showCurrentSheet()
{
    loadBox(currentBox(), m_np.currentSheet);
}

// --- Places -----------------------------------------------------------------------

void MainWindow::applyPlace()
{
    const WindowPlaces &p = m_np.places;
    const double tx = m_screen.twipsPerPixelX();
    const double ty = m_screen.twipsPerPixelY();
    if (p.brevixWidth <= 0 || p.brevixHeight <= 0 || tx <= 0 || ty <= 0)
        return;
    const int w = int(std::lround(p.brevixWidth / tx)) - OuterExtraWidth;
    const int h
        = int(std::lround(p.brevixHeight / ty)) - OuterExtraHeight + menuBar()->sizeHint().height();
    move(int(std::lround(p.brevixLeft / tx)), int(std::lround(p.brevixTop / ty)));
    resize(std::max(w, 1), std::max(h, 1));
}

void MainWindow::applyAboutPlace()
{
    const WindowPlaces &p = m_np.places;
    const double tx = m_screen.twipsPerPixelX();
    const double ty = m_screen.twipsPerPixelY();
    if (m_windows.about && tx > 0 && ty > 0 && (p.aboutLeft != 0 || p.aboutTop != 0))
        m_windows.about->move(
            int(std::lround(p.aboutLeft / tx)), int(std::lround(p.aboutTop / ty)));
}

void MainWindow::storePlace()
{
    if (!isVisible() || isMinimized())
        return;
    WindowPlaces &p = m_np.places;
    const double tx = m_screen.twipsPerPixelX();
    const double ty = m_screen.twipsPerPixelY();
    p.brevixLeft = pos().x() * tx;
    p.brevixTop = pos().y() * ty;
    p.brevixWidth = (m_client->width() + OuterExtraWidth) * tx;
    p.brevixHeight = (m_client->height() + OuterExtraHeight) * ty;
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    storePlace();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    storePlace();
}

// --- Tabs and sheets ------------------------------------------------------------

void MainWindow::rebuildTabs()
{
    QTabBar *bar = m_tabStrip->tabBar();
    const QSignalBlocker blocker(bar);
    const int n = std::clamp(m_np.settings.numberOfSheets, 1, MaxSheets);
    while (bar->count() > n)
        bar->removeTab(bar->count() - 1);
    for (int i = 0; i < n; ++i) {
        const QString caption = m_np.sheets[size_t(i)].caption;
        if (i < bar->count())
            bar->setTabText(i, caption);
        else
            bar->addTab(caption);
    }
    const TabsFont &tf = m_np.settings.tabsFont;
    QFont f(tf.name);
    f.setPointSizeF(std::clamp(tf.size, 1.0, 256.0));
    f.setBold(tf.effects.bold);
    f.setItalic(tf.effects.italic);
    f.setStrikeOut(tf.effects.strikethrough);
    f.setUnderline(tf.effects.underline);
    bar->setFont(f);
    bar->setCurrentIndex(std::clamp(m_np.currentSheet, 0, n - 1));
}

void MainWindow::loadBox(SheetBox *b, int sheet)
{
    const Sheet &s = m_np.sheets[size_t(sheet)];
    m_loadingBox = true;
    b->applyLook(s);
    b->setStoredText(s.text);
    b->setSelection(s.selStart, s.selLength);
    m_loadingBox = false;
    if (b == currentBox() && sheet == m_np.currentSheet)
        m_boxLoaded = true;
}

void MainWindow::takeSelection()
{
    if (!m_boxLoaded)
        return;
    m_np.current().selStart = currentBox()->selStart();
    m_np.current().selLength = currentBox()->selLength();
}

void MainWindow::onTabChanged(int)
{
    selectSheet();
}

void MainWindow::selectSheet()
{
    const int k = m_tabStrip->tabBar()->currentIndex();
    if (k < 0 || k >= m_np.settings.numberOfSheets)
        return;
    if (k != m_np.currentSheet)
        enableItems({ "mnuUndoItem" }, false);
    flushCurrentSheet();
    takeSelection();
    m_np.currentSheet = k;
    SheetBox *b = currentBox();
    loadBox(b, k);
    b->show();
    b->raise();
    m_boxes[size_t(b == m_boxes[0] ? 1 : 0)]->hide();
    m_boxLoaded = true;
    arrange();
    updateSelectionCommands();
}

void MainWindow::showTab(int n)
{
    QTabBar *bar = m_tabStrip->tabBar();
    if (n < 1 || n > bar->count())
        return;
    if (bar->currentIndex() == n - 1)
        selectSheet();
    else
        bar->setCurrentIndex(n - 1); // runs Select sheet
}

void MainWindow::arrange()
{
    const bool left = CanShiftLeft(m_np.currentSheet);
    const bool right = CanShiftRight(m_np.currentSheet, m_np.settings.numberOfSheets);
    m_buttons[ButtonSX]->setEnabled(left);
    enableItems({ "mnuSXItem", "mnuPSXItem" }, left);
    m_buttons[ButtonDX]->setEnabled(right);
    enableItems({ "mnuDXItem", "mnuPDXItem" }, right);
}

void MainWindow::shiftSheet(int d)
{
    if (m_store)
        m_store->flushCurrentSheet();
    else
        flushCurrentSheet();
    setHideEnabled(false);
    takeSelection();
    if (ShiftSheet(m_np, d, m_beeper)) {
        QTabBar *bar = m_tabStrip->tabBar();
        const int c = m_np.currentSheet - d;
        bar->setTabText(c, m_np.sheets[size_t(c)].caption);
        bar->setTabText(m_np.currentSheet, m_np.current().caption);
        // The moved sheet is current already: its box is loaded afresh, the
        // caret at the start, not flushed into from the box of its old place.
        m_np.current().selStart = 0;
        m_np.current().selLength = 0;
        m_boxLoaded = false;
        const QSignalBlocker blocker(bar);
        bar->setCurrentIndex(m_np.currentSheet);
        selectSheet();
        if (m_store)
            m_store->markModified();
    }
    setHideEnabled(true);
    arrange();
    focusBox();
}

void MainWindow::renameTab()
{
    const int c = m_np.currentSheet;
    const QString title
        = QStringLiteral("Brevix - Change the ") + Ordinal(c + 1) + QStringLiteral(" Tab Caption");
    std::optional<QString> answer
        = m_prompter.inputAt(QStringLiteral("Insert New Caption (Max 64 Chars):"), title,
            m_np.current().caption, frameGeometry().topLeft() + QPoint(13, 83));
    QString text = answer.value_or(QString());
    if (text.size() > MaxCaptionLength) {
        m_beeper.beep();
        text.truncate(MaxCaptionLength);
    }
    if (text.isEmpty())
        return;
    m_np.current().caption = text;
    m_tabStrip->tabBar()->setTabText(c, text);
    if (m_store)
        m_store->markModified();
}

void MainWindow::toggleScrollBar()
{
    SheetBox *old = currentBox();
    m_np.current().scrollBarX = 1 - m_np.current().scrollBarX;
    if (m_store)
        m_store->markModified();
    SheetBox *now = currentBox();
    const std::int32_t start = old->selStart();
    const std::int32_t length = old->selLength();
    m_loadingBox = true;
    now->setStoredText(old->storedText());
    now->setSelection(start, length);
    m_loadingBox = false;
    selectSheet();
}

void MainWindow::toggleStartingTab()
{
    int &st = m_np.settings.startingTab;
    st = (st == m_np.currentSheet + 1) ? 0 : m_np.currentSheet + 1;
    if (m_store)
        m_store->markModified();
}

void MainWindow::toggleCases()
{
    m_np.current().sortCases = !m_np.current().sortCases;
    if (m_store)
        m_store->markModified();
}

void MainWindow::toggleHistory()
{
    int &tab = m_np.clipHistory.tab;
    tab = (tab == m_np.currentSheet + 1) ? 0 : m_np.currentSheet + 1;
    if (m_store)
        m_store->markModified();
}

void MainWindow::toggleHistoryBottom()
{
    m_np.clipHistory.bottom = !m_np.clipHistory.bottom;
    if (m_store)
        m_store->markModified();
}

void MainWindow::prepareTabMenu()
{
    const Sheet &s = m_np.current();
    item("mnuHScrollBarItem")->setChecked(s.scrollBarX == 1);
    item("mnuCasesItem")->setChecked(s.sortCases);
    item("mnuStartingItem")->setChecked(m_np.settings.startingTab == m_np.currentSheet + 1);
    item("mnuCBHistoryItem")->setChecked(m_np.clipHistory.tab == m_np.currentSheet + 1);
    item("mnuBottomItem")->setChecked(m_np.clipHistory.bottom);
    item("mnuBottomItem")->setEnabled(m_np.clipHistory.tab != 0);
    arrange();
    item("mnuPPrintItem")->setEnabled(item("mnuPrintItem")->isEnabled());
    item("mnuPNextItem")->setText(item("mnuNextItem")->text());
    item("mnuPNextItem")->setEnabled(item("mnuNextItem")->isEnabled());
    // Options and statistics wait for their windows.
    enableItems({ "mnuTabOptionsItem", "mnuPStatItem" }, false);
}

void MainWindow::prepareToolBarMenu()
{
    item("mnu2BottomItem")->setChecked(m_np.settings.toolBarBottom);
    item("mnu2PictureItem")->setChecked(m_np.settings.buttonPicture);
    item("mnu2TextItem")->setChecked(m_np.settings.buttonText);
}

void MainWindow::showToolBarMenu(const QPoint &globalPos)
{
    prepareToolBarMenu();
    m_popUp2->exec(globalPos);
}

// --- Enabling -----------------------------------------------------------------------

void MainWindow::updateSelectionCommands()
{
    SheetBox *b = currentBox();
    const QTextCursor c = b->textCursor();
    // In the box's own units: the whole text is selected exactly when the
    // selection runs from its start to its end.
    const int length = b->document()->characterCount() - 1;
    const int selected = c.selectionEnd() - c.selectionStart();
    enableItems({ "mnuSelectItem" }, length > 0 && selected != length);
    const bool any = selected > 0;
    m_buttons[ButtonSort]->setEnabled(any);
    m_buttons[ButtonTros]->setEnabled(any);
    enableItems({ "mnuSortItem", "mnuTrosItem", "mnuCutItem", "mnuSommaItem", "mnuCopyItem",
                    "mnuDeleteItem" },
        any);
}

void MainWindow::onBoxChanged()
{
    auto *b = qobject_cast<SheetBox *>(sender());
    if (m_loadingBox || b != currentBox() || !m_boxLoaded)
        return;
    // Once marked, a further comparison of the whole text tells nothing new.
    QAction *undo = item("mnuUndoItem");
    if (!(m_np.modified && undo->isEnabled()) && b->storedText() != m_np.current().text) {
        if (m_store)
            m_store->markModified();
        else
            m_np.modified = true;
        undo->setEnabled(true);
    }
    sheetTouched = true;
    const bool empty = b->document()->isEmpty();
    if (m_findAvailable && empty)
        setFindAvailable(OtherSheetHasText(m_np));
    else if (!m_findAvailable && !empty)
        setFindAvailable(true);
    updateSelectionCommands();
}

void MainWindow::updateAlarmIndicator()
{
    const bool active = AlarmsActive(m_np.alarms);
    m_buttons[ButtonAlarm]->setIcon(m_np.settings.buttonPicture
            ? BrevixPicture(active ? PictureAlarmsOn : PictureAlarmsOff)
            : QIcon());
    item("mnuAlarmItem")->setChecked(active);
}

void MainWindow::activationRefresh()
{
    ensureWindows();
    if (suppressActivate)
        return;
    if (skipNextActivate) {
        skipNextActivate = false;
        return;
    }
    QCoreApplication::processEvents();
    if (m_np.justLoaded) {
        // Selecting the sheet fills its box: the loaded text goes in once.
        showTab(m_np.currentSheet + 1);
        m_np.justLoaded = false;
    }
    setFindAvailable(AnySheetHasText(m_np));
    enableItems({ "mnuPasteItem" }, !m_clipboard.text().isEmpty());
    updateSelectionCommands();
    updateAlarmIndicator();
    // Restore waits for its window; the backups are listed by it.
    if (m_tray)
        m_tray->setToolTip(TrayTipText(windowTitle()));
    setHideEnabled(true);
    arrange();
    focusBox();
    if (!m_firstActivationDone) {
        m_firstActivationDone = true;
        unsetCursor();
        if (ParseCommandLine(m_commandLine) == CommandLineSwitch::Minimized)
            systemTray();
    }
}

// --- Layout ----------------------------------------------------------------------------

void MainWindow::layoutWindow()
{
    const ToolBarFlags flags = toolBarFlags();
    const int t = m_tabStrip->tabRowHeight();
    const QSize min = MinimumOuterSize(t, flags);
    m_client->setMinimumSize(min.width() - OuterExtraWidth, min.height() - OuterExtraHeight);
    const MainLayout l = LayoutMainWindow(
        m_client->width() + OuterExtraWidth, m_client->height() + OuterExtraHeight, t, flags);
    m_fraMenu->setGeometry(l.separator);
    m_tabStrip->setGeometry(l.tabStrip);
    for (SheetBox *b : m_boxes)
        b->setGeometry(l.boxes);

    const auto &specs = ButtonSpecs();
    const bool picture = flags.picture;
    const bool text = flags.text;
    const bool active = AlarmsActive(m_np.alarms);
    // Pictures and captions change with the flags only, not with the size.
    const int look = (picture ? 1 : 0) | (text ? 2 : 0) | (active ? 4 : 0);
    const bool newLook = look != m_buttonLook;
    m_buttonLook = look;
    if (picture)
        item("mnuAlarmItem")->setChecked(active);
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
        b->setGeometry(l.buttons[size_t(i)]);
        b->raise();
    }
}

void MainWindow::toggleToolBarFlag(int which)
{
    ProgramSettings &s = m_np.settings;
    bool &flag = which == 0 ? s.toolBarBottom : which == 1 ? s.buttonPicture : s.buttonText;
    flag = !flag;
    prepareToolBarMenu();
    if (m_store)
        m_store->markModified();
    layoutWindow();
}

// --- Commands ---------------------------------------------------------------------------

void MainWindow::toggleAlwaysOnTop()
{
    QAction *top = item("mnuTopItem");
    top->setChecked(!top->isChecked());
    const bool on = top->isChecked();
    m_np.settings.alwaysOnTop = on;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == m_windows.alarm || w->property("Tag").toString() == QLatin1String("OnTop"))
            continue;
        const bool ours = w == this || w == m_windows.repeat || w == m_windows.about
            || w == m_windows.summation || w == m_windows.help;
        if (!ours)
            continue;
        if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
            continue;
        const bool visible = w->isVisible();
        const QRect place = w->geometry();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        w->setGeometry(place);
        const bool showMain = w == this && !m_np.justLoaded && m_windowShown;
        if (visible || showMain) {
            w->setAttribute(Qt::WA_ShowWithoutActivating);
            w->show();
            w->setAttribute(Qt::WA_ShowWithoutActivating, false);
        }
    }
}

void MainWindow::insertDateTime(int which)
{
    const QDateTime now = m_clock.now();
    const QLocale locale;
    const QString text = which == 0 ? ShortDateText(now.date(), locale)
        : which == 1                ? YearFirstDateText(now.date(), locale)
                                    : TimeText(now.time(), locale);
    SheetBox *b = currentBox();
    const std::int32_t start = b->selStart();
    b->replaceSelection(text);
    b->setSelection(start, std::int32_t(text.size()));
    enableItems({ "mnuUndoItem" }, false);
}

void MainWindow::editCommand(int which)
{
    SheetBox *b = currentBox();
    b->setFocus(Qt::OtherFocusReason);
    static constexpr std::array<std::pair<int, Qt::KeyboardModifiers::Int>, 5> keys { {
        { Qt::Key_Z, Qt::ControlModifier },
        { Qt::Key_X, Qt::ControlModifier },
        { Qt::Key_C, Qt::ControlModifier },
        { Qt::Key_V, Qt::ControlModifier },
        { Qt::Key_Backspace, Qt::NoModifier },
    } };
    const auto [key, mods] = keys[size_t(which)];
    // The key goes to the box itself, not back to the item that sends it.
    m_sendingKey = true;
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(mods));
    QCoreApplication::sendEvent(b, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(mods));
    QCoreApplication::sendEvent(b, &release);
    m_sendingKey = false;
    if (which == 1 || which == 2)
        enableItems({ "mnuPasteItem" }, true);
}

void MainWindow::selectAll()
{
    enableItems({ "mnuSelectItem" }, false);
    SheetBox *b = currentBox();
    b->selectAll();
    m_buttons[ButtonSort]->setEnabled(true);
    m_buttons[ButtonTros]->setEnabled(true);
    enableItems({ "mnuSortItem", "mnuTrosItem", "mnuCutItem", "mnuSommaItem", "mnuCopyItem",
                    "mnuDeleteItem" },
        true);
    b->setFocus(Qt::OtherFocusReason);
}

void MainWindow::sortCommand(bool ascending)
{
    QAction *own = item(ascending ? "mnuSortItem" : "mnuTrosItem");
    ToolBarButton *button = m_buttons[ascending ? ButtonSort : ButtonTros];
    if (!own->isEnabled() && !button->isEnabled())
        return;
    own->setEnabled(false);
    button->setEnabled(false);
    if (m_store)
        m_store->flushCurrentSheet();
    else
        flushCurrentSheet();
    SheetBox *b = currentBox();
    setCursor(Qt::WaitCursor);
    const SortResult r = SortLines(m_np.current().text, b->selStart(), b->selLength(), ascending,
        m_np.current().sortCases, m_prompter);
    if (r.changed()) {
        b->setStoredText(r.text); // the change handling marks a real change
        b->setSelection(r.selStart, r.selLength);
    }
    unsetCursor();
    m_buttons[ButtonSort]->setEnabled(true);
    m_buttons[ButtonTros]->setEnabled(true);
    enableItems({ "mnuSortItem", "mnuTrosItem", "mnuCutItem", "mnuSommaItem", "mnuCopyItem",
                    "mnuDeleteItem" },
        true);
    enableItems({ "mnuUndoItem" }, false);
    focusBox();
}

void MainWindow::summationCommand()
{
    if (!hideEnabled())
        return;
    if (m_store)
        m_store->flushCurrentSheet();
    else
        flushCurrentSheet();
    SheetBox *b = currentBox();
    setCursor(Qt::WaitCursor);
    const SummationOutcome outcome
        = Summation(m_np.current().text, b->selStart(), b->selLength(), m_prompter);
    unsetCursor();
    if (outcome.kind == SummationOutcome::Results && m_windows.summation) {
        const SummationResult &t = outcome.texts;
        m_beeper.beep();
        m_windows.summation->setResults({ t.count, t.countCaption, t.total, t.mean, t.spread });
        setHideEnabled(false);
        m_windows.summation->exec();
        setHideEnabled(true);
    }
    focusBox();
}

bool MainWindow::runDialog(const std::function<void()> &show)
{
    if (!hideEnabled())
        return false;
    if (m_store)
        m_store->flushCurrentSheet();
    else
        flushCurrentSheet();
    setHideEnabled(false);
    show();
    setHideEnabled(true);
    focusBox();
    return true;
}

void MainWindow::aboutCommand()
{
    if (!m_windows.about)
        return;
    runDialog([this] { m_windows.about->exec(); });
}

void MainWindow::helpCommand(int which)
{
    HelpViewer *help = m_windows.help;
    if (!help)
        return;
    switch (which) {
    case 0:
        skipNextActivate = true;
        focusBox();
        help->showContents();
        break;
    case 1:
        help->showSearch();
        break;
    case 2:
        help->showHelpOnHelp();
        break;
    default:
        help->showContext(700);
        break;
    }
    if (m_np.settings.alwaysOnTop)
        systemTray();
}

void MainWindow::exitCommand()
{
    setExitPressed(true);
    m_np.exitRequested = true;
    m_closeReason = CloseReason::Program;
    close();
}

// --- Tray ------------------------------------------------------------------------------------

void MainWindow::finishLoadStep()
{
    if (!m_loadStepPending)
        return;
    m_loadStepPending = false;
    if (!m_trayChecked) {
        m_trayChecked = true;
        m_trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    }
    if (ParseCommandLine(m_commandLine) != CommandLineSwitch::Help)
        addTrayIcon();
    CleanTempFiles(QDir::tempPath());
}

void MainWindow::addTrayIcon()
{
    QCoreApplication::processEvents();
    m_np.trayIconShown = true;
    m_tray = new QSystemTrayIcon(this);
    m_tray->setObjectName(QStringLiteral("picNotifier"));
    setTrayPicture(PictureTrayShown);
    m_tray->setToolTip(TrayTipText(windowTitle()));
    connect(m_tray, &QSystemTrayIcon::activated, this, &MainWindow::trayActivated);
    if (m_trayAvailable)
        m_tray->show();
}

void MainWindow::setTrayPicture(int picture)
{
    m_trayPicture = picture;
    if (m_tray)
        m_tray->setIcon(BrevixPicture(picture));
}

QString MainWindow::trayToolTip() const
{
    return m_tray ? m_tray->toolTip() : QString();
}

void MainWindow::systemTray()
{
    finishLoadStep();
    if (m_windowShown) {
        m_windowShown = false;
        if (m_np.modified && m_store) {
            m_store->flushCurrentSheet();
            m_store->saveNotePad();
        }
        setTrayPicture(PictureTrayHidden);
        // Without a notification area the window could not come back from
        // it: it goes to the task bar instead.
        if (m_trayAvailable)
            hide();
        else
            showMinimized();
    } else {
        m_windowShown = true;
        setTrayPicture(PictureTrayShown);
        if (isMinimized())
            showNormal();
        else
            show();
        raise();
        activateWindow();
        focusBox();
    }
}

void MainWindow::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (!hideEnabled() || m_trayToggleRunning)
        return;
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick
        && reason != QSystemTrayIcon::Context)
        return;
    m_trayToggleRunning = true;
    systemTray();
    m_trayToggleRunning = false;
}

void MainWindow::rebuildTrayIcon()
{
    if (!m_tray)
        return;
    m_tray->hide();
    setTrayPicture(m_windowShown ? PictureTrayShown : PictureTrayHidden);
    m_tray->setToolTip(TrayTipText(windowTitle()));
    if (m_trayAvailable)
        m_tray->show();
}

void MainWindow::removeTrayIcon()
{
    if (m_tray && m_np.trayIconShown)
        m_tray->hide();
}

void MainWindow::bringForward()
{
    if (!m_windowShown) {
        if (hideEnabled())
            systemTray();
        return;
    }
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// --- Shutdown --------------------------------------------------------------------------------

void MainWindow::endNow()
{
    m_ending = true;
    m_tmrAlarm->stop();
    removeTrayIcon();
    if (m_windows.help)
        m_windows.help->quit();
    if (endProgram)
        endProgram();
}

void MainWindow::finalSteps()
{
    if (m_finalDone)
        return;
    m_finalDone = true;
    if (m_store) {
        m_store->flushCurrentSheet();
        setExitPressed(true);
        m_store->saveNotePad();
    }
    endNow();
}

void MainWindow::endFromDesktop(CloseReason reason)
{
    Q_UNUSED(reason)
    if (m_ending)
        return;
    finalSteps();
}

void MainWindow::quitting()
{
    // The event loop has ended already: save and tidy up, end nothing more.
    if (m_ending)
        return;
    endProgram = nullptr;
    finalSteps();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    const CloseReason reason = std::exchange(m_closeReason, CloseReason::User);
    if (m_ending) {
        event->accept();
        return;
    }
    if (reason == CloseReason::LogOff || reason == CloseReason::TaskManager) {
        finalSteps();
        event->accept();
        return;
    }
    setHideEnabled(false);
    if (m_store)
        m_store->flushCurrentSheet();
    if (m_np.settings.closeHides && !m_np.exitRequested) {
        event->ignore();
        setHideEnabled(true);
        if (m_windowShown)
            systemTray();
        return;
    }
    setExitPressed(true);
    auto stay = [&] {
        event->ignore();
        setHideEnabled(true);
        setExitPressed(false);
        m_np.exitRequested = false;
    };
    if (m_np.settings.confirmExit) {
        const Answer a = m_prompter.ask({ QStringLiteral("Exit from ") + Quoted + QLatin1Char('?'),
            WarningCaption, MessageIcon::Question, MessageButtons::OkCancel, Answer::Cancel });
        if (a != Answer::Ok)
            return stay();
    }
    if (m_store) {
        m_store->saveNotePad();
        if (!m_np.saveSucceeded) {
            const Answer a = m_prompter.ask({ QStringLiteral("Do You Want to Exit from ") + Quoted
                    + QStringLiteral(" ANYWAY?"),
                WarningCaption, MessageIcon::Question, MessageButtons::OkCancel, Answer::Cancel });
            if (a != Answer::Ok)
                return stay();
        }
    }
    m_finalDone = true;
    event->accept();
    endNow();
}

// --- Events ------------------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    layoutWindow();
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        // A desktop that does not activate new windows must not leave the
        // program without its commands (and "/M" without its hiding).
        QTimer::singleShot(1500, this, [this] {
            if (!m_firstActivationDone && isVisible())
                activationRefresh();
        });
    }
}

bool MainWindow::event(QEvent *event)
{
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !m_firstPaintDone) {
        m_firstPaintDone = true;
        emit firstShown();
        QTimer::singleShot(0, this, &MainWindow::ensureWindows);
    }
    return result;
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        activationRefresh();
    } else if (event->type() == QEvent::WindowStateChange && !m_trayAvailable) {
        // Brought back from the task bar, where hiding put it.
        if (!isMinimized() && !m_windowShown && isVisible()) {
            m_windowShown = true;
            setTrayPicture(PictureTrayShown);
        }
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_windows.about) {
        // Its place travels through the NotePad file.
        if (type == QEvent::Move && m_windows.about->isVisible()) {
            m_np.places.aboutLeft = m_windows.about->x() * m_screen.twipsPerPixelX();
            m_np.places.aboutTop = m_windows.about->y() * m_screen.twipsPerPixelY();
        }
        return false;
    }
    if (watched == m_client) {
        if (type == QEvent::Resize) {
            layoutWindow();
        } else if (type == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            const QRect first = m_buttons[ButtonSort]->geometry();
            const QRect last = m_buttons[ButtonExit]->geometry();
            const QRect band(
                QPoint(first.left(), first.top()), QPoint(last.right(), first.bottom()));
            if (me->button() == Qt::RightButton && toolBarFlags().visible()
                && band.contains(me->position().toPoint())) {
                showToolBarMenu(me->globalPosition().toPoint());
                return true;
            }
        }
        return false;
    }
    if (watched == m_tabStrip->tabBar() || watched == m_tabStrip) {
        if (type == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            suppressActivate = true;
            m_tabStrip->tabBar()->setFocus(Qt::MouseFocusReason);
            if (me->button() == Qt::LeftButton) {
                currentBox()->setEnabled(false);
            } else if (me->button() == Qt::RightButton) {
                prepareTabMenu();
                m_popUp1->exec(me->globalPosition().toPoint());
                suppressActivate = false;
                return true; // the tab under the pointer stays unselected
            }
        } else if (type == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            // Both: the press may have disabled the box of the sheet left.
            if (me->button() == Qt::LeftButton)
                for (SheetBox *b : m_boxes)
                    b->setEnabled(true);
            suppressActivate = false;
        }
        return false;
    }
    auto *b = qobject_cast<SheetBox *>(watched);
    if (!b && watched->parent())
        b = qobject_cast<SheetBox *>(watched->parent());
    if (b && b == currentBox()) {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (watched != b)
                break;
            auto *ke = static_cast<QKeyEvent *>(event);
            if (ke->key() != Qt::Key_F3)
                sheetTouched = true;
            QTimer::singleShot(0, this, [this] { updateSelectionCommands(); });
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            sheetTouched = true;
            break;
        case QEvent::MouseMove:
            updateSelectionCommands();
            break;
        case QEvent::FocusOut:
            if (watched == b)
                takeSelection();
            break;
        default:
            break;
        }
    }
    return false;
}

// --- The timer -----------------------------------------------------------------------------------

void MainWindow::tick()
{
    if (m_ending)
        return;
    ensureWindows();
    // The capture, first: a clipboard text that is new and has a sheet to go to.
    const QString clip = m_clipboard.text();
    if (!clip.isEmpty() && clip != m_np.lastClipText && m_np.clipHistory.tab != 0) {
        SheetBox *b = currentBox();
        const CaptureView view { m_boxLoaded ? b->storedText() : m_np.current().text, b->hasFocus(),
            m_windowShown, hideEnabled() };
        const CaptureResult r = CaptureClipboard(m_np, m_clipboard, view, m_beeper);
        if (r.added && m_store)
            m_store->markModified();
        if (r.showInBox && m_boxLoaded) {
            m_loadingBox = true;
            b->setStoredText(r.boxText);
            b->setSelection(r.selStart, r.selLength);
            m_loadingBox = false;
            updateSelectionCommands();
        }
    }
    m_alarmTimer->tick();
}

// --- AlarmEffects ------------------------------------------------------------------------------

bool MainWindow::isIdle() const
{
    return hideEnabled();
}

void MainWindow::setIdle(bool idle)
{
    setHideEnabled(idle);
}

void MainWindow::processEvents()
{
    QCoreApplication::processEvents();
}

bool MainWindow::startFile(const QString &path)
{
    return m_shell.open(path);
}

void MainWindow::bringMainWindowForward()
{
    if (m_windowShown) {
        if (isMinimized())
            showNormal();
        show();
        raise();
    } else {
        m_trayToggleRunning = true;
        systemTray();
        m_trayToggleRunning = false;
    }
}

void MainWindow::resetRepeatChoice()
{
    if (m_windows.repeat)
        m_windows.repeat->resetChoice();
}

void MainWindow::beep()
{
    m_beeper.beep();
}

RepeatChoice MainWindow::showAlarmWindow(const AlarmWindowRequest &request)
{
    if (!m_windows.alarm || !m_windows.repeat)
        return {};
    return m_windows.alarm->ring(request);
}

void MainWindow::saveNotePad()
{
    if (!m_store)
        return;
    m_store->flushCurrentSheet();
    m_store->saveNotePad();
}

} // namespace brevix
