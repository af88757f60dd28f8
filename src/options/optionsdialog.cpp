#include "optionsdialog.h"

#include "notepad/boxtext.h"
#include "notepad/ordinal.h"
#include "notepad/startup.h"
#include "notepad/storage.h"
#include "platform/prompter.h"
#include "platform/shell.h"
#include "widgets/accessiblename.h"
#include "widgets/dialogunits.h"
#include "widgets/pictures.h"
#include "widgets/placedlabel.h"
#include "widgets/storedcolour.h"
#include "widgets/textlook.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace brevix
{

namespace
{
constexpr int PageLeft = 208;
constexpr int PageWidth = 396;
constexpr int PageHeight = 350;
constexpr int SampleTop = 84;

// A box the user switches between on and off only; the program may show it grey.
class TwoWayCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override
    {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

template <typename T> T *Named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QCheckBox *PlacedCheck(QWidget *parent, const QString &name, const QString &text, QPoint at)
{
    auto *box = Named(new QCheckBox(text, parent), name);
    box->move(DialogUnits(*parent).point(at));
    box->adjustSize();
    return box;
}

Qt::CheckState CheckStateOf(Common value)
{
    return value == Common::On ? Qt::Checked
        : value == Common::Off ? Qt::Unchecked
                               : Qt::PartiallyChecked;
}

QString Crlf()
{
    return QStringLiteral("\r\n");
}
} // namespace

// --- The platform's dialogs ---------------------------------------------------------------

std::optional<Colour> QtLookDialogs::chooseColour(
    QWidget *parent, Colour start, const QString &title)
{
    QColorDialog dialog(StoredColour(start, QPalette()), parent);
    dialog.setWindowTitle(title);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ColourOf(dialog.selectedColor());
}

std::optional<FontChoice> QtLookDialogs::chooseFont(
    QWidget *parent, const FontChoice &start, const QString &title)
{
    QFontDialog dialog(FontForDialog(LookFont(start.name, start.size, start.effects)), parent);
    dialog.setWindowTitle(title);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // The size box takes 1 to 256 points.
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
        if (qobject_cast<const QIntValidator *>(edit->validator()))
            edit->setValidator(new QIntValidator(1, 256, edit));
    // The colour of the text belongs to the effects, beside strikethrough and underline.
    auto *colour = new QComboBox(&dialog);
    colour->setObjectName(QStringLiteral("cboFontColour"));
    static const std::pair<const char *, Colour> Colours[] = {
        { "Black", 0x000000 },
        { "Maroon", 0x000080 },
        { "Green", 0x008000 },
        { "Olive", 0x008080 },
        { "Navy", 0x800000 },
        { "Purple", 0x800080 },
        { "Teal", 0x808000 },
        { "Gray", 0x808080 },
        { "Silver", 0xC0C0C0 },
        { "Red", 0x0000FF },
        { "Lime", 0x00FF00 },
        { "Yellow", 0x00FFFF },
        { "Blue", 0xFF0000 },
        { "Fuchsia", 0xFF00FF },
        { "Aqua", 0xFFFF00 },
        { "White", 0xFFFFFF },
    };
    for (const auto &[name, value] : Colours) {
        QPixmap swatch(16, 12);
        swatch.fill(StoredColour(value, QPalette()));
        colour->addItem(QIcon(swatch), QString::fromLatin1(name), value);
    }
    int at = colour->findData(start.colour);
    if (at < 0) {
        QPixmap swatch(16, 12);
        swatch.fill(StoredColour(start.colour, dialog.palette()));
        colour->insertItem(0, QIcon(swatch),
            start.colour == SystemWindowText ? QStringLiteral("Window Text")
                                             : QStringLiteral("Custom"),
            start.colour);
        at = 0;
    }
    colour->setCurrentIndex(at);
    for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        if (group->findChildren<QCheckBox *>().isEmpty() || !group->layout())
            continue;
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(QStringLiteral("Colo&r:"), group);
        label->setBuddy(colour);
        row->addWidget(label);
        row->addWidget(colour, 1);
        if (auto *box = qobject_cast<QBoxLayout *>(group->layout()))
            box->addLayout(row);
        break;
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont f = dialog.selectedFont();
    FontChoice chosen;
    chosen.name = ChosenFontName(f.family(), start.name);
    chosen.size = std::clamp(f.pointSizeF(), 1.0, 256.0);
    chosen.effects = { f.bold(), f.italic(), f.strikeOut(), f.underline() };
    chosen.colour = Colour(colour->currentData().toInt());
    return chosen;
}

// --- The window --------------------------------------------------------------------

OptionsDialog::OptionsDialog(NotePad &notePad, NotePadStore &store, Prompter &prompter,
    Beeper &beeper, LookDialogs &lookDialogs, OptionsHost *host, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_np(notePad)
    , m_store(store)
    , m_prompter(prompter)
    , m_beeper(beeper)
    , m_lookDialogs(lookDialogs)
    , m_host(host)
{
    setObjectName(QStringLiteral("frmOpzioni"));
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
    m_pageTabs->resize(units.x(PageWidth), m_pageTabs->sizeHint().height());

    buildSheetFrame();
    buildProgramPage();
    buildNotePadPage();
    buildHistoryPage();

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
    connect(m_okButton, &QPushButton::clicked, this, &OptionsDialog::ok);
    connect(m_cancelButton, &QPushButton::clicked, this, &OptionsDialog::reject);
    connect(m_defaultsButton, &QPushButton::clicked, this, &OptionsDialog::restoreDefaults);

    showPage(ProgramPage);
}

void OptionsDialog::buildSheetFrame()
{
    const DialogUnits units(*this);
    m_sheetFrame = Named(new QGroupBox(this), QStringLiteral("fraTabs"));
    m_sheetFrame->setGeometry(units.rect(8, 4, 192, 382));

    m_sheetCountLabel = PlacedLabel(m_sheetFrame, QStringLiteral("lblTabsNumber"),
        QStringLiteral("Number of &Sheets:"), { 10, 22 });
    m_sheetCountText = Named(new QLineEdit(m_sheetFrame), QStringLiteral("txtTabs"));
    m_sheetCountText->setReadOnly(true);
    m_sheetCountText->setAlignment(Qt::AlignRight);
    m_sheetCountText->setGeometry(units.rect(136, 18, 30, 22));
    m_sheetCountLabel->setBuddy(m_sheetCountText);
    m_sheetCountScroll
        = Named(new QScrollBar(Qt::Vertical, m_sheetFrame), QStringLiteral("vscTabs"));
    NameAfter(m_sheetCountScroll, m_sheetCountLabel->text());
    m_sheetCountScroll->setGeometry(units.rect(166, 18, 16, 22));
    // The number is 65 minus the value: the upper arrow adds a sheet.
    m_sheetCountScroll->setRange(1, MaxSheets);
    m_sheetCountScroll->setPageStep(1);
    m_sheetCountScroll->setFocusPolicy(Qt::StrongFocus);

    m_sheetNamesLabel = PlacedLabel(m_sheetFrame, QStringLiteral("lblTabsName"),
        QStringLiteral("Show Properties of the &Tab(s):"), { 10, 50 });
    m_sheetList = Named(new QListWidget(m_sheetFrame), QStringLiteral("lstTabs"));
    m_sheetList->setGeometry(units.rect(10, 68, 172, 254));
    m_sheetList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_sheetNamesLabel->setBuddy(m_sheetList);
    NameAfter(m_sheetList, m_sheetNamesLabel->text());
    m_doubleClickLabel = PlacedLabel(m_sheetFrame, QStringLiteral("lblDoubleClick"),
        QStringLiteral("(Double Click to Rename)"), { 10, 326 });
    m_selectAllButton = Named(
        new QPushButton(QStringLiteral("Select &All"), m_sheetFrame), QStringLiteral("cmdSelect"));
    m_selectAllButton->setGeometry(units.rect(10, 346, 172, 26));

    m_sheetCountText->installEventFilter(this);
    m_sheetList->installEventFilter(this);
    connect(m_sheetCountScroll, &QScrollBar::valueChanged, this, &OptionsDialog::onSheetsScrolled);
    connect(
        m_sheetList, &QListWidget::itemSelectionChanged, this, &OptionsDialog::onSheetListClicked);
    connect(m_sheetList, &QListWidget::currentRowChanged, this, &OptionsDialog::onSheetListClicked);
    connect(m_sheetList, &QListWidget::itemDoubleClicked, this, &OptionsDialog::renameSheet);
    connect(m_selectAllButton, &QPushButton::clicked, this, &OptionsDialog::selectAllSheets);
}

void OptionsDialog::buildProgramPage()
{
    const DialogUnits units(*this);
    const int top = m_pageTabs->y() + m_pageTabs->height() - 1;
    m_programFrame = Named(new QGroupBox(this), QStringLiteral("fraProgram"));
    m_programFrame->setGeometry(
        units.x(PageLeft), top, units.x(PageWidth), units.y(PageHeight + 34) - top);

    m_closeHidesOption
        = Named(new QRadioButton(QStringLiteral("Windows Close Buttons Perform \"Hi&de Brevix\"."),
                    m_programFrame),
            QStringLiteral("optCloseHide"));
    m_closeHidesOption->move(units.point(12, 16));
    m_closeHidesOption->adjustSize();
    m_closeExitsOption = Named(
        new QRadioButton(
            QStringLiteral("Windows Close Buttons Perform \"&Exit from Brevix\"."), m_programFrame),
        QStringLiteral("optCloseExit"));
    m_closeExitsOption->move(units.point(12, 38));
    m_closeExitsOption->adjustSize();
    m_confirmExitBox = PlacedCheck(m_programFrame, QStringLiteral("chkConferma"),
        QStringLiteral("Confirm \"Exit &from Brevix\"."), { 12, 62 });

    auto *lblStart = PlacedLabel(m_programFrame, QStringLiteral("lblStart"),
        QStringLiteral("Start with the Ta&b N.:"), { 12, 96 });
    auto *lblRebuild = PlacedLabel(m_programFrame, QStringLiteral("lblRebuild"),
        QStringLiteral("Rebuild System Tray Icon E&very:"), { 12, 126 });
    auto *lblBackup = PlacedLabel(m_programFrame, QStringLiteral("lblBackup"),
        QStringLiteral("Number of Bac&kups:"), { 12, 156 });
    // The boxes stand in one column right of the widest label.
    const int gap = units.x(24);
    const int boxLeft = std::max({ units.x(212), lblStart->width() + gap, lblRebuild->width() + gap,
        lblBackup->width() + gap });
    const int pageWidth = units.x(PageWidth);

    m_startingTabList = Named(new QComboBox(m_programFrame), QStringLiteral("cboStart"));
    m_startingTabList->setGeometry(
        boxLeft, units.y(92), pageWidth - units.x(12) - boxLeft, units.y(24));
    lblStart->setBuddy(m_startingTabList);

    m_rebuildList = Named(new QComboBox(m_programFrame), QStringLiteral("cboRebuild"));
    m_rebuildList->addItems(RebuildTrayIconLines());
    m_rebuildList->setGeometry(boxLeft, units.y(122), units.x(130), units.y(24));
    lblRebuild->setBuddy(m_rebuildList);

    m_backupCountText = Named(new QLineEdit(m_programFrame), QStringLiteral("txtBackup"));
    m_backupCountText->setReadOnly(true);
    m_backupCountText->setAlignment(Qt::AlignRight);
    m_backupCountText->setGeometry(boxLeft, units.y(152), units.x(30), units.y(22));
    lblBackup->setBuddy(m_backupCountText);
    m_backupCountScroll
        = Named(new QScrollBar(Qt::Vertical, m_programFrame), QStringLiteral("vscBackup"));
    NameAfter(m_backupCountScroll, lblBackup->text());
    m_backupCountScroll->setGeometry(boxLeft + units.x(30), units.y(152), units.x(16), units.y(22));
    // The number is 100 minus the value.
    m_backupCountScroll->setRange(1, 100);
    m_backupCountScroll->setPageStep(1);
    m_backupCountScroll->setFocusPolicy(Qt::StrongFocus);

    m_toolBarBottomBox = PlacedCheck(m_programFrame, QStringLiteral("chkToolbarBottom"),
        QStringLiteral("Put the ToolBar at the Botto&m of the Window."), { 12, 188 });
    m_toolBarPictureBox = PlacedCheck(m_programFrame, QStringLiteral("chkToolbarPicture"),
        QStringLiteral("Show Button Pict&ure."), { 12, 210 });
    m_toolBarTextBox = PlacedCheck(m_programFrame, QStringLiteral("chkToolbarText"),
        QStringLiteral("Show Button Te&xt."), { 12, 232 });
    m_onTopBox = PlacedCheck(
        m_programFrame, QStringLiteral("chkOnTop"), QStringLiteral("Al&ways on Top."), { 12, 260 });
    // A setting of the desktop session, not of the NotePad: not in Brevix.ini.
    m_logInBox = PlacedCheck(m_programFrame, QStringLiteral("chkLogIn"),
        QStringLiteral("Start Brevix Hidden When I &Log In."), { 12, 282 });

    m_backupCountText->installEventFilter(this);
    connect(
        m_backupCountScroll, &QScrollBar::valueChanged, this, &OptionsDialog::onBackupsScrolled);
    connect(m_toolBarPictureBox, &QCheckBox::clicked, this, &OptionsDialog::updateToolBarBottom);
    connect(m_toolBarTextBox, &QCheckBox::clicked, this, &OptionsDialog::updateToolBarBottom);
}

void OptionsDialog::buildNotePadPage()
{
    const DialogUnits units(*this);
    m_notePadFrame = Named(new QGroupBox(this), QStringLiteral("fraNotePad"));
    m_notePadFrame->setGeometry(m_programFrame->geometry());

    m_scrollBarBox = Named(
        new TwoWayCheckBox(QStringLiteral("Horizontal ScrollBar (Unlimited Lines, NO &WordWrap)."),
            m_notePadFrame),
        QStringLiteral("chkScrollBarX"));
    m_scrollBarBox->move(units.point(12, 16));
    m_scrollBarBox->adjustSize();

    const auto button = [&](const QString &name, const QString &text, int left, int width) {
        auto *b = Named(new QPushButton(text, m_notePadFrame), name);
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
        auto *box
            = Named(new QPlainTextEdit(m_notePadFrame), QStringLiteral("txtEsempio%1").arg(i));
        box->setGeometry(units.x(12), units.y(SampleTop - 4), units.x(PageWidth - 24),
            m_notePadFrame->height() - units.y(SampleTop + 36));
        box->setReadOnly(true);
        NameAfter(box, QStringLiteral("Sample of the Look"));
        box->setLineWrapMode(i == 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        box->setHorizontalScrollBarPolicy(i == 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(i == 2 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        box->setPlainText(sample);
        m_sampleBoxes[size_t(i)] = box;
    }

    m_sortCaseBox = Named(
        new TwoWayCheckBox(
            QStringLiteral("&Distinguish Upper and Lower Case while Sorting."), m_notePadFrame),
        QStringLiteral("chkSortCase"));
    m_sortCaseBox->move(units.x(12), m_notePadFrame->height() - units.y(28));
    m_sortCaseBox->adjustSize();

    connect(m_scrollBarBox, &QCheckBox::clicked, this, &OptionsDialog::onScrollBarBoxClicked);
    connect(m_sortCaseBox, &QCheckBox::clicked, this, &OptionsDialog::onSortCaseBoxClicked);
    connect(m_backColourButton, &QPushButton::clicked, this, [this] { chooseColour(true); });
    connect(m_fontColourButton, &QPushButton::clicked, this, [this] { chooseColour(false); });
    connect(m_fontButton, &QPushButton::clicked, this, &OptionsDialog::chooseSheetFont);
    connect(m_tabsFontButton, &QPushButton::clicked, this, &OptionsDialog::chooseTabsFont);
}

void OptionsDialog::buildHistoryPage()
{
    const DialogUnits units(*this);
    m_historyFrame = Named(new QGroupBox(this), QStringLiteral("fraClipBoard"));
    m_historyFrame->setGeometry(m_programFrame->geometry());

    auto *lblTabs = PlacedLabel(m_historyFrame, QStringLiteral("lblTabs"),
        QStringLiteral("Store in the Ta&b:"), { 12, 22 });
    m_historyTabList = Named(new QComboBox(m_historyFrame), QStringLiteral("cboACBTab"));
    m_historyTabList->setGeometry(units.rect(140, 18, PageWidth - 152, 24));
    lblTabs->setBuddy(m_historyTabList);

    m_separatorLabel = PlacedLabel(m_historyFrame, QStringLiteral("lblDivide"),
        QStringLiteral("Separate &Entries with:"), { 12, 54 });
    for (int i = 0; i < 2; ++i) {
        auto *box = Named(new QPlainTextEdit(m_historyFrame), QStringLiteral("txtDivide%1").arg(i));
        box->setGeometry(units.rect(12, 72, PageWidth - 24, 150));
        box->setLineWrapMode(i == 0 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        box->setHorizontalScrollBarPolicy(i == 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setTabChangesFocus(true);
        box->installEventFilter(this);
        box->setVisible(i == 0);
        connect(box, &QPlainTextEdit::textChanged, this, [this, i] { onSeparatorEdited(i); });
        m_separatorBoxes[size_t(i)] = box;
    }
    m_separatorLabel->setBuddy(m_separatorBoxes[0]);

    m_maxLengthLabel = PlacedLabel(m_historyFrame, QStringLiteral("lblMax"),
        QStringLiteral("&Max Length in Strokes (0 = NO Limits):"), { 12, 236 });
    m_maxLengthText = Named(new QLineEdit(m_historyFrame), QStringLiteral("txtMax"));
    m_maxLengthText->setMaxLength(5);
    m_maxLengthText->setAlignment(Qt::AlignRight);
    m_maxLengthText->setGeometry(units.rect(PageWidth - 82, 232, 70, 22));
    m_maxLengthLabel->setBuddy(m_maxLengthText);
    m_maxLengthText->installEventFilter(this);

    m_historySoundBox = PlacedCheck(m_historyFrame, QStringLiteral("chkSuona"),
        QStringLiteral("Soun&d When an Entry Is Added."), { 12, 264 });
    m_historyClearBox = PlacedCheck(m_historyFrame, QStringLiteral("chkClear"),
        QStringLiteral("Clea&r ClipBoard History on Startup."), { 12, 286 });
    m_historyBottomBox = PlacedCheck(m_historyFrame, QStringLiteral("chkBottom"),
        QStringLiteral("Add Ne&w Entries at the Bottom of the History."), { 12, 308 });

    connect(m_historyTabList, &QComboBox::currentIndexChanged, this,
        &OptionsDialog::onHistoryTabChosen);
}

// --- Activation ------------------------------------------------------------------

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
    fillSheetLists();

    const ProgramSettings &s = m_np.settings;
    const int n = m_sheetList->count();
    {
        const QSignalBlocker blocker(m_sheetCountScroll);
        m_sheetCountScroll->setValue(MaxSheets + 1 - n);
    }
    onSheetsScrolled(m_sheetCountScroll->value());

    (s.closeHides ? m_closeHidesOption : m_closeExitsOption)->setChecked(true);
    m_confirmExitBox->setChecked(s.confirmExit);
    m_rebuildList->setCurrentIndex(std::clamp(s.rebuildTrayIcon, 0, 60));
    {
        const QSignalBlocker blocker(m_backupCountScroll);
        m_backupCountScroll->setValue(100 - std::clamp(s.numberOfBackups, 0, 99));
    }
    onBackupsScrolled(m_backupCountScroll->value());
    m_toolBarBottomBox->setChecked(s.toolBarBottom);
    m_toolBarPictureBox->setChecked(s.buttonPicture);
    m_toolBarTextBox->setChecked(s.buttonText);
    updateToolBarBottom();
    m_onTopBox->setChecked(s.alwaysOnTop);
    m_logInBox->setChecked(m_autostart.startsAtLogIn());

    const ClipHistory &h = m_np.clipHistory;
    m_maxLengthText->setText(QString::number(std::clamp(h.maxLength, 0, 65535)));
    m_separator = h.separator.left(MaxSeparatorLength);
    {
        m_syncingSeparators = true;
        for (QPlainTextEdit *box : m_separatorBoxes)
            box->setPlainText(SeparatorToBox(m_separator));
        m_syncingSeparators = false;
    }
    m_historyBottomBox->setChecked(h.bottom);
    m_historySoundBox->setChecked(h.sound);
    m_historyClearBox->setChecked(h.clear);
    onHistoryTabChosen();

    if (m_host && m_host->takeNotePadPageRequest())
        m_pageTabs->setCurrentIndex(NotePadPage);
    showPage(m_pageTabs->currentIndex());
    m_cancelButton->setFocus(Qt::OtherFocusReason);
}

void OptionsDialog::fillSheetLists()
{
    const QSignalBlocker b1(m_sheetList);
    const QSignalBlocker b2(m_historyTabList);
    const QSignalBlocker b3(m_startingTabList);
    m_sheetList->clear();
    m_historyTabList->clear();
    m_startingTabList->clear();
    m_historyTabList->addItem(HistoryOffLine);
    m_startingTabList->addItem(LatestTabLine);
    const int n = std::clamp(m_np.settings.numberOfSheets, 1, MaxSheets);
    for (int i = 0; i < n; ++i) {
        const QString line = SheetListLine(i + 1, m_copy.sheets[size_t(i)].caption);
        m_sheetList->addItem(line);
        m_historyTabList->addItem(line);
        m_startingTabList->addItem(line);
    }
    const int current = std::clamp(m_np.currentSheet, 0, n - 1);
    m_sheetList->setCurrentRow(current, QItemSelectionModel::ClearAndSelect);
    // A value beyond the sheets (a damaged file) shows the first line.
    const int tab = m_np.clipHistory.tab;
    m_historyTabList->setCurrentIndex(tab >= 0 && tab <= n ? tab : 0);
    const int start = m_np.settings.startingTab;
    m_startingTabList->setCurrentIndex(start >= 0 && start <= n ? start : 0);
}

// --- Pages ---------------------------------------------------------------------------

void OptionsDialog::showPage(int page)
{
    m_page = std::clamp(page, int(ProgramPage), int(HistoryPage));
    m_programFrame->setVisible(m_page == ProgramPage);
    m_notePadFrame->setVisible(m_page == NotePadPage);
    m_historyFrame->setVisible(m_page == HistoryPage);
    // The list chooses the sheets whose properties page 2 shows.
    m_sheetNamesLabel->setEnabled(m_page == NotePadPage);
    if (m_page == NotePadPage)
        showCommonLook();
    else if (m_page == HistoryPage)
        styleSeparatorBoxes();
    updateSelectAll();
}

// --- The sheets ------------------------------------------------------------------------

int OptionsDialog::sheetCount() const
{
    return m_sheetList->count();
}

QList<int> OptionsDialog::selectedSheets() const
{
    QList<int> rows;
    for (int i = 0; i < m_sheetList->count(); ++i)
        if (m_sheetList->item(i)->isSelected())
            rows << i;
    return rows;
}

void OptionsDialog::onSheetsScrolled(int value)
{
    const int n = MaxSheets + 1 - value;
    m_sheetCountText->setText(TwoDigits(n));
    // One line per step; a drag of several steps goes through each of them.
    while (n > m_sheetList->count()) {
        const int slot = m_sheetList->count();
        const QString line = SheetListLine(slot + 1, m_copy.sheets[size_t(slot)].caption);
        const QSignalBlocker b1(m_historyTabList);
        const QSignalBlocker b2(m_startingTabList);
        m_sheetList->addItem(line);
        m_historyTabList->addItem(line);
        m_startingTabList->addItem(line);
    }
    while (n < m_sheetList->count()) {
        if (!removeLastSheet()) {
            // The sheet stays: the scroll bar goes back to the number of lines.
            m_sheetCountScroll->setValue(MaxSheets + 1 - m_sheetList->count());
            return;
        }
    }
    if (m_page == NotePadPage)
        showCommonLook();
    updateSelectAll();
}

bool OptionsDialog::removeLastSheet()
{
    const int slot = m_sheetList->count() - 1;
    if (m_np.sheets[size_t(slot)].textLength() > 0) {
        const Answer a
            = askInSheetStep({ SheetNotEmptyQuestion(slot + 1, m_copy.sheets[size_t(slot)].caption),
                OptionsWarningCaption, MessageIcon::Question, MessageButtons::YesNo, Answer::No });
        if (a != Answer::Yes)
            return false;
    }
    const bool focusLost = m_sheetList->currentRow() == slot;
    const bool historyLost = m_historyTabList->currentIndex() == slot + 1;
    const bool startLost = m_startingTabList->currentIndex() == slot + 1;
    {
        const QSignalBlocker b1(m_sheetList);
        const QSignalBlocker b2(m_historyTabList);
        const QSignalBlocker b3(m_startingTabList);
        delete m_sheetList->takeItem(slot);
        m_historyTabList->removeItem(slot + 1);
        m_startingTabList->removeItem(slot + 1);
        if (focusLost || m_sheetList->currentRow() < 0)
            m_sheetList->setCurrentRow(slot - 1, QItemSelectionModel::NoUpdate);
    }
    if (historyLost) {
        askInSheetStep({ HistoryDisabledMessage, OptionsWarningCaption, MessageIcon::Information,
            MessageButtons::Ok, Answer::Ok });
        const QSignalBlocker blocker(m_historyTabList);
        m_historyTabList->setCurrentIndex(0);
        onHistoryTabChosen();
    }
    if (startLost) {
        askInSheetStep({ StartingTabResetMessage, OptionsWarningCaption, MessageIcon::Information,
            MessageButtons::Ok, Answer::Ok });
        m_startingTabList->setCurrentIndex(0);
    }
    return true;
}

// A step from a press on an arrow comes while the scroll bar still holds the
// press and repeats it: the box would take the release, and the scroll bar
// would go on stepping under it. The press ends first, so one click is one step.
Answer OptionsDialog::askInSheetStep(const Message &message)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_sheetCountScroll, &release);
    return m_prompter.ask(message);
}

void OptionsDialog::onSheetListClicked()
{
    if (m_page == NotePadPage)
        showCommonLook();
    updateSelectAll();
}

void OptionsDialog::updateSelectAll()
{
    m_selectAllButton->setEnabled(
        m_page == NotePadPage && selectedSheets().size() < m_sheetList->count());
}

void OptionsDialog::selectAllSheets()
{
    {
        const QSignalBlocker blocker(m_sheetList);
        m_sheetList->selectAll();
        m_sheetList->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
    onSheetListClicked();
    m_sheetList->setFocus(Qt::OtherFocusReason);
}

void OptionsDialog::renameSheet()
{
    const int row = m_sheetList->currentRow();
    if (row < 0)
        return;
    const int k = row + 1;
    const std::optional<QString> answer
        = m_prompter.inputAt(QStringLiteral("Insert New Caption (Max 64 Chars):"),
            caption() + QStringLiteral(" - ") + Ordinal(k) + QStringLiteral(" Tab Caption"),
            m_copy.sheets[size_t(row)].caption, frameGeometry().topLeft() + QPoint(28, 122));
    bool tooLong = false;
    const std::optional<QString> text = CaptionFromAnswer(answer, &tooLong);
    if (tooLong)
        m_beeper.beep();
    if (!text)
        return;
    m_copy.sheets[size_t(row)].caption = *text;
    const QString line = RenamedLine(m_sheetList->item(row)->text(), *text);
    m_sheetList->item(row)->setText(line);
    m_historyTabList->setItemText(k, line);
    m_startingTabList->setItemText(k, line);
}

// --- The look of the sheets -------------------------------------------------------------

void OptionsDialog::showCommonLook()
{
    const CommonLook look = CommonLookOf(m_copy, selectedSheets(), m_sheetList->currentRow());
    m_scrollBarBox->setCheckState(CheckStateOf(look.scrollBarX));
    m_sortCaseBox->setCheckState(CheckStateOf(look.sortCases));
    applyLookToSamples(look.look);
    showSample(int(look.scrollBarX));
}

void OptionsDialog::applyLookToSamples(const SheetLook &look)
{
    m_sampleLook = look;
    const QFont f = LookFont(look.fontName, look.fontSize, look.effects);
    for (QPlainTextEdit *box : m_sampleBoxes) {
        ApplyLookColours(*box, look.backColor, look.fontColor);
        box->setFont(f);
    }
}

void OptionsDialog::showSample(int index)
{
    m_sampleShown = std::clamp(index, 0, 2);
    for (int i = 0; i < 3; ++i)
        m_sampleBoxes[size_t(i)]->setVisible(i == m_sampleShown);
}

int OptionsDialog::shownSample() const
{
    return m_sampleShown;
}

void OptionsDialog::onScrollBarBoxClicked()
{
    const int value = m_scrollBarBox->checkState() == Qt::Checked ? 1
        : m_scrollBarBox->checkState() == Qt::Unchecked           ? 0
                                                                  : 2;
    showSample(value);
    if (value == 2)
        return;
    for (int i : selectedSheets())
        m_copy.sheets[size_t(i)].look.scrollBarX = value;
}

void OptionsDialog::onSortCaseBoxClicked()
{
    if (m_sortCaseBox->checkState() == Qt::PartiallyChecked)
        return;
    const bool on = m_sortCaseBox->checkState() == Qt::Checked;
    for (int i : selectedSheets())
        m_copy.sheets[size_t(i)].sortCases = on;
}

void OptionsDialog::chooseColour(bool back)
{
    const QString title = QStringLiteral("Brevix - Change Modifiable Options of Brevix - ")
        + (back ? QStringLiteral("BackColor") : QStringLiteral("FontColor"));
    const std::optional<Colour> chosen = m_lookDialogs.chooseColour(
        this, back ? m_sampleLook.backColor : m_sampleLook.fontColor, title);
    if (!chosen)
        return;
    for (int i : selectedSheets())
        (back ? m_copy.sheets[size_t(i)].look.backColor : m_copy.sheets[size_t(i)].look.fontColor)
            = *chosen;
    showCommonLook();
}

void OptionsDialog::chooseSheetFont()
{
    const FontChoice start { m_sampleLook.fontName, m_sampleLook.fontSize, m_sampleLook.effects,
        m_sampleLook.fontColor };
    const std::optional<FontChoice> chosen = m_lookDialogs.chooseFont(
        this, start, QStringLiteral("Brevix - Change Modifiable Options of Brevix - Font"));
    if (!chosen)
        return;
    for (int i : selectedSheets()) {
        SheetLook &look = m_copy.sheets[size_t(i)].look;
        look.fontName = chosen->name;
        look.fontColor = chosen->colour;
        look.fontSize = float(std::clamp(chosen->size, 1.0, 256.0));
        look.effects = chosen->effects;
    }
    showCommonLook();
}

void OptionsDialog::chooseTabsFont()
{
    const TabsFont &tf = m_copy.tabsFont;
    const std::optional<FontChoice> chosen
        = m_lookDialogs.chooseFont(this, { tf.name, tf.size, tf.effects, SystemWindowText },
            QStringLiteral("Brevix - Change Modifiable Options of Brevix - Tabs Font"));
    if (!chosen)
        return;
    // The tabs keep the colour of window text.
    m_copy.tabsFont = { chosen->name, std::clamp(chosen->size, 1.0, 256.0), chosen->effects };
}

// --- Program settings -----------------------------------------------------------------

void OptionsDialog::onBackupsScrolled(int value)
{
    m_backupCountText->setText(TwoDigits(100 - value));
}

void OptionsDialog::updateToolBarBottom()
{
    m_toolBarBottomBox->setEnabled(
        m_toolBarPictureBox->isChecked() || m_toolBarTextBox->isChecked());
}

// --- Clipboard history ------------------------------------------------------------------

void OptionsDialog::onHistoryTabChosen()
{
    const bool on = m_historyTabList->currentIndex() > 0;
    for (QWidget *w : std::initializer_list<QWidget *> { m_maxLengthLabel, m_maxLengthText,
             m_separatorLabel, m_separatorBoxes[0], m_separatorBoxes[1], m_historyBottomBox,
             m_historySoundBox, m_historyClearBox })
        w->setEnabled(on);
    styleSeparatorBoxes();
}

void OptionsDialog::styleSeparatorBoxes()
{
    const int tab = m_historyTabList->currentIndex();
    if (tab <= 0 || tab > MaxSheets)
        return;
    const SheetLook &look = m_copy.sheets[size_t(tab - 1)].look;
    m_separatorShown = look.scrollBarX == 1 ? 1 : 0;
    QPlainTextEdit *shown = m_separatorBoxes[size_t(m_separatorShown)];
    m_separatorBoxes[size_t(1 - m_separatorShown)]->hide();
    shown->show();
    shown->setFont(LookFont(look.fontName, look.fontSize, look.effects));
    ApplyLookColours(*shown, look.backColor, look.fontColor);
    m_separatorLabel->setBuddy(shown);
}

void OptionsDialog::onSeparatorEdited(int index)
{
    if (m_syncingSeparators)
        return;
    QPlainTextEdit *edited = m_separatorBoxes[size_t(index)];
    bool dropped = false;
    m_separator = SeparatorFromBox(edited->toPlainText(), &dropped);
    const QString text = SeparatorToBox(m_separator);
    m_syncingSeparators = true;
    if (dropped) {
        // Characters a stored separator cannot hold, or beyond its length, are refused.
        m_beeper.beep();
        const int caret = edited->textCursor().position();
        edited->setPlainText(text);
        QTextCursor c = edited->textCursor();
        c.setPosition(std::min<int>(caret, int(text.size())));
        edited->setTextCursor(c);
    }
    m_separatorBoxes[size_t(1 - index)]->setPlainText(text);
    m_syncingSeparators = false;
}

int OptionsDialog::shownSeparatorBox() const
{
    return m_separatorShown;
}

void OptionsDialog::correctMaxLength()
{
    const MaxLengthText corrected = CorrectMaxLength(m_maxLengthText->text());
    if (corrected.beep)
        m_beeper.beep();
    m_maxLengthText->setText(corrected.text);
}

// --- Keys and focus ------------------------------------------------------------------------

void OptionsDialog::setOkDefault(bool isDefault)
{
    m_okButton->setDefault(isDefault);
}

bool OptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool separatorBox = watched == m_separatorBoxes[0] || watched == m_separatorBoxes[1];
    if (type == QEvent::FocusIn) {
        // The two number boxes hand the keys to their scroll bars.
        if (watched == m_sheetCountText)
            m_sheetCountScroll->setFocus(Qt::OtherFocusReason);
        else if (watched == m_backupCountText)
            m_backupCountScroll->setFocus(Qt::OtherFocusReason);
        else if (watched == m_maxLengthText)
            QTimer::singleShot(0, m_maxLengthText, &QLineEdit::selectAll);
        else if (separatorBox)
            static_cast<QPlainTextEdit *>(watched)->selectAll();
        // Enter renames in the list and breaks the line in a separator box.
        if (watched == m_sheetList || separatorBox)
            setOkDefault(false);
    } else if (type == QEvent::FocusOut) {
        if (watched == m_sheetList || separatorBox)
            setOkDefault(true);
        else if (watched == m_maxLengthText)
            correctMaxLength();
    } else if (type == QEvent::KeyPress && watched == m_sheetList) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            renameSheet();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- OK, Cancel, defaults ---------------------------------------------------------------

void OptionsDialog::ok()
{
    correctMaxLength();
    OptionsChoice c { m_np.settings, m_np.clipHistory };
    ProgramSettings &s = c.settings;
    s.numberOfSheets = m_sheetList->count();
    s.startingTab = std::max(m_startingTabList->currentIndex(), 0);
    s.closeHides = m_closeHidesOption->isChecked();
    s.confirmExit = m_confirmExitBox->isChecked();
    s.rebuildTrayIcon = std::max(m_rebuildList->currentIndex(), 0);
    s.numberOfBackups = 100 - m_backupCountScroll->value();
    s.toolBarBottom = m_toolBarBottomBox->isChecked();
    s.buttonPicture = m_toolBarPictureBox->isChecked();
    s.buttonText = m_toolBarTextBox->isChecked();
    ClipHistory &h = c.history;
    h.tab = std::max(m_historyTabList->currentIndex(), 0);
    h.separator = m_separator;
    h.bottom = m_historyBottomBox->isChecked();
    h.sound = m_historySoundBox->isChecked();
    h.clear = m_historyClearBox->isChecked();
    h.maxLength = m_maxLengthText->text().toInt();

    m_applying = true;
    const bool rebuilt = ApplyOptions(m_np, m_copy, c);
    if (m_host) {
        m_host->applyTabs(rebuilt);
        m_host->applyToolBarFlags();
    }
    m_np.settings.alwaysOnTop = m_onTopBox->isChecked();
    if (m_host)
        m_host->applyAlwaysOnTop(m_onTopBox->isChecked());
    // A failure is reported by the entry itself; the other settings still apply.
    m_autostart.apply(m_logInBox->isChecked(), m_prompter);
    if (m_host)
        m_host->showCurrentSheet();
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
    const Answer all = m_prompter.ask(
        { QStringLiteral("This Will Restore the Default Settings of Brevix.") + Crlf()
                + QStringLiteral("Do You Want to Clear ALL the Tabs and Sheets and Alarms Too?"),
            WarningCaption, MessageIcon::Question, MessageButtons::YesNo, Answer::No });
    const bool clearAll = all == Answer::Yes;
    const Answer sure = m_prompter.ask({ clearAll
            ? QStringLiteral("Do You REALLY Want to Delete the Current NotePad?")
            : QStringLiteral("Do You REALLY Want to Restore the Default Settings of Brevix?"),
        WarningCaption, MessageIcon::Critical, MessageButtons::YesNo, Answer::No });
    if (sure != Answer::Yes)
        return;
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
