/*
 * These tests check a three-way merge of notepad documents and the comparison that tells whether
 * two documents hold the same notes. A case copies one base document, applies an edit to each
 * copy, merges the two against the base, and compares the result with a document built by hand.
 * Edits are stored as functions, so table rows can combine and replay them. Results are mostly
 * compared as serialized files, and the outcome's lists and flags are checked beside them. Further
 * cases cover history sheets, the alarm limit, generated texts, very long texts and undecoded
 * sheets.
 */
#include "notepad/merge.h"
#include "notepad/notepadfile.h"
#include "texttools/sheetops.h"

#include "fakes.h"
#include "samples.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>

using namespace brevix;

using Edit = std::function<void(NotePadDocument &)>;
// Lets the function type be a column of a test table: addColumn and QFETCH carry their values
// through Qt's meta-type system.
Q_DECLARE_METATYPE(Edit)

namespace
{

// Stands between the entries of the Log sheet in Base and in most of the history cases.
const QString Sep = DefaultSeparator();

// Joins without a closing break, so a text ends in a line break only when the last item is empty:
// { "a", "" } gives "a" and one CRLF.
QString crlf(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// Lines kept between the markers of a merge.
QStringList both(const QStringList &mine, const QStringList &theirs)
{
    // Mine's lines come first, and each marker is a line of its own. One conflicting line on each
    // side therefore takes five lines in the merged text.
    return QStringList { BothTextsMineMarker() } + mine + QStringList { BothTextsTheirsMarker() }
    + theirs + QStringList { BothTextsEndMarker() };
}

// An alarm that shows a message, or brings a sheet forward.
Alarm alarm(const QString &message, int sheet = 0, bool delayed = false)
{
    // Alarm lines have fixed columns. The state takes columns 0 to 7 and the action starts at
    // column 46, so whatever is put in below must keep its exact width or the fields after it
    // move.
    QString head = QStringLiteral(
        "OFF     ALL   ALL       ALL       ALL:ALL     Nothing            0    0000000000N");
    // Both words are eight characters long, padding included, as is the "OFF" field they replace.
    head.replace(0, 8, delayed ? QStringLiteral("Delayed ") : QStringLiteral(" ON     "));
    const QString show = sheet > 0 ? QStringLiteral("%1) Sheet").arg(sheet, 2, 10, QLatin1Char('0'))
                                   : QStringLiteral("[") + message.left(11) + QStringLiteral("]");
    // Sheet 2 gives "02) Sheet", padded to 12. A message of 11 characters or more makes 13 with
    // its brackets, and the cut to 12 then drops the closing one: "late evening" becomes "[late
    // evenin".
    head.replace(46, 12, show.left(12).leftJustified(12));
    return Alarm::fromLine(test::alarmLine(head, QString(), message));
}

// The base every case starts from: five sheets, the last one empty.
NotePadDocument Base()
{
    NotePadDocument d;
    // The document has room for more sheets than are in use. Cases raise this number to bring the
    // sixth sheet, index 5, into play.
    d.settings.numberOfSheets = 5;
    const QStringList captions { "Todo", "Work", "Ideas", "Log", "-" };
    const QStringList texts {
        crlf({ "buy milk", "call Ann", "fix the bike", "pay rent", "water plants", "" }),
        crlf({ "report due Friday", "meeting 10:00", "review budget" }),
        crlf({ "a garden", "a\nboat", "a song" }),
        QStringLiteral("first entry") + Sep + QStringLiteral("second entry"),
        QString(),
    };
    for (int i = 0; i < 5; ++i) {
        d.sheets[size_t(i)].caption = captions[i];
        d.sheets[size_t(i)].setText(texts[i]);
    }
    // Alarms name sheets counted from 1, while d.sheets counts from 0. "lunch" therefore points at
    // Work, which is sheets[1].
    d.alarms.ordinary() << alarm("morning") << alarm("lunch", 2) << alarm("evening");
    d.alarms.delayed() << alarm("snooze", 0, true);
    // A fixed value rather than the clock, so documents made by separate calls are equal.
    d.lastCheck = 100289070;
    return d;
}

// Edits of a document, for the table.
Edit text(int sheet, const QString &t)
{
    // Captures by value: the edit runs in the test function, after the table function and its
    // temporaries are gone.
    return [=](NotePadDocument &d) { d.sheets[size_t(sheet)].setText(t); };
}
// Replaces the first line that equals "from" as a whole. "to" may hold a CRLF, which makes one
// line into two; that is how the cases insert a line after an existing one.
Edit line(int sheet, const QString &from, const QString &to)
{
    return [=](NotePadDocument &d) {
        QStringList lines = d.sheets[size_t(sheet)].text().split(QStringLiteral("\r\n"));
        const qsizetype at = lines.indexOf(from);
        // Leaves only this lambda when the line is missing. The caller runs on with the document
        // unedited and has to ask whether the test failed.
        QVERIFY2(at >= 0, qPrintable(from));
        lines[at] = to;
        d.sheets[size_t(sheet)].setText(crlf(lines));
    };
}
Edit caption(int sheet, const QString &c)
{
    return [=](NotePadDocument &d) { d.sheets[size_t(sheet)].caption = c; };
}
// Column 0 is the ordinary list and column 1 the delayed one.
Edit addAlarm(const Alarm &a, int column = 0)
{
    return [=](NotePadDocument &d) { d.alarms.columns[size_t(column)].append(a); };
}
// Works on the ordinary list only and keeps the alarm's position. Seen as lines, a change is one
// line gone and another one new, which is how the expected results below treat it.
Edit changeAlarm(const Alarm &from, const Alarm &to)
{
    return [=](NotePadDocument &d) {
        AlarmList &list = d.alarms.ordinary();
        QVERIFY(list.contains(from));
        list[list.indexOf(from)] = to;
    };
}
// The sheet counts from 0. The shift acts on the current sheet, so the edit sets that first and
// leaves it changed; expected results have to allow for this.
Edit shift(int sheet, int direction)
{
    return [=](NotePadDocument &d) {
        test::FakeBeeper beeper;
        d.currentSheet = sheet;
        QVERIFY(ShiftSheet(d, direction, beeper));
    };
}
Edit all(std::initializer_list<Edit> edits)
{
    // An initializer_list does not own its elements, and they end with the calling expression. The
    // copy is what the returned function can safely keep.
    const QList<Edit> list(edits);
    return [list](NotePadDocument &d) {
        for (const Edit &e : list)
            e(d);
    };
}

// The file's lines, with the alarm lists in one order (the program relies on none).
QStringList fileOf(NotePadDocument d)
{
    // The document was passed by value, so sorting here leaves the caller's lists in their order.
    for (AlarmList &column : d.alarms.columns)
        std::sort(column.begin(), column.end(),
            [](const Alarm &a, const Alarm &b) { return a.line() < b.line(); });
    // The folder goes into the header. Using the same one for both sides of a comparison keeps the
    // header from making a difference.
    return QString::fromUtf8(SerializeNotePad(d, QStringLiteral("/home/u/Brevix")))
        .split(QStringLiteral("\r\n"));
}

// Every line of a text.
QStringList linesOf(const Sheet &s)
{
    // An empty text gives one empty line, not an empty list.
    return s.text().split(QStringLiteral("\r\n"));
}

} // namespace

// Qt Test runs a slot once for each row filled in by the slot of the same name ending in _data;
// slots without such a partner run once.
class TestMerge : public QObject
{
    Q_OBJECT

private slots:
    void merges_data();
    void merges();
    void aHistorySheetKeepsBothSidesEntries_data();
    void aHistorySheetKeepsBothSidesEntries();
    void aListOverTheLimitKeepsMineAndReportsTheRest();
    void aTextDeletedOnOneSideKeepsTheOtherSidesAdditions();
    void addedLinesAreNeverLost();
    void aLargeTextMergesByLineOrKeepsBoth();
    void equalSheetsStayAsTheyCame();
    void sameNotes_data();
    void sameNotes();
    void sameNotesIgnoresTheHeadersFolder();
};

// Each case: the edits of both sides to the base, and what the merge makes
// of them (by default both edits applied to the base).
void TestMerge::merges_data()
{
    QTest::addColumn<Edit>("mine");
    QTest::addColumn<Edit>("theirs");
    QTest::addColumn<Edit>("expected"); // applied to the base; none: mine's edits, then theirs'
    // Indexes from 0 of the merged document's sheets. This list names sheets where markers were
    // put in, the next one those combined without markers; a sheet taken whole from one side is in
    // neither.
    QTest::addColumn<QList<int>>("withBoth");
    QTest::addColumn<QList<int>>("byLine");
    // True when the merge differs from mine in its notes, so mine has something to take over. An
    // edit made on theirs alone sets this one and not the other.
    QTest::addColumn<bool>("changedMine");
    QTest::addColumn<bool>("changedTheirs");
    const Edit none = [](NotePadDocument &) {};
    // An empty function, which merges() tests for, and not the same as "none": that one can be
    // called and does nothing, so as an expected value it means the unchanged base.
    const Edit bothEdits;
    const QList<int> no;

    QTest::newRow("nothing changed") << none << none << bothEdits << no << no << false << false;
    QTest::newRow("a sheet edited on theirs")
        << none << line(0, "call Ann", "call Ann at 5") << bothEdits << no << no << true << false;
    QTest::newRow("a sheet edited on mine") << line(1, "review budget", "review the budget") << none
                                            << bothEdits << no << no << false << true;
    QTest::newRow("a tab renamed on theirs")
        << none << caption(1, "Office") << bothEdits << no << no << true << false;
    QTest::newRow("a look changed on theirs") << none << Edit([](NotePadDocument &d) {
        SheetLook &l = d.sheets[2].look;
        l.fontName = QStringLiteral("Liberation Mono");
        l.fontSize = 11.5f;
        l.backColor = 0x00FFEEDD;
        l.effects.italic = true;
        l.scrollBarX = 1;
        d.sheets[3].sortCases = true;
    }) << bothEdits << no << no << true << false;
    QTest::newRow("program settings changed on theirs") << none << Edit([](NotePadDocument &d) {
        d.settings.alwaysOnTop = true;
        d.settings.numberOfBackups = 9;
        d.settings.tabsFont.size = 10.5;
        d.settings.startingTab = 3;
        d.settings.toolBarBottom = false;
    }) << bothEdits << no << no << true << false;
    QTest::newRow("history settings and the alarm style changed on theirs")
        << none << Edit([](NotePadDocument &d) {
               d.clipHistory.maxLength = 500;
               d.clipHistory.separator = QStringLiteral("\r\n***\r\n");
               d.clipHistory.tab = 4;
               d.alarmStyle.fontName = QStringLiteral("Liberation Sans");
               d.alarmStyle.backColor = 0x00102030;
           })
        << bothEdits << no << no << true << false;
    QTest::newRow("different settings on each side")
        << Edit([](NotePadDocument &d) { d.settings.closeHides = false; })
        << Edit([](NotePadDocument &d) { d.settings.rebuildTrayIcon = 5; }) << bothEdits << no << no
        << true << true;
    // With 3 on mine and 12 on theirs the result is 3. Mine therefore has nothing to take over,
    // and only theirs counts as changed.
    QTest::newRow("one setting changed on both sides: mine's")
        << Edit([](NotePadDocument &d) { d.settings.numberOfBackups = 3; })
        << Edit([](NotePadDocument &d) { d.settings.numberOfBackups = 12; })
        << Edit([](NotePadDocument &d) { d.settings.numberOfBackups = 3; }) << no << no << false
        << true;
    // The merge goes value by value within a sheet: the font conflict goes to mine, while the
    // caption, touched by theirs only, still comes through.
    QTest::newRow("one look changed on both sides: mine's, the sheet's other values merged")
        << Edit([](NotePadDocument &d) { d.sheets[1].look.fontName = QStringLiteral("A"); })
        << all({ Edit([](NotePadDocument &d) { d.sheets[1].look.fontName = QStringLiteral("B"); }),
               caption(1, "Office") })
        << all({ Edit([](NotePadDocument &d) { d.sheets[1].look.fontName = QStringLiteral("A"); }),
               caption(1, "Office") })
        << no << no << true << true;
    // The expected result is the plain base. Theirs differs from it in all these values, yet
    // neither side is reported as changed, since they are not notes.
    QTest::newRow("LastCheck, LastBackup, places and the current sheet are mine's")
        << none << Edit([](NotePadDocument &d) {
               d.lastCheck += 300;
               d.settings.lastBackup = 4;
               d.places.brevixLeft = 99;
               d.currentSheet = 3;
               d.sheets[0].selStart = 4;
           })
        << none << no << no << false << false;

    QTest::newRow("different sheets on each side")
        << line(0, "pay rent", "pay the rent") << line(1, "meeting 10:00", "meeting 11:00")
        << bothEdits << no << no << true << true;
    QTest::newRow("one sheet, lines apart")
        << line(0, "buy milk", "buy oat milk") << line(0, "water plants", "water the plants")
        << bothEdits << no << QList<int> { 0 } << true << true;
    // The changed lines touch each other but are not the same line, so both edits are taken and no
    // markers appear.
    QTest::newRow("one sheet, neighbouring lines")
        << line(0, "call Ann", "call Ann today") << line(0, "fix the bike", "fix the car")
        << bothEdits << no << QList<int> { 0 } << true << true;
    // Only the conflicting line goes between markers; the lines around it appear once. The sheet
    // is listed as keeping both and not as merged by line.
    QTest::newRow("one sheet, the same line")
        << line(0, "call Ann", "call Ann today") << line(0, "call Ann", "call Bob")
        << text(0,
               crlf(QStringList { "buy milk" } + both({ "call Ann today" }, { "call Bob" })
                   + QStringList { "fix the bike", "pay rent", "water plants", "" }))
        << QList<int> { 0 } << no << true << true;
    // Equal edits are no conflict: the change appears once, and neither side has anything to take
    // over.
    QTest::newRow("the same changes on both sides")
        << all({ line(0, "call Ann", "call Ann today"), caption(0, "To do") })
        << all({ line(0, "call Ann", "call Ann today"), caption(0, "To do") })
        << all({ line(0, "call Ann", "call Ann today"), caption(0, "To do") }) << no << no << false
        << false;
    // Mine changes the text after the lone LF. The line is found and merged as one piece because
    // lines are split at CRLF only.
    QTest::newRow("a line with a lone LF, and the last line without a break")
        << line(2, "a\nboat", "a\nship") << line(2, "a song", "a song\r\nand a dance") << bothEdits
        << no << QList<int> { 2 } << true << true;
    // Theirs adds just a closing line break, which counts as a new empty last line and must
    // survive beside mine's new first line.
    QTest::newRow("lines added at the start and after the last line without a break")
        << text(1, crlf({ "urgent", "report due Friday", "meeting 10:00", "review budget" }))
        << text(1, crlf({ "report due Friday", "meeting 10:00", "review budget", "" }))
        << text(1, crlf({ "urgent", "report due Friday", "meeting 10:00", "review budget", "" }))
        << no << QList<int> { 1 } << true << true;
    QTest::newRow("an empty sheet filled on one side")
        << none << text(4, "fresh") << bothEdits << no << no << true << false;
    // There is no common line to hold on to, so the whole sheet becomes the two texts between
    // markers.
    QTest::newRow("an empty sheet filled on both sides")
        << text(4, "mine") << text(4, "theirs") << text(4, crlf(both({ "mine" }, { "theirs" })))
        << QList<int> { 4 } << no << true << true;
    // Mine's selection starts at 40, but the text taken from theirs has 5 characters, so the start
    // comes down to 5 and the length goes back to the base's. The move alone does not make theirs
    // count as changed.
    QTest::newRow("a selection kept within a text that became shorter") << Edit(
        [](NotePadDocument &d) {
            d.sheets[1].selStart = 40;
            d.sheets[1].selLength = 5;
        }) << text(1, "short") << Edit([](NotePadDocument &d) {
        d.sheets[1].setText(QStringLiteral("short"));
        d.sheets[1].selStart = 5;
    }) << no << no << true << false;
    // Theirs left this sheet as it was, so the deletion stands. When the other side has added
    // lines to the emptied sheet, both are kept; a separate test covers that.
    QTest::newRow("a sheet emptied on one side")
        << text(1, QString()) << line(0, "pay rent", "pay the rent") << bothEdits << no << no
        << true << true;

    QTest::newRow("alarms added on each side")
        << addAlarm(alarm("tea")) << addAlarm(alarm("gym", 3)) << bothEdits << no << no << true
        << true;
    // The list gets one "tea", not two, and equals both inputs, so both flags stay false.
    QTest::newRow("the same alarm added on both sides")
        << addAlarm(alarm("tea")) << addAlarm(alarm("tea")) << addAlarm(alarm("tea")) << no << no
        << false << false;
    QTest::newRow("an alarm removed on theirs, one added on mine")
        << addAlarm(alarm("tea"))
        << Edit([](NotePadDocument &d) { d.alarms.ordinary().removeAll(alarm("evening")); })
        << bothEdits << no << no << true << true;
    QTest::newRow("an alarm changed on theirs, one added on mine")
        << addAlarm(alarm("tea")) << changeAlarm(alarm("morning"), alarm("early morning"))
        << bothEdits << no << no << true << true;
    QTest::newRow("an alarm changed on both sides the same way")
        << changeAlarm(alarm("lunch", 2), alarm("lunch", 3))
        << changeAlarm(alarm("lunch", 2), alarm("lunch", 3))
        << changeAlarm(alarm("lunch", 2), alarm("lunch", 3)) << no << no << false << false;
    // The old line goes, as both sides dropped it, and both replacements stay. Expected puts
    // theirs at the end; its position does not matter, because fileOf sorts the alarms.
    QTest::newRow("an alarm changed on both sides differently: both new lines")
        << changeAlarm(alarm("lunch", 2), alarm("lunch at 1", 2))
        << changeAlarm(alarm("lunch", 2), alarm("lunch at 2", 2))
        << all({ changeAlarm(alarm("lunch", 2), alarm("lunch at 1", 2)),
               addAlarm(alarm("lunch at 2", 2)) })
        << no << no << true << true;
    // Both sides drop the line "evening", and mine alone brings in "late evening". A removal on
    // one side does not take away the other side's new line.
    QTest::newRow("an alarm changed on mine, removed on theirs: the change stays")
        << changeAlarm(alarm("evening"), alarm("late evening"))
        << Edit([](NotePadDocument &d) { d.alarms.ordinary().removeAll(alarm("evening")); })
        << changeAlarm(alarm("evening"), alarm("late evening")) << no << no << false << true;
    // Theirs empties the list before adding "walk", so "snooze" from the base must go while the
    // additions of both sides stay.
    QTest::newRow("the delayed list")
        << addAlarm(alarm("nap", 0, true), 1)
        << all({ Edit([](NotePadDocument &d) { d.alarms.delayed().clear(); }),
               addAlarm(alarm("walk", 0, true), 1) })
        << Edit([](NotePadDocument &d) {
               d.alarms.delayed() = { alarm("nap", 0, true), alarm("walk", 0, true) };
           })
        << no << no << true << true;

    QTest::newRow("a sheet added on theirs") << none << Edit([](NotePadDocument &d) {
        d.settings.numberOfSheets = 6;
        d.sheets[5].caption = QStringLiteral("Books");
        d.sheets[5].setText(QStringLiteral("Dune"));
    }) << bothEdits << no << no << true << false;
    const Edit addMine = [](NotePadDocument &d) {
        d.settings.numberOfSheets = 6;
        d.sheets[5].caption = QStringLiteral("Shop");
        d.sheets[5].setText(QStringLiteral("bread"));
    };
    const Edit addTheirs = [](NotePadDocument &d) {
        d.settings.numberOfSheets = 6;
        d.sheets[5].caption = QStringLiteral("Books");
        d.sheets[5].setText(QStringLiteral("Dune"));
    };
    // Both new sheets sit at index 5. Mine keeps the place and theirs moves to index 6, which
    // raises the number to 7.
    QTest::newRow("a sheet added on each side: both kept")
        << addMine << addTheirs << Edit([addMine](NotePadDocument &d) {
               addMine(d);
               d.settings.numberOfSheets = 7;
               d.sheets[6].caption = QStringLiteral("Books");
               d.sheets[6].setText(QStringLiteral("Dune"));
           })
        << no << no << true << true;
    // A blank new sheet holds nothing to keep, so theirs takes its place instead of becoming a
    // seventh sheet.
    QTest::newRow("a sheet added on each side, mine left blank: one")
        << Edit([](NotePadDocument &d) { d.settings.numberOfSheets = 6; }) << addTheirs << addTheirs
        << no << no << true << false;
    // Mine drops the sheets at indexes 3 and 4. The one at 3 was edited on theirs and returns, the
    // empty one at 4 does not, hence 4 sheets. The edit finds "second entry" as a line only
    // because the default separator ends in a line break.
    QTest::newRow("the number lowered on mine, the dropped sheet edited on theirs")
        << Edit([](NotePadDocument &d) { d.settings.numberOfSheets = 3; })
        << line(3, "second entry", "second entry, corrected")
        << all({ line(3, "second entry", "second entry, corrected"),
               [](NotePadDocument &d) { d.settings.numberOfSheets = 4; } })
        << no << no << true << true;
    // Theirs did not touch the Log sheet, but it holds text, so lowering the number to 3 cannot
    // drop it. Only the empty fifth sheet goes.
    QTest::newRow("the number lowered on mine over a sheet with text: the sheet stays")
        << Edit([](NotePadDocument &d) { d.settings.numberOfSheets = 3; })
        << Edit([](NotePadDocument &d) { d.settings.alwaysOnTop = true; })
        << Edit([](NotePadDocument &d) {
               d.settings.alwaysOnTop = true;
               d.settings.numberOfSheets = 4;
           })
        << no << no << true << true;
    QTest::newRow("the number lowered on theirs over an empty sheet")
        << line(0, "pay rent", "pay the rent")
        << Edit([](NotePadDocument &d) { d.settings.numberOfSheets = 4; }) << bothEdits << no << no
        << true << true;

    // Work (sheet 2) moves right on one side and is edited on the other;
    // references to it follow it, new ones too.
    const Edit editWork = all({ line(1, "meeting 10:00", "meeting 11:00"),
        addAlarm(alarm("standup", 2)), [](NotePadDocument &d) { d.settings.startingTab = 2; } });
    // Work goes from index 1 to 2. In the result theirs' line edit lands at index 2, and its new
    // alarm and starting tab, which count from 1, change from 2 to 3.
    QTest::newRow("a tab shifted on mine, edited on theirs") << shift(
        1, +1) << editWork << Edit([](NotePadDocument &d) {
        shift(1, +1)(d);
        line(2, "meeting 10:00", "meeting 11:00")(d);
        addAlarm(alarm("standup", 3))(d);
        d.settings.startingTab = 3;
    }) << no << no << true << true;
    // The shift helper changes the current sheet, but the merge keeps mine's, so the expected
    // document sets it back to 0.
    QTest::newRow("a tab shifted on theirs, edited on mine")
        << editWork << shift(1, +1) << Edit([](NotePadDocument &d) {
               shift(1, +1)(d);
               d.currentSheet = 0;
               line(2, "meeting 10:00", "meeting 11:00")(d);
               addAlarm(alarm("standup", 3))(d);
               d.settings.startingTab = 3;
           })
        << no << no << true << true;
    // Work passes through index 2 to index 3. The index reported as merged by line is the sheet's
    // place in the merged document, not in the base.
    QTest::newRow("a tab shifted twice and edited on mine, edited on theirs")
        << all({ shift(1, +1), shift(2, +1), line(3, "report due Friday", "report due Monday") })
        << line(1, "review budget", "review budget with Ann") << Edit([](NotePadDocument &d) {
               shift(1, +1)(d);
               shift(2, +1)(d);
               line(3, "report due Friday", "report due Monday")(d);
               line(3, "review budget", "review budget with Ann")(d);
           })
        << no << QList<int> { 3 } << true << true;

    QTest::newRow("kept lines of another version come from theirs where mine has none")
        << none << Edit([](NotePadDocument &d) {
               d.otherVersion.version = QStringLiteral("3.07");
               d.otherVersion.head = { { QStringLiteral("ToolBar="), QStringLiteral("Ruler=1") } };
               d.sheets[1].keptLines = { { QStringLiteral("Caption="), QStringLiteral("Pin=1") } };
           })
        << bothEdits << no << no << true << false;
}

void TestMerge::merges()
{
    QFETCH(Edit, mine);
    QFETCH(Edit, theirs);
    QFETCH(Edit, expected);
    QFETCH(QList<int>, withBoth);
    QFETCH(QList<int>, byLine);
    QFETCH(bool, changedMine);
    QFETCH(bool, changedTheirs);

    const NotePadDocument base = Base();
    NotePadDocument m = base;
    mine(m);
    NotePadDocument t = base;
    theirs(t);
    NotePadDocument e = base;
    // An std::function is false when empty, which marks the rows that expect both edits one after
    // the other.
    if (expected) {
        expected(e);
    } else {
        // Theirs' edits run on a document that mine has already changed. This works as they look
        // up lines and alarms by content; rows where sheets move give their own expected edit.
        mine(e);
        theirs(e);
        // An edit of theirs may have changed the current sheet, which the merge takes from mine.
        e.currentSheet = m.currentSheet;
    }
    // A failed check inside an edit returns from that edit alone. Without this stop the merge
    // would run on wrong inputs and report misleading differences.
    if (QTest::currentTestFailed())
        return;

    const MergeOutcome o = MergeNotePads(base, m, t);
    // Comparing the whole files also catches a change in a value that the row's edits never
    // touched, as long as the file stores it.
    QCOMPARE(fileOf(o.merged), fileOf(e));
    QCOMPARE(o.sheetsWithBoth, withBoth);
    QCOMPARE(o.sheetsMergedByLine, byLine);
    QCOMPARE(o.changedMine, changedMine);
    QCOMPARE(o.changedTheirs, changedTheirs);
    // The lists in these cases stay short, so no alarm may be left out for want of room.
    QVERIFY(o.alarmsLeftOut[0].isEmpty() && o.alarmsLeftOut[1].isEmpty());
}

// Entries captured on both computers: the history sheet (Log, the fourth) keeps them all.
void TestMerge::aHistorySheetKeepsBothSidesEntries_data()
{
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("merged");

    const QString old = QStringLiteral("first entry") + Sep + QStringLiteral("second entry");
    // Both sides append after the same old entries. Mine's entry comes first, and the separator
    // between the two additions must not be lost or doubled.
    QTest::newRow("at the bottom")
        << true << old << old + Sep + "mine's copy" << old + Sep + "their copy"
        << old + Sep + "mine's copy" + Sep + "their copy";
    // New entries go before the old ones here, but mine's still precedes theirs.
    QTest::newRow("at the top") << false << old << "mine's copy" + Sep + old
                                << "their copy" + Sep + old
                                << "mine's copy" + Sep + "their copy" + Sep + old;
    // The whole history is a single line, so a merge by lines would see one conflicting line. The
    // separator setting stays as Base has it and does not match " | ".
    QTest::newRow("at the bottom, without line breaks in the separator")
        << true << "one | two"
        << "one | two | mine"
        << "one | two | theirs"
        << "one | two | mine | theirs";
    // Both cut the oldest entries to the maximum length, at different places.
    const QString longer = QStringLiteral("aaaa") + Sep + "bbbb" + Sep + "cccc";
    // Mine lost 2 characters at the start and theirs 12. The merge keeps the shorter remainder, so
    // text that either side cut does not return, and then adds both new entries.
    QTest::newRow("the oldest entries cut to the maximum length on both")
        << true << longer << longer.mid(2) + Sep + "M" << longer.mid(12) + Sep + "T"
        << longer.mid(12) + Sep + "M" + Sep + "T";
}

void TestMerge::aHistorySheetKeepsBothSidesEntries()
{
    QFETCH(bool, bottom);
    QFETCH(QString, base);
    QFETCH(QString, mine);
    QFETCH(QString, theirs);
    QFETCH(QString, merged);

    NotePadDocument b = Base();
    // Counts sheets from 1, so 4 means sheets[3]; 0 means that no sheet is the history.
    b.clipHistory.tab = 4;
    b.clipHistory.bottom = bottom;
    b.sheets[3].setText(base);
    NotePadDocument m = b;
    m.sheets[3].setText(mine);
    NotePadDocument t = b;
    t.sheets[3].setText(theirs);
    const MergeOutcome o = MergeNotePads(b, m, t);
    QCOMPARE(o.merged.sheets[3].text(), merged);
    QCOMPARE(o.sheetsMergedByLine, QList<int> { 3 });
    QVERIFY(o.sheetsWithBoth.isEmpty());

    // Another sheet with the same edits is no history: both texts kept.
    b.clipHistory.tab = 0;
    // The setting has to change in all three documents, or the merge would see it as an edit and
    // might still treat the sheet as a history.
    m.clipHistory.tab = t.clipHistory.tab = 0;
    const MergeOutcome plain = MergeNotePads(b, m, t);
    QCOMPARE(plain.sheetsWithBoth, QList<int> { 3 });
    QVERIFY(plain.merged.sheets[3].text().contains(BothTextsMineMarker()));
}

void TestMerge::aListOverTheLimitKeepsMineAndReportsTheRest()
{
    NotePadDocument base;
    // Leaves room for exactly two more alarms, which mine's additions fill up.
    for (int i = 0; i < MaxAlarmLines - 2; ++i)
        base.alarms.ordinary() << alarm(QString::number(i));
    NotePadDocument mine = base;
    mine.alarms.ordinary() << alarm("mine 1") << alarm("mine 2");
    NotePadDocument theirs = base;
    theirs.alarms.ordinary() << alarm("theirs 1") << alarm("theirs 2");
    // Frees one place. Two short of the limit, less one removed, plus mine's two is one short, so
    // just one of theirs' two additions fits.
    theirs.alarms.ordinary().removeFirst();

    const MergeOutcome o = MergeNotePads(base, mine, theirs);
    // Dropping the first item mirrors theirs' removal of alarm "0". The order is compared too,
    // unlike in merges(): mine's list comes first, and theirs' addition follows.
    AlarmList expected = mine.alarms.ordinary().mid(1);
    expected << alarm("theirs 1");
    QCOMPARE(o.merged.alarms.ordinary(), expected);
    QCOMPARE(o.alarmsLeftOut[0], AlarmList { alarm("theirs 2") });
    QVERIFY(o.alarmsLeftOut[1].isEmpty());
}

// A sheet emptied on one computer while lines were added to it on the other.
void TestMerge::aTextDeletedOnOneSideKeepsTheOtherSidesAdditions()
{
    const NotePadDocument base = Base();
    NotePadDocument mine = base;
    mine.sheets[0].setText(QString());
    NotePadDocument theirs = base;
    // The CRLF in the replacement keeps "pay rent" and adds a line after it.
    line(0, "pay rent", "pay rent\r\nbook the dentist")(theirs);
    const MergeOutcome o = MergeNotePads(base, mine, theirs);
    // Taking the empty text would lose the new line, so the sheet counts as a conflict although
    // mine has no lines left to show.
    QCOMPARE(o.sheetsWithBoth, QList<int> { 0 });
    QVERIFY(linesOf(o.merged.sheets[0]).contains("book the dentist"));
}

// Over generated edits of both sides: every line either side added is in the
// merged text; markers only where the outcome says so; a side alone is taken whole.
void TestMerge::addedLinesAreNeverLost()
{
    // A fixed seed gives the same edits on each run, so the round number in a failure message is
    // enough to find the case again.
    QRandomGenerator random(32);
    // "beta" stands twice and one word is empty, so base texts have repeated and blank lines,
    // where matching lines between versions is ambiguous.
    const QStringList words { "alpha", "beta", "gamma", "", "delta", "beta", "epsilon" };
    for (int round = 0; round < 400; ++round) {
        QStringList base;
        const int n = random.bounded(0, 30);
        for (int i = 0; i < n; ++i)
            base << words[random.bounded(int(words.size()))];
        // Shared by both sides, so with the side's letter in front each added line is unique
        // within its round and cannot be mistaken for a base line.
        int added = 0;
        const auto edit = [&](QStringList lines, const QString &side, QStringList &adds) {
            const int edits = random.bounded(0, 6);
            for (int e = 0; e < edits; ++e) {
                // The upper bound is exclusive, so this can also be the place after the last line,
                // where there is nothing to remove.
                const int at = random.bounded(int(lines.size()) + 1);
                const int kind = random.bounded(3);
                // Kind 0 only inserts, 1 only removes and 2 does both, which makes a replacement.
                // One to three lines go, but never more than are left after the place.
                if (kind != 0 && at < lines.size())
                    lines.remove(at, std::min<qsizetype>(random.bounded(1, 4), lines.size() - at));
                // Adds one or two lines. Both go in at the same place, so the second ends up above
                // the first.
                if (kind != 1)
                    for (int k = random.bounded(1, 3); k > 0; --k) {
                        const QString l = side + QString::number(added++);
                        adds << l;
                        lines.insert(std::min<qsizetype>(at, lines.size()), l);
                    }
            }
            return lines;
        };
        QStringList minesAdds;
        QStringList theirsAdds;
        const QStringList m = edit(base, "m", minesAdds);
        const QStringList t = edit(base, "t", theirsAdds);
        // No added line is removed again by a later edit of its side.
        const auto present = [](QStringList adds, const QStringList &in) {
            adds.removeIf([&in](const QString &l) { return !in.contains(l); });
            return adds;
        };
        // A later edit may have removed a line that its own side added. Such lines are no longer
        // in the input, so the merge does not owe them.
        minesAdds = present(minesAdds, m);
        theirsAdds = present(theirsAdds, t);

        NotePadDocument b = Base();
        b.sheets[2].setText(crlf(base));
        NotePadDocument dm = b;
        dm.sheets[2].setText(crlf(m));
        NotePadDocument dt = b;
        dt.sheets[2].setText(crlf(t));
        const MergeOutcome o = MergeNotePads(b, dm, dt);
        const QStringList merged = linesOf(o.merged.sheets[2]);
        for (const QString &l : minesAdds + theirsAdds)
            QVERIFY2(
                merged.contains(l), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(l)));
        // Holds in both directions: no markers without a report, and no report without markers.
        QCOMPARE(merged.contains(BothTextsMineMarker()), o.sheetsWithBoth.contains(2));

        // Mine equals the base here, so theirs' text must come through exactly, with order and
        // blank lines, which the search for single lines above would not show.
        const MergeOutcome alone = MergeNotePads(b, b, dt);
        QCOMPARE(alone.merged.sheets[2].text(), crlf(t));
    }
}

// A text of 200,000 lines merges line by line; one whose diff would cost too
// much keeps both versions of the lines between what all three share.
void TestMerge::aLargeTextMergesByLineOrKeepsBoth()
{
    QStringList lines;
    for (int i = 0; i < 200000; ++i)
        lines << QStringLiteral("line %1 of a long sheet").arg(i);
    NotePadDocument base = Base();
    base.sheets[2].setText(crlf(lines));
    NotePadDocument mine = base;
    QStringList m = lines;
    // The two edits are almost the whole text apart, so the merge must match the long unchanged
    // stretch between them.
    m[10] = QStringLiteral("mine's line");
    mine.sheets[2].setText(crlf(m));
    NotePadDocument theirs = base;
    QStringList t = lines;
    t[199990] = QStringLiteral("their line");
    theirs.sheets[2].setText(crlf(t));

    MergeOutcome o = MergeNotePads(base, mine, theirs);
    QCOMPARE(o.sheetsMergedByLine, QList<int> { 2 });
    QStringList expected = m;
    expected[199990] = QStringLiteral("their line");
    QCOMPARE(o.merged.sheets[2].text(), crlf(expected));

    // Mine reverses 3,000 lines in the middle: too many changed lines for a diff.
    std::reverse(m.begin() + 1000, m.begin() + 4000);
    mine.sheets[2].setText(crlf(m));
    o = MergeNotePads(base, mine, theirs);
    QCOMPARE(o.sheetsWithBoth, QList<int> { 2 });
    const QString merged = o.merged.sheets[2].text();
    QVERIFY(
        merged.startsWith(crlf(lines.mid(0, 10)) + QStringLiteral("\r\n") + BothTextsMineMarker()));
    QVERIFY(merged.contains(crlf(m.mid(10, 199990 - 10 + 1))));
    QVERIFY(merged.contains(crlf(t.mid(10, 199990 - 10 + 1))));
    // The last nine lines, 199991 to 199999, are shared again and follow the end marker once.
    QVERIFY(
        merged.endsWith(BothTextsEndMarker() + QStringLiteral("\r\n") + crlf(lines.mid(199991))));
}

// Sheets read from files and equal on two sides are compared as they came:
// neither the inputs nor the merged copies are decoded.
void TestMerge::equalSheetsStayAsTheyCame()
{
    NotePadDocument source = Base();
    // Written before the edit below, so this file holds the base and the next one theirs. The
    // folders differ as they would on two computers.
    const QByteArray baseFile = SerializeNotePad(source, QStringLiteral("/a"));
    line(0, "call Ann", "call Ann at 5")(source);
    const QByteArray theirsFile = SerializeNotePad(source, QStringLiteral("/b"));
    NotePadDocument base;
    NotePadDocument mine;
    NotePadDocument theirs;
    const ReadResult read = ReadNotePad(base, baseFile);
    QVERIFY2(read.ok, qPrintable(read.reason));
    QVERIFY(ReadNotePad(mine, baseFile).ok);
    QVERIFY(ReadNotePad(theirs, theirsFile).ok);

    // Called before the bytes are checked, so the check covers this comparison as well as the
    // merge.
    QVERIFY(!SameNotes(mine, theirs));
    const MergeOutcome o = MergeNotePads(base, mine, theirs);
    // The list's type is spelled out because the pointers differ: merged belongs to a const
    // outcome, and a plain braced list could not settle on one type.
    for (const NotePadDocument *d :
        std::initializer_list<const NotePadDocument *> { &base, &mine, &theirs, &o.merged })
        for (int i = 0; i < 5; ++i)
            QVERIFY(!d->sheets[size_t(i)].storedText().undecodedUtf8().isNull());
    // Comes after the check of the bytes, so that the test's own calls of text() cannot be what
    // decoded a sheet.
    QCOMPARE(o.merged.sheets[0].text(), source.sheets[0].text());
    QVERIFY(o.changedMine);
    QVERIFY(!o.changedTheirs);
}

void TestMerge::sameNotes_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("same");

    QTest::newRow("LastCheck") << Edit([](NotePadDocument &d) { d.lastCheck += 5; }) << true;
    QTest::newRow("the current sheet")
        << Edit([](NotePadDocument &d) { d.currentSheet = 3; }) << true;
    QTest::newRow("a selection") << Edit([](NotePadDocument &d) {
        d.sheets[0].selStart = 3;
        d.sheets[0].selLength = 2;
    }) << true;
    QTest::newRow("a window place") << Edit([](NotePadDocument &d) {
        d.places.findLeft = 40;
        d.places.printDivide = false;
    }) << true;
    QTest::newRow("LastBackup") << Edit([](NotePadDocument &d) { d.settings.lastBackup = 4; })
                                << true;
    // Swaps "morning" and "evening": the lists hold the same alarms, so the notes are the same.
    QTest::newRow("the alarms' order") << Edit([](NotePadDocument &d) {
        std::swap(d.alarms.ordinary()[0], d.alarms.ordinary()[2]);
    }) << true;
    // Index 9 lies beyond the five sheets in use, so its text does not count.
    QTest::newRow("a sheet not in use") << text(9, "hidden") << true;

    QTest::newRow("a caption") << caption(2, "Plans") << false;
    // The new text differs by one trailing space, which is still a change of the notes.
    QTest::newRow("a text") << line(1, "review budget", "review budget ") << false;
    QTest::newRow("a look") << Edit([](NotePadDocument &d) { d.sheets[4].look.fontColor = 1; })
                            << false;
    QTest::newRow("sort cases") << Edit([](NotePadDocument &d) { d.sheets[0].sortCases = true; })
                                << false;
    QTest::newRow("the number of sheets")
        << Edit([](NotePadDocument &d) { d.settings.numberOfSheets = 4; }) << false;
    QTest::newRow("an alarm") << changeAlarm(alarm("lunch", 2), alarm("lunch", 3)) << false;
    QTest::newRow("a delayed alarm") << addAlarm(alarm("nap", 0, true), 1) << false;
    QTest::newRow("the alarm style")
        << Edit([](NotePadDocument &d) { d.alarmStyle.effects.bold = true; }) << false;
    QTest::newRow("a history setting")
        << Edit([](NotePadDocument &d) { d.clipHistory.sound = false; }) << false;
    QTest::newRow("a program setting")
        << Edit([](NotePadDocument &d) { d.settings.numberOfBackups = 2; }) << false;
    QTest::newRow("the starting tab")
        << Edit([](NotePadDocument &d) { d.settings.startingTab = 1; }) << false;
    // Lines kept for another version count as notes, even though one of them holds a window value;
    // the program's own window places do not count.
    QTest::newRow("lines of another version") << Edit([](NotePadDocument &d) {
        d.otherVersion.version = QStringLiteral("3.07");
        d.otherVersion.windows = { { QString(), QStringLiteral("Ruler_Left=3") } };
    }) << false;
}

void TestMerge::sameNotes()
{
    QFETCH(Edit, edit);
    QFETCH(bool, same);
    const NotePadDocument a = Base();
    NotePadDocument b = a;
    edit(b);
    // Asked both ways round, since the answer must not depend on which document comes first.
    QCOMPARE(SameNotes(a, b), same);
    QCOMPARE(SameNotes(b, a), same);
}

// A file another computer saved with the same notes: only its header and LastCheck differ.
void TestMerge::sameNotesIgnoresTheHeadersFolder()
{
    NotePadDocument d = test::richNotePad();
    NotePadDocument a;
    NotePadDocument b;
    QVERIFY(ReadNotePad(a, SerializeNotePad(d, QStringLiteral("/home/ann/Brevix"))).ok);
    // Changed between the two writes, so the files differ in the header's folder and in this value
    // alone.
    d.lastCheck += 1;
    QVERIFY(ReadNotePad(b, SerializeNotePad(d, QStringLiteral("/home/bob/sync/Brevix"))).ok);
    QVERIFY(SameNotes(a, b));
}

// Runs under a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMerge)
#include "tst_merge.moc"
