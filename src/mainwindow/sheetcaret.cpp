#include "sheetcaret.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>

namespace brevix
{

SheetCaret::SheetCaret(QPlainTextEdit &box)
    : QObject(&box)
    , m_box(box)
{
    m_box.setCursorWidth(0);
    for (QObject *child : m_box.children())
        if (child->inherits("QWidgetTextControl"))
            m_control = child;
    if (m_control)
        m_control->installEventFilter(this);
    m_box.installEventFilter(this);
    m_box.viewport()->installEventFilter(this);
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    m_timer.setInterval(flash / 2);
    connect(&m_timer, &QTimer::timeout, this, &SheetCaret::blink);
    connect(&m_box, &QPlainTextEdit::cursorPositionChanged, this, &SheetCaret::moved);
    connect(&m_box, &QPlainTextEdit::textChanged, this, &SheetCaret::moved);
    // Anything the box draws anew may lie under the caret or move it.
    connect(&m_box, &QPlainTextEdit::updateRequest, this, [this] {
        m_placeKnown = false;
        m_pixelsValid = false;
    });
    for (QScrollBar *bar : { m_box.horizontalScrollBar(), m_box.verticalScrollBar() })
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            m_placeKnown = false;
            m_pixelsValid = false;
        });
}

bool SheetCaret::shown() const
{
    if (m_dragOver || !m_box.hasFocus() || !m_box.isActiveWindow() || m_box.isReadOnly()
        || !m_box.isEnabled())
        return false;
    // Some styles show no caret beside a selection.
    return !m_box.textCursor().hasSelection()
        || m_box.style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, nullptr, &m_box);
}

// The caret moved or the text changed: it shows at once, as while typing.
void SheetCaret::moved()
{
    m_placeKnown = false;
    m_pixelsValid = false;
    m_on = true;
    follow();
}

// Blinks while it shows.
void SheetCaret::follow()
{
    const bool blinks = shown() && m_box.isVisible() && m_timer.interval() > 0;
    if (blinks)
        m_timer.start(); // a full period from now
    else
        m_timer.stop();
}

void SheetCaret::blink()
{
    if (!shown()) {
        m_timer.stop();
        return;
    }
    if (!m_placeKnown) {
        m_place = m_box.cursorRect();
        m_place.setWidth(1);
        m_placeKnown = true;
        m_pixelsValid = false;
    }
    if (!m_pixelsValid)
        keepPixels();
    m_on = !m_on;
    m_box.viewport()->update(m_pixelsValid ? m_pixelsRect : m_place);
}

// What the box shows under the caret, drawn once into an image of its own.
void SheetCaret::keepPixels()
{
    QWidget *viewport = m_box.viewport();
    m_pixelsRect = m_place.adjusted(-1, 0, 1, 0) & viewport->rect();
    if (m_pixelsRect.isEmpty())
        return;
    const qreal ratio = viewport->devicePixelRatioF();
    m_pixels = QImage(m_pixelsRect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_pixels.setDevicePixelRatio(ratio);
    m_pixels.fill(Qt::transparent);
    m_keeping = true;
    viewport->render(&m_pixels, QPoint(), QRegion(m_pixelsRect), QWidget::DrawWindowBackground);
    m_keeping = false;
    m_pixelsValid = true;
}

bool SheetCaret::paintBlink(const QPaintEvent &event)
{
    if (m_keeping || !m_pixelsValid || !m_pixelsRect.contains(event.region().boundingRect()))
        return false;
    QPainter p(m_box.viewport());
    p.drawImage(m_pixelsRect.topLeft(), m_pixels);
    if (m_on && shown())
        p.fillRect(m_place, p.pen().brush());
    return true;
}

void SheetCaret::paintOver()
{
    if (m_keeping)
        return;
    // The box drew anew: what it drew may differ under the caret.
    m_pixelsValid = false;
    if (!m_on || !shown())
        return;
    if (!m_placeKnown) {
        m_place = m_box.cursorRect();
        m_place.setWidth(1);
        m_placeKnown = true;
    }
    QPainter p(m_box.viewport());
    p.fillRect(m_place, p.pen().brush());
}

bool SheetCaret::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_control) {
        // The control's timers: its blink, which this caret does instead,
        // and the one that tells a third click from a new one after a
        // double click, which runs as usual.
        if (type != QEvent::Timer || m_dragOver)
            return false;
        const int tripleWindow = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 500;
        return !(m_doubleClick.isValid() && m_doubleClick.elapsed() < tripleWindow);
    }
    if (watched == m_box.viewport()) {
        switch (type) {
        case QEvent::MouseButtonDblClick:
            m_doubleClick.start();
            break;
        case QEvent::DragEnter:
            // Qt's caret shows where the drop would go.
            m_dragOver = true;
            m_box.setCursorWidth(1);
            m_box.viewport()->update(m_place.adjusted(-1, 0, 1, 0));
            follow();
            break;
        case QEvent::DragLeave:
        case QEvent::Drop:
            m_dragOver = false;
            m_box.setCursorWidth(0);
            moved();
            break;
        case QEvent::Resize:
            m_placeKnown = false;
            m_pixelsValid = false;
            break;
        default:
            break;
        }
        return false;
    }
    switch (type) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::EnabledChange:
    case QEvent::ReadOnlyChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        // Drawn or taken away where it was.
        if (m_placeKnown)
            m_box.viewport()->update(m_place.adjusted(-1, 0, 1, 0));
        moved();
        break;
    default:
        break;
    }
    return false;
}

} // namespace brevix
