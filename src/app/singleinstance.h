#pragma once

#include <QString>

#include <functional>

namespace brevix
{

class Prompter;

// One program per folder: the first copy holds the lock and listens; a
// second start finds the lock, asks the first to come forward and ends.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &programDir);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this start goes on: the first copy, which listens from then
    // on, or a start whose lock cannot be made at all (a read-only folder, a
    // full disk), which the user is told of. A lock that no copy answers for
    // (left by a crash, by another machine, or naming a process id used
    // again) is taken over, and one that is not a regular file is removed.
    // False when another copy runs: it has been asked to come forward, or,
    // when it cannot be reached, the user is told why through prompter (a
    // message box when none is given).
    bool acquire(Prompter *prompter = nullptr);
    // Whether this copy holds the folder's lock.
    bool holdsLock() const;
    // The first copy: run when a second start asks for it, also for a request
    // that came before this call.
    void listen(const std::function<void()> &bringForward);

    // Where the copies of programDir meet: a socket in a folder only this
    // user can enter. refusal names why there is none (empty when path is set).
    struct HandOverPlace {
        QString path;
        QString refusal;
    };
    static HandOverPlace handOverPlace(const QString &programDir);

    static QString notReachedMessage(const QString &programDir);
    static QString handOverRefusedMessage(const QString &programDir, const QString &why);
    static QString cannotLockMessage(const QString &programDir, const QString &why);

private:
    void startListening();
    bool askToComeForward() const;

    struct Private;
    Private *d;
};

} // namespace brevix
