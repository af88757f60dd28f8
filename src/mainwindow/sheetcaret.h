#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QTimer>

class QPaintEvent;
class QPlainTextEdit;

namespace brevix
{

// The caret of a sheet box. Qt's own caret asks the text layout for its place
// on every blink and has the lines under it drawn again; with a long line
// shown, that is the whole line twice a second. This caret finds its place
// when the caret, the text or the view moves, keeps the pixels under it, and
// each blink only puts them back or draws over them. Qt's caret stays, one
// pixel narrower (nothing to see), and shows again while a drag is over the
// box, for the place of the drop.
class SheetCaret : public QObject
{
public:
    explicit SheetCaret(QPlainTextEdit &box);

    // From the box's paintEvent, before it paints: true when the event was
    // the caret's blink, painted here.
    bool paintBlink(const QPaintEvent &event);
    // From the box's paintEvent, after it painted.
    void paintOver();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool shown() const;
    void moved();
    void follow();
    void blink();
    void keepPixels();

    QPlainTextEdit &m_box;
    QObject *m_control = nullptr; // the text control whose blink this one replaces
    QTimer m_timer;
    bool m_on = true;
    bool m_placeKnown = false;
    QRect m_place; // in the viewport
    QImage m_pixels; // what lies under the caret, without it
    QRect m_pixelsRect;
    bool m_pixelsValid = false;
    bool m_keeping = false; // the box paints into m_pixels
    bool m_dragOver = false;
    QElapsedTimer m_doubleClick;
};

} // namespace brevix
