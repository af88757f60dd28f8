/*
 * Fills the repeat dialog from the selected lines and writes its answer back to one line at a
 * time. Both ways DifferingCounts stands for counts that disagree: it is shown on opening and, if
 * left in place, keeps each line's own count.
 */
#include "editorrepeat.h"

#include "alarmline.h"

#include <algorithm>

namespace brevix
{

using namespace alarmline;

EditorRepeat EditorRepeatFor(const QStringList &selected)
{
    EditorRepeat r;
    bool first = true;
    int count = 0;
    for (const QString &line : selected) {
        const bool dayOfMonth = DayOfMonth(line) > 0;
        const bool orderedWeekday
            = WeekdayNumber(line) > 0 && Field(line, 30, 4) != QLatin1String("    ");
        if (YearIsAll(line) || MonthIsAll(line) || HourIsAll(line) || MinuteIsAll(line)
            || !(dayOfMonth || orderedWeekday))
            r.exactTime = false;
        if (!dayOfMonth)
            r.monthsOnly = true;

        const int c = RepeatCount(line);
        const int u = RepeatUnitValue(line);
        if (first) {
            count = c;
            r.unit = u;
            first = false;
        } else {
            if (c != count)
                count = -1;
            if (u != r.unit)
                r.unit = -1;
        }
    }
    r.countText = count < 0 ? DifferingCounts : QString::number(count);
    // A unit the dialog has no entry for is shown as no choice, just as differing units are.
    if (r.unit > 6)
        r.unit = -1;
    return r;
}

bool ApplyEditorRepeat(QString &line, const QString &countText, int unit)
{
    const QString before = line;
    // Read before any writer fills a short line.
    const QString oldCount = Field(line, 77, 4);
    // The 0 written here is only a filler: the count is put over it below, from the typed text or
    // from oldCount.
    if (unit >= 0 && unit <= 6)
        SetRepeat(line, 0, unit == 0 ? QLatin1Char('N') : QChar(u'0' + unit));
    else if (line.size() < FixedLength)
        line += QString(FixedLength - line.size(), QLatin1Char(' '));
    // A larger count is capped at 9999 to fit the four characters, and 5 is written as "0005".
    const QString count = countText == DifferingCounts
        ? oldCount
        : QStringLiteral("%1").arg(
            std::min(NumericValue(countText), 9999), 4, 10, QLatin1Char('0'));
    line.replace(76, 4, count);
    return line != before;
}

} // namespace brevix
