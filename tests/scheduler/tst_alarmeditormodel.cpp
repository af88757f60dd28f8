/*
 * Drives the alarm editor model without a window and checks what it shows, writes and announces.
 * Each test builds a Rig, which loads the alarm lists, activates the model and attaches a view
 * that logs its callbacks as strings. The test then calls the model as a window would and compares
 * its fields, its working alarms and the log. Edits stay in the working alarms until confirm()
 * copies them to the notepad's lists, so some tests look at both sides.
 */
#include "fakes.h"
#include "samplelines.h"
#include "scheduler/alarmeditormodel.h"

#include <QTest>

using namespace brevix;
using brevix::test::Field;

namespace
{

// Fixed so that results don't depend on the day of the run. The offsets used below, up to 120
// minutes, stay within the same June day, which is why month 6 can be expected.
const QDateTime Now(QDate(2024, 6, 15), QTime(14, 30));

Alarm alarmIn(int minutes, const QString &message)
{
    Alarm a = Alarm::newAt(Now.addSecs(60 * qint64(minutes)));
    a.setMessage(message);
    return a;
}

// Records what the model tells its window.
struct FakeView : AlarmEditorView {
    void linesReset() override { log << QStringLiteral("reset"); }
    void lineInserted(int row) override { log << QStringLiteral("insert %1").arg(row); }
    void linesRemoved(int first, int last) override
    {
        log << QStringLiteral("remove %1-%2").arg(first).arg(last);
    }
    void linesChanged(int first, int last) override
    {
        log << QStringLiteral("change %1-%2").arg(first).arg(last);
    }
    void selectionSet() override { log << QStringLiteral("select"); }
    void focusList() override { log << QStringLiteral("focus"); }
    QStringList log;
};

// Member order matters: the model is built from np, prompter and clock, so they must be declared
// before it. The view comes after the model and is therefore attached in the constructor body.
struct Rig {
    Rig(const AlarmList &ordinary, const AlarmList &delayed = {})
    {
        np.settings.numberOfSheets = 2;
        // The lists must be filled before activate(), which takes up the alarms and also updates
        // their repeat marks in the notepad.
        np.alarms.ordinary() = ordinary;
        np.alarms.delayed() = delayed;
        model.setView(&view);
        model.activate();
        // Drops what opening logged, so a test sees only the calls it causes itself.
        view.log.clear();
    }
    NotePad np;
    test::FakePrompter prompter;
    test::FakeClock clock { Now };
    AlarmEditorModel model { np, prompter, clock };
    FakeView view;
};

// A line as a hand left it: odd characters in fixed places, a stale reference.
Alarm handEdited(const QString &message)
{
    QString l = alarmIn(90, message).line();
    // Each replacement is exactly as long as the text it replaces, so the later columns of the
    // fixed-width line don't shift.
    l.replace(7, 1, QStringLiteral("x")).replace(23, 1, QStringLiteral("-"));
    l.replace(46, 12, QStringLiteral("[stale]     ")).replace(59, 7, QStringLiteral("  1.234"));
    l.replace(67, 1, QStringLiteral("R"));
    return Alarm::fromLine(l);
}

} // namespace

class TestAlarmEditorModel : public QObject
{
    Q_OBJECT

private slots:
    void enablingRules_data();
    void enablingRules();
    void fieldsWriteTheSelectedAlarmsOnly();
    void offAfterOnlyForAlarmsThatAreOn();
    void showingOddLinesWritesNothing();
    void viewHearsEveryChange();
};

void TestAlarmEditorModel::enablingRules_data()
{
    // 0 is the ordinary list, 1 the delayed one.
    QTest::addColumn<int>("list");
    QTest::addColumn<bool>("select");
    // anySelected, ordinaryFields, offAfter, message, reset, selectAll, add
    QTest::addColumn<QList<bool>>("enabled");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("counter");
    QTest::newRow("ordinary, one of two")
        << 0 << true << QList<bool> { true, true, true, true, true, true, true } << int(Qt::Checked)
        << " 3 ";
    QTest::newRow("ordinary, none")
        << 0 << false << QList<bool> { false, false, false, false, false, true, true }
        << int(Qt::Unchecked) << "  ";
    // Select all is off here because the only delayed line is already selected; in the first row a
    // second line is still left to select.
    QTest::newRow("delayed, one") << 1 << true
                                  << QList<bool> { true, false, false, true, false, false, false }
                                  << int(Qt::PartiallyChecked) << "  ";
    QTest::newRow("delayed, none")
        << 1 << false << QList<bool> { false, false, false, false, false, true, false }
        << int(Qt::Unchecked) << "  ";
}

void TestAlarmEditorModel::enablingRules()
{
    QFETCH(int, list);
    QFETCH(bool, select);
    QFETCH(QList<bool>, enabled);
    QFETCH(int, status);
    QFETCH(QString, counter);
    Alarm counted = alarmIn(60, QStringLiteral("a"));
    counted.setCounter(3);
    Alarm delayed = alarmIn(120, QStringLiteral("later"));
    delayed.setStatus(Alarm::Status::Delayed);
    delayed.setCounter(std::nullopt);
    Rig rig({ counted, alarmIn(61, QStringLiteral("b")) }, { delayed });
    if (list == 1)
        QVERIFY(rig.model.switchList());
    // Opening or switching a list already selects its first line, so only the unselected rows need
    // a call.
    if (!select)
        rig.model.selectRows({}, -1);
    const EditorFields &f = rig.model.fields();
    QCOMPARE((QList<bool> { f.anySelected, f.ordinaryFields, f.offAfterEnabled, f.messageEnabled,
                 f.resetEnabled, f.selectAllEnabled, f.addEnabled }),
        enabled);
    QCOMPARE(int(f.status), status);
    QCOMPARE(f.counter, counter);
    QCOMPARE(f.repeat, RepeatButtonPlain);
    if (!select) {
        // Every field control is cleared.
        QCOMPARE(
            (QList<int> { f.month, f.day, f.order, f.hour, f.minute, f.show }), QList<int>(6, -1));
        QVERIFY(f.year.isEmpty() && f.startFile.isEmpty() && f.message.isEmpty());
    } else {
        // Holds for both lists, as the first alarm of each falls on the day of Now.
        QCOMPARE(f.month, 6);
        QCOMPARE(f.order, -1);
        QCOMPARE(f.show, 1);
    }
}

void TestAlarmEditorModel::fieldsWriteTheSelectedAlarmsOnly()
{
    const Alarm a = alarmIn(60, QStringLiteral("a"));
    const Alarm b = alarmIn(61, QStringLiteral("b"));
    Rig rig({ a, b });
    rig.model.selectRows({ 1 }, 1);
    rig.view.log.clear();
    rig.model.monthChosen(9);
    QCOMPARE(rig.model.alarms()[0], a);
    // Field counts columns from 1, while left() and mid() count from 0: columns 15 to 24 are
    // indexes 14 to 23. The next two checks cover the rest of the line on either side.
    QCOMPARE(Field(rig.model.alarms()[1], 15, 10), QStringLiteral("09-Sept.  "));
    QCOMPARE(rig.model.alarms()[1].line().left(14), b.line().left(14));
    QCOMPARE(rig.model.alarms()[1].line().mid(24), b.line().mid(24));
    QCOMPARE(rig.view.log, QStringList { "change 1-1" });
    // The same choice again changes nothing, and says so to nobody.
    rig.model.monthChosen(9);
    QCOMPARE(rig.view.log.size(), 1);
    // Only OK stores the change.
    QCOMPARE(rig.np.alarms.ordinary()[1], b);
    QVERIFY(rig.model.confirm());
    QCOMPARE(rig.np.alarms.ordinary()[1].month(), 9);
}

// Off-after is a mark of an alarm that is on: an alarm that is off keeps its
// line, however the box is set.
void TestAlarmEditorModel::offAfterOnlyForAlarmsThatAreOn()
{
    Alarm off = alarmIn(60, QStringLiteral("off"));
    off.setStatus(Alarm::Status::Off);
    const Alarm on = alarmIn(61, QStringLiteral("on"));
    Rig rig({ on, off });
    rig.model.selectRows({ 0, 1 }, 0);
    // One alarm on and one off give a mixed selection, shown as the middle state.
    QCOMPARE(rig.model.fields().status, Qt::PartiallyChecked);
    rig.model.offAfterChanged(Qt::Checked);
    QCOMPARE(rig.model.alarms()[0].status(), Alarm::Status::OnThenOff);
    QCOMPARE(rig.model.alarms()[1], off);
    rig.model.offAfterChanged(Qt::Unchecked);
    // Unchecking must restore the whole line, not just the status.
    QCOMPARE(rig.model.alarms()[0], on);
    QCOMPARE(rig.model.alarms()[1], off);
}

// Showing an alarm's fields runs every field's handler; on lines a hand left
// odd, nothing is written.
void TestAlarmEditorModel::showingOddLinesWritesNothing()
{
    const AlarmList odd { handEdited(QStringLiteral("one")), handEdited(QStringLiteral("two")) };
    Rig rig(odd);
    // Opening made the repeat marks a ring left agree, and nothing else.
    AlarmList marked = odd;
    for (Alarm &a : marked)
        a.markRepeat();
    QCOMPARE(rig.np.alarms.ordinary(), marked);
    // The count keeps its hand-typed form, but the R at index 67, the last of these nine columns,
    // has become a blank.
    QCOMPARE(Field(marked[0], 60, 9), QStringLiteral("  1.234  "));

    // Shows one line, then two, then the whole list, and finally leaves the year field, to run the
    // handlers for single and mixed values.
    rig.model.selectRows({ 1 }, 1);
    rig.model.selectRows({ 0, 1 }, 0);
    rig.model.selectAll();
    rig.model.yearLeft();
    QVERIFY(!rig.view.log.join(u' ').contains(QLatin1String("change")));
    // The log would miss a write that wasn't announced, so the lines are compared too.
    QCOMPARE(rig.model.alarms(), marked);
    // The count is shown as a count, in the user's grouping.
    QCOMPARE(rig.model.fields().counter, CounterCaption(1234));
    QVERIFY(rig.model.confirm());
    QCOMPARE(rig.np.alarms.ordinary(), marked);
}

void TestAlarmEditorModel::viewHearsEveryChange()
{
    Rig rig({ alarmIn(60, QStringLiteral("a")), alarmIn(70, QStringLiteral("b")),
        alarmIn(80, QStringLiteral("c")) });
    rig.model.add();
    QCOMPARE(rig.view.log, (QStringList { "insert 0", "select", "focus" }));
    QCOMPARE(rig.model.alarms().size(), 4);
    QCOMPARE(rig.model.selectedRows(), QList<int> { 0 });

    rig.view.log.clear();
    // After add() the rows are the new alarm, a, b and c; removing 0 to 2 leaves c alone, with row
    // 2 noted as current.
    rig.model.selectRows({ 0, 1, 2 }, 2);
    rig.prompter.answers = { Answer::Yes };
    rig.model.remove();
    // The first "select" comes from selectRows(), the rest from remove().
    QCOMPARE(rig.view.log, (QStringList { "select", "remove 0-2", "select", "focus" }));
    QCOMPARE(rig.model.alarms(), AlarmList { alarmIn(80, QStringLiteral("c")) });
    // The noted row is past the end now: the last line is taken.
    QCOMPARE(rig.model.selectedRows(), QList<int> { 0 });
    QCOMPARE(rig.model.currentRow(), 0);

    rig.view.log.clear();
    // The Rig was given no delayed alarms, so this also covers switching to an empty list:
    // selection and focus are still announced.
    QVERIFY(rig.model.switchList());
    QCOMPARE(rig.view.log, (QStringList { "reset", "select", "focus" }));
    QCOMPARE(rig.model.shownList(), int(AlarmEditorModel::Delayed));
    QVERIFY(rig.model.alarms().isEmpty());
}

// Runs without a GUI application, which is enough because the view and prompter are fakes.
QTEST_GUILESS_MAIN(TestAlarmEditorModel)
#include "tst_alarmeditormodel.moc"
