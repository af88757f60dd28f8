#include "runbrevix.h"

#include "app/singleinstance.h"

#include "backups/restoredialog.h"
#include "cliphistory/capture.h"
#include "help/aboutbox.h"
#include "help/helpviewer.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/shutdown.h"
#include "mainwindow/trayicon.h"
#include "notepad/folderwatch.h"
#include "notepad/startup.h"
#include "notepad/storage.h"
#include "options/optionsdialog.h"
#include "platform/clock.h"
#include "platform/dbusnotifier.h"
#include "platform/qtplatform.h"
#include "scheduler/alarmcheck.h"
#include "scheduler/alarmwindow.h"
#include "scheduler/repeatdialog.h"
#include "scheduler/ringreminder.h"
#include "texttools/findwindow.h"
#include "texttools/printdialog.h"
#include "texttools/statisticswindow.h"
#include "texttools/summationwindow.h"
#include "widgets/pictures.h"
#include "widgets/screenfit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSessionManager>
#include <QTimer>

#include <memory>

namespace brevix
{

int RunBrevix(QApplication &app, const QStringList &arguments, const StartupHooks &hooks)
{
    app.setQuitOnLastWindowClosed(false);
    const QString commandLine = arguments.mid(1).join(QLatin1Char(' '));
    const CommandLineSwitch which = ParseCommandLine(commandLine);
    const QString programDir
        = hooks.programDir.isEmpty() ? QCoreApplication::applicationDirPath() : hooks.programDir;

    // A fresh session: nothing modified, nothing asked to exit, no tray icon yet.
    NotePad np;

    // Asked to end while a box of the start is on screen: the box is closed,
    // and the start goes no further.
    const auto endRequested = [&hooks] { return hooks.endRequested && hooks.endRequested(); };

    // A second copy on the same Brevix.ini would overwrite this one's saves.
    SingleInstance instance(programDir);
    if (which != CommandLineSwitch::Help && !instance.acquire(hooks.prompter))
        return 0;
    if (endRequested())
        return 0;

    QtPrompter qtPrompter;
    SystemClock systemClock;
    QtClipboard qtClipboard;
    QtShell qtShell;
    QtBeeper qtBeeper;
    QtScreen qtScreen;
    DBusNotifier desktopNotifier;
    desktopNotifier.setPicture(BrevixWindowIcon().pixmap(48).toImage());
    Prompter &prompter = hooks.prompter ? *hooks.prompter : qtPrompter;
    Clock &clock = hooks.clock ? *hooks.clock : systemClock;
    Clipboard &clipboard = hooks.clipboard ? *hooks.clipboard : qtClipboard;
    Shell &shell = hooks.shell ? *hooks.shell : qtShell;
    Beeper &beeper = hooks.beeper ? *hooks.beeper : qtBeeper;
    Screen &screen = hooks.screen ? *hooks.screen : qtScreen;
    Notifier &notifier = hooks.notifier ? *hooks.notifier : desktopNotifier;
    // One reminder for every alarm window, so that two rings never sound together.
    RingReminder reminder(clock, beeper);
    // The desktop's opener tells of a failure only once it has ended.
    shell.laterFailure = [&prompter](const QString &path, const QString &why) {
        prompter.warn(StartFileFailureMessage(path, why));
    };

    // A clipboard that reads offers as they come reads no more than the
    // history can keep, and nothing without one.
    clipboard.setTextLimit([&np] { return HistoryTextLimit(np.clipHistory); });

    // Every window, hidden. The main window comes first here and the
    // others once it has been painted (windowFactory), so that it shows
    // without waiting for windows nobody sees yet.
    MainWindow main({ np, prompter, clock, clipboard, shell, beeper, screen }, {}, commandLine);
    NotePadStore store(np, prompter, clock, screen, &main);
    // An entry whose owner might still mark it as secret is never saved
    // unasked.
    store.beforeSave = [&np, &clipboard] { SettleCaptures(np, clipboard); };
    main.setStore(&store);
    qtPrompter.setParent(&main);
    std::unique_ptr<RepeatDialog> repeat;
    std::unique_ptr<AboutBox> about;
    std::unique_ptr<AlarmWindow> alarm;
    QtLookDialogs lookDialogs;
    std::unique_ptr<OptionsDialog> options;
    std::unique_ptr<SummationWindow> summation;
    std::unique_ptr<FindWindow> find;
    std::unique_ptr<HelpViewer> help;
    std::unique_ptr<RestoreDialog> restore;
    QtPrinterSource printers;
    std::unique_ptr<PrintDialog> print;
    std::unique_ptr<StatisticsWindow> statistics;
    ReadMeCheck readMe;
    main.windowFactory = [&] {
        // Each made for the screen: smaller where the desktop's font and
        // scale would make it larger than the screen.
        repeat = MadeToFit<RepeatDialog>(screen, screen, beeper);
        about = MadeToFit<AboutBox>(screen, clipboard);
        alarm = std::make_unique<AlarmWindow>(*repeat, screen);
        alarm->setNotifier(&notifier);
        alarm->setReminder(&reminder);
        // The options dialog's sample boxes get the sample text as it is made.
        options = MadeToFit<OptionsDialog>(screen, np, store, prompter, beeper, lookDialogs);
        print = MadeToFit<PrintDialog>(screen, np, printers, prompter, beeper);
        summation = MadeToFit<SummationWindow>(screen, screen);
        statistics = MadeToFit<StatisticsWindow>(screen, np, store, clipboard);
        find = MadeToFit<FindWindow>(screen, np, prompter);
        help = std::make_unique<HelpViewer>();
        restore = MadeToFit<RestoreDialog>(screen, np, store, prompter, beeper);
        if (readMe.ok)
            about->setReadMeText(readMe.text);
        else
            about->setReadMeWarning(ReadMeWarningText(np.session.appDir));
        help->setHelpFile(np.session.appDir + QStringLiteral("Brevix.hlp"));
        // The main window registers them in its list of other windows; the
        // alarm window stays above everything for the whole run.
        main.attachWindows({ repeat.get(), about.get(), alarm.get(), summation.get(), help.get(),
            options.get(), restore.get(), statistics.get(), print.get(), find.get() });
    };

    // AppDir, a fresh backup count, and the clipboard as it is now, so that
    // only what is copied from here on enters the history. The versions of
    // the folder's NotePad this computer had are kept outside the folder.
    store.setProgramDir(programDir);
    store.keepVersionsIn(KeptVersions::DefaultRoot());
    // What a save cut short left behind; only the copy that runs the folder
    // may remove it, another may be saving right now.
    if (instance.holdsLock())
        RemoveSaveLeftovers(np.session.appDir);
    np.settings.lastBackup = 0;
    // The offer on the clipboard now is never taken; its text is read after
    // the load, and only for a history.
    NoteClipboardAtStart(np, clipboard);

    // The caption names the folder the NotePad lives in.
    main.setWindowTitle(MainWindowCaption(store.programDir()));

    // A wrong command line and a damaged ReadMe are reported; the program still starts.
    if (which == CommandLineSwitch::Wrong)
        prompter.warn(IncorrectCommandLineMessage());
    readMe = CheckReadMe(np.session.appDir);
    if (!readMe.ok)
        prompter.warn(ReadMeCorruptMessage(np.session.appDir));
    if (about && readMe.ok)
        about->setReadMeText(readMe.text);
    if (endRequested())
        return 0;

    // "/?" shows only the About box and ends, reading no NotePad.
    if (which == CommandLineSwitch::Help) {
        main.ensureWindows();
        about->centreOnScreen(screen);
        about->exec();
        help->quit();
        return 0;
    }

    // A damaged help text or FILE_ID.DIZ is reported; the program still starts.
    if (!CheckHelpFile(np.session.appDir))
        prompter.warn(HelpCorruptMessage(np.session.appDir));
    if (!CheckFileId(np.session.appDir))
        prompter.warn(FileIdCorruptMessage(np.session.appDir));
    if (endRequested())
        return 0;

    // The NotePad, or the defaults; a corrupt NotePad the user keeps ends the program.
    QString path = store.notePadPath();
    if (store.loadNotePad(path) == LoadOutcome::EndProgram || endRequested()) {
        main.tray().remove();
        return 0;
    }

    ReadClipboardAtStart(np, clipboard);

    // A version a save cut short left at its temporary name goes into the ring.
    if (instance.holdsLock())
        store.keepSaveLeftovers();
    // Brevix.ini and its folder are watched from here on: a change made
    // elsewhere (a sync engine, another computer) is taken in, and the
    // first look, once the window has come up, takes what came meanwhile.
    FolderWatch watch;
    watch.changed = [&main] { main.outsideChanged(); };
    const QString iniFolder = QFileInfo(SaveTargetOf(store.notePadPath())).absolutePath();
    watch.watch(store.notePadPath(), { QDir::cleanPath(np.session.appDir), iniFolder });
    QTimer::singleShot(0, &main, [&main] { main.outsideChanged(); });

    instance.listen([&main] { main.bringForward(); });

    // Log-off and shut-down save without asking. The session may still go
    // on (a checkpoint, a log-off cancelled elsewhere): the program ends only
    // when the application quits.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &main,
        [&main](QSessionManager &) { main.shutdown().saveForSession(); });
    QObject::connect(
        &app, &QCoreApplication::aboutToQuit, &main, [&main] { main.shutdown().quitting(); });
    if (hooks.firstShown)
        QObject::connect(
            &main, &MainWindow::firstShown, &main, [&main, &hooks] { hooks.firstShown(main); });

    // Start-up is complete: from here on the timer ticks.
    main.startTicking();

    // The main window comes up active; the first activation enables its commands.
    main.show();
    main.raise();
    main.activateWindow();
    const int code = app.exec();
    // The windows go before the main window that refers to them.
    main.attachWindows({});
    return code;
}

} // namespace brevix
