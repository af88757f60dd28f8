#include "optionslink.h"

#include "mainwindow/mainwindow.h"
#include "mainwindow/menus.h"
#include "mainwindow/sheets.h"

#include <utility>

namespace brevix
{

bool OptionsLink::takeNotePadPageRequest()
{
    return std::exchange(m_notePadPage, false);
}

void OptionsLink::applyTabs(bool rebuilt)
{
    if (rebuilt)
        m_window.sheets().replaceTabs();
    else
        m_window.sheets().rebuildTabs();
}

void OptionsLink::applyToolBarFlags()
{
    // The toolbar menu's check marks show the flags.
    m_window.menus().refresh(CommandEvent::Refresh);
}

void OptionsLink::applyAlwaysOnTop(bool on)
{
    m_window.setAlwaysOnTop(on);
}

void OptionsLink::showCurrentSheet()
{
    // The box of the current sheet's (perhaps new) scroll bar setting takes
    // its text, so that selecting the tab's sheet keeps it.
    m_window.sheets().selectSheet();
}

} // namespace brevix
