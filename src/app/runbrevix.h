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
class Notifier;
class Prompter;
class Screen;
class Shell;

struct StartupHooks {
    // Called once the main window has been painted for the first time.
    std::function<void(MainWindow &)> firstShown;
    // True once the program was asked to end (a terminating signal) before the
    // main window was shown: the start then stops after the box on screen,
    // saving nothing.
    std::function<bool()> endRequested;
    // The outside world; the desktop's own where left empty (tests fill it).
    Prompter *prompter = nullptr;
    Clock *clock = nullptr;
    Clipboard *clipboard = nullptr;
    Shell *shell = nullptr;
    Beeper *beeper = nullptr;
    Screen *screen = nullptr;
    Notifier *notifier = nullptr;
    QString programDir; // the executable's folder when empty
};

// The whole run of Brevix: start-up in its order, the event loop, the end.
// arguments are the program's, its name first. Returns the exit code.
int RunBrevix(QApplication &app, const QStringList &arguments, const StartupHooks &hooks = {});

} // namespace brevix
