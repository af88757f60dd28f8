#pragma once

#include <QString>

#include <functional>

namespace brevix
{

// One program per folder: the first copy holds the lock and listens; a
// second start finds the lock, asks the first to come forward and ends.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &programDir);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True for the first copy. A second copy has asked the first to come
    // forward when this returns false.
    bool acquire();
    // The first copy: run when a second start asks for it.
    void listen(const std::function<void()> &bringForward);

    static QString serverName(const QString &programDir);

private:
    struct Private;
    Private *d;
};

} // namespace brevix
