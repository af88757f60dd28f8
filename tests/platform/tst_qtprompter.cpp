#include "platform/qtplatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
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
    void everyAnswerHasAnAccessKey_data();
    void everyAnswerHasAnAccessKey();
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

void TestQtPrompter::everyAnswerHasAnAccessKey_data()
{
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<int>("key");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("exit question, OK") << MessageButtons::OkCancel << int(Qt::Key_O) << Answer::Ok;
    QTest::newRow("Cancel") << MessageButtons::OkCancel << int(Qt::Key_C) << Answer::Cancel;
    QTest::newRow("Yes") << MessageButtons::YesNoCancel << int(Qt::Key_Y) << Answer::Yes;
    QTest::newRow("No") << MessageButtons::YesNo << int(Qt::Key_N) << Answer::No;
    QTest::newRow("Retry") << MessageButtons::RetryCancel << int(Qt::Key_R) << Answer::Retry;
    QTest::newRow("Ignore") << MessageButtons::AbortRetryIgnore << int(Qt::Key_I) << Answer::Ignore;
    QTest::newRow("Abort") << MessageButtons::AbortRetryIgnore << int(Qt::Key_A) << Answer::Abort;
}

// Each button of a box is answered with Alt and its letter, OK of the exit
// question too.
void TestQtPrompter::everyAnswerHasAnAccessKey()
{
    QFETCH(MessageButtons, buttons);
    QFETCH(int, key);
    QFETCH(Answer, answer);
    QtPrompter prompter;
    QStringList captions;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(QTest::qWaitForWindowActive(box));
        for (QAbstractButton *b : box->buttons())
            captions << b->text();
        QTest::keyClick(box, Qt::Key(key), Qt::AltModifier);
        // The key clicks its button as a press shown briefly; a key that
        // answered nothing leaves the box open, and it is closed.
        if (!QTest::qWaitFor([box] { return !box->isVisible(); }))
            box->done(-1);
    });
    const Answer got = prompter.ask({ QStringLiteral("Do You Want to Exit?"),
        QStringLiteral("Brevix"), MessageIcon::Question, buttons, Answer::Cancel });
    QCOMPARE(got, answer);
    for (const QString &c : captions)
        QVERIFY2(c.contains(QLatin1Char('&')), qPrintable(c));
}

QTEST_MAIN(TestQtPrompter)
#include "tst_qtprompter.moc"
