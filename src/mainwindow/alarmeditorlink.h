#pragma once

#include "mainwindow/sheets.h"
#include "notepad/storage.h"
#include "scheduler/alarmeditor.h"

namespace brevix
{

// What the alarm editor's OK and its repeat dialog change in the main
// window: the NotePad saved through the store, and the activation refresh
// held off while the repeat dialog is up.
class AlarmEditorLink : public AlarmEditorHost
{
public:
    explicit AlarmEditorLink(Sheets &sheets)
        : m_sheets(sheets)
    {
    }

    void setStore(NotePadStore *store) { m_store = store; }

    void saveNotePad() override
    {
        if (m_store)
            m_store->saveNotePad();
    }
    void setActivationSuppressed(bool suppressed) override
    {
        m_sheets.suppressActivate = suppressed;
    }

private:
    Sheets &m_sheets;
    NotePadStore *m_store = nullptr;
};

} // namespace brevix
