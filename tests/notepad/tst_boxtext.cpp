/*
 * Checks the conversion between stored text, whose lines may break with CR LF, a lone CR or a lone
 * LF, and box text, which breaks them with LF alone. A row of the table gives one text and one
 * position in both forms, and that row drives the conversion in both directions.
 */
#include "notepad/boxtext.h"

#include <QTest>

using namespace brevix;

class TestBoxText : public QObject
{
    Q_OBJECT
private slots:
    void boxOffsets_data();
    void boxOffsets();
};

void TestBoxText::boxOffsets_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("storedOffset");
    QTest::addColumn<int>("boxOffset");
    const QString two = QStringLiteral("ab\r\ncd\r\n");
    QTest::newRow("start") << two << QStringLiteral("ab\ncd\n") << 0 << 0;
    // Stored, a b CR LF puts c at 4; the box spends one unit on the pair, so c is at 3.
    QTest::newRow("second line") << two << QStringLiteral("ab\ncd\n") << 4 << 3;
    QTest::newRow("end") << two << QStringLiteral("ab\ncd\n") << 8 << 6;
    QTest::newRow("lone breaks") << QStringLiteral("a\rb\nc") << QStringLiteral("a\nb\nc") << 2
                                 << 2;
    QTest::newRow("after lone breaks")
        << QStringLiteral("a\rb\nc") << QStringLiteral("a\nb\nc") << 4 << 4;
    // Only the pair shrinks, so c moves from 5 to 4. With one pair but two LFs, this row skips the
    // reverse checks.
    QTest::newRow("mixed") << QStringLiteral("a\r\nb\nc") << QStringLiteral("a\nb\nc") << 5 << 4;
}

void TestBoxText::boxOffsets()
{
    QFETCH(QString, stored);
    QFETCH(QString, box);
    QFETCH(int, storedOffset);
    QFETCH(int, boxOffset);
    QCOMPARE(ToBoxText(stored), box);
    QCOMPARE(BoxOffset(stored, storedOffset), boxOffset);
    QCOMPARE(StoredOffsetIn(stored, boxOffset), storedOffset);
    // Only a text whose every break is CR LF comes back from the box unchanged.
    const qsizetype pairs = stored.count(QStringLiteral("\r\n"));
    if (stored.count(QLatin1Char('\r')) == pairs && stored.count(QLatin1Char('\n')) == pairs) {
        QCOMPARE(FromBoxText(box), stored);
        QCOMPARE(StoredOffset(box, boxOffset), storedOffset);
    }
    // Between CR and LF counts as before the pair.
    QCOMPARE(BoxOffset(QStringLiteral("ab\r\ncd"), 3), 2);
}

QTEST_APPLESS_MAIN(TestBoxText)
#include "tst_boxtext.moc"
