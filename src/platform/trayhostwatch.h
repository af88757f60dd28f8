#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

class QDBusServiceWatcher;

namespace brevix
{

// Watches for a notification area to come: the X tray's manager taking its
// selection, or a StatusNotifierItem watcher with its host on the session
// bus. Nothing is polled: the X server and the bus tell of the change, so a
// desktop where nothing changes costs nothing.
class TrayHostWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit TrayHostWatch(QObject *parent = nullptr);
    ~TrayHostWatch() override;

    // A notification area may be there: the X tray's selection has an owner
    // or the watcher is on the bus with its host. Asked without Qt's own tray code, which
    // keeps its first answer about the bus for the rest of the run.
    static bool hostMayBePresent();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    // A notification area has come (it may still be the one that was there).
    void appeared();

private slots:
    // The bus's signal that a host registered with the watcher.
    void hostRegistered();

private:
    void watchXTray();
    void watcherRegistered();

    QDBusServiceWatcher *m_busWatch = nullptr;
    std::uint32_t m_trayAtom = 0;
    std::uint8_t m_selectionNotify = 0; // XFixes' event code; 0 when not watching
};

} // namespace brevix
