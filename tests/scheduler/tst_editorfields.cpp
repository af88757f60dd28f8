/*
 * Checks the decisions behind the alarm editor's fields by calling them as plain functions. Data
 * tables cover how a typed year becomes a four-character field, which fault an edited alarm line
 * has, what the repeat button says and which hour a few typed keys select. A further test takes a
 * small alarm table with outdated sheet names and a leftover mark and checks what is refreshed and
 * what stays. Alarms are built relative to one fixed present, so no result depends on the clock.
 */
#include "samplelines.h"
#include "scheduler/editorfields.h"

#include <QTest>

using namespace brevix;
using brevix::test::At;
using brevix::test::Field;
using Unit = Alarm::Unit;

namespace
{
// Rows below lean on this date: January and the first Monday of June 2024 are already past, while
// the Mondays 17 and 24 June are still to come.
const QDateTime Now(QDate(2024, 6, 15), QTime(14, 30)); // a Saturday

// An alarm as Add makes it, for a moment minutes after now.
Alarm alarmIn(int minutes, const QString &message = {})
{
    Alarm a = Alarm::newAt(Now.addSecs(60 * qint64(minutes)));
    if (!message.isEmpty())
        a.setMessage(message);
    return a;
}

Alarm delayedIn(int minutes)
{
    Alarm a = alarmIn(minutes, QStringLiteral("again"));
    a.setStatus(Alarm::Status::Delayed);
    a.setCounter(std::nullopt);
    return a;
}
} // namespace

// The alarm editor's rules, without its window.
class TestEditorFields : public QObject
{
    Q_OBJECT

private slots:
    void yearRule_data();
    void yearRule();
    void lineFaults_data();
    void lineFaults();
    void repeatCaption_data();
    void repeatCaption();
    void linesBroughtUpToDate();
    void typedHour_data();
    void typedHour();
};

void TestEditorFields::yearRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("present");
    QTest::addColumn<QString>("field");
    // Two digits fall in the hundred years from the present one.
    QTest::newRow("5 in 2024") << "5" << 2024 << "2105";
    // The window for 2024 runs from 2024 to 2123. So 24 stays 2024, while 23 would be a year too
    // early and moves on to 2123.
    QTest::newRow("24 in 2024") << "24" << 2024 << "2024";
    QTest::newRow("99 in 2024") << "99" << 2024 << "2099";
    QTest::newRow("0 in 2024") << "0" << 2024 << "2100";
    QTest::newRow("2030 in 2024") << "2030" << 2024 << "2030";
    QTest::newRow("23 in 2024") << "23" << 2024 << "2123";
    // The value decides, not the number of digits typed: four zeros count as 0 and give 2100, just
    // as a single zero does.
    QTest::newRow("zeros") << "0000" << 2024 << "2100";
    QTest::newRow("empty") << "" << 2024 << "ALL ";
    QTest::newRow("letters") << "ALL" << 2024 << "ALL ";
    // Three digits are outside the hundred-year rule; the number is kept and padded with a blank
    // to the field's four characters.
    QTest::newRow("three digits") << "150" << 2024 << "150 ";
    QTest::newRow("sign") << "-5" << 2024 << "-005";
    // The window starts at the present year and not at the turn of the century. From 2101 it ends
    // at 2200, so 0 lands on its last year and 1 on its first.
    QTest::newRow("0 in 2101") << "0" << 2101 << "2200";
    QTest::newRow("1 in 2101") << "1" << 2101 << "2101";
    // Past 9999 the field still holds four characters.
    QTest::newRow("5 in 9950") << "5" << 9950 << "1000";
    // Numbers beyond any 64-bit integer keep their leading characters.
    QTest::newRow("huge negative") << "-99999999999999999999999" << 2024 << "-999";
    QTest::newRow("huge") << "123456789012345678901234567890" << 2024 << "1234";
    QTest::newRow("long fraction") << "-0.4" << 2024 << "000 ";
}

void TestEditorFields::yearRule()
{
    QFETCH(QString, typed);
    QFETCH(int, present);
    QFETCH(QString, field);
    QCOMPARE(YearFieldFor(typed, present), field);
}

void TestEditorFields::lineFaults_data()
{
    QTest::addColumn<Alarm>("alarm");
    QTest::addColumn<QString>("fault");
    const Alarm future = alarmIn(60, QStringLiteral("x"));
    // Each call changes its own copy of an alarm that has no fault, so a fault reported for the
    // row comes from that change alone.
    const auto with = [&](auto change) {
        Alarm a = future;
        change(a);
        return a;
    };
    QTest::newRow("future") << future << QString();
    QTest::newRow("this minute") << alarmIn(0, QStringLiteral("x")) << NotInFuture;
    const auto off = [](Alarm a) {
        a.setStatus(Alarm::Status::Off);
        return a;
    };
    // An alarm that is switched off may lie in the past. The same moment with a delayed status is
    // refused in the next row.
    QTest::newRow("rung, then off") << off(alarmIn(-60, QStringLiteral("x"))) << QString();
    QTest::newRow("delayed, past") << delayedIn(-1) << NotInFuture;
    // Being off lifts only the demand for a future moment; a line that shows and starts nothing is
    // still refused.
    QTest::newRow("off, nothing to do") << [&] {
        Alarm a = off(alarmIn(-60, QStringLiteral("x")));
        a.showNothing();
        return a;
    }() << NothingToDo;
    // January 2024 is over by the fixed present, but without a year the date comes round again, so
    // the line counts as being in the future.
    QTest::newRow("every year") << with([](Alarm &a) {
        a.setYear(std::nullopt);
        a.setMonth(1);
    }) << QString();
    QTest::newRow("nothing to do") << with([](Alarm &a) { a.showNothing(); }) << NothingToDo;
    QTest::newRow("a file, nothing shown") << with([](Alarm &a) {
        a.showNothing();
        a.setStartFile(QStringLiteral("a.txt"));
    }) << QString();
    const auto date = [&](int year, int month, int day) {
        return with([=](Alarm &a) {
            a.setYear(year);
            a.setMonth(month);
            a.setDay(Alarm::Day::ofMonth(day));
        });
    };
    QTest::newRow("29 Feb 2025") << date(2025, 2, 29) << NoSuchDate;
    // The date must exist even when the alarm is off, since 2025 has no 29 February whatever the
    // status.
    QTest::newRow("off, no such date") << off(date(2025, 2, 29)) << NoSuchDate;
    QTest::newRow("29 Feb 2028") << date(2028, 2, 29) << QString();
    QTest::newRow("30 Feb 2028") << date(2028, 2, 30) << NoSuchDate;
    QTest::newRow("31 Apr") << date(2025, 4, 31) << NoSuchDate;
    QTest::newRow("31 May") << date(2025, 5, 31) << QString();
    // Without a year, 29 February is accepted because leap years have it; with the year 2025 it is
    // refused above.
    QTest::newRow("29 Feb every year") << with([](Alarm &a) {
        a.setYear(std::nullopt);
        a.setMonth(2);
        a.setDay(Alarm::Day::ofMonth(29));
    }) << QString();
    // A repeat adds its step to one definite moment, and an alarm for every hour does not name
    // one.
    QTest::newRow("repeat every hour") << with([](Alarm &a) {
        a.setRepeat(1, Unit::Hours);
        a.setHour(std::nullopt);
    }) << RepeatNeedsExactTime;
    QTest::newRow("repeat every Monday") << with([](Alarm &a) {
        a.setRepeat(1, Unit::Months);
        a.setDay(Alarm::Day::weekday(2));
    }) << RepeatNeedsExactTime;
    // The order narrows the weekday to a single day, which makes the time exact. The year moves to
    // 2025 because the first Monday of June 2024, the 3rd, would fail as past.
    QTest::newRow("repeat the first Monday") << with([](Alarm &a) {
        a.setRepeat(1, Unit::Months);
        a.setYear(2025);
        a.setDay(Alarm::Day::weekday(2));
        a.setOrder(1);
    }) << QString();
}

void TestEditorFields::lineFaults()
{
    QFETCH(Alarm, alarm);
    QFETCH(QString, fault);
    QCOMPARE(EditedLineFault(alarm, Now), fault);
}

void TestEditorFields::repeatCaption_data()
{
    QTest::addColumn<QVariant>("count");
    QTest::addColumn<QVariant>("unit");
    QTest::addColumn<QString>("caption");
    // An invalid count or unit: the selected alarms differ in it.
    QTest::newRow("no repeat") << QVariant(0) << QVariant(int(Unit::None)) << RepeatButtonPlain;
    QTest::newRow("15 minutes") << QVariant(15) << QVariant(int(Unit::Minutes))
                                << "R&epeat Every 15 Minutes...";
    // A count of one drops the number and uses the singular, while a count that differs between
    // alarms shows four asterisks and the plural.
    QTest::newRow("one week") << QVariant(1) << QVariant(int(Unit::Weeks))
                              << "R&epeat Every Week...";
    QTest::newRow("mixed count") << QVariant() << QVariant(int(Unit::Years))
                                 << "R&epeat Every **** Years...";
    QTest::newRow("mixed unit") << QVariant(2) << QVariant() << "R&epeat Every 2 *******...";
}

void TestEditorFields::repeatCaption()
{
    QFETCH(QVariant, count);
    QFETCH(QVariant, unit);
    QFETCH(QString, caption);
    // The validity test has to come first: toInt() on an invalid QVariant gives 0, which would
    // pass for a real count or for Unit::None.
    const std::optional<int> c = count.isValid() ? std::optional(count.toInt()) : std::nullopt;
    const std::optional<Unit> u = unit.isValid() ? std::optional(Unit(unit.toInt())) : std::nullopt;
    QCOMPARE(RepeatButtonCaption(c, u), caption);
}

void TestEditorFields::linesBroughtUpToDate()
{
    Alarm toWork = alarmIn(5, QStringLiteral("see the plan"));
    // Sheet 2 still exists in the list passed below but under another name, while sheet 9 lies
    // beyond its two entries.
    toWork.showSheet(2, QStringLiteral("Old name"));
    Alarm toGone = alarmIn(6, QStringLiteral("gone sheet"));
    toGone.showSheet(9, QStringLiteral("Nine"));
    // A ring left RepeatMark behind.
    const Alarm staleMark
        = Alarm::fromLine(QString(delayedIn(7).line()).replace(67, 1, QStringLiteral("R")));
    AlarmTable table;
    table.ordinary() = { toWork, toGone };
    table.delayed() = { staleMark };

    BringLinesUpToDate(table, { QStringLiteral("Notes"), QStringLiteral("Work plans") });
    // The number, bracket and blank take four of the twelve characters, leaving eight for the
    // name, so "Work plans" is cut to "Work pla".
    QCOMPARE(Field(table.ordinary()[0], 47, 12), QStringLiteral("02) Work pla"));
    QCOMPARE(Field(table.ordinary()[1], 47, 12), QStringLiteral("[gone sheet]"));
    // At counts positions from 1, whereas the replace above counts from 0, so index 67 there is
    // position 68 here.
    QCOMPARE(At(table.delayed()[0], 68), QLatin1Char(' '));
    // Nothing else of the lines moves.
    QCOMPARE(table.ordinary()[0].line().left(46), toWork.line().left(46));
    // The sheet field covers positions 47 to 58, so left(46) stops just before it and mid(58)
    // begins just after it.
    QCOMPARE(table.ordinary()[1].line().mid(58), toGone.line().mid(58));
}

// The keys typed into the hour list, and the item shown when they began.
void TestEditorFields::typedHour_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("item"); // empty: no hour, nothing changes
    // An hour's index in the list is its 24-hour value plus one: 10 AM is 11, 12 PM is 13 and 10
    // PM is 23.
    const int tenAm = 11;
    const int tenPm = 23;
    QTest::newRow("10 over 10 AM") << "10" << tenAm << "10 AM";
    // When the shown item already fits the typed digits it stays, so 10 does not jump from evening
    // to morning. Otherwise the first fitting item wins, as with 7 over 10 PM.
    QTest::newRow("10 over 10 PM") << "10" << tenPm << "10 PM";
    QTest::newRow("1 over 10 AM: one o'clock") << "1" << tenAm << "01 AM";
    QTest::newRow("10 over nothing: the first") << "10" << -1 << "10 AM";
    QTest::newRow("7 over 10 PM") << "7" << tenPm << "07 AM";
    QTest::newRow("07") << "07" << tenAm << "07 AM";
    QTest::newRow("12 over 12 PM") << "12" << 13 << "12 PM";
    // 12 AM precedes 12 PM in the list, so a plain 12 typed over an unrelated hour gives midnight.
    QTest::newRow("12: midnight first") << "12" << tenAm << "12 AM";
    QTest::newRow("7p") << "7p" << tenAm << "07 PM";
    QTest::newRow("10 am over 10 PM") << "10 am" << tenPm << "10 AM";
    QTest::newRow("12a") << "12A" << 13 << "12 AM";
    QTest::newRow("24-hour 19") << "19" << tenAm << "07 PM";
    QTest::newRow("24-hour 0") << "0" << tenPm << "12 AM";
    QTest::newRow("00") << "00" << tenPm << "12 AM";
    // A letter without digits is read as the start of ALL, not as the AM suffix it would be after
    // a number.
    QTest::newRow("a") << "a" << tenAm << "ALL";
    QTest::newRow("ALL") << "ALL" << tenAm << "ALL";
    QTest::newRow("24") << "24" << tenAm << "";
    QTest::newRow("100") << "100" << tenAm << "";
    // A suffix goes only with a 12-hour number: 13 alone would be an hour of the day, but 13p is
    // none.
    QTest::newRow("13p") << "13p" << tenAm << "";
    QTest::newRow("7x") << "7x" << tenAm << "";
    QTest::newRow("x") << "x" << tenAm << "";
}

void TestEditorFields::typedHour()
{
    QFETCH(QString, typed);
    QFETCH(int, shown);
    QFETCH(QString, item);
    const int index = TypedHourIndex(typed, shown);
    // The index is negative when the keys name no hour, and at() must not be called with it.
    QCOMPARE(index >= 0 ? HourItems().at(index) : QString(), item);
}

QTEST_GUILESS_MAIN(TestEditorFields)
#include "tst_editorfields.moc"
