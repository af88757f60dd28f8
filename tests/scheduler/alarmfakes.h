/*
 * Stands in for the program around a ring and writes down what the ring does to it.
 * FakeAlarmEffects logs its calls as short words, and LoggingPrompter puts the prompter's messages
 * into a list it is given; when that is the same list, a test can compare the order across both.
 */
#pragma once

#include "scheduler/alarmcheck.h"

#include "fakes.h"

#include <QStringList>

#include <functional>

namespace brevix::test
{

// Records every effect of a ring, in order, in one log shared with the
// prompter, and answers the alarm window as the test says.
class FakeAlarmEffects : public AlarmEffects
{
public:
    bool isIdle() const override { return idle; }
    void setIdle(bool value) override
    {
        idle = value;
        log << (value ? QStringLiteral("idle") : QStringLiteral("busy"));
    }
    void processEvents() override { log << QStringLiteral("events"); }
    bool startFile(const QString &path, QString &why) override
    {
        log << QStringLiteral("start ") + path;
        why = startFailure;
        return startResult;
    }
    void bringMainWindowForward() override { log << QStringLiteral("forward"); }
    void showTab(int sheet) override { log << QStringLiteral("tab %1").arg(sheet); }
    void resetRepeatChoice() override { log << QStringLiteral("reset"); }
    void beep() override { log << QStringLiteral("beep"); }
    RepeatChoice showAlarmWindow(const AlarmWindowRequest &request) override
    {
        log << QStringLiteral("window");
        windows.append(request);
        // Runs before the answer is taken, so a test can move the clock or tick again while the
        // window counts as open.
        if (whileWindowOpen)
            whileWindowOpen();
        // With no answer queued the window returns a default RepeatChoice, which the tests use as
        // a plain OK without a repeat.
        if (answers.empty())
            return {};
        const RepeatChoice c = answers.front();
        answers.pop_front();
        return c;
    }
    void rebuildTrayIcon() override
    {
        ++trayRebuilds;
        log << QStringLiteral("tray");
    }
    void saveNotePad() override { log << QStringLiteral("save"); }

    // Effects of rings only: the processEvents of every tick left out.
    QStringList ringLog() const
    {
        QStringList out;
        bool inRing = false;
        for (const QString &e : log) {
            // The flag goes up before the "busy" entry is tested and down after the "idle" entry
            // is, so "events" is kept between the two and dropped elsewhere.
            if (e == QLatin1String("busy"))
                inRing = true;
            if (inRing || e != QLatin1String("events"))
                out << e;
            if (e == QLatin1String("idle"))
                inRing = false;
        }
        return out;
    }

    bool idle = true;
    bool startResult = true;
    QString startFailure;
    QStringList log;
    QList<AlarmWindowRequest> windows;
    std::deque<RepeatChoice> answers;
    std::function<void()> whileWindowOpen;
    int trayRebuilds = 0;
};

class LoggingPrompter : public FakePrompter
{
public:
    explicit LoggingPrompter(QStringList &log)
        : m_log(log)
    {
    }
    Answer ask(const Message &message) override
    {
        // Logged as "warn" whatever kind of message it is, and before the answer is looked up.
        m_log << QStringLiteral("warn ") + message.text;
        return FakePrompter::ask(message);
    }

private:
    // Borrowed: the list must outlive the prompter.
    QStringList &m_log;
};

} // namespace brevix::test
