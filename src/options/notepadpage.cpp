/*
 * Edits the look of the sheets selected in the sheet list and shows it on sample boxes. The scroll
 * bar, sorting, colour and sheet font controls write into the working copy for the selected
 * sheets; showCommonLook() goes the other way, reading what the selection has in common and
 * setting the check boxes and samples from it. The look last shown is kept in m_sampleLook, which
 * gives the colour and font dialogs their starting values. The tabs' font stands apart, as it
 * belongs to the whole copy and not to a sheet.
 */
#include "notepadpage.h"

#include "notepad/boxtext.h"
#include "notepad/startup.h"
#include "options/lookdialogs.h"
#include "options/placedcontrols.h"
#include "options/sheetlistframe.h"
#include "widgets/accessiblename.h"
#include "widgets/dialogunits.h"
#include "widgets/textlook.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace brevix
{

namespace
{
// In the units of DialogUnits. The sample boxes start at 80, 4 above this, and are 120 units
// shorter than the page, which leaves about 40 below them for the sorting check box.
constexpr int SampleTop = 84;
} // namespace

NotePadPropertiesPage::NotePadPropertiesPage(const QRect &place, OptionsCopy &copy,
    const SheetListFrame &sheets, LookDialogs &lookDialogs, QWidget *dialog)
    : QGroupBox(dialog)
    , m_copy(copy)
    , m_sheets(sheets)
    , m_lookDialogs(lookDialogs)
{
    const DialogUnits units(*dialog);
    setObjectName(QStringLiteral("fraNotePad"));
    setGeometry(place);

    m_scrollBarBox
        = Named(new TwoWayCheckBox(
                    QStringLiteral("Horizontal ScrollBar (Unlimited Lines, NO &WordWrap)."), this),
            QStringLiteral("chkScrollBarX"));
    m_scrollBarBox->move(units.point(12, 16));
    m_scrollBarBox->adjustSize();

    // The buttons share one row, at 44 and 26 high; a caller gives only what differs.
    const auto button = [&](const QString &name, const QString &text, int left, int width) {
        auto *b = Named(new QPushButton(text, this), name);
        b->setGeometry(units.rect(left, 44, width, 26));
        return b;
    };
    m_backColourButton
        = button(QStringLiteral("cmdBackColour"), QStringLiteral("Bac&kColor..."), 12, 90);
    m_fontButton = button(QStringLiteral("cmdFont"), QStringLiteral("&Font..."), 106, 82);
    m_fontColourButton
        = button(QStringLiteral("cmdFontColor"), QStringLiteral("FontColo&r..."), 192, 94);
    m_tabsFontButton
        = button(QStringLiteral("cmdTabsFont"), QStringLiteral("Ta&bs Font..."), 290, 94);

    // The boxes look like the sheet boxes: wrapping, scrolling sideways, and
    // without scroll bars for a mixed selection.
    const QString sample = ToBoxText(SampleText());
    for (int i = 0; i < 3; ++i) {
        auto *box = Named(new QPlainTextEdit(this), QStringLiteral("txtEsempio%1").arg(i));
        // The boxes cover one another exactly, and showSample() leaves one of them visible.
        box->setGeometry(units.x(12), units.y(SampleTop - 4), units.x(PageWidth - 24),
            height() - units.y(SampleTop + 36));
        box->setReadOnly(true);
        NameAfter(box, QStringLiteral("Sample of the Look"));
        box->setLineWrapMode(i == 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        box->setHorizontalScrollBarPolicy(i == 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(i == 2 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        box->setPlainText(sample);
        m_sampleBoxes[size_t(i)] = box;
    }

    m_sortCaseBox
        = Named(new TwoWayCheckBox(
                    QStringLiteral("&Distinguish Upper and Lower Case while Sorting."), this),
            QStringLiteral("chkSortCase"));
    m_sortCaseBox->move(units.x(12), height() - units.y(28));
    m_sortCaseBox->adjustSize();

    // The check boxes are connected by clicked, which setCheckState() does not emit. So
    // showCommonLook() can set them without writing the common state back into the sheets.
    connect(
        m_scrollBarBox, &QCheckBox::clicked, this, &NotePadPropertiesPage::onScrollBarBoxClicked);
    connect(m_sortCaseBox, &QCheckBox::clicked, this, &NotePadPropertiesPage::onSortCaseBoxClicked);
    connect(m_backColourButton, &QPushButton::clicked, this, [this] { chooseColour(true); });
    connect(m_fontColourButton, &QPushButton::clicked, this, [this] { chooseColour(false); });
    connect(m_fontButton, &QPushButton::clicked, this, &NotePadPropertiesPage::chooseSheetFont);
    connect(m_tabsFontButton, &QPushButton::clicked, this, &NotePadPropertiesPage::chooseTabsFont);
}

void NotePadPropertiesPage::showCommonLook()
{
    const CommonLook look = CommonLookOf(m_copy, m_sheets.selected(), m_sheets.focused());
    m_scrollBarBox->setCheckState(CheckStateOf(look.scrollBarX));
    m_sortCaseBox->setCheckState(CheckStateOf(look.sortCases));
    applyLookToSamples(look.look);
    // The scroll bar state doubles as the number of the sample box, so its values and the order of
    // the boxes must stay in step.
    showSample(int(look.scrollBarX));
}

void NotePadPropertiesPage::applyLookToSamples(const SheetLook &look)
{
    // Kept for the dialogs, which start from the look the user sees here.
    m_sampleLook = look;
    const QFont f = LookFont(look.fontName, look.fontSize, look.effects);
    // The hidden boxes are styled too, so that a click on the scroll bar box only has to call
    // showSample().
    for (QPlainTextEdit *box : m_sampleBoxes) {
        ApplyLookColours(*box, look.backColor, look.fontColor);
        box->setFont(f);
    }
}

void NotePadPropertiesPage::showSample(int index)
{
    m_sampleShown = std::clamp(index, 0, 2);
    for (int i = 0; i < 3; ++i)
        m_sampleBoxes[size_t(i)]->setVisible(i == m_sampleShown);
}

void NotePadPropertiesPage::onScrollBarBoxClicked()
{
    const int value = m_scrollBarBox->checkState() == Qt::Checked ? 1
        : m_scrollBarBox->checkState() == Qt::Unchecked           ? 0
                                                                  : 2;
    showSample(value);
    // A mixed state is not a value a sheet can have: the sample changes, but the sheets keep their
    // own settings.
    if (value == 2)
        return;
    for (int i : m_sheets.selected())
        m_copy.sheets[size_t(i)].look.scrollBarX = value;
}

void NotePadPropertiesPage::onSortCaseBoxClicked()
{
    // Left mixed, the box changes nothing, so sheets that differ go on differing. The samples need
    // no refresh in either case, as sorting does not show in them.
    if (m_sortCaseBox->checkState() == Qt::PartiallyChecked)
        return;
    const bool on = m_sortCaseBox->checkState() == Qt::Checked;
    for (int i : m_sheets.selected())
        m_copy.sheets[size_t(i)].sortCases = on;
}

void NotePadPropertiesPage::chooseColour(bool back)
{
    const QString title = QStringLiteral("Brevix - Change Modifiable Options of Brevix - ")
        + (back ? QStringLiteral("BackColor") : QStringLiteral("FontColor"));
    const std::optional<Colour> chosen = m_lookDialogs.chooseColour(
        window(), back ? m_sampleLook.backColor : m_sampleLook.fontColor, title);
    if (!chosen)
        return;
    // The conditional yields a reference to one of the two fields, so the assignment lands in the
    // working copy itself.
    for (int i : m_sheets.selected())
        (back ? m_copy.sheets[size_t(i)].look.backColor : m_copy.sheets[size_t(i)].look.fontColor)
            = *chosen;
    // Reading the look back from the copy brings the samples up to date, and with them
    // m_sampleLook, where the next dialog starts.
    showCommonLook();
}

void NotePadPropertiesPage::chooseSheetFont()
{
    const FontChoice start { m_sampleLook.fontName, m_sampleLook.fontSize, m_sampleLook.effects,
        m_sampleLook.fontColor };
    const std::optional<FontChoice> chosen = m_lookDialogs.chooseFont(
        window(), start, QStringLiteral("Brevix - Change Modifiable Options of Brevix - Font"));
    if (!chosen)
        return;
    // The whole font goes to each selected sheet: name, colour, size and effects replace the old
    // ones even where the sheets differed and the user changed just one of them.
    for (int i : m_sheets.selected()) {
        SheetLook &look = m_copy.sheets[size_t(i)].look;
        look.fontName = chosen->name;
        look.fontColor = chosen->colour;
        // The range is held here as well, since chooseFont() may be another implementation of
        // LookDialogs; 300 would be stored as 256.
        look.fontSize = float(std::clamp(chosen->size, 1.0, 256.0));
        look.effects = chosen->effects;
    }
    showCommonLook();
}

void NotePadPropertiesPage::chooseTabsFont()
{
    // The selection plays no part here, and the samples are not redrawn because they do not show
    // the tabs' font.
    const TabsFont &tf = m_copy.tabsFont;
    const std::optional<FontChoice> chosen
        = m_lookDialogs.chooseFont(window(), { tf.name, tf.size, tf.effects, SystemWindowText },
            QStringLiteral("Brevix - Change Modifiable Options of Brevix - Tabs Font"));
    if (!chosen)
        return;
    // The tabs keep the colour of window text.
    m_copy.tabsFont = { chosen->name, std::clamp(chosen->size, 1.0, 256.0), chosen->effects };
}

} // namespace brevix
