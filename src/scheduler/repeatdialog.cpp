#include "repeatdialog.h"

#include "platform/qtplatform.h"

#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "scheduler/alarmline.h"
#include "scheduler/editorrepeat.h"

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
    setFixedSize(352, 96);

    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("fraDelay"));
    m_frame->setGeometry(8, 2, 336, 52);

    m_lblDelay = new QLabel(m_frame);
    m_lblDelay->setObjectName(QStringLiteral("lblDelay"));
    m_lblDelay->setGeometry(8, BoxTop, 130, BoxHeight);

    m_txtDelay = new QLineEdit(m_frame);
    m_txtDelay->setObjectName(QStringLiteral("txtDelay"));
    m_txtDelay->setMaxLength(4);
    m_txtDelay->setAlignment(Qt::AlignRight);
    m_txtDelay->installEventFilter(this);
    m_lblDelay->setBuddy(m_txtDelay);

    m_vscDelay = new QScrollBar(Qt::Vertical, m_frame);
    m_vscDelay->setObjectName(QStringLiteral("vscDelay"));
    m_vscDelay->setRange(0, MaxCount);
    m_vscDelay->setValue(MaxCount);

    m_cboDelay = new QComboBox(m_frame);
    m_cboDelay->setObjectName(QStringLiteral("cboDelay"));
    m_cboDelay->addItems({ QStringLiteral("(Never)"), QStringLiteral("Minutes"),
        QStringLiteral("Hours"), QStringLiteral("Days"), QStringLiteral("Weeks"),
        QStringLiteral("Months"), QStringLiteral("Years") });
    m_cboDelay->setCurrentIndex(RepeatNever);

    m_cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(88, 62, 81, 25);
    m_cmdOK->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setGeometry(183, 62, 81, 25);
    m_cmdCancel->setAutoDefault(false);

    prepare(Mode::AlarmWindow, QStringLiteral("Repeat This Alarm Within:"), 142, 57, true);

    connect(m_txtDelay, &QLineEdit::textChanged, this, &RepeatDialog::onCountEdited);
    connect(m_vscDelay, &QScrollBar::valueChanged, this, &RepeatDialog::onScrolled);
    connect(m_cboDelay, &QComboBox::currentIndexChanged, this, &RepeatDialog::onUnitChosen);
    connect(m_cmdOK, &QPushButton::clicked, this, &RepeatDialog::onOk);
    connect(m_cmdCancel, &QPushButton::clicked, this, &RepeatDialog::reject);
}

int RepeatDialog::unit() const
{
    return m_cboDelay->currentIndex();
}

void RepeatDialog::setUnit(int unit)
{
    m_cboDelay->setCurrentIndex(unit >= RepeatNever && unit <= RepeatYears ? unit : RepeatNoItem);
}

QString RepeatDialog::countText() const
{
    return m_txtDelay->text();
}

void RepeatDialog::setCountText(const QString &text)
{
    m_txtDelay->setText(text);
}

int RepeatDialog::count() const
{
    // Four characters hold at most 9999; a sign or other text counts as 0.
    return std::min(alarmline::NumericValue(m_txtDelay->text()), MaxCount);
}

int RepeatDialog::scrollValue() const
{
    return m_vscDelay->value();
}

RepeatChoice RepeatDialog::choice() const
{
    return { std::max(unit(), int(RepeatNever)), countText() };
}

void RepeatDialog::prepare(Mode mode, const QString &label, int boxLeft, int boxWidth, bool onTop)
{
    m_mode = mode;
    m_lblDelay->setText(label);
    // The box moves right only where the desktop's font needs more room for the label.
    boxLeft = std::max(boxLeft, 8 + m_lblDelay->sizeHint().width() + 4);
    m_lblDelay->setGeometry(8, BoxTop, boxLeft - 12, BoxHeight);
    m_txtDelay->setGeometry(boxLeft, BoxTop, boxWidth, BoxHeight);
    m_vscDelay->setGeometry(boxLeft + boxWidth, BoxTop, ScrollWidth, BoxHeight);
    const int unitLeft = boxLeft + boxWidth + ScrollWidth + 10;
    m_cboDelay->setGeometry(unitLeft, BoxTop, 100, BoxHeight);
    // Wider than its design only where the title would be cut.
    const int dialogWidth = std::max(
        unitLeft + 108 + 16, std::min(WidthForTitle(windowTitle()), m_screen.sizePixels().width()));
    m_frame->setGeometry(8, 2, dialogWidth - 16, 52);
    setFixedSize(dialogWidth, 96);
    m_cmdOK->move(width() / 2 - 88, 62);
    m_cmdCancel->move(width() / 2 + 7, 62);
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

// move() places the frame of a window not yet created, or of one whose frame
// the desktop has told. A window created but never shown has no frame yet,
// and would get its client area there instead, under its title bar.
void RepeatDialog::placeAt(QPoint frameTopLeft)
{
    move(frameTopLeft);
}

void RepeatDialog::openFromAlarmWindow(const QRect &alarmFrame, QSize alarmFrameExtra)
{
    prepare(Mode::AlarmWindow, QStringLiteral("Repeat This Alarm Within:"), 142, 57, true);
    m_monthsOnly = false;
    QSize own = frameGeometry().size();
    if (own == size())
        own += alarmFrameExtra;
    int top = alarmFrame.top() + alarmFrame.height();
    if (top + own.height() > m_screen.sizePixels().height())
        top = alarmFrame.top() + alarmFrame.height() - own.height();
    placeAt({ alarmFrame.left() + (alarmFrame.width() - own.width()) / 2, top });
    setUnit(RepeatMinutes);
    setCountText(QStringLiteral("5"));
    exec();
}

bool RepeatDialog::openFromEditor(const QPoint &editorTopLeft, bool monthsOnly, bool onTop)
{
    setWindowTitle(QStringLiteral("Brevix - Alarm/Scheduler Settings - Repeat Alarm(s)"));
    prepare(Mode::Editor, QStringLiteral("Repeat This Alarm Every:"), 139, 60, onTop);
    placeAt(editorTopLeft + QPoint(215, 253));
    m_monthsOnly = monthsOnly;
    const bool accepted = exec() == QDialog::Accepted;
    m_monthsOnly = false;
    return accepted;
}

QList<int> RepeatDialog::openForLines(
    QStringList &selected, const QPoint &editorTopLeft, bool onTop, Prompter &prompter)
{
    const EditorRepeat setup = EditorRepeatFor(selected);
    if (!setup.exactTime)
        prompter.warn(ExactTimeWarning);
    setCountText(setup.countText);
    setUnit(setup.unit);
    QList<int> changed;
    if (!openFromEditor(editorTopLeft, setup.monthsOnly, onTop))
        return changed;
    for (int i = 0; i < selected.size(); ++i)
        if (ApplyEditorRepeat(selected[i], countText(), unit()))
            changed << i;
    return changed;
}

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
    m_txtDelay->setFocus();
}

bool RepeatDialog::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        keepMonthsOnly();
        m_txtDelay->setFocus();
    }
    return QDialog::event(event);
}

bool RepeatDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Getting the focus selects the whole count, however the focus came.
    if (watched == m_txtDelay && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_txtDelay, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

void RepeatDialog::onCountEdited(const QString &text)
{
    if (m_syncing)
        return;
    m_syncing = true;
    m_vscDelay->setValue(MaxCount - std::min(alarmline::NumericValue(text), MaxCount));
    m_syncing = false;
}

void RepeatDialog::onScrolled(int value)
{
    // At the bottom end (a count of 0) the text stays as typed.
    if (m_syncing || value >= MaxCount)
        return;
    m_syncing = true;
    m_txtDelay->setText(QString::number(MaxCount - value));
    m_syncing = false;
}

void RepeatDialog::onUnitChosen(int)
{
    keepMonthsOnly();
}

void RepeatDialog::onOk()
{
    const auto refuse = [this](QWidget *offending) {
        offending->setFocus();
        m_beeper.beep();
    };
    if (m_mode == Mode::AlarmWindow) {
        if (count() == 0)
            return refuse(m_txtDelay);
        if (unit() <= RepeatNever)
            return refuse(m_cboDelay);
    } else if (unit() > RepeatNever && count() == 0 && countText() != QStringLiteral("****")) {
        return refuse(m_txtDelay);
    }
    accept();
}

void RepeatDialog::reject()
{
    // From the alarm window Cancel means no extra ring; the editor keeps its lines.
    if (m_mode == Mode::AlarmWindow)
        resetChoice();
    QDialog::reject();
}

} // namespace brevix
