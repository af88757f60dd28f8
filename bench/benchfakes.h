#pragma once

// The outside world as the benchmarks need it: no one to answer, a fixed
// moment, one full-HD screen at 96 dots per inch, no sound.

#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/shell.h"

#include <QDateTime>

#include <cstdio>

namespace benchtool
{

// Every message takes its default answer; with echo, it is printed, since a
// message in a timed run means something went wrong.
class NoPrompter : public brevix::Prompter
{
public:
    explicit NoPrompter(bool echo = false)
        : m_echo(echo)
    {
    }
    brevix::Answer ask(const brevix::Message &m) override
    {
        if (m_echo)
            std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return m.defaultButton;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &d) override
    {
        return d;
    }

private:
    bool m_echo;
};

class FixedClock : public brevix::Clock
{
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 2), QTime(9, 41)); }
};

class NoBeeper : public brevix::Beeper
{
public:
    void sound(brevix::BeepKind) override { }
};

class FixedScreen : public brevix::Screen
{
public:
    QSize sizePixels() const override { return { 1920, 1080 }; }
    double twipsPerPixelX() const override { return 15; }
    double twipsPerPixelY() const override { return 15; }
};

} // namespace benchtool
