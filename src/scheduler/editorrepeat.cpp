/*
 * Sums up the selected alarms into the values the repeat dialog starts with, and writes the
 * dialog's answer back to one alarm, where a marker for differing values ("****" or -1) leaves
 * that field as it was.
 */
#include "editorrepeat.h"

#include <algorithm>

namespace brevix
{

EditorRepeat EditorRepeatFor(const AlarmList &selected)
{
    EditorRepeat r;
    bool first = true;
    int count = 0;
    for (const Alarm &alarm : selected) {
        const Alarm::Day day = alarm.day();
        const bool dayOfMonth = day.dayOfMonth() > 0;
        const bool orderedWeekday = day.kind == Alarm::Day::Kind::Weekday && alarm.order();
        if (!alarm.year() || !alarm.month() || !alarm.hour() || !alarm.minute()
            || !(dayOfMonth || orderedWeekday))
            r.exactTime = false;
        if (!dayOfMonth)
            r.monthsOnly = true;

        const int c = alarm.repeatCount();
        const int u = int(alarm.repeatUnit());
        if (first) {
            count = c;
            r.unit = u;
            first = false;
        } else {
            // Counts of 5, 5 and 7 end as -1, which becomes "****" below.
            if (c != count)
                count = -1;
            if (u != r.unit)
                r.unit = -1;
        }
    }
    r.countText = count < 0 ? DifferingCounts : QString::number(count);
    // A unit beyond the dialog's items cannot be shown, so it is treated like differing units and
    // survives OK unless another is chosen.
    if (r.unit > 6)
        r.unit = -1;
    return r;
}

bool ApplyEditorRepeat(Alarm &alarm, const QString &countText, int unit)
{
    const Alarm before = alarm;
    if (unit >= 0 && unit <= 6)
        alarm.setRepeatUnit(Alarm::Unit(unit));
    if (countText != DifferingCounts)
        alarm.setRepeatCount(std::min(NumericValue(countText), 9999));
    return !(alarm == before);
}

} // namespace brevix
