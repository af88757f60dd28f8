#include "mainwindow.h"

#include "backups/backupring.h"
#include "backups/restoredialog.h"
#include "cliphistory/capture.h"
#include "cliphistory/focusnotice.h"
#include "help/aboutbox.h"
#include "help/helpviewer.h"
#include "mainwindow/alarmeditorlink.h"
#include "mainwindow/editcommands.h"
#include "mainwindow/findcommands.h"
#include "mainwindow/menus.h"
#include "mainwindow/optionslink.h"
#include "mainwindow/otherwindows.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/sheets.h"
#include "mainwindow/shutdown.h"
#include "mainwindow/tabstrip.h"
#include "mainwindow/toolbarbutton.h"
#include "mainwindow/trayicon.h"
#include "notepad/startup.h"
#include "options/optionsdialog.h"
#include "platform/clipboard.h"
#include "platform/filesystem.h"
#include "platform/minutesleeper.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "scheduler/alarmeditor.h"
#include "scheduler/alarmwindow.h"
#include "scheduler/repeatdialog.h"
#include "texttools/findreplace.h"
#include "texttools/printdialog.h"
#include "texttools/statisticswindow.h"
#include "texttools/summationwindow.h"
#include "widgets/centring.h"
#include "widgets/dialogunits.h"
#include "widgets/pictures.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

namespace brevix
{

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
    , m_commandLine(commandLine)
{
    setObjectName(QStringLiteral("frmBrevix"));
    setWindowTitle(QStringLiteral("Brevix"));
    setWindowIcon(BrevixWindowIcon());
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The arrow and hourglass until the first activation.
    setCursor(Qt::BusyCursor);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    m_menuLine = new QFrame(m_client);
    m_menuLine->setObjectName(QStringLiteral("fraMenu"));
    m_menuLine->setFrameShape(QFrame::HLine);
    m_menuLine->setFrameShadow(QFrame::Sunken);
    m_menus = new Menus(*this, *m_client, m_np);
    m_sheets = new Sheets(m_np, *m_menus, m_prompter, m_beeper, *m_client);
    m_otherWindows = new OtherWindows(m_np, m_screen, *m_menus, *m_sheets, this);
    m_edit = new EditCommands(
        m_np, *m_sheets, *m_menus, *m_otherWindows, m_clock, m_prompter, m_beeper, *this);
    m_find = new FindCommands(m_np, *m_sheets, *m_menus, *this);
    m_tray = new TrayIcon(*this, m_np, *m_menus, *m_sheets);
    m_shutdown = new Shutdown(*this, m_np, m_prompter, *m_menus, *m_sheets, *m_tray);
    m_optionsLink = std::make_unique<OptionsLink>(*this, m_np);
    m_focusNotice = std::make_unique<FocusOnlyNotice>();
    m_alarmEditorLink = std::make_unique<AlarmEditorLink>(*m_sheets);
    m_client->installEventFilter(this);
    connect(m_menus, &Menus::selectionUpdated, m_find, &FindCommands::selectionChanged);
    // The find window follows the main window into the tray and back.
    connect(m_tray, &TrayIcon::windowHiding, m_find, [this] { m_find->followMainWindow(false); });
    connect(m_tray, &TrayIcon::windowShowing, m_find, [this] { m_find->followMainWindow(true); });

    wireMenus();
    wireToolBar();
    attachWindows(windows);
    resize(DialogUnits(*this).size(494 - OuterExtraWidth, 353 - OuterExtraHeight)
        + QSize(0, menuBar()->sizeHint().height()));

    m_alarmTimer = std::make_unique<AlarmTimer>(m_np, m_clock, m_prompter, m_screen, *this);
    m_tickTimer = new QTimer(this);
    m_tickTimer->setObjectName(QStringLiteral("tmrAlarm"));
    m_tickTimer->setInterval(666);
    // Queued, so that the timer goes on firing while a tick waits on an
    // alarm window.
    connect(m_tickTimer, &QTimer::timeout, this,
        [this] { QMetaObject::invokeMethod(this, &MainWindow::tick, Qt::QueuedConnection); });
    // Hidden with nothing to watch, the timer sleeps until the next minute by
    // the wall clock; a clock set meanwhile (or a resume) wakes it at once.
    m_minuteSleeper = new MinuteSleeper(nullptr, this);
    // After a resume (or a clock set) the check also lists what was missed.
    connect(m_minuteSleeper, &MinuteSleeper::woke, this, [this](bool clockChanged) {
        if (clockChanged)
            m_alarmTimer->listMissedAtNextCheck();
        QMetaObject::invokeMethod(this, &MainWindow::tick, Qt::QueuedConnection);
    });
    connect(&m_clipboard, &Clipboard::changed, this, [this] {
        m_clipboardChanged = true;
        if (m_np.clipHistory.tab != 0)
            wakeTimer();
    });
    connect(m_shutdown, &Shutdown::ending, this, [this] {
        m_tickTimer->stop();
        m_minuteSleeper->cancel();
        m_tray->remove();
        if (m_windows.help)
            m_windows.help->quit();
    });

    // The load step: the tray icon, unless only the About box is wanted,
    // and the leftover temporary files.
    // (It runs once the window has been painted: asking the desktop for its
    // notification area can take longer than showing the window.)
    m_loadStepPending = true;
    m_tray->setWindowShown(ParseCommandLine(m_commandLine) != CommandLineSwitch::Help);

    m_sheets->rebuildTabs();
    layoutWindow();
}

void MainWindow::startTicking()
{
    m_tickTimer->start();
}

MainWindow::~MainWindow() = default;

void MainWindow::setStore(NotePadStore *store)
{
    m_store = store;
    m_sheets->setStore(store);
    m_tray->setStore(store);
    m_shutdown->setStore(store);
    m_alarmEditorLink->setStore(store);
}

// Every item and button to the command it runs.
void MainWindow::wireMenus()
{
    Menus &m = *m_menus;
    auto on = [this, &m](Command which, auto command) {
        connect(m.item(which), &QAction::triggered, this, command);
    };
    using Insert = EditCommands::Insert;
    using Edit = EditCommands::Edit;
    on(Command::Save, [this] {
        // The check mark shows Modified; a click must not flip it.
        m_menus->item(Command::Save)->setChecked(m_np.session.modified);
        if (m_store)
            m_store->saveChangesNow();
    });
    on(Command::AlwaysOnTop, [this] {
        QAction *top = m_menus->item(Command::AlwaysOnTop);
        top->setChecked(!top->isChecked()); // the command flips it itself
        toggleAlwaysOnTop();
    });
    on(Command::Hide, [this] { systemTray(); });
    on(Command::Exit, [this] { m_shutdown->exitCommand(); });
    on(Command::Undo, [this] { m_edit->edit(Edit::Undo); });
    on(Command::Cut, [this] { m_edit->edit(Edit::Cut); });
    on(Command::Copy, [this] { m_edit->edit(Edit::Copy); });
    on(Command::Paste, [this] { m_edit->edit(Edit::Paste); });
    on(Command::Delete, [this] { m_edit->edit(Edit::Delete); });
    on(Command::SelectAll, [this] { m_edit->selectAll(); });
    on(Command::Find, [this] { m_find->toggle(); });
    for (Command which : { Command::FindNext, Command::TabFindNext })
        on(which, [this] { m_find->findNext(); });
    on(Command::Sort, [this] { m_edit->sort(true); });
    on(Command::SortReverse, [this] { m_edit->sort(false); });
    for (Command which : { Command::ShiftLeft, Command::TabShiftLeft })
        on(which, [this] { m_sheets->shiftSheet(-1); });
    for (Command which : { Command::ShiftRight, Command::TabShiftRight })
        on(which, [this] { m_sheets->shiftSheet(+1); });
    on(Command::InsertDate, [this] { m_edit->insertDateTime(Insert::Date); });
    on(Command::InsertDateYearFirst, [this] { m_edit->insertDateTime(Insert::DateYearFirst); });
    on(Command::InsertTime, [this] { m_edit->insertDateTime(Insert::Time); });
    on(Command::Sum, [this] { m_edit->sum(); });
    on(Command::HelpTopics, [this] { showHelp(HelpTopic::Contents); });
    on(Command::HelpSearch, [this] { showHelp(HelpTopic::Search); });
    on(Command::HelpOnHelp, [this] { showHelp(HelpTopic::HelpOnHelp); });
    on(Command::WhatsNew, [this] { showHelp(HelpTopic::WhatsNew); });
    on(Command::About, [this] { showAbout(); });
    on(Command::Alarm, [this] {
        // The check mark shows whether alarms are active; a click must not flip it.
        m_menus->updateAlarmIndicator();
        showAlarmEditor();
    });
    for (Command which : { Command::Statistics, Command::TabStatistics })
        on(which, [this] { showStatistics(); });
    for (Command which : { Command::Print, Command::TabPrint })
        on(which, [this] { showPrint(); });
    on(Command::Options, [this] { showOptions(false); });
    on(Command::TabProperties, [this] { showOptions(true); });
    on(Command::Restore, [this] { showRestore(); });
    // The input box opens near the window's top left corner.
    on(Command::RenameTab,
        [this] { m_sheets->renameTab(frameGeometry().topLeft() + QPoint(13, 83)); });
    on(Command::TabScrollBar, [this] { m_sheets->toggleScrollBar(); });
    on(Command::TabSortCases, [this] { m_sheets->toggleCases(); });
    on(Command::TabStarting, [this] { m_sheets->toggleStartingTab(); });
    on(Command::TabHistory, [this] {
        const int before = m_np.clipHistory.tab;
        m_sheets->toggleHistory();
        m_focusNotice->historyChanged(before, m_np.clipHistory.tab, m_clipboard, m_prompter);
    });
    on(Command::TabHistoryBottom, [this] { m_sheets->toggleHistoryBottom(); });
    on(Command::ToolBarBottom, [this] { toggleToolBarFlag(&ProgramSettings::toolBarBottom); });
    on(Command::ToolBarPicture, [this] { toggleToolBarFlag(&ProgramSettings::buttonPicture); });
    on(Command::ToolBarText, [this] { toggleToolBarFlag(&ProgramSettings::buttonText); });
}

void MainWindow::wireToolBar()
{
    for (int i = 0; i < ToolButtonCount; ++i)
        connect(m_menus->button(ToolButton(i)), &ToolBarButton::popupRequested, this,
            &MainWindow::showToolBarMenu);
    auto on = [this](ToolButton which, auto command) {
        connect(m_menus->button(which), &ToolBarButton::commandRequested, this, command);
    };
    on(ButtonSort, [this] { m_edit->sort(true); });
    on(ButtonTros, [this] { m_edit->sort(false); });
    // Pressed while its window is open, it closes the window.
    m_menus->button(ButtonFind)->setPressRunsWhenDown(true);
    on(ButtonFind, [this] { m_find->toggle(); });
    on(ButtonSX, [this] { m_sheets->shiftSheet(-1); });
    on(ButtonDX, [this] { m_sheets->shiftSheet(+1); });
    on(ButtonHelp, [this] { showHelp(HelpTopic::Contents); });
    on(ButtonAlarm, [this] { showAlarmEditor(); });
    on(ButtonHide, [this] {
        m_sheets->focusBox();
        systemTray();
    });
    on(ButtonExit, [this] { m_shutdown->exitCommand(); });
    on(ButtonOptions, [this] { showOptions(false); });
}

void MainWindow::attachWindows(const ProgramWindows &windows)
{
    m_otherWindows->clear();
    // The editor works with the repeat dialog it was made with.
    if (m_alarmEditor && windows.repeat != m_windows.repeat) {
        m_alarmEditor->deleteLater();
        m_alarmEditor = nullptr;
    }
    if (m_windows.options && m_windows.options != windows.options)
        m_windows.options->setHost(nullptr);
    m_windows = windows;
    // Every window of the program but the main window, once.
    OtherWindows &w = *m_otherWindows;
    w.add(m_windows.repeat);
    w.add(m_windows.about, { &WindowPlaces::aboutLeft, &WindowPlaces::aboutTop });
    w.add(m_windows.alarm, {}, OtherWindows::OnTop::Always);
    w.add(m_windows.summation);
    w.add(m_windows.help);
    w.add(m_alarmEditor, { &WindowPlaces::alarmLeft, &WindowPlaces::alarmTop });
    w.add(m_windows.options, { &WindowPlaces::optionsLeft, &WindowPlaces::optionsTop });
    if (m_windows.options)
        m_windows.options->setHost(m_optionsLink.get());
    w.add(m_windows.restore, { &WindowPlaces::restoreLeft, &WindowPlaces::restoreTop });
    w.add(m_windows.statistics, { &WindowPlaces::statisticsLeft, &WindowPlaces::statisticsTop });
    w.add(m_windows.print, { &WindowPlaces::printLeft, &WindowPlaces::printTop });
    w.add(m_windows.find, { &WindowPlaces::findLeft, &WindowPlaces::findTop });
    m_edit->setSummationWindow(m_windows.summation);
    m_find->setWindow(m_windows.find);
    m_menus->setFindWindow(m_windows.find != nullptr);

    m_menus->enableItems({ Command::About }, m_windows.about != nullptr);
    m_menus->enableItems({ Command::Restore }, restoreAvailable());
    m_menus->enableItems({ Command::Statistics }, m_windows.statistics != nullptr);
    m_menus->setPrintWindow(m_windows.print != nullptr);
    m_menus->enableItems(
        { Command::HelpTopics, Command::HelpSearch, Command::HelpOnHelp, Command::WhatsNew },
        m_windows.help != nullptr);
    m_menus->button(ButtonHelp)->setEnabled(m_windows.help != nullptr);
    m_menus->enableItems({ Command::Alarm }, m_windows.repeat != nullptr);
    m_menus->button(ButtonAlarm)->setEnabled(m_windows.repeat != nullptr);
    m_menus->setOptionsAvailable(m_windows.options != nullptr);
}

void MainWindow::ensureWindows()
{
    finishLoadStep();
    buildWindows();
}

void MainWindow::buildWindows()
{
    if (!m_windows.alarm && windowFactory)
        std::exchange(windowFactory, nullptr)();
}

ToolBarFlags MainWindow::toolBarFlags() const
{
    const ProgramSettings &s = m_np.settings;
    return { s.toolBarBottom, s.buttonPicture, s.buttonText };
}

// --- NotePadView ----------------------------------------------------------------

void MainWindow::modifiedChanged(bool modified)
{
    m_menus->item(Command::Save)->setChecked(modified);
}

void MainWindow::backupMade()
{
    m_menus->enableItems({ Command::Restore }, m_windows.restore != nullptr);
}

void MainWindow::notePadReplaced()
{
    if (m_np.session.justLoaded)
        m_sheets->forgetBox(); // the box's text is not the loaded sheet's
    m_sheets->rebuildTabs();
    m_menus->prepareToolBarMenu();
    m_menus->item(Command::Save)->setChecked(m_np.session.modified);
    if (m_menus->item(Command::AlwaysOnTop)->isChecked() != m_np.settings.alwaysOnTop)
        toggleAlwaysOnTop();
    applyPlace();
    m_otherWindows->applyPlaces();
    m_find->notePadReplaced();
    layoutWindow();
}

// The defaults centre each window by its real outer size, so the windows
// are made for them if they are not there yet; the alarm editor, made on
// first use, keeps its design size until then.
QSizeF MainWindow::windowSize(PlacedWindow window) const
{
    const_cast<MainWindow *>(this)->buildWindows();
    const QWidget *w = nullptr;
    switch (window) {
    case PlacedWindow::Alarm:
        w = m_alarmEditor;
        break;
    case PlacedWindow::About:
        w = m_windows.about;
        break;
    case PlacedWindow::Options:
        w = m_windows.options;
        break;
    case PlacedWindow::Print:
        w = m_windows.print;
        break;
    case PlacedWindow::Restore:
        w = m_windows.restore;
        break;
    case PlacedWindow::Statistics:
        w = m_windows.statistics;
        break;
    case PlacedWindow::Find:
        w = m_windows.find;
        break;
    }
    if (!w)
        return NotePadView::windowSize(window);
    const QSize outer = OuterSize(*w);
    return { outer.width() * m_screen.twipsPerPixelX(),
        outer.height() * m_screen.twipsPerPixelY() };
}

// Nine button widths and the margins: the toolbar's captions read whole.
int MainWindow::defaultMainWidth() const
{
    return std::max(NotePadView::defaultMainWidth(), 9 * m_menus->captionButtonWidth() + 22);
}

void MainWindow::showCurrentSheet()
{
    m_sheets->showCurrentSheet();
}

// --- The window's own place ---------------------------------------------------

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

// --- Activation and layout --------------------------------------------------------

void MainWindow::activationRefresh()
{
    // The other windows may still be on their way: attaching them brings
    // the commands that use them up to date.
    finishLoadStep();
    if (m_sheets->suppressActivate)
        return;
    if (skipNextActivate) {
        skipNextActivate = false;
        return;
    }
    QCoreApplication::processEvents();
    if (m_np.session.justLoaded) {
        // Selecting the sheet fills its box: the loaded text goes in once.
        showTab(m_np.currentSheet + 1);
        m_np.session.justLoaded = false;
    }
    m_menus->setFindAvailable(AnySheetHasText(m_np));
    m_menus->enableItems({ Command::Paste }, !m_clipboard.text().isEmpty());
    m_menus->updateSelectionCommands(*m_sheets->currentBox());
    m_menus->updateAlarmIndicator();
    m_menus->enableItems({ Command::Restore }, restoreAvailable());
    m_tray->setToolTip(windowTitle());
    setIdle(true);
    m_menus->updateShiftCommands();
    m_sheets->focusBox();
    handKeptKeysToBox();
    if (!m_firstActivationDone) {
        m_firstActivationDone = true;
        unsetCursor();
        if (ParseCommandLine(m_commandLine) == CommandLineSwitch::Minimized) {
            // Started at log-in, maybe before the panel: its tray may come.
            finishLoadStep();
            m_tray->waitForTray();
            systemTray();
        }
    }
}

void MainWindow::layoutWindow()
{
    // The layout rules count in the design's pixels: the client area is read
    // back into them and their rectangles grow with the desktop's font.
    const DialogUnits units(*this);
    const auto design = [](int pixels, double scale) { return int(std::lround(pixels / scale)); };
    const ToolBarFlags flags = toolBarFlags();
    const int t = design(m_sheets->tabStrip()->tabRowHeight(), units.scaleY());
    const QSize min = MinimumOuterSize(t, flags);
    m_client->setMinimumSize(
        units.size(min.width() - OuterExtraWidth, min.height() - OuterExtraHeight));
    MainLayout l = LayoutMainWindow(design(m_client->width(), units.scaleX()) + OuterExtraWidth,
        design(m_client->height(), units.scaleY()) + OuterExtraHeight, t, flags);
    l.separator = units.rect(l.separator);
    l.tabStrip = units.rect(l.tabStrip);
    l.boxes = units.rect(l.boxes);
    for (QRect &b : l.buttons)
        b = units.rect(b);
    m_menuLine->setGeometry(l.separator);
    m_sheets->tabStrip()->setGeometry(l.tabStrip);
    for (int i = 0; i < 2; ++i)
        m_sheets->box(i)->setGeometry(l.boxes);
    m_menus->layOutButtons(l, flags);
}

void MainWindow::toggleToolBarFlag(bool ProgramSettings::*flag)
{
    m_np.settings.*flag = !(m_np.settings.*flag);
    m_menus->prepareToolBarMenu();
    m_sheets->markModified();
    layoutWindow();
}

void MainWindow::showToolBarMenu(const QPoint &globalPos)
{
    m_menus->prepareToolBarMenu();
    m_menus->toolBarMenu()->exec(globalPos);
}

// --- Window commands ---------------------------------------------------------------

void MainWindow::toggleAlwaysOnTop()
{
    QAction *top = m_menus->item(Command::AlwaysOnTop);
    top->setChecked(!top->isChecked());
    const bool on = top->isChecked();
    m_np.settings.alwaysOnTop = on;
    // The main window shows too, unless it has not been shown since a load.
    SetStaysOnTop(this, on, !m_np.session.justLoaded && m_tray->windowShown());
    m_otherWindows->setAlwaysOnTop(on);
}

void MainWindow::showAbout()
{
    if (m_windows.about)
        m_otherWindows->runModal(m_windows.about);
}

AlarmEditor *MainWindow::alarmEditor()
{
    if (!m_alarmEditor && m_windows.repeat) {
        m_alarmEditor = new AlarmEditor(m_np, m_prompter, m_clock, *m_windows.repeat, this);
        m_alarmEditor->setHost(m_alarmEditorLink.get());
        m_otherWindows->add(m_alarmEditor, { &WindowPlaces::alarmLeft, &WindowPlaces::alarmTop });
    }
    return m_alarmEditor;
}

void MainWindow::showAlarmEditor()
{
    if (!m_menus->isIdle() || !alarmEditor())
        return;
    ToolBarButton *toggle = m_menus->button(ButtonAlarm);
    toggle->setPressedDown(true);
    // No alarm rings meanwhile: the main window is busy while it is open.
    m_otherWindows->runModal(m_alarmEditor);
    toggle->setPressedDown(false);
    m_menus->updateAlarmIndicator();
}

void MainWindow::showStatistics()
{
    if (m_windows.statistics)
        m_otherWindows->runModal(m_windows.statistics);
}

void MainWindow::showPrint()
{
    PrintDialog *print = m_windows.print;
    if (!print || !m_menus->isIdle())
        return;
    // Selected Text is offered exactly while Copy is.
    const Sheet &current = m_np.current();
    print->setSelectedText(m_menus->item(Command::Copy)->isEnabled()
            ? current.text().mid(current.selStart, current.selLength)
            : QString());
    m_otherWindows->runModal(print);
}

void MainWindow::showOptions(bool notePadPage)
{
    OptionsDialog *options = m_windows.options;
    // While another dialog is open nothing happens at all.
    if (!options || !m_menus->isIdle())
        return;
    if (notePadPage)
        m_optionsLink->requestNotePadPage();
    ToolBarButton *button = m_menus->button(ButtonOptions);
    button->setPressedDown(true);
    const int historyBefore = m_np.clipHistory.tab;
    m_otherWindows->runModal(options);
    button->setPressedDown(false);
    // OK may have turned the history on; Cancel leaves it as it was.
    m_focusNotice->historyChanged(historyBefore, m_np.clipHistory.tab, m_clipboard, m_prompter);
    // The toolbar settings may have changed.
    layoutWindow();
}

bool MainWindow::restoreAvailable() const
{
    return m_windows.restore && AnyBackupExists(m_np.session.appDir);
}

void MainWindow::showRestore()
{
    if (!m_windows.restore)
        return;
    // The present state goes into the ring first, so that it can be
    // brought back after a restore too.
    m_otherWindows->runModal(m_windows.restore, [this] {
        if (m_np.session.modified && m_store)
            m_store->saveNotePad();
    });
}

void MainWindow::showHelp(HelpTopic topic)
{
    HelpViewer *help = m_windows.help;
    if (!help)
        return;
    switch (topic) {
    case HelpTopic::Contents:
        skipNextActivate = true;
        m_sheets->focusBox();
        help->showContents();
        break;
    case HelpTopic::Search:
        help->showSearch();
        break;
    case HelpTopic::HelpOnHelp:
        help->showHelpOnHelp();
        break;
    case HelpTopic::WhatsNew:
        help->showContext(700);
        break;
    }
    if (m_np.settings.alwaysOnTop)
        systemTray();
}

void MainWindow::systemTray()
{
    finishLoadStep();
    m_tray->toggleWindow();
}

void MainWindow::finishLoadStep()
{
    if (!m_loadStepPending)
        return;
    m_loadStepPending = false;
    m_tray->checkAvailability();
    if (ParseCommandLine(m_commandLine) != CommandLineSwitch::Help)
        m_tray->add(windowTitle());
    CleanTempFiles(QDir::tempPath());
}

void MainWindow::bringForward()
{
    if (!m_tray->windowShown()) {
        if (isIdle())
            systemTray();
        return;
    }
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// --- Events ------------------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->setAccepted(m_shutdown->closeRequested());
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    m_sheets->windowShown();
    wakeTimer();
    layoutWindow();
    if (m_store && m_store->hasHeldNotices())
        QTimer::singleShot(0, this, &MainWindow::showHeldNotices);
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

bool MainWindow::keepKeyForBox(const QKeyEvent &key)
{
    // A key that reaches the window itself while the loaded sheet is not
    // yet in its box (a large NotePad takes a while) would be lost, and Tab
    // would move the focus away from the box to come. Only typing and the
    // keys that edit or move in the box wait. A menu item's key that its
    // item could not take then stays unused, as before; plain Delete, the
    // box's key as much as the item's, waits too.
    if (!m_np.session.justLoaded || (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const bool control = key.modifiers() & Qt::ControlModifier;
    switch (key.key()) {
    case Qt::Key_Delete:
        if (control && m_menus->isItemKey(&key))
            return false;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (m_menus->isItemKey(&key))
            return false;
        break;
    default:
        if (control || key.text().isEmpty() || !key.text().at(0).isPrint())
            return false;
        break;
    }
    m_keptKeys.emplace_back(key.clone());
    return true;
}

void MainWindow::handKeptKeysToBox()
{
    SheetBox *box = m_sheets->currentBox();
    if (m_keptKeys.empty() || m_np.session.justLoaded || !box->isVisible())
        return;
    // Taken out first: a key may run a command that runs the event loop.
    const std::vector<std::unique_ptr<QKeyEvent>> keys = std::exchange(m_keptKeys, {});
    for (const std::unique_ptr<QKeyEvent> &key : keys) {
        // As if typed into the box: a menu item that owns the key (Delete)
        // takes it first.
        if (QAction *item = m_menus->shortcutItem(key.get()))
            item->trigger();
        else
            QCoreApplication::sendEvent(m_sheets->currentBox(), key.get());
    }
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress && keepKeyForBox(*static_cast<QKeyEvent *>(event)))
        return true;
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !m_firstPaintDone) {
        m_firstPaintDone = true;
        emit firstShown();
        // The other windows and the tray icon come once the event loop has
        // run dry, so that nothing delays the first showing; whatever needs
        // them sooner makes them itself.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(QAbstractEventDispatcher::instance(),
            &QAbstractEventDispatcher::aboutToBlock, this, [this, once] {
                disconnect(*once);
                QTimer::singleShot(0, this, &MainWindow::ensureWindows);
            });
    }
    return result;
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange)
        wakeTimer();
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activationRefresh();
    else if (event->type() == QEvent::WindowStateChange) {
        m_tray->restoredFromTaskBar();
        if (!isMinimized())
            m_sheets->windowShown();
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_client)
        return false;
    if (event->type() == QEvent::Resize) {
        layoutWindow();
    } else if (event->type() == QEvent::MouseButtonPress) {
        // A right press anywhere in the toolbar's band, gaps included.
        auto *me = static_cast<QMouseEvent *>(event);
        const QRect first = m_menus->button(ButtonSort)->geometry();
        const QRect last = m_menus->button(ButtonExit)->geometry();
        const QRect band(QPoint(first.left(), first.top()), QPoint(last.right(), first.bottom()));
        if (me->button() == Qt::RightButton && toolBarFlags().visible()
            && band.contains(me->position().toPoint())) {
            showToolBarMenu(me->globalPosition().toPoint());
            return true;
        }
    }
    return false;
}

// --- The timer -----------------------------------------------------------------------------------

void MainWindow::tick()
{
    if (m_shutdown->isEnding())
        return;
    ensureWindows();
    // The capture, first. Where the clipboard tells of its changes it is
    // looked at only after one; with the history off not at all (a change
    // stays noted).
    if (m_np.clipHistory.tab != 0 && (!m_clipboard.reportsChanges() || m_clipboardChanged)) {
        m_clipboardChanged = false;
        const CaptureView view { m_sheets->currentBox()->hasFocus(), m_tray->windowShown(),
            isIdle() };
        const CaptureResult r = CaptureClipboard(m_np, m_clipboard, view, m_beeper);
        if (r.unsettled)
            m_clipboardChanged = true;
        if (r.changed() && m_store)
            m_store->markModified();
    }
    // Idle again once the alarms of the minute have rung and been saved.
    if (m_alarmTimer->tick())
        setIdle(true);
    planNextTick();
}

void MainWindow::planNextTick()
{
    // Hidden, idle, with the minute checked and the clipboard telling of its
    // changes (or no history to take them), a tick would find nothing to do
    // until the next minute.
    const bool history = m_np.clipHistory.tab != 0;
    const bool watched = m_tray->windowShown() || !isIdle() || m_alarmTimer->somethingDue()
        || (history && (m_clipboardChanged || !m_clipboard.reportsChanges()));
    if (watched) {
        wakeTimer();
        return;
    }
    m_timerSleeping = true;
    m_tickTimer->stop();
    m_minuteSleeper->sleepUntil(NextMinuteStart(QDateTime::currentMSecsSinceEpoch()) + 5);
}

void MainWindow::wakeTimer()
{
    if (!m_timerSleeping)
        return;
    m_timerSleeping = false;
    m_minuteSleeper->cancel();
    m_tickTimer->start(666);
}

// --- AlarmEffects ------------------------------------------------------------------------------

bool MainWindow::isIdle() const
{
    return m_menus->isIdle();
}

void MainWindow::setIdle(bool idle)
{
    // Nothing, an activation of this window included, makes it idle while
    // the alarms of a minute ring.
    m_menus->setIdle(idle && !(m_alarmTimer && m_alarmTimer->ringing()));
}

void MainWindow::processEvents()
{
    QCoreApplication::processEvents();
}

bool MainWindow::startFile(const QString &path, QString &why)
{
    return m_shell.open(path, why);
}

void MainWindow::bringMainWindowForward()
{
    if (m_tray->windowShown()) {
        if (isMinimized())
            showNormal();
        show();
        raise();
    } else {
        m_tray->bringBack();
    }
}

void MainWindow::showTab(int sheet)
{
    m_sheets->showTab(sheet);
}

void MainWindow::resetRepeatChoice()
{
    if (m_windows.repeat)
        m_windows.repeat->resetChoice();
}

void MainWindow::beep()
{
    m_beeper.ringAlarm();
}

RepeatChoice MainWindow::showAlarmWindow(const AlarmWindowRequest &request)
{
    if (!m_windows.alarm || !m_windows.repeat)
        return {};
    return m_windows.alarm->ring(request);
}

void MainWindow::rebuildTrayIcon()
{
    m_tray->rebuild(windowTitle());
}

void MainWindow::saveNotePad()
{
    if (!m_store)
        return;
    // After a ring nobody may be there to answer: what the save could not
    // ask is told once the window is seen.
    m_store->saveNotePad(SaveAsking::NoOneToAsk);
    if (m_store->hasHeldNotices() && isVisible() && !isMinimized())
        QTimer::singleShot(0, this, &MainWindow::showHeldNotices);
}

void MainWindow::showHeldNotices()
{
    if (m_store && m_store->hasHeldNotices() && m_menus->isIdle())
        m_store->showHeldNotices();
}

} // namespace brevix
