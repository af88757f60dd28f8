#include "trayicon.h"

#include "mainwindow/menus.h"
#include "mainwindow/sheets.h"
#include "mainwindow/toolbarlayout.h"
#include "notepad/storage.h"
#include "widgets/pictures.h"

#include <QCoreApplication>
#include <QWidget>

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
    m_available = QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::add(const QString &caption)
{
    QCoreApplication::processEvents();
    m_np.session.trayIconShown = true;
    m_tray = new QSystemTrayIcon(this);
    m_tray->setObjectName(QStringLiteral("picNotifier"));
    setPicture(PictureTrayShown);
    m_tray->setToolTip(TrayTipText(caption));
    connect(m_tray, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    if (m_available)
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
    setPicture(m_windowShown ? PictureTrayShown : PictureTrayHidden);
    m_tray->setToolTip(TrayTipText(caption));
    if (m_available)
        m_tray->show();
}

void TrayIcon::setToolTip(const QString &caption)
{
    if (m_tray)
        m_tray->setToolTip(TrayTipText(caption));
}

QString TrayIcon::toolTip() const
{
    return m_tray ? m_tray->toolTip() : QString();
}

void TrayIcon::setPicture(int picture)
{
    m_picture = picture;
    if (m_tray)
        m_tray->setIcon(BrevixPicture(picture));
}

void TrayIcon::toggleWindow()
{
    if (m_windowShown) {
        emit windowHiding();
        m_windowShown = false;
        if (m_np.session.modified && m_store) {
            m_store->saveNotePad();
        }
        setPicture(PictureTrayHidden);
        // Without a notification area the window could not come back from
        // it: it goes to the task bar instead.
        if (m_available)
            m_window.hide();
        else
            m_window.showMinimized();
    } else {
        emit windowShowing();
        m_windowShown = true;
        setPicture(PictureTrayShown);
        if (m_window.isMinimized())
            m_window.showNormal();
        else
            m_window.show();
        m_window.raise();
        m_window.activateWindow();
        m_sheets.focusBox();
    }
}

void TrayIcon::activated(QSystemTrayIcon::ActivationReason reason)
{
    if (!m_menus.isIdle() || m_toggleRunning)
        return;
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick
        && reason != QSystemTrayIcon::Context)
        return;
    toggleGuarded();
}

void TrayIcon::bringBack()
{
    if (!m_windowShown)
        toggleGuarded();
}

void TrayIcon::toggleGuarded()
{
    // A second click while the first one's toggle runs is dropped.
    m_toggleRunning = true;
    toggleWindow();
    m_toggleRunning = false;
}

void TrayIcon::restoredFromTaskBar()
{
    if (m_available || m_window.isMinimized() || m_windowShown || !m_window.isVisible())
        return;
    emit windowShowing();
    m_windowShown = true;
    setPicture(PictureTrayShown);
}

} // namespace brevix
