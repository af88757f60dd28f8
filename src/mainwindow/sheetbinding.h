#pragma once

#include "notepad/notepad.h"

namespace brevix
{

class SheetBox;

// Keeps one sheet and the box that shows it in step. While bound, the box
// holds the live text: an edit there only marks the sheet stale, and the
// sheet takes the box's text when it is next read. The box's caret and
// selection go into the sheet as they move. A change the program makes to
// the sheet's text reaches the box as an edit; a replaced text unbinds it.
// A sheet that is not bound is never put into a box.
class SheetBinding : public SheetTextView
{
public:
    explicit SheetBinding(NotePad &notePad);
    ~SheetBinding() override;
    SheetBinding(const SheetBinding &) = delete;
    SheetBinding &operator=(const SheetBinding &) = delete;

    // Fills box from the sheet (look, text, selection) and binds them.
    void bind(int sheet, SheetBox *box);
    // The sheet takes the box's last edits and stands alone again.
    void unbind();
    bool isBound() const { return m_box != nullptr; }
    // An edit came while the box could not be seen: the sheet went on alone,
    // and its box is to be filled again once it shows.
    bool isSetAside() const { return m_setAside; }
    SheetBox *box() const { return m_box; }
    // The program is changing the box on the sheet's behalf.
    bool isApplying() const { return m_applying; }
    // The sheet's text as last taken from the box (no copy of the box).
    const QString &lastTaken() const;

    // The box's text or selection changed.
    void boxTextChanged(SheetBox *box);
    void boxSelectionChanged(SheetBox *box);

    // How often the sheet asked the box for its text.
    int pulls() const { return m_pulls; }
    // How often a box was filled with a whole text.
    int fills() const { return m_fills; }

    // SheetTextView
    QString shownText() const override;
    void textReplaced() override;
    void textEdited(const QString &before, qsizetype start, qsizetype length, const QString &with,
        bool continues) override;
    void selectionSet(std::int32_t start, std::int32_t length) override;
    bool textReplacedAt(
        const QString &before, const Replacements &done, const QString &after) override;

private:
    Sheet &sheet() const { return m_np.sheets[size_t(m_sheet)]; }

    NotePad &m_np;
    int m_sheet = -1;
    SheetBox *m_box = nullptr;
    bool m_applying = false;
    bool m_setAside = false;
    mutable int m_pulls = 0;
    int m_fills = 0;
};

} // namespace brevix
