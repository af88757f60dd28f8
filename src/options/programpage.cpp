/*
 * Builds the group box that shows and edits the program settings, and carries them between a
 * ProgramSettings and its controls. fill puts the settings into the controls and read takes them
 * out again, so nothing edited here reaches the settings until read is called. The starting-tab
 * list is created empty and gets its lines through startingTabList(); that must happen before
 * fill, which checks the tab against the number of lines. The number of backups lives in the
 * scroll bar, and the text beside it only displays it. The start at log-in travels apart from
 * ProgramSettings, through an argument of fill and through startsAtLogIn().
 */
#include "programpage.h"

#include "options/placedcontrols.h"
#include "options/workingcopy.h"
#include "widgets/accessiblename.h"
#include "widgets/dialogunits.h"
#include "widgets/placedlabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace brevix
{

ProgramSettingsPage::ProgramSettingsPage(const QRect &place, QWidget *dialog)
    : QGroupBox(dialog)
{
    const DialogUnits units(*dialog);
    setObjectName(QStringLiteral("fraProgram"));
    setGeometry(place);

    m_closeHidesOption = Named(
        new QRadioButton(QStringLiteral("Windows Close Buttons Perform \"Hi&de Brevix\"."), this),
        QStringLiteral("optCloseHide"));
    m_closeHidesOption->move(units.point(12, 16));
    m_closeHidesOption->adjustSize();
    m_closeExitsOption
        = Named(new QRadioButton(
                    QStringLiteral("Windows Close Buttons Perform \"&Exit from Brevix\"."), this),
            QStringLiteral("optCloseExit"));
    m_closeExitsOption->move(units.point(12, 38));
    m_closeExitsOption->adjustSize();
    m_confirmExitBox = PlacedCheck(this, QStringLiteral("chkConferma"),
        QStringLiteral("Confirm \"Exit &from Brevix\"."), { 12, 62 });

    auto *lblStart = PlacedLabel(
        this, QStringLiteral("lblStart"), QStringLiteral("Start with the Ta&b N.:"), { 12, 96 });
    auto *lblRebuild = PlacedLabel(this, QStringLiteral("lblRebuild"),
        QStringLiteral("Rebuild System Tray Icon E&very:"), { 12, 126 });
    auto *lblBackup = PlacedLabel(
        this, QStringLiteral("lblBackup"), QStringLiteral("Number of Bac&kups:"), { 12, 156 });
    // The boxes stand in one column right of the widest label.
    const int gap = units.x(24);
    // 212 is the least left edge; a label wider than the design allows pushes all three boxes
    // right together. The starting-tab list gives up the width: at 212 it gets 396 - 12 - 212 =
    // 172 design pixels.
    const int boxLeft = std::max({ units.x(212), lblStart->width() + gap, lblRebuild->width() + gap,
        lblBackup->width() + gap });
    const int pageWidth = units.x(PageWidth);

    m_startingTabList = Named(new QComboBox(this), QStringLiteral("cboStart"));
    m_startingTabList->setGeometry(
        boxLeft, units.y(92), pageWidth - units.x(12) - boxLeft, units.y(24));
    lblStart->setBuddy(m_startingTabList);

    m_rebuildList = Named(new QComboBox(this), QStringLiteral("cboRebuild"));
    m_rebuildList->addItems(RebuildTrayIconLines());
    m_rebuildList->setGeometry(boxLeft, units.y(122), units.x(130), units.y(24));
    lblRebuild->setBuddy(m_rebuildList);

    m_backupCountText = Named(new QLineEdit(this), QStringLiteral("txtBackup"));
    m_backupCountText->setReadOnly(true);
    m_backupCountText->setAlignment(Qt::AlignRight);
    m_backupCountText->setGeometry(boxLeft, units.y(152), units.x(30), units.y(22));
    // The label's shortcut key goes to the read-only text, and eventFilter passes the focus on to
    // the scroll bar.
    lblBackup->setBuddy(m_backupCountText);
    m_backupCountScroll = Named(new QScrollBar(Qt::Vertical, this), QStringLiteral("vscBackup"));
    NameAfter(m_backupCountScroll, lblBackup->text());
    m_backupCountScroll->setGeometry(boxLeft + units.x(30), units.y(152), units.x(16), units.y(22));
    // The number is 100 minus the value.
    m_backupCountScroll->setRange(1, 100);
    m_backupCountScroll->setPageStep(1);
    // A QScrollBar takes no focus by Tab or click on its own; with it, the arrow keys change the
    // number.
    m_backupCountScroll->setFocusPolicy(Qt::StrongFocus);

    m_toolBarBottomBox = PlacedCheck(this, QStringLiteral("chkToolbarBottom"),
        QStringLiteral("Put the ToolBar at the Botto&m of the Window."), { 12, 188 });
    m_toolBarPictureBox = PlacedCheck(this, QStringLiteral("chkToolbarPicture"),
        QStringLiteral("Show Button Pict&ure."), { 12, 210 });
    m_toolBarTextBox = PlacedCheck(
        this, QStringLiteral("chkToolbarText"), QStringLiteral("Show Button Te&xt."), { 12, 232 });
    m_onTopBox = PlacedCheck(
        this, QStringLiteral("chkOnTop"), QStringLiteral("Al&ways on Top."), { 12, 260 });
    // A setting of the desktop session, not of the NotePad: not in Brevix.ini.
    m_logInBox = PlacedCheck(this, QStringLiteral("chkLogIn"),
        QStringLiteral("Start Brevix Hidden When I &Log In."), { 12, 282 });

    m_backupCountText->installEventFilter(this);
    // Connected after setRange, which moves the value from 0 to 1 and would otherwise already call
    // the slot.
    connect(m_backupCountScroll, &QScrollBar::valueChanged, this,
        &ProgramSettingsPage::onBackupsScrolled);
    // clicked comes from the user only, not from setChecked, so fill has to call
    // updateToolBarBottom itself.
    connect(
        m_toolBarPictureBox, &QCheckBox::clicked, this, &ProgramSettingsPage::updateToolBarBottom);
    connect(m_toolBarTextBox, &QCheckBox::clicked, this, &ProgramSettingsPage::updateToolBarBottom);
}

void ProgramSettingsPage::fill(const ProgramSettings &s, bool startsAtLogIn)
{
    // A value beyond the sheets (a damaged file) shows the first line.
    const int start = s.startingTab;
    m_startingTabList->setCurrentIndex(
        start >= 0 && start < m_startingTabList->count() ? start : 0);
    (s.closeHides ? m_closeHidesOption : m_closeExitsOption)->setChecked(true);
    m_confirmExitBox->setChecked(s.confirmExit);
    m_rebuildList->setCurrentIndex(std::clamp(s.rebuildTrayIcon, 0, 60));
    {
        // The signal is blocked and the slot called by hand below, because setValue emits nothing
        // when the value stays the same. With 99 backups the value is 1, where the new scroll bar
        // already stands, and the text would stay empty.
        const QSignalBlocker blocker(m_backupCountScroll);
        m_backupCountScroll->setValue(100 - std::clamp(s.numberOfBackups, 0, 99));
    }
    onBackupsScrolled(m_backupCountScroll->value());
    m_toolBarBottomBox->setChecked(s.toolBarBottom);
    m_toolBarPictureBox->setChecked(s.buttonPicture);
    m_toolBarTextBox->setChecked(s.buttonText);
    updateToolBarBottom();
    m_onTopBox->setChecked(s.alwaysOnTop);
    m_logInBox->setChecked(startsAtLogIn);
}

// Writes the fields that have a control in ProgramSettings and leaves the log-in choice out. An
// index of -1, a list with nothing chosen, is stored as 0.
void ProgramSettingsPage::read(ProgramSettings &s) const
{
    s.startingTab = std::max(m_startingTabList->currentIndex(), 0);
    // The two buttons share a parent and so exclude each other; one of them tells the whole
    // choice.
    s.closeHides = m_closeHidesOption->isChecked();
    s.confirmExit = m_confirmExitBox->isChecked();
    s.rebuildTrayIcon = std::max(m_rebuildList->currentIndex(), 0);
    s.numberOfBackups = 100 - m_backupCountScroll->value();
    // The box keeps its check mark while it is disabled, so the toolbar's place is kept even with
    // picture and text both off.
    s.toolBarBottom = m_toolBarBottomBox->isChecked();
    s.buttonPicture = m_toolBarPictureBox->isChecked();
    s.buttonText = m_toolBarTextBox->isChecked();
    s.alwaysOnTop = onTop();
}

bool ProgramSettingsPage::onTop() const
{
    return m_onTopBox->isChecked();
}

bool ProgramSettingsPage::startsAtLogIn() const
{
    return m_logInBox->isChecked();
}

void ProgramSettingsPage::onBackupsScrolled(int value)
{
    // The upper arrow lowers the value and so raises the number: value 100 shows 0 backups, value
    // 93 shows 7, value 1 shows 99.
    m_backupCountText->setText(TwoDigits(100 - value));
}

// The toolbar's place can be chosen only while its buttons show a picture or a text.
void ProgramSettingsPage::updateToolBarBottom()
{
    m_toolBarBottomBox->setEnabled(
        m_toolBarPictureBox->isChecked() || m_toolBarTextBox->isChecked());
}

bool ProgramSettingsPage::eventFilter(QObject *watched, QEvent *event)
{
    // The number box hands the keys to its scroll bar.
    if (event->type() == QEvent::FocusIn && watched == m_backupCountText)
        m_backupCountScroll->setFocus(Qt::OtherFocusReason);
    // The focus event is not swallowed: the text box still handles it after the focus has moved
    // on.
    return QGroupBox::eventFilter(watched, event);
}

} // namespace brevix
