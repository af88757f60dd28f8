#pragma once

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/notifier.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/shell.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <functional>

namespace brevix::test
{

class FakeClock : public Clock
{
public:
    explicit FakeClock(QDateTime t = QDateTime(QDate(2024, 6, 15), QTime(14, 30)))
        : m_now(t)
    {
    }
    QDateTime now() const override
    {
        ++localReads;
        return m_now;
    }
    qint64 epochMinute() const override { return m_now.toSecsSinceEpoch() / 60; }
    void set(const QDateTime &t) { m_now = t; }
    void advanceMinutes(int m) { m_now = m_now.addSecs(60 * m); }
    mutable int localReads = 0; // calls of now()

private:
    QDateTime m_now;
};

// Records every box and answers from a queue; without a queued answer a box
// answers with its default button, an input box with its default text.
class FakePrompter : public Prompter
{
public:
    Answer ask(const Message &message) override
    {
        messages.append(message);
        if (whileShown)
            whileShown();
        if (answers.empty())
            return message.defaultButton;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> input(
        const QString &prompt, const QString &caption, const QString &defaultText) override
    {
        inputs.append({ prompt, caption });
        if (inputAnswers.empty())
            return defaultText;
        // A swap, not a copy: GCC 12 wrongly warns that a copied optional QString may be unset.
        std::optional<QString> a;
        a.swap(inputAnswers.front());
        inputAnswers.pop_front();
        return a;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Message &m : messages)
            out << m.text;
        return out;
    }

    QList<Message> messages;
    std::deque<Answer> answers;
    std::function<void()> whileShown; // runs as if the box stood open
    QList<QPair<QString, QString>> inputs;
    std::deque<std::optional<QString>> inputAnswers;
};

class FakeClipboard : public Clipboard
{
public:
    QString text() const override
    {
        ++reads;
        return content;
    }
    void setText(const QString &t) override
    {
        content = t;
        secret = false;
        if (tellsChanges)
            emit changed();
    }
    bool isSecret() const override { return secret; }
    bool reportsChanges() const override { return tellsChanges; }
    bool collectsUnfocused() const override { return !focusOnly; }
    QString content;
    bool secret = false;
    bool tellsChanges = false; // like the X server's clipboard; otherwise read to see
    bool focusOnly = false; // only the focused program is given the clipboard
    mutable int reads = 0; // calls of text()
};

class FakeShell : public Shell
{
public:
    bool open(const QString &path, QString &why) override
    {
        opened << path;
        if (!result)
            why = failure;
        return result;
    }
    QStringList opened;
    bool result = true;
    QString failure;
};

class FakeBeeper : public Beeper
{
public:
    void sound(BeepKind kind) override
    {
        ++beeps;
        kinds.append(kind);
    }
    int beeps = 0;
    QList<BeepKind> kinds;
};

// Records the notices and lets the test answer them as the desktop would.
class FakeNotifier : public Notifier
{
public:
    void notify(const QString &summary, const QString &body) override
    {
        notices << QStringList { summary, body };
        up = true;
    }
    void withdraw() override
    {
        if (up)
            ++withdrawn;
        up = false;
    }
    void answer(NoticeAnswer a) { answered(a); }
    QList<QStringList> notices;
    int withdrawn = 0;
    bool up = false;
};

class FakeScreen : public Screen
{
public:
    QSize sizePixels() const override { return size; }
    double twipsPerPixelX() const override { return twips; }
    double twipsPerPixelY() const override { return twips; }
    QRect availablePixels() const override
    {
        return available.isEmpty() ? Screen::availablePixels() : available;
    }
    QList<QRect> screensPixels() const override
    {
        return screens.isEmpty() ? Screen::screensPixels() : screens;
    }
    QSize size { 1920, 1080 };
    QRect available; // empty: the whole screen
    QList<QRect> screens; // empty: the primary screen alone
    double twips = 15;
};

} // namespace brevix::test
