#include "converter.h"

#include "notepad/minutekey.h"
#include "notepad/notepadfile.h"
#include "notepad/storage.h"
#include "notepad/windowplaces.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/screen.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace brevix::convert
{

namespace
{

const QString FatalCaption = QStringLiteral("Convert Fatal Error!");
const QString DoneCaption = QStringLiteral("Conversion Accomplished!");
const QString ConfigName = QStringLiteral("Brevix.ini");
const QLatin1StringView CrLf("\r\n");

// Thrown by every check of the old files; the public readers turn it into false.
struct Damaged {
};

void check(bool ok)
{
    if (!ok)
        throw Damaged {};
}

// An old file: Windows-1252, one character per byte, lines ending in CR LF.
class OldFile
{
public:
    explicit OldFile(QByteArrayView bytes)
        : m_data(bytes.data())
        , m_size(bytes.size())
    {
    }

    bool atEnd() const { return m_pos >= m_size; }
    qsizetype remaining() const { return m_size - m_pos; }

    // The next line without its CR LF; the last line may lack it.
    QString line()
    {
        check(m_pos < m_size);
        return DecodeWindows1252(TakeCrLfLine(QByteArrayView(m_data, m_size), m_pos));
    }

    // The next n characters, whatever they are.
    QString take(qint64 n)
    {
        check(n >= 0 && n <= remaining());
        QString s = DecodeWindows1252(QByteArrayView(m_data + m_pos, qsizetype(n)));
        m_pos += qsizetype(n);
        return s;
    }

    void skip(qint64 n)
    {
        check(n >= 0 && n <= remaining());
        m_pos += qsizetype(n);
    }

    void lineEnd()
    {
        check(remaining() >= 2 && m_data[m_pos] == '\r' && m_data[m_pos + 1] == '\n');
        m_pos += 2;
    }

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

constexpr int AtLeastOne = -1; // a "1+" value
constexpr int AnyLength = -2; // the key alone is checked

// The value after key in line, which must begin with it.
QString valueOf(const QString &line, QLatin1StringView key, int width)
{
    check(line.startsWith(key));
    const qsizetype n = line.size() - key.size();
    if (width >= 0)
        check(n == width);
    else if (width == AtLeastOne)
        check(n >= 1);
    return line.mid(key.size());
}

QString keyed(OldFile &f, const char *key, int width)
{
    return valueOf(f.line(), QLatin1StringView(key), width);
}

bool flagOf(QChar c)
{
    check(c == u'0' || c == u'1');
    return c == u'1';
}

bool flagLine(OldFile &f, const char *key)
{
    return flagOf(keyed(f, key, 1)[0]);
}

// The number formed by the leading digits, 0 without any; long runs saturate.
qint64 leadingDigits(QStringView s)
{
    qint64 v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            break;
        if (v > 99999999999999)
            return std::numeric_limits<qint64>::max() / 16;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A decimal number as the old program wrote it: leading spaces, a sign,
// digits and a fraction; trailing text ignored, no digits read as 0.
double decimalValue(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
        ++i;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
            ++i;
    }
    if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == u'.'))
        return 0;
    bool ok = false;
    const double d = s.mid(start, i - start).toDouble(&ok);
    // A number too large to hold is an error of the file.
    check(ok && std::isfinite(d));
    return d;
}

// A colour in decimal; the old program wrote system colours as negative
// numbers, and their unsigned form is taken too.
Colour decimalColour(QStringView s)
{
    const double d = decimalValue(s);
    check(d == std::floor(d) && d >= -2147483648.0 && d <= 4294967295.0);
    const qint64 v = static_cast<qint64>(d);
    return static_cast<Colour>(static_cast<quint32>(v & 0xFFFFFFFF));
}

double placeOf(OldFile &f, const char *key)
{
    return decimalValue(keyed(f, key, AtLeastOne));
}

// The old notepad must be a file of the program's own directory, and not
// the name the new file takes while it is written.
bool plainFileName(const QString &name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u".."
        && name != TemporaryFileName;
}

// ------------------------------------------------------------ configuration

void readConfig(Conversion &c, OldFile &f)
{
    ProgramSettings &s = c.np.settings;
    WindowPlaces &w = c.np.places;

    const QString header = f.line();
    check(header.startsWith(QLatin1StringView("[Brevix ")) && header.endsWith(u']')
        && header.contains(QLatin1StringView("by Quenbry")));
    // The short form has room for " vX.YY", after "by Quenbry" or after "[Brevix ".
    const bool shortForm = header.size() == 25;
    int v = 125;
    if (shortForm) {
        const QStringView h(header);
        v = NumericValue(h.mid(20, 1)) * 100 + NumericValue(h.mid(22, 2));
        if (v == 0)
            v = NumericValue(h.mid(9, 1)) * 100 + NumericValue(h.mid(11, 2));
    }
    c.version = v;

    s.alwaysOnTop = shortForm && v >= 220 ? flagLine(f, "AlwaysOnTop=") : false;
    c.notePadFileName = keyed(f, "Brevix_FileName=", AtLeastOne);
    check(plainFileName(c.notePadFileName));
    flagLine(f, "SortAZ=");
    c.sortCases = flagLine(f, "SortCase=");

    const QString close = f.line();
    s.closeHides = false;
    s.confirmExit = false;
    if (close.startsWith(QLatin1StringView("WinCloseButton="))) {
        const QString how = valueOf(close, QLatin1StringView("WinCloseButton="), 4);
        s.closeHides = how == u"Hide";
        s.confirmExit = true;
    } else if (close.startsWith(QLatin1StringView("CloseButtons="))) {
        const QString both = valueOf(close, QLatin1StringView("CloseButtons="), 2);
        s.closeHides = flagOf(both[0]);
        s.confirmExit = flagOf(both[1]);
    }

    s.rebuildTrayIcon = v > 241 ? int(leadingDigits(keyed(f, "RebuildTrayIcon=", 2))) : 0;

    w.brevixLeft = placeOf(f, "frmBrevix_Left=");
    w.brevixTop = placeOf(f, "frmBrevix_Top=");
    w.brevixWidth = placeOf(f, "frmBrevix_Width=");
    w.brevixHeight = placeOf(f, "frmBrevix_Height=");
    w.optionsLeft = placeOf(f, "frmOptions_Left=");
    w.optionsTop = placeOf(f, "frmOptions_Top=");

    QString l = f.line();
    if (l.startsWith(QLatin1StringView("frmArrange_Left=")))
        l = f.line();
    if (l.startsWith(QLatin1StringView("frmArrange_Top=")))
        l = f.line();
    w.findLeft = decimalValue(valueOf(l, QLatin1StringView("frmFind_Left="), AtLeastOne));
    w.findTop = placeOf(f, "frmFind_Top=");
    keyed(f, "frmFind_Find=", AnyLength);
    keyed(f, "frmFind_Replace=", AnyLength);
    const QString options = keyed(f, "frmFind_Options=", 4);
    for (int i = 0; i < 4; ++i)
        w.findOptions[size_t(i)] = flagOf(options[i]);

    w.printLeft = placeOf(f, "frmPrint_Left=");
    w.printTop = placeOf(f, "frmPrint_Top=");
    w.printDivide = flagLine(f, "frmPrint_Flag=");
    w.aboutLeft = placeOf(f, "frmAbout_Left=");
    w.aboutTop = placeOf(f, "frmAbout_Top=");

    // Windows the old generation did not have yet keep fixed places.
    w.restoreLeft = 45;
    w.restoreTop = 255;
    if (v > 199) {
        w.alarmLeft = placeOf(f, "frmAlarm_Left=");
        w.alarmTop = placeOf(f, "frmAlarm_Top=");
    } else {
        w.alarmLeft = 45;
        w.alarmTop = 255;
    }
    if (v > 240) {
        w.statisticsLeft = placeOf(f, "frmStatistics_Left=");
        w.statisticsTop = placeOf(f, "frmStatistics_Top=");
    } else {
        w.statisticsLeft = 45;
        w.statisticsTop = 1950;
    }

    l = f.line();
    if (l.startsWith(QLatin1StringView("tbrBrevix_ButtonWidth="))) {
        check(f.line().startsWith(QLatin1StringView("tbrBrevix_Placeholder_Width=")));
        l = f.line();
    }
    c.look.scrollBarX
        = flagOf(valueOf(l, QLatin1StringView("txtBrevix_ScrollBarX="), 1)[0]) ? 1 : 0;

    SheetLook &a = c.look;
    a.backColor = decimalColour(keyed(f, "txtBrevix_BackColor=", AtLeastOne));
    a.fontName = keyed(f, "txtBrevix_Font_Name=", AtLeastOne);
    const double size = decimalValue(keyed(f, "txtBrevix_Font_Size=", AtLeastOne));
    // The NotePad holds sizes of 1 to 256 points, in thousandths.
    const float points = float(size);
    check(size >= 0 && size <= 1000 && std::llround(points * 1000.0) >= 1000
        && std::llround(points * 1000.0) <= 256000);
    a.fontSize = points;
    // The old order: Italic, Bold, Underline, Strikethrough.
    const QString effects = keyed(f, "txtBrevix_Font_Effects=", 4);
    a.effects.italic = flagOf(effects[0]);
    a.effects.bold = flagOf(effects[1]);
    a.effects.underline = flagOf(effects[2]);
    a.effects.strikethrough = flagOf(effects[3]);
    a.fontColor = decimalColour(keyed(f, "txtBrevix_Font_Color=", AtLeastOne));
}

// ------------------------------------------------------------ notepad

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// An alarm line of the old notepad, as an alarm of today's layout.
Alarm convertedAlarm(QString l, int column, int version)
{
    check(l.size() > 75);
    // The tail lengths are three digits each; anything else would make the
    // line's length mean different things to different readers.
    const QStringView lengths = QStringView(l).mid(70, 6);
    check(allDigits(lengths));
    const qsizetype tails = lengths.left(3).toInt() + lengths.mid(3).toInt();
    if (l.size() == 76 + tails)
        l.insert(76, QLatin1StringView("0000N")); // no repeat fields yet: no repeat
    else
        check(l.size() == 81 + tails);
    if (column == 1)
        check(l.startsWith(QLatin1StringView("Delayed")));
    Alarm a = Alarm::fromLine(std::move(l));
    if (version <= 242) {
        // Alarms of those versions had no month, and no day when it was not a date.
        a.setMonth(std::nullopt);
        if (a.day().dayOfMonth() == 0) {
            a.setDay(Alarm::Day::every());
            a.setOrder(std::nullopt);
        }
    }
    return a;
}

void readAlarms(Conversion &c, OldFile &f, std::int64_t presentKey)
{
    NotePadDocument &np = c.np;
    check(f.line() == u"[Alarm]");
    QString l = f.line();
    if (l.startsWith(QLatin1StringView("LastCheck="))) {
        np.lastCheck = leadingDigits(valueOf(l, QLatin1StringView("LastCheck="), 11));
        l = f.line();
    } else {
        np.lastCheck = presentKey - 1;
    }

    // "#=" and four digits, or four digits, "-" and four digits: nothing else.
    check(l.startsWith(QLatin1StringView("#=")) && (l.size() == 6 || l.size() == 11)
        && allDigits(QStringView(l).mid(2, 4)));
    if (l.size() == 11)
        check(l[6] == u'-' && allDigits(QStringView(l).mid(7, 4)));
    const qint64 count0 = leadingDigits(QStringView(l).mid(2, 4));
    qint64 count1 = 0;
    if (c.version > 242) {
        check(l.size() == 11);
        count1 = leadingDigits(QStringView(l).mid(7, 4));
    }
    check(count0 <= MaxAlarmLines && count1 <= MaxAlarmLines && count0 + count1 > 0);

    for (int column = 0; column < 2; ++column) {
        AlarmList &alarms = np.alarms.columns[size_t(column)];
        alarms.clear();
        const qint64 n = column == 0 ? count0 : count1;
        for (qint64 i = 0; i < n; ++i)
            alarms.append(convertedAlarm(f.line(), column, c.version));
    }
}

void readNotePad(Conversion &c, OldFile &f, std::int64_t presentKey)
{
    NotePadDocument &np = c.np;
    ProgramSettings &s = np.settings;

    const QString header = f.line();
    const QLatin1StringView prefix("[Brevix by Quenbry - ");
    check(header.startsWith(prefix) && header.endsWith(u']') && header.size() >= prefix.size() + 5);

    const int sheets = int(leadingDigits(keyed(f, "NumberOfTabs=", 2)));
    // The sheet table has 64 entries and the program needs one sheet at least.
    check(sheets >= 1 && sheets <= MaxSheets);
    s.numberOfSheets = sheets;

    const QString l = f.line();
    check(l.startsWith(QLatin1StringView("SelectedTab=")) && (l.size() == 14 || l.size() == 15));
    const int selected = int(leadingDigits(QStringView(l).mid(12)));
    if (selected < 150) {
        s.startingTab = 0;
        np.currentSheet = selected;
    } else {
        np.currentSheet = selected - 150;
        s.startingTab = selected - 149;
    }
    check(np.currentSheet < sheets);

    s.numberOfBackups = int(leadingDigits(keyed(f, "NumberOfBackups=", 1)));
    const qint64 lastBackup = leadingDigits(keyed(f, "LastBackup=", AtLeastOne));
    // The slot only picks where the next backup goes; bring it into the ring.
    if (s.numberOfBackups > 0 && lastBackup >= s.numberOfBackups)
        s.lastBackup = s.numberOfBackups - 1;
    else
        s.lastBackup = int(qMin<qint64>(lastBackup, 98));

    ClipHistory &h = np.clipHistory;
    const QString history = f.line();
    if (history.isEmpty()) {
        h.separator = DefaultSeparator();
        h.sound = true;
        h.clear = false;
        h.maxLength = 0;
        c.historyFlags.fill(false);
    } else {
        const QString tabs = valueOf(history, QLatin1StringView("MultiClipBoardTabs="), MaxSheets);
        for (int i = 0; i < MaxSheets; ++i)
            c.historyFlags[size_t(i)] = flagOf(tabs[i]);
        h.sound = flagLine(f, "MultiClipBoardBeep=");
        h.clear = flagLine(f, "MultiClipBoardClear=");
        h.maxLength
            = int(qMin<qint64>(leadingDigits(keyed(f, "MultiClipBoardMaxLength=", 10)), 65535));
        const qint64 n = leadingDigits(keyed(f, "MultiClipBoardDivide=", 4));
        QString text = f.take(n);
        f.skip(2); // its line end
        // The NotePad file counts a separator in four digits.
        constexpr qsizetype room = 9999 - 4;
        if (text.size() > room)
            text.truncate(room);
        h.separator = CrLf + text + CrLf;
        check(f.line().isEmpty());
    }

    for (int i = 0; i < sheets; ++i) {
        check(f.line() == QStringLiteral("[Tab") + twoDigits(i) + u']');
        Sheet &sh = np.sheets[size_t(i)];
        sh.caption = keyed(f, "Caption=", AtLeastOne);
        const qint64 length = leadingDigits(keyed(f, "Length=", 10));
        // "Text=", the text and its end mark; the mark itself is not checked.
        check(length <= f.remaining() - 18);
        f.skip(5);
        sh.setText(f.take(length));
        f.skip(13);
        if (i + 1 < sheets)
            f.lineEnd();
    }

    if (f.atEnd()) {
        np.lastCheck = presentKey - 1;
        for (AlarmList &column : np.alarms.columns)
            column.clear();
    } else {
        f.lineEnd();
        readAlarms(c, f, presentKey);
    }
}

// Reads a whole file; a file that cannot be opened counts as missing. Only a
// regular file is read, and only up to its size: a FIFO or a device would
// wait or never end, and counts as damaged.
enum class FileRead { Missing, Failed, Read };

FileRead readFile(const QString &path, const std::function<bool(QByteArrayView)> &reader)
{
    QFile file(path);
    const OpenOutcome open = OpenRegularFile(file);
    if (open == OpenOutcome::Missing)
        return FileRead::Missing;
    // A file there that cannot be read is an error, not an absent file.
    if (open != OpenOutcome::Opened)
        return FileRead::Failed;
    const qint64 size = file.size();
    // Mapping keeps a large old notepad out of memory but for its texts.
    if (uchar *mapped = size > 0 ? file.map(0, size) : nullptr) {
        const bool ok = reader(QByteArrayView(reinterpret_cast<const char *>(mapped), size));
        file.unmap(mapped);
        return ok ? FileRead::Read : FileRead::Failed;
    }
    QByteArray bytes;
    if (!ReadUpTo(file, size, bytes))
        return FileRead::Failed;
    return reader(bytes) ? FileRead::Read : FileRead::Failed;
}

bool writeFile(const QString &path, const QByteArray &bytes, QString &error)
{
    // A failed write leaves no half-written file behind.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush() || !SyncToDisk(file.handle())) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

void ApplyConfigDefaults(Conversion &c, const Screen &screen)
{
    ProgramSettings &s = c.np.settings;
    const ProgramSettings defaults;
    c.version = -1;
    c.notePadFileName = QStringLiteral("Brevix.txt");
    s.rebuildTrayIcon = defaults.rebuildTrayIcon;
    c.sortCases = Sheet {}.sortCases;
    s.closeHides = defaults.closeHides;
    s.confirmExit = defaults.confirmExit;
    s.alwaysOnTop = defaults.alwaysOnTop;
    c.look = SheetLook {};

    // The windows as the program's defaults place them.
    WindowPlaces &w = c.np.places;
    PlaceWindowsByDefault(w, screen, NotePadView {});
    w.findOptions = WindowPlaces {}.findOptions;
    w.printDivide = false;
}

bool ReadOldConfig(Conversion &c, QByteArrayView file)
{
    OldFile f(file);
    try {
        readConfig(c, f);
    } catch (const Damaged &) {
        return false;
    }
    return true;
}

bool ReadOldNotePad(Conversion &c, QByteArrayView file, std::int64_t presentKey)
{
    OldFile f(file);
    try {
        readNotePad(c, f, presentKey);
    } catch (const Damaged &) {
        return false;
    }
    return true;
}

void FinishConversion(Conversion &c)
{
    NotePadDocument &np = c.np;
    const int sheets = np.settings.numberOfSheets;
    if (np.clipHistory.clear)
        for (int i = 0; i < MaxSheets; ++i)
            if (c.historyFlags[size_t(i)])
                np.sheets[size_t(i)].setText({});

    np.clipHistory.tab = 0;
    for (int i = sheets - 1; i >= 0; --i)
        if (c.historyFlags[size_t(i)])
            np.clipHistory.tab = i + 1;
    np.clipHistory.bottom = false;

    const SheetLook &a = c.look;
    for (int i = 0; i < sheets; ++i) {
        Sheet &sh = np.sheets[size_t(i)];
        sh.look = a;
        sh.sortCases = c.sortCases;
        sh.selStart = 0;
        sh.selLength = 0;
    }
    np.alarmStyle.fontName = a.fontName;
    np.alarmStyle.fontSize = a.fontSize;
    np.alarmStyle.effects = a.effects;
    np.alarmStyle.backColor = a.backColor;
    np.alarmStyle.fontColor = a.fontColor;

    const ProgramSettings defaults;
    np.settings.tabsFont = defaults.tabsFont;
    np.settings.toolBarBottom = defaults.toolBarBottom;
    np.settings.buttonPicture = defaults.buttonPicture;
    np.settings.buttonText = defaults.buttonText;
}

QByteArray ConvertedFile(const Conversion &c, const QString &programDir)
{
    QByteArray bytes = SerializeNotePad(c.np, programDir);
    // The converter names the format it was made for in the header.
    const QByteArray header = "\r\n[Brevix v" + VersionText().toLatin1() + " by Quenbry - ";
    const qsizetype at = bytes.indexOf(header);
    if (at >= 0)
        bytes.replace(at + 11, VersionText().toLatin1().size(), "3.00");
    return bytes;
}

Outcome RunConverter(
    const QString &programDir, Prompter &prompter, const Clock &clock, const Screen &screen)
{
    const QString dir = QDir::toNativeSeparators(programDir);
    const QChar separator = QDir::separator();
    const QString appDir = dir.endsWith(separator) ? dir : dir + separator;

    Conversion c;
    for (AlarmList &column : c.np.alarms.columns)
        column.clear();

    const QString configPath = appDir + ConfigName;
    const FileRead config
        = readFile(configPath, [&c](QByteArrayView bytes) { return ReadOldConfig(c, bytes); });
    if (config == FileRead::Missing) {
        ApplyConfigDefaults(c, screen);
    } else if (config == FileRead::Failed) {
        prompter.ask({ QStringLiteral("The File ") + configPath
                + QStringLiteral(
                    " (Configuration File) Is CORRUPTED: Delete It and ReRun Convert!"),
            FatalCaption, MessageIcon::Critical, MessageButtons::Ok, Answer::Ok });
        return Outcome::ConfigCorrupt;
    }

    const QString notePadPath = appDir + c.notePadFileName;
    const std::int64_t presentKey = MinuteKey(clock.now());
    const FileRead notePad = readFile(
        notePadPath, [&](QByteArrayView bytes) { return ReadOldNotePad(c, bytes, presentKey); });
    if (notePad == FileRead::Missing) {
        prompter.ask({ QStringLiteral("The File ") + notePadPath
                + QStringLiteral(" (Current NotePad) Does NOT Exist."),
            FatalCaption, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok });
        return Outcome::NotePadMissing;
    }
    if (notePad != FileRead::Read) {
        prompter.ask({ QStringLiteral("The File ") + notePadPath
                + QStringLiteral(" (Current NotePad) Is CORRUPTED."),
            FatalCaption, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok });
        return Outcome::NotePadCorrupt;
    }

    FinishConversion(c);
    const QByteArray bytes = ConvertedFile(c, dir);
    QString error;
    if (!writeFile(appDir + TemporaryFileName, bytes, error)) {
        prompter.ask({ QStringLiteral("The File ") + appDir
                + QStringLiteral("Brevix.ini (Brevix v3.00 NotePad) Can NOT Be Saved:")
                + QStringLiteral("\r\n\r\n") + error,
            FatalCaption, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok });
        return Outcome::WriteFailed;
    }

    // QFile::rename leaves an existing target alone, as these renames must.
    QFile::rename(configPath, configPath + QStringLiteral(".bak"));
    QFile::rename(notePadPath, notePadPath + QStringLiteral(".bak"));
    QFile::rename(appDir + TemporaryFileName, configPath);

    prompter.ask({ QStringLiteral("The File ") + appDir
            + QStringLiteral("Brevix.ini Was Successfully Converted to the New NotePad "
                             "Format of Brevix v3.00.")
            + QStringLiteral("\r\n\r\n") + QStringLiteral("Old Files Was Copied to *.bak"),
        DoneCaption, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok });
    return Outcome::Converted;
}

} // namespace brevix::convert
