#pragma once

#include <QString>

namespace brevix
{

class Clipboard;
class Prompter;

// "On this desktop Brevix can only collect texts copied while its window is active."
QString FocusOnlyHistoryText();

// Where the desktop gives its clipboard only to the focused program, the
// user is told so once, the first time the history is turned on.
class FocusOnlyNotice
{
public:
    // After the history settings changed: tabBefore and tabAfter are the
    // history sheet (Tab) before and after, 0 for none.
    void historyChanged(
        int tabBefore, int tabAfter, const Clipboard &clipboard, Prompter &prompter);
    bool said() const { return m_said; }

private:
    bool m_said = false;
};

} // namespace brevix
