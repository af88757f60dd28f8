#pragma once

#include "notepad/notepad.h"

#include <QDateTime>
#include <QLocale>
#include <QSize>
#include <QString>

#include <optional>

namespace brevix
{

class Prompter;

// The repeat dialog's choice as the alarm window leaves it: unit index 0
// "(Never)", 1 minutes .. 6 years (the RepeatUnit digit), and the count text
// of txtDelay.
struct RepeatChoice {
    int unit = 0;
    QString count;
    bool operator==(const RepeatChoice &) const = default;
};

// Sizes and places of the alarm window, in pixels.
struct AlarmWindowLayout {
    int boxWidth = 0;
    int boxHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    int buttonTop = 0; // cmdOK and cmdRepeat
    int okLeft = 0;
    int repeatLeft = 0;
    bool operator==(const AlarmWindowLayout &) const = default;
};
AlarmWindowLayout AlarmWindowLayoutFor(double fontSize, QSize screenPixels);

// What a ringing alarm shows, worked out from the alarm and the sheets.
struct RingTexts {
    QString summary; // "*" for a started file, then "[message]", "(caption)" or "[Brevix Warning!]"
    QString box; // txtMessaggio, including the "Start: " line
    bool boxSet = false; // false for a "Nothing" line: the box keeps its text
    int showTab = 0; // 1-based sheet to bring up, 0 for none
    bool bringForward = false; // Show is a sheet reference, existing or not
    bool showsWindow = false; // every form but "Nothing"
};
RingTexts RingTextsFor(const Alarm &alarm, const NotePad &notePad);

// The desktop notification's text beside the alarm window: the window's text
// and, for a late ring, when the alarm was due.
QString NoticeBody(
    const QString &boxText, const std::optional<QDateTime> &lateDue, const QLocale &locale);
// "Due at 09:00, Tuesday 22 December 2026": the locale's short time, and its
// names of the day and month.
QString DueAtText(const QDateTime &due, const QLocale &locale);

// "Brevix Alarm!" or, for a delayed alarm, "Brevix Repeated Alarm!".
QString AlarmWindowCaption(const Alarm &alarm);
// "Brevix Alarm! - Repeat " + the summary, cut to 61 characters + "..." past 64.
QString RepeatDialogCaption(const QString &summary);
// cmdRepeat: a delayed line can still be added.
bool RepeatEnabled(int delayedCount);

// The delayed alarm for a repeat chosen in the alarm window at now: the rung
// alarm made again for the present minute, moved by AdvanceByRepeat; nothing
// when no repeat is chosen or AdvanceByRepeat refused it (it has then warned).
std::optional<Alarm> MakeDelayedAlarm(
    const Alarm &rung, const RepeatChoice &choice, const QDateTime &now, Prompter &prompter);

// The delayed list after a ring: a rung delayed alarm's last equal row is
// removed, or replaced by the new delayed alarm; an ordinary alarm's new
// delayed alarm is appended.
void UpdateDelayedList(
    AlarmList &delayed, const Alarm &rung, const std::optional<Alarm> &newDelayed);

} // namespace brevix
