// Loads the NotePad of a folder, changes it, and saves it, dying without any
// clean-up at save step N (1-based); N = 0 saves to the end. With "link",
// the save goes as on a file system that cannot swap two files.
// Usage: notepad_savechild DIR N [link]
#include "fakes.h"
#include "notepad/storage.h"

#include <QCoreApplication>

#include <cstdlib>
#include <unistd.h>

using namespace brevix;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4)
        return 2;
    const int dieAt = std::atoi(argv[2]);
    NotePad np;
    test::FakePrompter prompter;
    test::FakeClock clock;
    test::FakeScreen screen;
    NotePadStore store(np, prompter, clock, screen);
    store.setProgramDir(QString::fromLocal8Bit(argv[1]));
    QString path = store.notePadPath();
    if (store.loadNotePad(path) != LoadOutcome::Loaded)
        return 3;
    np.sheets[0].setText(QStringLiteral("the new version\r\n").repeated(50000));
    store.withoutExchange = argc == 4;
    int step = 0;
    store.saveStepHook = [&] {
        if (++step == dieAt)
            _exit(9);
    };
    store.saveNotePad();
    return np.session.saveSucceeded ? 0 : 4;
}
