/*
 * Keeps a list whose line count is the working number of sheets, steered by a scroll bar that
 * counts backwards. Captions come from and go to the shared OptionsCopy; the NotePad is only read,
 * for the starting number and to see whether a sheet holds text. Boxes on other pages are
 * registered with addMirror before fill, which writes their lines; from then on an added, removed
 * or renamed sheet changes in the list and in those boxes together. Changes of the selection, the
 * focused line or the number go out through selectionChanged, and okDefaultWanted tells whether
 * Enter belongs to the list or to OK.
 */
#include "sheetlistframe.h"

#include "notepad/ordinal.h"
#include "options/placedcontrols.h"
#include "platform/prompter.h"
#include "platform/shell.h"
#include "widgets/accessiblename.h"
#include "widgets/dialogunits.h"
#include "widgets/placedlabel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

namespace brevix
{

SheetListFrame::SheetListFrame(
    NotePad &notePad, OptionsCopy &copy, Prompter &prompter, Beeper &beeper, QWidget *dialog)
    : QGroupBox(dialog)
    , m_np(notePad)
    , m_copy(copy)
    , m_prompter(prompter)
    , m_beeper(beeper)
{
    const DialogUnits units(*dialog);
    setObjectName(QStringLiteral("fraTabs"));
    setGeometry(units.rect(8, 4, 192, 382));

    m_countLabel = PlacedLabel(
        this, QStringLiteral("lblTabsNumber"), QStringLiteral("Number of &Sheets:"), { 10, 22 });
    m_countText = Named(new QLineEdit(this), QStringLiteral("txtTabs"));
    m_countText->setReadOnly(true);
    m_countText->setAlignment(Qt::AlignRight);
    m_countText->setGeometry(units.rect(136, 18, 30, 22));
    m_countLabel->setBuddy(m_countText);
    m_countScroll = Named(new QScrollBar(Qt::Vertical, this), QStringLiteral("vscTabs"));
    NameAfter(m_countScroll, m_countLabel->text());
    m_countScroll->setGeometry(units.rect(166, 18, 16, 22));
    // The number is 65 minus the value: the upper arrow adds a sheet.
    m_countScroll->setRange(1, MaxSheets);
    m_countScroll->setPageStep(1);
    m_countScroll->setFocusPolicy(Qt::StrongFocus);

    m_namesLabel = PlacedLabel(this, QStringLiteral("lblTabsName"),
        QStringLiteral("Show Properties of the &Tab(s):"), { 10, 50 });
    FitCaptionWidth(m_namesLabel, width() - m_namesLabel->x());
    m_list = Named(new QListWidget(this), QStringLiteral("lstTabs"));
    m_list->setGeometry(units.rect(10, 68, 172, 254));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_namesLabel->setBuddy(m_list);
    NameAfter(m_list, m_namesLabel->text());
    m_doubleClickLabel = PlacedLabel(this, QStringLiteral("lblDoubleClick"),
        QStringLiteral("(Double Click to Rename)"), { 10, 326 });
    m_selectAllButton
        = Named(new QPushButton(QStringLiteral("Select &All"), this), QStringLiteral("cmdSelect"));
    m_selectAllButton->setGeometry(units.rect(10, 346, 172, 26));

    m_countText->installEventFilter(this);
    m_list->installEventFilter(this);
    // Connected after setRange, which moves the value from 0 to 1. That value means the full
    // number of sheets, and onScrolled would add a line for each of them.
    connect(m_countScroll, &QScrollBar::valueChanged, this, &SheetListFrame::onScrolled);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &SheetListFrame::onListClicked);
    // The focused line can move without a change of selection, as with Ctrl and an arrow key, so
    // both signals are needed. One click may raise both, and selectionChanged then goes out twice.
    connect(m_list, &QListWidget::currentRowChanged, this, &SheetListFrame::onListClicked);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &SheetListFrame::renameFocused);
    connect(m_selectAllButton, &QPushButton::clicked, this, &SheetListFrame::selectAll);
}

// Only stores the entry: the box gets its lines at the next fill. The pointer is kept without
// ownership, so the box must live as long as this frame uses it.
void SheetListFrame::addMirror(
    QComboBox *box, const QString &firstLine, const QString &lost, std::function<void()> reset)
{
    m_mirrors.push_back({ box, firstLine, lost, std::move(reset) });
}

// Rebuilds the list and the mirrors from the captions in m_copy, which must be loaded first. The
// number comes from the NotePad, so sheets added or removed here earlier are forgotten.
void SheetListFrame::fill(int current)
{
    const int n = std::clamp(m_np.settings.numberOfSheets, 1, MaxSheets);
    {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (const Mirror &m : m_mirrors) {
            const QSignalBlocker mirrorBlocker(m.box);
            m.box->clear();
            m.box->addItem(m.firstLine);
        }
        for (int i = 0; i < n; ++i) {
            const QString line = SheetListLine(i + 1, m_copy.sheets[size_t(i)].caption);
            m_list->addItem(line);
            for (const Mirror &m : m_mirrors) {
                const QSignalBlocker mirrorBlocker(m.box);
                m.box->addItem(line);
            }
        }
        // ClearAndSelect leaves this one line both focused and selected.
        m_list->setCurrentRow(std::clamp(current, 0, n - 1), QItemSelectionModel::ClearAndSelect);
    }
    {
        // Blocked because setValue emits only on a change. The call below then runs exactly once;
        // the list already has n lines, so it adds and removes nothing and just writes the number,
        // emits selectionChanged and updates "Select All". For 3 sheets the value is 65 - 3 = 62.
        const QSignalBlocker blocker(m_countScroll);
        m_countScroll->setValue(MaxSheets + 1 - n);
    }
    onScrolled(m_countScroll->value());
}

// The number as edited here; m_np.settings still holds the stored one.
int SheetListFrame::count() const
{
    return m_list->count();
}

QList<int> SheetListFrame::selected() const
{
    QList<int> rows;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            rows << i;
    return rows;
}

// Gives -1 when no line is focused.
int SheetListFrame::focused() const
{
    return m_list->currentRow();
}

void SheetListFrame::setChoosingLooks(bool choosing)
{
    m_choosingLooks = choosing;
    m_namesLabel->setEnabled(choosing);
    updateSelectAll();
}

// Brings the list to the number the scroll bar stands for. m_copy.sheets and m_np.sheets must have
// an entry for every line the list can reach, up to MaxSheets.
void SheetListFrame::onScrolled(int value)
{
    const int n = MaxSheets + 1 - value;
    m_countText->setText(TwoDigits(n));
    // One line per step; a drag of several steps goes through each of them.
    while (n > m_list->count()) {
        const int slot = m_list->count();
        // Removing a line leaves the copy alone, so a sheet taken away and added again comes back
        // with its edited caption.
        const QString line = SheetListLine(slot + 1, m_copy.sheets[size_t(slot)].caption);
        m_list->addItem(line);
        for (const Mirror &m : m_mirrors) {
            const QSignalBlocker blocker(m.box);
            m.box->addItem(line);
        }
    }
    while (n < m_list->count()) {
        if (!removeLastSheet()) {
            // The sheet stays: the scroll bar goes back to the number of lines.
            m_countScroll->setValue(MaxSheets + 1 - m_list->count());
            return;
        }
    }
    emit selectionChanged();
    updateSelectAll();
}

// Takes the last line from the list and the mirrors, or returns false with nothing changed when
// the user wants to keep a sheet that holds text. The range of the scroll bar keeps at least one
// sheet, so slot is 1 or more here.
bool SheetListFrame::removeLastSheet()
{
    const int slot = m_list->count() - 1;
    // The text is looked up in the NotePad itself, since the copy serves here for captions. The
    // sheet's text is not touched.
    if (m_np.sheets[size_t(slot)].textLength() > 0) {
        const Answer a
            = askInStep({ SheetNotEmptyQuestion(slot + 1, m_copy.sheets[size_t(slot)].caption),
                OptionsWarningCaption, MessageIcon::Question, MessageButtons::YesNo, Answer::No });
        if (a != Answer::Yes)
            return false;
    }
    const bool focusLost = m_list->currentRow() == slot;
    std::vector<bool> lost;
    for (const Mirror &m : m_mirrors)
        lost.push_back(m.box->currentIndex() == slot + 1);
    {
        const QSignalBlocker blocker(m_list);
        // takeItem hands the item to the caller, who has to delete it.
        delete m_list->takeItem(slot);
        for (const Mirror &m : m_mirrors) {
            const QSignalBlocker mirrorBlocker(m.box);
            m.box->removeItem(slot + 1);
        }
        // NoUpdate moves the focus to the new last line without selecting it.
        if (focusLost || m_list->currentRow() < 0)
            m_list->setCurrentRow(slot - 1, QItemSelectionModel::NoUpdate);
    }
    // A box whose sheet went says so and turns to its first line.
    for (size_t i = 0; i < m_mirrors.size(); ++i) {
        const Mirror &m = m_mirrors[i];
        if (!lost[i])
            continue;
        askInStep({ m.lost, OptionsWarningCaption, MessageIcon::Information, MessageButtons::Ok,
            Answer::Ok });
        {
            // The box's own signal stays silent; whatever must follow the turn to the first line
            // is the work of reset.
            const QSignalBlocker blocker(m.box);
            m.box->setCurrentIndex(0);
        }
        if (m.reset)
            m.reset();
    }
    return true;
}

// A step from a press on an arrow comes while the scroll bar still holds the
// press and repeats it: the box would take the release, and the scroll bar
// would go on stepping under it. The press ends first, so one click is one step.
Answer SheetListFrame::askInStep(const Message &message)
{
    // The point (-1, -1) lies outside the scroll bar, so the release falls on none of its parts.
    // sendEvent delivers it at once, before the question opens.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_countScroll, &release);
    return m_prompter.ask(message);
}

void SheetListFrame::onListClicked()
{
    emit selectionChanged();
    updateSelectAll();
}

// "Select All" is enabled only while looks are being chosen and some line is still unselected:
// with 5 sheets, 4 selected enable it and 5 do not.
void SheetListFrame::updateSelectAll()
{
    m_selectAllButton->setEnabled(m_choosingLooks && selected().size() < m_list->count());
}

void SheetListFrame::selectAll()
{
    {
        // Blocked so that listeners hear of one change, through onListClicked, and never see a
        // half-made state.
        const QSignalBlocker blocker(m_list);
        m_list->selectAll();
        // NoUpdate is needed here: selecting with the move would reduce the selection to the first
        // line.
        m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
    onListClicked();
    // Taking the focus also emits okDefaultWanted(false) through eventFilter, so Enter renames
    // from here on.
    m_list->setFocus(Qt::OtherFocusReason);
}

// Changes the caption in the copy, then the line in the list and in each mirror. The selection
// stays as it is and selectionChanged is not emitted.
void SheetListFrame::renameFocused()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    const int k = row + 1;
    QWidget *dialog = window();
    const std::optional<QString> answer = m_prompter.inputAt(
        QStringLiteral("Insert New Caption (Max 64 Chars):"),
        dialog->windowTitle() + QStringLiteral(" - ") + Ordinal(k) + QStringLiteral(" Tab Caption"),
        m_copy.sheets[size_t(row)].caption, dialog->frameGeometry().topLeft() + QPoint(28, 122));
    bool tooLong = false;
    const std::optional<QString> text = CaptionFromAnswer(answer, &tooLong);
    if (tooLong)
        m_beeper.beep();
    // Without a text the caption and the lines stay as they were; the beep for a long answer has
    // sounded by then.
    if (!text)
        return;
    m_copy.sheets[size_t(row)].caption = *text;
    const QString line = RenamedLine(m_list->item(row)->text(), *text);
    m_list->item(row)->setText(line);
    for (const Mirror &m : m_mirrors)
        m.box->setItemText(k, line);
}

bool SheetListFrame::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        // The number box hands the keys to its scroll bar.
        if (watched == m_countText)
            m_countScroll->setFocus(Qt::OtherFocusReason);
        // Enter renames in the list.
        else if (watched == m_list)
            emit okDefaultWanted(false);
    } else if (type == QEvent::FocusOut && watched == m_list) {
        emit okDefaultWanted(true);
    } else if (type == QEvent::KeyPress && watched == m_list) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            renameFocused();
            // Returning true keeps the key from going further, so Enter renames and does not also
            // reach the dialog's buttons.
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace brevix
