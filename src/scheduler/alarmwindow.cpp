#include "alarmwindow.h"

#include "platform/notifier.h"
#include "platform/screen.h"
#include "platform/windowattention.h"
#include "scheduler/repeatdialog.h"
#include "scheduler/ringreminder.h"
#include "widgets/accessiblename.h"
#include "widgets/centring.h"
#include "widgets/dialogunits.h"
#include "widgets/pictures.h"
#include "widgets/storedcolour.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

namespace brevix
{

namespace
{
// The layout's window sizes are outer sizes; this is the frame and caption
// bar they allow for, the rest is the client area.
constexpr QSize NominalFrame(6, 25);
constexpr QPoint BoxPlace(52, 10);

// A screen reader hears the window as a notice that comes up by itself,
// with its message, since the window does not take the keyboard.
QAccessibleInterface *AlarmWindowAccessible(const QString &className, QObject *object)
{
    auto *window = qobject_cast<AlarmWindow *>(object);
    if (!window || className != QLatin1String(window->metaObject()->className()))
        return nullptr;
    return new QAccessibleWidget(window, QAccessible::Notification);
}

} // namespace

QString AlarmBoxText(const AlarmWindowRequest &request, const QLocale &locale)
{
    QString text = QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!request.lateDue)
        return text;
    const QString due = DueAtText(*request.lateDue, locale);
    if (text.isEmpty() || text.startsWith(u'\n'))
        return due + text;
    return due + u'\n' + text;
}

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
    , m_guardTimer(new QTimer(this))
{
    static const bool accessible = [] {
        QAccessible::installFactory(AlarmWindowAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("frmMessaggio"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_guardTimer->setObjectName(QStringLiteral("inputGuard"));
    m_guardTimer->setSingleShot(true);
    connect(m_guardTimer, &QTimer::timeout, this, &AlarmWindow::endInputGuard);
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

    const QLocale locale = QLocale::system();
    m_messageText->setPlainText(AlarmBoxText(request, locale));
    QTextCursor all(m_messageText->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    // The caret stands where the text begins, so that a screen reader
    // coming to the box reads its first line, not the empty one above it.
    QTextBlock first = m_messageText->document()->begin();
    while (first.isValid() && first.text().isEmpty() && first.next().isValid())
        first = first.next();
    QTextCursor start(first);
    m_messageText->setTextCursor(start);
    setAccessibleDescription(NoticeBody(request.text, request.lateDue, locale));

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
    m_waiting = true;
    if (m_reminder)
        m_reminder->windowUp();
    exec();
    answered();
    return m_repeat.choice();
}

void AlarmWindow::answered()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    if (m_reminder)
        m_reminder->windowAnswered();
    if (m_notifier) {
        m_notifier->setAnswerHandler({});
        m_notifier->withdraw();
    }
    if (windowHandle())
        EndAttention(*windowHandle());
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
    cameUp();
    if (m_guardMs <= 0) {
        setKeyboardRefused(false);
        return;
    }
    m_guarded = true;
    qApp->installEventFilter(this);
    m_guardTimer->start(m_guardMs);
}

void AlarmWindow::cameUp()
{
    // Before the window is mapped, so that the desktop sees the request as
    // it first shows the window. Qt gives a modal window the keyboard as
    // soon as it is mapped: unless nothing has the keyboard, the window
    // refuses it until its first second is over, and the user can then
    // click it or switch to it.
    QWindow *window = windowHandle();
    if (!window)
        return;
    // Qt may call the window active before the desktop gives it the keyboard.
    connect(
        window, &QWindow::activeChanged, this, &AlarmWindow::keyboardCame, Qt::UniqueConnection);
    if (NoWindowActive()) {
        activateWindow();
        return;
    }
    setKeyboardRefused(true);
    AskForAttention(*window);
}

void AlarmWindow::keyboardCame()
{
    if (windowHandle() && HasKeyboard(*windowHandle()))
        EndAttention(*windowHandle());
}

void AlarmWindow::setKeyboardRefused(bool refused)
{
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowDoesNotAcceptFocus, refused);
    if (flags == windowFlags())
        return;
    // In place: setting the flag on the widget would make the window anew.
    overrideWindowFlags(flags);
    if (windowHandle())
        windowHandle()->setFlags(flags);
}

void AlarmWindow::hideEvent(QHideEvent *event)
{
    endInputGuard();
    if (windowHandle())
        EndAttention(*windowHandle());
    QDialog::hideEvent(event);
}

void AlarmWindow::endInputGuard()
{
    m_guardTimer->stop();
    setKeyboardRefused(false);
    if (!m_guarded)
        return;
    m_guarded = false;
    qApp->removeEventFilter(this);
}

bool AlarmWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!m_guarded || !widget || widget->window() != this)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken by the focused box, so that no access key fires either.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void AlarmWindow::closeEvent(QCloseEvent *event)
{
    // The close button or a key of the desktop's, meant for another window.
    if (m_guarded) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool AlarmWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_messageText->setFocus();
    return QDialog::event(event);
}

void AlarmWindow::onRepeat()
{
    // The window has its answer: the notice and the reminder go while the
    // repeat dialog asks.
    answered();
    m_repeat.openFromAlarmWindow(
        QRect(FrameTopLeft(*this), OuterSize(*this)), OuterSize(*this) - size());
    // Whatever the repeat dialog ended with, the ring is over.
    accept();
}

} // namespace brevix
