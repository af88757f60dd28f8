#include "alarmwindow.h"

#include "platform/notifier.h"
#include "platform/screen.h"
#include "scheduler/repeatdialog.h"
#include "widgets/accessiblename.h"
#include "widgets/centring.h"
#include "widgets/dialogunits.h"
#include "widgets/pictures.h"
#include "widgets/storedcolour.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace brevix
{

namespace
{
// The layout's window sizes are outer sizes; this is the frame and caption
// bar they allow for, the rest is the client area.
constexpr QSize NominalFrame(6, 25);
constexpr QPoint BoxPlace(52, 10);

} // namespace

QFont AlarmStyleFont(const AlarmStyle &style, double pointSize)
{
    QFont font(style.fontName);
    font.setPointSizeF(pointSize);
    font.setBold(style.effects.bold);
    font.setItalic(style.effects.italic);
    font.setStrikeOut(style.effects.strikethrough);
    font.setUnderline(style.effects.underline);
    return font;
}

void ApplyAlarmStyle(QWidget &box, const AlarmStyle &style, double pointSize)
{
    box.setFont(AlarmStyleFont(style, pointSize));
    // System colours come from the window's palette, which the box's own changes never reach.
    const QPalette &system = box.window()->palette();
    QPalette pal = box.palette();
    pal.setColor(QPalette::Base, StoredColour(style.backColor, system));
    pal.setColor(QPalette::Text, StoredColour(style.fontColor, system));
    box.setPalette(pal);
}

// A tool window: not shown in the task bar, even without a parent window.
AlarmWindow::AlarmWindow(RepeatDialog &repeat, Screen &screen, QWidget *parent)
    : QDialog(parent,
        Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint
            | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_repeat(repeat)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("frmMessaggio"));
    setProperty("Tag", QString::fromLatin1(Tag));
    setWindowIcon(BrevixWindowIcon());

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgFumetto"));
    m_picture->setPixmap(BalloonPicture());
    m_picture->setGeometry(QRect(DialogUnits(*this).point(10, 10), QSize(32, 32)));

    m_messageText = new QTextEdit(this);
    m_messageText->setObjectName(QStringLiteral("txtMessaggio"));
    NameAfter(m_messageText, QStringLiteral("Alarm Message"));
    m_messageText->setReadOnly(true);
    m_messageText->setAcceptRichText(false);
    m_messageText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_okButton = new QPushButton(QStringLiteral("&OK"), this);
    m_okButton->setObjectName(QStringLiteral("cmdOK"));
    m_okButton->setDefault(true);
    m_repeatButton = new QPushButton(QStringLiteral("&Repeat..."), this);
    m_repeatButton->setObjectName(QStringLiteral("cmdRepeat"));
    m_repeatButton->setAutoDefault(false);

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_repeatButton, &QPushButton::clicked, this, &AlarmWindow::onRepeat);

    prepare(AlarmWindowRequest { QStringLiteral("Brevix Alarm!"), QString(), QString(), true,
        AlarmStyle {}, AlarmWindowLayoutFor(AlarmStyle {}.fontSize, screen.sizePixels()),
        std::nullopt });
}

void AlarmWindow::prepare(const AlarmWindowRequest &request)
{
    setWindowTitle(request.caption);
    m_repeat.setWindowTitle(request.repeatCaption);
    m_repeatButton->setEnabled(request.repeatEnabled);

    const AlarmStyle &style = request.style;
    ApplyAlarmStyle(*m_messageText, style, style.fontSize > 0 ? style.fontSize : 9);

    m_messageText->setPlainText(
        QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QTextCursor all(m_messageText->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);

    // The box is sized by the alarm font; the margins and buttons around it
    // are the design's, in the desktop font's dialog units.
    const AlarmWindowLayout &l = request.layout;
    const DialogUnits units(*this);
    const QSize client(l.boxWidth + units.x(l.windowWidth - l.boxWidth - NominalFrame.width()),
        l.boxHeight + units.y(l.windowHeight - l.boxHeight - NominalFrame.height()));
    setFixedSize(client);
    m_messageText->setGeometry(QRect(units.point(BoxPlace), QSize(l.boxWidth, l.boxHeight)));
    const int buttonTop = l.boxHeight + units.y(l.buttonTop - l.boxHeight);
    const int centre = client.width() + NominalFrame.width();
    const int okLeft = centre / 2 - units.x(centre / 2 - l.okLeft);
    const QSize button = units.size(81, 25);
    m_okButton->setGeometry(QRect(QPoint(okLeft, buttonTop), button));
    m_repeatButton->setGeometry(
        QRect(QPoint(okLeft + units.x(l.repeatLeft - l.okLeft), buttonTop), button));

    // Centred by its outer size: the real frame once the desktop has drawn one.
    const QSize outer = DesktopFrame(*this).isNull() ? client + NominalFrame : OuterSize(*this);
    CentreOnScreen(*this, outer, m_screen);
}

RepeatChoice AlarmWindow::ring(const AlarmWindowRequest &request)
{
    prepare(request);
    if (m_notifier) {
        // Queued: an answer arriving from the bus must not open the repeat
        // dialog's own loop inside the bus's delivery.
        m_notifier->setAnswerHandler([this](NoticeAnswer answer) {
            QMetaObject::invokeMethod(
                this, [this, answer] { onNoticeAnswer(int(answer)); }, Qt::QueuedConnection);
        });
        m_notifier->notify(
            request.caption, NoticeBody(request.text, request.lateDue, QLocale::system()));
    }
    exec();
    withdrawNotice();
    return m_repeat.choice();
}

void AlarmWindow::withdrawNotice()
{
    if (!m_notifier)
        return;
    m_notifier->setAnswerHandler({});
    m_notifier->withdraw();
}

void AlarmWindow::onNoticeAnswer(int answer)
{
    // Only the window itself is answered this way, never under its repeat dialog.
    if (!isVisible() || m_repeat.isVisible())
        return;
    if (answer == int(NoticeAnswer::Ok))
        m_okButton->click();
    else if (answer == int(NoticeAnswer::Repeat) && m_repeatButton->isEnabled())
        m_repeatButton->click();
}

void AlarmWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_messageText->setFocus();
}

bool AlarmWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_messageText->setFocus();
    return QDialog::event(event);
}

void AlarmWindow::onRepeat()
{
    // The window has its answer: the notice goes while the repeat dialog asks.
    withdrawNotice();
    m_repeat.openFromAlarmWindow(
        QRect(FrameTopLeft(*this), OuterSize(*this)), OuterSize(*this) - size());
    // Whatever the repeat dialog ended with, the ring is over.
    accept();
}

} // namespace brevix
