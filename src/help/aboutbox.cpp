/*
 * Builds the window with the version, the notice, two addresses that a click copies, and a ReadMe
 * text. The constructor lays everything out and routes the events of the child widgets through
 * eventFilter, which turns mouse moves over an address into a tooltip and a left click into a
 * copy. Both ways take their caption from toolTipCaptionFor, which compares the clipboard with the
 * address at that moment, so no flag records what was copied. The addresses share one tooltip
 * label, and a mouse move elsewhere in the window hides it.
 */
#include "aboutbox.h"

#include "brevixconfig.h"
#include "notepad/startup.h"
#include "platform/clipboard.h"
#include "platform/screen.h"
#include "widgets/accessiblename.h"
#include "widgets/centring.h"
#include "widgets/dialogunits.h"
#include "widgets/pictures.h"
#include "widgets/placedlabel.h"
#include "widgets/storedcolour.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brevix
{

namespace
{
// Where the frame stands in the window; the tooltip is placed in window
// coordinates so that it can reach beyond the frame's border.
constexpr QPoint FrameOffset(21, 8);
constexpr int EMailTipLowest = 134; // in the frame: lowest top of the two-line ready tip

QLabel *makeIconPicture(QWidget *parent, const QString &name, QPoint at)
{
    auto *p = new QLabel(parent);
    p->setObjectName(name);
    p->setPixmap(BrevixWindowIcon().pixmap(32, 32));
    p->setGeometry(QRect(at, QSize(32, 32))); // the drawn size, at a place in pixels
    // A QLabel takes no focus by default; without this policy the FocusIn that eventFilter waits
    // for would not come by the Tab key.
    p->setFocusPolicy(Qt::TabFocus);
    // It passes the focus on to OK at once; a screen reader names it meanwhile.
    p->setAccessibleName(QStringLiteral("Brevix Icon"));
    return p;
}
} // namespace

AboutBox::AboutBox(Clipboard &clipboard, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_clipboard(clipboard)
{
    setObjectName(QStringLiteral("frmInfo"));
    // Smaller where it would not fit on the screen.
    ShrinkAsNamed(*this);
    setWindowTitle(QStringLiteral("Brevix - Informations About Brevix"));
    setWindowIcon(BrevixWindowIcon());
    // The frame's big caption font must not reach its labels: every attribute set.
    QFont normal = font();
    // Assigning a font its own value looks idle, but it marks the attribute as set. Qt fills only
    // the unset attributes of a child's font from its parent, here the frame with its bold 18
    // point title.
    normal.setFamilies(normal.families());
    normal.setPointSizeF(normal.pointSizeF());
    normal.setBold(false);
    normal.setItalic(false);
    normal.setUnderline(false);

    const DialogUnits units(*this);
    // Room for the ReadMe's 80 columns without wrapping.
    const QFont readMeFont = ShrunkFont(*this, QFont(QStringLiteral("Courier New"), 9));
    // The wider of the two wins. If a unit were one pixel, a 7 pixel character would give 80 * 7 +
    // 28 = 588, which beats 568; a 6 pixel one gives 508, and 568 stays. The addition leaves room
    // beside the text, where the scroll bar always shows.
    const int readMeWidth = std::max(units.x(568),
        QFontMetrics(readMeFont).horizontalAdvance(QString(80, QLatin1Char('M'))) + units.x(28));
    const int frameLeft = units.x(FrameOffset.x());
    const int right = frameLeft + readMeWidth; // right edge of the box
    // The left margin is repeated on the right: at one pixel per unit and the least width, 21 +
    // 568 + 21 = 610.
    setFixedSize(right + frameLeft, units.y(472));
    m_programFrame = new QGroupBox(QStringLiteral("Brevix by Quenbry"), this);
    m_programFrame->setObjectName(QStringLiteral("fraProgram"));
    const QFont title
        = ShrunkFont(*this, QFont(QStringLiteral("Times New Roman"), 18, QFont::Bold));
    m_programFrame->setFont(title);
    m_programFrame->setGeometry(units.rect(QRect(FrameOffset, QSize(400, 150))));

    m_versionLabel
        = PlacedLabel(m_programFrame, QStringLiteral("lblVersion"), versionCaption(), { 16, 40 });
    QFont bold = normal;
    bold.setBold(true);
    m_versionLabel->setFont(bold);
    // The size is taken after the font is set, since it depends on the bold letters.
    m_versionLabel->adjustSize();

    m_noticeLabel = PlacedLabel(
        m_programFrame, QStringLiteral("lblNotice"), QString::fromUtf8(BREVIX_NOTICE), { 16, 62 });
    m_noticeLabel->setFont(normal);
    m_noticeLabel->setWordWrap(true);
    // A fixed box, so that the text wraps inside the frame: 16 + 368 leaves 16 of its 400 units on
    // the right, and 62 + 34 = 96 ends above the URL line at 100.
    m_noticeLabel->setGeometry(units.rect(16, 62, 368, 34));

    // The addresses look like links: underlined, in the active title bar's
    // colour where it reads on the window, else in the desktop's link colour.
    const QPalette &own = palette();
    const QColor linkColour = ReadableOn(own.color(QPalette::Active, QPalette::Window),
        { own.color(QPalette::Active, QPalette::Highlight),
            own.color(QPalette::Active, QPalette::Link) });
    QFont link = normal;
    link.setUnderline(true);
    // Makes one caption and address pair on the same line and stores both labels through the
    // references to the members. The fonts are set on each label because the frame would otherwise
    // pass on its title font.
    const auto address
        = [&](QLabel *&caption, QLabel *&value, const QString &captionName,
              const QString &captionText, const QString &valueName, const QString &text, int top) {
              caption = PlacedLabel(m_programFrame, captionName, captionText, { 16, top });
              caption->setFont(normal);
              caption->adjustSize();
              value = PlacedLabel(m_programFrame, valueName, text, { 64, top });
              value->setFont(link);
              QPalette pal = value->palette();
              pal.setColor(QPalette::WindowText, linkColour);
              value->setPalette(pal);
              value->setCursor(Qt::UpArrowCursor);
              // The label fits its text closely, so the tooltip and the click answer on the
              // address and not on the empty space beside it.
              value->adjustSize();
          };
    address(m_homepageCaption, m_homepageLink, QStringLiteral("lblURLLabel"),
        QStringLiteral("URL:"), QStringLiteral("lblURL"), QString::fromUtf8(BREVIX_MAKER_HOMEPAGE),
        100);
    address(m_emailCaption, m_emailLink, QStringLiteral("lblEMailLabel"), QStringLiteral("EMail:"),
        QStringLiteral("lblEMail"), QString::fromUtf8(BREVIX_MAKER_EMAIL), 120);

    // OK between the two icons, centred in the room right of the frame.
    const int middle = (m_programFrame->geometry().right() + 1 + right) / 2;
    m_leftPicture = makeIconPicture(
        this, QStringLiteral("picBrevixsx"), { middle - units.x(80), units.y(98) });
    m_okButton = new QPushButton(QStringLiteral("&OK"), this);
    m_okButton->setObjectName(QStringLiteral("cmdOK"));
    m_okButton->setGeometry(QRect(QPoint(middle - units.x(40), units.y(102)), units.size(81, 25)));
    m_okButton->setDefault(true);
    m_okButton->setAutoDefault(true);
    m_rightPicture = makeIconPicture(
        this, QStringLiteral("picBrevixdx"), { middle + units.x(48), units.y(98) });

    m_readMeText = new QPlainTextEdit(this);
    m_readMeText->setObjectName(QStringLiteral("txtReadMe"));
    NameAfter(m_readMeText, QStringLiteral("ReadMe.txt"));
    // The height is the difference of two converted edges, so the lower edge falls exactly on
    // units.y(460) however the conversion rounds.
    m_readMeText->setGeometry(frameLeft, units.y(170), readMeWidth, units.y(460) - units.y(170));
    m_readMeText->setReadOnly(true);
    m_readMeText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_readMeText->setFont(readMeFont);
    QPalette face = m_readMeText->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    m_readMeText->setPalette(face);

    // One label on the window draws the tooltip, in front of frame and box.
    m_tipLabel = new QLabel(QStringLiteral(" ToolTip "), this);
    m_tipLabel->setObjectName(QStringLiteral("lblToolTip1"));
    m_tipLabel->setFrameShape(QFrame::Box);
    m_tipLabel->setAutoFillBackground(true);
    QPalette tip = m_tipLabel->palette();
    // A label paints itself with the Window and WindowText colours, so the colours of a text field
    // are copied into those roles.
    tip.setColor(QPalette::Window, tip.color(QPalette::Base));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::Text));
    m_tipLabel->setPalette(tip);
    m_tipLabel->setFont(normal);
    m_tipLabel->adjustSize();
    // Hidden explicitly, because Qt shows the other children together with the window.
    m_tipLabel->hide();

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    setMouseTracking(true);
    // This has to follow the creation of the widgets, as findChildren sees only those that exist;
    // one added later would need its own filter. Tracking makes moves arrive with no button
    // pressed. The tooltip label is among them, so moving onto it hides it.
    for (QWidget *w : findChildren<QWidget *>()) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    m_readMeText->viewport()->setMouseTracking(true);
    m_readMeText->viewport()->installEventFilter(this);
    setTabOrder(m_okButton, m_readMeText);
}

QString AboutBox::versionCaption()
{
    return QStringLiteral("Version ") + QStringLiteral(BREVIX_VERSION_TEXT)
        + QStringLiteral(" - For ") + BuiltForPlatform() + QStringLiteral(" Desktops");
}

// m_readMe keeps the text as it came, while the box gets a copy with plain line feeds. The font is
// set each time because setReadMeWarning may have left its larger bold one.
void AboutBox::setReadMeText(const QString &text)
{
    m_readMe = text;
    m_readMeText->setFont(ShrunkFont(*this, QFont(QStringLiteral("Courier New"), 9)));
    m_readMeText->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void AboutBox::setReadMeWarning(const QString &warning)
{
    // Called first, since it sets the normal font, which the bold one below must replace.
    setReadMeText(warning);
    QFont f(QStringLiteral("Courier New"), 11);
    f.setBold(true);
    m_readMeText->setFont(ShrunkFont(*this, f));
}

void AboutBox::centreOnScreen(const Screen &screen)
{
    // Centred by its outer size once a frame was seen; where there is none, its own.
    CentreOnScreen(*this, DesktopFrame(*this).isNull() ? size() : OuterSize(*this), screen);
}

// Takes back the cursor that showToolTip gave the window; the address labels have a cursor of
// their own and keep it.
void AboutBox::cancelToolTips()
{
    m_tipLabel->hide();
    unsetCursor();
}

bool AboutBox::toolTipShown() const
{
    // Asks whether the label would show if the window did, so the answer also holds while the
    // window itself is hidden.
    return m_tipLabel->isVisibleTo(this);
}

QString AboutBox::toolTipCaption() const
{
    return m_tipLabel->text();
}

QPoint AboutBox::toolTipPlace() const
{
    return m_tipLabel->pos();
}

// Read back from the labels, so the text shown, copied and compared is one and the same.
QString AboutBox::addressOf(Address which) const
{
    return which == Address::Url ? m_homepageLink->text() : m_emailLink->text();
}

QString AboutBox::toolTipCaptionFor(Address which) const
{
    // A clipboard that cannot be read gives empty text: the inviting caption.
    const bool ready = m_clipboard.text() == addressOf(which);
    if (which == Address::Url)
        return ready ? QStringLiteral(
                   " Good! Now You Can Paste the URL of \n  the HomePage in Your WWW Browser. ")
                     : QStringLiteral(" Click to Copy the URL of the HomePage. ");
    return ready
        ? QStringLiteral(" Good! Now You Can Paste the \n  Address in Your EMail Program. ")
        : QStringLiteral(" Click to Copy the EMail Address. ");
}

// The clipboard is written before the caption is chosen, and the caption comes from reading it
// back: if the text did not arrive, the inviting caption stays. The tooltip changes its text and
// size here but not its place, which the next mouse move works out again.
void AboutBox::copyAddress(Address which)
{
    m_clipboard.setText(addressOf(which));
    m_tipLabel->setText(toolTipCaptionFor(which));
    m_tipLabel->adjustSize();
}

// Runs on each mouse move over an address, so the tooltip follows the mouse. The text is set and
// measured first, because the place depends on its width.
void AboutBox::showToolTip(Address which, QPoint mouseInLabel)
{
    QLabel *label = which == Address::Url ? m_homepageLink : m_emailLink;
    const QString caption = toolTipCaptionFor(which);
    m_tipLabel->setText(caption);
    m_tipLabel->adjustSize();

    const QPoint mouse = label->mapTo(this, mouseInLabel);
    const int width = m_tipLabel->width();
    // Centred under the mouse, then for the URL pushed left to end before the left icon. With that
    // icon at 425, a mouse at 350 and a width of 260, left is 220 and the end would be 480; so
    // left becomes 424 - 260 = 164.
    int left = mouse.x() - width / 2;
    if (which == Address::Url && left + width > m_leftPicture->x() - 1)
        left = m_leftPicture->x() - 1 - width;
    // Applied last, so staying inside the window's left edge counts for more than keeping clear of
    // the icon.
    left = std::max(left, 0);
    const DialogUnits units(*this);
    int top = mouse.y() + units.y(17);
    // Only the two-line EMail caption is held up. At one pixel per unit, a mouse at 133 gives 133
    // + 17 = 150, which is cut to 8 + 134 = 142; the one-line caption stays at 150.
    if (which == Address::EMail && caption.contains(QLatin1Char('\n')))
        top = std::min(top, m_programFrame->y() + units.y(EMailTipLowest));
    m_tipLabel->move(left, top);
    m_tipLabel->raise();
    m_tipLabel->show();
    setCursor(Qt::UpArrowCursor);
}

// Sees the events of the child widgets before they do. Returning true ends the handling there; the
// other cases go on to the base class, so the widgets still work as usual.
bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    const bool onUrl = watched == m_homepageLink, onEMail = watched == m_emailLink;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (onUrl || onEMail) {
            showToolTip(onUrl ? Address::Url : Address::EMail,
                static_cast<QMouseEvent *>(event)->position().toPoint());
            return true; // the frame under the label must not hide it again
        }
        // Reached for moves over the other children, such as the frame, OK or the ReadMe.
        cancelToolTips();
        break;
    case QEvent::MouseButtonRelease:
        // Other buttons fall through and copy nothing.
        if ((onUrl || onEMail) && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            copyAddress(onUrl ? Address::Url : Address::EMail);
            return true;
        }
        break;
    case QEvent::FocusIn:
        // The icons pass the focus on to OK.
        if (watched == m_leftPicture || watched == m_rightPicture)
            m_okButton->setFocus();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Moves over the bare window come here, as the filter is installed on the children and not on the
// window itself.
void AboutBox::mouseMoveEvent(QMouseEvent *event)
{
    cancelToolTips();
    QDialog::mouseMoveEvent(event);
}

void AboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done at each showing, so a window opened again starts on OK and not where the focus was
    // left.
    m_okButton->setFocus();
}

// Coming back from another window also returns the focus to OK, even if the ReadMe had it before.
bool AboutBox::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_okButton->setFocus();
    return QDialog::event(event);
}

} // namespace brevix
