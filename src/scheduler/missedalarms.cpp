/*
 * Works out which active alarms came due between the last check and now without ringing, and words
 * the list for the user. FindMissedAlarms turns the last check's key back into a date, then walks
 * the days of the gap for each alarm and asks a helper for the first due minute on that day. One
 * hit per alarm is kept; the hits are sorted by time, and those beyond the list's limit are only
 * counted. MissedAlarmsText builds its message from that result.
 */
#include "missedalarms.h"

#include "alarmcheck.h"
#include "datekeys.h"
#include "notepad/minutekey.h"
#include "ringing.h"

#include <algorithm>

namespace brevix
{

namespace
{

constexpr int ListedAtMost = 20;
constexpr int DaysLookedAt = 366;

// The first minute of day d within [start, end] at which the alarm's pattern,
// resolved on d, falls due; invalid when there is none.
QDateTime FirstDueOnDay(
    const Alarm &alarm, const QDate &d, const QDateTime &start, const QDateTime &end)
{
    if (!OrderMatchesDate(alarm.order(), d))
        return {};
    // The date the pattern gives does not depend on the time of day.
    if (DueMoment(alarm, QDateTime(d, QTime(12, 0))).date() != d)
        return {};
    // Only the first and last day of the gap are cut short; the days between run from 00:00 to
    // 23:59.
    const QTime from = start.date() == d ? start.time() : QTime(0, 0);
    const QTime to = end.date() == d ? end.time() : QTime(23, 59);
    int hour = -1;
    int minute = -1;
    const bool anyHour = !alarm.hour();
    const bool anyMinute = !alarm.minute();
    if (anyHour && anyMinute) {
        hour = from.hour();
        minute = from.minute();
    } else if (anyHour) {
        minute = *alarm.minute();
        // With minute 30 and a window from 10:45 the hour becomes 11; from 23:45 it becomes 24,
        // which the range check below turns away.
        hour = minute >= from.minute() ? from.hour() : from.hour() + 1;
    } else if (anyMinute) {
        hour = *alarm.hour();
        if (hour < from.hour())
            return {};
        minute = hour == from.hour() ? from.minute() : 0;
    } else {
        hour = *alarm.hour();
        minute = *alarm.minute();
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return {};
    const QTime t(hour, minute);
    // Whole minutes are compared, so the seconds in start or end cannot shut out a minute at the
    // edge.
    if (t < QTime(from.hour(), from.minute()) || t > QTime(to.hour(), to.minute()))
        return {};
    return QDateTime(d, t);
}

} // namespace

QDateTime MomentOfKey(std::int64_t key)
{
    // Year bases carry fractions of a day: the year is the one whose base
    // leaves a whole day of that year and a minute of the day.
    const int estimate = 1997 + int(FloorDiv(key, 365 * KeyUnitsPerDay + 2425));
    // The estimate can miss by a year near a year's edge, so its neighbours are tried as well,
    // within 1997 to 9999.
    for (int y = std::max(1997, estimate - 2); y <= std::min(9999, estimate + 2); ++y) {
        const std::int64_t rest = key - YearBase(y);
        const std::int64_t dayOfYear = FloorDiv(rest, KeyUnitsPerDay);
        const std::int64_t minute = rest - dayOfYear * KeyUnitsPerDay;
        // Day 1 is 1 January, hence one less in addDays: day 32 gives 1 February.
        if (dayOfYear >= 1 && dayOfYear <= QDate(y, 1, 1).daysInYear()
            && minute < std::int64_t(24) * 60)
            return QDateTime(
                QDate(y, 1, 1).addDays(dayOfYear - 1), QTime(int(minute / 60), int(minute % 60)));
    }
    return {};
}

MissedAlarms FindMissedAlarms(const AlarmList &ordinary, const AlarmList &delayed,
    std::int64_t lastCheck, const QDateTime &now)
{
    MissedAlarms result;
    const std::int64_t key = MinuteKey(now);
    const QDateTime last = MomentOfKey(lastCheck);
    if (key <= lastCheck || !last.isValid())
        return result;
    // The minute of the last check has had its turn, so the search begins one minute later.
    const QDateTime start = last.addSecs(60);
    // A long gap is cut here, which also bounds the day loop below.
    const QDate firstDay = std::max(start.date(), now.date().addDays(-DaysLookedAt));

    QList<MissedAlarm> all;
    for (const AlarmList *list : { &ordinary, &delayed }) {
        for (const Alarm &alarm : *list) {
            // What the late rule rings now is not missed.
            if (!alarm.isActive() || IsDue(alarm, now, lastCheck, key))
                continue;
            for (QDate d = firstDay; d <= now.date(); d = d.addDays(1)) {
                const QDateTime due = FirstDueOnDay(alarm, d, start, now);
                if (due.isValid() && MinuteKey(due) > lastCheck) {
                    all.append({ alarm, due });
                    // A daily alarm missed for a week is listed once, with its earliest day.
                    break;
                }
            }
        }
    }
    // The stable sort leaves alarms of the same minute in list order, ordinary ones before delayed
    // ones.
    std::stable_sort(all.begin(), all.end(),
        [](const MissedAlarm &a, const MissedAlarm &b) { return a.due < b.due; });
    // Of 23 missed alarms 20 are listed and more becomes 3.
    result.listed = all.mid(0, ListedAtMost);
    result.more = int(all.size() - result.listed.size());
    return result;
}

QString MissedAlarmsText(const MissedAlarms &missed, const QLocale &locale)
{
    QString text = QStringLiteral("These Alarms Were Due While Brevix Was NOT Checking, and Did "
                                  "NOT Ring:\r\n");
    for (const MissedAlarm &m : missed.listed) {
        QString what = m.alarm.message();
        if (what.isEmpty())
            what = m.alarm.startFile();
        if (what.isEmpty())
            what = m.alarm.line().left(45).trimmed();
        text += QStringLiteral("\r\n%1: %2").arg(DueAtText(m.due, locale), what);
    }
    if (missed.more > 0)
        text += QStringLiteral("\r\n\r\n... and %1 More.").arg(missed.more);
    return text;
}

} // namespace brevix
