/*
 * Builds NotePad values, turns them into file bytes with SerializeNotePad or WriteNotePad, often
 * edits single lines of those bytes, and checks what ReadNotePad makes of the result. The helpers
 * at the top do the line editing: a file is split at CR LF, one line is found by its start,
 * changed, and the lines are joined again. Most checks run the circle twice, comparing fields
 * after a read and bytes after a second write. The tests share only constants and helpers, so each
 * builds its own NotePad and they can run in any order. Files of this program's own version are
 * held to an exact layout, while files with another version label are read by key.
 */
#include "notepad/notepadfile.h"
#include "notepad/windowplaces.h"
#include "platform/codepage.h"
#include "samples.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtTest>

using namespace brevix;

namespace
{
// The folder written into the header line. withVersion puts the same folder back, so a file it
// relabels differs from the serialized one in the version alone.
const QString Dir = QStringLiteral("/home/user/Brevix");

// Splits at CR LF, so a file that ends in CR LF yields a last, empty string, and joining with CR
// LF restores the bytes exactly. Line breaks inside a sheet's text split too: "some\r\ntext" takes
// two entries, the second running on into the end marker.
QStringList linesOf(const QByteArray &file)
{
    return QString::fromUtf8(file).split(QStringLiteral("\r\n"));
}

// Replaces the first line that starts with `prefix` by `replacement`.
QByteArray withLine(const QByteArray &file, const QString &prefix, const QString &replacement)
{
    QStringList lines = linesOf(file);
    // Only the first match is replaced, so the prefix decides which block is hit.
    // "FontSize=009000" reaches the alarm block, which stands before the sheets, and
    // "TabsFontSize=" is no match for it because the comparison starts at the beginning of the
    // line.
    for (QString &l : lines)
        if (l.startsWith(prefix)) {
            l = replacement;
            return lines.join(QStringLiteral("\r\n")).toUtf8();
        }
    // Stopping the run keeps a misspelt prefix from handing back an unedited file, which a test
    // that expects a successful read would accept without having tested anything.
    qFatal("no line starts with %s", qPrintable(prefix));
    return {};
}

// The index of the line an edit names: "Caption=" is the first line that
// starts with it, "[Tab01]>Caption=" the first one after the line "[Tab01]".
qsizetype lineIndex(const QStringList &lines, const QString &spec)
{
    qsizetype from = 0;
    QString prefix = spec;
    // For "[Tab01]>Caption=" the part before the sign must equal a whole line, and the part after
    // it is the prefix searched from there on. The search doesn't stop at the end of the block:
    // once Caption= is dropped from [Tab01], the same name finds the one in [Tab02].
    if (const qsizetype within = spec.indexOf(u'>'); within > 0) {
        from = lines.indexOf(spec.left(within));
        prefix = spec.mid(within + 1);
    }
    // An unknown block line leaves from at -1. The condition then ends the loop before its first
    // pass and the search falls through to qFatal, while std::max only keeps the index itself from
    // starting below zero.
    for (qsizetype i = std::max<qsizetype>(from, 0); from >= 0 && i < lines.size(); ++i)
        if (lines[i].startsWith(prefix))
            return i;
    qFatal("no line %s", qPrintable(spec));
    return -1;
}

// Edits of a file, each "drop|line", "set|line|new text", "after|line|new
// line" or "swap|line|line", lines named as lineIndex takes them.
QByteArray edited(const QByteArray &file, const QStringList &edits)
{
    QStringList lines = linesOf(file);
    // Edits run in order and each looks up its line in the result of those before it. Several
    // "after" edits on the same line therefore end up reversed: inserting A, then B, after X gives
    // X, B, A.
    for (const QString &edit : edits) {
        // The bar separates the fields, so neither a line name nor a new text may contain one.
        // "drop" needs two fields and the other edits need three; an empty third field, as in
        // "after|Statistics_Top=|", inserts an empty line.
        const QStringList e = edit.split(u'|');
        const qsizetype at = lineIndex(lines, e[1]);
        if (e[0] == u"drop")
            lines.removeAt(at);
        else if (e[0] == u"set")
            lines[at] = e[2];
        else if (e[0] == u"after")
            lines.insert(at + 1, e[2]);
        else if (e[0] == u"swap")
            lines.swapItemsAt(at, lineIndex(lines, e[2]));
        else
            qFatal("no edit %s", qPrintable(edit));
    }
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

// Versions other than this one's, whatever this one is.
const QString Older = QStringLiteral("1.00");
// Both texts have the shape the reader demands of a version, a digit, a point and two digits. The
// last rows of versions_data show other shapes being refused.
const QString Newer = QStringLiteral("9.99");

// Rewrites the whole header line with another version label. The rest of the file keeps this
// version's layout, so whatever else should differ has to be edited in afterwards.
QByteArray withVersion(const QByteArray &file, const QString &version)
{
    return withLine(file, QStringLiteral("[Brevix v"),
        QStringLiteral("[Brevix v") + version + QStringLiteral(" by Quenbry - ") + Dir + u']');
}

// A device that accepts `limit` bytes, then fails every write.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 limit)
        : m_limit(limit)
    {
        // QIODevice refuses to write while it is closed, so without this the writes would fail
        // before reaching writeData and the limit would play no part.
        open(QIODevice::WriteOnly);
    }
    QByteArray written;

protected:
    // QIODevice declares this pure virtual, so it must exist even though the device is opened for
    // writing only.
    qint64 readData(char *, qint64) override { return -1; }
    // Accepts a block in part when it crosses the limit. With a limit of 100 and 90 bytes written,
    // a block of 30 stores 10 and returns 10; the next call finds no room, sets the error text and
    // returns -1. A writer thus meets both a short write and an outright failure.
    qint64 writeData(const char *data, qint64 len) override
    {
        const qint64 room = m_limit - written.size();
        if (room <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 n = qMin(room, len);
        written.append(data, n);
        return n;
    }

private:
    qint64 m_limit;
};
} // namespace

// Qt Test calls the private slots by name. A slot ending in _data isn't a test of its own but
// fills the table for the slot named without that ending, which then runs once for each row. A new
// test must be declared here to be run.
class TestNotePadFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsEveryField();
    void layoutIsExact();
    void startingTabEncoding_data();
    void startingTabEncoding();
    void corruptFiles_data();
    void corruptFiles();
    void validVariants_data();
    void validVariants();
    void valuesBeforeTheBadLineStay();
    void oldWindows1252FileKeepsItsAccents();
    void sheetsDecodedWhenFirstRead();
    void lengthEndingInsideAPairIsCorrupt();
    void mixedTextsReadBackWhole();
    void bytesAfterTheLastLineAreNotRead();
    void truncatedAnywhereIsCorrupt();
    void writeFailureIsReported();
    void writtenFileAlwaysReadsBack();
    void versions_data();
    void versions();
    void otherVersionMissingKeysTakeDefaults();
    void otherVersionLinesGoBackInPlace();
    void keptLinesWithoutTheirVersionAreNotWritten();
    void placesBetweenPixels_data();
    void placesBetweenPixels();
};

void TestNotePadFile::roundTripKeepsEveryField()
{
    const NotePad original = test::richNotePad();
    const QByteArray file = SerializeNotePad(original, Dir);

    NotePad loaded;
    const ReadResult r = ReadNotePad(loaded, file);
    QVERIFY2(r.ok, qPrintable(r.reason));
    // Comparing the fields as well as the bytes matters: a field that both the writer and the
    // reader left out would still give identical bytes on the second write.
    QCOMPARE(loaded.settings, original.settings);
    QCOMPARE(loaded.alarmStyle, original.alarmStyle);
    QCOMPARE(loaded.lastCheck, original.lastCheck);
    QCOMPARE(loaded.alarms, original.alarms);
    QCOMPARE(loaded.clipHistory, original.clipHistory);
    for (int i = 0; i < original.settings.numberOfSheets; ++i)
        QCOMPARE(loaded.sheets[size_t(i)], original.sheets[size_t(i)]);
    QCOMPARE(loaded.places, original.places);
    QCOMPARE(loaded.currentSheet, original.currentSheet);
    // Writing what was read gives the same bytes again.
    QCOMPARE(SerializeNotePad(loaded, Dir), file);
}

void TestNotePadFile::layoutIsExact()
{
    // Mostly defaults, so the lines below also pin the default values. The few changed fields show
    // an encoding each: sheet index 1 becomes StartingTab=001, the size 8.25 becomes 008250 in
    // thousandths of a point, and lastCheck is padded to eleven digits.
    NotePad np;
    np.settings.numberOfSheets = 2;
    np.currentSheet = 1;
    // The text ends in CR LF, which counts as two of its four characters. The end marker follows
    // the text directly and so lands on a line of its own, whereas for the empty sheet it stands
    // right behind "Text=".
    np.sheets[1].setText(QStringLiteral("ab\r\n"));
    np.sheets[1].look.fontSize = 8.25f;
    np.lastCheck = 100289070;
    const QStringList lines = linesOf(SerializeNotePad(np, Dir));

    // The empty first entry means that the file begins with CR LF. The order of keys is part of
    // what is checked, since a file of this version is refused when two keys change places.
    const QStringList head = {
        QString(),
        QStringLiteral("            ************************************************"),
        QStringLiteral("            *                                              *"),
        QStringLiteral("            *                   WARNING:                   *"),
        QStringLiteral("            *   This Is an Automatically Generated File;   *"),
        QStringLiteral("            *   It Will Be Read and Overwritten.           *"),
        QStringLiteral("            *                                              *"),
        QStringLiteral("            *               DO NOT MODIFY!!!               *"),
        QStringLiteral("            *                                              *"),
        QStringLiteral("            ************************************************"),
        QString(),
        QStringLiteral("[Brevix v3.01 by Quenbry - /home/user/Brevix]"),
        QStringLiteral("AlwaysOnTop=0"),
        QStringLiteral("CloseButtons=11"),
        QStringLiteral("LastBackup=00"),
        QStringLiteral("NumberOfBackups=06"),
        QStringLiteral("NumberOfSheets=02"),
        QStringLiteral("RebuildTrayIcon=00"),
        QStringLiteral("StartingTab=001"),
        QStringLiteral("TabsFontEffects=1000"),
        QStringLiteral("TabsFontName=Times New Roman"),
        QStringLiteral("TabsFontSize=012000"),
        QStringLiteral("ToolBar=111"),
        QString(),
        QStringLiteral("[Alarm/Scheduler]"),
        QStringLiteral("BackColor=80000005"),
        QStringLiteral("FontColor=80000008"),
        QStringLiteral("FontEffects=0000"),
        QStringLiteral("FontName=Courier New"),
        QStringLiteral("FontSize=009000"),
        QStringLiteral("LastCheck=00100289070"),
        QStringLiteral("NumberOfAlarms=0000-0000"),
        QString(),
        QStringLiteral("[ClipBoard History]"),
        QStringLiteral("Bottom=0"),
        QStringLiteral("Clear=0"),
        QStringLiteral("MaxLength=0000000000"),
        QStringLiteral("Separator=0027")
            + QStringLiteral("0D0A2D2B2D2D2D2D2B2D2D2D2D2D2D2D2D2D2B2D2D2D2D2B2D0D0A"),
        QStringLiteral("Sound=1"),
        QStringLiteral("Tab=00"),
        QString(),
        QStringLiteral("[Tab00]"),
        QStringLiteral("BackColor=80000005"),
        QStringLiteral("Caption=-"),
        QStringLiteral("FontColor=80000008"),
        QStringLiteral("FontEffects=0000"),
        QStringLiteral("FontName=Courier New"),
        QStringLiteral("FontSize=009000"),
        QStringLiteral("Length=0000000000"),
        QStringLiteral("ScrollBarX=0"),
        QStringLiteral("Selection=00000000000000000000"),
        QStringLiteral("SortCases=0"),
        QStringLiteral("Text=_____EndOfTab00"),
        QString(),
        QStringLiteral("[Tab01]"),
    };
    QCOMPARE(lines.mid(0, head.size()), head);
    // The expected head ends with the line "[Tab01]", so offset 0 is that block's BackColor= line.
    // Counting on in the order shown for [Tab00] gives FontSize= at 5, Length= at 6 and Text= at
    // 10.
    QCOMPARE(lines.at(head.size() + 5), QStringLiteral("FontSize=008250"));
    QCOMPARE(lines.at(head.size() + 6), QStringLiteral("Length=0000000004"));
    QCOMPARE(lines.at(head.size() + 10), QStringLiteral("Text=ab"));
    QCOMPARE(lines.at(head.size() + 11), QStringLiteral("_____EndOfTab01"));

    // Compared from the end of the file, so the number of sheet lines before it doesn't matter.
    // The empty last entry requires the final line to end in CR LF.
    const QStringList tail = {
        QStringLiteral("[Windows]"),
        QStringLiteral("Brevix_Height=0"),
        QStringLiteral("Brevix_Left=0"),
        QStringLiteral("Brevix_Top=0"),
        QStringLiteral("Brevix_Width=0"),
        QStringLiteral("About_Left=0"),
        QStringLiteral("About_Top=0"),
        QStringLiteral("Alarm_Left=0"),
        QStringLiteral("Alarm_Top=0"),
        QStringLiteral("Find_Left=0"),
        QStringLiteral("Find_Options=0010"),
        QStringLiteral("Find_Top=0"),
        QStringLiteral("Options_Left=0"),
        QStringLiteral("Options_Top=0"),
        QStringLiteral("Print_Flag=1"),
        QStringLiteral("Print_Left=0"),
        QStringLiteral("Print_Top=0"),
        QStringLiteral("Restore_Left=0"),
        QStringLiteral("Restore_Top=0"),
        QStringLiteral("Statistics_Left=0"),
        QStringLiteral("Statistics_Top=0"),
        QString(),
    };
    QCOMPARE(lines.mid(lines.size() - tail.size()), tail);
    // The nine banner lines are each 60 characters wide, 12 spaces and 48 of the box. A changed
    // banner also makes a file unreadable, as the first row of corruptFiles_data shows.
    for (int i = 1; i <= 9; ++i)
        QCOMPARE(lines.at(i).size(), 60);
}

void TestNotePadFile::startingTabEncoding_data()
{
    QTest::addColumn<int>("startingTab");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("readStartingTab");
    QTest::addColumn<int>("readCurrent");
    // One key carries two values. With startingTab 0 it holds the index of the current sheet, so 5
    // is written as 005 and comes back as it was.
    QTest::newRow("last current sheet") << 0 << 5 << "StartingTab=005" << 0 << 5;
    // A fixed starting tab is written as 666 plus its number counted from one: 3 gives 669. On
    // reading it also sets the current sheet to the index below, here 2, so the sheet that was
    // current at the time of saving is not recovered.
    QTest::newRow("fixed third tab") << 3 << 0 << "StartingTab=669" << 3 << 2;
    QTest::newRow("fixed first tab") << 1 << 4 << "StartingTab=667" << 1 << 0;
}

void TestNotePadFile::startingTabEncoding()
{
    QFETCH(int, startingTab);
    QFETCH(int, current);
    NotePad np;
    np.settings.startingTab = startingTab;
    np.currentSheet = current;
    const QByteArray file = SerializeNotePad(np, Dir);
    QFETCH(QString, line);
    // Looks for the exact line, so that a writer and reader which agreed on a different encoding
    // would still fail here.
    QVERIFY(linesOf(file).contains(line));
    NotePad back;
    QVERIFY(ReadNotePad(back, file).ok);
    QTEST(back.settings.startingTab, "readStartingTab");
    QTEST(back.currentSheet, "readCurrent");
}

// Each row spoils one line of a file with three sheets and one alarm in each column. The prefix
// picks the first line that starts with it, so "BackColor=" means the alarm block, and "Caption="
// and "ScrollBarX=" mean the first sheet.
void TestNotePadFile::corruptFiles_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("replacement");
    const QString banner = QStringLiteral("            *   It Will");
    QTest::newRow("banner changed")
        << banner << "            *   It Will Be Read and Overwritten!           *";
    QTest::newRow("header without a folder") << "[Brevix v"
                                             << "[Brevix v3.01 by Quenbry - ]";
    QTest::newRow("header without maker") << "[Brevix v"
                                          << "[Brevix v3.01 by Somebody - /home/user]";
    QTest::newRow("header without bracket") << "[Brevix v"
                                            << "[Brevix v3.01 by Quenbry - /home/user/x";
    QTest::newRow("flag not 0 or 1") << "AlwaysOnTop="
                                     << "AlwaysOnTop=2";
    QTest::newRow("flag width") << "AlwaysOnTop="
                                << "AlwaysOnTop=00";
    QTest::newRow("close buttons width") << "CloseButtons="
                                         << "CloseButtons=1";
    QTest::newRow("key misspelt") << "LastBackup="
                                  << "LastBackupp=00";
    // The ring holds six backups by default and its places count from 0, so 05 is the last one and
    // 06 lies outside it.
    QTest::newRow("last backup beyond the ring") << "LastBackup="
                                                 << "LastBackup=06";
    QTest::newRow("65 sheets") << "NumberOfSheets="
                               << "NumberOfSheets=65";
    QTest::newRow("no sheets") << "NumberOfSheets="
                               << "NumberOfSheets=00";
    // 674 stands for fixed tab 8, because 674 - 666 = 8, and the file has three sheets. The next
    // row checks the other form of the value, a plain sheet index of 7.
    QTest::newRow("starting tab beyond the sheets") << "StartingTab="
                                                    << "StartingTab=674";
    QTest::newRow("current sheet beyond the sheets") << "StartingTab="
                                                     << "StartingTab=007";
    QTest::newRow("effects 1020") << "TabsFontEffects="
                                  << "TabsFontEffects=1020";
    QTest::newRow("empty tabs font name") << "TabsFontName="
                                          << "TabsFontName=";
    // Sizes are in thousandths of a point, so 000999 is just under 1 point. The next row, 256001,
    // is just over 256.
    QTest::newRow("tabs font below 1 point") << "TabsFontSize="
                                             << "TabsFontSize=000999";
    QTest::newRow("tabs font above 256 points") << "TabsFontSize="
                                                << "TabsFontSize=256001";
    QTest::newRow("toolbar flag") << "ToolBar="
                                  << "ToolBar=1x1";
    QTest::newRow("alarm font size 0") << "FontSize=009000"
                                       << "FontSize=000000";
    QTest::newRow("colour width") << "BackColor="
                                  << "BackColor=8000005";
    QTest::newRow("alarm count separator") << "NumberOfAlarms="
                                           << "NumberOfAlarms=0000+0000";
    QTest::newRow("garbage alarm counts") << "NumberOfAlarms="
                                          << "NumberOfAlarms=zzzzzzzzz";
    QTest::newRow("2002 alarms") << "NumberOfAlarms="
                                 << "NumberOfAlarms=2002-0000";
    // Asks for 4002 alarm lines where the file has two. The reader has to report this as damage
    // when it runs out of matching lines.
    QTest::newRow("2001 alarms in a tiny file") << "NumberOfAlarms="
                                                << "NumberOfAlarms=2001-2001";
    QTest::newRow("alarm line too short") << " ON  2024"
                                          << " ON  2024";
    // The line is valid up to its last character and then one longer, so an alarm line must have
    // its exact length, not merely enough characters.
    QTest::newRow("alarm line longer than its tails")
        << " ON  2024"
        << test::alarmLine(QStringLiteral(" ON  2024"), QString(), QStringLiteral("x")) + u'y';
    QTest::newRow("delayed line without Delayed")
        << "Delayed" << test::alarmLine(QStringLiteral("Later  2025"), QString(), QString());
    QTest::newRow("max length above 65535") << "MaxLength="
                                            << "MaxLength=0000065536";
    // The first four digits count the characters and two hex digits follow for each. Here the
    // count says 3 but only 0D and 0A follow.
    QTest::newRow("separator count too high") << "Separator="
                                              << "Separator=00030D0A";
    QTest::newRow("separator too short") << "Separator="
                                         << "Separator=00";
    QTest::newRow("history tab beyond the sheets") << "Tab="
                                                   << "Tab=04";
    QTest::newRow("block line of another sheet") << "[Tab01]"
                                                 << "[Tab02]";
    QTest::newRow("empty caption") << "Caption="
                                   << "Caption=";
    QTest::newRow("scroll bar 2") << "ScrollBarX="
                                  << "ScrollBarX=2";
    // The value is two numbers of ten digits. The first, 9999999999, fits the width but exceeds
    // 4294967295, the largest number that 32 bits hold.
    QTest::newRow("selection beyond 32 bits") << "Selection="
                                              << "Selection=99999999990000000000";
    QTest::newRow("length beyond the file") << "Length="
                                            << "Length=9999999999";
    // The first sheet is empty, so a length of 1 would take the first underscore of
    // "_____EndOfTab00" as text and the marker would no longer match.
    QTest::newRow("length one too long") << "Length=0000000000"
                                         << "Length=0000000001";
    QTest::newRow("find options") << "Find_Options="
                                  << "Find_Options=0201";
    QTest::newRow("print flag") << "Print_Flag="
                                << "Print_Flag=";
    QTest::newRow("empty window place") << "Alarm_Top="
                                        << "Alarm_Top=";
    QTest::newRow("window section") << "[Windows]"
                                    << "[Window]";
}

void TestNotePadFile::corruptFiles()
{
    QFETCH(QString, prefix);
    QFETCH(QString, replacement);
    NotePad np;
    np.settings.numberOfSheets = 3;
    np.settings.lastBackup = 2;
    // One alarm in each column gives the rows that name " ON  2024" and "Delayed" a line to
    // replace; without it withLine would stop the run.
    np.alarms.ordinary() << Alarm::fromLine(
        test::alarmLine(QStringLiteral(" ON  2024"), QString(), QStringLiteral("x")));
    np.alarms.delayed() << Alarm::fromLine(
        test::alarmLine(QStringLiteral("Delayed"), QString(), QString()));
    np.sheets[1].setText(QStringLiteral("some\r\ntext"));
    const QByteArray good = SerializeNotePad(np, Dir);
    NotePad check;
    // Shows that the unedited file reads, so a refusal below is due to the one replaced line and
    // not to something in the setup.
    QVERIFY(ReadNotePad(check, good).ok);

    NotePad loaded;
    QVERIFY(!ReadNotePad(loaded, withLine(good, prefix, replacement)).ok);
}

void TestNotePadFile::validVariants_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("replacement");
    // The history tab counts from one and 00 turns it off. With three sheets 03 is therefore the
    // last valid value, and 04 is among the corrupt rows.
    QTest::newRow("history off") << "Tab="
                                 << "Tab=00";
    QTest::newRow("history on the last sheet") << "Tab="
                                               << "Tab=03";
    QTest::newRow("letters in a number read as 0") << "RebuildTrayIcon="
                                                   << "RebuildTrayIcon=x5";
    // The NotePad has lastBackup 2, which would lie outside a ring of any size up to two. With a
    // ring of zero places the range check doesn't apply.
    QTest::newRow("no backups, any last backup") << "NumberOfBackups="
                                                 << "NumberOfBackups=00";
    QTest::newRow("empty separator") << "Separator="
                                     << "Separator=0000";
    QTest::newRow("negative window place") << "Brevix_Left="
                                           << "Brevix_Left=-3000";
    QTest::newRow("program in the root folder") << "[Brevix v"
                                                << "[Brevix v3.01 by Quenbry - /]";
    QTest::newRow("program in a folder of two characters") << "[Brevix v"
                                                           << "[Brevix v3.01 by Quenbry - /a]";
}

void TestNotePadFile::validVariants()
{
    QFETCH(QString, prefix);
    QFETCH(QString, replacement);
    NotePad np;
    np.settings.numberOfSheets = 3;
    np.settings.lastBackup = 2;
    const QByteArray file = withLine(SerializeNotePad(np, Dir), prefix, replacement);
    NotePad loaded;
    const ReadResult r = ReadNotePad(loaded, file);
    QVERIFY2(r.ok, qPrintable(r.reason));
    // Places are stored in twips and held in pixels. No scale is passed, so 15 twips make a pixel
    // and -3000 becomes -200. The other rows check only that the file is accepted, not which value
    // was read.
    if (prefix == u"Brevix_Left=")
        QCOMPARE(loaded.places.brevixLeft, -3000 / 15.0);
}

void TestNotePadFile::valuesBeforeTheBadLineStay()
{
    NotePad np;
    np.settings.alwaysOnTop = true;
    np.settings.numberOfBackups = 9;
    // Both values set above stand before this line in the file and differ from the defaults. The
    // reader fills the NotePad as it goes and doesn't undo this on failure, so a caller must not
    // take the object for unchanged after a failed read.
    const QByteArray file = withLine(SerializeNotePad(np, Dir), QStringLiteral("TabsFontEffects="),
        QStringLiteral("TabsFontEffects=1020"));
    NotePad loaded;
    QVERIFY(!ReadNotePad(loaded, file).ok);
    QVERIFY(loaded.settings.alwaysOnTop);
    QCOMPARE(loaded.settings.numberOfBackups, 9);
}

void TestNotePadFile::oldWindows1252FileKeepsItsAccents()
{
    NotePad np;
    np.sheets[0].caption = QStringLiteral("Réunion");
    np.sheets[0].setText(QStringLiteral("Prix: 12 € – déjà vu\r\n"));
    np.clipHistory.separator = QStringLiteral("—\r\n");
    const QString utf16 = QString::fromUtf8(SerializeNotePad(np, Dir));
    QByteArray old;
    for (QChar c : utf16)
        old.append(char(Windows1252Code(c).value()));
    // Guards the setup: bytes that happened to be valid UTF-8 would be read as such, and the other
    // decoding would go untested. A lone byte E9 for "é" before a plain letter is enough to make
    // them invalid.
    QVERIFY(!IsValidUtf8(old));

    NotePad loaded;
    const ReadResult r = ReadNotePad(loaded, old);
    QVERIFY2(r.ok, qPrintable(r.reason));
    QCOMPARE(loaded.sheets[0].caption, np.sheets[0].caption);
    QCOMPARE(loaded.sheets[0].text(), np.sheets[0].text());
    QCOMPARE(loaded.clipHistory.separator, np.clipHistory.separator);
}

// A sheet keeps the file's bytes until its text is first read; one nobody
// read goes back byte for byte, and a read one decodes to what was written.
void TestNotePadFile::sheetsDecodedWhenFirstRead()
{
    NotePad original = test::richNotePad();
    // U+FEFF at the start is easily swallowed as a byte order mark by a decoder, and the clef
    // takes four bytes in UTF-8 but two UTF-16 units. Both must survive the late decoding, and the
    // length must count the clef as two.
    original.sheets[2].setText(QStringLiteral("\uFEFF starts with a mark, ends with 𝄞"));
    const QByteArray file = SerializeNotePad(original, Dir);

    NotePad loaded;
    QVERIFY(ReadNotePad(loaded, file).ok);
    for (int i = 0; i < original.settings.numberOfSheets; ++i) {
        const Sheet &s = loaded.sheets[size_t(i)];
        QVERIFY(!s.storedText().undecodedUtf8().isNull());
        // The length has to be known without decoding. Neither this call nor the SerializeNotePad
        // below may trigger it, which is why sheet 1 can still be checked as undecoded further
        // down.
        QCOMPARE(s.textLength(), original.sheets[size_t(i)].text().size());
    }
    QCOMPARE(SerializeNotePad(loaded, Dir), file);

    QCOMPARE(loaded.sheets[2].text(), original.sheets[2].text());
    // Reading one sheet decodes that sheet alone; its kept bytes are given up and sheet 1 still
    // has its own.
    QVERIFY(loaded.sheets[2].storedText().undecodedUtf8().isNull());
    QVERIFY(!loaded.sheets[1].storedText().undecodedUtf8().isNull());
    // editText also works on a sheet not read before: it must decode the bytes first, or the new
    // character would stand alone. Removing it again gives the old text, and writing that from the
    // decoded form must give the same file.
    loaded.sheets[1].editText().append(u'!');
    QCOMPARE(loaded.sheets[1].text(), original.sheets[1].text() + u'!');
    loaded.sheets[1].editText().chop(1);
    QCOMPARE(SerializeNotePad(loaded, Dir), file);

    // An old file's sheets are written in UTF-8, read or not.
    NotePad fromOld;
    NotePad plain;
    plain.sheets[0].setText(QStringLiteral("Prix: 12 € – déjà vu\r\n"));
    QByteArray oldPlain;
    for (QChar c : QString::fromUtf8(SerializeNotePad(plain, Dir)))
        oldPlain.append(char(Windows1252Code(c).value()));
    QVERIFY(ReadNotePad(fromOld, oldPlain).ok);
    // Bytes in Windows-1252 can't be copied into a UTF-8 file, so such a sheet is decoded during
    // the read and has no undecoded bytes to offer.
    QVERIFY(fromOld.sheets[0].storedText().undecodedUtf8().isNull());
    QCOMPARE(SerializeNotePad(fromOld, Dir), SerializeNotePad(plain, Dir));
}

// Texts of every kind of character at every offset and length, so that the
// reader's checks and its decoding meet each character at each place of a block.
void TestNotePadFile::mixedTextsReadBackWhole()
{
    // In UTF-8 these characters take one, two, three and four bytes, and the clef takes two UTF-16
    // units. Strung together they shift each other, so that multi-byte characters begin at many
    // different offsets.
    const QString pieces[] = { QStringLiteral("a"), QStringLiteral("\r\n"), QStringLiteral("é"),
        QStringLiteral("€"), QStringLiteral("𝄞"), QStringLiteral("\uFEFF"), QStringLiteral("z9") };
    // The fixed seed gives the same 1200 texts on every run, so a failure can be repeated.
    QRandomGenerator rng(17);
    for (int round = 0; round < 400; ++round) {
        NotePad np;
        np.settings.numberOfSheets = 3;
        for (int i = 0; i < 3; ++i) {
            QString text;
            // The bound is exclusive: a text has 0 to 59 pieces, and empty sheets occur among the
            // others.
            const int parts = int(rng.bounded(60));
            for (int k = 0; k < parts; ++k)
                text += pieces[rng.bounded(int(std::size(pieces)))];
            np.sheets[size_t(i)].setText(text);
        }
        NotePad loaded;
        QVERIFY(ReadNotePad(loaded, SerializeNotePad(np, Dir)).ok);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(loaded.sheets[size_t(i)].text(), np.sheets[size_t(i)].text());
    }
}

void TestNotePadFile::lengthEndingInsideAPairIsCorrupt()
{
    NotePad np;
    np.sheets[0].setText(QStringLiteral("a𝄞"));
    QByteArray file = SerializeNotePad(np, Dir);
    // Shows that the true length of 3, one unit for "a" and two for the clef, is accepted. The
    // replacement has the same width, so nothing else in the file moves.
    QVERIFY(ReadNotePad(np, file).ok);
    // Two units would end between the two halves of the clef.
    file.replace("Length=0000000003", "Length=0000000002");
    NotePad damaged;
    QVERIFY(!ReadNotePad(damaged, file).ok);
}

// Only the bytes the reader takes decide between UTF-8 and Windows-1252.
void TestNotePadFile::bytesAfterTheLastLineAreNotRead()
{
    NotePad np;
    np.sheets[0].setText(QStringLiteral("déjà vu, 12 €"));
    // FF occurs nowhere in valid UTF-8. Were the whole array checked, the file would count as
    // Windows-1252 and each "é" would come back as two characters.
    const QByteArray file = SerializeNotePad(np, Dir) + "\r\n\xFF";
    NotePad loaded;
    const ReadResult r = ReadNotePad(loaded, file);
    QVERIFY2(r.ok, qPrintable(r.reason));
    QCOMPARE(loaded.sheets[0].text(), np.sheets[0].text());
}

void TestNotePadFile::truncatedAnywhereIsCorrupt()
{
    const QByteArray file = SerializeNotePad(test::richNotePad(), Dir);
    // The last line's CR LF may be missing, and a cut inside its value
    // leaves a shorter value; any cut before that is corrupt.
    const qsizetype lastValue = file.lastIndexOf('=') + 1;
    // Cuts every seven bytes, then byte by byte near the end so that the last cut is exactly at
    // lastValue. If that were 100, the cuts would run 0, 7 and so on to 98, then 99 and 100. The
    // final one leaves the value empty, which is refused as well.
    for (qsizetype cut = 0; cut <= lastValue; cut += cut + 7 < lastValue ? 7 : 1) {
        NotePad np;
        QVERIFY2(!ReadNotePad(np, file.left(cut)).ok, qPrintable(QString::number(cut)));
    }
    NotePad np;
    QVERIFY(ReadNotePad(np, file.left(file.size() - 2)).ok);
}

void TestNotePadFile::writeFailureIsReported()
{
    const NotePad np = test::richNotePad();
    const QByteArray whole = SerializeNotePad(np, Dir);
    // The limits make the very first byte fail, stop inside the banner, stop halfway, and leave
    // out just the last byte. In the last case nearly everything has been accepted, and the writer
    // must still notice the short write.
    for (qint64 limit : { qint64(0), qint64(100), whole.size() / 2, whole.size() - 1 }) {
        FailingDevice device(limit);
        QString error;
        QVERIFY(!WriteNotePad(np, Dir, device, &error));
        QCOMPARE(error, QStringLiteral("No space left on device"));
    }
    // Room for exactly the whole file must be enough, and the bytes must equal those of
    // SerializeNotePad. This call also passes no error text to fill.
    FailingDevice roomy(whole.size());
    QVERIFY(WriteNotePad(np, Dir, roomy));
    QCOMPARE(roomy.written, whole);
}

void TestNotePadFile::writtenFileAlwaysReadsBack()
{
    // Values no window should produce, but which would otherwise make the
    // next start find the whole NotePad corrupt.
    NotePad np;
    np.sheets[0].caption.clear();
    np.sheets[1].caption = QStringLiteral("two\r\nlines");
    np.sheets[2].look.fontName.clear();
    np.settings.tabsFont.name = QStringLiteral("Serif\n");
    np.alarms.ordinary() << Alarm::fromLine(
        test::alarmLine(QStringLiteral(" ON  2024"), QString(), QStringLiteral("a\r\nb")));
    NotePad back;
    const ReadResult r = ReadNotePad(back, SerializeNotePad(np, Dir));
    QVERIFY2(r.ok, qPrintable(r.reason));
    // An empty caption would be refused on reading, so the writer puts "-" in its place, and an
    // empty font name becomes the default one. CR and LF each turn into a space, hence two spaces
    // in "two  lines".
    QCOMPARE(back.sheets[0].caption, QStringLiteral("-"));
    QCOMPARE(back.sheets[1].caption, QStringLiteral("two  lines"));
    QCOMPARE(back.sheets[2].look.fontName, QStringLiteral("Courier New"));
    QCOMPARE(back.settings.tabsFont.name, QStringLiteral("Serif "));
    // Only the length is compared, because the line breaks in the alarm text don't come back as
    // they were. The length must stay, as the reader refuses an alarm line that is too short or
    // too long.
    QCOMPARE(
        back.alarms.ordinary().value(0).line().size(), np.alarms.ordinary().value(0).line().size());
}

// A NotePad with alarms in both columns and a sheet with text, for edits.
NotePad editableNotePad()
{
    // The edits in versions_data rely on these values: three sheets make Tab=04 out of range, the
    // two alarms provide lines to drop, and the two-line text gives [Tab01] a line that starts
    // with "text_____".
    NotePad np;
    np.settings.numberOfSheets = 3;
    np.settings.lastBackup = 2;
    np.alarms.ordinary() << Alarm::fromLine(
        test::alarmLine(QStringLiteral(" ON  2024"), QString(), QStringLiteral("x")));
    np.alarms.delayed() << Alarm::fromLine(
        test::alarmLine(QStringLiteral("Delayed"), QString(), QString()));
    np.sheets[1].setText(QStringLiteral("some\r\ntext"));
    return np;
}

void TestNotePadFile::versions_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<bool>("ok");
    const QString ours = VersionText();
    QTest::newRow("this version") << ours << QStringList() << true;
    // Under this version's label the layout is strict: a key left out, added or moved makes the
    // file corrupt. The rows below show that the same kinds of change are accepted under another
    // label.
    QTest::newRow("this version, a key missing")
        << ours << QStringList { "drop|RebuildTrayIcon=" } << false;
    QTest::newRow("this version, an unknown key")
        << ours << QStringList { "after|AlwaysOnTop=|ShowClock=1" } << false;
    QTest::newRow("this version, keys swapped")
        << ours << QStringList { "swap|Bottom=|Clear=" } << false;
    QTest::newRow("older version") << Older << QStringList() << true;
    QTest::newRow("older version, keys missing")
        << Older
        << QStringList { "drop|RebuildTrayIcon=", "drop|[Tab01]>Caption=", "drop|Find_Options=",
               "drop|[Alarm/Scheduler]>FontSize=" }
        << true;
    QTest::newRow("newer version, keys in another order")
        << Newer
        << QStringList { "swap|Bottom=|Clear=", "swap|[Tab02]>ScrollBarX=|[Tab02]>BackColor=",
               "swap|Brevix_Left=|Statistics_Top=", "swap|AlwaysOnTop=|NumberOfSheets=" }
        << true;
    QTest::newRow("newer version, unknown keys")
        << Newer
        << QStringList { "after|AlwaysOnTop=|ShowClock=1", "after|[Tab01]>SortCases=|Pinned=1",
               "after|Find_Options=|Find_History=x" }
        << true;
    // The edits insert after the same line, so the file gets them in reverse: an empty line, then
    // [Sync], then Peer=host.
    QTest::newRow("newer version, a block at the end")
        << Newer
        << QStringList { "after|Statistics_Top=|Peer=host", "after|Statistics_Top=|[Sync]",
               "after|Statistics_Top=|" }
        << true;
    // The frame of the data must be there.
    QTest::newRow("newer version, no NumberOfSheets=")
        << Newer << QStringList { "drop|NumberOfSheets=" } << false;
    // The two alarm lines are dropped along with their count. Left in place they would be lines
    // without a key, and the refusal could be due to them instead of the absent count.
    QTest::newRow("newer version, no NumberOfAlarms=")
        << Newer << QStringList { "drop|NumberOfAlarms=", "drop| ON  2024", "drop|Delayed" }
        << false;
    QTest::newRow("newer version, no Length=")
        << Newer << QStringList { "drop|[Tab01]>Length=" } << false;
    // The value is correct, 4 + 2 + 4 = 10 for "some\r\ntext", and only its place is wrong. The
    // text may contain line breaks and anything that looks like a key, so its length must be known
    // before it is read.
    QTest::newRow("newer version, Length= after the text")
        << Newer
        << QStringList { "drop|[Tab01]>Length=", "after|[Tab01]>text_____|Length=0000000010" }
        << false;
    QTest::newRow("newer version, no window block")
        << Newer << QStringList { "set|[Windows]|[Window]" } << false;
    QTest::newRow("newer version, a key twice")
        << Newer << QStringList { "after|AlwaysOnTop=|AlwaysOnTop=0" } << false;
    QTest::newRow("newer version, a line without a key")
        << Newer << QStringList { "after|Sound=|just text" } << false;
    QTest::newRow("newer version, an empty key")
        << Newer << QStringList { "after|Sound=|=1" } << false;
    // The ranges hold in every version.
    QTest::newRow("newer version, 65 sheets")
        << Newer << QStringList { "set|NumberOfSheets=|NumberOfSheets=65" } << false;
    QTest::newRow("newer version, history beyond the sheets")
        << Newer << QStringList { "set|Tab=|Tab=04" } << false;
    QTest::newRow("newer version, font below 1 point")
        << Newer << QStringList { "set|[Tab00]>FontSize=|FontSize=000999" } << false;
    QTest::newRow("newer version, scroll bar 2")
        << Newer << QStringList { "set|[Tab00]>ScrollBarX=|ScrollBarX=2" } << false;
    // Without NumberOfBackups= the default of six applies, so 07 is outside the ring. The range
    // has to be checked against the default and not skipped because the key is absent.
    QTest::newRow("newer version, ring without its size")
        << Newer << QStringList { "drop|NumberOfBackups=", "set|LastBackup=|LastBackup=07" }
        << false;
    QTest::newRow("version with a letter") << "3.0x" << QStringList() << false;
    QTest::newRow("version with a comma") << "3,01" << QStringList() << false;
    QTest::newRow("version of five characters") << "3.011" << QStringList() << false;
}

void TestNotePadFile::versions()
{
    QFETCH(QString, version);
    QFETCH(QStringList, edits);
    QFETCH(bool, ok);
    // The label is changed first and the edits are applied to the relabelled file, so an edit may
    // also name the header line.
    const QByteArray file
        = edited(withVersion(SerializeNotePad(editableNotePad(), Dir), version), edits);
    NotePad loaded;
    const ReadResult r = ReadNotePad(loaded, file);
    QVERIFY2(r.ok == ok, qPrintable(r.reason));
    if (!ok)
        return;
    QCOMPARE(loaded.alarms, editableNotePad().alarms);
    QCOMPARE(loaded.sheets[1].text(), QStringLiteral("some\r\ntext"));
    // What was read is written so that it reads back the same.
    const QByteArray written = SerializeNotePad(loaded, Dir);
    NotePad back;
    QVERIFY(ReadNotePad(back, written).ok);
    // Compared with the second write and not with the file that was read, because keys that were
    // left out have been filled in with defaults by then.
    QCOMPARE(SerializeNotePad(back, Dir), written);
}

// Keys a file of another version lacks take their defaults; the others
// keep what the file says, and the next save writes every key.
void TestNotePadFile::otherVersionMissingKeysTakeDefaults()
{
    const NotePad rich = test::richNotePad();
    const QByteArray file = edited(withVersion(SerializeNotePad(rich, Dir), Older),
        { "drop|RebuildTrayIcon=", "drop|TabsFontName=", "drop|StartingTab=", "drop|Sound=",
            "drop|[Tab00]>Caption=", "drop|[Tab00]>FontName=", "drop|[Tab00]>Selection=",
            "drop|Find_Options=", "drop|Brevix_Width=" });
    NotePad loaded;
    const ReadResult r = ReadNotePad(loaded, file);
    QVERIFY2(r.ok, qPrintable(r.reason));
    // The expected values come from a new NotePad, so this test follows when a default changes.
    // Dropping StartingTab= resets two fields, since that one key holds both the starting tab and
    // the current sheet.
    const NotePad fresh;
    QCOMPARE(loaded.settings.rebuildTrayIcon, fresh.settings.rebuildTrayIcon);
    QCOMPARE(loaded.settings.tabsFont.name, fresh.settings.tabsFont.name);
    QCOMPARE(loaded.settings.startingTab, fresh.settings.startingTab);
    QCOMPARE(loaded.currentSheet, fresh.currentSheet);
    QCOMPARE(loaded.clipHistory.sound, fresh.clipHistory.sound);
    QCOMPARE(loaded.sheets[0].caption, fresh.sheets[0].caption);
    QCOMPARE(loaded.sheets[0].look.fontName, fresh.sheets[0].look.fontName);
    QCOMPARE(loaded.sheets[0].selStart, fresh.sheets[0].selStart);
    QCOMPARE(loaded.places.findOptions, fresh.places.findOptions);
    QCOMPARE(loaded.places.brevixWidth, fresh.places.brevixWidth);
    // The rest is the file's.
    QCOMPARE(loaded.settings.lastBackup, rich.settings.lastBackup);
    QCOMPARE(loaded.settings.tabsFont.size, rich.settings.tabsFont.size);
    QCOMPARE(loaded.sheets[0].look.fontColor, rich.sheets[0].look.fontColor);
    QCOMPARE(loaded.sheets[0].text(), rich.sheets[0].text());
    QCOMPARE(loaded.places.brevixHeight, rich.places.brevixHeight);

    // With no unknown lines to preserve, the file is saved under this version's own label. The
    // next test shows the opposite: kept lines bring the other version's label with them.
    const QStringList saved = linesOf(SerializeNotePad(loaded, Dir));
    QVERIFY(
        saved.contains(QStringLiteral("[Brevix v") + VersionText() + " by Quenbry - " + Dir + "]"));
    QVERIFY(saved.contains(QStringLiteral("RebuildTrayIcon=00")));
    QVERIFY(saved.contains(QStringLiteral("TabsFontName=Times New Roman")));
}

// The lines a newer version wrote and this one does not know go back where
// they stood: a user who goes back one version and saves loses nothing.
void TestNotePadFile::otherVersionLinesGoBackInPlace()
{
    // Each line is added behind a different kind of neighbour: the header, a plain key, an alarm
    // line, a sheet key, a sheet's text and the window block. The one for [Tab02] goes after its
    // "Text=" line, so that sheet's text has to fit on one line or the addition would land inside
    // it.
    const QStringList added = { "after|[Brevix v|FirstOfTheHead=a",
        "after|AlwaysOnTop=|ShowClock=1", "after|Delayed 2025|AlarmSound=bell",
        "after|[Tab01]>Caption=|Pinned=1", "after|[Tab02]>Text=|Shared=yes",
        "after|Find_Options=|Find_History=x", "after|Statistics_Top=|Peer=host",
        "after|Statistics_Top=|[Sync]", "after|Statistics_Top=|" };
    const QByteArray ours = SerializeNotePad(test::richNotePad(), Dir);
    const QByteArray newer = edited(withVersion(ours, Newer), added);

    NotePad loaded;
    const ReadResult r = ReadNotePad(loaded, newer);
    QVERIFY2(r.ok, qPrintable(r.reason));
    const NotePadDocument::OtherVersion &other = loaded.otherVersion;
    QCOMPARE(other.version, Newer);
    // A kept line is stored with the key it followed, and an empty key means the start of its
    // section. The alarm lines belong to NumberOfAlarms=, so a line behind the last of them is
    // filed under that key.
    QCOMPARE(other.head,
        KeptLines({ { QString(), QStringLiteral("FirstOfTheHead=a") },
            { QStringLiteral("AlwaysOnTop="), QStringLiteral("ShowClock=1") } }));
    QCOMPARE(other.alarms,
        KeptLines({ { QStringLiteral("NumberOfAlarms="), QStringLiteral("AlarmSound=bell") } }));
    QCOMPARE(loaded.sheets[1].keptLines,
        KeptLines({ { QStringLiteral("Caption="), QStringLiteral("Pinned=1") } }));
    QCOMPARE(loaded.sheets[2].keptLines,
        KeptLines({ { QStringLiteral("Text="), QStringLiteral("Shared=yes") } }));
    QCOMPARE(other.windows,
        KeptLines({ { QStringLiteral("Find_Options="), QStringLiteral("Find_History=x") } }));
    // The empty line before [Sync] isn't in the list, yet it must be there again in the saved
    // file, which is compared byte for byte below.
    QCOMPARE(other.end,
        KeptLines({ { QString(), QStringLiteral("[Sync]") },
            { QString(), QStringLiteral("Peer=host") } }));

    // Saved unchanged, the file is the newer version's own, byte for byte;
    // a copy of the document keeps the lines too.
    QCOMPARE(SerializeNotePad(loaded, Dir), newer);
    NotePad copy = loaded;
    QCOMPARE(SerializeNotePad(copy, Dir), newer);

    // A change here changes only its own lines.
    loaded.settings.alwaysOnTop = false;
    loaded.sheets[2].setText(QStringLiteral("new"));
    // The expected file is made from the newer one by hand. The length changes with the text, 3
    // for "new", and all added lines stay where they were.
    const QByteArray changed = edited(newer,
        { "set|AlwaysOnTop=|AlwaysOnTop=0", "set|[Tab02]>Length=|Length=0000000003",
            "set|[Tab02]>Text=|Text=new_____EndOfTab02" });
    QCOMPARE(SerializeNotePad(loaded, Dir), changed);
    // This version reads its own save again, by name, with the lines.
    NotePad back;
    QVERIFY(ReadNotePad(back, changed).ok);
    QCOMPARE(back.otherVersion, loaded.otherVersion);
    QCOMPARE(back.sheets[2].keptLines, loaded.sheets[2].keptLines);
    QCOMPARE(SerializeNotePad(back, Dir), changed);

    // A file of this version forgets them.
    QVERIFY(ReadNotePad(back, ours).ok);
    QCOMPARE(back.otherVersion, NotePadDocument::OtherVersion {});
    QVERIFY(back.sheets[1].keptLines.isEmpty());
}

// Kept lines of no version this one could label a file with are not
// written: under this version's label the file would read as damaged.
void TestNotePadFile::keptLinesWithoutTheirVersionAreNotWritten()
{
    NotePad np;
    np.otherVersion.head << KeptLine { QString(), QStringLiteral("Stray=1") };
    np.sheets[0].keptLines << KeptLine { QStringLiteral("Caption="), QStringLiteral("Pin=1") };
    // Neither an empty version nor this program's own may bring the stray lines into the file,
    // which has to equal that of a new NotePad, header included.
    for (const QString &version : { QString(), VersionText() }) {
        np.otherVersion.version = version;
        const QByteArray file = SerializeNotePad(np, Dir);
        QCOMPARE(file, SerializeNotePad(NotePad {}, Dir));
    }
}

void TestNotePadFile::placesBetweenPixels_data()
{
    QTest::addColumn<double>("twipsPerPixel");
    QTest::newRow("96 dpi") << 15.0;
    QTest::newRow("120 dpi") << 12.0;
    // An inch has 1440 twips, so 96 dpi gives 15 to a pixel and 120 dpi gives 12. At 110 dpi the
    // quotient is about 13.09, which makes rounding errors show up that whole numbers would hide.
    QTest::newRow("110 dpi") << 1440 / 110.0;
}

// Places the program did not write, between two pixels, go back as they
// came while their windows stay; a moved window writes its new place; and
// what the program writes reads back to the same pixel and text.
void TestNotePadFile::placesBetweenPixels()
{
    QFETCH(double, twipsPerPixel);
    const TwipScale scale { twipsPerPixel, twipsPerPixel };
    NotePad np;
    np.places.aboutLeft = 100; // a window at pixel 100
    // At 15 twips to a pixel these places fall between pixels: 1000 is 66.67, 8283 is 552.2, -7 is
    // -0.47 and 14.5 is 0.97. The About place is the contrast, a whole pixel written by the
    // program itself.
    const QByteArray file = edited(SerializeNotePad(np, Dir, scale),
        { "set|Find_Left=|Find_Left=1000", "set|Brevix_Width=|Brevix_Width=8283",
            "set|Alarm_Top=|Alarm_Top=-7", "set|Print_Left=|Print_Left=14.5" });

    NotePad loaded;
    QVERIFY(ReadNotePad(loaded, file, scale).ok);
    QCOMPARE(ShownPixel(loaded.places.aboutLeft), 100);
    WindowPlaces &p = loaded.places;
    // Reports each window at the pixel where it is already shown. FollowWindow must then leave the
    // stored fraction alone, or the next save would change places that no one has moved.
    for (double *place : { &p.findLeft, &p.brevixWidth, &p.alarmTop, &p.printLeft, &p.aboutLeft })
        FollowWindow(*place, ShownPixel(*place));
    QCOMPARE(SerializeNotePad(loaded, Dir, scale), file);

    // One pixel further counts as a move, so the old fraction gives way to the new place.
    FollowWindow(p.findLeft, ShownPixel(p.findLeft) + 1);
    const QByteArray moved = SerializeNotePad(loaded, Dir, scale);
    NotePad again;
    QVERIFY(ReadNotePad(again, moved, scale).ok);
    QCOMPARE(ShownPixel(again.places.findLeft), ShownPixel(1000 / twipsPerPixel) + 1);
    // A place the program wrote must be stable: reading and writing it again may not shift the
    // text, even when a pixel isn't a whole number of twips.
    QCOMPARE(SerializeNotePad(again, Dir, scale), moved);
    QVERIFY(moved != file);
}

// The tests need an application object but no windows, so the guiless variant is enough. The
// include below brings in the meta-object code for the class, which is needed here because the
// class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestNotePadFile)
#include "tst_notepadfile.moc"
