#include "aboutbox.h"

#include "brevixconfig.h"
#include "platform/clipboard.h"
#include "platform/screen.h"
#include "widgets/centring.h"
#include "widgets/pictures.h"
#include "widgets/placedlabel.h"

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
    p->setGeometry(QRect(at, QSize(32, 32)));
    p->setFocusPolicy(Qt::TabFocus);
    return p;
}
} // namespace

AboutBox::AboutBox(Clipboard &clipboard, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_clipboard(clipboard)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Brevix - Informations About Brevix"));
    setWindowIcon(BrevixWindowIcon());
    // The frame's big caption font must not reach its labels: every attribute set.
    QFont normal = QApplication::font();
    normal.setFamilies(normal.families());
    normal.setPointSizeF(normal.pointSizeF());
    normal.setBold(false);
    normal.setItalic(false);
    normal.setUnderline(false);

    // Room for the ReadMe's 80 columns without wrapping.
    const QFont readMeFont(QStringLiteral("Courier New"), 9);
    const int readMeWidth = std::max(
        568, QFontMetrics(readMeFont).horizontalAdvance(QString(80, QLatin1Char('M'))) + 28);
    const int right = FrameOffset.x() + readMeWidth; // right edge of the box
    setFixedSize(right + FrameOffset.x(), 472);
    m_fraProgram = new QGroupBox(QStringLiteral("Brevix by Quenbry"), this);
    m_fraProgram->setObjectName(QStringLiteral("fraProgram"));
    QFont title(QStringLiteral("Times New Roman"), 18, QFont::Bold);
    m_fraProgram->setFont(title);
    m_fraProgram->setGeometry(QRect(FrameOffset, QSize(400, 150)));

    m_lblVersion
        = PlacedLabel(m_fraProgram, QStringLiteral("lblVersion"), versionCaption(), { 16, 40 });
    QFont bold = normal;
    bold.setBold(true);
    m_lblVersion->setFont(bold);
    m_lblVersion->adjustSize();

    m_lblNotice = PlacedLabel(
        m_fraProgram, QStringLiteral("lblNotice"), QString::fromUtf8(BREVIX_NOTICE), { 16, 62 });
    m_lblNotice->setFont(normal);
    m_lblNotice->setWordWrap(true);
    m_lblNotice->setGeometry(16, 62, 368, 34);

    // The addresses look like links: underlined, in the active title bar's colour.
    QFont link = normal;
    link.setUnderline(true);
    const auto address
        = [&](QLabel *&caption, QLabel *&value, const QString &captionName,
              const QString &captionText, const QString &valueName, const QString &text, int top) {
              caption = PlacedLabel(m_fraProgram, captionName, captionText, { 16, top });
              caption->setFont(normal);
              caption->adjustSize();
              value = PlacedLabel(m_fraProgram, valueName, text, { 64, top });
              value->setFont(link);
              QPalette pal = value->palette();
              pal.setColor(QPalette::WindowText, pal.color(QPalette::Active, QPalette::Highlight));
              value->setPalette(pal);
              value->setCursor(Qt::UpArrowCursor);
              value->adjustSize();
          };
    address(m_lblURLLabel, m_lblURL, QStringLiteral("lblURLLabel"), QStringLiteral("URL:"),
        QStringLiteral("lblURL"), QString::fromUtf8(BREVIX_MAKER_HOMEPAGE), 100);
    address(m_lblEMailLabel, m_lblEMail, QStringLiteral("lblEMailLabel"), QStringLiteral("EMail:"),
        QStringLiteral("lblEMail"), QString::fromUtf8(BREVIX_MAKER_EMAIL), 120);

    // OK between the two icons, centred in the room right of the frame.
    const int middle = (m_fraProgram->geometry().right() + 1 + right) / 2;
    m_picBrevixsx = makeIconPicture(this, QStringLiteral("picBrevixsx"), { middle - 80, 98 });
    m_cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(middle - 40, 102, 81, 25);
    m_cmdOK->setDefault(true);
    m_cmdOK->setAutoDefault(true);
    m_picBrevixdx = makeIconPicture(this, QStringLiteral("picBrevixdx"), { middle + 48, 98 });

    m_txtReadMe = new QPlainTextEdit(this);
    m_txtReadMe->setObjectName(QStringLiteral("txtReadMe"));
    m_txtReadMe->setGeometry(FrameOffset.x(), 170, readMeWidth, 290);
    m_txtReadMe->setReadOnly(true);
    m_txtReadMe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtReadMe->setFont(readMeFont);
    QPalette face = m_txtReadMe->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    m_txtReadMe->setPalette(face);

    // One label on the window draws the tooltip, in front of frame and box.
    m_lblToolTip = new QLabel(QStringLiteral(" ToolTip "), this);
    m_lblToolTip->setObjectName(QStringLiteral("lblToolTip1"));
    m_lblToolTip->setFrameShape(QFrame::Box);
    m_lblToolTip->setAutoFillBackground(true);
    QPalette tip = m_lblToolTip->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::Base));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::Text));
    m_lblToolTip->setPalette(tip);
    m_lblToolTip->setFont(normal);
    m_lblToolTip->adjustSize();
    m_lblToolTip->hide();

    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    setMouseTracking(true);
    for (QWidget *w : findChildren<QWidget *>()) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    m_txtReadMe->viewport()->setMouseTracking(true);
    m_txtReadMe->viewport()->installEventFilter(this);
    setTabOrder(m_cmdOK, m_txtReadMe);
}

QString AboutBox::versionCaption()
{
    return QStringLiteral("Version ") + QStringLiteral(BREVIX_VERSION_TEXT)
        + QStringLiteral(" - For 32-bit Windows Systems");
}

void AboutBox::setReadMeText(const QString &text)
{
    m_readMe = text;
    m_txtReadMe->setFont(QFont(QStringLiteral("Courier New"), 9));
    m_txtReadMe->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void AboutBox::setReadMeWarning(const QString &warning)
{
    setReadMeText(warning);
    QFont f(QStringLiteral("Courier New"), 11);
    f.setBold(true);
    m_txtReadMe->setFont(f);
}

void AboutBox::centreOnScreen(const Screen &screen)
{
    CentreOnScreen(*this, frameGeometry().size(), screen);
}

void AboutBox::cancelToolTips()
{
    m_lblToolTip->hide();
    unsetCursor();
}

bool AboutBox::toolTipShown() const
{
    return m_lblToolTip->isVisibleTo(this);
}

QString AboutBox::toolTipCaption() const
{
    return m_lblToolTip->text();
}

QPoint AboutBox::toolTipPlace() const
{
    return m_lblToolTip->pos();
}

QString AboutBox::addressOf(Address which) const
{
    return which == Address::Url ? m_lblURL->text() : m_lblEMail->text();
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

void AboutBox::copyAddress(Address which)
{
    m_clipboard.setText(addressOf(which));
    m_lblToolTip->setText(toolTipCaptionFor(which));
    m_lblToolTip->adjustSize();
}

void AboutBox::showToolTip(Address which, QPoint mouseInLabel)
{
    QLabel *label = which == Address::Url ? m_lblURL : m_lblEMail;
    const QString caption = toolTipCaptionFor(which);
    m_lblToolTip->setText(caption);
    m_lblToolTip->adjustSize();

    const QPoint mouse = label->mapTo(this, mouseInLabel);
    const int width = m_lblToolTip->width();
    int left = mouse.x() - width / 2;
    if (which == Address::Url && left + width > m_picBrevixsx->x() - 1)
        left = m_picBrevixsx->x() - 1 - width;
    left = std::max(left, 0);
    int top = mouse.y() + 17;
    if (which == Address::EMail && caption.contains(QLatin1Char('\n')))
        top = std::min(top, m_fraProgram->y() + EMailTipLowest);
    m_lblToolTip->move(left, top);
    m_lblToolTip->raise();
    m_lblToolTip->show();
    setCursor(Qt::UpArrowCursor);
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    const bool onUrl = watched == m_lblURL, onEMail = watched == m_lblEMail;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (onUrl || onEMail) {
            showToolTip(onUrl ? Address::Url : Address::EMail,
                static_cast<QMouseEvent *>(event)->position().toPoint());
            return true; // the frame under the label must not hide it again
        }
        cancelToolTips();
        break;
    case QEvent::MouseButtonRelease:
        if ((onUrl || onEMail) && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            copyAddress(onUrl ? Address::Url : Address::EMail);
            return true;
        }
        break;
    case QEvent::FocusIn:
        // The icons pass the focus on to OK.
        if (watched == m_picBrevixsx || watched == m_picBrevixdx)
            m_cmdOK->setFocus();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::mouseMoveEvent(QMouseEvent *event)
{
    cancelToolTips();
    QDialog::mouseMoveEvent(event);
}

void AboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_cmdOK->setFocus();
}

bool AboutBox::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_cmdOK->setFocus();
    return QDialog::event(event);
}

} // namespace brevix
