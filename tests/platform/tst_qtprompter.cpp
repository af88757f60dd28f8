#include "platform/qtplatform.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QTimer>
#include <QtTest>

using namespace brevix;

class TestQtPrompter : public QObject
{
    Q_OBJECT
private slots:
    void inputBoxTitleReadsWhole();
};

// "Brevix - Change the 12th Tab Caption" reads whole in the box's title bar.
void TestQtPrompter::inputBoxTitleReadsWhole()
{
    const QString title = QStringLiteral("Brevix - Change the 12th Tab Caption");
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int text = QFontMetrics(bold).horizontalAdvance(title);
    QtPrompter prompter;
    for (bool atPlace : { true, false }) {
        int width = 0;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            width = QApplication::activeModalWidget()->width();
            qobject_cast<QInputDialog *>(QApplication::activeModalWidget())->reject();
        });
        const auto answer = atPlace
            ? prompter.inputAt(QStringLiteral("Insert New Caption (Max 64 Chars):"), title,
                QStringLiteral("-"), QPoint(10, 10))
            : prompter.input(
                QStringLiteral("Insert New Caption (Max 64 Chars):"), title, QStringLiteral("-"));
        QVERIFY(!answer);
        QVERIFY2(width >= text + 60, qPrintable(QString::number(width)));
    }
}

QTEST_MAIN(TestQtPrompter)
#include "tst_qtprompter.moc"
