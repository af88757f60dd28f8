/*
 * Shows a warning through ask(), dropping the answer: OK is the sole button.
 */
#include "prompter.h"

namespace brevix
{

void Prompter::warn(const QString &text)
{
    ask({ text, WarningCaption, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok });
}

} // namespace brevix
