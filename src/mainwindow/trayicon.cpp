#include "trayicon.h"

#include "mainwindow/menus.h"
#include "mainwindow/sheets.h"
#include "mainwindow/toolbarlayout.h"
#include "notepad/storage.h"
#include "platform/filesystem.h"
#include "platform/trayhostwatch.h"
#include "platform/windowattention.h"
#include "widgets/pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace brevix
{

TrayIcon::TrayIcon(QWidget &window, NotePad &notePad, Menus &menus, Sheets &sheets)
    : QObject(&window)
    , m_window(window)
    , m_np(notePad)
    , m_menus(menus)
    , m_sheets(sheets)
{
}

void TrayIcon::checkAvailability()
{
    if (m_checked)
        return;
    m_checked = true;
    // Qt is asked only where an area may be: its first answer about the
    // session bus holds for the rest of the run.
    m_available = TrayHostWatch::hostMayBePresent() && QSystemTrayIcon::isSystemTrayAvailable();
    if (m_available)
        return;
    m_watch = new TrayHostWatch(this);
    connect(m_watch, &TrayHostWatch::appeared, this, &TrayIcon::hostAppeared);
}

void TrayIcon::hostAppeared()
{
    // Asked afresh, since a host's appearance need not mean a usable area; if there is none, the
    // watch stays for the next signal.
    if (!m_available && TrayHostWatch::hostMayBePresent()
        && QSystemTrayIcon::isSystemTrayAvailable())
        trayAppeared();
}

void TrayIcon::trayAppeared()
{
    if (m_available)
        return;
    m_available = true;
    if (m_watch) {
        m_watch->deleteLater();
        m_watch = nullptr;
    }
    if (m_trayWait)
        m_trayWait->stop();
    if (m_added)
        createIcon();
    // Withdrawn first, and minimised no more only to the program: taking the
    // state off the window itself would map it again on X, where it would
    // stand unpainted, or minimised beside its icon. Showing it from the tray
    // restores it (showFromTray).
    if (!m_windowShown && m_window.isVisible()) {
        m_window.hide();
        if (m_window.isMinimized())
            m_window.overrideWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    }
}

void TrayIcon::waitForTray()
{
    // A waiting time of zero or less turns the wait off.
    if (m_available || m_trayWaitMs <= 0)
        return;
    if (!m_trayWait) {
        m_trayWait = new QTimer(this);
        m_trayWait->setSingleShot(true);
        connect(m_trayWait, &QTimer::timeout, this, &TrayIcon::trayWaitOver);
    }
    m_trayWait->start(m_trayWaitMs);
}

void TrayIcon::trayWaitOver()
{
    // Hidden with no area to come back from: the task bar, as ever.
    if (!m_available && !m_windowShown && !m_window.isVisible())
        m_window.showMinimized();
}

void TrayIcon::finishLoadStep()
{
    if (!m_loadStepPending)
        return;
    m_loadStepPending = false;
    checkAvailability();
    if (m_iconAtLoadStep)
        add(m_window.windowTitle());
    // The temporary folder is left alone: Brevix makes no ~*.tmp files, and
    // those there are other programs' (an office suite's, another user's).
}

void TrayIcon::add(const QString &caption)
{
    QCoreApplication::processEvents();
    m_np.session.trayIconShown = true;
    // Kept apart from m_tray, which stays null until there is an area; setToolTip() goes by this
    // flag so that a later icon gets the newest tip.
    m_added = true;
    m_toolTip = TrayTipText(caption);
    setPicture(PictureTrayShown);
    if (m_available)
        createIcon();
}

void TrayIcon::createIcon()
{
    // Made once; later calls only show the icon again.
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(this);
        m_tray->setObjectName(QStringLiteral("picNotifier"));
        m_tray->setIcon(BrevixPicture(m_picture));
        m_tray->setToolTip(m_toolTip);
        connect(m_tray, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    }
    m_tray->show();
}

void TrayIcon::remove()
{
    if (m_tray && m_np.session.trayIconShown)
        m_tray->hide();
}

void TrayIcon::rebuild(const QString &caption)
{
    if (!m_tray)
        return;
    m_tray->hide();
    // The picture follows the window's present state, so a rebuild while it is hidden keeps the
    // hidden picture.
    setPicture(m_windowShown ? PictureTrayShown : PictureTrayHidden);
    m_toolTip = TrayTipText(caption);
    m_tray->setToolTip(m_toolTip);
    if (m_available)
        m_tray->show();
}

void TrayIcon::setToolTip(const QString &caption)
{
    if (!m_added)
        return;
    m_toolTip = TrayTipText(caption);
    if (m_tray)
        m_tray->setToolTip(m_toolTip);
}

QString TrayIcon::toolTip() const
{
    return m_toolTip;
}

void TrayIcon::setPicture(int picture)
{
    // Remembered even without an icon, for createIcon() to use.
    m_picture = picture;
    if (m_tray)
        m_tray->setIcon(BrevixPicture(picture));
}

void TrayIcon::toggleWindow(Keyboard keyboard)
{
    if (m_windowShown) {
        emit windowHiding();
        m_windowShown = false;
        if (m_np.session.modified && m_store) {
            m_store->saveNotePad();
        }
        setPicture(PictureTrayHidden);
        // Without a notification area the window could not come back from
        // it: it goes to the task bar instead, unless one is awaited.
        if (m_available || (m_trayWait && m_trayWait->isActive()))
            m_window.hide();
        else
            m_window.showMinimized();
    } else {
        emit windowShowing();
        m_windowShown = true;
        setPicture(PictureTrayShown);
        // A window that went into a tray from the task bar is still
        // minimised to the desktop: it is restored as it is shown.
        if (QWindow *handle = m_window.windowHandle();
            handle && (handle->windowStates() & Qt::WindowMinimized) && !m_window.isMinimized())
            handle->setWindowStates(handle->windowStates() & ~Qt::WindowMinimized);
        if (keyboard == Keyboard::Left) {
            ShowLeavingKeyboard(m_window);
        } else {
            if (m_window.isMinimized())
                m_window.showNormal();
            else
                m_window.show();
            m_window.raise();
            m_window.activateWindow();
        }
        m_sheets.focusBox();
    }
}

void TrayIcon::activated(QSystemTrayIcon::ActivationReason reason)
{
    // A click is dropped while the menus are not idle, as during the exit questions in Shutdown,
    // so the window is not hidden beneath them.
    if (!m_menus.isIdle() || m_toggleRunning)
        return;
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick
        && reason != QSystemTrayIcon::Context)
        return;
    toggleGuarded();
}

void TrayIcon::bringBack(Keyboard keyboard)
{
    if (!m_windowShown)
        toggleGuarded(keyboard);
}

void TrayIcon::bringForward()
{
    if (!m_windowShown) {
        if (m_menus.isIdle()) {
            finishLoadStep();
            toggleWindow();
        }
        return;
    }
    if (m_window.isMinimized())
        m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
}

void TrayIcon::toggleGuarded(Keyboard keyboard)
{
    // A second click while the first one's toggle runs is dropped.
    m_toggleRunning = true;
    toggleWindow(keyboard);
    m_toggleRunning = false;
}

void TrayIcon::restoredFromTaskBar()
{
    // Applies only where there is no area and the desktop itself restored a window that counts as
    // hidden.
    if (m_available || m_window.isMinimized() || m_windowShown || !m_window.isVisible())
        return;
    // The same signal, state and picture as in toggleWindow(), without the calls that show the
    // window, since it is on the screen already.
    emit windowShowing();
    m_windowShown = true;
    setPicture(PictureTrayShown);
}

} // namespace brevix
