#pragma once

#include "mainwindow/sheetbinding.h"
#include "notepad/notepad.h"

#include <QObject>
#include <QPoint>

#include <array>

class QWidget;

namespace brevix
{

class Beeper;
class Menus;
class NotePadStore;
class Prompter;
class SheetBox;
class TabStrip;

// The sheets behind their tabs: the tab strip, the two sheet boxes (word
// wrap and both scroll bars), which sheet shows in which box, and the
// commands on the current sheet of the tab strip's menu.
class Sheets : public QObject
{
    Q_OBJECT
public:
    Sheets(NotePad &notePad, Menus &menus, Prompter &prompter, Beeper &beeper, QWidget &parent);

    void setStore(NotePadStore *store) { m_store = store; }
    // Modified set, and shown by the Save item where there is a store.
    void markModified();

    TabStrip *tabStrip() const { return m_tabStrip; }
    SheetBox *box(int index) const { return m_boxes[size_t(index)]; }
    // The box the current sheet shows in, by its scroll bar setting.
    SheetBox *currentBox() const;
    void focusBox();

    // The tabs after the number of sheets, their captions or the tabs' font changed.
    void rebuildTabs();
    // Every tab removed and one added per sheet, the first one selected.
    void replaceTabs();
    // The current box holds the current sheet; until the first showing (and
    // after a load) it does not.
    bool boxLoaded() const { return m_binding.isBound(); }
    void forgetBox() { m_binding.unbind(); }
    // Fills the current box from the current sheet (look, text, selection)
    // and binds the two.
    void showCurrentSheet();
    // After a command replaced the current sheet's text: shows it as a
    // change of the box (the sheet is touched and the commands follow).
    void showReplacedText();
    // The change handling of the current box's text: Modified and Undo when
    // it differs from the sheet's, SheetTouched, and the commands follow.
    void textChanged();
    // The program changed the text of sheet (0-based) in part, the NotePad
    // marked modified (a clipboard entry). Where the sheet is in its box, the
    // box took the change as one edit: the change handling runs as for an
    // edit typed there, and Undo takes it back; true then.
    bool programEdited(int sheet);
    // The program changed the text of `sheet` in its box in a way no Undo may
    // take back (a secret entry taken out): the box forgets its undo level;
    // true where a box shows the sheet.
    bool programEditForgotten(int sheet);
    // The window is shown again: a sheet changed meanwhile goes into its box.
    void windowShown();
    const SheetBinding &binding() const { return m_binding; }

    // The tab strip's current tab becomes the current sheet.
    void selectSheet();
    // Tab n, 1-based.
    void showTab(int n);
    // The next (+1) or the previous (-1) tab, round from the last to the
    // first, the keyboard in its sheet as after a click on it.
    void showNeighbour(int direction);
    void shiftSheet(int direction);
    void renameTab(QPoint inputBoxAt);
    void toggleScrollBar();
    void toggleStartingTab();
    void toggleCases();
    void toggleHistory();
    void toggleHistoryBottom();

    // A press on the tab strip holds the activation refresh until its release.
    bool suppressActivate = false;
    // The user pressed a key (other than F3) or a mouse button in the current box.
    bool sheetTouched = false;

signals:
    // Undo took the program's last edit back out of its box (out), or put it
    // in again.
    void programEditUndone(bool out);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onBoxChanged(SheetBox *box);

    NotePad &m_np;
    Menus &m_menus;
    Prompter &m_prompter;
    Beeper &m_beeper;
    NotePadStore *m_store = nullptr;
    TabStrip *m_tabStrip = nullptr;
    std::array<SheetBox *, 2> m_boxes {};
    SheetBinding m_binding;
    // The box and undo level of the program's last edit there, and whether
    // Undo has taken it out.
    const SheetBox *m_programEditBox = nullptr;
    quint64 m_programEditLevel = 0;
    bool m_programEditOut = false;
};

} // namespace brevix
