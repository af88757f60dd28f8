#include "optionslink.h"

#include "mainwindow/mainwindow.h"
#include "mainwindow/menus.h"
#include "mainwindow/sheets.h"

#include <QAction>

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
    m_window.menus().prepareToolBarMenu();
}

void OptionsLink::applyAlwaysOnTop(bool on)
{
    // The command flips the mark and applies it to every window.
    m_window.menus().item(Command::AlwaysOnTop)->setChecked(!on);
    m_window.toggleAlwaysOnTop();
}

void OptionsLink::showCurrentSheet()
{
    // The box of the current sheet's (perhaps new) scroll bar setting takes
    // its text, so that selecting the tab's sheet keeps it.
    m_window.sheets().selectSheet();
}

} // namespace brevix
