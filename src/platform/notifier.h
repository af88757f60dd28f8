#pragma once

#include <QString>

#include <functional>

namespace brevix
{

// How the user answered a desktop notification.
enum class NoticeAnswer {
    Ok, // its OK action
    Repeat, // its Repeat... action
    Dismissed, // closed without an action
};

// The desktop's notifications: one notice at a time, shown beside a window
// and never instead of it. Every call returns at once; where the desktop has
// no notification service nothing is shown and nothing is answered.
class Notifier
{
public:
    virtual ~Notifier() = default;
    // Shows a notice with the actions OK and Repeat..., replacing the last one.
    virtual void notify(const QString &summary, const QString &body) = 0;
    // Withdraws the last notice if it is still up.
    virtual void withdraw() = 0;

    void setAnswerHandler(std::function<void(NoticeAnswer)> handler)
    {
        m_onAnswer = std::move(handler);
    }

protected:
    void answered(NoticeAnswer answer)
    {
        if (m_onAnswer)
            m_onAnswer(answer);
    }

private:
    std::function<void(NoticeAnswer)> m_onAnswer;
};

} // namespace brevix
