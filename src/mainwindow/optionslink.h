#pragma once

#include "options/optionsdialog.h"

namespace brevix
{

class MainWindow;

// What the options dialog's OK and defaults change in the main window: the
// tabs, the toolbar menu's check marks, Always on Top and the sheet shown.
class OptionsLink : public OptionsHost
{
public:
    OptionsLink(MainWindow &window, const NotePad &notePad)
        : m_window(window)
        , m_np(notePad)
    {
    }

    // The tab strip's "Show NotePad Properties" asks for the second page.
    void requestNotePadPage() { m_notePadPage = true; }

    bool takeNotePadPageRequest() override;
    void applyTabs(bool rebuilt) override;
    void applyToolBarFlags() override;
    void applyAlwaysOnTop(bool on) override;
    void showCurrentSheet() override;

private:
    MainWindow &m_window;
    const NotePad &m_np;
    bool m_notePadPage = false;
};

} // namespace brevix
