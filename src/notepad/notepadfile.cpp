#include "notepadfile.h"

#include "brevixconfig.h"
#include "platform/codepage.h"
#include "platform/filesystem.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace brevix
{

QByteArrayView TakeCrLfLine(QByteArrayView file, qsizetype &pos)
{
    const char *start = file.data() + pos;
    const char *end = file.data() + file.size();
    const char *p = start;
    for (;;) {
        p = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)));
        if (!p || (p + 1 < end && p[1] == '\n'))
            break;
        ++p;
    }
    const char *lineEnd = p ? p : end;
    pos = (p ? (p + 2) : end) - file.data();
    return QByteArrayView(start, lineEnd - start);
}

QString VersionText()
{
    return QStringLiteral(BREVIX_VERSION_TEXT);
}

namespace
{

const char *const Banner[] = {
    "",
    "            ************************************************",
    "            *                                              *",
    "            *                   WARNING:                   *",
    "            *   This Is an Automatically Generated File;   *",
    "            *   It Will Be Read and Overwritten.           *",
    "            *                                              *",
    "            *               DO NOT MODIFY!!!               *",
    "            *                                              *",
    "            ************************************************",
    "",
};

const QLatin1StringView EndOfTab("_____EndOfTab");

// ---------------------------------------------------------------- reading

struct Corrupt {
    QString reason;
};

// Thrown when the file turns out not to be UTF-8: it is then read again as
// Windows-1252, as a file of the old generation.
struct NotUtf8 {
};

class Reader
{
public:
    Reader(QByteArrayView file, const std::shared_ptr<const char> &owner, bool utf8,
        const std::function<void(qsizetype)> &consumed)
        : m_data(file.data())
        , m_size(file.size())
        , m_owner(owner)
        , m_utf8(utf8)
        , m_consumed(consumed)
    {
    }

    qsizetype remaining() const { return m_size - m_pos; }

    // One line without its CR LF; a last line may lack it.
    QString line()
    {
        if (m_pos >= m_size)
            throw Corrupt { QStringLiteral("end of file") };
        const QByteArrayView bytes = TakeCrLfLine(QByteArrayView(m_data, m_size), m_pos);
        if (!m_utf8)
            return DecodeWindows1252(bytes);
        if (!IsValidUtf8(bytes))
            throw NotUtf8 {};
        return QString::fromUtf8(bytes);
    }

    void expectLine(const QString &expected, const char *what)
    {
        if (line() != expected)
            throw Corrupt { QString::fromLatin1(what) };
    }

    // The value after key, whose width is exact (width >= 0) or at least one
    // character (width < 0).
    QString keyed(QLatin1StringView key, int width)
    {
        const QString l = line();
        if (!l.startsWith(key))
            throw Corrupt { QStringLiteral("missing ") + key };
        const qsizetype valueLength = l.size() - key.size();
        if (width >= 0 ? valueLength != width : valueLength < 1)
            throw Corrupt { QStringLiteral("bad width of ") + key };
        return l.mid(key.size());
    }

    // The sheet text: "Text=" + length characters + "_____EndOfTab" + NN + CR LF.
    // The text is checked and its bytes kept; it is decoded when first read.
    void sheetText(SheetText &text, qint64 length, const QString &nn)
    {
        // Every character takes one byte at least.
        if (remaining() < 22 || length > remaining() - 22)
            throw Corrupt { QStringLiteral("text beyond the end of the file") };
        if (std::memcmp(m_data + m_pos, "Text=", 5) != 0)
            throw Corrupt { QStringLiteral("missing Text=") };
        const qsizetype textStart = m_pos + 5;
        qsizetype textEnd = textStart + length;
        if (m_utf8) {
            const Utf8Span span
                = Utf8SpanOfUnits(QByteArrayView(m_data + textStart, m_size - textStart), length);
            if (span.outcome == Utf8Span::NotUtf8)
                throw NotUtf8 {};
            if (span.outcome == Utf8Span::TooShort)
                throw Corrupt { QStringLiteral("text length") };
            textEnd = textStart + span.bytes;
        }
        if (m_size - textEnd < 17)
            throw Corrupt { QStringLiteral("text beyond the end of the file") };
        const QByteArray tail
            = QByteArray(EndOfTab.data(), EndOfTab.size()) + nn.toLatin1() + "\r\n";
        if (std::memcmp(m_data + textEnd, tail.constData(), 17) != 0)
            throw Corrupt { QStringLiteral("missing end mark of a sheet") };
        if (m_owner) {
            text.setEncoded(m_owner, m_data + textStart, textEnd - textStart, length, m_utf8);
        } else {
            // The sheets' bytes are copied one after another into a block of
            // their own: the file may change on disk while they are kept.
            if (!m_block)
                m_block = AllocateBulk(m_size);
            if (!m_block)
                throw std::bad_alloc();
            char *const at = m_block.get() + m_blockUsed;
            std::memcpy(at, m_data + textStart, size_t(textEnd - textStart));
            m_blockUsed += textEnd - textStart;
            text.setEncoded(m_block, at, textEnd - textStart, length, m_utf8);
        }
        m_pos = textEnd + 17;
        if (m_consumed)
            m_consumed(m_pos);
    }

private:
    const char *m_data;
    qsizetype m_size;
    std::shared_ptr<const char> m_owner; // holds the file's bytes, which the sheets keep
    std::shared_ptr<char> m_block; // where the sheets' bytes are kept otherwise
    qsizetype m_blockUsed = 0;
    qsizetype m_pos = 0;
    bool m_utf8;
    const std::function<void(qsizetype)> &m_consumed;
};

// The number formed by the leading digits; 0 without any.
qint64 leadingNumber(QStringView s)
{
    qint64 v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            break;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

qint64 leadingHex(QStringView s)
{
    qint64 v = 0;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        const int d = (u >= u'0' && u <= u'9') ? u - u'0'
            : (u >= u'A' && u <= u'F')         ? u - u'A' + 10
            : (u >= u'a' && u <= u'f')         ? u - u'a' + 10
                                               : -1;
        if (d < 0)
            break;
        v = v * 16 + d;
    }
    return v;
}

bool flag(QChar c)
{
    if (c == u'0')
        return false;
    if (c == u'1')
        return true;
    throw Corrupt { QStringLiteral("bad flag") };
}

FontEffects effects(const QString &v)
{
    return { flag(v[0]), flag(v[1]), flag(v[2]), flag(v[3]) };
}

Colour hexColour(const QString &v)
{
    return static_cast<Colour>(static_cast<quint32>(leadingHex(v)));
}

// A window place: an optional sign, digits and an optional fraction, as the
// writer writes them.
double place(const QString &v)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+'))
        negative = v[i++] == u'-';
    qsizetype end = i;
    while (end < v.size() && v[end].isDigit() && v[end].unicode() < 128)
        ++end;
    if (end < v.size() && v[end] == u'.') {
        ++end;
        while (end < v.size() && v[end].isDigit() && v[end].unicode() < 128)
            ++end;
    }
    bool ok = false;
    const double d = v.mid(i, end - i).toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    return negative ? -d : d;
}

double fontSize(const QString &v)
{
    const double size = double(leadingNumber(v)) / 1000.0;
    if (size < 1 || size > 256)
        throw Corrupt { QStringLiteral("font size out of range") };
    return size;
}

QString nonEmptyValue(Reader &r, QLatin1StringView key)
{
    return r.keyed(key, -1);
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

void readAlarmLine(NotePadDocument &np, int column, const QString &l)
{
    if (l.size() < 81)
        throw Corrupt { QStringLiteral("alarm line too short") };
    const qint64 tails
        = leadingNumber(QStringView(l).mid(70, 3)) + leadingNumber(QStringView(l).mid(73, 3));
    if (l.size() != 81 + tails)
        throw Corrupt { QStringLiteral("alarm line length") };
    if (column == 1 && !l.startsWith(QLatin1StringView("Delayed")))
        throw Corrupt { QStringLiteral("delayed line without Delayed") };
    np.alarms.columns[size_t(column)].append(l);
}

void read(NotePadDocument &np, Reader &r)
{
    for (const char *b : Banner)
        r.expectLine(QString::fromLatin1(b), "banner");

    const QString header = r.line();
    // The fixed parts, the four-character version and a folder of one character
    // at least: a program in "/" writes a header of 29.
    if (header.size() < 29 || !header.startsWith(QLatin1StringView("[Brevix v"))
        || !header.endsWith(u']') || !header.contains(QLatin1StringView(" by Quenbry - ")))
        throw Corrupt { QStringLiteral("header") };

    ProgramSettings &s = np.settings;
    s.alwaysOnTop = flag(r.keyed(QLatin1StringView("AlwaysOnTop="), 1)[0]);
    const QString close = r.keyed(QLatin1StringView("CloseButtons="), 2);
    s.closeHides = flag(close[0]);
    s.confirmExit = flag(close[1]);
    s.lastBackup = int(leadingNumber(r.keyed(QLatin1StringView("LastBackup="), 2)));
    s.numberOfBackups = int(leadingNumber(r.keyed(QLatin1StringView("NumberOfBackups="), 2)));
    if (s.numberOfBackups > 0 && s.lastBackup >= s.numberOfBackups)
        throw Corrupt { QStringLiteral("LastBackup beyond the ring") };
    s.numberOfSheets = int(leadingNumber(r.keyed(QLatin1StringView("NumberOfSheets="), 2)));
    // The sheet table has 64 entries and the program needs one sheet at least.
    if (s.numberOfSheets < 1 || s.numberOfSheets > MaxSheets)
        throw Corrupt { QStringLiteral("NumberOfSheets") };
    s.rebuildTrayIcon = int(leadingNumber(r.keyed(QLatin1StringView("RebuildTrayIcon="), 2)));
    const int tab = int(leadingNumber(r.keyed(QLatin1StringView("StartingTab="), 3)));
    int startingTab = 0;
    int current = tab;
    if (tab >= 667) {
        startingTab = tab - 666;
        current = startingTab - 1;
    }
    // A current sheet beyond the sheets in use would index outside the table.
    if (current >= s.numberOfSheets)
        throw Corrupt { QStringLiteral("StartingTab beyond the sheets") };
    s.startingTab = startingTab;
    np.currentSheet = current;
    s.tabsFont.effects = effects(r.keyed(QLatin1StringView("TabsFontEffects="), 4));
    s.tabsFont.name = nonEmptyValue(r, QLatin1StringView("TabsFontName="));
    const qint64 tabsSize = leadingNumber(r.keyed(QLatin1StringView("TabsFontSize="), 6));
    if (tabsSize < 1000 || tabsSize > 256000)
        throw Corrupt { QStringLiteral("TabsFontSize") };
    s.tabsFont.size = double(tabsSize) / 1000.0;
    const QString toolBar = r.keyed(QLatin1StringView("ToolBar="), 3);
    s.toolBarBottom = flag(toolBar[0]);
    s.buttonPicture = flag(toolBar[1]);
    s.buttonText = flag(toolBar[2]);
    r.expectLine(QStringLiteral(""), "empty line after the head");

    r.expectLine(QStringLiteral("[Alarm/Scheduler]"), "alarm section");
    AlarmStyle &a = np.alarmStyle;
    a.backColor = hexColour(r.keyed(QLatin1StringView("BackColor="), 8));
    a.fontColor = hexColour(r.keyed(QLatin1StringView("FontColor="), 8));
    a.effects = effects(r.keyed(QLatin1StringView("FontEffects="), 4));
    a.fontName = nonEmptyValue(r, QLatin1StringView("FontName="));
    a.fontSize = fontSize(r.keyed(QLatin1StringView("FontSize="), 6));
    np.lastCheck = leadingNumber(r.keyed(QLatin1StringView("LastCheck="), 11));
    const QString counts = r.keyed(QLatin1StringView("NumberOfAlarms="), 9);
    if (counts[4] != u'-')
        throw Corrupt { QStringLiteral("NumberOfAlarms") };
    const qint64 count0 = leadingNumber(QStringView(counts).left(4));
    const qint64 count1 = leadingNumber(QStringView(counts).mid(5));
    if (count0 > MaxAlarmLines || count1 > MaxAlarmLines)
        throw Corrupt { QStringLiteral("too many alarms") };
    // Every alarm line takes 83 bytes at least.
    if ((count0 + count1) * 83 > r.remaining())
        throw Corrupt { QStringLiteral("alarm count beyond the end of the file") };
    for (int column = 0; column < 2; ++column) {
        np.alarms.columns[size_t(column)].clear();
        const qint64 n = column == 0 ? count0 : count1;
        for (qint64 i = 0; i < n; ++i)
            readAlarmLine(np, column, r.line());
    }
    r.expectLine(QStringLiteral(""), "empty line after the alarms");

    r.expectLine(QStringLiteral("[ClipBoard History]"), "history section");
    ClipHistory &h = np.clipHistory;
    h.bottom = flag(r.keyed(QLatin1StringView("Bottom="), 1)[0]);
    h.clear = flag(r.keyed(QLatin1StringView("Clear="), 1)[0]);
    const qint64 maxLength = leadingNumber(r.keyed(QLatin1StringView("MaxLength="), 10));
    if (maxLength > 65535)
        throw Corrupt { QStringLiteral("MaxLength") };
    h.maxLength = int(maxLength);
    {
        const QString sep = r.line();
        if (!sep.startsWith(QLatin1StringView("Separator=")) || sep.size() < 14)
            throw Corrupt { QStringLiteral("Separator") };
        const qint64 n = leadingNumber(QStringView(sep).mid(10, 4));
        if (sep.size() != 14 + 2 * n)
            throw Corrupt { QStringLiteral("Separator length") };
        QString value(n, Qt::Uninitialized);
        for (qint64 i = 0; i < n; ++i)
            value[i] = Windows1252Char(
                static_cast<unsigned char>(leadingHex(QStringView(sep).mid(14 + 2 * i, 2))));
        h.separator = value;
    }
    h.sound = flag(r.keyed(QLatin1StringView("Sound="), 1)[0]);
    h.tab = int(leadingNumber(r.keyed(QLatin1StringView("Tab="), 2)));
    if (h.tab > s.numberOfSheets)
        throw Corrupt { QStringLiteral("history tab beyond the sheets") };
    r.expectLine(QStringLiteral(""), "empty line after the history");

    for (int i = 0; i < s.numberOfSheets; ++i) {
        const QString nn = twoDigits(i);
        r.expectLine(QStringLiteral("[Tab") + nn + QLatin1Char(']'), "sheet block line");
        Sheet &sh = np.sheets[size_t(i)];
        sh.look.backColor = hexColour(r.keyed(QLatin1StringView("BackColor="), 8));
        sh.caption = nonEmptyValue(r, QLatin1StringView("Caption="));
        sh.look.fontColor = hexColour(r.keyed(QLatin1StringView("FontColor="), 8));
        sh.look.effects = effects(r.keyed(QLatin1StringView("FontEffects="), 4));
        sh.look.fontName = nonEmptyValue(r, QLatin1StringView("FontName="));
        sh.look.fontSize = float(fontSize(r.keyed(QLatin1StringView("FontSize="), 6)));
        const qint64 length = leadingNumber(r.keyed(QLatin1StringView("Length="), 10));
        const QString scroll = r.keyed(QLatin1StringView("ScrollBarX="), 1);
        if (scroll != u"0" && scroll != u"1")
            throw Corrupt { QStringLiteral("ScrollBarX") };
        sh.look.scrollBarX = scroll == u"1" ? 1 : 0;
        const QString sel = r.keyed(QLatin1StringView("Selection="), 20);
        const qint64 selStart = leadingNumber(QStringView(sel).left(10));
        const qint64 selLength = leadingNumber(QStringView(sel).mid(10));
        if (selStart > std::numeric_limits<std::int32_t>::max()
            || selLength > std::numeric_limits<std::int32_t>::max())
            throw Corrupt { QStringLiteral("Selection") };
        sh.selStart = std::int32_t(selStart);
        sh.selLength = std::int32_t(selLength);
        sh.sortCases = flag(r.keyed(QLatin1StringView("SortCases="), 1)[0]);
        r.sheetText(sh.storedText(), length, nn);
        r.expectLine(QStringLiteral(""), "empty line after a sheet");
    }

    r.expectLine(QStringLiteral("[Windows]"), "window section");
    WindowPlaces &w = np.places;
    auto placeOf = [&r](const char *key) { return place(r.keyed(QLatin1StringView(key), -1)); };
    w.brevixHeight = placeOf("Brevix_Height=");
    w.brevixLeft = placeOf("Brevix_Left=");
    w.brevixTop = placeOf("Brevix_Top=");
    w.brevixWidth = placeOf("Brevix_Width=");
    w.aboutLeft = placeOf("About_Left=");
    w.aboutTop = placeOf("About_Top=");
    w.alarmLeft = placeOf("Alarm_Left=");
    w.alarmTop = placeOf("Alarm_Top=");
    w.findLeft = placeOf("Find_Left=");
    const QString findOptions = r.keyed(QLatin1StringView("Find_Options="), 4);
    for (int i = 0; i < 4; ++i)
        w.findOptions[size_t(i)] = flag(findOptions[i]);
    w.findTop = placeOf("Find_Top=");
    w.optionsLeft = placeOf("Options_Left=");
    w.optionsTop = placeOf("Options_Top=");
    w.printDivide = flag(r.keyed(QLatin1StringView("Print_Flag="), 1)[0]);
    w.printLeft = placeOf("Print_Left=");
    w.printTop = placeOf("Print_Top=");
    w.restoreLeft = placeOf("Restore_Left=");
    w.restoreTop = placeOf("Restore_Top=");
    w.statisticsLeft = placeOf("Statistics_Left=");
    w.statisticsTop = placeOf("Statistics_Top=");
}

// ---------------------------------------------------------------- writing

QByteArray digits(qint64 value, int width)
{
    return QByteArray::number(qMax<qint64>(value, 0)).rightJustified(width, '0');
}

QByteArray hex(Colour c)
{
    return QByteArray::number(static_cast<quint32>(c), 16).toUpper().rightJustified(8, '0');
}

QByteArray flagOf(bool b)
{
    return b ? "1" : "0";
}

QByteArray effectsOf(const FontEffects &e)
{
    return flagOf(e.bold) + flagOf(e.italic) + flagOf(e.strikethrough) + flagOf(e.underline);
}

QByteArray sizeOf(double points)
{
    return digits(std::llround(points * 1000.0), 6);
}

QByteArray placeText(double twips)
{
    if (!std::isfinite(twips))
        return "0";
    if (twips == std::floor(twips) && std::fabs(twips) < 1e15)
        return QByteArray::number(static_cast<qint64>(twips));
    QByteArray s = QByteArray::number(twips, 'f', 6);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    return s;
}

// A value that must stay on its line: a line break would end it early and an
// empty one fails the reader's check, and either would make the whole file
// unreadable at the next start.
QByteArray oneLine(const QString &value, const char *whenEmpty)
{
    return OneLineValue(value, QString::fromLatin1(whenEmpty)).toUtf8();
}

class Writer
{
public:
    Writer(QIODevice &out, const std::function<void()> &progress)
        : m_out(out)
        , m_progress(progress)
    {
        m_buffer.reserve(ChunkSize + 4096);
    }

    void line(const QByteArray &text)
    {
        m_buffer += text;
        m_buffer += "\r\n";
        if (m_buffer.size() >= ChunkSize)
            flush();
    }
    void raw(QByteArrayView bytes)
    {
        if (bytes.size() >= ChunkSize) {
            flush();
            put(bytes);
        } else {
            m_buffer += bytes;
            if (m_buffer.size() >= ChunkSize)
                flush();
        }
    }
    // Encodes text in slices into a buffer that is used again, so a large
    // sheet costs no large temporary copy.
    void text(QStringView text)
    {
        constexpr qsizetype Slice = qsizetype(256) * 1024;
        for (qsizetype at = 0; at < text.size(); at += Slice) {
            QStringView part = text.mid(at, Slice);
            // Keep a surrogate pair in one slice.
            if (part.size() == Slice && part.back().isHighSurrogate() && at + Slice < text.size())
                part.chop(1), at -= 1;
            const qsizetype old = m_buffer.size();
            m_buffer.resize(old + part.size() * 3);
            char *end = m_encoder.appendToBuffer(m_buffer.data() + old, part);
            m_buffer.truncate(end - m_buffer.constData());
            if (m_buffer.size() >= ChunkSize)
                flush();
        }
    }
    void flush()
    {
        if (!m_buffer.isEmpty()) {
            put(m_buffer);
            m_buffer.clear();
        }
    }
    bool failed() const { return m_failed; }

private:
    static constexpr qsizetype ChunkSize = 1 << 20;

    void put(QByteArrayView bytes)
    {
        if (m_failed)
            return;
        qsizetype done = 0;
        while (done < bytes.size()) {
            const qint64 n = m_out.write(bytes.constData() + done, bytes.size() - done);
            if (n <= 0) {
                m_failed = true;
                return;
            }
            done += n;
            if (m_progress)
                m_progress();
        }
    }

    QIODevice &m_out;
    const std::function<void()> &m_progress;
    QByteArray m_buffer;
    QStringEncoder m_encoder { QStringEncoder::Utf8 };
    bool m_failed = false;
};

void write(const NotePadDocument &np, const QString &programDir, Writer &w)
{
    for (const char *b : Banner)
        w.line(b);
    w.line("[Brevix v" + VersionText().toUtf8() + " by Quenbry - " + programDir.toUtf8() + "]");
    const ProgramSettings &s = np.settings;
    w.line("AlwaysOnTop=" + flagOf(s.alwaysOnTop));
    w.line("CloseButtons=" + flagOf(s.closeHides) + flagOf(s.confirmExit));
    w.line("LastBackup=" + digits(s.lastBackup, 2));
    w.line("NumberOfBackups=" + digits(s.numberOfBackups, 2));
    w.line("NumberOfSheets=" + digits(s.numberOfSheets, 2));
    w.line("RebuildTrayIcon=" + digits(s.rebuildTrayIcon, 2));
    w.line("StartingTab=" + digits(s.startingTab > 0 ? 666 + s.startingTab : np.currentSheet, 3));
    w.line("TabsFontEffects=" + effectsOf(s.tabsFont.effects));
    w.line("TabsFontName=" + oneLine(s.tabsFont.name, "Times New Roman"));
    w.line("TabsFontSize=" + sizeOf(s.tabsFont.size));
    w.line("ToolBar=" + flagOf(s.toolBarBottom) + flagOf(s.buttonPicture) + flagOf(s.buttonText));
    w.line("");

    const AlarmStyle &a = np.alarmStyle;
    w.line("[Alarm/Scheduler]");
    w.line("BackColor=" + hex(a.backColor));
    w.line("FontColor=" + hex(a.fontColor));
    w.line("FontEffects=" + effectsOf(a.effects));
    w.line("FontName=" + oneLine(a.fontName, "Courier New"));
    w.line("FontSize=" + sizeOf(a.fontSize));
    w.line("LastCheck=" + digits(np.lastCheck, 11));
    w.line("NumberOfAlarms=" + digits(np.alarms.columns[0].size(), 4) + "-"
        + digits(np.alarms.columns[1].size(), 4));
    for (const QStringList &column : np.alarms.columns)
        for (const QString &l : column)
            w.line(oneLine(l, ""));
    w.line("");

    const ClipHistory &h = np.clipHistory;
    w.line("[ClipBoard History]");
    w.line("Bottom=" + flagOf(h.bottom));
    w.line("Clear=" + flagOf(h.clear));
    w.line("MaxLength=" + digits(h.maxLength, 10));
    QByteArray sep = "Separator=" + digits(h.separator.size(), 4);
    for (QChar c : h.separator) {
        // The options dialog admits only characters that have a code here.
        const unsigned char code = Windows1252Code(c).value_or('?');
        sep += QByteArray::number(code, 16).toUpper().rightJustified(2, '0');
    }
    w.line(sep);
    w.line("Sound=" + flagOf(h.sound));
    w.line("Tab=" + digits(h.tab, 2));
    w.line("");

    for (int i = 0; i < s.numberOfSheets && i < MaxSheets; ++i) {
        const Sheet &sh = np.sheets[size_t(i)];
        const QByteArray nn = digits(i, 2);
        w.line("[Tab" + nn + "]");
        w.line("BackColor=" + hex(sh.look.backColor));
        w.line("Caption=" + oneLine(sh.caption, "-"));
        w.line("FontColor=" + hex(sh.look.fontColor));
        w.line("FontEffects=" + effectsOf(sh.look.effects));
        w.line("FontName=" + oneLine(sh.look.fontName, "Courier New"));
        w.line("FontSize=" + sizeOf(sh.look.fontSize));
        w.line("Length=" + digits(sh.textLength(), 10));
        w.line("ScrollBarX=" + digits(sh.look.scrollBarX, 1));
        w.line("Selection=" + digits(sh.selStart, 10) + digits(sh.selLength, 10));
        w.line("SortCases=" + flagOf(sh.sortCases));
        w.raw("Text=");
        // A sheet nobody has read goes back as it came.
        if (const QByteArrayView bytes = sh.storedText().undecodedUtf8(); !bytes.isNull())
            w.raw(bytes);
        else
            w.text(sh.text());
        w.line("_____EndOfTab" + nn);
        w.line("");
    }

    const WindowPlaces &p = np.places;
    w.line("[Windows]");
    w.line("Brevix_Height=" + placeText(p.brevixHeight));
    w.line("Brevix_Left=" + placeText(p.brevixLeft));
    w.line("Brevix_Top=" + placeText(p.brevixTop));
    w.line("Brevix_Width=" + placeText(p.brevixWidth));
    w.line("About_Left=" + placeText(p.aboutLeft));
    w.line("About_Top=" + placeText(p.aboutTop));
    w.line("Alarm_Left=" + placeText(p.alarmLeft));
    w.line("Alarm_Top=" + placeText(p.alarmTop));
    w.line("Find_Left=" + placeText(p.findLeft));
    w.line("Find_Options=" + flagOf(p.findOptions[0]) + flagOf(p.findOptions[1])
        + flagOf(p.findOptions[2]) + flagOf(p.findOptions[3]));
    w.line("Find_Top=" + placeText(p.findTop));
    w.line("Options_Left=" + placeText(p.optionsLeft));
    w.line("Options_Top=" + placeText(p.optionsTop));
    w.line("Print_Flag=" + flagOf(p.printDivide));
    w.line("Print_Left=" + placeText(p.printLeft));
    w.line("Print_Top=" + placeText(p.printTop));
    w.line("Restore_Left=" + placeText(p.restoreLeft));
    w.line("Restore_Top=" + placeText(p.restoreTop));
    w.line("Statistics_Left=" + placeText(p.statisticsLeft));
    w.line("Statistics_Top=" + placeText(p.statisticsTop));
    w.flush();
}

} // namespace

QString OneLineValue(const QString &value, const QString &whenEmpty)
{
    if (value.isEmpty())
        return whenEmpty;
    QString v = value;
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    return v;
}

ReadResult ReadNotePad(
    NotePadDocument &np, QByteArrayView file, const std::function<void(qsizetype)> &consumed)
{
    return ReadNotePad(np, file, {}, consumed);
}

ReadResult ReadNotePad(NotePadDocument &np, QByteArrayView file,
    const std::shared_ptr<const char> &owner, const std::function<void(qsizetype)> &consumed)
{
    // A file is UTF-8 when all the bytes the reader takes are; otherwise it is
    // Windows-1252. The first pass decodes as UTF-8 and finds out on the way;
    // what follows the last line is not read and does not count.
    for (bool utf8 : { true, false }) {
        Reader reader(file, owner, utf8, consumed);
        try {
            read(np, reader);
        } catch (const NotUtf8 &) {
            continue;
        } catch (const Corrupt &c) {
            if (utf8 && !IsValidUtf8(file))
                continue;
            return { false, c.reason };
        }
        break;
    }
    return { true, {} };
}

bool WriteNotePad(const NotePadDocument &np, const QString &programDir, QIODevice &out,
    QString *error, const std::function<void()> &progress)
{
    Writer w(out, progress);
    write(np, programDir, w);
    if (w.failed()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

QByteArray SerializeNotePad(const NotePadDocument &np, const QString &programDir)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteNotePad(np, programDir, buffer);
    return bytes;
}

} // namespace brevix
