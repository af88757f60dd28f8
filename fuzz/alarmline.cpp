// Feeds arbitrary alarm lines, at an arbitrary present moment, to every reader,
// to MatchKey, OrderMatchesDate, AdvanceByRepeat and LastMinutePassed, and to the writers that
// rebuild the tail. The first six bytes choose the moment; the rest is the line.
#include "scheduler/alarmline.h"
#include "platform/prompter.h"
#include "scheduler/alarmcheck.h"
#include "scheduler/datekeys.h"
#include "scheduler/recurrence.h"
#include "scheduler/ringing.h"

#include <cstdint>
#include <cstdlib>

using namespace brevix;
using namespace brevix::alarmline;

namespace
{

class QuietPrompter : public Prompter
{
public:
    Answer ask(const brevix::Message &m) override
    {
        if (m.text != QLatin1String("The Current Alarm Can NOT Be Repeated."))
            std::abort();
        return Answer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 6)
        return 0;
    // Years 1990 to 10013, so that the ends of the key's range are reached.
    const int year = 1990 + (data[0] | (data[1] << 8)) % 8024;
    const QDate date = QDate(year, 1, 1).addDays(data[2] + 256 * (data[3] % 2));
    const QDateTime now(date, QTime(data[4] % 24, data[5] % 60));
    QString line = QString::fromUtf8(reinterpret_cast<const char *>(data) + 6, qsizetype(size - 6));

    QuietPrompter prompter;
    const std::int64_t key = MatchKey(line, now);
    (void)key;
    (void)OrderMatchesDate(Order(line), now.date());
    (void)LastMinutePassed(line, now);
    (void)HourText(line);
    (void)Counter(line);
    (void)StartFile(line);
    (void)alarmline::Message(line);
    NotePad np;
    (void)RingTextsFor(line, np);

    const QString before = line;
    switch (AdvanceByRepeat(line, now, prompter)) {
    case AdvanceResult::NoRepeat:
    case AdvanceResult::Failed:
        check(line == before);
        break;
    case AdvanceResult::Moved:
        // Only the date and time fields move; the line never grows or shrinks.
        check(line.size() == before.size());
        check(line.left(8) == before.left(8) && line.mid(44) == before.mid(44));
        // A moved line lies ahead of now, so it can still ring.
        check(!LastMinutePassed(line, now));
        break;
    }

    // A delayed line made from this one is always a well-formed stored line.
    if (before.size() >= FixedLength
        && before.size() == FixedLength + StartLength(before) + MessageLength(before)) {
        const auto delayed
            = MakeDelayedLine(before, { 1 + data[4] % 6, QStringLiteral("5") }, now, prompter);
        if (delayed) {
            check(delayed->startsWith(QLatin1String("Delayed")));
            check(delayed->size() == before.size());
        }
    }

    QString rebuilt = before;
    SetMessage(rebuilt, alarmline::Message(before) + alarmline::Message(before));
    SetStartFile(rebuilt, StartFile(before));
    check(rebuilt.size() == FixedLength + StartLength(rebuilt) + MessageLength(rebuilt));
    check(StartLength(rebuilt) <= MaxTailText && MessageLength(rebuilt) <= MaxTailText);
    return 0;
}
