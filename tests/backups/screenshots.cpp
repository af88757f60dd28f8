// Not a test: draws the restore dialog in both views into PNG files.
//   restore_screenshots <dir> [--framed]
// --framed takes them from the screen with the window manager's frame, e.g.
//   xvfb-run -a sh -c 'twm & sleep 3; restore_screenshots docs --framed'
#include "backups/restoredialog.h"
#include "ring.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRadioButton>

using namespace brevix;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const bool framed = app.arguments().contains(QStringLiteral("--framed"));

    test::Ring ring;
    ring.np.sheets[0].caption = QStringLiteral("To Do");
    ring.np.sheets[1].caption = QStringLiteral("Phone");
    ring.np.sheets[1].text = QStringLiteral("Anna 555-0142\r\nGarage 555-0199\r\n");
    ring.save(9, QDateTime(QDate(2024, 6, 14), QTime(17, 42, 5)));
    RestoreDialog dialog(ring.np, ring.store, ring.prompter, ring.beeper);

    const auto save = [&](const QString &name) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < (framed ? 700 : 100))
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!framed) {
            dialog.grab().save(out.filePath(name));
            return;
        }
        QProcess::execute(QStringLiteral("import"),
            { QStringLiteral("-frame"), QStringLiteral("-window"), QString::number(dialog.winId()),
                out.filePath(name) });
    };
    dialog.show();
    dialog.activateWindow();
    save(QStringLiteral("screenshot-restore-list.png"));
    dialog.findChild<QRadioButton *>(QStringLiteral("optFile"))->setChecked(true);
    save(QStringLiteral("screenshot-restore-file.png"));
    return 0;
}
