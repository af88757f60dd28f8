/*
 * Asks for a repeat count and unit in one modal window that serves both the alarm window and the
 * alarm editor. Each way of opening calls prepare for the mode, label and layout, places the
 * window and runs exec; the mode then decides what OK accepts and whether Cancel clears the
 * choice. The count field and the scroll bar follow each other, with a shared flag against echoes.
 * A months-only flag, set just while the editor has the dialog open, raises shorter units to
 * months. openForAlarms wraps the editor's way, from reading the selection to applying the
 * accepted answer.
 */
#include "repeatdialog.h"

#include "platform/qtplatform.h"

#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "scheduler/editorrepeat.h"
#include "widgets/accessiblename.h"
#include "widgets/accessibletext.h"
#include "widgets/centring.h"
#include "widgets/dialogunits.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace brevix
{

namespace
{
constexpr int MaxCount = 9999;
constexpr int BoxTop = 18;
constexpr int BoxHeight = 21;
constexpr int ScrollWidth = 17;
} // namespace

// A tool window: not shown in the task bar, even without a parent window.
RepeatDialog::RepeatDialog(Screen &screen, Beeper &beeper, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_screen(screen)
    , m_beeper(beeper)
{
    setObjectName(QStringLiteral("frmDelay"));
    // Smaller where it would not fit on the screen.
    ShrinkAsNamed(*this);
    const DialogUnits units(*this);
    setFixedSize(units.size(352, 96));

    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("fraDelay"));
    m_frame->setGeometry(units.rect(8, 2, 336, 52));

    m_delayLabel = new QLabel(m_frame);
    m_delayLabel->setObjectName(QStringLiteral("lblDelay"));
    m_delayLabel->setGeometry(units.rect(8, BoxTop, 130, BoxHeight));

    m_countText = new QLineEdit(m_frame);
    ReadsItsText(m_countText);
    m_countText->setObjectName(QStringLiteral("txtDelay"));
    // Room for 9999 as well as for the "****" of differing counts.
    m_countText->setMaxLength(4);
    m_countText->setAlignment(Qt::AlignRight);
    m_countText->installEventFilter(this);
    m_delayLabel->setBuddy(m_countText);

    m_countScroll = new QScrollBar(Qt::Vertical, m_frame);
    m_countScroll->setObjectName(QStringLiteral("vscDelay"));
    m_countScroll->setRange(0, MaxCount);
    // The bar runs upside down: its bottom value 9999 stands for a count of 0, so scrolling up
    // raises the count.
    m_countScroll->setValue(MaxCount);

    m_unitList = new QComboBox(m_frame);
    m_unitList->setObjectName(QStringLiteral("cboDelay"));
    m_unitList->addItems({ QStringLiteral("(Never)"), QStringLiteral("Minutes"),
        QStringLiteral("Hours"), QStringLiteral("Days"), QStringLiteral("Weeks"),
        QStringLiteral("Months"), QStringLiteral("Years") });
    m_unitList->setCurrentIndex(RepeatNever);

    m_okButton = new QPushButton(QStringLiteral("&OK"), this);
    m_okButton->setObjectName(QStringLiteral("cmdOK"));
    m_okButton->setGeometry(units.rect(88, 62, 81, 25));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    m_cancelButton->setGeometry(units.rect(183, 62, 81, 25));
    // Buttons in a dialog are auto-default, so a focused Cancel would otherwise answer Enter in
    // place of OK.
    m_cancelButton->setAutoDefault(false);

    // The count field, scroll bar and unit list get their first geometry here, as nothing above
    // places them.
    prepare(Mode::AlarmWindow, QStringLiteral("Repeat This Alarm Within:"), 142, 57, true);

    connect(m_countText, &QLineEdit::textChanged, this, &RepeatDialog::onCountEdited);
    connect(m_countScroll, &QScrollBar::valueChanged, this, &RepeatDialog::onScrolled);
    connect(m_unitList, &QComboBox::currentIndexChanged, this, &RepeatDialog::onUnitChosen);
    connect(m_okButton, &QPushButton::clicked, this, &RepeatDialog::onOk);
    connect(m_cancelButton, &QPushButton::clicked, this, &RepeatDialog::reject);
}

int RepeatDialog::unit() const
{
    return m_unitList->currentIndex();
}

void RepeatDialog::setUnit(int unit)
{
    // A value outside the listed units, such as the -1 for units that differ, selects no item.
    m_unitList->setCurrentIndex(unit >= RepeatNever && unit <= RepeatYears ? unit : RepeatNoItem);
}

QString RepeatDialog::countText() const
{
    return m_countText->text();
}

void RepeatDialog::setCountText(const QString &text)
{
    m_countText->setText(text);
}

int RepeatDialog::count() const
{
    // Four characters hold at most 9999; a sign or other text counts as 0.
    return std::min(NumericValue(m_countText->text()), MaxCount);
}

RepeatChoice RepeatDialog::choice() const
{
    // With no unit selected the choice reads as never, so the caller does not meet RepeatNoItem.
    return { std::max(unit(), int(RepeatNever)), countText() };
}

void RepeatDialog::prepare(Mode mode, const QString &label, int boxLeft, int boxWidth, bool onTop)
{
    m_mode = mode;
    m_delayLabel->setText(label);
    // The unit is read by the label it completes, not by the unit it shows.
    NameByLabel(m_unitList, label);
    const DialogUnits units(*this);
    const int top = units.y(BoxTop);
    const int height = units.y(BoxTop + BoxHeight) - top;
    // The box moves right only where the desktop's font needs more room for the label.
    const int left
        = std::max(units.x(boxLeft), units.x(8) + m_delayLabel->sizeHint().width() + units.x(4));
    const int width = units.x(boxWidth);
    const int scrollWidth = units.x(ScrollWidth);
    // The label starts at 8 and ends 4 units before the count field, hence the 12 taken off.
    m_delayLabel->setGeometry(units.x(8), top, left - units.x(12), height);
    m_countText->setGeometry(left, top, width, height);
    m_countScroll->setGeometry(left + width, top, scrollWidth, height);
    const int unitLeft = left + width + scrollWidth + units.x(10);
    m_unitList->setGeometry(unitLeft, top, units.x(100), height);
    // Wider than its design only where the title would be cut.
    const int dialogWidth = std::max(unitLeft + units.x(108 + 16),
        std::min(WidthForTitle(windowTitle()), m_screen.sizePixels().width()));
    m_frame->setGeometry(units.x(8), units.y(2), dialogWidth - units.x(16), units.y(52));
    setFixedSize(dialogWidth, units.y(96));
    // OK is 81 wide and starts 88 left of the middle, so it ends 7 before it, and Cancel starts 7
    // after: at the design width of 352 they stand at 88 and 183.
    m_okButton->move(dialogWidth / 2 - units.x(88), units.y(62));
    m_cancelButton->move(dialogWidth / 2 + units.x(7), units.y(62));
    // Qt hides a window whose flags change, so the flag is touched only when it differs, and
    // before exec shows the dialog.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void RepeatDialog::placeAt(QPoint frameTopLeft)
{
    PlaceFrame(*this, frameTopLeft);
}

void RepeatDialog::openFromAlarmWindow(const QRect &alarmFrame, QSize alarmFrameExtra)
{
    prepare(Mode::AlarmWindow, QStringLiteral("Repeat This Alarm Within:"), 142, 57, true);
    m_monthsOnly = false;
    QSize own = OuterSize(*this);
    // Where the dialog has no known frame of its own yet, the alarm window's frame extras are
    // added to the bare size instead.
    if (DesktopFrame(*this).isNull())
        own = size() + alarmFrameExtra;
    int top = alarmFrame.top() + alarmFrame.height();
    // The dialog hangs below the alarm window; where that would pass the bottom of the screen, the
    // two bottom edges are lined up.
    if (top + own.height() > m_screen.sizePixels().height())
        top = alarmFrame.top() + alarmFrame.height() - own.height();
    placeAt({ alarmFrame.left() + (alarmFrame.width() - own.width()) / 2, top });
    // Each opening starts again from 5 minutes, so an earlier answer does not carry over.
    setUnit(RepeatMinutes);
    setCountText(QStringLiteral("5"));
    // The result of exec is not passed on; a cancel shows in the choice, which reject resets.
    exec();
}

bool RepeatDialog::openFromEditor(const QPoint &editorTopLeft, bool monthsOnly, bool onTop)
{
    // The title comes before prepare, which measures it for the dialog's width.
    setWindowTitle(QStringLiteral("Brevix - Alarm/Scheduler Settings - Repeat Alarm(s)"));
    prepare(Mode::Editor, QStringLiteral("Repeat This Alarm Every:"), 139, 60, onTop);
    placeAt(editorTopLeft + QPoint(215, 253));
    // Set only for the length of exec, so that a later opening from the alarm window may use every
    // unit again.
    m_monthsOnly = monthsOnly;
    const bool accepted = exec() == QDialog::Accepted;
    m_monthsOnly = false;
    return accepted;
}

QList<int> RepeatDialog::openForAlarms(
    AlarmList &selected, const QPoint &editorTopLeft, bool onTop, Prompter &prompter)
{
    const EditorRepeat setup = EditorRepeatFor(selected);
    if (!setup.exactTime)
        prompter.warn(ExactTimeWarning);
    // The fields are filled before the months-only flag is set; showEvent then raises a unit such
    // as Days to Months where the selection demands it.
    setCountText(setup.countText);
    setUnit(setup.unit);
    QList<int> changed;
    if (!openFromEditor(editorTopLeft, setup.monthsOnly, onTop))
        return changed;
    // The numbers returned are positions in selected, so the caller can match them to its own
    // lines. A cancelled dialog has already returned an empty list.
    for (int i = 0; i < selected.size(); ++i)
        if (ApplyEditorRepeat(selected[i], countText(), unit()))
            changed << i;
    return changed;
}

// Without a day of the month an alarm cannot carry days, so units from minutes to weeks become
// months; never and no selection pass. The setUnit call comes back here through onUnitChosen and
// ends there, since months lie outside the range.
void RepeatDialog::keepMonthsOnly()
{
    const int u = unit();
    if (m_monthsOnly && u >= RepeatMinutes && u <= RepeatWeeks)
        setUnit(RepeatMonths);
}

void RepeatDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    keepMonthsOnly();
    m_countText->setFocus();
}

bool RepeatDialog::event(QEvent *event)
{
    // Coming back from another window puts the focus on the count again, as the first showing
    // does.
    if (event->type() == QEvent::WindowActivate) {
        keepMonthsOnly();
        m_countText->setFocus();
    }
    return QDialog::event(event);
}

// The selection waits for the next turn of the event loop, because a mouse click that brings the
// focus places the cursor afterwards and would undo it.
bool RepeatDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Getting the focus selects the whole count, however the focus came.
    if (watched == m_countText && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_countText, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

void RepeatDialog::onCountEdited(const QString &text)
{
    // Without the flag, moving the bar would make onScrolled rewrite the text in the middle of
    // typing.
    if (m_syncing)
        return;
    m_syncing = true;
    // A typed 12 moves the bar to 9987; text that counts as 0 sends it to the bottom.
    m_countScroll->setValue(MaxCount - std::min(NumericValue(text), MaxCount));
    m_syncing = false;
}

void RepeatDialog::onScrolled(int value)
{
    // At the bottom end (a count of 0) the text stays as typed.
    if (m_syncing || value >= MaxCount)
        return;
    m_syncing = true;
    // Bar value 9994 writes "5".
    m_countText->setText(QString::number(MaxCount - value));
    m_syncing = false;
}

void RepeatDialog::onUnitChosen(int)
{
    keepMonthsOnly();
}

void RepeatDialog::onOk()
{
    // A refusal leaves the dialog open with the focus on the control that needs changing.
    const auto refuse = [this](QWidget *offending) {
        offending->setFocus();
        m_beeper.beep();
    };
    // An extra ring needs both a count and a unit; the count is checked first.
    if (m_mode == Mode::AlarmWindow) {
        if (count() == 0)
            return refuse(m_countText);
        if (unit() <= RepeatNever)
            return refuse(m_unitList);
    } else if (unit() > RepeatNever && count() == 0 && countText() != QStringLiteral("****")) {
        // For the editor a chosen unit needs a count, but "****" passes because it leaves each
        // alarm its own. Never or no unit passes with any count.
        return refuse(m_countText);
    }
    accept();
}

// Escape and closing the window reach this override too, so they act just as the Cancel button
// does.
void RepeatDialog::reject()
{
    // From the alarm window Cancel means no extra ring; the editor keeps its lines.
    if (m_mode == Mode::AlarmWindow)
        resetChoice();
    QDialog::reject();
}

} // namespace brevix
