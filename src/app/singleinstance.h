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

    // True for the first copy, which listens from then on. A lock that no
    // copy answers for (left by a crash, by another machine, or naming a
    // process id used again) is taken over. False when another copy runs: it
    // has been asked to come forward, or, when it cannot be reached, the user
    // is told so through prompter (a message box when none is given).
    bool acquire(Prompter *prompter = nullptr);
    // The first copy: run when a second start asks for it, also for a request
    // that came before this call.
    void listen(const std::function<void()> &bringForward);

    static QString serverName(const QString &programDir);
    static QString notReachedMessage(const QString &programDir);

private:
    void startListening();
    bool askToComeForward() const;

    struct Private;
    Private *d;
};

} // namespace brevix
