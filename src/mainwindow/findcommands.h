#pragma once

#include "mainwindow/commandstates.h"
#include "texttools/findwindow.h"

#include <QObject>

class QWidget;

namespace brevix
{

class Menus;
class Sheets;
struct NotePad;

// The main window's side of finding: the Find & Replace toggle (mnuFindItem,
// cmdFind) that shows and hides the find window, Find Next from the menus,
// and the current sheet as the find window sees it.
class FindCommands : public QObject, public FindHost
{
    Q_OBJECT
public:
    // window shows the hourglass while a search runs.
    FindCommands(NotePad &notePad, Sheets &sheets, Menus &menus, QWidget &window);

    void setWindow(FindWindow *window);
    bool hasWindow() const { return m_window != nullptr; }
    // The toggle is on: cmdFind pressed, mnuFindItem checked.
    bool isOpen() const { return m_open; }
    // Whether the toggle is on and Find Next has something to look for, as
    // the find window says.
    void addFacts(CommandFacts &facts) const;

    void toggle();
    // mnuNextItem (F3) and mnuPNextItem, also while the window is hidden.
    void findNext();
    // The current box's selection may have changed.
    void selectionChanged();
    // The main window hides into the tray or comes back: the window follows
    // while the toggle is on.
    void followMainWindow(bool shown);
    void notePadReplaced();

    // FindHost
    int selectionStart() const override;
    QString selectedText() const override;
    void setSelection(int start, int length) override;
    void replaceSelection(const QString &text) override;
    void showSheetText() override;
    void showTab(int sheet) override;
    void focusBox() override;
    void markModified() override;
    void disableUndo() override;
    void setNextItem(const QString &caption, bool enabled) override;
    void setBusy(bool busy) override;
    void findToggleOff() override;
    bool sheetTouched() const override;
    void setSheetTouched(bool touched) override;

private:
    void setOpen(bool open);

    NotePad &m_np;
    Sheets &m_sheets;
    Menus &m_menus;
    QWidget &m_mainWindow;
    FindWindow *m_window = nullptr;
    bool m_open = false;
    bool m_nextEnabled = false;
    bool m_toggling = false; // FindBusy: the toolbar button must not re-enter the toggle
};

} // namespace brevix
