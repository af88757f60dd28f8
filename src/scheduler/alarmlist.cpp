/*
 * Keeps a list of alarms in case-insensitive order of their line text and turns a line into speech
 * by cutting it where the titles of the title row begin. One comparison serves both the full sort
 * and the single insertion, which needs a list that is already sorted. The two limit checks only
 * judge a count and change nothing.
 */
#include "alarmlist.h"

#include <QStringList>

#include <algorithm>

namespace brevix
{

bool AlarmLess(const Alarm &a, const Alarm &b)
{
    return QString::compare(a.line(), b.line(), Qt::CaseInsensitive) < 0;
}

void SortAlarms(AlarmList &alarms)
{
    std::stable_sort(alarms.begin(), alarms.end(), AlarmLess);
}

int InsertSorted(AlarmList &alarms, const Alarm &alarm)
{
    const auto it = std::upper_bound(alarms.begin(), alarms.end(), alarm, AlarmLess);
    const int index = int(it - alarms.begin());
    alarms.insert(index, alarm);
    return index;
}

QString SpokenLine(const QString &line)
{
    // From position 71 on the fields lie past the list's right edge.
    constexpr qsizetype VisibleLength = 70;
    QStringList parts;
    qsizetype start = 0;
    while (start < ListHeader.size()) {
        const qsizetype titleEnd = ListHeader.indexOf(QLatin1Char(' '), start);
        qsizetype next = titleEnd < 0 ? ListHeader.size() : titleEnd;
        while (next < ListHeader.size() && ListHeader[next] == QLatin1Char(' '))
            ++next;
        // The last column reaches to the end of what the list shows.
        const qsizetype end = next < ListHeader.size() ? next : VisibleLength;
        const QString title = ListHeader.mid(start, (titleEnd < 0 ? next : titleEnd) - start);
        // A field runs from its title's first character to the next title's, so "Status" takes
        // indexes 0 to 7 and "Year" starts at 8.
        const QString value = line.mid(start, end - start).simplified();
        if (!value.isEmpty())
            parts << title + QLatin1Char(' ') + value;
        start = next;
    }
    return parts.join(QStringLiteral(", "));
}

bool CanAdd(int count)
{
    return count <= 2000;
}

bool CanPasteNew(int count)
{
    return count < 2001;
}

} // namespace brevix
