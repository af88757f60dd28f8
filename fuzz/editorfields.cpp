// Feeds the alarm editor's rules a typed text and an alarm line: the year a
// typed text stands for, the items a line's fields show, the check of OK and
// the update of sheet references. The first three bytes choose the present
// year and the number of sheets; then a typed text up to the first newline;
// the rest is the line.
#include "scheduler/editorfields.h"
#include "scheduler/alarmline.h"

#include <cstdint>
#include <cstdlib>

using namespace brevix;
using namespace brevix::alarmline;

namespace
{
void check(bool ok)
{
    if (!ok)
        std::abort();
}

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
    QString line = cut < 0 ? QString() : rest.mid(cut + 1);

    // Whatever is typed, the year field gets exactly four characters.
    const QString field = YearFieldFor(typed, year);
    check(field.size() == 4);
    QString written = line;
    SetYear(written, field);
    check(Field(written, 9, 4) == field);

    check(inRange(MonthIndexOf(Field(line, 15, 9)), 13));
    check(inRange(DayIndexOf(Field(line, 25, 5)), 39));
    check(inRange(OrderIndexOf(Field(line, 30, 4)), 11));
    check(inRange(HourIndexOf(HourText(line)), 25));
    check(inRange(MinuteIndexOf(Field(line, 39, 3)), 61));
    check(inRange(ShowIndexOf(Field(line, 47, 12), sheets + 2), sheets + 2));

    const QDateTime now(QDate(year < 1000 ? 2024 : year, 6, 15), QTime(14, 30));
    (void)EditedLineFault(line, now);

    // Sheet references keep the line's length and point only at sheets in use.
    QStringList captions;
    for (int n = 1; n <= sheets; ++n)
        captions << QStringLiteral("Sheet %1").arg(n);
    AlarmTable table;
    table.ordinary() = { line };
    BringLinesUpToDate(table, captions);
    const QString updated = table.ordinary()[0];
    check(updated.size() == std::max<qsizetype>(line.size(), FixedLength));
    if (Show(updated) == ShowForm::Sheet)
        check(ShowSheet(updated) <= sheets);
    return 0;
}
