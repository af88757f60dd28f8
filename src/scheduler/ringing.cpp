/*
 * Works out what a ringing alarm shows and what becomes of it afterwards, from the alarm line and
 * without touching a window itself. Layout, texts and captions serve the alarm window. For a
 * chosen repeat, MakeDelayedLine() builds a line whose time has been moved on, and
 * UpdateDelayedList() puts it into the delayed list in place of the line that rang, or at the end.
 */
#include "ringing.h"

#include "alarmline.h"
#include "recurrence.h"

#include <cmath>

namespace brevix
{

using namespace alarmline;

AlarmWindowLayout AlarmWindowLayoutFor(double fontSize, QSize screenPixels)
{
    AlarmWindowLayout l;
    l.boxHeight = int(std::floor(7 * fontSize));
    if (l.boxHeight < 30)
        l.boxHeight = 30;
    // The screen limit comes after the minimum and so wins on a small screen.
    if (l.boxHeight > screenPixels.height() - 152)
        l.boxHeight = screenPixels.height() - 152;
    l.windowHeight = l.boxHeight + 88;
    l.boxWidth = int(std::floor(40 * fontSize));
    if (l.boxWidth < 128)
        l.boxWidth = 128;
    if (l.boxWidth > screenPixels.width() - 99)
        l.boxWidth = screenPixels.width() - 99;
    l.windowWidth = l.boxWidth + 79;
    // Two 81-pixel buttons 7 pixels apart, centred.
    l.buttonTop = l.boxHeight + 27;
    // 84.5 is half of 81 + 7 + 81. A font size of 12 on a large screen gives a box 480 wide, a
    // window of 559, OK at 195 and Repeat at 283.
    l.okLeft = int(std::floor(l.windowWidth / 2.0 - 84.5));
    l.repeatLeft = l.okLeft + 88;
    return l;
}

RingTexts RingTextsFor(const QString &line, const NotePad &notePad)
{
    RingTexts t;
    const QString file = StartFile(line);
    if (!file.isEmpty())
        t.summary = QStringLiteral("*");

    switch (Show(line)) {
    case ShowForm::Message: {
        const QString message = Message(line);
        t.summary += QLatin1Char('[') + message + QLatin1Char(']');
        // A short message stands on the second line of the box.
        t.box = !message.isEmpty() && message.size() < 72 ? QStringLiteral("\r\n") + message
                                                          : message;
        t.boxSet = true;
        break;
    }
    case ShowForm::Sheet: {
        const int n = ShowSheet(line);
        t.bringForward = true;
        const int sheets = std::min(notePad.settings.numberOfSheets, MaxSheets);
        if (n <= sheets) {
            const QString caption = notePad.sheets[size_t(n - 1)].caption;
            t.summary += QLatin1Char('(') + caption + QLatin1Char(')');
            t.box = QStringLiteral("\r\nShow Tab: ") + caption;
            t.showTab = n;
        } else {
            t.summary += QStringLiteral("[Brevix Warning!]");
            t.box = QStringLiteral("Brevix Warning!\r\nThe Alarm/Scheduler Should Show a Tab (N.")
                + QString::number(n) + QStringLiteral(") that Does NOT Exist Any Longer.");
        }
        t.boxSet = true;
        break;
    }
    case ShowForm::Nothing:
        break;
    case ShowForm::Other:
        // A damaged Show field: the window comes up, with nothing but the file.
        t.boxSet = true;
        break;
    }

    t.showsWindow = Show(line) != ShowForm::Nothing;
    // Comes after the switch, which assigns box afresh; a damaged Show field thus ends up with the
    // file line alone.
    if (t.showsWindow && !file.isEmpty())
        t.box += QStringLiteral("\r\nStart: ") + file;
    return t;
}

QString AlarmWindowCaption(const QString &line)
{
    return IsDelayed(line) ? QStringLiteral("Brevix Repeated Alarm!")
                           : QStringLiteral("Brevix Alarm!");
}

QString RepeatDialogCaption(const QString &summary)
{
    // 61 characters and three dots make 64, so a shortened text is no longer than the longest one
    // that passes uncut.
    const QString s = summary.size() > 64 ? summary.left(61) + QStringLiteral("...") : summary;
    return QStringLiteral("Brevix Alarm! - Repeat ") + s;
}

bool RepeatEnabled(int delayedCount)
{
    return delayedCount + 1 < MaxAlarmLines;
}

std::optional<QString> MakeDelayedLine(
    const QString &rungLine, const RepeatChoice &choice, const QDateTime &now, Prompter &prompter)
{
    if (choice.unit < 1 || choice.unit > 6)
        return std::nullopt;
    // Padding makes sure that the columns addressed below exist even in a line that is too short.
    QString rung = rungLine;
    if (rung.size() < FixedLength)
        rung += QString(FixedLength - rung.size(), QLatin1Char(' '));
    QString line = NewLineHead(now) + rung.mid(45);
    const int count = std::min(NumericValue(choice.count), 9999);
    // The repeat has to stand in the line before AdvanceByRepeat() moves it: "5" and minutes
    // become 00051. Afterwards the field is reset to 0000N, so the delayed line carries no repeat
    // of its own.
    line.replace(
        76, 5, QStringLiteral("%1%2").arg(count, 4, 10, QLatin1Char('0')).arg(choice.unit));
    if (AdvanceByRepeat(line, now, prompter) != AdvanceResult::Moved)
        return std::nullopt;
    line.replace(76, 5, QStringLiteral("0000N"));
    BlankCounter(line);
    MakeDelayed(line);
    return line;
}

void UpdateDelayedList(
    QStringList &delayed, const QString &rungLine, const std::optional<QString> &newDelayed)
{
    // Replacing or removing never lengthens the list, so the limit is tested only for the append
    // below.
    if (IsDelayed(rungLine)) {
        const qsizetype i = delayed.lastIndexOf(rungLine);
        if (i >= 0) {
            if (newDelayed)
                delayed[i] = *newDelayed;
            else
                delayed.removeAt(i);
            return;
        }
        // The rung row has gone meanwhile: keep the user's repeat all the same.
    }
    if (newDelayed && delayed.size() < MaxAlarmLines)
        delayed.append(*newDelayed);
}

QString NoticeBody(
    const QString &boxText, const std::optional<QDateTime> &lateDue, const QLocale &locale)
{
    // Trimming drops the empty first line that RingTextsFor() puts before a short message.
    QString body = QString(boxText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
    if (lateDue) {
        if (!body.isEmpty())
            body += u'\n';
        body += DueAtText(*lateDue, locale);
    }
    return body;
}

QString DueAtText(const QDateTime &due, const QLocale &locale)
{
    // Passing both texts to one arg() call fills the markers in a single pass, so a percent sign
    // in the first text is not taken for a marker.
    return QStringLiteral("Due at %1, %2")
        .arg(locale.toString(due.time(), QLocale::ShortFormat),
            locale.toString(due.date(), QStringLiteral("dddd d MMMM yyyy")));
}

} // namespace brevix
