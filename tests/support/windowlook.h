#pragma once

// How a window looks to a user and a screen reader: captions whole, no
// control past its frame or over another, and what each control is heard as.
// The windows' tests at the desktop's fonts and scales share it.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace brevix::test
{

// A caption as drawn: "&&" is an ampersand, a lone "&" marks the access key.
inline QString Drawn(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

inline int TextWidth(const QWidget &w, const QString &text)
{
    int widest = 0;
    for (const QString &line : Drawn(text).split(QLatin1Char('\n')))
        widest = std::max(widest, w.fontMetrics().horizontalAdvance(line));
    return widest;
}

// The width a control has for its caption, or -1 where it shows none.
inline int CaptionRoom(const QWidget &w, QString &caption)
{
    const QStyle *style = w.style();
    if (auto *l = qobject_cast<const QLabel *>(&w)) {
        if (!l->pixmap().isNull() || l->wordWrap() || l->text().isEmpty())
            return -1;
        caption = l->text();
        return l->contentsRect().width() - 2 * l->margin();
    }
    if (auto *c = qobject_cast<const QCheckBox *>(&w)) {
        caption = c->text();
        return w.width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &w)
            - style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &w);
    }
    if (auto *r = qobject_cast<const QRadioButton *>(&w)) {
        caption = r->text();
        return w.width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &w)
            - style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &w);
    }
    if (auto *b = qobject_cast<const QPushButton *>(&w)) {
        caption = b->text();
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return w.width() - icon - 4;
    }
    if (auto *t = qobject_cast<const QToolButton *>(&w)) {
        caption = t->text();
        const bool beside = t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
        return w.width() - (beside ? t->iconSize().width() : 0) - 2;
    }
    return -1;
}

// The controls a user reads or works: pictures, frames, lines and Qt's own parts aside.
inline bool IsControl(const QWidget &w)
{
    if (w.objectName().isEmpty() || w.objectName().startsWith(QLatin1String("qt_")))
        return false;
    if (w.metaObject() == &QFrame::staticMetaObject)
        return false;
    if (auto *l = qobject_cast<const QLabel *>(&w))
        return l->pixmap().isNull() && !l->text().isEmpty();
    return !qobject_cast<const QGroupBox *>(&w);
}

inline QString PathOf(const QWidget &w)
{
    QStringList names;
    for (const QWidget *p = &w; p; p = p->isWindow() ? nullptr : p->parentWidget())
        names.prepend(p->objectName().isEmpty() ? QStringLiteral("-") : p->objectName());
    return names.join(QLatin1Char('/'));
}

// Overlaps of the design itself: the cover of the alarm list's scroll bar
// while no line is selected, the tooltip label drawn over the About box, and
// the print dialog's printer comment, whose first line runs under PDF File.
inline bool MayOverlap(const QWidget &a, const QWidget &b)
{
    for (const QWidget *w : { &a, &b })
        if (w->objectName() == QLatin1String("fraNascondi")
            || w->objectName() == QLatin1String("lblToolTip1"))
            return true;
    const QStringList pair { a.objectName(), b.objectName() };
    return pair.contains(QLatin1String("chkPdfFile"))
        && pair.contains(QLatin1String("lblPrinterComment"));
}

// What a control covers: a label or an option its text (a line's height,
// placed as the label aligns it), anything else its whole rectangle.
inline QRect Ink(const QWidget &w)
{
    QRect r = w.geometry();
    int height = -1;
    Qt::Alignment align = Qt::AlignVCenter;
    if (auto *l = qobject_cast<const QLabel *>(&w)) {
        height = l->wordWrap()
            ? l->heightForWidth(l->width())
            : l->fontMetrics().height() * int(l->text().count(QLatin1Char('\n')) + 1);
        align = l->alignment();
        QString caption;
        if (CaptionRoom(w, caption) >= 0 && !(align & (Qt::AlignRight | Qt::AlignHCenter)))
            r.setWidth(std::min(r.width(), TextWidth(w, caption) + 2 * l->margin()));
    } else if (qobject_cast<const QCheckBox *>(&w) || qobject_cast<const QRadioButton *>(&w)) {
        height = w.fontMetrics().height();
    }
    if (height < 0 || height >= r.height())
        return r;
    const int top = align & Qt::AlignTop ? r.top()
        : align & Qt::AlignBottom        ? r.bottom() + 1 - height
                                         : r.top() + (r.height() - height) / 2;
    return QRect(r.left(), top, r.width(), height);
}

// Two controls overlap where they share more than a pixel row or column (the
// descent of one line may touch the next line's top).
inline bool Overlap(const QRect &a, const QRect &b)
{
    const QRect both = a.intersected(b);
    return both.width() > 1 && both.height() > 1;
}

struct Look {
    QStringList problems;
    QStringList geometries; // path x y w h, window-relative
    QStringList unnamed;
    QStringList spoken; // path: role name, as a screen reader hears each control
};

// How QAccessible's roles read in the table below.
inline QString RoleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
        return QStringLiteral("button");
    case QAccessible::CheckBox:
        return QStringLiteral("check box");
    case QAccessible::ComboBox:
        return QStringLiteral("combo box");
    case QAccessible::MenuItem:
        return QStringLiteral("menu item");
    case QAccessible::Graphic:
        return QStringLiteral("picture");
    default:
        return QString::number(int(role));
    }
}

inline QString Spoken(QAccessibleInterface *a)
{
    QString s = RoleName(a->role()) + QLatin1Char(' ') + a->text(QAccessible::Name);
    if (a->state().pressed)
        s += QStringLiteral(" (pressed)");
    if (a->state().checkable)
        s += QStringLiteral(" (checkable)");
    return s;
}

inline void Inspect(QWidget &window, const QString &view, Look &look)
{
    const QRect room = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (frame.width() > room.width() || frame.height() > room.height())
        look.problems << QStringLiteral("%1: %2x%3 does not fit the screen's %4x%5")
                             .arg(view)
                             .arg(frame.width())
                             .arg(frame.height())
                             .arg(room.width())
                             .arg(room.height());
    look.geometries
        << QStringLiteral("%1 %2 %3").arg(view).arg(window.width()).arg(window.height());

    QList<QWidget *> shown;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window) || w->window() != &window)
            continue;
        const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            look.geometries << QStringLiteral("%1:%2 %3 %4 %5 %6")
                                   .arg(view, PathOf(*w))
                                   .arg(at.x())
                                   .arg(at.y())
                                   .arg(at.width())
                                   .arg(at.height());
        // Every control that takes the keyboard has a name, pictures too.
        if (w->focusPolicy() != Qt::NoFocus && !w->objectName().isEmpty()
            && !w->objectName().startsWith(QLatin1String("qt_"))) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            if (!a || a->text(QAccessible::Name).trimmed().isEmpty()) {
                if (w->isEnabled())
                    look.unnamed << QStringLiteral("%1: %2").arg(view, PathOf(*w));
            } else {
                look.spoken << QStringLiteral("%1:%2: %3").arg(view, PathOf(*w), Spoken(a));
            }
        }
        if (!IsControl(*w))
            continue;
        shown << w;
        QString caption;
        const int captionRoom = CaptionRoom(*w, caption);
        if (captionRoom >= 0 && TextWidth(*w, caption) > captionRoom)
            look.problems << QStringLiteral("%1: %2 cuts \"%3\" (%4 of %5 pixels)")
                                 .arg(view, PathOf(*w), caption)
                                 .arg(captionRoom)
                                 .arg(TextWidth(*w, caption));
        if (auto *tabs = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab = tabs->tabRect(i);
                if (tab.right() >= tabs->width()
                    || tab.width() < tabs->fontMetrics().horizontalAdvance(Drawn(tabs->tabText(i))))
                    look.problems
                        << QStringLiteral("%1: tab \"%2\" is cut").arg(view, tabs->tabText(i));
            }
        // A frame cuts what reaches past its border.
        const QWidget *parent = w->parentWidget();
        if (parent && !parent->rect().contains(Ink(*w))) {
            const QRect ink = Ink(*w);
            look.problems << QStringLiteral("%1: %2 reaches past %3 (%4,%5 %6x%7 in %8x%9)")
                                 .arg(view, PathOf(*w), PathOf(*parent))
                                 .arg(ink.x())
                                 .arg(ink.y())
                                 .arg(ink.width())
                                 .arg(ink.height())
                                 .arg(parent->width())
                                 .arg(parent->height());
        }
    }
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j) {
            QWidget *a = shown[i];
            QWidget *b = shown[j];
            if (a->parentWidget() != b->parentWidget() || MayOverlap(*a, *b))
                continue;
            // A control may lie on another as on its page (the sheets on the tab strip).
            const QRect ga = Ink(*a);
            const QRect gb = Ink(*b);
            if (ga.contains(gb) || gb.contains(ga))
                continue;
            if (Overlap(ga, gb))
                look.problems << QStringLiteral(
                    "%1: %2 overlaps %3 (%4,%5 %6x%7 and %8,%9 %10x%11)")
                                     .arg(view, PathOf(*a), PathOf(*b))
                                     .arg(ga.x())
                                     .arg(ga.y())
                                     .arg(ga.width())
                                     .arg(ga.height())
                                     .arg(gb.x())
                                     .arg(gb.y())
                                     .arg(gb.width())
                                     .arg(gb.height());
        }
}

} // namespace brevix::test
