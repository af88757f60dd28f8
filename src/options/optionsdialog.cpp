/*
 * Holds the working copy of the options, lays out the sheet list and the three pages, and passes
 * signals between them. Showing the dialog normally runs activate(), which takes a fresh copy of
 * the NotePad and fills the list and pages; the NotePad page then edits the copy, while the other
 * pages keep their values in their controls until ok() reads them. ok() applies both to the
 * NotePad, lets the host, if there is one, follow, and saves. restoreDefaults() passes the copy by
 * and works through the store. While either runs, m_applying keeps a show event from refilling the
 * dialog.
 */
#include "optionsdialog.h"

#include "notepad/storage.h"
#include "options/historypage.h"
#include "options/notepadpage.h"
#include "options/placedcontrols.h"
#include "options/programpage.h"
#include "options/sheetlistframe.h"
#include "platform/prompter.h"
#include "widgets/dialogunits.h"
#include "widgets/pictures.h"

#include <QPushButton>
#include <QTabBar>

#include <algorithm>

namespace brevix
{

namespace
{
QString Crlf()
{
    return QStringLiteral("\r\n");
}
} // namespace

OptionsDialog::OptionsDialog(NotePad &notePad, NotePadStore &store, Prompter &prompter,
    Beeper &beeper, LookDialogs &lookDialogs, OptionsHost *host, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_np(notePad)
    , m_store(store)
    , m_prompter(prompter)
    , m_host(host)
{
    setObjectName(QStringLiteral("frmOpzioni"));
    // Smaller where it would not fit on the screen.
    ShrinkAsNamed(*this);
    setWindowTitle(caption());
    setWindowIcon(BrevixWindowIcon());
    setModal(true);
    const DialogUnits units(*this);
    setFixedSize(units.size(612, 432));

    m_pageTabs = Named(new QTabBar(this), QStringLiteral("tabOptions"));
    m_pageTabs->addTab(QStringLiteral("&Program Settings"));
    m_pageTabs->addTab(QStringLiteral("&NotePad Properties"));
    m_pageTabs->addTab(QStringLiteral("ClipBoard &History"));
    m_pageTabs->setDrawBase(false);
    m_pageTabs->setExpanding(false);
    m_pageTabs->move(units.point(PageLeft, 8));
    // In a window drawn smaller the tabs' frames keep their size: their
    // captions get smaller still, so that the three read whole.
    for (QFont f = m_pageTabs->font(); WindowShrink(*this) < 1.0
         && m_pageTabs->sizeHint().width() > units.x(PageWidth) && f.pointSizeF() > 4;) {
        // Half a point comes off per pass, so 8 goes to 7.5, then 7, and stops at 4 at the latest.
        // The font is set each time because the loop measures the tab bar itself. A font sized in
        // pixels reports -1 points and is left alone.
        f.setPointSizeF(f.pointSizeF() - 0.5);
        m_pageTabs->setFont(f);
    }
    m_pageTabs->resize(units.x(PageWidth), m_pageTabs->sizeHint().height());

    // Made in the order the Tab key visits them: the sheet list, then the pages.
    m_sheets = new SheetListFrame(m_np, m_copy, m_prompter, beeper, this);
    // The pages overlap the tab bar by one pixel. Their bottom edge stays at PageHeight + 34 units
    // however high the captions make the tab bar.
    const int top = m_pageTabs->y() + m_pageTabs->height() - 1;
    const QRect page(units.x(PageLeft), top, units.x(PageWidth), units.y(PageHeight + 34) - top);
    m_programPage = new ProgramSettingsPage(page, this);
    // This page keeps references to the copy and the sheet list, so the list has to be made before
    // it.
    m_notePadPage = new NotePadPropertiesPage(page, m_copy, *m_sheets, lookDialogs, this);
    m_historyPage = new ClipHistoryPage(page, m_copy, beeper, this);
    // The history's box first: its message comes first when both lose their sheet.
    m_sheets->addMirror(m_historyPage->tabList(), HistoryOffLine, HistoryDisabledMessage,
        [this] { m_historyPage->onTabChosen(); });
    m_sheets->addMirror(m_programPage->startingTabList(), LatestTabLine, StartingTabResetMessage);

    m_defaultsButton = Named(new QPushButton(QStringLiteral("&Restore Default Settings"), this),
        QStringLiteral("cmdDefault"));
    m_defaultsButton->setGeometry(units.rect(8, 396, 192, 27));
    m_okButton = Named(new QPushButton(QStringLiteral("&OK"), this), QStringLiteral("cmdOK"));
    m_okButton->setGeometry(units.rect(420, 396, 88, 27));
    m_okButton->setDefault(true);
    m_cancelButton
        = Named(new QPushButton(QStringLiteral("&Cancel"), this), QStringLiteral("cmdQuit"));
    m_cancelButton->setGeometry(units.rect(516, 396, 88, 27));

    connect(m_pageTabs, &QTabBar::currentChanged, this, &OptionsDialog::showPage);
    // A hidden NotePad page is left as it is; showPage() brings it up to date when it is next
    // shown.
    connect(m_sheets, &SheetListFrame::selectionChanged, this, [this] {
        if (m_page == NotePadPage)
            m_notePadPage->showCommonLook();
    });
    connect(m_sheets, &SheetListFrame::okDefaultWanted, this, &OptionsDialog::setOkDefault);
    connect(m_historyPage, &ClipHistoryPage::okDefaultWanted, this, &OptionsDialog::setOkDefault);
    connect(m_okButton, &QPushButton::clicked, this, &OptionsDialog::ok);
    connect(m_cancelButton, &QPushButton::clicked, this, &OptionsDialog::reject);
    connect(m_defaultsButton, &QPushButton::clicked, this, &OptionsDialog::restoreDefaults);

    // No copy of the NotePad has been taken yet. The program page is a start for which showPage()
    // asks neither of the other pages to style itself from the copy.
    showPage(ProgramPage);
}

int OptionsDialog::sheetCount() const
{
    return m_sheets->count();
}

QList<int> OptionsDialog::selectedSheets() const
{
    return m_sheets->selected();
}

int OptionsDialog::shownSample() const
{
    return m_notePadPage->shownSample();
}

int OptionsDialog::shownSeparatorBox() const
{
    return m_historyPage->shownSeparatorBox();
}

void OptionsDialog::showCommonLook()
{
    m_notePadPage->showCommonLook();
}

void OptionsDialog::styleSeparatorBoxes()
{
    m_historyPage->styleSeparatorBoxes();
}

void OptionsDialog::renameSheet()
{
    m_sheets->renameFocused();
}

void OptionsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The windows' always-on-top command shows the dialog again while OK runs.
    if (!m_applying)
        activate();
}

void OptionsDialog::activate()
{
    // The copies: nothing of the NotePad changes before OK.
    m_copy = TakeOptionsCopy(m_np);
    // The list comes before the history page: it also fills that page's tab list, against whose
    // length ClipHistoryPage::fill() checks the stored sheet.
    m_sheets->fill(m_np.currentSheet);
    // The log-in entry is looked up afresh at each opening, because it is kept by the session and
    // not in the settings.
    m_programPage->fill(m_np.settings, m_autostart.startsAtLogIn());
    m_historyPage->fill(m_np.clipHistory);
    if (m_host && m_host->takeNotePadPageRequest())
        m_pageTabs->setCurrentIndex(NotePadPage);
    // Called directly because the tab bar emits nothing when its index stays the same, and the
    // page in front must still be styled from the new copy.
    showPage(m_pageTabs->currentIndex());
    m_cancelButton->setFocus(Qt::OtherFocusReason);
}

void OptionsDialog::showPage(int page)
{
    // The clamp also covers the -1 a tab bar gives when it has no current tab.
    m_page = std::clamp(page, int(ProgramPage), int(HistoryPage));
    m_programPage->setVisible(m_page == ProgramPage);
    m_notePadPage->setVisible(m_page == NotePadPage);
    m_historyPage->setVisible(m_page == HistoryPage);
    // A page catches up with the copy when it is entered: a font changed on the NotePad page
    // reaches the separator box at the switch to the history page.
    if (m_page == NotePadPage)
        m_notePadPage->showCommonLook();
    else if (m_page == HistoryPage)
        m_historyPage->styleSeparatorBoxes();
    // The list chooses the sheets whose properties the NotePad page shows.
    m_sheets->setChoosingLooks(m_page == NotePadPage);
}

void OptionsDialog::setOkDefault(bool isDefault)
{
    m_okButton->setDefault(isDefault);
}

void OptionsDialog::ok()
{
    // The choice starts from the NotePad, so that what no control shows stays.
    OptionsChoice c { m_np.settings, m_np.clipHistory };
    // The number of sheets comes from the list, which no page reads into the settings.
    c.settings.numberOfSheets = m_sheets->count();
    m_programPage->read(c.settings);
    m_historyPage->read(c.history);

    // Raised before the NotePad is touched: if the dialog is shown again meanwhile, activate()
    // would replace m_copy and refill the program page, whose always-on-top and log-in boxes are
    // still to be read below.
    m_applying = true;
    const bool rebuilt = ApplyOptions(m_np, m_copy, c);
    if (m_host) {
        m_host->applyTabs(rebuilt);
        m_host->applyToolBarFlags();
    }
    m_np.settings.alwaysOnTop = m_programPage->onTop();
    if (m_host)
        m_host->applyAlwaysOnTop(m_programPage->onTop());
    // A failure is reported by the entry itself; the other settings still apply.
    m_autostart.apply(m_programPage->startsAtLogIn(), m_prompter);
    if (m_host)
        m_host->showCurrentSheet();
    // Saved after the changes above, so that the file also gets the always-on-top setting, which
    // is written apart from the others.
    m_store.saveNotePad();
    m_applying = false;
    accept();
}

void OptionsDialog::reject()
{
    // The copies are dropped; the next opening takes fresh ones.
    QDialog::reject();
}

void OptionsDialog::restoreDefaults()
{
    // This answer only chooses how much is cleared; No does not cancel. No and then Yes restores
    // the settings with clearAll false, while Yes and then No changes nothing.
    const Answer all = m_prompter.ask(
        { QStringLiteral("This Will Restore the Default Settings of Brevix.") + Crlf()
                + QStringLiteral("Do You Want to Clear ALL the Tabs and Sheets and Alarms Too?"),
            WarningCaption, MessageIcon::Question, MessageButtons::YesNo, Answer::No });
    const bool clearAll = all == Answer::Yes;
    const Answer sure = m_prompter.ask({ clearAll
            ? QStringLiteral("Do You REALLY Want to Delete the Current NotePad?")
            : QStringLiteral("Do You REALLY Want to Restore the Default Settings of Brevix?"),
        WarningCaption, MessageIcon::Critical, MessageButtons::YesNo, Answer::No });
    // Anything but a plain Yes leaves the NotePad and the dialog as they were.
    if (sure != Answer::Yes)
        return;
    // As in ok(), a show event during the work must not refill the dialog.
    m_applying = true;
    m_store.applyDefaults(clearAll);
    if (m_host)
        m_host->showCurrentSheet();
    m_store.saveNotePad();
    m_applying = false;
    // What the dialog shows is not applied.
    accept();
}

} // namespace brevix
