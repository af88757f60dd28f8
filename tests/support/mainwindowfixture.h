#pragma once

// One main window with its dialogs, fakes for the outside world and a
// NotePad stored in a folder of its own: what the main window's tests share.
#include "fakes.h"

#include "help/aboutbox.h"
#include "help/helpviewer.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/sheets.h"
#include "mainwindow/shutdown.h"
#include "notepad/storage.h"
#include "options/optionsdialog.h"
#include "scheduler/alarmwindow.h"
#include "scheduler/repeatdialog.h"
#include "texttools/summationwindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace brevix::test
{

// Font and colour dialogs that answer as the test says.
struct FakeLookDialogs : LookDialogs {
    std::optional<Colour> chooseColour(QWidget *, Colour, const QString &) override
    {
        return std::exchange(colour, std::nullopt);
    }
    std::optional<FontChoice> chooseFont(QWidget *, const FontChoice &, const QString &) override
    {
        return std::exchange(font, std::nullopt);
    }
    std::optional<Colour> colour;
    std::optional<FontChoice> font;
};

struct MainWindowFixture {
    // The window reads `windowClipboard` where one is given, the fake otherwise.
    explicit MainWindowFixture(
        const QString &commandLine = {}, Clipboard *windowClipboard = nullptr)
        : repeat(screen, beeper)
        , alarm(repeat, screen)
        , about(clipboard)
        , summation(screen)
        , window({ np, prompter, clock, windowClipboard ? *windowClipboard : clipboard, shell,
                     beeper, screen },
              { &repeat, &about, &alarm, &summation, &help }, commandLine)
        , store(np, prompter, clock, screen, &window)
        , options(np, store, prompter, beeper, looks)
    {
        window.attachWindows({ &repeat, &about, &alarm, &summation, &help, &options });
        window.setStore(&store);
        window.shutdown().endProgram = [this] { ++ended; };
        store.setProgramDir(dir.path());
        store.applyDefaults(true);
        np.session.modified = false;
    }

    // The loaded NotePad shown as the first activation shows it.
    void start()
    {
        np.session.justLoaded = true;
        window.notePadReplaced();
        window.show();
        window.activationRefresh();
    }

    QAction *item(const char *name) const
    {
        return window.findChild<QAction *>(QLatin1String(name));
    }
    SheetBox *box() const { return window.sheets().currentBox(); }
    bool saved() const { return QFile::exists(store.notePadPath()); }

    QTemporaryDir dir;
    NotePad np;
    FakePrompter prompter;
    FakeClock clock;
    FakeClipboard clipboard;
    FakeShell shell;
    FakeBeeper beeper;
    FakeScreen screen;
    RepeatDialog repeat;
    AlarmWindow alarm;
    AboutBox about;
    SummationWindow summation;
    HelpViewer help;
    MainWindow window;
    NotePadStore store;
    FakeLookDialogs looks;
    OptionsDialog options;
    int ended = 0; // the program's ends
};

// Runs fn once w is the modal window on top; modal windows are shown from
// inside the call under test.
inline void WhenModal(QWidget *w, const std::function<void()> &fn)
{
    auto *poll = new QTimer(w);
    QObject::connect(poll, &QTimer::timeout, w, [w, fn, poll] {
        if (QApplication::activeModalWidget() != w)
            return;
        poll->stop();
        poll->deleteLater();
        fn();
    });
    poll->start(10);
}

} // namespace brevix::test
