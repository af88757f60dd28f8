#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>

namespace brevix::test
{

// The StatusNotifierItem watcher of a desktop's panel, as small as the items
// need: it takes their registrations and says a host shows them.
class SniWatcherAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    explicit SniWatcherAdaptor(QObject *parent)
        : QDBusAbstractAdaptor(parent)
    {
    }
    QStringList items() const
    {
        QMutexLocker lock(&m_mutex);
        return m_items;
    }
    bool hostRegistered() const
    {
        QMutexLocker lock(&m_mutex);
        return m_host;
    }
    // The panel's host comes to the watcher.
    void registerHost()
    {
        {
            QMutexLocker lock(&m_mutex);
            m_host = true;
        }
        emit StatusNotifierHostRegistered();
    }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString &service, const QDBusMessage &message)
    {
        // An item may give its path alone: the service is then its sender.
        const QString name = service.startsWith(u'/') ? message.service() : service;
        {
            QMutexLocker lock(&m_mutex);
            m_items << name;
        }
        emit StatusNotifierItemRegistered(name);
    }
    void RegisterStatusNotifierHost(const QString &) { }

signals:
    void StatusNotifierItemRegistered(const QString &service);
    void StatusNotifierItemUnregistered(const QString &service);
    void StatusNotifierHostRegistered();

private:
    mutable QMutex m_mutex;
    QStringList m_items;
    bool m_host = true;

    friend class SniWatcher;
};

// Runs the watcher on a thread of its own and its own connection to the bus,
// so that an item in this process gets its blocking calls answered.
class SniWatcher : public QThread
{
public:
    // hostAtStart: false for a watcher whose host comes later (registerHost).
    explicit SniWatcher(QString address, bool hostAtStart = true)
        : m_address(std::move(address))
        , m_hostAtStart(hostAtStart)
    {
    }
    ~SniWatcher() override
    {
        quit();
        wait();
    }
    QStringList items() const
    {
        QMutexLocker lock(&m_mutex);
        return m_adaptor ? m_adaptor->items() : QStringList();
    }
    bool registered() const
    {
        QMutexLocker lock(&m_mutex);
        return m_registered;
    }
    void registerHost()
    {
        QMutexLocker lock(&m_mutex);
        if (m_adaptor)
            QMetaObject::invokeMethod(m_adaptor, &SniWatcherAdaptor::registerHost);
    }

protected:
    void run() override
    {
        QObject root;
        auto *adaptor = new SniWatcherAdaptor(&root);
        adaptor->m_host = m_hostAtStart;
        {
            QDBusConnection bus
                = QDBusConnection::connectToBus(m_address, QStringLiteral("sniwatcher"));
            bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &root);
            const bool owned = bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
            QMutexLocker lock(&m_mutex);
            m_adaptor = adaptor;
            m_registered = owned;
        }
        exec();
        {
            QMutexLocker lock(&m_mutex);
            m_adaptor = nullptr;
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("sniwatcher"));
    }

private:
    QString m_address;
    bool m_hostAtStart = true;
    mutable QMutex m_mutex;
    SniWatcherAdaptor *m_adaptor = nullptr;
    bool m_registered = false;
};

} // namespace brevix::test
