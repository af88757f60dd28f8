// Reads a NotePad file, then lets its alarms ring: the alarm check and ring
// run with fakes at a few moments, some rings asking for a repeat. Every alarm
// read is the line the file holds, byte for byte; after ringing, the NotePad
// must still be written and read back whole: a ring that damaged a line would
// make the next save unreadable.
#include "notepad/notepadfile.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "scheduler/alarmcheck.h"
#include "scheduler/datekeys.h"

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
    bool startFile(const QString &, QString &why) override
    {
        why = QStringLiteral("no such file");
        return (++calls % 3) != 0;
    }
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

// The alarm lines of a file the reader took, as they stand in it.
QList<QByteArrayView> storedLines(QByteArrayView file, qsizetype count)
{
    QList<QByteArrayView> lines;
    const qsizetype key = file.indexOf(QByteArrayView("\r\nNumberOfAlarms="));
    check(key >= 0);
    qsizetype pos = key + 2;
    TakeCrLfLine(file, pos);
    while (lines.size() < count)
        lines << TakeCrLfLine(file, pos);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView file(reinterpret_cast<const char *>(data), qsizetype(size));
    NotePad np;
    if (!ReadNotePad(np, file).ok)
        return 0;

    // Parsed at the border, and the same line still.
    const AlarmList read = np.alarms.ordinary() + np.alarms.delayed();
    const QList<QByteArrayView> stored = storedLines(file, read.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        const QString &line = read[i].line();
        check(line.toUtf8() == stored[i] || line == DecodeWindows1252(stored[i]));
        check(Alarm::fromLine(line) == read[i]);
    }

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

    for (const AlarmList &list : np.alarms.columns)
        if (list.size() > MaxAlarmLines)
            std::abort();
    const QByteArray written = SerializeNotePad(np, QStringLiteral("/fuzz"));
    NotePad again;
    check(ReadNotePad(again, written).ok);
    // What was written is read back as the same alarms, and written the same.
    check(again.alarms == np.alarms);
    check(SerializeNotePad(again, QStringLiteral("/fuzz")) == written);
    return 0;
}
