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

// Which sound a beep makes: a ringing alarm has its own, every other beep
// of the program is the plain bell.
enum class BeepKind { Bell, AlarmRing };

class Beeper
{
public:
    virtual ~Beeper() = default;
    void beep() { sound(BeepKind::Bell); }
    void ringAlarm() { sound(BeepKind::AlarmRing); }
    // Exactly one sound for each call.
    virtual void sound(BeepKind kind) = 0;
};

} // namespace brevix
