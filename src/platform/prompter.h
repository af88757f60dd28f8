#pragma once

#include <QPoint>
#include <QString>

#include <optional>

namespace brevix
{

enum class MessageIcon { None, Information, Warning, Question, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    Answer defaultButton = Answer::Ok;
    bool operator==(const Message &) const = default;
};

// Message boxes and the one-line input box; the core never shows a box itself.
class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual Answer ask(const Message &message) = 0;
    // Empty optional when the user cancels.
    // The same box with its top-left corner at a screen point (pixels); a
    // prompter that cannot place it shows it where it would anyway.
    virtual std::optional<QString> inputAt(
        const QString &prompt, const QString &caption, const QString &defaultText, QPoint topLeft)
    {
        Q_UNUSED(topLeft)
        return input(prompt, caption, defaultText);
    }
    virtual std::optional<QString> input(
        const QString &prompt, const QString &caption, const QString &defaultText)
        = 0;

    // The common warning box: warning icon, OK, "Brevix Warning!".
    void warn(const QString &text);
};

inline const QString WarningCaption = QStringLiteral("Brevix Warning!");

} // namespace brevix
