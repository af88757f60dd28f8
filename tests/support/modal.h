#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace brevix::test
{

// Runs act on the modal window called name once it is up, outside the timer's
// own slot so that act may open a further modal window or close this one.
inline void OnModal(const QString &name, std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, act] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w->objectName() != name || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        QMetaObject::invokeMethod(
            qApp, [w, act] { act(w); }, Qt::QueuedConnection);
    });
    timer->start();
}

} // namespace brevix::test
