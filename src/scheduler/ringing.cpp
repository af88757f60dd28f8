/*
 * Works out the sizes and texts for a ringing alarm and turns a chosen repeat into a delayed
 * alarm, in free functions that keep no state between calls. RingTextsFor yields the box text that
 * NoticeBody can take and the summary that RepeatDialogCaption shortens. For a repeat, the result
 * of MakeDelayedAlarm, empty or not, goes with the rung alarm to UpdateDelayedList, which changes
 * the caller's list in place.
 */
#include "ringing.h"

#include "recurrence.h"

#include <cmath>

namespace brevix
{

AlarmWindowLayout AlarmWindowLayoutFor(double fontSize, QSize screenPixels)
{
    AlarmWindowLayout l;
    l.boxHeight = int(std::floor(7 * fontSize));
    if (l.boxHeight < 30)
        l.boxHeight = 30;
    // The screen limit comes after the minimum, so on a small screen it wins; the window stays at
    // least 64 pixels lower than the screen.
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
    // The buttons and their gap take 81 + 7 + 81 = 169 pixels, half of which is 84.5. Font size 8
    // on a large screen gives a box 320 wide and a window 399 wide, so OK starts at 115 and Repeat
    // at 203, with 115 pixels left over on the right.
    l.okLeft = int(std::floor(l.windowWidth / 2.0 - 84.5));
    l.repeatLeft = l.okLeft + 88;
    return l;
}

RingTexts RingTextsFor(const Alarm &alarm, const NotePad &notePad)
{
    RingTexts t;
    const QString file = alarm.startFile();
    if (!file.isEmpty())
        t.summary = QStringLiteral("*");

    switch (alarm.shows()) {
    case Alarm::Shows::Message: {
        const QString message = alarm.message();
        t.summary += QLatin1Char('[') + message + QLatin1Char(']');
        // A short message stands on the second line of the box.
        t.box = !message.isEmpty() && message.size() < 72 ? QStringLiteral("\r\n") + message
                                                          : message;
        t.boxSet = true;
        break;
    }
    case Alarm::Shows::Sheet: {
        const int n = alarm.sheet();
        t.bringForward = true;
        const int sheets = std::min(notePad.settings.numberOfSheets, MaxSheets);
        // Sheet numbers count from 1. With three sheets in use, a reference to sheet 5 gets the
        // warning text and showTab stays 0, though bringForward is already set.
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
    case Alarm::Shows::Nothing:
        break;
    case Alarm::Shows::Unreadable:
        // A damaged Show field: the window comes up, with nothing but the file.
        t.boxSet = true;
        break;
    }

    t.showsWindow = alarm.shows() != Alarm::Shows::Nothing;
    if (t.showsWindow && !file.isEmpty())
        t.box += QStringLiteral("\r\nStart: ") + file;
    return t;
}

QString AlarmWindowCaption(const Alarm &alarm)
{
    return alarm.isDelayed() ? QStringLiteral("Brevix Repeated Alarm!")
                             : QStringLiteral("Brevix Alarm!");
}

QString RepeatDialogCaption(const QString &summary)
{
    // 61 characters plus the three dots make 64, so a shortened summary is no longer than the
    // longest uncut one.
    const QString s = summary.size() > 64 ? summary.left(61) + QStringLiteral("...") : summary;
    return QStringLiteral("Brevix Alarm! - Repeat ") + s;
}

bool RepeatEnabled(int delayedCount)
{
    return delayedCount + 1 < MaxAlarmLines;
}

std::optional<Alarm> MakeDelayedAlarm(
    const Alarm &rung, const RepeatChoice &choice, const QDateTime &now, Prompter &prompter)
{
    // Turns away both "(Never)", 0, and the -1 of a list with no item chosen.
    if (choice.unit < 1 || choice.unit > 6)
        return std::nullopt;
    // What it shows, starts and says stay; it is made for the present minute.
    Alarm a = rung;
    a.setYear(now.date().year());
    a.setMonth(now.date().month());
    a.setDay(Alarm::Day::ofMonth(now.date().day()));
    a.setOrder(std::nullopt);
    a.setHour(now.time().hour());
    a.setMinute(now.time().minute());
    // The repeat is set only to tell AdvanceByRepeat how far to move the alarm; once moved, it is
    // cleared again so that the delayed alarm carries no repeat of its own.
    a.setRepeat(NumericValue(choice.count), Alarm::Unit(choice.unit));
    if (AdvanceByRepeat(a, now, prompter) != AdvanceResult::Moved)
        return std::nullopt;
    a.setRepeat(0, Alarm::Unit::None);
    a.setCounter(std::nullopt);
    a.setStatus(Alarm::Status::Delayed);
    return a;
}

void UpdateDelayedList(
    AlarmList &delayed, const Alarm &rung, const std::optional<Alarm> &newDelayed)
{
    if (rung.isDelayed()) {
        // Rows are matched by equality, so of several equal ones the last is taken. Replacing it
        // leaves the list's length alone and needs no check against MaxAlarmLines, unlike the
        // append below.
        const qsizetype i = delayed.lastIndexOf(rung);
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
    // Trimming also drops the empty first line that RingTextsFor puts before a short message:
    // "\r\nTea" becomes "Tea", and a late ring adds its due time on the next line.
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
    // Both texts go into one arg() call, so a percent sign in the first is not taken for a place
    // marker.
    return QStringLiteral("Due at %1, %2")
        .arg(locale.toString(due.time(), QLocale::ShortFormat),
            locale.toString(due.date(), QStringLiteral("dddd d MMMM yyyy")));
}

} // namespace brevix
