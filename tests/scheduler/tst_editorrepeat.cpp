/*
 * Checks how the repeat dialog is filled from the selected alarms and how its answer is written
 * back into a line. EditorRepeatFor reduces a list of alarms to two flags, a common count and a
 * common unit, with placeholders where the alarms differ. ApplyEditorRepeat takes the same count
 * text and unit number, treats those placeholders as "leave this part alone" and reports whether
 * the line changed. The samples are variations of one exact alarm, so each row shows the effect of
 * a single difference.
 */
#include "scheduler/editorrepeat.h"

#include "samplelines.h"

#include <QTest>

#include <functional>

using namespace brevix;
using brevix::test::At;
using brevix::test::Field;
using Unit = Alarm::Unit;

namespace
{

using Change = std::function<void(Alarm &)>;

// An exact alarm for 3 June 2024, 09:30, repeated every 15 days.
Alarm exactAlarm(const Change &change = {})
{
    Alarm a = Alarm::newAt(QDateTime(QDate(2024, 6, 3), QTime(9, 30)));
    a.setRepeat(15, Unit::Days);
    // The default argument makes an empty std::function, and calling one throws, so it is tested
    // first.
    if (change)
        change(a);
    return a;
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
    QTest::addColumn<AlarmList>("alarms");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("monthsOnly");
    const auto weekday = [](Alarm &a) { a.setDay(Alarm::Day::weekday(2)); };
    QTest::newRow("day of the month") << AlarmList { exactAlarm() } << true << false;
    // The two flags are independent. The order singles out one Monday, so the time is exact, yet a
    // weekday still limits the repeat to months.
    QTest::newRow("first Monday") << AlarmList { exactAlarm([&](Alarm &a) {
        weekday(a);
        a.setOrder(1);
    }) } << true << true;
    QTest::newRow("every Monday") << AlarmList { exactAlarm(weekday) } << false << true;
    QTest::newRow("day ALL") << AlarmList {
        exactAlarm([](Alarm &a) { a.setDay(Alarm::Day::every()); })
    } << false << true;
    // An open year, month, hour or minute makes the time inexact but does not restrict the unit;
    // only the day field does that in these rows.
    QTest::newRow("year ALL") << AlarmList { exactAlarm([](Alarm &a) { a.setYear(std::nullopt); }) }
                              << false << false;
    QTest::newRow("month ALL") << AlarmList {
        exactAlarm([](Alarm &a) { a.setMonth(std::nullopt); })
    } << false << false;
    QTest::newRow("hour ALL") << AlarmList { exactAlarm([](Alarm &a) { a.setHour(std::nullopt); }) }
                              << false << false;
    QTest::newRow("minute ALL") << AlarmList {
        exactAlarm([](Alarm &a) { a.setMinute(std::nullopt); })
    } << false << false;
    // A failing line does not hide a later weekday from the months-only rule.
    QTest::newRow("failing line, then a weekday")
        << AlarmList { exactAlarm([](Alarm &a) { a.setYear(std::nullopt); }), exactAlarm(weekday) }
        << false << true;
}

void TestEditorRepeat::exactTimeAndMonthsOnly()
{
    QFETCH(AlarmList, alarms);
    QFETCH(bool, exact);
    QFETCH(bool, monthsOnly);
    const EditorRepeat r = EditorRepeatFor(alarms);
    QCOMPARE(r.exactTime, exact);
    QCOMPARE(r.monthsOnly, monthsOnly);
}

void TestEditorRepeat::commonCountAndUnit_data()
{
    QTest::addColumn<AlarmList>("alarms");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("unit");
    const Alarm other = exactAlarm([](Alarm &a) { a.setRepeat(7, Unit::Days); });
    const Alarm hours = exactAlarm([](Alarm &a) { a.setRepeat(15, Unit::Hours); });
    const Alarm never = exactAlarm([](Alarm &a) { a.setRepeat(0, Unit::None); });
    QTest::newRow("one line, no leading zeros") << AlarmList { exactAlarm() } << "15" << 3;
    QTest::newRow("same") << AlarmList { exactAlarm(), exactAlarm() } << "15" << 3;
    // Count and unit are compared separately: here the counts 15 and 7 differ but the unit stays
    // Days, and in the next row it is the other way round.
    QTest::newRow("counts differ") << AlarmList { exactAlarm(), other } << "****" << 3;
    QTest::newRow("units differ") << AlarmList { exactAlarm(), hours } << "15" << -1;
    QTest::newRow("no repeat") << AlarmList { never } << "0" << 0;
}

void TestEditorRepeat::commonCountAndUnit()
{
    QFETCH(AlarmList, alarms);
    QFETCH(QString, count);
    QFETCH(int, unit);
    const EditorRepeat r = EditorRepeatFor(alarms);
    QCOMPARE(r.countText, count);
    QCOMPARE(r.unit, unit);
}

void TestEditorRepeat::applyOk_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("unit");
    // The first four characters are the count with leading zeros and the fifth is the unit, so
    // 00153 means every 15 days.
    QTest::addColumn<QString>("repeat"); // positions 77-81
    QTest::addColumn<QChar>("mark");
    QTest::addColumn<bool>("changed");
    QTest::newRow("never with 0 clears") << "0" << 0 << "0000N" << QChar(' ') << true;
    // Four asterisks are what EditorRepeatFor gives for differing counts. Confirming them
    // unchanged must keep each alarm's own count, here 0015.
    QTest::newRow("**** changes only the unit") << "****" << 4 << "00154" << QChar('R') << true;
    // Likewise -1 stands for differing units, so the unit 3 stays and only the count becomes 0012.
    QTest::newRow("no unit chosen changes only the count")
        << "12" << -1 << "00123" << QChar('R') << true;
    QTest::newRow("same values") << "15" << 3 << "00153" << QChar('R') << false;
    // Text that is no valid count is stored as 0 while the chosen unit is still written, and the
    // mark at position 68 stays.
    QTest::newRow("not a number") << "-5" << 1 << "00001" << QChar('R') << true;
}

void TestEditorRepeat::applyOk()
{
    QFETCH(QString, count);
    QFETCH(int, unit);
    QFETCH(QString, repeat);
    QFETCH(QChar, mark);
    QFETCH(bool, changed);
    const Alarm before = exactAlarm();
    Alarm alarm = before;
    QCOMPARE(ApplyEditorRepeat(alarm, count, unit), changed);
    QCOMPARE(Field(alarm, 77, 5), repeat);
    QCOMPARE(At(alarm, 68), mark);
    // Together with the next two checks this pins down every position from 1 to 76 except the mark
    // at 68, as well as the length, so applying a repeat cannot shift or alter other fields.
    QCOMPARE(alarm.line().left(67), before.line().left(67));
    QCOMPARE(alarm.line().mid(68, 8), before.line().mid(68, 8));
    QCOMPARE(alarm.line().size(), before.line().size());
}

// The .moc include has to follow the class, because the Q_OBJECT class is defined in this source
// file and the generated code refers to it.
QTEST_GUILESS_MAIN(TestEditorRepeat)
#include "tst_editorrepeat.moc"
