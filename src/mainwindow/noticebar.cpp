/*
 * Keeps a list of notes and shows its last entry in a strip along the bottom edge of a followed
 * box. Telling, withdrawing and dismissing each change the list and then call showNewest, which
 * sets text, button and place from what is left. The box's move and resize events reach placeIn
 * through an event filter, and the area it stores serves for the next showing.
 */
#include "noticebar.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace brevix
{

NoticeBar::NoticeBar(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("fraNotice"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setFocusPolicy(Qt::NoFocus);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblNotice"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setForegroundRole(QPalette::ToolTipText);
    m_merge = new QPushButton(QStringLiteral("&Merge"), this);
    m_merge->setObjectName(QStringLiteral("cmdNoticeMerge"));
    m_dismiss = new QPushButton(QStringLiteral("&Dismiss"), this);
    m_dismiss->setObjectName(QStringLiteral("cmdNoticeDismiss"));
    // The keyboard stays in the sheet: the buttons answer their access keys.
    for (QPushButton *b : { m_merge, m_dismiss }) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 3, 3);
    row->addWidget(m_text, 1);
    row->addWidget(m_merge, 0, Qt::AlignVCenter);
    row->addWidget(m_dismiss, 0, Qt::AlignVCenter);
    connect(m_dismiss, &QPushButton::clicked, this, &NoticeBar::dismiss);
    connect(m_merge, &QPushButton::clicked, this, [this] {
        if (m_notices.isEmpty())
            return;
        // A copy, since a slot may withdraw this very note while the signal runs. The note stays
        // listed until then.
        const QString offer = m_notices.last().offer;
        if (!offer.isEmpty())
            emit offerTaken(offer);
    });
    hide();
}

void NoticeBar::tell(const Notice &notice)
{
    // An offer told again moves to the end instead of standing twice. With A plain and X an offer,
    // telling plain B gives A, X, B; telling plain C then gives A, X, C.
    if (!notice.offer.isEmpty())
        m_notices.removeIf([&](const Notice &n) { return n.offer == notice.offer; });
    // A later word on the same matter replaces a plain note.
    else if (!m_notices.isEmpty() && m_notices.last().offer.isEmpty())
        m_notices.removeLast();
    m_notices << notice;
    showNewest();
}

void NoticeBar::withdraw(const QString &offer)
{
    m_notices.removeIf([&](const Notice &n) { return n.offer == offer; });
    showNewest();
}

void NoticeBar::dismiss()
{
    if (!m_notices.isEmpty())
        m_notices.removeLast();
    showNewest();
}

QString NoticeBar::shownText() const
{
    return isVisibleTo(parentWidget()) ? m_text->text() : QString();
}

void NoticeBar::showNewest()
{
    if (m_notices.isEmpty()) {
        hide();
        return;
    }
    const Notice &n = m_notices.last();
    // Read before the text is set, so that withdrawing an older note raises no second alert for
    // the one still showing.
    const bool changed = m_text->text() != n.text || isHidden();
    m_text->setText(n.text);
    setAccessibleName(n.text);
    m_merge->setVisible(!n.offer.isEmpty());
    placeIn(m_area);
    show();
    raise();
    if (changed && QAccessible::isActive()) {
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void NoticeBar::follow(QWidget *box)
{
    m_box = box;
    box->installEventFilter(this);
    placeIn(box->geometry());
}

bool NoticeBar::eventFilter(QObject *watched, QEvent *event)
{
    // The box's geometry is in its parent's coordinates, so bar and box need the same parent.
    if (watched == m_box && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeIn(m_box->geometry());
    return false;
}

void NoticeBar::placeIn(const QRect &area)
{
    m_area = area;
    if (area.isEmpty())
        return;
    const int height = std::min(area.height(),
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(area.width())
                                      : sizeHint().height());
    // QRect's bottom is top + height - 1: an area from 0, 400 high, with a 40 high bar gives 399 +
    // 1 - 40 = 360.
    setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
}

} // namespace brevix
