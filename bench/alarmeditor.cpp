// The alarm editor with full lists: opening on 2,001 + 2,001 lines, and one
// year typed into all 2,001 selected lines, each against filling a plain
// QListWidget with the same lines in the same run.
//   bench_alarmeditor [--shot file.png]   also draws the editor with a mixed selection
#include "scheduler/alarmeditor.h"
#include "benchfakes.h"
#include "benchtool.h"
#include "notepad/notepad.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "scheduler/repeatdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace brevix;
using namespace benchtool;

namespace
{

class BenchScreen : public Screen
{
public:
    QSize sizePixels() const override { return { 1920, 1080 }; }
    // A twip is 1/1440 inch, so 15 twips to a pixel make this a screen of 96 dots per inch.
    double twipsPerPixelX() const override { return 15; }
    double twipsPerPixelY() const override { return 15; }
};

// Alarms of every kind: years, months, weekdays with orders, messages and files.
AlarmList Alarms(bool delayed)
{
    AlarmList alarms;
    const QDateTime base(QDate(2026, 3, 2), QTime(9, 41));
    for (int i = 0; i < MaxAlarmLines; ++i) {
        // Steps of 3,917 minutes (2 days, 17 hours and 17 minutes) change day, hour and minute
        // from line to line and carry the last alarms into 2041.
        Alarm a = Alarm::newAt(base.addSecs(qint64(i) * 3917 * 60));
        if (i % 3 == 1)
            a.setStatus(Alarm::Status::OnThenOff);
        if (!delayed && i % 5 == 2)
            a.setStatus(Alarm::Status::Off);
        if (!delayed && i % 7 == 3) {
            a.setDay(Alarm::Day::weekday(i % 7 + 1));
            const int order = i % 10 + 1;
            // Orders run from 1 to 5 and from -1 to -5: i = 3 gives 4 and stays, i = 17 gives 8
            // and becomes -3.
            a.setOrder(order > 5 ? 5 - order : order);
        }
        a.setMessage(QStringLiteral("Reminder number %1 for the week").arg(i));
        if (i % 4 == 0)
            a.setStartFile(QStringLiteral("/home/user/notes/plan-%1.txt").arg(i));
        // Comes after the i % 3 case above, so Delayed replaces the OnThenOff set there.
        if (delayed) {
            a.setStatus(Alarm::Status::Delayed);
            a.setCounter(std::nullopt);
        } else {
            a.setCounter(i * 7);
            if (i % 6 == 0)
                a.setRepeat(i % 30 + 1, Alarm::Unit(1 + i % 6));
        }
        alarms << a;
    }
    return alarms;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    NotePad np;
    // This count, the captions and the loop bound below have to agree, since captions is indexed
    // up to the last sheet.
    np.settings.numberOfSheets = 7;
    const QStringList captions = { QStringLiteral("Notes"), QStringLiteral("Work"),
        QStringLiteral("Home"), QStringLiteral("Ideas"), QStringLiteral("Shopping"),
        QStringLiteral("Travel"), QStringLiteral("Diary") };
    for (int n = 0; n < 7; ++n)
        np.sheets[size_t(n)].caption = captions[n];
    np.alarms.ordinary() = Alarms(false);
    np.alarms.delayed() = Alarms(true);
    np.session.appDir = QDir::currentPath() + QLatin1Char('/');

    NoPrompter prompter;
    FixedClock clock;
    NoBeeper beeper;
    BenchScreen screen;
    RepeatDialog repeat(screen, beeper);
    AlarmEditor editor(np, prompter, clock, repeat);

    const int shot = app.arguments().indexOf(QStringLiteral("--shot"));
    // Index 0 is the program itself and -1 means no such option; the second test makes sure a file
    // name follows.
    if (shot > 0 && shot + 1 < argc) {
        editor.show();
        QApplication::processEvents();
        editor.selectRows({ 2, 3, 5, 6 }, 2);
        QApplication::processEvents();
        editor.grab().save(app.arguments()[shot + 1]);
        return 0;
    }

    // The texts are made before the clock starts, so the floor is the widget's work alone.
    QStringList plain;
    for (const Alarm &a : np.alarms.ordinary())
        plain << a.line();
    const auto fillPlain = [&] {
        QListWidget w;
        w.setFont(QFont(QStringLiteral("Courier New"), 9));
        w.addItems(plain);
        benchtool::ShowExposed(w);
    };
    const double plainFill = benchtool::Median(5, fillPlain);

    // One editor serves all the runs. Without the hide, the next ShowExposed would find it already
    // exposed and measure next to nothing.
    const double open = benchtool::Median(5, [&] {
        benchtool::ShowExposed(editor);
        editor.hide();
    });
    // The editor fills two lists and the floor only one, so a ratio of 2.0 allows one plain fill
    // for each.
    benchtool::Report(
        "open on 2,001 + 2,001 lines", open, "QListWidget fill, 2,001", plainFill, 2.0);

    // The last timed run left the editor hidden.
    editor.show();
    QApplication::processEvents();
    editor.findChild<QAbstractButton *>(QStringLiteral("cmdASelect"))->click();
    auto *year = editor.findChild<QLineEdit *>(QStringLiteral("txtAnno"));
    // Each run types another year, 2030 to 2034, because QLineEdit signals no change when it is
    // given the text it already holds.
    int y = 2030;
    const double change = benchtool::Median(5, [&] {
        year->setText(QString::number(y++));
        // Inside the timed part, so that repaints and other queued work count too.
        QApplication::processEvents();
    });
    benchtool::Report(
        "year of 2,001 selected lines", change, "QListWidget fill, 2,001", plainFill, 3.0);
    // Guards against a fast figure from an edit that lost its selection or year; it only prints,
    // and the exit status stays 0.
    if (editor.selectedRows().size() != MaxAlarmLines
        || !editor.shownAlarms().first().yearText().startsWith(QStringLiteral("20")))
        std::printf("unexpected: selection or year lost\n");
    return 0;
}
