#pragma once

#include <QString>

#include <functional>

namespace brevix
{

// Opens a file or starts a program the way the desktop does; never through a
// command interpreter and never with parameters.
class Shell
{
public:
    virtual ~Shell() = default;
    // False when path cannot be started, why saying so. A failure that only
    // shows later (the desktop's opener ends with an error) goes to
    // laterFailure, with the path and why.
    virtual bool open(const QString &path, QString &why) = 0;
    std::function<void(const QString &path, const QString &why)> laterFailure;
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
