// Feeds the alarm editor's rules a typed text and an alarm line: the year a
// typed text stands for, the items an alarm's fields show, the check of OK
// and the update of sheet references. The first three bytes choose the
// present year and the number of sheets; then a typed text up to the first
// newline; the rest is the line.
#include "scheduler/editorfields.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace brevix;

namespace
{
// A failed property says which before it ends the run.
#define check(ok)                                                                                  \
    do {                                                                                           \
        if (!(ok)) {                                                                               \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #ok);                          \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

bool inRange(int index, int count)
{
    return index >= -1 && index < count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int year = 1 + (data[0] | (data[1] << 8)) % 9999;
    const int sheets = data[2] % 65;
    const QString rest
        = QString::fromUtf8(reinterpret_cast<const char *>(data) + 3, qsizetype(size - 3));
    const qsizetype cut = rest.indexOf(QLatin1Char('\n'));
    const QString typed = cut < 0 ? rest : rest.left(cut);
    const Alarm alarm = Alarm::fromLine(cut < 0 ? QString() : rest.mid(cut + 1));

    // Whatever is typed, the year field gets exactly four characters.
    const QString field = YearFieldFor(typed, year);
    check(field.size() == 4);
    Alarm written = alarm;
    written.setYearText(field);
    check(written.yearText() == field);
    // Written, or already so.
    check(written.line().mid(8, 4) == field || written == alarm);

    check(inRange(MonthIndexOf(alarm.month()), 13));
    check(inRange(DayIndexOf(alarm.day()), 39));
    check(inRange(OrderIndexOf(alarm.order()), 11));
    check(inRange(HourIndexOf(alarm.hour()), 25));
    check(inRange(MinuteIndexOf(alarm.minute()), 61));
    check(inRange(ShowIndexOf(alarm, sheets + 2), sheets + 2));
    // What an item writes is what the alarm then shows.
    for (int i = 0; i < 39; ++i) {
        Alarm a = alarm;
        a.setDay(DayOf(i));
        check(DayIndexOf(a.day()) == i);
    }

    const QDateTime now(QDate(year < 1000 ? 2024 : year, 6, 15), QTime(14, 30));
    (void)EditedLineFault(alarm, now);

    // Sheet references keep the line's length and point only at sheets in use.
    QStringList captions;
    for (int n = 1; n <= sheets; ++n)
        captions << QStringLiteral("Sheet %1").arg(n);
    AlarmTable table;
    table.ordinary() = { alarm };
    BringLinesUpToDate(table, captions);
    const Alarm updated = table.ordinary()[0];
    const qsizetype length = alarm.line().size();
    check(updated.line().size() == length
        || updated.line().size() == std::max<qsizetype>(length, Alarm::FixedLength));
    if (updated.shows() == Alarm::Shows::Sheet)
        check(updated.sheet() <= sheets);
    return 0;
}
