#include "summationwindow.h"

#include "platform/screen.h"
#include "widgets/centring.h"
#include "widgets/dialogunits.h"
#include "widgets/pictures.h"
#include "widgets/placedlabel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace brevix
{

namespace
{
// The frame's share of the outer width the layout rules speak of.
constexpr int FrameWidth = 6;
constexpr int ButtonWidth = 81;
constexpr int ButtonHeight = 25;
constexpr int ButtonTop = 102;
constexpr int BottomMargin = 11;

// Right-aligned at 104 pixels, 45 wide, or wider to the left where the
// desktop's font needs more room.
QLabel *caption(QWidget *parent, const QString &name, const QString &text, int top)
{
    auto *l = PlacedLabel(parent, name, text, { 59, top });
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const DialogUnits units(*parent);
    // The right edge stays fixed and extra width goes to the left: at scale 1 a hint of 60 gives a
    // left edge of 44, while a hint of 30 keeps the width 45 and left edge 59. The values start at
    // 108, so a long caption does not reach them.
    const int width = std::max(units.x(45), l->sizeHint().width());
    l->setGeometry(units.x(104) - width, l->y(), width, l->height());
    return l;
}
} // namespace

// A tool window: not shown in the task bar, even without a parent window.
SummationWindow::SummationWindow(Screen &screen, QWidget *parent)
    : QDialog(parent,
        Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("frmSomma"));
    // Smaller where it would not fit on the screen.
    ShrinkAsNamed(*this);
    setWindowTitle(QStringLiteral("Brevix - Summation Results"));
    setWindowIcon(BrevixWindowIcon());
    const DialogUnits units(*this);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgFumetto"));
    m_picture->setPixmap(BalloonPicture());
    m_picture->setGeometry(QRect(units.point(11, 10), QSize(32, 32)));

    m_countLabel = PlacedLabel(this, QStringLiteral("lblFound"), QString(), { 59, 10 });
    QFont bold = font();
    bold.setBold(true);
    m_countLabel->setFont(bold);
    m_countCaption = PlacedLabel(
        this, QStringLiteral("lblTrovati"), QStringLiteral("Numbers Found."), { 0, 10 });

    m_totalCaption = caption(this, QStringLiteral("lblTotale"), QStringLiteral("Total:"), 40);
    m_meanCaption = caption(this, QStringLiteral("lblMedia"), QStringLiteral("Mean:"), 56);
    m_varianceCaption
        = caption(this, QStringLiteral("lblVarianza"), QStringLiteral("Variance:"), 72);

    QFont fixed(QStringLiteral("Courier New"));
    // The numbers grow with the desktop's font like their captions.
    fixed.setPointSizeF(9.75 * units.scaleY());
    fixed.setBold(true);
    m_totalLabel = PlacedLabel(this, QStringLiteral("lblTotal"), QString(), { 108, 39 });
    m_meanLabel = PlacedLabel(this, QStringLiteral("lblMean"), QString(), { 108, 55 });
    m_varianceLabel = PlacedLabel(this, QStringLiteral("lblVariance"), QString(), { 108, 71 });
    for (QLabel *l : { m_totalLabel, m_meanLabel, m_varianceLabel }) {
        l->setFont(fixed);
        l->setTextFormat(Qt::PlainText);
    }

    m_okButton = new QPushButton(QStringLiteral("&OK"), this);
    m_okButton->setObjectName(QStringLiteral("cmdOK"));
    m_okButton->setDefault(true);
    m_okButton->setAutoDefault(true);
    m_okButton->setGeometry(units.rect(0, ButtonTop, ButtonWidth, ButtonHeight));
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    layoutWindow();
}

void SummationWindow::setResults(const SummationResult &texts)
{
    m_countLabel->setText(texts.count);
    m_countCaption->setText(texts.countCaption);
    m_totalLabel->setText(texts.total);
    m_meanLabel->setText(texts.mean);
    m_varianceLabel->setText(texts.spread);
    // The layout reads these widths, so the labels must take their new sizes first.
    for (QLabel *l : { m_countLabel, m_countCaption, m_totalLabel, m_meanLabel, m_varianceLabel })
        l->adjustSize();
    layoutWindow();
}

// Widens the window for long captions and centres it on the screen. The
// layout's width is an outer width: the window's frame takes its share.
void SummationWindow::layoutWindow()
{
    const DialogUnits units(*this);
    const int height = units.y(ButtonTop + ButtonHeight + BottomMargin);
    const SummationLayout l = LayoutSummationWindow(m_countLabel->width(), m_countCaption->width(),
        m_totalLabel->width(), m_meanLabel->width(), m_varianceLabel->width(), m_okButton->width(),
        height, m_screen.sizePixels(), TwipScale::of(m_screen), units.scaleX());
    m_countCaption->move(l.trovatiLeft, units.y(10));
    m_okButton->move(l.okLeft, units.y(ButtonTop));
    setFixedSize(l.windowWidth - FrameWidth, height);

    // Centred by its outer size once a frame was seen; where there is none, its own.
    CentreOnScreen(*this, DesktopFrame(*this).isNull() ? size() : OuterSize(*this), m_screen);
}

} // namespace brevix
