/*
 * Runs the window that prints a NotePad's sheets, and supplies the printer and PDF devices it
 * prints on. Whenever the program shows the window, activate() takes a device from the printer
 * source and sets range, orientation and copies afresh. The controls then keep m_range,
 * m_orientation and m_copies current, and choice() gathers them into one PrintChoice. A real
 * print, and a trial run on a CountingDevice that finds out whether anything would print, both go
 * through printOn(). The preview calls PrintSheets itself, with a prompter and a beeper that stay
 * silent.
 */
#include "printdialog.h"

#include "notepad/notepad.h"
#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "platform/qtprintdevice.h"
#include "platform/shell.h"
#include "widgets/dialogunits.h"
#include "widgets/pictures.h"
#include "widgets/placedlabel.h"
#include "widgets/waitcursor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>

namespace brevix
{

namespace
{
// These sizes are in dialog units, not pixels. DialogUnits converts them where the controls are
// placed, so sums such as ClientWidth - 304 must be made before the conversion.
constexpr int ClientWidth = 460;
constexpr int ButtonWidth = 81;
constexpr int ButtonHeight = 25;
// The longest text, in characters, that the field with the list of tabs accepts.
constexpr int MaxTabsList = 255;

// A sheet of paper with lines of text, upright or on its side, in a 32 by 32 picture.
QPixmap PagePicture(bool landscape)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel corners let a pen one pixel wide fall on whole pixels under antialiasing,
    // which keeps the edges sharp. Whole-number corners would smear each edge over two pixels.
    const QRectF page = landscape ? QRectF(2.5, 6.5, 27, 20) : QRectF(6.5, 2.5, 20, 27);
    const double fold = 6;
    QPainterPath outline;
    outline.moveTo(page.topLeft());
    outline.lineTo(page.right() - fold, page.top());
    outline.lineTo(page.right(), page.top() + fold);
    outline.lineTo(page.bottomRight());
    outline.lineTo(page.bottomLeft());
    outline.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawPath(outline);
    p.setBrush(QColor(200, 200, 200));
    p.drawPolygon(QPolygonF(
        { QPointF(page.right() - fold, page.top()), QPointF(page.right() - fold, page.top() + fold),
            QPointF(page.right(), page.top() + fold) }));
    p.setPen(QPen(QColor(70, 100, 170), 1));
    // The lines start below the fold and stop short of the lower edge. Upright, the page runs from
    // 2.5 to 29.5, so lines fall at 11.5, 14.5 and on to 26.5, six in all; on its side it gets
    // three, at 15.5, 18.5 and 21.5.
    for (double y = page.top() + fold + 3; y < page.bottom() - 2; y += 3)
        p.drawLine(QPointF(page.left() + 3, y), QPointF(page.right() - 3, y));
    return pm;
}

// The printer of the printer frame, with a sheet coming out of it.
QPixmap PrinterPicture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    // The parts are painted from back to front, and each covers some of the one before: the sheet
    // going in, the body over its lower end, the slot, then the printed sheet hanging out of the
    // slot. Another order would hide the wrong edges.
    p.drawRect(QRectF(9.5, 2.5, 13, 10));
    p.setBrush(QColor(170, 170, 175));
    p.drawRoundedRect(QRectF(2.5, 11.5, 27, 12), 2, 2);
    p.setBrush(QColor(90, 90, 95));
    p.drawRect(QRectF(7.5, 19.5, 17, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 21.5, 15, 8));
    p.setPen(QPen(QColor(70, 100, 170), 1));
    for (double y = 24; y < 29; y += 2)
        p.drawLine(QPointF(10.5, y), QPointF(21.5, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 190, 60));
    p.drawEllipse(QPointF(25.5, 15.5), 1.6, 1.6);
    return pm;
}

QLabel *PictureLabel(QWidget *parent, const QString &name, const QPixmap &pixmap, QRect at)
{
    // The parent owns the label, as it does the controls made by the two helpers below, so the
    // pointers the dialog keeps need no delete.
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setPixmap(pixmap);
    // A picture keeps its drawn size; only its place follows the dialog units.
    l->setGeometry(QRect(DialogUnits(*parent).point(at.topLeft()), at.size()));
    return l;
}

QRadioButton *Option(QWidget *parent, const QString &name, const QString &caption, QPoint at)
{
    auto *o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    // Only the place comes from the dialog units. The size follows the caption and the font, so a
    // caller that puts something to the right of the button must read its geometry afterwards.
    o->move(DialogUnits(*parent).point(at));
    o->adjustSize();
    return o;
}

QGroupBox *Frame(QWidget *parent, const QString &name, const QString &title, QRect at)
{
    auto *f = new QGroupBox(title, parent);
    f->setObjectName(name);
    f->setGeometry(DialogUnits(*parent).rect(at));
    return f;
}

// Tells whether a choice prints anything, without a printer: every line
// fits and nothing fails.
class CountingDevice : public PrintDevice
{
public:
    QString deviceName() const override { return {}; }
    QString port() const override { return {}; }
    int orientation() const override { return Portrait; }
    bool setOrientation(int) override { return true; }
    int copies() const override { return 1; }
    void setDocumentName(const QString &) override { }
    bool setFont(const QString &, double, const FontEffects &) override { return true; }
    // A width of 0 against a page width of 1 makes any text fit on its line, whatever the font.
    double textWidth(const QString &) const override { return 0; }
    double pageWidth() const override { return 1; }
    bool printLine(const QString &) override { return true; }
    bool newPage() override { return true; }
    bool endDocument() override { return true; }
    QString errorText() const override { return {}; }
};

// The preview draws its pages without a word to the user: what the print
// itself would say, it says when the user prints.
class QuietPrompter : public Prompter
{
public:
    // Answers at once with the button the message names as its default, so a run that asks
    // something goes on without a box on the screen.
    Answer ask(const Message &message) override { return message.defaultButton; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        // No text was given, which a caller must be ready for, as std::nullopt is a possible
        // result of the interface.
        return std::nullopt;
    }
};

class QuietBeeper : public Beeper
{
public:
    void sound(BeepKind) override { }
};

// The system's print dialog chooses the printer and its paper; the number of
// copies and their order are Brevix's, which repeats the pages in one job.
void HideCopies(QPrintDialog &dialog)
{
    // These are names of widgets inside Qt's own print dialog. A name that is not found is
    // skipped, so a dialog built otherwise, or the system's native one, simply stays as it is.
    for (const char *name : { "copies", "copiesLabel", "collate", "reverse", "gbCopies" })
        if (auto *w = dialog.findChild<QWidget *>(QLatin1String(name)))
            w->setVisible(false);
}

// A message during printing shows the ordinary pointer above the hourglass.
class ArrowPrompter : public Prompter
{
public:
    explicit ArrowPrompter(Prompter &inner)
        : m_inner(inner)
    {
    }
    Answer ask(const Message &message) override
    {
        // Qt keeps override cursors on a stack: the arrow goes on top of the hourglass, and
        // restoring takes off just the arrow. The two calls must stay paired, or the wrong pointer
        // remains after the message.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const Answer a = m_inner.ask(message);
        QApplication::restoreOverrideCursor();
        return a;
    }
    std::optional<QString> input(
        const QString &prompt, const QString &caption, const QString &defaultText) override
    {
        return m_inner.input(prompt, caption, defaultText);
    }

private:
    // Borrowed, not owned: the wrapped prompter must outlive this object, as it does in printOn().
    Prompter &m_inner;
};
} // namespace

QtPrinterSource::QtPrinterSource() = default;
QtPrinterSource::~QtPrinterSource() = default;

std::unique_ptr<PrintDevice> QtPrinterSource::defaultPrinter()
{
    // A null result means that there is no printer at all. The dialog then offers a PDF file as
    // the way to print.
    if (!QtPrintDevice::systemHasPrinter())
        return nullptr;
    // A chosen printer that has left the system gives way to the default.
    if (m_printer && QPrinterInfo::printerInfo(m_printer->printerName()).isNull())
        m_printer.reset();
    // The QPrinter is made once and kept, so the printer and paper chosen in the system's dialog
    // are still there when the print window is shown again.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QStringList names = QPrinterInfo::availablePrinterNames();
        // A system can have printers and no default among them, which leaves the name empty. The
        // first printer of the list is taken then.
        if (m_printer->printerName().isEmpty() && !names.isEmpty())
            m_printer->setPrinterName(names.constFirst());
    }
    // A QPrinter cannot be copied, so the device works on m_printer itself. This source must
    // outlive the device, and a device handed out earlier must not be used once m_printer has been
    // replaced.
    return std::make_unique<QtPrintDevice>(*m_printer);
}

std::unique_ptr<PrintDevice> QtPrinterSource::pdfFile(const QString &path)
{
    // The PDF takes paper, margins and orientation from the printer in use, so its pages break as
    // they would on that paper. If no printer was ever set up, the device keeps its own layout.
    auto device = std::make_unique<QtPrintDevice>(path);
    if (m_printer)
        device->printer().setPageLayout(m_printer->pageLayout());
    return device;
}

// A tool window with a title only: OK prints, Cancel and Esc leave.
PrintDialog::PrintDialog(
    NotePad &notePad, PrinterSource &printers, Prompter &prompter, Beeper &beeper, QWidget *parent)
    : QDialog(parent,
        Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_np(notePad)
    , m_printers(printers)
    , m_prompter(prompter)
    , m_beeper(beeper)
{
    setObjectName(QStringLiteral("frmPrint"));
    // Smaller where it would not fit on the screen.
    ShrinkAsNamed(*this);
    setWindowTitle(QStringLiteral("Brevix - Print the Contents of the Sheets"));
    setWindowIcon(BrevixWindowIcon());
    const DialogUnits units(*this);

    // The printer.
    QGroupBox *fraPrinter = Frame(this, QStringLiteral("fraPrinter"), QStringLiteral("Printer"),
        { 8, 4, ClientWidth - 16, 112 });
    PictureLabel(fraPrinter, QStringLiteral("imgPrinter0"), PrinterPicture(), { 12, 22, 32, 32 });
    PictureLabel(fraPrinter, QStringLiteral("imgPrinter1"), PagePicture(false), { 12, 64, 32, 32 });
    auto *linPrinter = new QFrame(fraPrinter);
    linPrinter->setObjectName(QStringLiteral("linPrinter"));
    linPrinter->setFrameShape(QFrame::VLine);
    linPrinter->setFrameShadow(QFrame::Sunken);
    linPrinter->setGeometry(units.rect(50, 22, 2, 76));
    const int namesRight = 120;
    const int valuesLeft = 126;
    // Already in pixels, because it starts from the frame's real width; the units are converted
    // one by one before they are subtracted.
    const int valuesWidth = fraPrinter->width() - units.x(valuesLeft) - units.x(8);
    auto name = [&](const char *objectName, const char *caption, int top) {
        PlacedLabelRightAt(
            fraPrinter, QLatin1String(objectName), QLatin1String(caption), namesRight, top);
    };
    auto value = [&](const char *objectName, int top) {
        QLabel *l
            = PlacedLabel(fraPrinter, QLatin1String(objectName), QString(), { valuesLeft, top });
        // QLabel would otherwise guess the format, and a printer name or port that looks like
        // markup would be rendered instead of shown as it is.
        l->setTextFormat(Qt::PlainText);
        l->setFixedWidth(valuesWidth);
        return l;
    };
    name("lblName", "Name:", 22);
    m_deviceNameLabel = value("lblDeviceName", 22);
    name("lblWhere", "Where:", 40);
    m_printerPortLabel = value("lblPrinterPort", 40);
    // The printer's own buttons at the right of its name and place.
    const int printerLeft = fraPrinter->width() - units.x(8) - units.x(ButtonWidth);
    // Both labels are narrowed again to end 6 units before the printer's buttons, which share
    // their rows. The width set by value() would run beneath them.
    m_deviceNameLabel->setFixedWidth(printerLeft - units.x(valuesLeft) - units.x(6));
    m_printerPortLabel->setFixedWidth(printerLeft - units.x(valuesLeft) - units.x(6));
    m_printerButton = new QPushButton(QStringLiteral("P&rinter..."), fraPrinter);
    m_printerButton->setObjectName(QStringLiteral("cmdPrinter"));
    m_printerButton->setGeometry(
        printerLeft, units.y(16), units.x(ButtonWidth), units.y(ButtonHeight));
    m_pdfFileBox = new QCheckBox(QStringLiteral("P&DF File"), fraPrinter);
    m_pdfFileBox->setObjectName(QStringLiteral("chkPdfFile"));
    m_pdfFileBox->move(printerLeft + units.x(2), units.y(44));
    m_pdfFileBox->adjustSize();
    name("lblComment", "Comment:", 58);
    QLabel *comment = value("lblPrinterComment", 58);
    comment->setText(QStringLiteral("Check the Default Printer to Be Properly Configured (in the "
                                    "System's Printer Settings) and Ready To Print."));
    comment->setWordWrap(true);
    comment->setFixedHeight(units.y(48));

    // The range, with the division of the sheets inside it.
    QGroupBox *fraRange = Frame(
        this, QStringLiteral("fraRange"), QStringLiteral("Print Range"), { 8, 120, 280, 156 });
    m_allSheetsOption
        = Option(fraRange, QStringLiteral("optRangeAll"), QStringLiteral("&All."), { 10, 20 });
    m_currentSheetOption = Option(
        fraRange, QStringLiteral("optRangeCurrent"), QStringLiteral("C&urrent Tab."), { 10, 40 });
    m_selectedTextOption = Option(fraRange, QStringLiteral("optRangeSelected"),
        QStringLiteral("&Selected Text."), { 10, 60 });
    m_sheetListOption
        = Option(fraRange, QStringLiteral("optRangeTabs"), QStringLiteral("&Tabs*:"), { 10, 82 });
    m_sheetListText = new QLineEdit(fraRange);
    m_sheetListText->setObjectName(QStringLiteral("txtTabs"));
    m_sheetListText->setMaxLength(MaxTabsList);
    // Measured from the option's real right edge, since its width depends on the caption and the
    // font. The option must therefore exist, with its size adjusted, before the field is placed.
    const int tabsLeft = m_sheetListOption->geometry().right() + units.x(6);
    m_sheetListText->setGeometry(
        tabsLeft, units.y(80), fraRange->width() - tabsLeft - units.x(10), units.y(21));
    // eventFilter() watches the field's focus, so that entering it chooses the list of tabs as the
    // range.
    m_sheetListText->installEventFilter(this);
    const char *help[] = { "*: Type Tab Number or Its Caption or",
        "a Numerical Interval, Divided by a", "Comma (e.g.: Memo, 4-7, 1, 9)." };
    // The three lines follow each other a line apart, also where rounding the
    // units would let one reach into the next.
    const int helpPitch = std::max(units.y(13), fraRange->fontMetrics().height() - 1);
    for (int i = 0; i < 3; ++i) {
        QLabel *l = PlacedLabel(fraRange, QStringLiteral("lblIstruzioni%1").arg(i),
            QLatin1String(help[i]), { 12, 106 });
        l->move(l->x(), l->y() + i * helpPitch);
    }
    // Radio buttons with the same parent exclude each other. The division needs a frame of its
    // own, or choosing Continuous would clear the chosen range.
    auto *fraDivision = new QGroupBox(fraRange);
    fraDivision->setObjectName(QStringLiteral("fraDivision"));
    fraDivision->setGeometry(units.rect(146, 12, 124, 58));
    m_continuousOption = Option(
        fraDivision, QStringLiteral("optContinuo"), QStringLiteral("Cont&inuous."), { 8, 8 });
    m_pagePerSheetOption = Option(
        fraDivision, QStringLiteral("optDivide"), QStringLiteral("&1 Tab/Page."), { 8, 30 });

    // The orientation; its picture flips it.
    QGroupBox *fraOrientazione = Frame(this, QStringLiteral("fraOrientazione"),
        QStringLiteral("Orientation"), { 296, 120, ClientWidth - 304, 76 });
    // Both pictures lie at the same place and chooseOrientation() shows one of them at a time, so
    // a click lands on the picture of the orientation in force.
    m_portraitPicture = PictureLabel(
        fraOrientazione, QStringLiteral("imgPortrait"), PagePicture(false), { 10, 26, 32, 32 });
    m_landscapePicture = PictureLabel(
        fraOrientazione, QStringLiteral("imgLandscape"), PagePicture(true), { 10, 26, 32, 32 });
    for (QLabel *img : { m_portraitPicture, m_landscapePicture }) {
        img->setCursor(Qt::PointingHandCursor);
        img->installEventFilter(this);
    }
    m_portraitOption = Option(fraOrientazione, QStringLiteral("optOrientationPortrait"),
        QStringLiteral("&Portrait."), { 50, 22 });
    m_landscapeOption = Option(fraOrientazione, QStringLiteral("optOrientationLandscape"),
        QStringLiteral("&Landscape."), { 50, 44 });

    // The copies: the scroll bar's upper arrow raises their number.
    QGroupBox *fraCopie = Frame(this, QStringLiteral("fraCopie"), QStringLiteral("Copies"),
        { 296, 200, ClientWidth - 304, 76 });
    QLabel *lblCopies = PlacedLabel(
        fraCopie, QStringLiteral("lblCopies"), QStringLiteral("&Number of Copies:"), { 10, 20 });
    m_copiesText = new QLineEdit(fraCopie);
    m_copiesText->setObjectName(QStringLiteral("txtCopie"));
    // The number cannot be typed: it changes through the scroll bar alone, which keeps it between
    // 1 and 99. The grey background shows this, and eventFilter() passes the field's focus on to
    // the scroll bar.
    m_copiesText->setReadOnly(true);
    m_copiesText->setAlignment(Qt::AlignCenter);
    m_copiesText->setGeometry(units.rect(10, 42, 30, 23));
    QPalette face = m_copiesText->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    m_copiesText->setPalette(face);
    m_copiesText->installEventFilter(this);
    m_copiesScroll = new QScrollBar(Qt::Vertical, fraCopie);
    m_copiesScroll->setObjectName(QStringLiteral("vscCopie"));
    // A vertical scroll bar's value falls when its upper arrow is pressed, so it holds 100 minus
    // the number of copies: 99 stands for one copy and 1 for 99 copies. The range must stay 1 to
    // 99 for this to match onCopiesScrolled() and activate().
    m_copiesScroll->setRange(1, 99);
    m_copiesScroll->setPageStep(10);
    m_copiesScroll->setFocusPolicy(Qt::StrongFocus);
    m_copiesScroll->setGeometry(units.rect(40, 40, 17, 27));
    // The label's Alt+N key goes to its buddy, the scroll bar, since the field beside it takes no
    // input.
    lblCopies->setBuddy(m_copiesScroll);
    // The rear sheet of a small pile, visible when more than one copy is chosen. The front sheet
    // overlaps it and is raised so that it stays on top.
    m_copiesPicture = PictureLabel(
        fraCopie, QStringLiteral("imgCopie0"), PagePicture(false), { 80, 34, 32, 32 });
    m_oneCopyPicture = PictureLabel(
        fraCopie, QStringLiteral("imgCopie1"), PagePicture(false), { 72, 40, 32, 32 });
    m_oneCopyPicture->raise();

    m_previewButton = new QPushButton(QStringLiteral("Pre&view..."), this);
    m_previewButton->setObjectName(QStringLiteral("cmdPreview"));
    m_okButton = new QPushButton(QStringLiteral("&OK"), this);
    m_okButton->setObjectName(QStringLiteral("cmdOK"));
    // Enter prints as long as no other push button has the focus. A focused button of a dialog
    // takes Enter for itself, which is why activate() matters here: it puts the focus on Cancel.
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    const int buttonTop = 286;
    // The buttons are reckoned from the right edge: Cancel starts at 460 - 8 - 81 = 371 and OK at
    // 280, which leaves 10 units between them.
    m_okButton->setGeometry(
        units.rect(ClientWidth - 8 - 2 * ButtonWidth - 10, buttonTop, ButtonWidth, ButtonHeight));
    m_cancelButton->setGeometry(
        units.rect(ClientWidth - 8 - ButtonWidth, buttonTop, ButtonWidth, ButtonHeight));
    m_previewButton->setGeometry(units.rect(8, buttonTop, ButtonWidth, ButtonHeight));
    setFixedSize(units.size(ClientWidth, buttonTop + ButtonHeight + 10));

    // Tab order as the controls read.
    QWidget *order[] = { m_printerButton, m_pdfFileBox, m_allSheetsOption, m_currentSheetOption,
        m_selectedTextOption, m_sheetListOption, m_sheetListText, m_continuousOption,
        m_pagePerSheetOption, m_portraitOption, m_landscapeOption, m_copiesScroll, m_previewButton,
        m_okButton, m_cancelButton };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    const std::pair<QRadioButton *, PrintRange> ranges[] = { { m_allSheetsOption, PrintRange::All },
        { m_currentSheetOption, PrintRange::CurrentTab },
        { m_selectedTextOption, PrintRange::SelectedText },
        { m_sheetListOption, PrintRange::Tabs } };
    // The signal is toggled, so choices made by code arrive too. It also comes from the option
    // being switched off, hence the test of on. The range is captured under a new name because
    // C++17 does not let a lambda capture a structured binding directly.
    for (const auto &[option, range] : ranges)
        connect(option, &QRadioButton::toggled, this, [this, range = range](bool on) {
            if (on)
                chooseRange(range);
        });
    // Unlike toggled, clicked comes from the user's action and not from setChecked(), so the focus
    // does not jump into the field when code chooses this range.
    connect(
        m_sheetListOption, &QRadioButton::clicked, this, [this] { m_sheetListText->setFocus(); });
    // Written into the NotePad at once, so the choice stays even when the window is then left with
    // Cancel. Choosing Continuous switches this option off and stores false through the same
    // signal.
    connect(m_pagePerSheetOption, &QRadioButton::toggled, this,
        [this](bool on) { m_np.places.printDivide = on; });
    connect(m_portraitOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseOrientation(PrintDevice::Portrait);
    });
    connect(m_landscapeOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseOrientation(PrintDevice::Landscape);
    });
    connect(m_copiesScroll, &QScrollBar::valueChanged, this, &PrintDialog::onCopiesScrolled);
    connect(m_okButton, &QPushButton::clicked, this, &PrintDialog::print);
    connect(m_printerButton, &QPushButton::clicked, this, &PrintDialog::choosePrinter);
    connect(m_pdfFileBox, &QCheckBox::toggled, this, &PrintDialog::choosePdfFile);
    connect(m_previewButton, &QPushButton::clicked, this, &PrintDialog::preview);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Gives the members and controls a consistent state before the first activation. It comes
    // after the connections, so that the signals these calls send find their slots.
    chooseRange(PrintRange::CurrentTab);
    chooseOrientation(PrintDevice::Portrait);
    m_copiesScroll->setValue(99);
    onCopiesScrolled(99);
}

void PrintDialog::activate()
{
    // The device must be in place first: the labels, the orientation and the copies below are all
    // read from it, and each has a fallback for a null device.
    m_device = m_printers.defaultPrinter();
    showPrinter();

    // The selected text must be set before the window is shown, since it decides both whether its
    // option is enabled and which range is offered first.
    const bool selection = !m_selectedText.isEmpty();
    m_selectedTextOption->setEnabled(selection);
    chooseRange(selection ? PrintRange::SelectedText : PrintRange::CurrentTab);
    (m_np.places.printDivide ? m_pagePerSheetOption : m_continuousOption)->setChecked(true);

    chooseOrientation(m_device && m_device->orientation() == PrintDevice::Landscape
            ? PrintDevice::Landscape
            : PrintDevice::Portrait);
    // The device's number is brought into the scroll bar's range before it is turned round: 3
    // copies give the value 97, and 150 are cut to 99, which gives 1.
    const int copies = m_device ? std::clamp(m_device->copies(), 1, 99) : 1;
    m_copiesScroll->setValue(100 - copies);
    // setValue() sends no signal when the value is already the same, so the slot is called
    // directly to bring the field, the picture and m_copies into line in that case too.
    onCopiesScrolled(m_copiesScroll->value());

    m_cancelButton->setFocus();
}

void PrintDialog::showPrinter()
{
    const bool pdf = printsIntoPdf();
    // The missing printer is tested before the PDF choice, so its text wins even though the output
    // goes to a PDF file. The last branches here and below read m_device, so printsIntoPdf() has
    // to be true whenever it is null.
    m_deviceNameLabel->setText(!m_device ? QStringLiteral("No Printer Was Found.")
            : pdf                        ? QStringLiteral("PDF File")
                                         : m_device->deviceName());
    m_printerPortLabel->setText(
        pdf ? QStringLiteral("OK Prints into a PDF File.") : m_device->port());
    // Without the blocker, setting the box would call choosePdfFile(), which would overwrite the
    // user's own choice in m_intoPdf with the value shown and enter this method again.
    const QSignalBlocker quiet(m_pdfFileBox);
    m_pdfFileBox->setChecked(pdf);
    // Without a printer a PDF file is the only way; the system's dialog needs a printer.
    m_pdfFileBox->setEnabled(m_device != nullptr);
    // The same cast guards choosePrinter(): the system's dialog works on a QPrinter, which only a
    // QtPrintDevice can give it.
    m_printerButton->setEnabled(dynamic_cast<QtPrintDevice *>(m_device.get()) != nullptr);
}

void PrintDialog::choosePdfFile(bool on)
{
    m_intoPdf = on;
    showPrinter();
}

void PrintDialog::choosePrinter()
{
    auto *device = dynamic_cast<QtPrintDevice *>(m_device.get());
    if (!device)
        return;
    QPrinter &printer = device->printer();
    // The range, orientation and copies chosen here win over the same
    // choices of the system's dialog, so its own are given back afterwards.
    const int copies = printer.copyCount();
    // Copied by value before the dialog opens, because the dialog writes into this same printer.
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrinter"));
    dialog.setWindowTitle(QStringLiteral("Brevix - Printer"));
    // Replaces the whole set of options, so the dialog also loses its own page range and
    // selection, which this window decides.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    HideCopies(dialog);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // Put back whether the dialog was accepted or cancelled. Just the printer and its paper are
    // meant to survive from it.
    printer.setCopyCount(copies);
    printer.setPageOrientation(orientation);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageOrder(QPrinter::FirstPageFirst);
    // Choosing a printer means printing on it, so the PDF choice is dropped. This must precede
    // showPrinter(), which sets the box from it.
    if (chosen)
        m_intoPdf = false;
    showPrinter();
}

void PrintDialog::preview()
{
    // Taken once, so that the trial run and every painting of the preview work from the same
    // choices.
    const PrintChoice c = choice();
    {
        // The trial run uses the real prompter, so whatever it has to say reaches the user now,
        // before a preview opens. With nothing to print, no preview is shown.
        CountingDevice counting;
        if (printOn(counting, c, m_prompter) == PrintOutcome::NothingToPrint)
            return;
    }
    // The pages of the printer, or those a PDF file gets on the printer's paper.
    auto *device = dynamic_cast<QtPrintDevice *>(m_device.get());
    // Declared before the dialog so that it is destroyed after it: the preview dialog keeps a
    // pointer to the printer it was given.
    std::unique_ptr<QPrinter> pdfPrinter;
    QPrinter *printer = device ? &device->printer() : nullptr;
    if (printsIntoPdf() || !printer) {
        pdfPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        pdfPrinter->setOutputFormat(QPrinter::PdfFormat);
        if (printer)
            pdfPrinter->setPageLayout(printer->pageLayout());
        printer = pdfPrinter.get();
    }
    QPrintPreviewDialog dialog(printer, this);
    dialog.setObjectName(QStringLiteral("dlgPreview"));
    dialog.setWindowTitle(QStringLiteral("Brevix - Print Preview"));
    // The preview can ask for its pages more than once, so each request builds a new device and
    // job on the printer it passes. Capturing by reference is sound because the dialog lives and
    // runs within this method.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter *pages) {
        QtPrintDevice previewed(*pages);
        QuietPrompter quiet;
        QuietBeeper silent;
        PrintJob job(m_np, previewed, silent);
        job.selectedText = m_selectedText;
        PrintSheets(job, c, previewed, quiet);
    });
    // Printing from the preview is OK's print; the orientation is this dialog's.
    bool printNow = false;
    for (QAction *action : dialog.findChildren<QAction *>()) {
        const QString text = action->text();
        // The actions are recognised by their text in Qt's own translation context, so the match
        // also holds when Qt's texts are translated.
        if (text == QCoreApplication::translate("QPrintPreviewDialog", "Print")) {
            // Removes the preview's own handling of Print, which would otherwise run beside the
            // new one and print outside this window's print().
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, &dialog, [&] {
                printNow = true;
                dialog.accept();
            });
        } else if (text == QCoreApplication::translate("QPrintPreviewDialog", "Portrait")
            || text == QCoreApplication::translate("QPrintPreviewDialog", "Landscape")) {
            // Turning the page there would change the preview's printer but not m_orientation, and
            // the print would differ from what was shown.
            action->setVisible(false);
        }
    }
    dialog.exec();
    // Waits until exec() has returned, so that the file dialog and messages of print() do not open
    // above the preview.
    if (printNow)
        print();
}

void PrintDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window
    // returns. Activating then would throw away the choices already made.
    if (!event->spontaneous())
        activate();
}

void PrintDialog::chooseRange(PrintRange range)
{
    m_range = range;
    // Indexed by the number of the range, so the order here must follow the values of PrintRange.
    QRadioButton *options[]
        = { m_allSheetsOption, m_currentSheetOption, m_selectedTextOption, m_sheetListOption };
    // Checking the option sends toggled, which calls this method once more with the same range. It
    // ends there, because checking an option that is already on sends nothing.
    options[int(range)]->setChecked(true);
    // The division applies where more than one sheet can print.
    const bool division = range == PrintRange::All || range == PrintRange::Tabs;
    m_continuousOption->setEnabled(division);
    m_pagePerSheetOption->setEnabled(division);
}

void PrintDialog::chooseOrientation(int orientation)
{
    // Stored as given, while the controls treat any value but Landscape as portrait. Checking the
    // option comes back here once through toggled, as in chooseRange().
    m_orientation = orientation;
    const bool portrait = orientation != PrintDevice::Landscape;
    (portrait ? m_portraitOption : m_landscapeOption)->setChecked(true);
    m_portraitPicture->setVisible(portrait);
    m_landscapePicture->setVisible(!portrait);
}

void PrintDialog::onCopiesScrolled(int value)
{
    // The inverse of the sum in activate(): the value 97 gives 3 copies, shown as 03.
    m_copies = 100 - value;
    m_copiesText->setText(QStringLiteral("%1").arg(m_copies, 2, 10, QLatin1Char('0')));
    m_copiesPicture->setVisible(m_copies != 1);
}

bool PrintDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_sheetListText) {
            chooseRange(PrintRange::Tabs);
            // Put off until the event loop runs again, because a mouse press that brought the
            // focus is handled after this event and would clear a selection made now.
            QTimer::singleShot(0, m_sheetListText, &QLineEdit::selectAll);
        } else if (watched == m_copiesText) {
            m_copiesScroll->setFocus();
        }
    } else if (event->type() == QEvent::MouseButtonRelease
        || event->type() == QEvent::MouseButtonDblClick) {
        // A click chooses the opposite of the picture it hits. The watched widget is compared
        // first, as the filter also receives mouse events of the two text fields.
        if (watched == m_portraitPicture)
            chooseOrientation(PrintDevice::Landscape);
        else if (watched == m_landscapePicture)
            chooseOrientation(PrintDevice::Portrait);
    }
    return QDialog::eventFilter(watched, event);
}

PrintChoice PrintDialog::choice() const
{
    PrintChoice c;
    c.range = m_range;
    c.tabsList = m_sheetListText->text();
    // Passed apart from onePerPage, which keeps the stored setting even while the range covers a
    // single sheet and the two options are disabled.
    c.divisionEnabled = m_pagePerSheetOption->isEnabled();
    c.onePerPage = m_np.places.printDivide;
    c.copies = m_copies;
    c.orientation = m_orientation;
    return c;
}

QString PrintDialog::askPdfFileName()
{
    QFileDialog dialog(this, QStringLiteral("Brevix - Print into a PDF File"),
        QDir::home().filePath(QStringLiteral("Brevix.pdf")), QStringLiteral("PDF Files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("dlgPdfFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Completes a name typed without an extension: report becomes report.pdf.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Leaving the dialog gives an empty name, which print() takes as a change of mind: it returns
    // and the print window stays open.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

PrintOutcome PrintDialog::printOn(PrintDevice &device, const PrintChoice &c, Prompter &prompter)
{
    // A long NotePad prints under the hourglass.
    const WaitCursor hourglass;
    // Wraps the caller's prompter for this run, so messages appear under an arrow while the
    // hourglass lasts until the method returns.
    ArrowPrompter arrow(prompter);
    PrintJob job(m_np, device, m_beeper);
    job.selectedText = m_selectedText;
    return PrintSheets(job, c, device, arrow);
}

void PrintDialog::print()
{
    const PrintChoice c = choice();
    // Null either because a PDF file was chosen or because there is no printer; both continue with
    // the file below.
    PrintDevice *device = printsIntoPdf() ? nullptr : m_device.get();
    // Owns the PDF device and is declared outside the block, so that the device is still alive
    // when printOn() uses it.
    std::unique_ptr<PrintDevice> pdf;
    if (!device) {
        // A PDF file is asked for only when something will print.
        CountingDevice counting;
        if (printOn(counting, c, m_prompter) == PrintOutcome::NothingToPrint)
            return;
        const QString path = askPdfFileName();
        if (path.isEmpty())
            return;
        pdf = m_printers.pdfFile(path);
        device = pdf.get();
        if (!device)
            return;
    }
    const PrintOutcome outcome = printOn(*device, c, m_prompter);
    // A finished print accepts the window and a failed one rejects it. After any other outcome,
    // such as nothing to print, it stays open for another choice.
    if (outcome == PrintOutcome::Printed)
        accept();
    else if (outcome == PrintOutcome::Failed)
        reject();
}

} // namespace brevix
