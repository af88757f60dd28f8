/*
 * Checks how the repeat settings of alarm lines are summarised for an editor and written back from
 * it. Each case starts from one sample line, altered by a small function where needed.
 * EditorRepeatFor turns a list of such lines into flags, a count text and a unit, and
 * ApplyEditorRepeat takes a count text and a unit back into a single line. The texts and numbers
 * that mean "differs" in the first direction mean "leave as it is" in the second.
 */
#include "scheduler/alarmline.h"
#include "scheduler/editorrepeat.h"

#include <QTest>

#include <functional>

using namespace brevix;
using namespace brevix::alarmline;

namespace
{

using Change = std::function<void(QString &)>;

// An exact alarm for 3 June 2024, 09:30, repeated every 15 days.
QString exactLine(const Change &change = {})
{
    QString line = NewAlarmLine(QDateTime(QDate(2024, 6, 3), QTime(9, 30)));
    SetRepeat(line, 15, QLatin1Char('3'));
    // The change runs last, so it can replace the 15 and '3' set above as well as the date and
    // time fields.
    if (change)
        change(line);
    return line;
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestEditorRepeat : public QObject
{
    Q_OBJECT

private slots:
    void exactTimeAndMonthsOnly_data();
    void exactTimeAndMonthsOnly();
    void commonCountAndUnit_data();
    void commonCountAndUnit();
    void applyOk_data();
    void applyOk();
};

void TestEditorRepeat::exactTimeAndMonthsOnly_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("monthsOnly");
    const auto weekday = [](QString &l) { SetDay(l, WeekdayName(2)); };
    QTest::newRow("day of the month") << QStringList { exactLine() } << true << false;
    // A weekday with an order picks one day in the month, so the time stays exact; the same
    // weekday without an order, in the next row, does not. Both rows expect monthsOnly, which
    // therefore depends on the weekday and not on exactness.
    QTest::newRow("first Monday") << QStringList { exactLine([&](QString &l) {
        weekday(l);
        SetOrder(l, OrderValue(1));
    }) } << true << true;
    QTest::newRow("every Monday") << QStringList { exactLine(weekday) } << false << true;
    QTest::newRow("day ALL") << QStringList { exactLine([](QString &l) { SetDay(l, u"ALL"); }) }
                             << false << true;
    // ALL in the year, month, hour or minute ends exactness but leaves monthsOnly false, because
    // the line still holds a day of the month. The year value is padded to four characters, the
    // day value above has three.
    QTest::newRow("year ALL") << QStringList { exactLine([](QString &l) { SetYear(l, u"ALL "); }) }
                              << false << false;
    QTest::newRow("month ALL") << QStringList { exactLine([](QString &l) { SetMonth(l, 0); }) }
                               << false << false;
    QTest::newRow("hour ALL") << QStringList { exactLine([](QString &l) { SetHour(l, -1); }) }
                              << false << false;
    QTest::newRow("minute ALL") << QStringList { exactLine([](QString &l) { SetMinute(l, -1); }) }
                                << false << false;
    // A failing line does not hide a later weekday from the months-only rule.
    QTest::newRow("failing line, then a weekday")
        << QStringList { exactLine([](QString &l) { SetYear(l, u"ALL "); }), exactLine(weekday) }
        << false << true;
}

void TestEditorRepeat::exactTimeAndMonthsOnly()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, exact);
    QFETCH(bool, monthsOnly);
    const EditorRepeat r = EditorRepeatFor(lines);
    QCOMPARE(r.exactTime, exact);
    QCOMPARE(r.monthsOnly, monthsOnly);
}

void TestEditorRepeat::commonCountAndUnit_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("unit");
    const QString other = exactLine([](QString &l) { SetRepeat(l, 7, QLatin1Char('3')); });
    const QString hours = exactLine([](QString &l) { SetRepeat(l, 15, QLatin1Char('2')); });
    const QString never = exactLine([](QString &l) { SetRepeat(l, 0, QLatin1Char('N')); });
    QTest::newRow("one line, no leading zeros") << QStringList { exactLine() } << "15" << 3;
    QTest::newRow("same") << QStringList { exactLine(), exactLine() } << "15" << 3;
    // Count and unit are compared separately: 15 and 7 give "****" while the shared unit 3
    // survives, and in the next row the shared 15 survives while the unit becomes -1.
    QTest::newRow("counts differ") << QStringList { exactLine(), other } << "****" << 3;
    QTest::newRow("units differ") << QStringList { exactLine(), hours } << "15" << -1;
    // Dropping leading zeros must still leave one digit, so a zero count reads "0" and not an
    // empty text. The unit character 'N' maps to 0.
    QTest::newRow("no repeat") << QStringList { never } << "0" << 0;
}

void TestEditorRepeat::commonCountAndUnit()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, count);
    QFETCH(int, unit);
    const EditorRepeat r = EditorRepeatFor(lines);
    QCOMPARE(r.countText, count);
    QCOMPARE(r.unit, unit);
}

void TestEditorRepeat::applyOk_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("repeat"); // positions 77-81
    QTest::addColumn<QChar>("mark");
    QTest::addColumn<bool>("changed");
    QTest::newRow("never with 0 clears") << "0" << 0 << "0000N" << QChar(' ') << true;
    // The sample line starts as "00153": four count digits, then the unit character. Here the
    // count 0015 stays and only the 3 becomes 4.
    QTest::newRow("**** changes only the unit") << "****" << 4 << "00154" << QChar('R') << true;
    QTest::newRow("no unit chosen changes only the count")
        << "12" << -1 << "00123" << QChar('R') << true;
    QTest::newRow("same values") << "15" << 3 << "00153" << QChar('R') << false;
    // Text that is not a valid count is stored as 0000, but unit 1 is still written and the mark
    // stays 'R'. The first row also ends with count 0000, yet its unit 0 gives 'N' and a blank
    // mark, so the mark follows the unit.
    QTest::newRow("not a number") << "-5" << 1 << "00001" << QChar('R') << true;
}

void TestEditorRepeat::applyOk()
{
    QFETCH(QString, count);
    QFETCH(int, unit);
    QFETCH(QString, repeat);
    QFETCH(QChar, mark);
    QFETCH(bool, changed);
    const QString before = exactLine();
    QString line = before;
    QCOMPARE(ApplyEditorRepeat(line, count, unit), changed);
    QCOMPARE(Field(line, 77, 5), repeat);
    QCOMPARE(At(line, 68), mark);
    // Field and At count positions from 1, left and mid from 0. These two comparisons therefore
    // cover positions 1-67 and 69-76, leaving out just the mark at 68 and the repeat at 77-81, the
    // places an edit may change.
    QCOMPARE(line.left(67), before.left(67));
    QCOMPARE(line.mid(68, 8), before.mid(68, 8));
    QCOMPARE(line.size(), before.size());
}

QTEST_GUILESS_MAIN(TestEditorRepeat)
#include "tst_editorrepeat.moc"
