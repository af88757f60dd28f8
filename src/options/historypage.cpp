#include "historypage.h"

#include "options/placedcontrols.h"
#include "platform/shell.h"
#include "widgets/dialogunits.h"
#include "widgets/placedlabel.h"
#include "widgets/textlook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>

namespace brevix
{

ClipHistoryPage::ClipHistoryPage(
    const QRect &place, const OptionsCopy &copy, Beeper &beeper, QWidget *dialog)
    : QGroupBox(dialog)
    , m_copy(copy)
    , m_beeper(beeper)
{
    const DialogUnits units(*dialog);
    setObjectName(QStringLiteral("fraClipBoard"));
    setGeometry(place);

    auto *lblTabs = PlacedLabel(
        this, QStringLiteral("lblTabs"), QStringLiteral("Store in the Ta&b:"), { 12, 22 });
    m_tabList = Named(new QComboBox(this), QStringLiteral("cboACBTab"));
    m_tabList->setGeometry(units.rect(140, 18, PageWidth - 152, 24));
    lblTabs->setBuddy(m_tabList);

    m_separatorLabel = PlacedLabel(
        this, QStringLiteral("lblDivide"), QStringLiteral("Separate &Entries with:"), { 12, 54 });
    // Both boxes lie on the same rectangle, so a change of sheet only swaps which one is visible.
    // Box 0 wraps and box 1 scrolls sideways, to match a sheet's scrollBarX.
    for (int i = 0; i < 2; ++i) {
        auto *box = Named(new QPlainTextEdit(this), QStringLiteral("txtDivide%1").arg(i));
        box->setGeometry(units.rect(12, 72, PageWidth - 24, 150));
        box->setLineWrapMode(i == 0 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        box->setHorizontalScrollBarPolicy(i == 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Otherwise the Tab key would type into the separator and the keyboard could not leave the
        // box.
        box->setTabChangesFocus(true);
        box->installEventFilter(this);
        box->setVisible(i == 0);
        connect(box, &QPlainTextEdit::textChanged, this, [this, i] { onSeparatorEdited(i); });
        m_separatorBoxes[size_t(i)] = box;
    }
    m_separatorLabel->setBuddy(m_separatorBoxes[0]);

    m_maxLengthLabel = PlacedLabel(this, QStringLiteral("lblMax"),
        QStringLiteral("&Max Length in Strokes (0 = NO Limits):"), { 12, 236 });
    m_maxLengthText = Named(new QLineEdit(this), QStringLiteral("txtMax"));
    // Five characters hold 65535, the largest length fill() shows. A larger number such as 70000
    // still fits, so the text goes through correctMaxLength() before it is used.
    m_maxLengthText->setMaxLength(5);
    m_maxLengthText->setAlignment(Qt::AlignRight);
    m_maxLengthText->setGeometry(units.rect(PageWidth - 82, 232, 70, 22));
    m_maxLengthLabel->setBuddy(m_maxLengthText);
    m_maxLengthText->installEventFilter(this);

    m_soundBox = PlacedCheck(this, QStringLiteral("chkSuona"),
        QStringLiteral("Soun&d When an Entry Is Added."), { 12, 264 });
    m_clearBox = PlacedCheck(this, QStringLiteral("chkClear"),
        QStringLiteral("Clea&r ClipBoard History on Startup."), { 12, 286 });
    m_bottomBox = PlacedCheck(this, QStringLiteral("chkBottom"),
        QStringLiteral("Add Ne&w Entries at the Bottom of the History."), { 12, 308 });

    connect(m_tabList, &QComboBox::currentIndexChanged, this, &ClipHistoryPage::onTabChosen);
}

void ClipHistoryPage::fill(const ClipHistory &h)
{
    {
        // A value beyond the sheets (a damaged file) shows the first line.
        const QSignalBlocker blocker(m_tabList);
        // The list must already hold its sheets, or a valid tab would be taken for one beyond
        // them. The signal is blocked because fill() calls onTabChosen() itself once the other
        // controls are set.
        m_tabList->setCurrentIndex(h.tab >= 0 && h.tab < m_tabList->count() ? h.tab : 0);
    }
    m_maxLengthText->setText(QString::number(std::clamp(h.maxLength, 0, 65535)));
    m_separator = h.separator.left(MaxSeparatorLength);
    // setPlainText() emits textChanged; without the guard onSeparatorEdited() would take each
    // box's text back as if the user had typed it.
    m_syncingSeparators = true;
    for (QPlainTextEdit *box : m_separatorBoxes)
        box->setPlainText(SeparatorToBox(m_separator));
    m_syncingSeparators = false;
    m_bottomBox->setChecked(h.bottom);
    m_soundBox->setChecked(h.sound);
    m_clearBox->setChecked(h.clear);
    onTabChosen();
}

void ClipHistoryPage::read(ClipHistory &h)
{
    // The length box may still have the focus, so its FocusOut correction cannot be relied on
    // here.
    correctMaxLength();
    // An empty list has index -1, which is stored as 0, the line without a sheet.
    h.tab = std::max(m_tabList->currentIndex(), 0);
    h.separator = m_separator;
    h.bottom = m_bottomBox->isChecked();
    h.sound = m_soundBox->isChecked();
    h.clear = m_clearBox->isChecked();
    h.maxLength = m_maxLengthText->text().toInt();
}

void ClipHistoryPage::onTabChosen()
{
    const bool on = m_tabList->currentIndex() > 0;
    for (QWidget *w :
        std::initializer_list<QWidget *> { m_maxLengthLabel, m_maxLengthText, m_separatorLabel,
            m_separatorBoxes[0], m_separatorBoxes[1], m_bottomBox, m_soundBox, m_clearBox })
        w->setEnabled(on);
    styleSeparatorBoxes();
}

void ClipHistoryPage::styleSeparatorBoxes()
{
    const int tab = m_tabList->currentIndex();
    if (tab <= 0 || tab > MaxSheets)
        return;
    const SheetLook &look = m_copy.sheets[size_t(tab - 1)].look;
    m_separatorShown = look.scrollBarX == 1 ? 1 : 0;
    QPlainTextEdit *shown = m_separatorBoxes[size_t(m_separatorShown)];
    m_separatorBoxes[size_t(1 - m_separatorShown)]->hide();
    shown->show();
    shown->setFont(LookFont(look.fontName, look.fontSize, look.effects));
    ApplyLookColours(*shown, look.backColor, look.fontColor);
    // The label's shortcut has to lead to the visible box, as a hidden one cannot take the focus.
    m_separatorLabel->setBuddy(shown);
}

void ClipHistoryPage::onSeparatorEdited(int index)
{
    if (m_syncingSeparators)
        return;
    QPlainTextEdit *edited = m_separatorBoxes[size_t(index)];
    bool dropped = false;
    m_separator = SeparatorFromBox(edited->toPlainText(), &dropped);
    const QString text = SeparatorToBox(m_separator);
    m_syncingSeparators = true;
    // The edited box is rewritten only when something was dropped, because setPlainText() resets
    // its cursor and its undo history.
    if (dropped) {
        // Characters a stored separator cannot hold, or beyond its length, are refused.
        m_beeper.beep();
        const int caret = edited->textCursor().position();
        edited->setPlainText(text);
        QTextCursor c = edited->textCursor();
        // The text may have become shorter: a caret at 12 in a text cut to 10 characters goes to
        // 10.
        c.setPosition(std::min<int>(caret, int(text.size())));
        edited->setTextCursor(c);
    }
    m_separatorBoxes[size_t(1 - index)]->setPlainText(text);
    m_syncingSeparators = false;
}

void ClipHistoryPage::correctMaxLength()
{
    const MaxLengthText corrected = CorrectMaxLength(m_maxLengthText->text());
    if (corrected.beep)
        m_beeper.beep();
    m_maxLengthText->setText(corrected.text);
}

bool ClipHistoryPage::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool separatorBox = watched == m_separatorBoxes[0] || watched == m_separatorBoxes[1];
    if (type == QEvent::FocusIn) {
        // Put off to the event loop: the line edit handles the focus, and a mouse press that gave
        // it, after this filter and could undo a selection made now.
        if (watched == m_maxLengthText)
            QTimer::singleShot(0, m_maxLengthText, &QLineEdit::selectAll);
        // Enter breaks the line in a separator box.
        if (separatorBox) {
            static_cast<QPlainTextEdit *>(watched)->selectAll();
            emit okDefaultWanted(false);
        }
    } else if (type == QEvent::FocusOut) {
        if (separatorBox)
            emit okDefaultWanted(true);
        else if (watched == m_maxLengthText)
            correctMaxLength();
    }
    // The focus events are only observed; the control still has to receive them.
    return QGroupBox::eventFilter(watched, event);
}

} // namespace brevix
