/*
 * Feeds FocusOnlyNotice a list of history tab changes, with a clipboard whose focusOnly flag the
 * row sets, and counts the messages that reach the prompter. One notice object serves a row's
 * whole list, so the rule that the warning comes once is tested across several changes.
 */
#include "cliphistory/focusnotice.h"
#include "fakes.h"

#include <QTest>

using namespace brevix;

class TestFocusNotice : public QObject
{
    Q_OBJECT

private slots:
    void saidOnceWhenTurnedOn_data()
    {
        QTest::addColumn<bool>("focusOnly");
        QTest::addColumn<QList<QPoint>>("changes"); // Tab before -> after
        QTest::addColumn<int>("said");
        QTest::newRow("turned on") << true << QList<QPoint> { { 0, 2 } } << 1;
        // Tab 0 means the history is off. The change 0 to 2 turns it on and warns, 2 to 0 is
        // silent, and 0 to 3 turns it on again, but this notice has already warned.
        QTest::newRow("on, off, on again: once")
            << true << QList<QPoint> { { 0, 2 }, { 2, 0 }, { 0, 3 } } << 1;
        QTest::newRow("moved to another sheet") << true << QList<QPoint> { { 2, 3 } } << 0;
        QTest::newRow("turned off") << true << QList<QPoint> { { 2, 0 } } << 0;
        QTest::newRow("left off") << true << QList<QPoint> { { 0, 0 } } << 0;
        QTest::newRow("desktop that tells unfocused") << false << QList<QPoint> { { 0, 2 } } << 0;
    }
    void saidOnceWhenTurnedOn()
    {
        QFETCH(bool, focusOnly);
        QFETCH(QList<QPoint>, changes);
        QFETCH(int, said);
        test::FakeClipboard clipboard;
        clipboard.focusOnly = focusOnly;
        test::FakePrompter prompter;
        FocusOnlyNotice notice;
        for (const QPoint &c : changes)
            notice.historyChanged(c.x(), c.y(), clipboard, prompter);
        QCOMPARE(prompter.messages.size(), said);
        for (const Message &m : prompter.messages) {
            QCOMPARE(m.text, FocusOnlyHistoryText());
            QCOMPARE(m.caption, WarningCaption);
            QCOMPARE(m.icon, MessageIcon::Warning);
            QCOMPARE(m.buttons, MessageButtons::Ok);
        }
    }
};

QTEST_GUILESS_MAIN(TestFocusNotice)
#include "tst_focusnotice.moc"
