#include "platform/qtplatform.h"

#include <QApplication>
#include <QDialog>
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
    void boxLeavesAnUnshownWindowUncreated();
    void boxBelongsToTheWindowThatAsked();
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

// A start-up box before the main window shows must not create its native
// window: the desktop would then take the stored frame place for the client's.
void TestQtPrompter::boxLeavesAnUnshownWindowUncreated()
{
    QWidget main;
    QtPrompter prompter(&main);
    QTimer::singleShot(0, [] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
    });
    prompter.warn(QStringLiteral("Incorrect Command Line Parameters."));
    QVERIFY(!main.testAttribute(Qt::WA_WState_Created));

    // Over the shown window, the box is its child.
    main.show();
    QWidget *parent = nullptr;
    QTimer::singleShot(0, [&parent] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        parent = QApplication::activeModalWidget()->parentWidget();
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
    });
    prompter.warn(QStringLiteral("x"));
    QCOMPARE(parent, &main);
}

// A box belongs to the window that asked (the active one, or the open dialog),
// so the desktop keeps that window above the main window while the box is up.
void TestQtPrompter::boxBelongsToTheWindowThatAsked()
{
    QWidget main;
    QtPrompter prompter(&main);
    main.show();
    QWidget find;
    find.show();
    find.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&find));
    const auto parentOfNextBox = [&prompter] {
        QWidget *parent = nullptr;
        QTimer::singleShot(0, [&parent] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            parent = QApplication::activeModalWidget()->parentWidget();
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
        });
        prompter.warn(QStringLiteral("x"));
        return parent;
    };
    QCOMPARE(parentOfNextBox(), &find);

    QDialog options;
    QWidget *insideOptions = nullptr;
    QTimer::singleShot(0, [&] {
        QTRY_COMPARE(QApplication::activeModalWidget(), &options);
        insideOptions = parentOfNextBox();
        options.reject();
    });
    options.exec();
    QCOMPARE(insideOptions, &options);
}

QTEST_MAIN(TestQtPrompter)
#include "tst_qtprompter.moc"
