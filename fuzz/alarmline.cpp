// Feeds arbitrary alarm lines, at an arbitrary present moment, to the Alarm
// reader and its setters, to MatchKey, IsDue, AdvanceByRepeat and
// LastMinutePassed, and to the ring's texts and delayed alarm. The first six
// bytes choose the moment (and, through them, the setters' values); the rest
// is the line.
//
// Properties: any text reads back as itself; every setter writes only its
// field's positions, and what it writes reads back as the fields it left;
// setting a field to what it reads as changes nothing; a moved alarm only
// changes its date and time and lies ahead of now.
#include "notepad/alarm.h"
#include "platform/prompter.h"
#include "scheduler/alarmcheck.h"
#include "scheduler/datekeys.h"
#include "scheduler/recurrence.h"
#include "scheduler/ringing.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace brevix;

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

// A failed property says which before it ends the run.
#define check(ok)                                                                                  \
    do {                                                                                           \
        if (!(ok)) {                                                                               \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #ok);                          \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Every typed field, to compare two readings.
struct Fields {
    Alarm::Status status;
    std::optional<int> year, month, order, hour, minute, counter;
    Alarm::Day day;
    Alarm::Shows shows;
    int sheet, repeatCount;
    Alarm::Unit unit;
    QString yearText, caption, file, message;
    bool operator==(const Fields &) const = default;
};

Fields fieldsOf(const Alarm &a)
{
    return { a.status(), a.year(), a.month(), a.order(), a.hour(), a.minute(), a.counter(), a.day(),
        a.shows(), a.sheet(), a.repeatCount(), a.repeatUnit(), a.yearText(), a.sheetCaption(),
        a.startFile(), a.message() };
}

// The positions a setter may write, 1-based and inclusive; the tail setters
// rebuild everything from 71 on, and the start mark and show with it.
struct Setter {
    std::function<void(Alarm &)> set;
    int from, to;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 6)
        return 0;
    // Years 1990 to 10013, so that the ends of the key's range are reached.
    const int year = 1990 + (data[0] | (data[1] << 8)) % 8024;
    const QDate date = QDate(year, 1, 1).addDays(data[2] + 256 * (data[3] % 2));
    const QDateTime now(date, QTime(data[4] % 24, data[5] % 60));
    const QString line
        = QString::fromUtf8(reinterpret_cast<const char *>(data) + 6, qsizetype(size - 6));

    const Alarm read = Alarm::fromLine(line);
    check(read.line() == line);
    check(Alarm::fromLine(read.line()) == read);
    const Fields before = fieldsOf(read);

    QuietPrompter prompter;
    const std::int64_t key = MatchKey(read, now);
    (void)IsDue(read, now, key - 1, key);
    (void)DueMoment(read, now);
    (void)OrderMatchesDate(read.order(), now.date());
    (void)LastMinutePassed(read, now);
    NotePad np;
    (void)RingTextsFor(read, np);

    // Setting each field to what it already reads as writes nothing.
    {
        Alarm same = read;
        same.setStatus(read.status());
        same.setYear(read.year());
        same.setYearText(read.yearText());
        same.setHour(read.hour());
        same.setCounter(read.counter());
        same.setRepeatCount(read.repeatCount());
        if (read.shows() == Alarm::Shows::Sheet) {
            same.setSheet(read.sheet());
            same.setSheetCaption(read.sheetCaption());
        }
        // The texts as the file holds them: on one line (a break would be
        // written as a space), not cut inside a character at their limit.
        const auto whole = [](const QString &t) {
            return t.size() < Alarm::MaxText || !t.back().isHighSurrogate();
        };
        if (!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n'))
            && whole(read.startFile()) && whole(read.message())) {
            same.setStartFile(read.startFile());
            same.setMessage(read.message());
        }
        check(same.line() == line);
        check(fieldsOf(same) == before);
    }

    const int n = data[4] + data[5];
    const Setter setters[] = {
        { [&](Alarm &a) { a.setStatus(Alarm::Status(n % 4)); }, 1, 7 },
        { [&](Alarm &a) { a.setYear(n % 3 ? std::optional(year) : std::nullopt); }, 9, 12 },
        { [&](Alarm &a) { a.setYearText(QString::number(n)); }, 9, 12 },
        { [&](Alarm &a) { a.setMonth(n % 14); }, 15, 24 },
        { [&](Alarm &a) {
             a.setDay(n % 2 ? Alarm::Day::ofMonth(n % 33) : Alarm::Day::weekday(n % 9));
         },
            25, 29 },
        { [&](Alarm &a) { a.setOrder(n % 12 - 6); }, 30, 33 },
        { [&](Alarm &a) { a.setHour(n % 26 - 1); }, 35, 44 },
        { [&](Alarm &a) { a.setMinute(n % 62 - 1); }, 38, 41 },
        { [&](Alarm &a) { a.showNothing(); }, 47, 58 },
        { [&](Alarm &a) { a.showMessage(); }, 47, 58 },
        { [&](Alarm &a) { a.showSheet(n % 70, line.left(9)); }, 47, 58 },
        { [&](Alarm &a) { a.setSheet(n % 70); }, 47, 48 },
        { [&](Alarm &a) { a.setSheetCaption(line.right(9)); }, 51, 58 },
        { [&](Alarm &a) { a.setCounter(n * 4099, QChar(u'0' + n % 10)); }, 60, 66 },
        { [&](Alarm &a) { a.setCounter(std::nullopt); }, 60, 66 },
        { [&](Alarm &a) { a.setRepeat(n * 41, Alarm::Unit(n % 8)); }, 68, 81 },
        { [&](Alarm &a) { a.markRepeat(); }, 68, 68 },
    };
    for (const Setter &s : setters) {
        Alarm a = read;
        s.set(a);
        // The line keeps its length, filled to the fixed part when written:
        // only fixed positions change.
        check(a.line() == line
            || a.line().size() == std::max<qsizetype>(line.size(), Alarm::FixedLength));
        for (qsizetype i = 0; i < a.line().size(); ++i) {
            const QChar was = i < line.size() ? line[i] : QLatin1Char(' ');
            if (a.line()[i] != was)
                check(i + 1 >= s.from && i + 1 <= s.to);
        }
        check(fieldsOf(Alarm::fromLine(a.line())) == fieldsOf(a));
    }

    // A value a setter takes is what the alarm then reads as, whatever the line held.
    {
        Alarm a = read;
        const auto status = Alarm::Status(n % 4);
        a.setStatus(status);
        check(a.status() == status);
        a.setYear(n % 10000);
        check(a.year() == n % 10000);
        a.setMonth(1 + n % 12);
        check(a.month() == 1 + n % 12);
        const Alarm::Day day
            = n % 2 ? Alarm::Day::ofMonth(1 + n % 31) : Alarm::Day::weekday(1 + n % 7);
        a.setDay(day);
        check(a.day() == day);
        a.setOrder(n % 2 ? 1 + n % 5 : -(1 + n % 5));
        check(a.order() == (n % 2 ? 1 + n % 5 : -(1 + n % 5)));
        a.setHour(n % 24);
        check(a.hour() == n % 24);
        a.setMinute(n % 60);
        check(a.minute() == n % 60);
        a.showSheet(1 + n % 64, line);
        check(a.sheet() == 1 + n % 64);
        a.setCounter(n);
        check(a.counter() == n);
        a.setRepeat(n, Alarm::Unit(n % 7));
        check(a.repeatCount() == n && a.repeatUnit() == Alarm::Unit(n % 7));
        check(fieldsOf(Alarm::fromLine(a.line())) == fieldsOf(a));
    }

    // The texts rebuild the tail only, and keep it well-formed: each is set
    // to a text other than its own, so that it is written.
    Alarm rebuilt = read;
    rebuilt.setMessage(read.message().isEmpty() ? line + line : QString());
    rebuilt.setStartFile(read.startFile().isEmpty() ? line.left(3) + QLatin1Char('/') : QString());
    const QString &r = rebuilt.line();
    check(r.size() == Alarm::FixedLength + rebuilt.startFile().size() + rebuilt.message().size());
    check(
        rebuilt.startFile().size() <= Alarm::MaxText && rebuilt.message().size() <= Alarm::MaxText);
    check(!r.mid(Alarm::FixedLength).contains(QLatin1Char('\n'))
        && !r.mid(Alarm::FixedLength).contains(QLatin1Char('\r')));
    check(fieldsOf(Alarm::fromLine(r)) == fieldsOf(rebuilt));

    Alarm moved = read;
    switch (AdvanceByRepeat(moved, now, prompter)) {
    case AdvanceResult::NoRepeat:
    case AdvanceResult::Failed:
        check(moved == read);
        break;
    case AdvanceResult::Moved:
        // Only the date and time fields move; the line never grows or shrinks.
        check(moved.line().size() == std::max<qsizetype>(line.size(), Alarm::FixedLength));
        check(moved.line().left(8) == read.line().left(8)
            && moved.line().mid(44) == read.line().mid(44));
        // A moved alarm lies ahead of now, so it can still ring.
        check(!LastMinutePassed(moved, now));
        break;
    }

    // A delayed alarm made from this one is always a well-formed stored line.
    if (line.size() >= Alarm::FixedLength
        && line.size() == Alarm::FixedLength + read.startFile().size() + read.message().size()) {
        const auto delayed
            = MakeDelayedAlarm(read, { 1 + data[4] % 6, QStringLiteral("5") }, now, prompter);
        if (delayed) {
            check(delayed->isDelayed() && delayed->line().startsWith(QLatin1String("Delayed")));
            check(delayed->line().size() == line.size());
            check(delayed->repeatUnit() == Alarm::Unit::None && !delayed->counter());
        }
    }
    return 0;
}
