#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QThread>

namespace brevix
{

struct SingleInstance::Private {
    QString dir;
    QLockFile lock;
    QLocalServer server;
    explicit Private(const QString &d)
        : dir(d)
        , lock(QDir(d).filePath(QStringLiteral("Brevix.lock")))
    {
    }
};

SingleInstance::SingleInstance(const QString &programDir)
    : d(new Private(programDir))
{
}

SingleInstance::~SingleInstance()
{
    delete d;
}

QString SingleInstance::serverName(const QString &programDir)
{
    const QString canonical = QDir(programDir).canonicalPath();
    const QByteArray hash
        = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("Brevix-") + QString::fromLatin1(hash);
}

bool SingleInstance::acquire()
{
    d->lock.setStaleLockTime(0); // a lock is stale only when its process is gone
    if (d->lock.tryLock(0))
        return true;
    // The first copy may still be starting: give it a moment to listen.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000) {
        QLocalSocket socket;
        socket.connectToServer(serverName(d->dir));
        if (socket.waitForConnected(300)) {
            socket.write("show\n");
            socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
            return false;
        }
        QThread::msleep(100);
        if (d->lock.tryLock(0))
            return true; // it has ended meanwhile
    }
    return false;
}

void SingleInstance::listen(const std::function<void()> &bringForward)
{
    const QString name = serverName(d->dir);
    // The lock is ours, so a socket of that name is left over from a crash.
    QLocalServer::removeServer(name);
    d->server.setSocketOptions(QLocalServer::UserAccessOption);
    d->server.listen(name);
    QObject::connect(&d->server, &QLocalServer::newConnection, &d->server, [this, bringForward] {
        while (QLocalSocket *s = d->server.nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            bringForward();
        }
    });
}

} // namespace brevix
