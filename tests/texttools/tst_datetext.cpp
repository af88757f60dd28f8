/*
 * Checks that the year-first date takes over the locale's own separator, be it slash, dash or dot,
 * that the short date equals Qt's short format, and that the time shows its seconds.
 */
#include "texttools/datetext.h"

#include <QTest>

using namespace brevix;

class TestDateText : public QObject
{
    Q_OBJECT
private slots:
    void dateTexts_data();
    void dateTexts();
};

void TestDateText::dateTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("yearFirst");
    QTest::newRow("slash") << QStringLiteral("en_US") << QStringLiteral("2024/03/05");
    QTest::newRow("dash") << QStringLiteral("sv_SE") << QStringLiteral("2024-03-05");
    QTest::newRow("dot") << QStringLiteral("de_DE") << QStringLiteral("2024.03.05");
}

void TestDateText::dateTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, yearFirst);
    const QLocale l(locale);
    const QDate d(2024, 3, 5);
    QCOMPARE(YearFirstDateText(d, l), yearFirst);
    QCOMPARE(ShortDateText(d, l), l.toString(d, QLocale::ShortFormat));
    // Only 07 and 09 are looked for, since the hour 14 may appear as 2 in en_US.
    const QString time = TimeText(QTime(14, 7, 9), l);
    QVERIFY2(time.contains(QStringLiteral("07")) && time.contains(QStringLiteral("09")),
        qPrintable(time));
}

QTEST_APPLESS_MAIN(TestDateText)
#include "tst_datetext.moc"
