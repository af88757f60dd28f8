#pragma once

#include <QString>

namespace brevix
{

// Opens a file or starts a program the way the desktop does; never through a
// command interpreter and never with parameters.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual bool open(const QString &path) = 0;
};

class Beeper
{
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

} // namespace brevix
