#include "converter.h"

#include "notepad/minutekey.h"
#include "notepad/notepadfile.h"
#include "notepad/notepadkeys.h"
#include "notepad/storage.h"
#include "notepad/windowplaces.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/screen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

constexpr int AnyLength = -2; // the key alone is checked; AtLeastOne: a "1+" value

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

// A window coordinate of the old configuration, in twips.
double twipsOf(OldFile &f, const char *key)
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

    // What the old configuration does not hold takes the program's default.
    if (shortForm && v >= 220)
        s.alwaysOnTop = flagLine(f, "AlwaysOnTop=");
    else
        ResetKeys(c.np, HeadKeys(), { QLatin1StringView("AlwaysOnTop=") });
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

    if (v > 241)
        s.rebuildTrayIcon = int(leadingDigits(keyed(f, "RebuildTrayIcon=", 2)));
    else
        ResetKeys(c.np, HeadKeys(), { QLatin1StringView("RebuildTrayIcon=") });

    // Places in twips in the file, in pixels in the NotePad.
    const TwipScale &t = c.scale;
    const auto across = [&](const char *key) { return t.pixelsX(twipsOf(f, key)); };
    const auto down = [&](const char *key) { return t.pixelsY(twipsOf(f, key)); };
    w.brevixLeft = across("frmBrevix_Left=");
    w.brevixTop = down("frmBrevix_Top=");
    w.brevixWidth = across("frmBrevix_Width=");
    w.brevixHeight = down("frmBrevix_Height=");
    w.optionsLeft = across("frmOptions_Left=");
    w.optionsTop = down("frmOptions_Top=");

    QString l = f.line();
    if (l.startsWith(QLatin1StringView("frmArrange_Left=")))
        l = f.line();
    if (l.startsWith(QLatin1StringView("frmArrange_Top=")))
        l = f.line();
    w.findLeft
        = t.pixelsX(decimalValue(valueOf(l, QLatin1StringView("frmFind_Left="), AtLeastOne)));
    w.findTop = down("frmFind_Top=");
    keyed(f, "frmFind_Find=", AnyLength);
    keyed(f, "frmFind_Replace=", AnyLength);
    const QString options = keyed(f, "frmFind_Options=", 4);
    for (int i = 0; i < 4; ++i)
        w.findOptions[size_t(i)] = flagOf(options[i]);

    w.printLeft = across("frmPrint_Left=");
    w.printTop = down("frmPrint_Top=");
    w.printDivide = flagLine(f, "frmPrint_Flag=");
    w.aboutLeft = across("frmAbout_Left=");
    w.aboutTop = down("frmAbout_Top=");

    // Windows the old generation did not have yet keep fixed places, in twips.
    w.restoreLeft = t.pixelsX(45);
    w.restoreTop = t.pixelsY(255);
    if (v > 199) {
        w.alarmLeft = across("frmAlarm_Left=");
        w.alarmTop = down("frmAlarm_Top=");
    } else {
        w.alarmLeft = t.pixelsX(45);
        w.alarmTop = t.pixelsY(255);
    }
    if (v > 240) {
        w.statisticsLeft = across("frmStatistics_Left=");
        w.statisticsTop = down("frmStatistics_Top=");
    } else {
        w.statisticsLeft = t.pixelsX(45);
        w.statisticsTop = t.pixelsY(1950);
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
        // Values above the NotePad's range are brought into it.
        h.maxLength = int(qMin<qint64>(leadingDigits(keyed(f, "MultiClipBoardMaxLength=", 10)),
            std::numeric_limits<int>::max()));
        ClampKeys(np, HistoryKeys(), { QLatin1StringView("MaxLength=") });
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

// What reading an old file came to. Only a regular file is read, and only
// up to its size: a FIFO or a device would wait or never end.
struct FileRead {
    enum Status { Missing, Unreadable, Current, Damaged, Read };
    Status status = Missing;
    QString why; // why an Unreadable file cannot be read
};

// The head of every NotePad file of today's format: its empty line and banner.
QByteArray notePadHead()
{
    const QByteArray file = SerializeNotePad(NotePadDocument {}, QString());
    return file.left(file.indexOf("[Brevix v"));
}

// accept tells whether the bytes read are what was looked for.
FileRead readFile(
    const QString &path, bool recognisesNotePad, const std::function<bool(QByteArrayView)> &accept)
{
    QFile file(path);
    QString why;
    switch (OpenRegularFile(file, &why)) {
    case OpenOutcome::Opened:
        break;
    case OpenOutcome::Missing:
        return {};
    case OpenOutcome::DanglingLink:
        return { FileRead::Unreadable, DanglingLinkReason(why) };
    case OpenOutcome::NotRegular:
        return { FileRead::Unreadable, NotAFileReason(path) };
    case OpenOutcome::Failed:
        return { FileRead::Unreadable, why };
    }
    const auto judge = [&](QByteArrayView bytes) {
        // A NotePad of today is no old file: nothing in it is to be converted.
        if (recognisesNotePad && bytes.startsWith(notePadHead()))
            return FileRead { FileRead::Current, {} };
        return FileRead { accept(bytes) ? FileRead::Read : FileRead::Damaged, {} };
    };
    const qint64 size = file.size();
    // Mapping keeps a large old notepad out of memory but for its texts.
    if (uchar *mapped = size > 0 ? file.map(0, size) : nullptr) {
        FileRead read = judge(QByteArrayView(reinterpret_cast<const char *>(mapped), size));
        file.unmap(mapped);
        return read;
    }
    QByteArray bytes;
    if (!ReadUpTo(file, size, bytes))
        return { FileRead::Unreadable, file.errorString() };
    return judge(bytes);
}

// A name in use, by a file, a folder or a link (even one to nothing).
bool nameTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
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
    c.version = -1;
    c.notePadFileName = QStringLiteral("Brevix.txt");
    // What the old configuration would have held takes the program's default.
    ResetKeys(c.np, HeadKeys(),
        { QLatin1StringView("AlwaysOnTop="), QLatin1StringView("CloseButtons="),
            QLatin1StringView("RebuildTrayIcon=") });
    const Sheet fresh;
    c.sortCases = fresh.sortCases;
    c.look = fresh.look;

    // The windows as the program's defaults place them.
    WindowPlaces &w = c.np.places;
    PlaceWindowsByDefault(w, screen, NotePadView {});
    ResetKeys(w, WindowKeys(), { QLatin1StringView("Find_Options=") });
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

    // The old generation had neither: the program's defaults.
    ResetKeys(np, HeadKeys(),
        { QLatin1StringView("TabsFontEffects="), QLatin1StringView("TabsFontName="),
            QLatin1StringView("TabsFontSize="), QLatin1StringView("ToolBar=") });
}

QByteArray ConvertedFile(const Conversion &c, const QString &programDir)
{
    QByteArray bytes = SerializeNotePad(c.np, programDir, c.scale);
    // The converter names the format it was made for in the header.
    const QByteArray header = "\r\n[Brevix v" + VersionText().toLatin1() + " by Quenbry - ";
    const qsizetype at = bytes.indexOf(header);
    if (at >= 0)
        bytes.replace(at + 11, VersionText().toLatin1().size(), "3.00");
    return bytes;
}

namespace
{
// The files a conversion renames, so that a rename that fails can put back
// those already done.
class Renames
{
public:
    // Renames from to to, never over another file; false with the reason.
    bool rename(const QString &from, const QString &to, QString &error)
    {
        if (nameTaken(to)) {
            error = QStringLiteral("The File ") + to + QStringLiteral(" ALREADY Exists.");
            return false;
        }
        if (!RenameKeeping(from, to, &error))
            return false;
        m_done.append({ from, to });
        return true;
    }
    // Puts back every rename done; false when one could not be.
    bool undo()
    {
        bool all = true;
        while (!m_done.isEmpty()) {
            const auto [from, to] = m_done.takeLast();
            all &= RenameKeeping(to, from);
        }
        return all;
    }

private:
    QList<std::pair<QString, QString>> m_done;
};

Message fatal(const QString &text, MessageIcon icon)
{
    return { text, FatalCaption, icon, MessageButtons::Ok, Answer::Ok };
}
} // namespace

Outcome RunConverter(
    const QString &programDir, Prompter &prompter, const Clock &clock, const Screen &screen)
{
    const QString dir = QDir::toNativeSeparators(programDir);
    const QChar separator = QDir::separator();
    const QString appDir = dir.endsWith(separator) ? dir : dir + separator;
    const QString bak = QStringLiteral(".bak");

    Conversion c;
    c.scale = TwipScale::of(screen);
    for (AlarmList &column : c.np.alarms.columns)
        column.clear();

    const QString configPath = appDir + ConfigName;
    const FileRead config = readFile(
        configPath, true, [&c](QByteArrayView bytes) { return ReadOldConfig(c, bytes); });
    switch (config.status) {
    case FileRead::Missing:
        ApplyConfigDefaults(c, screen);
        break;
    case FileRead::Unreadable:
        prompter.ask(fatal(QStringLiteral("The File ") + configPath
                + QStringLiteral(" (Configuration File) Can NOT Be Read:")
                + QStringLiteral("\r\n\r\n") + config.why,
            MessageIcon::Critical));
        return Outcome::ConfigUnreadable;
    case FileRead::Current:
        // Deleting it, as for a damaged old configuration, would delete the notes.
        prompter.ask(fatal(QStringLiteral("The File ") + configPath
                + QStringLiteral(" Is ALREADY in the New NotePad Format of Brevix: There Is "
                                 "NOTHING to Convert."),
            MessageIcon::Warning));
        return Outcome::NothingToConvert;
    case FileRead::Damaged:
        prompter.ask(fatal(QStringLiteral("The File ") + configPath
                + QStringLiteral(
                    " (Configuration File) Is CORRUPTED: Delete It and ReRun Convert!"),
            MessageIcon::Critical));
        return Outcome::ConfigCorrupt;
    case FileRead::Read:
        break;
    }

    const QString notePadPath = appDir + c.notePadFileName;
    const std::int64_t presentKey = MinuteKey(clock.now());
    const FileRead notePad = readFile(notePadPath, false,
        [&](QByteArrayView bytes) { return ReadOldNotePad(c, bytes, presentKey); });
    switch (notePad.status) {
    case FileRead::Missing:
        prompter.ask(fatal(QStringLiteral("The File ") + notePadPath
                + QStringLiteral(" (Current NotePad) Does NOT Exist."),
            MessageIcon::Warning));
        return Outcome::NotePadMissing;
    case FileRead::Unreadable:
        prompter.ask(fatal(QStringLiteral("The File ") + notePadPath
                + QStringLiteral(" (Current NotePad) Can NOT Be Read:") + QStringLiteral("\r\n\r\n")
                + notePad.why,
            MessageIcon::Warning));
        return Outcome::NotePadUnreadable;
    case FileRead::Current:
    case FileRead::Damaged:
        prompter.ask(fatal(QStringLiteral("The File ") + notePadPath
                + QStringLiteral(" (Current NotePad) Is CORRUPTED."),
            MessageIcon::Warning));
        return Outcome::NotePadCorrupt;
    case FileRead::Read:
        break;
    }

    // The old files keep their names with ".bak"; a copy of an earlier run
    // there is never overwritten, and then nothing is converted.
    QStringList kept;
    if (config.status == FileRead::Read)
        kept << configPath;
    kept << notePadPath;
    for (const QString &old : kept) {
        if (nameTaken(old + bak)) {
            prompter.ask(fatal(QStringLiteral("The File ") + old + bak
                    + QStringLiteral(" ALREADY Exists and Is NOT Overwritten: Move It Away and "
                                     "ReRun Convert!"),
                MessageIcon::Warning));
            return Outcome::BackupInTheWay;
        }
    }

    FinishConversion(c);
    const QByteArray bytes = ConvertedFile(c, dir);
    const QString written = appDir + TemporaryFileName;
    QString error;
    if (!writeFile(written, bytes, error)) {
        prompter.ask(fatal(QStringLiteral("The File ") + appDir
                + QStringLiteral("Brevix.ini (Brevix v3.00 NotePad) Can NOT Be Saved:")
                + QStringLiteral("\r\n\r\n") + error,
            MessageIcon::Warning));
        return Outcome::WriteFailed;
    }

    // The new NotePad takes its name only once both old files are kept; a
    // rename that fails puts everything back, and nothing is converted.
    QList<std::pair<QString, QString>> moves;
    for (const QString &old : kept)
        moves.append({ old, old + bak });
    moves.append({ written, configPath });
    Renames renames;
    for (const auto &[from, to] : moves) {
        if (renames.rename(from, to, error))
            continue;
        if (renames.undo())
            QFile::remove(written);
        prompter.ask(
            fatal(QStringLiteral("The File ") + from + QStringLiteral(" Can NOT Be Renamed to ")
                    + to + u':' + QStringLiteral("\r\n\r\n") + error,
                MessageIcon::Warning));
        return Outcome::RenameFailed;
    }

    prompter.ask({ QStringLiteral("The File ") + appDir
            + QStringLiteral("Brevix.ini Was Successfully Converted to the New NotePad "
                             "Format of Brevix v3.00.")
            + QStringLiteral("\r\n\r\n") + QStringLiteral("Old Files Was Copied to *.bak"),
        DoneCaption, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok });
    return Outcome::Converted;
}

} // namespace brevix::convert
