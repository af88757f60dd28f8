#include "app/commandline.h"
#include "app/runbrevix.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/shutdown.h"
#include "platform/displaycheck.h"

#ifdef BREVIX_DATA_CONTROL
#include "platform/datacontrol.h"
#endif

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
int signalPipe[2] = { -1, -1 };

void onSignal(int number)
{
    const char c = char(number);
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}
// On a Wayland desktop whose compositor gives the clipboard only to the
// focused program, XWayland is the better way where the user chose none.
bool RunThroughXWayland()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
#ifdef BREVIX_DATA_CONTROL
    return !brevix::DesktopOffersDataControl();
#else
    return true;
#endif
}
} // namespace

int main(int argc, char **argv)
{
    // --help and --version answer before anything is opened or written.
    if (const brevix::InfoSwitch info = brevix::FindInfoSwitch(argc, argv);
        info != brevix::InfoSwitch::None) {
        QCoreApplication core(argc, argv);
        const QString text = info == brevix::InfoSwitch::Help
            ? brevix::UsageText(QCoreApplication::applicationDirPath())
            : brevix::VersionLine();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!brevix::DisplayNamed()) {
        std::fputs(brevix::NoDisplayLine(QStringLiteral("Brevix"), QStringLiteral("its windows"))
                       .toLocal8Bit()
                       .constData(),
            stderr);
        return 1;
    }

    // Given on the command line, not in the environment, so that the
    // programs alarms start choose their own way.
    std::vector<char *> arguments(argv, argv + argc);
    char platformOption[] = "-platform";
    char xcb[] = "xcb";
    if (argc > 0 && RunThroughXWayland())
        arguments.insert(arguments.begin() + 1, { platformOption, xcb });
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    std::optional<brevix::DisplayOpening> opening(std::in_place, QStringLiteral("Brevix"));
    QApplication app(count, arguments.data());
    opening.reset();
    app.setApplicationName(QStringLiteral("Brevix"));

    // A terminating signal (the task manager's end, a hang-up at log-off)
    // still saves the NotePad: it is handled from the event loop. During the
    // start it closes the box on screen and the start ends, saving nothing.
    brevix::MainWindow *window = nullptr;
    bool endRequested = false;
    std::unique_ptr<QSocketNotifier> notifier;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(
            notifier.get(), &QSocketNotifier::activated, &app, [&window, &endRequested] {
                char c = 0;
                [[maybe_unused]] const auto n = ::read(signalPipe[0], &c, 1);
                if (window) {
                    window->shutdown().endFromDesktop(c == SIGHUP
                            ? brevix::CloseReason::LogOff
                            : brevix::CloseReason::TaskManager);
                } else {
                    endRequested = true;
                    QCoreApplication::exit(0);
                }
            });
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int s : { SIGTERM, SIGHUP, SIGINT })
            sigaction(s, &action, nullptr);
    }

    brevix::StartupHooks hooks;
    hooks.firstShown = [&window](brevix::MainWindow &w) { window = &w; };
    hooks.endRequested = [&endRequested] { return endRequested; };
    return brevix::RunBrevix(app, app.arguments(), hooks);
}
