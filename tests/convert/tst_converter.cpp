/*
 * Checks how an old configuration and an old notepad become one new NotePad file, first through
 * the reading functions and then through whole runs in a temporary folder. A Conversion is filled
 * in steps: ReadOldConfig or ApplyConfigDefaults sets the version, look and window places,
 * ReadOldNotePad adds sheets, history and alarms, and FinishConversion settles the history sheet.
 * The version must be set before the notepad is read, because it decides how alarm lines are
 * taken. Helpers build valid old text, and the damage tests spoil one piece of it and expect a
 * refusal. The whole runs use a fake prompter, clock and screen, and compare messages, outcomes
 * and the folder's contents.
 */
#include "convert/converter.h"
#include "fakes.h"
#include "notepad/minutekey.h"
#include "notepad/notepadfile.h"
#include "notepad/storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>

using namespace brevix;
using namespace brevix::convert;
using brevix::test::FakeClock;
using brevix::test::FakePrompter;
using brevix::test::FakeScreen;

namespace
{

// The line end of both old files. It is two characters long, and withoutLine() counts on that.
const QString CrLf = QStringLiteral("\r\n");

// Old files hold Windows-1252; these tests use only its Latin-1 part.
QByteArray bytesOf(const QString &text)
{
    // Latin-1 gives one byte for one character, so a length taken from QString::size() is also the
    // byte count that the old format states.
    return text.toLatin1();
}

// An old configuration of version 2.43 with every optional line.
QString oldConfig()
{
    // Tests edit this text by searching for whole pieces such as "CloseButtons=01". Only
    // configDamage() checks that its piece was found; elsewhere a replace() that finds nothing
    // leaves the text as it is, so a value changed here must be changed in those searches too.
    const QStringList lines = { "[Brevix by Quenbry v2.43]", "AlwaysOnTop=1",
        "Brevix_FileName=Old Notes.txt", "SortAZ=0", "SortCase=1", "CloseButtons=01",
        "RebuildTrayIcon=15", "frmBrevix_Left=-120", "frmBrevix_Top=420", "frmBrevix_Width=8280",
        "frmBrevix_Height=6015", "frmOptions_Left=1200", "frmOptions_Top=1300",
        "frmArrange_Left=3000", "frmArrange_Top=3100", "frmFind_Left=1400", "frmFind_Top=1500",
        "frmFind_Find=", "frmFind_Replace=old", "frmFind_Options=1001", "frmPrint_Left=1600",
        "frmPrint_Top=1700", "frmPrint_Flag=1", "frmAbout_Left=1800", "frmAbout_Top=1900",
        "frmAlarm_Left=2000", "frmAlarm_Top=2100", "frmStatistics_Left=2200",
        "frmStatistics_Top=2300", "tbrBrevix_ButtonWidth=810", "tbrBrevix_Placeholder_Width=120",
        "txtBrevix_ScrollBarX=1", "txtBrevix_BackColor=16777215",
        "txtBrevix_Font_Name=Lucida Console", "txtBrevix_Font_Size=8.25",
        "txtBrevix_Font_Effects=1001", "txtBrevix_Font_Color=-2147483640" };
    // The last line ends in CR LF as well. The "file ends early" row removes that line together
    // with this end.
    return lines.join(CrLf) + CrLf;
}

// Removes the line that starts with the key. The key must be there and must not be on the first
// line, since the search includes the CR LF in front of it.
QString withoutLine(QString text, const QString &key)
{
    // The CR LF before the line goes and the one after it stays. In "A\r\nB=1\r\nC" with key "B=",
    // at is 1 and end is 6, so five characters go and "A\r\nC" is left.
    const qsizetype at = text.indexOf(CrLf + key);
    // Starting two characters on skips the line's own leading CR LF, which would otherwise be
    // found again and give a length of 0.
    const qsizetype end = text.indexOf(CrLf, at + 2);
    return text.remove(at, end - at);
}

// An alarm line: positions 1-70 from the parts given, then the tail.
QString alarm(const QString &status, const QString &month9, const QString &day5,
    const QString &order4, const QString &repeat, const QString &start, const QString &message)
{
    // The parts must have the widths in their names: status 8, month 9, day 5, order 4. The month
    // then stands at offsets 14 to 22, the day at 24 to 28 and the order at 29 to 32, and the
    // tests cut lines at these offsets.
    const QString head = status + "2025  " + month9 + " " + day5 + order4 + "  02:05  PM  ["
        + message.left(11).leftJustified(11) + "       0    ";
    // 8 + 6 + 9 + 1 + 5 + 4 + 14 + 11 + 12 = 70. A part of the wrong width would shift the offsets
    // behind it, so it stops a debug build here.
    Q_ASSERT(head.size() == 70);
    // Two lengths of three digits fill positions 71 to 76 and count only the start and message
    // texts, not the repeat part. For "Hello" without a start text the tail is "000" "005" "0000N"
    // "Hello", and the line has 86 characters.
    return head + QString::number(start.size()).rightJustified(3, u'0')
        + QString::number(message.size()).rightJustified(3, u'0') + repeat + start + message;
}

// The stored lines of converted alarms.
QStringList linesOf(const AlarmList &alarms)
{
    QStringList lines;
    for (const Alarm &a : alarms)
        lines << a.line();
    return lines;
}

// Builds the text of an old notepad from a few fields. A test changes a field and calls text()
// again; counts and lengths are worked out from the fields, so the result stays consistent and a
// damage test has to spoil the finished text.
struct OldNotePad {
    QString selected = "SelectedTab=01";
    QString history; // the block without its empty line; empty: none
    // The first text holds a CR LF of its own, so a reader that went by line ends instead of the
    // stated length would cut it. The second sheet covers a length of 0.
    QList<QPair<QString, QString>> sheets = { { "One", "first\r\nsheet" }, { "Two", "" } };
    QString alarms; // the section from "[Alarm]" on; empty: none

    QString text() const
    {
        // The number of sheets is written with two digits, here "02", while the number of backups
        // has one. The damage rows rely on these widths.
        QString t = "[Brevix by Quenbry - C:\\BREVIX]\r\nNumberOfTabs="
            + QString::number(sheets.size()).rightJustified(2, u'0') + CrLf + selected + CrLf
            + "NumberOfBackups=5\r\nLastBackup=3\r\n";
        if (!history.isEmpty())
            t += history;
        // This empty line closes the head, whether or not a history block stands before it.
        t += CrLf;
        QStringList blocks;
        // Blocks are numbered from 0, so the second sheet is "[Tab01]". Length counts the CR LF
        // inside a text: "first\r\nsheet" gives 5 + 2 + 5 = 12, written as "0000000012".
        for (int i = 0; i < sheets.size(); ++i)
            blocks << "[Tab" + QString::number(i).rightJustified(2, u'0')
                    + "]\r\nCaption=" + sheets[i].first + "\r\nLength="
                    + QString::number(sheets[i].second.size()).rightJustified(10, u'0')
                    + "\r\nText=" + sheets[i].second + "_____EndOfTab";
        // CR LF stands between the blocks but not after the last one, so without alarms the text
        // ends exactly at the last end mark.
        t += blocks.join(CrLf);
        if (!alarms.isEmpty())
            t += CrLf + alarms;
        return t;
    }
};

// Gives the optional history block of an old notepad. The flags, one per sheet, are filled up with
// "0" to 64, so "0110" marks the second and third sheet.
QString historyBlock(const QString &flags, const QString &clear, const QString &divider)
{
    // The divider may hold line breaks, so its length is written ahead of it: "=\r\n=" has four
    // characters and gives "0004". The CR LF after the divider is not counted.
    return "MultiClipBoardTabs=" + flags.leftJustified(64, u'0') + "\r\nMultiClipBoardBeep=0\r\n"
        + "MultiClipBoardClear=" + clear + "\r\nMultiClipBoardMaxLength=0000099999\r\n"
        + "MultiClipBoardDivide=" + QString::number(divider.size()).rightJustified(4, u'0') + CrLf
        + divider + CrLf;
}

// One alarm of each kind, with no start text and a message of five characters. Both lines
// therefore have the length digits "000005", which one damage row searches for.
const QString MessageLine = alarm(" ON     ", "03-March ", " 3rd ", "    ", "0000N", "", "Hello");
const QString DelayedLine = alarm("Delayed ", "04-April ", "10th ", "    ", "0000N", "", "Later");

// The fixed present minute handed to ReadOldNotePad(). Where an old file has no LastCheck line,
// the tests expect this key less one.
const std::int64_t PresentKey = MinuteKey(QDate(2024, 6, 15), 14, 30);

// A folder standing for the converter's own directory.
struct Folder {
    // Deletes the folder and what is in it when the Folder goes out of scope, so tests leave
    // nothing behind and cannot affect one another.
    QTemporaryDir dir;
    // Native separators, because the expected message texts are put together from this path.
    QString path() const { return QDir::toNativeSeparators(dir.path()); }
    QString file(const QString &name) const { return dir.filePath(name); }
    void put(const QString &name, const QByteArray &bytes) const
    {
        // A failed QVERIFY in this helper returns from put() only. The test goes on, but is
        // already counted as failed.
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray get(const QString &name) const
    {
        QFile f(file(name));
        // A file that cannot be opened gives the same empty result as an empty file. Where the
        // difference matters, a test compares names() as well.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList names() const
    {
        // Hidden entries are listed too, so a hidden file left behind by a run would show up in
        // the comparison.
        QStringList n
            = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // Tests compare with lists written in this order, such as "Brevix.ini", "Brevix.ini.bak",
        // "Brevix.txt.bak".
        n.sort();
        return n;
    }
    void copyFixtures() const
    {
        // CONVERT_FIXTURES is a string literal set by the build, joined to "/" at compile time.
        // QFile::copy() does not overwrite, so neither name may exist in the folder yet.
        for (const QString &name : { QStringLiteral("Brevix.ini"), QStringLiteral("Brevix.txt") })
            QVERIFY(QFile::copy(QStringLiteral(CONVERT_FIXTURES "/") + name, file(name)));
    }
};

// One start of the converter with its own fakes. Tests use a new Run for a second start, so that
// the messages they compare belong to that start alone.
struct Run {
    FakePrompter prompter;
    FakeClock clock;
    FakeScreen screen;
    // Says something about the run only once in() has been called.
    Outcome outcome = Outcome::Converted;
    void in(const Folder &folder)
    {
        outcome = RunConverter(folder.path(), prompter, clock, screen);
    }
};

} // namespace

// Qt Test calls the private slots; a slot named with "_data" supplies the rows for the slot of the
// same name without it. The class has no fields, and a test builds what it needs itself, so the
// tests do not depend on their order.
class TestConverter : public QObject
{
    Q_OBJECT

private slots:
    void configIsReadWhole();
    void configVersions_data();
    void configVersions();
    void configNumbers_data();
    void configNumbers();
    void closeButtonLines_data();
    void closeButtonLines();
    void configDamage_data();
    void configDamage();
    void defaultsWithoutConfig();

    void notePadIsReadWhole();
    void selectedTab_data();
    void selectedTab();
    void historyBlock();
    void clearedHistoryEmptiesItsSheets();
    void alarmLines_data();
    void alarmLines();
    void notePadDamage_data();
    void notePadDamage();

    void convertsEndToEnd();
    void secondRunChangesNothing_data();
    void secondRunChangesNothing();
    void notePadWithoutConfig();
    void neitherFile();
    void programWithoutADisplay();
    void existingBackupStopsTheConversion_data();
    void existingBackupStopsTheConversion();
    void writeFailureMovesNothing();
    void failedRenamePutsEverythingBack();
    void unreadableInputs_data();
    void unreadableInputs();
};

// Reads the complete 2.43 text and checks values from its first line to its last, so a reader that
// lost its place between two lines would be noticed.
void TestConverter::configIsReadWhole()
{
    Conversion c;
    QVERIFY(ReadOldConfig(c, bytesOf(oldConfig())));
    QCOMPARE(c.version, 243);
    QCOMPARE(c.notePadFileName, QStringLiteral("Old Notes.txt"));
    const ProgramSettings &s = c.np.settings;
    QCOMPARE(s.alwaysOnTop, true);
    // The sort flag is kept in the Conversion and not in the settings, because it belongs to the
    // sheets, which get it later.
    QCOMPARE(c.sortCases, true);
    // The first digit of "CloseButtons=01" says whether closing hides the window, the second
    // whether leaving is confirmed.
    QCOMPARE(s.closeHides, false);
    QCOMPARE(s.confirmExit, true);
    QCOMPARE(s.rebuildTrayIcon, 15);
    // The old file's twips are pixels of 15 twips in the NotePad.
    const WindowPlaces &w = c.np.places;
    // -120 twips are -8 pixels. The four places of the main window are multiples of 15, so the
    // division leaves no fraction: 8280 gives 552 and 6015 gives 401.
    QCOMPARE(w.brevixLeft * 15, -120.0);
    QCOMPARE(w.brevixTop * 15, 420.0);
    QCOMPARE(w.brevixWidth * 15, 8280.0);
    QCOMPARE(w.brevixHeight * 15, 6015.0);
    // The other windows are gathered into one list. Places such as 1300 / 15 are no whole number
    // of pixels, so rounding removes the small error of dividing by 15 and multiplying again.
    QList<double> twips;
    for (double place : { w.optionsLeft, w.optionsTop, w.findLeft, w.findTop, w.printLeft,
             w.printTop, w.aboutLeft, w.aboutTop, w.alarmLeft, w.alarmTop, w.statisticsLeft,
             w.statisticsTop, w.restoreLeft, w.restoreTop })
        twips << std::round(place * 15);
    // The last pair, 45 and 255, has no line in the old file. These are the defaults of the
    // restore window, 3 and 17 pixels.
    QCOMPARE(twips,
        QList<double>(
            { 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000, 2100, 2200, 2300, 45, 255 }));
    QCOMPARE(w.findOptions, (std::array<bool, 4> { true, false, false, true }));
    QCOMPARE(w.printDivide, true);
    QCOMPARE(c.look.scrollBarX, 1);
    const SheetLook &a = c.look;
    // 16777215 is 0x00FFFFFF in decimal.
    QCOMPARE(a.backColor, Colour(0x00FFFFFF));
    // The old file writes this colour as a signed 32-bit number: -2147483640 + 4294967296 =
    // 2147483656, which is 0x80000008.
    QCOMPARE(a.fontColor, SystemWindowText);
    QCOMPARE(a.fontName, QStringLiteral("Lucida Console"));
    QCOMPARE(a.fontSize, 8.25f);
    // Old order Italic, Bold, Underline, Strikethrough: "1001" is italic and struck through.
    QCOMPARE(a.effects, (FontEffects { false, true, true, false }));
}

void TestConverter::configVersions_data()
{
    // The version in the header decides which lines are required. A row names the lines its
    // version does not have and the defaults, in twips, expected in their place.
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("absent"); // lines that version does not have
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("alwaysOnTop");
    QTest::addColumn<int>("rebuild");
    QTest::addColumn<double>("alarmTop");
    QTest::addColumn<double>("statisticsTop");

    QTest::newRow("mark after the name")
        << "[Brevix by Quenbry v2.43]" << QStringList() << 243 << true << 15 << 2100.0 << 2300.0;
    QTest::newRow("mark before the name")
        << "[Brevix v2.43 by Quenbry]" << QStringList() << 243 << true << 15 << 2100.0 << 2300.0;
    QTest::newRow("2.42 keeps its tray line")
        << "[Brevix v2.42 by Quenbry]" << QStringList() << 242 << true << 15 << 2100.0 << 2300.0;
    // Without its line the tray setting is 0, while 2.42 and later still read 15.
    QTest::newRow("2.41 has no tray line")
        << "[Brevix by Quenbry v2.41]" << QStringList { "RebuildTrayIcon=" } << 241 << true << 0
        << 2100.0 << 2300.0;
    // 1950 twips, 130 pixels, is the default top of the statistics window. The alarm editor still
    // has its own lines here and keeps 2100.
    QTest::newRow("2.40 has no statistics")
        << "[Brevix by Quenbry v2.40]"
        << QStringList { "RebuildTrayIcon=", "frmStatistics_Left=", "frmStatistics_Top=" } << 240
        << true << 0 << 2100.0 << 1950.0;
    QTest::newRow("2.19 has no AlwaysOnTop") << "[Brevix v2.19 by Quenbry]"
                                             << QStringList { "AlwaysOnTop=", "RebuildTrayIcon=",
                                                    "frmStatistics_Left=", "frmStatistics_Top=" }
                                             << 219 << false << 0 << 2100.0 << 1950.0;
    QTest::newRow("1.99 has no alarm editor")
        << "[Brevix by Quenbry v1.99]"
        << QStringList { "AlwaysOnTop=", "RebuildTrayIcon=", "frmAlarm_Left=", "frmAlarm_Top=",
               "frmStatistics_Left=", "frmStatistics_Top=" }
        << 199 << false << 0 << 255.0 << 1950.0;
    // This header has no "v" mark with a number. It is taken as 1.25 and lacks the same lines as
    // 1.99.
    QTest::newRow("long header is 1.25")
        << "[Brevix - Notes by Quenbry 1996]"
        << QStringList { "AlwaysOnTop=", "RebuildTrayIcon=", "frmAlarm_Left=", "frmAlarm_Top=",
               "frmStatistics_Left=", "frmStatistics_Top=" }
        << 125 << false << 0 << 255.0 << 1950.0;
    // A version above 2.43 is read with the same lines as 2.43.
    QTest::newRow("later version")
        << "[Brevix by Quenbry v3.10]" << QStringList() << 310 << true << 15 << 2100.0 << 2300.0;
}

void TestConverter::configVersions()
{
    QFETCH(QString, header);
    QFETCH(QStringList, absent);
    QString text = oldConfig();
    text.replace("[Brevix by Quenbry v2.43]", header);
    // A key that is not in the text would break withoutLine(), so the rows may only name lines
    // that oldConfig() has.
    for (const QString &key : absent)
        text = withoutLine(text, key);
    Conversion c;
    QVERIFY(ReadOldConfig(c, bytesOf(text)));
    QTEST(c.version, "version");
    QTEST(c.np.settings.alwaysOnTop, "alwaysOnTop");
    QTEST(c.np.settings.rebuildTrayIcon, "rebuild");
    QTEST(c.np.places.alarmTop * 15, "alarmTop");
    QTEST(c.np.places.statisticsTop * 15, "statisticsTop");
    // The left places follow from the row's own list: 45 twips where the line is absent, else the
    // value in the file.
    QCOMPARE(c.np.places.alarmLeft * 15, absent.contains("frmAlarm_Left=") ? 45.0 : 2000.0);
    QCOMPARE(
        c.np.places.statisticsLeft * 15, absent.contains("frmStatistics_Left=") ? 45.0 : 2200.0);
    // The font name stands near the end of the file. Reading it correctly shows that the reader
    // stayed in step after the absent lines.
    QCOMPARE(c.look.fontName, QStringLiteral("Lucida Console"));
}

void TestConverter::configNumbers_data()
{
    // Numbers are read leniently: leading spaces, a sign, a fraction and trailing text are
    // accepted. The place is stated in twips and the colour as an unsigned 32-bit value.
    QTest::addColumn<QString>("place");
    QTest::addColumn<double>("twips");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<quint32>("rgb");
    QTest::newRow("plain") << "1200" << 1200.0 << "255" << 0xFFu;
    // -2147483643 + 4294967296 = 2147483653, which is 0x80000005. The last row writes the same
    // colour unsigned and must give the same result.
    QTest::newRow("fraction and sign") << "-7.5" << -7.5 << "-2147483643" << 0x80000005u;
    QTest::newRow("leading spaces, trailing text")
        << "  300px" << 300.0 << " 65280 green" << 0xFF00u;
    // Text without digits counts as 0, but a place with nothing after its "=" is refused, as the
    // "place empty" row of the damage test shows.
    QTest::newRow("no digits read as 0") << "abc" << 0.0 << "x" << 0u;
    QTest::newRow("unsigned system colour") << "+.5" << 0.5 << "2147483653" << 0x80000005u;
}

void TestConverter::configNumbers()
{
    QFETCH(QString, place);
    QFETCH(QString, colour);
    QString text = oldConfig();
    // The whole line is replaced and not only the number, since "1500" alone could also match
    // elsewhere in the text.
    text.replace("frmFind_Top=1500", "frmFind_Top=" + place);
    text.replace("txtBrevix_Font_Color=-2147483640", "txtBrevix_Font_Color=" + colour);
    Conversion c;
    QVERIFY(ReadOldConfig(c, bytesOf(text)));
    QTEST(c.np.places.findTop * 15, "twips");
    QTEST(quint32(c.look.fontColor), "rgb");
}

void TestConverter::closeButtonLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("hides");
    QTest::addColumn<bool>("confirms");
    // The "WinCloseButton" line carries only the choice between hiding and leaving. Confirming is
    // then on, as there is no second flag to turn it off.
    QTest::newRow("Hide") << "WinCloseButton=Hide" << true << true;
    QTest::newRow("Exit") << "WinCloseButton=Exit" << false << true;
    QTest::newRow("two flags") << "CloseButtons=10" << true << false;
    // A line that is neither form is passed over and both settings end up false. These are not the
    // defaults used without a configuration, which are true for both.
    QTest::newRow("other line skipped") << "ShowSplash=1" << false << false;
}

void TestConverter::closeButtonLines()
{
    QFETCH(QString, line);
    QString text = oldConfig();
    // The replacement takes the place of the original line, so the reader meets it where it
    // expects the close button setting.
    text.replace("CloseButtons=01", line);
    // The optional pairs may be missing too.
    text = withoutLine(withoutLine(text, "frmArrange_Left="), "tbrBrevix_ButtonWidth=");
    text = withoutLine(text, "tbrBrevix_Placeholder_Width=");
    Conversion c;
    QVERIFY(ReadOldConfig(c, bytesOf(text)));
    QTEST(c.np.settings.closeHides, "hides");
    QTEST(c.np.settings.confirmExit, "confirms");
    // The find window comes after the arrange lines and the scroll bar after the toolbar lines.
    // Correct values show that the reader found its place again behind both gaps.
    QCOMPARE(c.np.places.findLeft * 15, 1400.0);
    QCOMPARE(c.look.scrollBarX, 1);
}

void TestConverter::configDamage_data()
{
    // A row replaces one piece of the valid 2.43 text. The reader must refuse the result as a
    // whole instead of falling back to a default for the spoiled line.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // A file in the new format is refused by this function too. The full run tells the two cases
    // apart and answers with NothingToConvert.
    QTest::newRow("a current NotePad file") << "[Brevix by Quenbry v2.43]"
                                            << "\r\n            *****";
    QTest::newRow("header without maker") << "[Brevix by Quenbry v2.43]"
                                          << "[Brevix by Someone v2.43]";
    QTest::newRow("header not closed") << "[Brevix by Quenbry v2.43]"
                                       << "[Brevix by Quenbry v2.43";
    // The same line may be absent in 2.19. Here the header says 2.43, and for that version it is
    // required.
    QTest::newRow("AlwaysOnTop missing") << "AlwaysOnTop=1\r\n"
                                         << "";
    QTest::newRow("AlwaysOnTop not a flag") << "AlwaysOnTop=1"
                                            << "AlwaysOnTop=2";
    QTest::newRow("no notepad name") << "Brevix_FileName=Old Notes.txt"
                                     << "Brevix_FileName=";
    // The name must be a plain file name in the converter's folder, so a path leading out of it is
    // refused.
    QTest::newRow("notepad outside the folder") << "Brevix_FileName=Old Notes.txt"
                                                << "Brevix_FileName=../notes.txt";
    // "Brevixini" is the name the new file has while it is being written, as
    // writeFailureMovesNothing() shows. An old notepad of that name would collide with it.
    QTest::newRow("notepad named as the new file") << "Brevix_FileName=Old Notes.txt"
                                                   << "Brevix_FileName=Brevixini";
    QTest::newRow("SortAZ too long") << "SortAZ=0"
                                     << "SortAZ=00";
    // Only the words "Hide" and "Exit" are accepted, so the extra letter makes the line invalid.
    QTest::newRow("close button of five") << "CloseButtons=01"
                                          << "WinCloseButton=Hides";
    QTest::newRow("close flags short") << "CloseButtons=01"
                                       << "CloseButtons=1";
    QTest::newRow("close flag not a flag") << "CloseButtons=01"
                                           << "CloseButtons=0x";
    QTest::newRow("tray one digit") << "RebuildTrayIcon=15"
                                    << "RebuildTrayIcon=5";
    QTest::newRow("place empty") << "frmBrevix_Top=420"
                                 << "frmBrevix_Top=";
    // A number of 400 nines is beyond the range of a double, which ends near 1.8e308.
    QTest::newRow("place too large") << "frmBrevix_Top=420"
                                     << "frmBrevix_Top=" + QString(400, u'9');
    QTest::newRow("find options") << "frmFind_Options=1001"
                                  << "frmFind_Options=10a1";
    QTest::newRow("print flag") << "frmPrint_Flag=1"
                                << "frmPrint_Flag=1 ";
    QTest::newRow("toolbar pair broken") << "tbrBrevix_Placeholder_Width=120"
                                         << "tbrBrevix_Other=120";
    QTest::newRow("scroll bar") << "txtBrevix_ScrollBarX=1"
                                << "txtBrevix_ScrollBarX=2";
    // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit colour can hold.
    QTest::newRow("colour too large") << "txtBrevix_BackColor=16777215"
                                      << "txtBrevix_BackColor=4294967296";
    QTest::newRow("font size zero") << "txtBrevix_Font_Size=8.25"
                                    << "txtBrevix_Font_Size=0";
    QTest::newRow("font size 300") << "txtBrevix_Font_Size=8.25"
                                   << "txtBrevix_Font_Size=300";
    QTest::newRow("effects short") << "txtBrevix_Font_Effects=1001"
                                   << "txtBrevix_Font_Effects=100";
    // Removes the last line with its line end, so the text stops right after the font effects.
    QTest::newRow("file ends early") << "txtBrevix_Font_Color=-2147483640\r\n"
                                     << "";
}

void TestConverter::configDamage()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QString text = oldConfig();
    // Guards the table: a row whose piece is no longer in oldConfig() would otherwise test the
    // undamaged text.
    QVERIFY(text.contains(from));
    text.replace(from, to);
    Conversion c;
    QVERIFY(!ReadOldConfig(c, bytesOf(text)));
}

void TestConverter::defaultsWithoutConfig()
{
    // The Conversion is given values that differ from the defaults first, as after a configuration
    // that was read in part. A default that was merely left alone and not set would then fail the
    // comparison.
    Conversion c;
    c.version = 300;
    // Every value the old configuration would give takes the program's default.
    ProgramSettings &dirty = c.np.settings;
    dirty.alwaysOnTop = true;
    dirty.closeHides = false;
    dirty.confirmExit = false;
    dirty.rebuildTrayIcon = 9;
    c.np.places.findOptions = { true, true, false, true };
    c.sortCases = true;
    c.look.fontName = QStringLiteral("Old Face");
    FakeScreen screen; // 1920 x 1080 pixels of 15 twips
    ApplyConfigDefaults(c, screen);
    // A new NotePad is the standard of comparison, so a default changed there must be followed by
    // ApplyConfigDefaults().
    const NotePad fresh;
    QCOMPARE(c.np.settings, fresh.settings);
    QCOMPARE(c.look, fresh.sheets[0].look);
    QCOMPARE(c.sortCases, fresh.sheets[0].sortCases);
    // -1 stands for an unknown version. ReadOldNotePad() then treats alarms as it does for 2.42,
    // see the last row of alarmLines_data().
    QCOMPARE(c.version, -1);
    QCOMPARE(c.notePadFileName, QStringLiteral("Brevix.txt"));
    QCOMPARE(c.look, SheetLook {});
    const WindowPlaces &w = c.np.places;
    QCOMPARE(w.brevixWidth, 552.0);
    QCOMPARE(w.brevixHeight, 401.0);
    // The window stands at the right edge of the screen: 1920 - 552 + 1 = 1369, so its right edge
    // is one pixel past the screen.
    QCOMPARE(w.brevixLeft, 1920 - 552 + 1.0);
    QCOMPARE(w.brevixTop, 28.0);
    // Centred on the main window (in twips); the alarm editor, wider than it,
    // is kept inside the screen with its right edge one pixel past it.
    QCOMPARE(w.findLeft * 15, std::round((w.brevixLeft + (w.brevixWidth - 477) / 2) * 15));
    // Centring the 633 pixel wide editor would give 1369 + (552 - 633) / 2 = 1328.5 and a right
    // edge of 1961.5. It is moved left to 1921 - 633 = 1288.
    QCOMPARE(w.alarmLeft, 1921.0 - 633);
    QCOMPARE(w.findOptions, (std::array<bool, 4> { false, false, true, false }));
    QCOMPARE(w.printDivide, false);
    const ProgramSettings &s = c.np.settings;
    QVERIFY(s.closeHides && s.confirmExit && !s.alwaysOnTop && s.rebuildTrayIcon == 0);
}

void TestConverter::notePadIsReadWhole()
{
    OldNotePad old;
    // "#=0001-0001" announces one ordinary and one delayed alarm. Their lines follow in that order
    // and go into columns 0 and 1.
    old.alarms = "[Alarm]\r\nLastCheck=00098621234\r\n#=0001-0001\r\n" + MessageLine + CrLf
        + DelayedLine + CrLf;
    Conversion c;
    // With an older version the month would become "ALL" and the delayed alarm would not be taken.
    c.version = 243;
    QVERIFY(ReadOldNotePad(c, bytesOf(old.text()), PresentKey));
    // A reference into c, so the check after FinishConversion() sees the finished state without
    // fetching it again.
    const NotePadDocument &np = c.np;
    QCOMPARE(np.settings.numberOfSheets, 2);
    QCOMPARE(np.settings.numberOfBackups, 5);
    QCOMPARE(np.settings.lastBackup, 3);
    QCOMPARE(np.sheets[0].caption, QStringLiteral("One"));
    QCOMPARE(np.sheets[0].text(), QStringLiteral("first\r\nsheet"));
    QCOMPARE(np.sheets[1].caption, QStringLiteral("Two"));
    QCOMPARE(np.sheets[1].text(), QString());
    // LastCheck is written with eleven digits and leading zeros; its value is 98621234.
    QCOMPARE(np.lastCheck, 98621234);
    QCOMPARE(linesOf(np.alarms.columns[0]), QStringList { MessageLine });
    QCOMPARE(linesOf(np.alarms.columns[1]), QStringList { DelayedLine });
    // Without a history block: the defaults, and no history sheet.
    QCOMPARE(np.clipHistory.separator, DefaultSeparator());
    QCOMPARE(np.clipHistory.sound, true);
    QCOMPARE(np.clipHistory.clear, false);
    QCOMPARE(np.clipHistory.maxLength, 0);
    FinishConversion(c);
    QCOMPARE(np.clipHistory.tab, 0);

    // Without alarms the file ends right after the last end mark. A last
    // backup slot outside the ring is brought into it.
    old.alarms.clear();
    Conversion bare;
    QVERIFY(ReadOldNotePad(
        bare, bytesOf(old.text().replace("LastBackup=3", "LastBackup=17")), PresentKey));
    // The file has five backups, and slot 17 becomes 4. A LastBackup of two digits is accepted,
    // unlike a NumberOfBackups of two digits.
    QCOMPARE(bare.np.settings.lastBackup, 4);
    QCOMPARE(bare.np.lastCheck, PresentKey - 1);
    QVERIFY(bare.np.alarms.columns[0].isEmpty() && bare.np.alarms.columns[1].isEmpty());
}

void TestConverter::selectedTab_data()
{
    // Numbers from 150 on name a fixed starting tab, smaller ones the sheet that was last current.
    // In a row, -1 means that the notepad must be refused.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("startingTab");
    QTest::addColumn<int>("currentSheet");
    QTest::newRow("last current sheet") << "SelectedTab=02" << 0 << 2;
    QTest::newRow("three digits below 150") << "SelectedTab=149" << -1 << -1;
    // 150 + n gives starting tab n + 1 and current sheet n, since tabs count from 1 and sheets
    // from 0. So 152 gives 3 and 2, while 153 would need a fourth sheet.
    QTest::newRow("always the first tab") << "SelectedTab=150" << 1 << 0;
    QTest::newRow("always the third tab") << "SelectedTab=152" << 3 << 2;
    QTest::newRow("beyond the sheets") << "SelectedTab=153" << -1 << -1;
    QTest::newRow("one digit") << "SelectedTab=1" << -1 << -1;
}

void TestConverter::selectedTab()
{
    QFETCH(QString, line);
    QFETCH(int, startingTab);
    OldNotePad old;
    old.selected = line;
    // With three sheets, 152 is the highest number that names an existing tab.
    old.sheets.append(qMakePair(QStringLiteral("Three"), QStringLiteral("3")));
    Conversion c;
    const bool ok = ReadOldNotePad(c, bytesOf(old.text()), PresentKey);
    // Reading must succeed exactly where the row states a starting tab of 0 or more.
    QCOMPARE(ok, startingTab >= 0);
    if (!ok)
        return;
    QCOMPARE(c.np.settings.startingTab, startingTab);
    QTEST(c.np.currentSheet, "currentSheet");
}

void TestConverter::historyBlock()
{
    OldNotePad old;
    // The leading "::" is needed: inside the class the plain name would mean the test of the same
    // name and not the helper.
    old.history = ::historyBlock("0110", "0", "=\r\n=");
    old.sheets.append(qMakePair(QStringLiteral("Three"), QStringLiteral("3")));
    Conversion c;
    QVERIFY(ReadOldNotePad(c, bytesOf(old.text()), PresentKey));
    QCOMPARE(c.np.clipHistory.sound, false);
    QCOMPARE(c.np.clipHistory.clear, false);
    QCOMPARE(c.np.clipHistory.maxLength, 65535); // 99999 is more than a NotePad holds
    // The divider gets a CR LF on both sides, so "=\r\n=" becomes "\r\n=\r\n=\r\n".
    QCOMPARE(c.np.clipHistory.separator, QStringLiteral("\r\n=\r\n=\r\n"));
    FinishConversion(c);
    // Several old history sheets: the lowest one in use collects the history.
    QCOMPARE(c.np.clipHistory.tab, 2);
    // The second sheet was empty from the start. The third is marked as history too, but keeps its
    // text because the old clear flag is 0.
    QCOMPARE(c.np.sheets[1].text(), QString());
    QCOMPARE(c.np.sheets[2].text(), QStringLiteral("3"));

    // A history sheet that is no longer in use does not count.
    old.history = ::historyBlock("0001", "0", "-");
    Conversion unused;
    QVERIFY(ReadOldNotePad(unused, bytesOf(old.text()), PresentKey));
    FinishConversion(unused);
    // "0001" marks a fourth sheet, but the notepad has three, so 0 is left: no history sheet.
    QCOMPARE(unused.np.clipHistory.tab, 0);
}

void TestConverter::clearedHistoryEmptiesItsSheets()
{
    OldNotePad old;
    // Marks the first and third sheet as history, asks for clearing and has an empty divider, so
    // its length is "0000" and an empty line follows.
    old.history = ::historyBlock("101", "1", "");
    old.sheets = { { "A", "clips a" }, { "B", "keep" }, { "C", "clips c" } };
    Conversion c;
    QVERIFY(ReadOldNotePad(c, bytesOf(old.text()), PresentKey));
    // Nothing stands between the two line ends that are put around a divider.
    QCOMPARE(c.np.clipHistory.separator, QStringLiteral("\r\n\r\n"));
    FinishConversion(c);
    QCOMPARE(c.np.sheets[0].text(), QString());
    QCOMPARE(c.np.sheets[1].text(), QStringLiteral("keep"));
    QCOMPARE(c.np.sheets[2].text(), QString());
    // The tab counts from 1, so the first sheet has number 1, while its index in np.sheets is 0.
    QCOMPARE(c.np.clipHistory.tab, 1);
    QCOMPARE(c.np.clipHistory.clear, true);
}

void TestConverter::alarmLines_data()
{
    // The version chooses how much of a line is kept and whether the delayed count is taken. A row
    // gives the stored lines of both columns and the last check.
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("ordinary");
    QTest::addColumn<QStringList>("delayed");
    QTest::addColumn<qint64>("lastCheck");

    const QString oldLayout = alarm(" ON     ", "03-March ", " 3rd ", "    ", "", "go.sh", "Hi");
    // 70 for the head, 6 for the two lengths, 5 for "go.sh" and 2 for "Hi". The old layout has no
    // repeat part between the lengths and the texts.
    QCOMPARE(oldLayout.size(), 76 + 7);
    // The five characters "0000N" are put in after position 76. The stated lengths stay right,
    // because they count only the two texts.
    QTest::newRow("old layout gains no repeat")
        << 243 << "#=0001-0000\r\n" + oldLayout
        << QStringList { oldLayout.left(76) + "0000N" + "go.shHi" } << QStringList()
        << qint64(PresentKey - 1);
    QTest::newRow("2.43 keeps month and day")
        << 243 << "LastCheck=00000000042\r\n#=0001-0001\r\n" + MessageLine + CrLf + DelayedLine
        << QStringList { MessageLine } << QStringList { DelayedLine } << qint64(42);

    const QString weekday = alarm(" ON     ", "05-May   ", "Tues.", " 2nd", "0000N", "", "Hello");
    // "ALL" filled up to nine characters replaces the month at offset 14. With a weekday the day
    // and order go as well, offsets 14 to 32, and the rest starts again at 33. A day of the month
    // such as " 3rd " is kept.
    QTest::newRow("2.42 loses months and weekdays")
        << 242 << "#=0002\r\n" + MessageLine + CrLf + weekday
        << QStringList { MessageLine.left(14) + "ALL      " + MessageLine.mid(23),
               weekday.left(14) + "ALL       ALL      " + weekday.mid(33) }
        << QStringList() << qint64(PresentKey - 1);
    // The five delayed alarms announced are ignored, although no lines for them follow. The row
    // would fail if the count were taken.
    QTest::newRow("2.42 takes no delayed count")
        << 242 << "#=0001-0005\r\n" + MessageLine
        << QStringList { MessageLine.left(14) + "ALL      " + MessageLine.mid(23) } << QStringList()
        << qint64(PresentKey - 1);
    QTest::newRow("no configuration is -1")
        << -1 << "#=0001\r\n" + MessageLine
        << QStringList { MessageLine.left(14) + "ALL      " + MessageLine.mid(23) } << QStringList()
        << qint64(PresentKey - 1);
}

void TestConverter::alarmLines()
{
    QFETCH(int, version);
    QFETCH(QString, section);
    OldNotePad old;
    // The reader stops after the announced number of lines, so text behind them must neither fail
    // the reading nor turn up as an alarm.
    old.alarms = "[Alarm]\r\n" + section + "\r\nnot read\r\n";
    Conversion c;
    c.version = version;
    QVERIFY(ReadOldNotePad(c, bytesOf(old.text()), PresentKey));
    QTEST(linesOf(c.np.alarms.columns[0]), "ordinary");
    QTEST(linesOf(c.np.alarms.columns[1]), "delayed");
    QTEST(qint64(c.np.lastCheck), "lastCheck");
}

void TestConverter::notePadDamage_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The valid alarm section that most rows use. It stands behind the sheets, so the reader gets
    // to it only if it accepts what comes before.
    const QString alarms = "[Alarm]\r\n#=0001-0001\r\n" + MessageLine + CrLf + DelayedLine;
    QTest::addColumn<QString>("section");
    QTest::newRow("header path short") << "C:\\BREVIX]"
                                       << "C:\\]" << alarms;
    QTest::newRow("header not closed") << "C:\\BREVIX]"
                                       << "C:\\BREVIX" << alarms;
    QTest::newRow("no sheets") << "NumberOfTabs=02"
                               << "NumberOfTabs=00" << alarms;
    // The history line has flags for 64 sheets, and 65 is refused.
    QTest::newRow("65 sheets") << "NumberOfTabs=02"
                               << "NumberOfTabs=65" << alarms;
    QTest::newRow("tab count one digit") << "NumberOfTabs=02"
                                         << "NumberOfTabs=2" << alarms;
    QTest::newRow("backups two digits") << "NumberOfBackups=5"
                                        << "NumberOfBackups=05" << alarms;
    QTest::newRow("no LastBackup value") << "LastBackup=3"
                                         << "LastBackup=" << alarms;
    QTest::newRow("line instead of the empty one") << "LastBackup=3\r\n\r\n"
                                                   << "LastBackup=3\r\nx\r\n\r\n"
                                                   << alarms;
    // Shortening the run of 63 zeros to 62 leaves 63 flags in all, one too few.
    QTest::newRow("history flags short") << "LastBackup=3\r\n\r\n"
                                         << "LastBackup=3\r\n"
            + ::historyBlock("1", "0", "-").replace(QString(63, u'0'), QString(62, u'0')) + CrLf
                                         << alarms;
    QTest::newRow("history flag 2")
        << "LastBackup=3\r\n\r\n"
        << "LastBackup=3\r\n" + ::historyBlock("2", "0", "-") + CrLf << alarms;
    // The helper's text ends with the CR LF of the divider. The rows before add one more for the
    // empty line that closes the head; here it is left out.
    QTest::newRow("history without its empty line")
        << "LastBackup=3\r\n\r\n"
        << "LastBackup=3\r\n" + ::historyBlock("1", "0", "-") << alarms;
    QTest::newRow("sheet block numbered wrong") << "[Tab01]"
                                                << "[Tab02]" << alarms;
    QTest::newRow("empty caption") << "Caption=Two"
                                   << "Caption=" << alarms;
    // Length 0 belongs to the empty second sheet. The false 9999 points far beyond the end of the
    // text.
    QTest::newRow("text beyond the file") << "Length=0000000000"
                                          << "Length=0000009999" << alarms;
    QTest::newRow("length nine digits") << "Length=0000000000"
                                        << "Length=000000000" << alarms;
    QTest::newRow("sheets not framed by CR LF") << "_____EndOfTab\r\n[Tab01]"
                                                << "_____EndOfTab[Tab01]" << alarms;
    // text() writes the CR LF before the alarms only if there is a section. "#END#" makes it do so
    // and is then replaced by nothing, so the file ends with a lone CR LF after the last end mark.
    QTest::newRow("CR LF and no alarm section") << "#END#"
                                                << ""
                                                << "#END#";
    QTest::newRow("alarm section line") << "[Alarm]"
                                        << "[Alarms]" << alarms;
    QTest::newRow("announces no alarm") << "#=0001-0001"
                                        << "#=0000" << alarms;
    QTest::newRow("announces none of both") << "#=0001-0001"
                                            << "#=0000-0000" << alarms;
    // In 2.43 both counts are needed, while 2.42 is content with "#=0002".
    QTest::newRow("delayed count needed") << "#=0001-0001"
                                          << "#=0001" << alarms;
    QTest::newRow("count separator") << "#=0001-0001"
                                     << "#=0001+0001" << alarms;
    QTest::newRow("count not digits") << "#=0001-0001"
                                      << "#=1x00-0001" << alarms;
    QTest::newRow("delayed count not digits") << "#=0001-0001"
                                              << "#=0001-01 1" << alarms;
    QTest::newRow("count too long") << "#=0001-0001"
                                    << "#=0001-00010" << alarms;
    QTest::newRow("2002 alarms") << "#=0001-0001"
                                 << "#=2002-0001" << alarms;
    QTest::newRow("fewer lines than the count") << "#=0001-0001"
                                                << "#=0001-0002" << alarms;
    QTest::newRow("LastCheck ten digits") << "[Alarm]\r\n"
                                          << "[Alarm]\r\nLastCheck=0000000004\r\n"
                                          << alarms;
    // Position 76 is the last digit of the message length, so a line cut to 75 characters cannot
    // state its lengths in full.
    QTest::newRow("alarm line of 75") << MessageLine << MessageLine.left(75) << alarms;
    // The added character makes 87, while the lengths in the line account for 86.
    QTest::newRow("alarm line length") << MessageLine << MessageLine + "!" << alarms;
    QTest::newRow("tail length not digits") << "000005" + QStringLiteral("0000NHello")
                                            << " 00005" + QStringLiteral("0000NHello") << alarms;
    // The seven characters put in front of mid(7) keep the line at its length and its columns.
    // Only the status differs, and it must be "Delayed" in the second group.
    QTest::newRow("delayed line not Delayed")
        << DelayedLine << " ON    " + DelayedLine.mid(7) << alarms;
}

void TestConverter::notePadDamage()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, section);
    OldNotePad old;
    old.alarms = section;
    QString text = old.text();
    // As in configDamage(), a row that matches nothing must not pass for a test of damage.
    QVERIFY(text.contains(from));
    text.replace(from, to);
    Conversion c;
    // Several rows depend on the rules of 2.43, above all those about the delayed count.
    c.version = 243;
    QVERIFY(!ReadOldNotePad(c, bytesOf(text), PresentKey));
}

namespace
{

// The message is compared character for character, so a change of wording or line breaks in the
// converter has to be made here as well.
QString successText(const Folder &f)
{
    return "The File " + f.path() + QDir::separator()
        + "Brevix.ini Was Successfully Converted to the New NotePad Format of Brevix v3.00."
          "\r\n\r\nOld Files Was Copied to *.bak";
}

// Each name of the folder with what it holds: a file's bytes, a link's
// target; a FIFO or folder is never opened.
QMap<QString, QByteArray> snapshot(const Folder &f)
{
    // Compared before and after a run, the map shows changes of name and of content.
    QMap<QString, QByteArray> files;
    for (const QString &name : f.names()) {
        const QFileInfo info(f.file(name));
        // The question about a link has to come first, because isFile() follows links and would
        // report on the target.
        files.insert(name,
            info.isSymLink()    ? "link to " + info.symLinkTarget().toUtf8()
                : info.isFile() ? f.get(name)
                                : QByteArray("not a file"));
    }
    return files;
}

// Finds whole lines only: "Clear=1" does not match within "MultiClear=1" or "Clear=10". The very
// first line, with no CR LF before it, cannot be found this way.
bool hasLine(const QByteArray &file, const QByteArray &line)
{
    return file.contains("\r\n" + line + "\r\n");
}

} // namespace

void TestConverter::convertsEndToEnd()
{
    Folder f;
    f.copyFixtures();
    // The original bytes are kept, because the run gives the name Brevix.ini to the new file.
    const QByteArray oldConfig = f.get("Brevix.ini");
    const QByteArray oldNotes = f.get("Brevix.txt");
    Run run;
    run.in(f);
    QCOMPARE(run.outcome, Outcome::Converted);
    QCOMPARE(run.prompter.messages.size(), 1);
    QCOMPARE(run.prompter.messages[0],
        (Message { successText(f), "Conversion Accomplished!", MessageIcon::Warning,
            MessageButtons::Ok, Answer::Ok }));
    // Brevix.txt is gone: its content now lives in the new Brevix.ini and in the backup.
    QCOMPARE(f.names(), QStringList({ "Brevix.ini", "Brevix.ini.bak", "Brevix.txt.bak" }));
    QCOMPARE(f.get("Brevix.ini.bak"), oldConfig);
    QCOMPARE(f.get("Brevix.txt.bak"), oldNotes);

    const QByteArray file = f.get("Brevix.ini");
    QVERIFY(hasLine(file, "[Brevix v3.00 by Quenbry - " + f.path().toUtf8() + "]"));
    // Checks the written text itself, apart from how Brevix reads it. Font sizes are in
    // thousandths, so 8.25 is "008250", and places are in twips again, so the default of 3 pixels
    // is "Restore_Left=45".
    for (const char *line : { "AlwaysOnTop=1", "CloseButtons=11", "LastBackup=03",
             "NumberOfBackups=05", "NumberOfSheets=03", "RebuildTrayIcon=15", "StartingTab=669",
             "TabsFontEffects=1000", "TabsFontName=Times New Roman", "TabsFontSize=012000",
             "ToolBar=111", "FontName=Lucida Console", "FontSize=008250", "FontEffects=1000",
             "BackColor=00FFFFFF", "FontColor=80000008", "LastCheck=00098621234",
             "NumberOfAlarms=0002-0001", "Bottom=0", "Clear=1", "MaxLength=0000065535",
             "Separator=00070D0A2A2A2A0D0A", "Sound=0", "Tab=02", "Selection=00000000000000000000",
             "Print_Flag=1", "Find_Options=1001", "Restore_Left=45", "Restore_Top=255" })
        QVERIFY2(hasLine(file, line), line);

    // Brevix loads what the converter wrote, as it does at start-up.
    NotePad np;
    // A prompter of its own, so that a message while loading cannot be confused with the
    // converter's success message.
    FakePrompter brevixPrompter;
    NotePadStore store(np, brevixPrompter, run.clock, run.screen);
    store.setProgramDir(f.path());
    QString path = store.notePadPath();
    QCOMPARE(store.loadNotePad(path), LoadOutcome::Loaded);
    QVERIFY(brevixPrompter.messages.isEmpty());
    QCOMPARE(np.settings.startingTab, 3);
    QCOMPARE(np.currentSheet, 2);
    QCOMPARE(np.sheets[0].caption, QStringLiteral("Notes"));
    // The text holds an end mark of its own and trailing spaces, which survive only if the stated
    // length is followed. The euro sign exists in Windows-1252 but not in Latin-1, so it also
    // checks the character set.
    QCOMPARE(np.sheets[0].text(),
        QStringLiteral("Caf\u00e9 cr\u00e8me \u20ac 5\r\n"
                       "a line with _____EndOfTab00 inside\r\n  trailing  "));
    QCOMPARE(np.sheets[1].text(), QString()); // the history sheet, cleared by the old history
    // The old configuration had one look and one sort flag for the whole notepad; all three sheets
    // must have received them.
    for (int i = 0; i < 3; ++i) {
        const Sheet &sh = np.sheets[size_t(i)];
        QCOMPARE(sh.look.fontName, QStringLiteral("Lucida Console"));
        QCOMPARE(sh.look.fontSize, 8.25f);
        QCOMPARE(sh.look.effects, (FontEffects { true, false, false, false }));
        QCOMPARE(sh.look.backColor, Colour(0x00FFFFFF));
        QCOMPARE(sh.look.fontColor, SystemWindowText);
        QCOMPARE(sh.look.scrollBarX, 1);
        QCOMPARE(sh.sortCases, true);
    }
    QCOMPARE(np.alarms.columns[0].size(), 2);
    QVERIFY(np.alarms.columns[0][0].line().startsWith(" ON     2025  03-March   3rd "));
    // From offset 70: start length 9, message length 0, the repeat part "0000N", then "notes.txt",
    // which has nine characters.
    QCOMPARE(np.alarms.columns[0][1].line().mid(70), QStringLiteral("0090000000Nnotes.txt"));
    QVERIFY(np.alarms.columns[1][0].line().startsWith("Delayed 2025  04-April  10th "));
    QCOMPARE(np.places.brevixLeft * 15, 6000.0);
    QCOMPARE(np.places.statisticsTop * 15, 2300.0);
}

void TestConverter::secondRunChangesNothing_data()
{
    QTest::addColumn<QString>("notePad"); // what Brevix.ini is
    QTest::newRow("converted by the first run") << "converted";
    QTest::newRow("saved by Brevix") << "saved";
    QTest::newRow("saved by Brevix, cut short") << "damaged";
}

// A NotePad of today's format in the old configuration's place is not an old
// file: deleting it, as for a damaged configuration, would delete the notes.
// Nothing is converted or moved, an old notepad beside it included.
void TestConverter::secondRunChangesNothing()
{
    QFETCH(QString, notePad);
    Folder f;
    f.copyFixtures();
    // The first run renamed the old notepad, so a fresh copy is put beside the new file. The
    // second run must leave that copy alone too.
    if (notePad == u"converted") {
        Run first;
        first.in(f);
        QCOMPARE(first.outcome, Outcome::Converted);
        QVERIFY(QFile::copy(QStringLiteral(CONVERT_FIXTURES "/Brevix.txt"), f.file("Brevix.txt")));
    } else {
        NotePadDocument np;
        np.sheets[0].setText(QStringLiteral("the only copy of my notes"));
        QByteArray bytes = SerializeNotePad(np, f.path());
        // Half of the file is enough to recognise the new format. A file cut short must not be
        // taken for a damaged old configuration.
        if (notePad == u"damaged")
            bytes.truncate(bytes.size() / 2);
        f.put("Brevix.ini", bytes);
    }
    const auto before = snapshot(f);

    Run second;
    second.in(f);
    QCOMPARE(second.outcome, Outcome::NothingToConvert);
    const Message expected { "The File " + f.path() + QDir::separator()
            + "Brevix.ini Is ALREADY in the New NotePad Format of Brevix: There Is NOTHING "
              "to Convert.",
        "Convert Fatal Error!", MessageIcon::Warning, MessageButtons::Ok, Answer::Ok };
    QCOMPARE(second.prompter.messages, QList<Message> { expected });
    QCOMPARE(snapshot(f), before);
}

void TestConverter::notePadWithoutConfig()
{
    Folder f;
    QVERIFY(QFile::copy(QStringLiteral(CONVERT_FIXTURES "/Brevix.txt"), f.file("Brevix.txt")));
    Run run;
    run.in(f);
    QCOMPARE(run.outcome, Outcome::Converted);
    QCOMPARE(run.prompter.texts(), QStringList { successText(f) });
    // There was no old configuration to keep, so there is no "Brevix.ini.bak".
    QCOMPARE(f.names(), QStringList({ "Brevix.ini", "Brevix.txt.bak" }));

    NotePad np;
    QVERIFY(ReadNotePad(np, f.get("Brevix.ini")).ok);
    // Without a configuration the old version is unknown: months become "ALL",
    // and the delayed count of the file is not taken.
    QCOMPARE(np.alarms.columns[0].size(), 2);
    for (const QString &line : linesOf(np.alarms.columns[0]))
        QCOMPARE(line.mid(14, 9), QStringLiteral("ALL      "));
    QCOMPARE(np.alarms.columns[0][0].line().mid(24, 5), QStringLiteral(" 3rd "));
    QVERIFY(np.alarms.columns[1].isEmpty());
    QCOMPARE(np.sheets[0].look.fontName, QStringLiteral("Courier New"));
    QCOMPARE(np.sheets[0].look.backColor, SystemWindowBackground);
    QCOMPARE(np.settings.closeHides, true);
    QCOMPARE(np.settings.confirmExit, true);
    QCOMPARE(np.places.brevixLeft, 1920 - 552 + 1.0);
    QCOMPARE(np.places.printDivide, false);
    // What the old notepad does not give is what a new NotePad holds.
    ProgramSettings expected;
    // These four values come from the old notepad, so they are copied into the expected settings.
    // The comparison then covers the remaining fields, including ones added later if they take
    // part in the equality.
    expected.numberOfSheets = np.settings.numberOfSheets;
    expected.startingTab = np.settings.startingTab;
    expected.numberOfBackups = np.settings.numberOfBackups;
    expected.lastBackup = np.settings.lastBackup;
    QCOMPARE(np.settings, expected);
}

void TestConverter::neitherFile()
{
    Folder f;
    Run run;
    run.in(f);
    QCOMPARE(run.outcome, Outcome::NotePadMissing);
    QCOMPARE(run.prompter.messages.size(), 1);
    QCOMPARE(run.prompter.messages[0],
        (Message { "The File " + f.path() + QDir::separator()
                + "Brevix.txt (Current NotePad) Does NOT Exist.",
            "Convert Fatal Error!", MessageIcon::Warning, MessageButtons::Ok, Answer::Ok }));
    // A run that finds nothing must not create a file either.
    QVERIFY(f.names().isEmpty());

    // A damaged notepad named by the configuration leaves both files alone.
    f.copyFixtures();
    QByteArray notes = f.get("Brevix.txt");
    // An alarm section that announces no alarm is invalid, which makes the otherwise good notepad
    // unreadable as a whole.
    notes.replace("#=0002-0001", "#=0000");
    f.put("Brevix.txt", notes);
    const auto before = snapshot(f);
    // A new Run, because the first one still holds the message about the absent notepad.
    Run damaged;
    damaged.in(f);
    QCOMPARE(damaged.outcome, Outcome::NotePadCorrupt);
    QCOMPARE(snapshot(f), before);
}

// The program itself: help and a missing display need no display, and
// neither aborts.
void TestConverter::programWithoutADisplay()
{
    // QT_QPA_PLATFORM goes as well as the two display names, since it could select a Qt platform
    // that works without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(QLatin1String(name));
    const auto run = [&env](const QStringList &arguments) {
        // A QProcess can be neither copied nor moved, so the lambda returns it through a pointer.
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(CONVERT_PROGRAM), arguments);
        // QVERIFY ends a function with a plain return, which a lambda that returns a value cannot
        // use. A program that hangs, say on an open window, therefore stops the test after 30
        // seconds.
        if (!p->waitForFinished(30000))
            qFatal("convert did not end");
        return p;
    };
    const auto help = run({ QStringLiteral("--help") });
    QCOMPARE(help->exitStatus(), QProcess::NormalExit);
    QCOMPARE(help->exitCode(), 0);
    const QString usage = QString::fromUtf8(help->readAllStandardOutput());
    QVERIFY2(usage.startsWith(QStringLiteral("Usage: convert")), qPrintable(usage));
    for (const char *name : { "Brevix.ini", "Brevix.txt", ".bak" })
        QVERIFY2(usage.contains(QLatin1String(name)), name);
    // The help has to name the folder the program lies in, written with native separators.
    QVERIFY(usage.contains(
        QDir::toNativeSeparators(QFileInfo(QStringLiteral(CONVERT_PROGRAM)).absolutePath())));

    const auto version = run({ QStringLiteral("--version") });
    QCOMPARE(version->exitCode(), 0);
    QCOMPARE(QString::fromUtf8(version->readAllStandardOutput()),
        QStringLiteral("convert (Brevix ") + VersionText() + QStringLiteral(")\n"));

    // Without a display, and with one named but not there (where Qt would
    // abort): one line on standard error, and a failure.
    const auto plain = run({});
    QCOMPARE(plain->exitStatus(), QProcess::NormalExit);
    QCOMPARE(plain->exitCode(), 1);
    const QByteArray none = plain->readAllStandardError();
    QVERIFY2(
        none.startsWith("convert: there is no display") && none.count('\n') == 1, none.constData());
    // A display number at which no server is expected, so the connection fails although DISPLAY is
    // set.
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":98765"));
    const auto unreachable = run({});
    QCOMPARE(unreachable->exitStatus(), QProcess::NormalExit);
    QCOMPARE(unreachable->exitCode(), 1);
    const QByteArray closed = unreachable->readAllStandardError();
    QVERIFY2(closed.startsWith("convert: the display (DISPLAY=:98765) cannot be opened")
            && closed.count('\n') == 1,
        closed.constData());
}

void TestConverter::existingBackupStopsTheConversion_data()
{
    QTest::addColumn<bool>("config"); // an old configuration beside the old notepad
    QTest::addColumn<QString>("taken"); // the ".bak" name in use
    QTest::addColumn<bool>("link"); // by a link to nothing, else by a file
    QTest::newRow("the configuration's") << true << "Brevix.ini.bak" << false;
    QTest::newRow("the notepad's") << true << "Brevix.txt.bak" << false;
    QTest::newRow("the notepad's, by a link") << true << "Brevix.txt.bak" << true;
    QTest::newRow("the notepad's, no configuration") << false << "Brevix.txt.bak" << false;
    // The one row that converts: without an old configuration the name "Brevix.ini.bak" is not
    // needed, and the file that has it stays untouched.
    QTest::newRow("the configuration's, no configuration") << false << "Brevix.ini.bak" << false;
}

// The copy an earlier run kept is never overwritten: the conversion stops
// before it writes anything. Only an old file that is there needs its name.
void TestConverter::existingBackupStopsTheConversion()
{
    QFETCH(bool, config);
    QFETCH(QString, taken);
    QFETCH(bool, link);
    Folder f;
    f.copyFixtures();
    if (!config)
        QVERIFY(QFile::remove(f.file("Brevix.ini")));
    // The link leads nowhere, so a check that follows links would call the name free. It must
    // count as taken.
    if (link)
        QVERIFY(QFile::link(f.file("gone"), f.file(taken)));
    else
        f.put(taken, "an older copy\r\n");
    const auto before = snapshot(f);
    Run run;
    run.in(f);
    if (!config && taken == u"Brevix.ini.bak") {
        QCOMPARE(run.outcome, Outcome::Converted);
        QCOMPARE(f.names(), QStringList({ "Brevix.ini", "Brevix.ini.bak", "Brevix.txt.bak" }));
        // The older copy keeps its own bytes; it is neither overwritten nor replaced.
        QCOMPARE(f.get(taken), QByteArray("an older copy\r\n"));
        return;
    }
    QCOMPARE(run.outcome, Outcome::BackupInTheWay);
    const Message expected { "The File " + f.path() + QDir::separator() + taken
            + " ALREADY Exists and Is NOT Overwritten: Move It Away and ReRun Convert!",
        "Convert Fatal Error!", MessageIcon::Warning, MessageButtons::Ok, Answer::Ok };
    QCOMPARE(run.prompter.messages, QList<Message> { expected });
    QCOMPARE(snapshot(f), before);
}

void TestConverter::writeFailureMovesNothing()
{
    Folder f;
    f.copyFixtures();
    // A folder in the new file's way makes the write fail, even for root.
    QVERIFY(QDir(f.dir.path()).mkdir("Brevixini"));
    // Taken after the folder was made, so that the obstacle is part of the state that must remain.
    const auto before = snapshot(f);
    Run run;
    run.in(f);
    QCOMPARE(run.outcome, Outcome::WriteFailed);
    QCOMPARE(run.prompter.messages.size(), 1);
    const Message &m = run.prompter.messages[0];
    const QString head = "The File " + f.path() + QDir::separator()
        + "Brevix.ini (Brevix v3.00 NotePad) Can NOT Be Saved:\r\n\r\n";
    // The system's reason follows the fixed start. Its wording can differ, so the test asks only
    // that there is one.
    QVERIFY2(m.text.startsWith(head) && m.text.size() > head.size(), qPrintable(m.text));
    QCOMPARE(m.caption, QStringLiteral("Convert Fatal Error!"));
    QCOMPARE(m.icon, MessageIcon::Warning);
    QCOMPARE(snapshot(f), before);
}

// A rename that fails (the old notepad is a mount point) puts back the one
// done before it and removes the new file: the folder is as it was.
void TestConverter::failedRenamePutsEverythingBack()
{
    Folder f;
    f.copyFixtures();
    const auto before = snapshot(f);
    const QString notes = f.file("Brevix.txt");
    // On Linux a file that is a mount point cannot be renamed. Binding it onto itself brings that
    // about without changing its content, but needs the right to mount.
    if (QProcess::execute(QStringLiteral("mount"), { QStringLiteral("--bind"), notes, notes }) != 0)
        QSKIP("a file cannot be mounted over itself here (needs root)");
    // Declared after the Folder and so destroyed before it: if the test is left early, the mount
    // is gone before the temporary folder is deleted.
    auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), { notes }); });
    Run run;
    run.in(f);
    // The unmounting is done by hand before the checks, so the snapshot sees an ordinary file.
    // Dismissing the guard keeps it from being done twice.
    unmount.dismiss();
    QProcess::execute(QStringLiteral("umount"), { notes });
    QCOMPARE(run.outcome, Outcome::RenameFailed);
    QCOMPARE(run.prompter.messages.size(), 1);
    const QString head = "The File " + QDir::toNativeSeparators(notes) + " Can NOT Be Renamed to "
        + QDir::toNativeSeparators(notes) + ".bak:\r\n\r\n";
    const Message &m = run.prompter.messages[0];
    QVERIFY2(m.text.startsWith(head) && m.text.size() > head.size(), qPrintable(m.text));
    QCOMPARE(m.caption, QStringLiteral("Convert Fatal Error!"));
    QCOMPARE(snapshot(f), before);
}

void TestConverter::unreadableInputs_data()
{
    QTest::addColumn<QString>("file"); // the old file in question
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // {target}: where the link leads
    // Both old files go through the same five kinds, since either can be the one that cannot be
    // read.
    for (const char *file : { "Brevix.ini", "Brevix.txt" }) {
        const QString name = QLatin1String(file);
        QTest::addRow("%s: FIFO", file) << name << "fifo"
                                        << "It Is a Named Pipe (FIFO).";
        QTest::addRow("%s: folder", file) << name << "folder"
                                          << "It Is a Folder.";
        // Reading /dev/zero never reaches an end, so the converter has to find out what the link
        // leads to before it reads.
        QTest::addRow("%s: link to a device", file)
            << name << "device"
            << "It Is a Link to /dev/zero, which Is a Device.";
        QTest::addRow("%s: link to nothing", file)
            << name << "dangling"
            << "It Is a Link to {target}, which Does NOT Exist.";
        // The system's own text for ELOOP is expected, not one of the converter's sentences.
        QTest::addRow("%s: link to itself", file)
            << name << "loop" << QString::fromLocal8Bit(std::strerror(ELOOP));
    }
}

// An old file that is there but cannot be read is named with the reason, never
// called damaged with the advice to delete it; nothing is written or moved.
void TestConverter::unreadableInputs()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Folder f;
    const bool config = file == u"Brevix.ini";
    // For the configuration rows a good notepad lies beside it. For the notepad rows the folder is
    // empty but for the entry under test, so the converter looks for the default name Brevix.txt.
    if (config)
        f.copyFixtures();
    // Makes room for the special entry. In the notepad rows there is nothing to remove, so the
    // result is not checked.
    QFile::remove(f.file(file));
    const QString path = f.file(file);
    const QString target = f.file("gone");
    // Opening a FIFO for reading waits until someone writes, so a converter that simply opened it
    // would hang here. The "loop" kind is a link to its own path, and "dangling" one to a name
    // that does not exist.
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(QFile::link(kind == u"device" ? QStringLiteral("/dev/zero")
                : kind == u"loop"             ? path
                                              : target,
            path));
    // The rows are made before the temporary folder exists, so the real target can only be filled
    // in here.
    reason.replace(QStringLiteral("{target}"), QDir::toNativeSeparators(target));
    const auto before = snapshot(f);
    Run run;
    run.in(f);
    QCOMPARE(run.outcome, config ? Outcome::ConfigUnreadable : Outcome::NotePadUnreadable);
    const Message expected { "The File " + QDir::toNativeSeparators(path)
            + (config ? " (Configuration File)" : " (Current NotePad)")
            + " Can NOT Be Read:\r\n\r\n" + reason,
        "Convert Fatal Error!", config ? MessageIcon::Critical : MessageIcon::Warning,
        MessageButtons::Ok, Answer::Ok };
    QCOMPARE(run.prompter.messages, QList<Message> { expected });
    QCOMPARE(snapshot(f), before);
}

// Starts without a GUI application, so the tests themselves need no display; the program under
// test runs as a process of its own.
QTEST_GUILESS_MAIN(TestConverter)
#include "tst_converter.moc"
