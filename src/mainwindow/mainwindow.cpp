#include "mainwindow.h"

#include "backups/restoredialog.h"
#include "help/aboutbox.h"
#include "help/helpviewer.h"
#include "mainwindow/commands.h"
#include "mainwindow/dialogcommands.h"
#include "mainwindow/earlykeys.h"
#include "mainwindow/editcommands.h"
#include "mainwindow/findcommands.h"
#include "mainwindow/noticebar.h"
#include "mainwindow/otherwindows.h"
#include "mainwindow/ringeffects.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/sheets.h"
#include "mainwindow/shutdown.h"
#include "mainwindow/trayicon.h"
#include "mainwindow/windowlayout.h"
#include "notepad/startup.h"
#include "notepad/windowplaces.h"
#include "options/optionsdialog.h"
#include "platform/clipboard.h"
#include "platform/screen.h"
#include "scheduler/alarmeditor.h"
#include "scheduler/alarmwindow.h"
#include "scheduler/repeatdialog.h"
#include "texttools/printdialog.h"
#include "texttools/statisticswindow.h"
#include "texttools/summationwindow.h"
#include "widgets/centring.h"
#include "widgets/dialogunits.h"
#include "widgets/pictures.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>

namespace brevix
{

MainWindow::MainWindow(const MainWindowServices &s, const ProgramWindows &windows,
    const QString &commandLine, QWidget *parent)
    : QMainWindow(parent)
    , m_np(s.notePad)
    , m_clipboard(s.clipboard)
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
    m_menus = new Menus(*this, *m_client, m_np);
    m_menus->setFactsSource(this);
    m_sheets = new Sheets(m_np, *m_menus, s.prompter, s.beeper, *m_client);
    m_otherWindows = new OtherWindows(m_np, *m_menus, *m_sheets, m_screen, this);
    m_edit = new EditCommands(
        m_np, *m_sheets, *m_menus, *m_otherWindows, s.clock, s.prompter, s.beeper, *this);
    m_find = new FindCommands(m_np, *m_sheets, *m_menus, *this);
    m_dialogs = new DialogCommands(
        *this, m_np, s.prompter, s.clock, m_clipboard, *m_menus, *m_otherWindows, *m_sheets);
    m_tray = new TrayIcon(*this, m_np, *m_menus, *m_sheets);
    m_shutdown = new Shutdown(*this, m_np, s.prompter, *m_menus, *m_sheets, *m_tray);
    m_ring = new RingEffects(*this, *m_menus, *m_sheets, *m_tray, s.shell, s.beeper);
    m_ticker = new Ticker(
        m_np, s.clock, m_clipboard, s.beeper, s.prompter, m_screen, *m_ring, *this, this);
    m_ring->watch(&m_ticker->alarmTimer());
    connect(m_sheets, &Sheets::programEditUndone, m_ticker, &Ticker::entryUndone);
    m_earlyKeys = std::make_unique<EarlyKeys>(m_np, *m_menus, *m_sheets);
    m_layout = new WindowLayout(*this, *m_client, m_np, *m_menus, *m_sheets);
    m_notice = new NoticeBar(m_client);
    m_notice->follow(m_sheets->box(0));
    connect(m_notice, &NoticeBar::offerTaken, this, [this](const QString &offer) {
        if (m_store && isIdle())
            m_store->mergeSideFile(offer);
    });
    connect(m_menus, &Menus::selectionUpdated, m_find, &FindCommands::selectionChanged);
    // The find window follows the main window into the tray and back.
    connect(m_tray, &TrayIcon::windowHiding, m_find, [this] { m_find->followMainWindow(false); });
    connect(m_tray, &TrayIcon::windowShowing, m_find, [this] { m_find->followMainWindow(true); });
    connect(m_shutdown, &Shutdown::ending, this, [this] {
        m_ticker->stop();
        m_tray->remove();
        if (m_windows.help)
            m_windows.help->quit();
    });

    ConnectCommands(*this);
    // Inside the screen whenever it shows, where it stood.
    new ScreenKeeper(*this, m_screen);
    attachWindows(windows);
    resize(DialogUnits(*this).size(494 - OuterExtraWidth, 353 - OuterExtraHeight)
        + QSize(0, menuBar()->sizeHint().height()));

    const bool help = ParseCommandLine(m_commandLine) == CommandLineSwitch::Help;
    m_tray->setLoadStep(!help);
    m_tray->setWindowShown(!help);

    m_sheets->rebuildTabs();
    layoutWindow();
    fitScreen();
}

void MainWindow::startTicking()
{
    m_ticker->start();
}

MainWindow::~MainWindow()
{
    // The boxes may still report a change while the parts go: no facts then.
    m_menus->setFactsSource(nullptr);
}

void MainWindow::setStore(NotePadStore *store)
{
    m_store = store;
    m_sheets->setStore(store);
    m_tray->setStore(store);
    m_shutdown->setStore(store);
    m_dialogs->setStore(store);
    m_ring->setStore(store);
}

void MainWindow::attachWindows(const ProgramWindows &windows)
{
    m_otherWindows->clear();
    m_dialogs->setWindows(windows);
    m_windows = windows;
    // Every window of the program but the main window, once.
    OtherWindows &w = *m_otherWindows;
    w.add(m_windows.repeat);
    w.add(m_windows.about, { &WindowPlaces::aboutLeft, &WindowPlaces::aboutTop });
    w.add(m_windows.alarm, {}, OtherWindows::OnTop::Always);
    w.add(m_windows.summation);
    w.add(m_windows.help);
    w.add(m_dialogs->madeAlarmEditor(), { &WindowPlaces::alarmLeft, &WindowPlaces::alarmTop });
    w.add(m_windows.options, { &WindowPlaces::optionsLeft, &WindowPlaces::optionsTop });
    w.add(m_windows.restore, { &WindowPlaces::restoreLeft, &WindowPlaces::restoreTop });
    w.add(m_windows.statistics, { &WindowPlaces::statisticsLeft, &WindowPlaces::statisticsTop });
    w.add(m_windows.print, { &WindowPlaces::printLeft, &WindowPlaces::printTop });
    w.add(m_windows.find, { &WindowPlaces::findLeft, &WindowPlaces::findTop });
    m_edit->setSummationWindow(m_windows.summation);
    m_find->setWindow(m_windows.find);
    m_ring->setWindows(m_windows.repeat, m_windows.alarm);
    m_dialogs->lookForBackups();
    m_menus->refresh(CommandEvent::Refresh);
}

void MainWindow::ensureWindows()
{
    m_tray->finishLoadStep();
    buildWindows();
}

void MainWindow::buildWindows()
{
    if (!m_windows.alarm && windowFactory) {
        // The windows are made for the screen with the frame the desktop
        // draws, as seen around this window, rather than a common one.
        DesktopFrame(*this);
        std::exchange(windowFactory, nullptr)();
    }
}

CommandFacts MainWindow::commandFacts(CommandEvent event) const
{
    CommandFacts f;
    if (m_sheets) {
        const SheetBox *box = m_sheets->currentBox();
        const QTextCursor c = box->textCursor();
        // In the box's own units: the whole text is selected exactly when
        // the selection runs from its start to its end.
        f.textLength = box->document()->characterCount() - 1;
        f.selectionLength = c.selectionEnd() - c.selectionStart();
    }
    // The clipboard is asked for the activation only, and only for its
    // formats: its text may be large, and reading it asks the program that
    // holds it.
    if (event == CommandEvent::Activation)
        f.clipboardHasText = m_clipboard.hasText();
    f.exitPressed = m_shutdown && m_shutdown->exitPressed();
    f.alwaysOnTop = m_alwaysOnTop;
    if (m_find)
        m_find->addFacts(f);
    if (m_dialogs)
        m_dialogs->addFacts(f);
    return f;
}

// --- NotePadView ----------------------------------------------------------------

void MainWindow::modifiedChanged(bool)
{
    m_menus->refresh(CommandEvent::Refresh);
}

void MainWindow::backupMade()
{
    m_dialogs->backupMade();
    m_menus->refresh(CommandEvent::Refresh);
}

void MainWindow::notePadReplaced()
{
    if (m_np.session.justLoaded)
        m_sheets->forgetBox(); // the box's text is not the loaded sheet's
    m_sheets->rebuildTabs();
    m_menus->refresh(CommandEvent::Refresh);
    if (m_alwaysOnTop != m_np.settings.alwaysOnTop)
        setAlwaysOnTop(m_np.settings.alwaysOnTop);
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
        w = m_dialogs->madeAlarmEditor();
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
    return QSizeF(OuterSize(*w));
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

// The notes changed in place; the shown sheet took its change as an edit.
void MainWindow::notesTaken()
{
    m_sheets->rebuildTabs();
    if (m_alwaysOnTop != m_np.settings.alwaysOnTop)
        setAlwaysOnTop(m_np.settings.alwaysOnTop);
    m_dialogs->lookForBackups();
    layoutWindow();
    m_menus->refresh(CommandEvent::TextChanged);
    m_menus->refresh(CommandEvent::AlarmsChanged);
}

void MainWindow::tell(const Notice &notice)
{
    m_notice->tell(notice);
}

void MainWindow::withdraw(const QString &offer)
{
    m_notice->withdraw(offer);
}

void MainWindow::outsideChanged()
{
    if (!m_store || m_shutdown->isEnding())
        return;
    // A dialog works on a copy of the alarms or options: their OK saves,
    // and that save takes the change in; else it is taken once idle again.
    if (!isIdle()) {
        if (!std::exchange(m_outsideWaiting, true))
            QTimer::singleShot(500, this, [this] {
                m_outsideWaiting = false;
                outsideChanged();
            });
        return;
    }
    m_store->takeOutsideChanges();
    if (m_store->hasHeldNotices() && isVisible() && !isMinimized())
        QTimer::singleShot(0, m_ring, &RingEffects::showHeldNotices);
}

// --- The window's own place ---------------------------------------------------

void MainWindow::applyPlace()
{
    const WindowPlaces &p = m_np.places;
    if (p.brevixWidth <= 0 || p.brevixHeight <= 0)
        return;
    // A width stored at a smaller font opens wide enough for the toolbar's
    // captions at this one; the user may make it narrower again.
    const int captions = m_np.settings.buttonText ? defaultMainWidth() : 0;
    const int w = std::max(ShownPixel(p.brevixWidth), captions) - OuterExtraWidth;
    const int h = ShownPixel(p.brevixHeight) - OuterExtraHeight + menuBar()->sizeHint().height();
    // Sized first: a resize takes the place as its client area's.
    resize(std::max(w, 1), std::max(h, 1));
    PlaceFrame(*this, QPoint(ShownPixel(p.brevixLeft), ShownPixel(p.brevixTop)));
    if (isVisible())
        KeepOnScreen(*this, m_screen);
}

void MainWindow::storePlace()
{
    if (!isVisible() || isMinimized())
        return;
    WindowPlaces &p = m_np.places;
    // Its place once the desktop has framed it: before that it is its client area's.
    bool framed = false;
    const QPoint at = FrameTopLeft(*this, &framed);
    if (framed) {
        FollowWindow(p.brevixLeft, at.x());
        FollowWindow(p.brevixTop, at.y());
    }
    FollowWindow(p.brevixWidth, m_client->width() + OuterExtraWidth);
    FollowWindow(p.brevixHeight, m_client->height() + OuterExtraHeight);
}

void MainWindow::fitScreen()
{
    // The least the window can be at the desktop's font, its toolbar's
    // captions whole: on a screen too small for it, all of it smaller.
    const QSize frame = ExpectedOuterSize(*this) - size();
    const QSize least(std::max(minimumSizeHint().width(), defaultMainWidth() - OuterExtraWidth),
        minimumSizeHint().height());
    const double fit = FitFactor(least + frame, m_screen.availablePixels().size());
    if (fit >= 1.0)
        return;
    ShrinkWindow(*this, fit * 0.98);
    layoutWindow();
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
    m_tray->finishLoadStep();
    if (m_sheets->suppressActivate)
        return;
    if (skipNextActivate) {
        skipNextActivate = false;
        return;
    }
    QCoreApplication::processEvents();
    if (m_np.session.justLoaded) {
        // Selecting the sheet fills its box: the loaded text goes in once.
        m_sheets->showTab(m_np.currentSheet + 1);
        m_np.session.justLoaded = false;
    }
    m_dialogs->lookForBackups();
    m_tray->setToolTip(windowTitle());
    setIdle(true);
    m_menus->refresh(CommandEvent::Activation);
    m_sheets->focusBox();
    m_earlyKeys->handOver();
    if (!m_firstActivationDone) {
        m_firstActivationDone = true;
        unsetCursor();
        if (ParseCommandLine(m_commandLine) == CommandLineSwitch::Minimized) {
            // Started at log-in, maybe before the panel: its tray may come.
            m_tray->finishLoadStep();
            m_tray->waitForTray();
            systemTray();
        }
    }
}

void MainWindow::layoutWindow()
{
    m_layout->layOut();
}

// --- Window commands ---------------------------------------------------------------

void MainWindow::setAlwaysOnTop(bool on)
{
    m_alwaysOnTop = on;
    m_np.settings.alwaysOnTop = on;
    // The main window shows too, unless it has not been shown since a load.
    SetStaysOnTop(this, on, !m_np.session.justLoaded && m_tray->windowShown());
    m_otherWindows->setAlwaysOnTop(on);
    m_menus->refresh(CommandEvent::Refresh);
}

void MainWindow::saveChangesNow()
{
    if (m_store)
        m_store->saveChangesNow();
}

void MainWindow::showTab(int sheet)
{
    m_sheets->showTab(sheet);
}

bool MainWindow::isIdle() const
{
    return m_menus->isIdle();
}

void MainWindow::setIdle(bool idle)
{
    m_ring->setIdle(idle);
}

void MainWindow::systemTray()
{
    m_tray->finishLoadStep();
    m_tray->toggleWindow();
}

void MainWindow::bringForward()
{
    m_tray->bringForward();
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
    m_ticker->wake();
    layoutWindow();
    if (m_store && m_store->hasHeldNotices())
        QTimer::singleShot(0, m_ring, &RingEffects::showHeldNotices);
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
    if (event->type() == QEvent::KeyPress && m_earlyKeys->keep(*static_cast<QKeyEvent *>(event)))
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
        m_ticker->wake();
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activationRefresh();
    else if (event->type() == QEvent::WindowStateChange) {
        m_tray->restoredFromTaskBar();
        if (!isMinimized())
            m_sheets->windowShown();
    }
}

// --- The timer -----------------------------------------------------------------------------------

void MainWindow::tick()
{
    m_ticker->tick();
}

void MainWindow::prepareForTick()
{
    ensureWindows();
}

CaptureView MainWindow::captureView() const
{
    return { m_sheets->currentBox()->hasFocus(), m_tray->windowShown(), isIdle() };
}

bool MainWindow::historyAdded()
{
    if (m_store)
        m_store->markModified();
    // The commands follow as after a typed edit; a sheet no box shows
    // changes only whether find and print have text.
    if (m_sheets->programEdited(m_np.clipHistory.tab - 1))
        return true;
    m_menus->refresh(CommandEvent::SheetTextChanged);
    return false;
}

void MainWindow::historyTakenBack()
{
    if (m_store)
        m_store->markModified();
    if (!m_sheets->programEditForgotten(m_np.clipHistory.tab - 1))
        m_menus->refresh(CommandEvent::SheetTextChanged);
}

void MainWindow::ringsOver()
{
    setIdle(true);
}

} // namespace brevix
