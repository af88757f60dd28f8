#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace brevix
{

class Prompter;

// The computer a copy runs on, as its lock names it. A folder kept in step
// by a sync engine is seen by several computers; each locks it for itself.
struct Computer {
    QString host; // its host name
    QByteArray machine; // its machine id (/etc/machine-id); empty where it has none
    QByteArray boot; // the id of its present boot: a lock of an earlier boot is left over

    static Computer thisOne();
    // The same computer: host name and machine id, not the boot.
    bool sameAs(const Computer &other) const
    {
        return host == other.host && machine == other.machine;
    }
};

// One program per folder and computer: the first copy on a computer holds
// that computer's lock in the folder and listens; a second start there finds
// the lock, asks the first to come forward and ends. Copies on other
// computers, whose locks a sync engine brings in, are left alone.
class SingleInstance
{
public:
    explicit SingleInstance(
        const QString &programDir, const Computer &computer = Computer::thisOne());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this start goes on: the first copy of this computer, which
    // listens from then on, or a start whose lock cannot be made at all (a
    // read-only folder, a full disk, a lock left over that cannot be
    // removed), which the user is told of. A lock whose copy has ended
    // (whoever owns it, whatever its mode) is taken over, one that is not a
    // regular file is removed. False when another copy of this computer runs:
    // it has been asked to come forward, or, when it cannot be reached, the
    // user is told why through prompter (a message box when none is given).
    bool acquire(Prompter *prompter = nullptr);
    // Whether this copy holds this computer's lock of the folder.
    bool holdsLock() const;
    // The first copy: run when a second start asks for it, also for a request
    // that came before this call.
    void listen(const std::function<void()> &bringForward);

    // The lock file of a computer, in the folder: its name carries the
    // computer's host name and machine id, so no two computers share one.
    static QString lockFileName(const Computer &computer = Computer::thisOne());
    // The one lock of every computer that the version before used.
    static QString legacyLockFileName();

    // Where the copies of programDir on one computer meet: a socket in a
    // folder only this user can enter. refusal names why there is none
    // (empty when path is set).
    struct HandOverPlace {
        QString path;
        QString refusal;
    };
    static HandOverPlace handOverPlace(
        const QString &programDir, const Computer &computer = Computer::thisOne());
    // Where a copy of the version before listens, whose folder alone named it.
    static HandOverPlace legacyHandOverPlace(const QString &programDir);

    static QString notReachedMessage(const QString &programDir);
    static QString handOverRefusedMessage(const QString &programDir, const QString &why);
    static QString cannotLockMessage(const QString &programDir, const QString &why);
    // Why a lock left over by a copy that has ended stays: the reason, for
    // cannotLockMessage.
    static QString leftOverLockMessage(const QString &lockPath, const QString &reason);

private:
    void startListening();
    bool askToComeForward(const QString &place) const;

    struct Private;
    Private *d;
};

} // namespace brevix
