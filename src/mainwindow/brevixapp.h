#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QApplication;

namespace brevix
{

class Beeper;
class Clipboard;
class Clock;
class MainWindow;
class Prompter;
class Screen;
class Shell;

struct StartupHooks {
    // Called once the main window has been painted for the first time.
    std::function<void(MainWindow &)> firstShown;
    // The outside world; the desktop's own where left empty (tests fill it).
    Prompter *prompter = nullptr;
    Clock *clock = nullptr;
    Clipboard *clipboard = nullptr;
    Shell *shell = nullptr;
    Beeper *beeper = nullptr;
    Screen *screen = nullptr;
    QString programDir; // the executable's folder when empty
};

// The whole run of Brevix: start-up in its order, the event loop, the end.
// arguments are the program's, its name first. Returns the exit code.
int RunBrevix(QApplication &app, const QStringList &arguments, const StartupHooks &hooks = {});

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
