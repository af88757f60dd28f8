#include "earlykeys.h"

#include "mainwindow/menus.h"
#include "mainwindow/sheetbox.h"
#include "mainwindow/sheets.h"

#include <QAction>
#include <QCoreApplication>

#include <utility>

namespace brevix
{

EarlyKeys::EarlyKeys(const NotePad &notePad, const Menus &menus, Sheets &sheets)
    : m_np(notePad)
    , m_menus(menus)
    , m_sheets(sheets)
{
}

bool EarlyKeys::keep(const QKeyEvent &key)
{
    // A menu item's key that its item could not take then stays unused, as
    // before; plain Delete, the box's key as much as the item's, waits too.
    if (!m_np.session.justLoaded || (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const bool control = key.modifiers() & Qt::ControlModifier;
    switch (key.key()) {
    case Qt::Key_Delete:
        if (control && m_menus.isItemKey(&key))
            return false;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (m_menus.isItemKey(&key))
            return false;
        break;
    default:
        if (control || key.text().isEmpty() || !key.text().at(0).isPrint())
            return false;
        break;
    }
    m_keys.emplace_back(key.clone());
    return true;
}

void EarlyKeys::handOver()
{
    SheetBox *box = m_sheets.currentBox();
    if (m_keys.empty() || m_np.session.justLoaded || !box->isVisible())
        return;
    // Taken out first: a key may run a command that runs the event loop.
    const std::vector<std::unique_ptr<QKeyEvent>> keys = std::exchange(m_keys, {});
    for (const std::unique_ptr<QKeyEvent> &key : keys) {
        // As if typed into the box: a menu item that owns the key (Delete)
        // takes it first.
        if (QAction *item = m_menus.shortcutItem(key.get()))
            item->trigger();
        else
            QCoreApplication::sendEvent(m_sheets.currentBox(), key.get());
    }
}

} // namespace brevix
