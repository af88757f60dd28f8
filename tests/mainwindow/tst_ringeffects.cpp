// Alarms ringing through the main window: the alarm window, its repeat,
// one ring per alarm and minute, the missed ones listed.
#include "mainwindowfixture.h"

#include "notepad/alarm.h"
#include "notepad/notepadfile.h"
#include "platform/minutesleeper.h"
#include "scheduler/datekeys.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace brevix;
using namespace brevix::test;

namespace
{

using Fixture = MainWindowFixture;

} // namespace

class TestRingEffects : public QObject
{
    Q_OBJECT
private slots:
    void alarmRingsAndRepeats();
    void alarmsOfOneMinuteRingOnce_data();
    void alarmsOfOneMinuteRingOnce();
    void missedAlarmsListedOnceAfterTheRings();
};

void TestRingEffects::alarmRingsAndRepeats()
{
    Fixture f;
    // The NotePad file holds one alarm for 14:30 with a message; the last
    // check was a minute before.
    {
        NotePad seed = f.np;
        Alarm line = Alarm::newAt(f.clock.now());
        line.setMessage(QStringLiteral("Call the dentist"));
        line.showMessage();
        seed.alarms.ordinary() = { line };
        seed.lastCheck = MinuteKey(f.clock.now()) - 1;
        QFile file(f.store.notePadPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SerializeNotePad(seed, f.dir.path()));
    }
    QString path = f.store.notePadPath();
    QCOMPARE(f.store.loadNotePad(path), LoadOutcome::Loaded);
    f.window.show();
    f.window.activationRefresh();
    QVERIFY(f.item("mnuAlarmItem")->isChecked());

    QString caption, text;
    bool repeatOpened = false;
    WhenModal(&f.alarm, [&] {
        caption = f.alarm.windowTitle();
        text = f.alarm.findChild<QTextEdit *>(QStringLiteral("txtMessaggio"))->toPlainText();
        WhenModal(&f.repeat, [&] {
            repeatOpened = true;
            QCOMPARE(f.repeat.findChild<QLineEdit *>(QStringLiteral("txtDelay"))->text(),
                QStringLiteral("5"));
            QCOMPARE(f.repeat.findChild<QComboBox *>(QStringLiteral("cboDelay"))->currentText(),
                QStringLiteral("Minutes"));
            f.repeat.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        f.alarm.findChild<QPushButton *>(QStringLiteral("cmdRepeat"))->click();
    });
    f.window.tick();

    QVERIFY(repeatOpened);
    QCOMPARE(caption, QStringLiteral("Brevix Alarm!"));
    QVERIFY2(text.contains(QStringLiteral("Call the dentist")), qPrintable(text));
    // The ring sounds the alarm's own sound, once.
    QCOMPARE(f.beeper.kinds.count(BeepKind::AlarmRing), 1);
    QCOMPARE(f.np.alarms.ordinary()[0].counter(), 1);
    QCOMPARE(f.np.alarms.delayed().size(), 1);
    const Alarm delayed = f.np.alarms.delayed()[0];
    QVERIFY(delayed.line().startsWith(QStringLiteral("Delayed")));
    QCOMPARE(delayed.hour(), 14);
    QCOMPARE(delayed.minute(), 35);
    QCOMPARE(f.np.lastCheck, MinuteKey(f.clock.now()));
    QVERIFY(f.item("mnuHideItem")->isEnabled());
    // The ring was saved.
    NotePad back;
    QFile file(f.store.notePadPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(ReadNotePad(back, file.readAll()).ok);
    QCOMPARE(back.alarms.delayed(), f.np.alarms.delayed());
    QVERIFY(!f.np.session.modified);

    // The same minute does not ring again.
    const int beeps = f.beeper.beeps;
    f.window.tick();
    QCOMPARE(f.beeper.beeps, beeps);
}

void TestRingEffects::alarmsOfOneMinuteRingOnce_data()
{
    QTest::addColumn<int>("alarms");
    QTest::newRow("two") << 2;
    QTest::newRow("four") << 4;
}

// Alarms due in one minute, the window shown: while each alarm window is
// open the main window is activated (a start file's warning closing gives it
// the focus) and the timer ticks. No tick rings inside a ring.
void TestRingEffects::alarmsOfOneMinuteRingOnce()
{
    QFETCH(int, alarms);
    Fixture f;
    f.shell.result = false; // the first alarm's file cannot be started
    QStringList files;
    for (int i = 0; i < alarms; ++i) {
        Alarm line = Alarm::newAt(f.clock.now());
        line.setMessage(QStringLiteral("Alarm %1").arg(i));
        line.showMessage();
        if (i % 2 == 0) {
            files << QStringLiteral("/nowhere/file%1").arg(i);
            line.setStartFile(files.last());
        }
        f.np.alarms.ordinary() << line;
    }
    f.np.lastCheck = MinuteKey(f.clock.now()) - 1;
    f.start();

    int windows = 0;
    QList<bool> hideWhileOpen;
    std::function<void()> answer = [&] {
        ++windows;
        f.window.activationRefresh();
        f.window.tick();
        hideWhileOpen << f.item("mnuHideItem")->isEnabled();
        QTimer::singleShot(0, &f.alarm, [&] {
            if (windows < alarms)
                WhenModal(&f.alarm, answer);
            f.alarm.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
    };
    WhenModal(&f.alarm, answer);
    f.window.tick();

    QCOMPARE(windows, alarms);
    QCOMPARE(hideWhileOpen, QList<bool>(alarms, false));
    QCOMPARE(f.shell.opened, files);
    for (const Alarm &line : f.np.alarms.ordinary())
        QCOMPARE(line.counter(), 1);
    QCOMPARE(f.np.lastCheck, MinuteKey(f.clock.now()));
    QVERIFY(f.item("mnuHideItem")->isEnabled());
}

// A daily 08:00 and a daily 23:00 alarm, last checked at 22:00 the evening
// before the start at 09:00: 08:00 rings late, 23:00 is listed once, after
// the ring; again after a resume the next morning, never at a plain minute.
void TestRingEffects::missedAlarmsListedOnceAfterTheRings()
{
    Fixture f;
    f.clock.set(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    const auto daily = [](int hour, const QString &message) {
        Alarm line = Alarm::newAt(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        line.setYear(std::nullopt);
        line.setMonth(std::nullopt);
        line.setDay(Alarm::Day::every());
        line.setHour(hour);
        line.setMinute(0);
        line.setMessage(message);
        line.showMessage();
        return line;
    };
    f.np.alarms.ordinary()
        = { daily(8, QStringLiteral("Eight")), daily(23, QStringLiteral("Eleven")) };
    f.np.lastCheck = MinuteKey(QDateTime(QDate(2024, 6, 14), QTime(22, 0)));
    f.start();

    QList<qsizetype> boxesAtRing;
    const auto answerRing = [&] {
        WhenModal(&f.alarm, [&] {
            boxesAtRing << f.prompter.messages.size();
            f.alarm.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
    };
    answerRing();
    f.window.tick();
    QCOMPARE(boxesAtRing, QList<qsizetype> { 0 });
    QCOMPARE(f.np.alarms.ordinary()[0].counter(), 1);
    QCOMPARE(f.np.alarms.ordinary()[1].counter(), 0);
    QCOMPARE(f.prompter.messages.size(), 1);
    const Message box = f.prompter.messages[0];
    QCOMPARE(box.icon, MessageIcon::Information);
    QCOMPARE(box.buttons, MessageButtons::Ok);
    QVERIFY2(
        box.text.contains(QStringLiteral("Friday 14 June 2024: Eleven")), qPrintable(box.text));
    QVERIFY2(!box.text.contains(QStringLiteral("Eight")), qPrintable(box.text));
    QCOMPARE(f.np.lastCheck, MinuteKey(f.clock.now()));

    // A later minute lists nothing.
    f.clock.advanceMinutes(1);
    f.window.tick();
    QCOMPARE(f.prompter.messages.size(), 1);

    // The machine resumes the next morning: the kernel's word brings the
    // check, which rings 08:00 late and lists 23:00 again.
    f.clock.set(QDateTime(QDate(2024, 6, 16), QTime(9, 0)));
    auto *sleeper = f.window.findChild<MinuteSleeper *>();
    QVERIFY(sleeper);
    answerRing();
    emit sleeper->woke(true);
    QTRY_COMPARE(f.prompter.messages.size(), 2);
    QCOMPARE(boxesAtRing, (QList<qsizetype> { 0, 1 }));
    QVERIFY2(f.prompter.messages[1].text.contains(QStringLiteral("Saturday 15 June 2024: Eleven")),
        qPrintable(f.prompter.messages[1].text));
}

QTEST_MAIN(TestRingEffects)
#include "tst_ringeffects.moc"
