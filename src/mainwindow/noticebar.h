#pragma once

#include "notepad/storage.h"

#include <QFrame>
#include <QList>

class QLabel;
class QPushButton;

namespace brevix
{

// The main window's note bar, fraNotice: what became of a change from
// elsewhere, or a side file offered for merging, told without a question.
// It lies over the bottom of the sheet box, takes no keyboard focus of its
// own, and goes on Dismiss; screen readers read it as an alert. Notes wait
// in turn: the newest shows, the one before it after a Dismiss.
class NoticeBar : public QFrame
{
    Q_OBJECT
public:
    explicit NoticeBar(QWidget *parent);

    void tell(const Notice &notice);
    // The note of an offer goes without being dismissed.
    void withdraw(const QString &offer);
    void dismiss();
    // Over the bottom of the rectangle (the sheet box's), as wide as it.
    void placeIn(const QRect &area);
    // Over the bottom of box, wherever it goes.
    void follow(QWidget *box);

    QList<Notice> notices() const { return m_notices; }
    QString shownText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The user took the offer of the note shown.
    void offerTaken(const QString &offer);

private:
    void showNewest();

    QList<Notice> m_notices;
    QRect m_area;
    QWidget *m_box = nullptr;
    QLabel *m_text;
    QPushButton *m_merge;
    QPushButton *m_dismiss;
};

} // namespace brevix
