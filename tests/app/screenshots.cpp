// Draws the windows of this folder into PNG files:
//   windows_screenshots <dir> <data dir> [--framed]
// --framed takes them from the screen with the window manager's frame, e.g.
//   xvfb-run -a sh -c 'twm & sleep 3; windows_screenshots docs data --framed'
// At a larger desktop font, set as a user does through the platform theme:
//   XDG_CONFIG_HOME=cfg QT_QPA_PLATFORMTHEME=kde KDE_SESSION_VERSION=5 xvfb-run -a ...
// with cfg/kdeglobals holding "[General]" and "font=DejaVu Sans,13,-1,5,50,0,0,0,0,0".
#include "fakes.h"
#include "help/aboutbox.h"
#include "help/helpviewer.h"
#include "notepad/storage.h"
#include "options/optionsdialog.h"
#include "platform/qtplatform.h"
#include "scheduler/alarmeditor.h"
#include "scheduler/alarmwindow.h"
#include "scheduler/repeatdialog.h"
#include "texttools/printdialog.h"
#include "texttools/statisticswindow.h"
#include "texttools/summationwindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

using namespace brevix;

// Sets up one window after another with sample content and hands each to save. Each window is
// declared after the stores, dialogs and fakes it is built on, so at the end it is destroyed
// before them; keep that order when adding one.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The two folders are read by position, so --framed has to come after both. QApplication has
    // by now taken its own options out of argv.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const QString data = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("data");
    QtScreen screen;
    test::FakeBeeper beeper;
    test::FakeClipboard clip;
    const bool framed = app.arguments().contains(QStringLiteral("--framed"));
    // Runs the event loop for 700 ms instead of sleeping, so the window goes on painting while the
    // window manager puts its frame on.
    const auto settle = [] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 700)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    // Shows the window and takes its picture. Without --framed the widget paints itself into the
    // picture, so no frame is in it. With it, ImageMagick's import reads the window from the X
    // server by its id; execute blocks until import ends, so the painting has to be finished
    // before the call.
    const auto save = [&](QWidget *w, const QString &name) {
        w->show();
        QApplication::processEvents();
        if (!framed) {
            w->grab().save(out.filePath(name));
            return;
        }
        settle();
        QProcess::execute(QStringLiteral("import"),
            { QStringLiteral("-frame"), QStringLiteral("-window"), QString::number(w->winId()),
                out.filePath(name) });
    };

    RepeatDialog repeat(screen, beeper);
    AlarmWindow alarm(repeat, screen);
    AlarmWindowRequest r;
    r.caption = QStringLiteral("Brevix Alarm!");
    r.text = QStringLiteral(
        "\r\nCall the dentist about Thursday's appointment\r\nStart: C:\\Notes\\dentist.txt");
    r.repeatCaption
        = QStringLiteral("Brevix Alarm! - Repeat *[Call the dentist about Thursday's appointment]");
    // The layout is worked out from the request's own font size and the screen's size, so a change
    // of style belongs above this line.
    r.layout = AlarmWindowLayoutFor(r.style.fontSize, screen.sizePixels());
    alarm.prepare(r);
    save(&alarm, QStringLiteral("alarm.png"));
    repeat.setUnit(RepeatMinutes);
    repeat.setCountText(QStringLiteral("5"));
    save(&repeat, QStringLiteral("repeat.png"));
    repeat.hide();
    alarm.hide();

    AboutBox about(clip);
    // Without a readable ReadMe.txt in the data folder the About box is still drawn, just without
    // that text set.
    QFile readMe(data + QStringLiteral("/ReadMe.txt"));
    if (readMe.open(QIODevice::ReadOnly))
        about.setReadMeText(QString::fromUtf8(readMe.readAll()));
    about.show();
    QApplication::processEvents();
    // The tooltip over the e-mail address, after a click copied it.
    auto *mail = about.findChild<QLabel *>(QStringLiteral("lblEMail"));
    // No click is sent: the address is put on the fake clipboard directly, then a mouse move with
    // no button held is delivered to the label, as would follow a real click.
    clip.setText(mail->text());
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 8), mail->mapToGlobal(QPointF(20, 8)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mail, &move);
    save(&about, QStringLiteral("about.png"));

    SummationWindow sum(screen);
    // The results are finished strings, so nothing is added up here and the picture does not
    // depend on any sheet.
    sum.setResults({ QStringLiteral("2"), QStringLiteral("Numbers Found in the Selected Columns."),
        QStringLiteral("1,234.5"), QStringLiteral("  617.25"), QStringLiteral("  383.25²") });
    save(&sum, QStringLiteral("summation.png"));

    // The options dialog on each of its pages, over a NotePad of a few sheets.
    QTemporaryDir notePadDir;
    NotePad np;
    test::FakePrompter prompter;
    test::FakeClock clock;
    NotePadStore store(np, prompter, clock, screen);
    // The store works in a temporary folder, removed when main ends. The sample captions and looks
    // are written after the defaults, which could otherwise replace them.
    store.setProgramDir(notePadDir.path());
    store.applyDefaults(true);
    np.sheets[0].caption = QStringLiteral("Memo");
    np.sheets[1].caption = QStringLiteral("Work");
    np.sheets[1].look.fontName = QStringLiteral("Liberation Serif");
    np.sheets[1].look.fontSize = 12;
    // Stored as 0x00BBGGRR: red 255, green 255, blue 224, a pale yellow.
    np.sheets[1].look.backColor = 0xE0FFFF;
    np.sheets[2].caption = QStringLiteral("Shopping list");
    // Sheets count from 0, so this is Work, the one with its own font and colour.
    np.currentSheet = 1;
    np.clipHistory.tab = 3;
    QtLookDialogs looks;
    OptionsDialog options(np, store, prompter, beeper, looks);
    options.show();
    // One dialog serves for all three pictures; only the tab changes between them. Page 0 is saved
    // as options-1.png, page 2 as options-3.png.
    for (int page = 0; page < 3; ++page) {
        options.findChild<QTabBar *>(QStringLiteral("tabOptions"))->setCurrentIndex(page);
        save(&options, QStringLiteral("options-%1.png").arg(page + 1));
    }
    options.hide();

    // The alarm editor with two alarms, the first selected: the last Sunday of
    // the month at 08:30, and a one-time alarm switched off.
    Alarm lastSunday = Alarm::newAt(QDateTime(QDate(2026, 12, 27), QTime(8, 30)));
    // Weekday 1 is Sunday and order -1 the last one. The start date is itself the last Sunday of
    // its month, so date and rule agree.
    lastSunday.setDay(Alarm::Day::weekday(1));
    lastSunday.setOrder(-1);
    lastSunday.setMessage(QStringLiteral("Dentist at nine"));
    Alarm switchedOff = Alarm::newAt(QDateTime(QDate(2026, 12, 31), QTime(19, 0)));
    switchedOff.setStatus(Alarm::Status::Off);
    switchedOff.setMessage(QStringLiteral("Party at Anna's"));
    // Replaces the whole list, before the editor is made over the same NotePad.
    np.alarms.ordinary() = { lastSunday, switchedOff };
    AlarmEditor editor(np, prompter, clock, repeat);
    editor.show();
    QApplication::processEvents();
    // If the list is not found, the picture is taken with no row selected by hand.
    if (auto *list = editor.findChild<QAbstractItemView *>(QStringLiteral("lstAlarm")))
        list->setCurrentIndex(list->model()->index(0, 0));
    save(&editor, QStringLiteral("alarmeditor.png"));
    editor.hide();

    HelpViewer help;
    help.setHelpFile(data + QStringLiteral("/Brevix.hlp"));
    help.showContext(700);
    save(&help, QStringLiteral("help.png"));
    // The same help window, now on its search with the start of a word filled in, gives the second
    // picture.
    help.showSearch(QStringLiteral("ala"));
    save(&help, QStringLiteral("help-index.png"));

    // A NotePad of four sheets, saved into a folder of its own.
    NotePad notes;
    // Has to match the four captions below, which the loop copies by index.
    notes.settings.numberOfSheets = 4;
    const QString captions[] = { QStringLiteral("Memo List"), QStringLiteral("Phone Numbers"),
        QStringLiteral("Shopping"), QStringLiteral("Ideas") };
    for (int i = 0; i < 4; ++i)
        notes.sheets[size_t(i)].caption = captions[i];
    notes.sheets[0].setText(QStringLiteral("Call the dentist\r\nBook the train to Lyon\r\n"));
    notes.sheets[1].setText(QStringLiteral("Anna 555 0101\r\nMarc 555 0102\r\nPostal office"));
    notes.sheets[3].setText(QStringLiteral("A notes manager in the tray"));
    // Phone Numbers, the sheet holding the line that the print dialog is later given as its
    // selection. Shopping keeps no text of its own.
    notes.currentSheet = 1;
    QTemporaryDir folder;
    NotePadStore notesStore(notes, prompter, clock, screen);
    notesStore.setProgramDir(folder.path());
    // Written to disk before the statistics window is made from this NotePad and its store.
    notesStore.saveNotePad();
    StatisticsWindow statistics(notes, notesStore, clip);
    save(&statistics, QStringLiteral("statistics.png"));
    statistics.hide();

    QtPrinterSource printers;
    PrintDialog print(notes, printers, prompter, beeper);
    print.setSelectedText(QStringLiteral("Marc 555 0102"));
    save(&print, QStringLiteral("print.png"));
    return 0;
}
