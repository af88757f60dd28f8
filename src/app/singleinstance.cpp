#include "singleinstance.h"

#include "platform/qtplatform.h"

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
    std::function<void()> bringForward;
    bool forwardAsked = false; // before listen() gave somewhere to send it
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

QString SingleInstance::notReachedMessage(const QString &programDir)
{
    return QStringLiteral("Brevix Is Already Running in ") + QDir::toNativeSeparators(programDir)
        + QStringLiteral(", but It Does NOT Answer.");
}

bool SingleInstance::acquire(Prompter *prompter)
{
    d->lock.setStaleLockTime(0); // the age of a lock says nothing
    // The holder listens as soon as it has the lock; a copy that has not
    // answered within this time is not there.
    constexpr qint64 AnswerTime = 1500;
    constexpr qint64 GiveUpTime = 3000;
    QElapsedTimer waited;
    waited.start();
    bool takenOver = false;
    while (waited.elapsed() < GiveUpTime) {
        if (d->lock.tryLock(0)) {
            startListening();
            return true;
        }
        if (askToComeForward())
            return false;
        if (!takenOver && waited.elapsed() >= AnswerTime) {
            d->lock.removeStaleLockFile();
            takenOver = true;
            continue;
        }
        QThread::msleep(100);
    }
    QtPrompter boxes;
    (prompter ? *prompter : static_cast<Prompter &>(boxes)).warn(notReachedMessage(d->dir));
    return false;
}

bool SingleInstance::askToComeForward() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName(d->dir));
    if (!socket.waitForConnected(300))
        return false;
    socket.write("show\n");
    const bool sent = socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::startListening()
{
    const QString name = serverName(d->dir);
    // The lock is ours, so a socket of that name is left over from a crash.
    QLocalServer::removeServer(name);
    d->server.setSocketOptions(QLocalServer::UserAccessOption);
    d->server.listen(name);
    QObject::connect(&d->server, &QLocalServer::newConnection, &d->server, [this] {
        while (QLocalSocket *s = d->server.nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            if (d->bringForward)
                d->bringForward();
            else
                d->forwardAsked = true;
        }
    });
}

void SingleInstance::listen(const std::function<void()> &bringForward)
{
    d->bringForward = bringForward;
    if (d->forwardAsked && bringForward) {
        d->forwardAsked = false;
        bringForward();
    }
}

} // namespace brevix
