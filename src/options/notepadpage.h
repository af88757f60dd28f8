#pragma once

#include "options/workingcopy.h"

#include <QGroupBox>

#include <array>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace brevix
{

class LookDialogs;
class SheetListFrame;

// fraNotePad, the options dialog's "NotePad Properties": the look of the
// sheets chosen in the sheet list (scroll bar, colours, font, sorting) on
// three sample boxes, and the font of the tabs.
class NotePadPropertiesPage : public QGroupBox
{
    Q_OBJECT
public:
    NotePadPropertiesPage(const QRect &place, OptionsCopy &copy, const SheetListFrame &sheets,
        LookDialogs &lookDialogs, QWidget *dialog);

    // The sample boxes and the two grey-able boxes show the common look of
    // the selected sheets.
    void showCommonLook();
    // The sample box shown: 0 wraps, 1 scrolls sideways, 2 stands for a mixed selection.
    int shownSample() const { return m_sampleShown; }

private:
    void applyLookToSamples(const SheetLook &look);
    void showSample(int index);
    void onScrollBarBoxClicked();
    void onSortCaseBoxClicked();
    void chooseColour(bool back);
    void chooseSheetFont();
    void chooseTabsFont();

    OptionsCopy &m_copy;
    const SheetListFrame &m_sheets;
    LookDialogs &m_lookDialogs;
    SheetLook m_sampleLook; // what the sample boxes show
    int m_sampleShown = 0;

    QCheckBox *m_scrollBarBox;
    QPushButton *m_backColourButton;
    QPushButton *m_fontButton;
    QPushButton *m_fontColourButton;
    QPushButton *m_tabsFontButton;
    std::array<QPlainTextEdit *, 3> m_sampleBoxes {};
    QCheckBox *m_sortCaseBox;
};

} // namespace brevix
