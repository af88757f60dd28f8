/*
 * Checks the counting of a text and the table, file details and report built on it. CountText
 * gives the counts of one text, StatisticsRows lays them out as a header and four rows with a
 * total column in front, StatisticsHighlight finds what to select in the joined rows, and
 * ComputeStatistics combines table and file facts into the report. Locales are passed in, so the
 * expected texts do not depend on the machine's settings.
 */
#include "notepad/notepad.h"
#include "texttools/statistics.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brevix;

class TestStatistics : public QObject
{
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void table();
    void wideCounts();
    void highlight();
    void fileFacts();
    void report();
};

void TestStatistics::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextCounts>("counts");
    // The four numbers are lines, words, characters and strokes. In "ab cd" the blank is a stroke
    // but not a character, hence 4 and 5. Tabs and line breaks count as neither, and a tab does
    // not part words.
    QTest::newRow("empty") << "" << TextCounts { 0, 0, 0, 0 };
    QTest::newRow("ab cd") << "ab cd" << TextCounts { 1, 2, 4, 5 };
    // A line break at the end opens no further line, so this is still one line.
    QTest::newRow("ab cd CRLF") << "ab cd\r\n" << TextCounts { 1, 2, 4, 5 };
    QTest::newRow("two lines") << "ab\r\ncd" << TextCounts { 2, 2, 4, 4 };
    QTest::newRow("tab joins words") << "ab\tcd" << TextCounts { 1, 1, 4, 4 };
    QTest::newRow("one line break") << "\r\n" << TextCounts { 1, 0, 0, 0 };
    QTest::newRow("lone CR") << "a\rb" << TextCounts { 2, 2, 2, 2 };
    QTest::newRow("accented letters")
        << QString::fromUtf8("\u00e9t\u00e9  \u00e0") << TextCounts { 1, 2, 4, 6 };
}

void TestStatistics::counts()
{
    QFETCH(QString, text);
    QFETCH(TextCounts, counts);
    QCOMPARE(CountText(text), counts);
}

void TestStatistics::table()
{
    const QStringList captions { "Memo", "abcdefghijkl", "abcdefghijklm" };
    const QList<TextCounts> counts { { 1, 2, 4, 5 }, { 0, 0, 0, 0 }, { 3, 1, 1234, 1300 } };
    const QStringList rows = StatisticsRows(captions, counts, QLocale::c());
    QCOMPARE(rows.size(), 5);
    const QString sep = QStringLiteral("| ");
    // Each cell has 17 characters, of which the sheet number with its bracket and blank takes 4. A
    // caption of 12 leaves one blank to spare; one of 13 is cut to 10 and gets three dots.
    QCOMPARE(
        rows[0], " ALL [03]         | 01) Memo         | 02) abcdefghijkl | 03) abcdefghij...");
    QCOMPARE(
        rows[1], "       4          |       1          |       0          |       3          ");
    // The ALL cell adds up the sheets: 4 + 0 + 1234 = 1238.
    QCOMPARE(
        rows[3], "   1,238          |       4          |       0          |   1,234          ");
    // A leading blank, three cells of 17 each followed by a bar and a blank, then the last cell: 1
    // + 57 + 17 = 75.
    for (const QString &row : rows)
        QCOMPARE(row.size(), 1 + 3 * 19 + 17);

    const QStringList one = StatisticsRows({ "-" }, { { 0, 0, 0, 0 } }, QLocale::c());
    QCOMPARE(one[0], " ALL [01]         | 01) -            ");
}

void TestStatistics::wideCounts()
{
    const QStringList rows
        = StatisticsRows({ "big" }, { { 1, 1, 1000000, 1000001 } }, QLocale::c());
    const QString blanks(8, QLatin1Char(' '));
    // 1,000,000 needs 9 characters, so even the 1 in this row is aligned in 9 instead of the usual
    // 7. Only 8 blanks follow instead of 10, which keeps the cell at 17.
    QCOMPARE(rows[1],
        " " + QString("1").rightJustified(9) + blanks + "| " + QString("1").rightJustified(9)
            + blanks);
    QCOMPARE(rows[3], " 1,000,000" + blanks + "| 1,000,000" + blanks);
}

void TestStatistics::highlight()
{
    const QStringList rows = StatisticsRows({ "a", "b" }, { {}, {} }, QLocale::c());
    const QString table = rows.join("\r\n");
    int toggle = 0;
    auto r = StatisticsHighlight(table, 1, toggle);
    QVERIFY(r);
    // Cells start 19 apart and ALL comes first, so sheet index 1 starts at 2 * 19 = 38. The 18 is
    // the blank before the cell plus its 17 characters.
    QCOMPARE(*r, std::make_pair(38, 18));
    QCOMPARE(table.mid(38, 18), QStringLiteral(" 02) b            "));
    QCOMPARE(toggle, 1);
    r = StatisticsHighlight(table, 1, toggle);
    QVERIFY(r);
    // With the toggle at 1 the whole header row is taken with its line break: 56 + 2 = 58
    // characters.
    QCOMPARE(*r, std::make_pair(0, int(rows[0].size()) + 2));
    QCOMPARE(toggle, 0);
    // Too short for the sheet's cell: nothing selected, the toggle still flips.
    QVERIFY(!StatisticsHighlight(QStringLiteral("short"), 1, toggle));
    QCOMPARE(toggle, 1);
}

void TestStatistics::fileFacts()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString appDir = dir.path() + QLatin1Char('/');
    FileFacts missing = ReadFileFacts(appDir, QLocale::c());
    QCOMPARE(missing.fileName, QStringLiteral("Brevix.ini"));
    QCOMPARE(missing.path, dir.path());
    QCOMPARE(missing.length, QStringLiteral("0.0 KBytes  (0 Bytes)"));
    QCOMPARE(missing.modified, QStringLiteral("The File Does NOT Exist!"));
    QCOMPARE(missing.attributes, 0);

    QFile file(appDir + "Brevix.ini");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3210, 'x'));
    file.close();
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The time is set in a second opening that writes nothing, so no data written later can
    // replace it. The permissions come last, because taking away the right to write could make
    // this opening fail.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup));
    const FileFacts facts = ReadFileFacts(appDir, QLocale::c());
    QCOMPARE(facts.length, QStringLiteral("3.1 KBytes  (3,210 Bytes)"));
    QCOMPARE(facts.modified, QStringLiteral("Tuesday, 5 March 2024,  14:07:09"));
    QCOMPARE(ReadFileFacts(appDir, QLocale(QLocale::English, QLocale::UnitedStates)).modified,
        QStringLiteral("Tuesday, March 5, 2024,  2:07:09 PM"));
    QCOMPARE(facts.attributes, int(ReadOnly));
    QCOMPARE(LengthText(1536 * 1024 * 1024LL, QLocale::c()),
        "1,572,864.0 KBytes  (1,610,612,736 Bytes)");
}

void TestStatistics::report()
{
    NotePad np;
    np.settings.numberOfSheets = 2;
    np.sheets[0].setText(QStringLiteral("ab cd"));
    np.sheets[1].setText(QStringLiteral("x\r\ny"));
    // Facts made by hand let two attributes be checked together without a file on disk.
    FileFacts facts { "Brevix.ini", "/opt/brevix", "0.0 KBytes  (0 Bytes)",
        "The File Does NOT Exist!", ReadOnly | Archive };
    const Statistics s = ComputeStatistics(np, facts, QLocale::c());
    // The first sheet gives 1, 2, 4, 5 and the second 2, 2, 2, 2.
    QCOMPARE(s.all, (TextCounts { 3, 4, 6, 7 }));
    QCOMPARE(s.table, s.rows.join("\r\n"));
    // Labels are padded so that their colons line up. The rows bring their own leading blank, so
    // none is added before them.
    const QString expected = "Brevix by Quenbry - NotePad Statistics\r\n\r\n"
                             "  FileName: Brevix.ini\r\n"
                             "      Path: /opt/brevix\r\n"
                             "      Size: 0.0 KBytes  (0 Bytes)\r\n"
                             "  Modified: The File Does NOT Exist!\r\n"
                             "Attributes: Read-only Archive\r\n\r\n"
                             "     Sheet:"
        + s.rows[0] + "\r\n     Lines:" + s.rows[1] + "\r\n     Words:" + s.rows[2]
        + "\r\nCharacters:" + s.rows[3] + "\r\n   Strokes:" + s.rows[4] + "\r\n";
    QCOMPARE(s.report, expected);
}

QTEST_GUILESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
