// Reads a NotePad file, then lets its alarm lines ring: the alarm check and
// ring run with fakes at a few moments, some rings asking for a repeat. After
// ringing, the NotePad must still be written and read back whole: a ring that
// damaged a line would make the next save unreadable.
#include "notepad/notepadfile.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "scheduler/alarmcheck.h"
#include "scheduler/datekeys.h"

#include <cstdint>
#include <cstdlib>

using namespace brevix;

namespace
{

class FuzzClock : public Clock
{
public:
    QDateTime now() const override { return t; }
    QDateTime t;
};

class FuzzPrompter : public Prompter
{
public:
    Answer ask(const Message &m) override { return m.defaultButton; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

class FuzzScreen : public Screen
{
public:
    QSize sizePixels() const override { return { 1024, 768 }; }
    double twipsPerPixelX() const override { return 15; }
    double twipsPerPixelY() const override { return 15; }
};

// Answers every other alarm window with a repeat, and keeps the idle flag.
class FuzzEffects : public AlarmEffects
{
public:
    bool isIdle() const override { return idle; }
    void setIdle(bool value) override { idle = value; }
    bool startFile(const QString &, QString &) override { return (++calls % 3) != 0; }
    void bringMainWindowForward() override { }
    void showTab(int sheet) override
    {
        if (sheet < 1 || sheet > MaxSheets)
            std::abort();
    }
    void resetRepeatChoice() override { }
    void beep() override { }
    RepeatChoice showAlarmWindow(const AlarmWindowRequest &) override
    {
        ++windows;
        if (windows % 2)
            return {};
        return { 1 + windows % 6, QString::number(windows % 20) };
    }
    void rebuildTrayIcon() override { }
    void saveNotePad() override { }

    bool idle = true;
    int calls = 0;
    int windows = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    NotePad np;
    if (!ReadNotePad(np, QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size))).ok)
        return 0;

    FuzzClock clock;
    FuzzPrompter prompter;
    FuzzScreen screen;
    FuzzEffects effects;
    AlarmTimer timer(np, clock, prompter, screen, effects);

    // The file's own LastCheck first, then a day's catch-up at three moments
    // (a leap day, a year's first minute after a leap year, the key's last day).
    const QDateTime moments[] = { QDateTime(QDate(2024, 6, 15), QTime(9, 0)),
        QDateTime(QDate(2024, 2, 29), QTime(23, 59)), QDateTime(QDate(2025, 1, 1), QTime(0, 0)),
        QDateTime(QDate(9999, 12, 31), QTime(12, 0)) };
    bool first = true;
    for (const QDateTime &m : moments) {
        if (!first)
            np.lastCheck = MinuteKey(m) - KeyUnitsPerDay;
        first = false;
        for (int minute = 0; minute < 3; ++minute) {
            clock.t = m.addSecs(60 * minute);
            timer.tick();
            if (!effects.idle)
                std::abort();
        }
    }

    for (const QStringList &list : np.alarms.columns)
        if (list.size() > MaxAlarmLines)
            std::abort();
    const QByteArray written = SerializeNotePad(np, QStringLiteral("/fuzz"));
    NotePad again;
    if (!ReadNotePad(again, written).ok)
        std::abort();
    return 0;
}
