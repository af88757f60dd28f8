/*
 * Turns a switch of the history tab from 0 to another into at most one warning per FocusOnlyNotice
 * object.
 */
#include "focusnotice.h"

#include "platform/clipboard.h"
#include "platform/prompter.h"

namespace brevix
{

QString FocusOnlyHistoryText()
{
    return QStringLiteral("On This Desktop Brevix Can Only Collect Texts Copied While Its Window "
                          "Is Active:\r\n\r\nTexts Copied in Other Programs While Brevix Is "
                          "Hidden or in the Background Are NOT Added to the History.");
}

void FocusOnlyNotice::historyChanged(
    int tabBefore, int tabAfter, const Clipboard &clipboard, Prompter &prompter)
{
    // A change from 2 to 3 returns with m_said still false, so a later 0 to 3 can warn.
    if (m_said || tabBefore != 0 || tabAfter == 0 || clipboard.collectsUnfocused())
        return;
    // Set before warn(), so a call made during it returns above.
    m_said = true;
    prompter.warn(FocusOnlyHistoryText());
}

} // namespace brevix
