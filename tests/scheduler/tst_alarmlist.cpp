/*
 * Checks the alarm list helpers on plain values, with no window involved. Rows from
 * spokenLine_data feed spokenLine, which compares the text a screen reader gets for a raw line.
 * The other tests build their input in place and check the sort order, the size limit and where
 * the header's titles stand.
 */
#include "scheduler/alarmlist.h"

#include <QTest>

using namespace brevix;

class TestAlarmList : public QObject
{
    Q_OBJECT

private slots:
    void spokenLine_data();
    void spokenLine();
    void listOrder();
    void limit();
    void headerStandsOverItsFields();
};

// A screen reader hears the visible columns by their titles, not the raw fields.
void TestAlarmList::spokenLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("empty line") << Alarm().line()
                                << QStringLiteral("Status OFF, Year ALL, Month ALL, Day ALL, "
                                                  "Time ALL:ALL, Show Nothing, Counter 0");
    QTest::newRow("a message every day")
        << QStringLiteral(
               " ON     2024  05-May.   Sun. -1st 08 AM:30    [Dentist   ]       0    0000000000N")
        << QStringLiteral("Status ON, Year 2024, Month 05-May., Day Sun. "
                          "-1st, Time 08 AM:30, Show [Dentist ], Counter 0");
    // A line that ends inside the first column speaks that column alone, with no titles for the
    // columns it lacks.
    QTest::newRow("a short damaged line")
        << QStringLiteral(" ON/OFF") << QStringLiteral("Status ON/OFF");
}

void TestAlarmList::spokenLine()
{
    QFETCH(QString, line);
    QFETCH(QString, spoken);
    QCOMPARE(SpokenLine(line), spoken);
    QVERIFY(!SpokenLine(line).contains(QLatin1String("0000000000N")));
}

void TestAlarmList::listOrder()
{
    Alarm on = Alarm::newAt(QDateTime(QDate(2024, 6, 15), QTime(14, 5)));
    on.setStartFile(QStringLiteral("C:\\run.bat"));
    on.setMessage(QStringLiteral("Dentist"));
    Alarm off = on;
    off.setStatus(Alarm::Status::Off);
    Alarm delayed = on;
    delayed.setStatus(Alarm::Status::Delayed);
    Alarm allYear = on;
    allYear.setYear(std::nullopt);
    Alarm lower = on;
    lower.setMessage(QStringLiteral("dentist"));

    AlarmList alarms { off, allYear, delayed, on };
    SortAlarms(alarms);
    // Status outweighs the year: allYear has no year but still goes ahead of delayed, which has
    // one.
    QCOMPARE(alarms, (AlarmList { on, allYear, delayed, off }));

    // Upper and lower case are not told apart: the equal-but-for-case line goes after.
    QCOMPARE(InsertSorted(alarms, lower), 1);
    QCOMPARE(alarms.at(1), lower);
    // Neither is less, so the sort holds them equal; only the insertion rule gives the newcomer
    // index 1 and not 0.
    QVERIFY(!AlarmLess(on, lower) && !AlarmLess(lower, on));
}

void TestAlarmList::limit()
{
    // The limit is tested on both sides of its edge, and adding and pasting must share it.
    QVERIFY(CanAdd(2000));
    QVERIFY(!CanAdd(2001));
    QVERIFY(CanPasteNew(2000));
    QVERIFY(!CanPasteNew(2001));
}

void TestAlarmList::headerStandsOverItsFields()
{
    // Where each field of a line begins (Time at the hour's leading space,
    // Show at StartMark, which belongs to it on screen).
    const std::pair<const char *, int> columns[]
        = { { "Status", 1 }, { "Year", 9 }, { "Month", 15 }, { "Day", 25 }, { "Time", 35 },
              { "Show", 46 }, { "Counter", 60 }, { "R.", 68 } };
    // Columns count from 1, hence the + 1; a missing title gives -1 + 1 = 0, which matches no
    // expected column.
    for (const auto &[title, pos] : columns)
        QCOMPARE(ListHeader.indexOf(QLatin1String(title)) + 1, pos);
}

QTEST_GUILESS_MAIN(TestAlarmList)
#include "tst_alarmlist.moc"
