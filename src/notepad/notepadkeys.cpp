#include "notepadkeys.h"

#include "notepadfile.h"
#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>
#include <utility>

namespace brevix
{

qint64 LeadingNumber(QStringView s)
{
    qint64 v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            break;
        // No field is that wide; a longer run cannot overflow.
        if (v > 99999999999999)
            break;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

qint64 LeadingHex(QStringView s)
{
    qint64 v = 0;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        const int d = (u >= u'0' && u <= u'9') ? u - u'0'
            : (u >= u'A' && u <= u'F')         ? u - u'A' + 10
            : (u >= u'a' && u <= u'f')         ? u - u'a' + 10
                                               : -1;
        if (d < 0 || v > 0xFFFFFFFFFFFF)
            break;
        v = v * 16 + d;
    }
    return v;
}

namespace
{

[[noreturn]] void damaged(const char *why)
{
    throw DamagedValue { QString::fromLatin1(why) };
}

// ------------------------------------------------------------------ codecs
//
// A codec reads the characters after a key into a value (checking them) and
// writes a value back; write also gets the default, for values that must not
// be empty. Width is the characters it takes, as KeyRow::width.

bool ReadFlag(QChar c)
{
    if (c == u'0')
        return false;
    if (c == u'1')
        return true;
    damaged("bad flag");
}

void WriteFlag(bool b, QByteArray &out)
{
    out += b ? '1' : '0';
}

QByteArray ZeroFilled(qint64 value, int width)
{
    return QByteArray::number(std::max<qint64>(value, 0)).rightJustified(width, '0');
}

struct Flag {
    static constexpr int Width = 1;
    static bool read(QStringView v, const KeyContext &) { return ReadFlag(v[0]); }
    static void write(bool b, bool, QByteArray &out, const KeyContext &) { WriteFlag(b, out); }
};

// A value of 0 or 1 written as a flag.
struct Bit {
    static constexpr int Width = 1;
    static int read(QStringView v, const KeyContext &) { return ReadFlag(v[0]) ? 1 : 0; }
    static void write(int b, int, QByteArray &out, const KeyContext &) { WriteFlag(b == 1, out); }
};

// Several flags on one line, in the order of the members.
template <int N> struct Flags {
    static constexpr int Width = N;
    static std::array<bool, N> read(QStringView v, const KeyContext &)
    {
        std::array<bool, N> flags {};
        for (int i = 0; i < N; ++i)
            flags[size_t(i)] = ReadFlag(v[i]);
        return flags;
    }
    template <typename Tuple>
    static void write(const Tuple &flags, const Tuple &, QByteArray &out, const KeyContext &)
    {
        std::apply([&out](const auto &...f) { (WriteFlag(f, out), ...); }, flags);
    }
};

// Bold, italic, strikethrough, underline.
struct Effects {
    static constexpr int Width = 4;
    static FontEffects read(QStringView v, const KeyContext &)
    {
        return { ReadFlag(v[0]), ReadFlag(v[1]), ReadFlag(v[2]), ReadFlag(v[3]) };
    }
    static void write(
        const FontEffects &e, const FontEffects &, QByteArray &out, const KeyContext &)
    {
        for (bool b : { e.bold, e.italic, e.strikethrough, e.underline })
            WriteFlag(b, out);
    }
};

// A 32-bit colour in eight hexadecimal digits, the system colours' top bit included.
struct Hex {
    static constexpr int Width = 8;
    static Colour read(QStringView v, const KeyContext &)
    {
        return static_cast<Colour>(static_cast<quint32>(LeadingHex(v)));
    }
    static void write(Colour c, Colour, QByteArray &out, const KeyContext &)
    {
        out += QByteArray::number(static_cast<quint32>(c), 16).toUpper().rightJustified(8, '0');
    }
};

// A range of whole numbers. The file is damaged by a value outside it when
// `checked`; otherwise the range only keeps what the program stores.
struct Range {
    qint64 min = 0;
    qint64 max = std::numeric_limits<qint64>::max();
    bool checked = false;
    // The model keeps it at most the number of sheets (the file may not say yet).
    bool upToSheets = false;
};

// Zero-filled digits of the given width, read as the number their leading
// digits make.
template <typename T, int W, Range R = Range {}> struct Digits {
    static constexpr int Width = W;
    static constexpr Range Limits = R;
    static T read(QStringView v, const KeyContext &)
    {
        const qint64 n = LeadingNumber(v);
        if (R.checked && (n < R.min || n > R.max))
            damaged("number out of range");
        return static_cast<T>(n);
    }
    static void write(T value, T, QByteArray &out, const KeyContext &)
    {
        out += ZeroFilled(value, W);
    }
    static void clamp(T &value, int sheets)
    {
        const qint64 max = R.upToSheets ? std::min<qint64>(R.max, sheets) : R.max;
        value = static_cast<T>(std::clamp<qint64>(value, R.min, max));
    }
};

// A name that fills the rest of its line; written without line breaks, and
// as the default when empty, so that the file always reads back.
struct Name {
    static constexpr int Width = AtLeastOne;
    static QString read(QStringView v, const KeyContext &) { return v.toString(); }
    static void write(
        const QString &v, const QString &fallback, QByteArray &out, const KeyContext &)
    {
        out += OneLineValue(v, fallback).toUtf8();
    }
};

// A font size in points, written in thousandths of a point in six digits.
template <typename T> struct FontSize {
    static constexpr int Width = 6;
    static T read(QStringView v, const KeyContext &)
    {
        const qint64 thousandths = LeadingNumber(v);
        if (thousandths < 1000 || thousandths > 256000)
            damaged("font size out of range");
        return static_cast<T>(double(thousandths) / 1000.0);
    }
    static void write(T points, T, QByteArray &out, const KeyContext &)
    {
        out += ZeroFilled(std::llround(double(points) * 1000.0), 6);
    }
    static void clamp(T &points, int) { points = std::clamp<T>(points, 1, 256); }
};

// A window coordinate: twips in the file, as a plain decimal number; pixels in memory.
enum class Axis { Across, Down };
template <Axis A> struct Place {
    static constexpr int Width = AtLeastOne;
    static double read(QStringView v, const KeyContext &c)
    {
        // An optional sign, digits and an optional fraction, as written.
        qsizetype i = 0;
        bool negative = false;
        if (i < v.size() && (v[i] == u'-' || v[i] == u'+'))
            negative = v[i++] == u'-';
        qsizetype end = i;
        const auto digit = [&v](qsizetype at) { return v[at] >= u'0' && v[at] <= u'9'; };
        while (end < v.size() && digit(end))
            ++end;
        if (end < v.size() && v[end] == u'.') {
            ++end;
            while (end < v.size() && digit(end))
                ++end;
        }
        bool ok = false;
        double twips = v.mid(i, end - i).toDouble(&ok);
        if (!ok || !std::isfinite(twips))
            twips = 0;
        if (negative)
            twips = -twips;
        return A == Axis::Across ? c.scale.pixelsX(twips) : c.scale.pixelsY(twips);
    }
    static void write(double pixels, double, QByteArray &out, const KeyContext &c)
    {
        const double twips = A == Axis::Across ? c.scale.twipsX(pixels) : c.scale.twipsY(pixels);
        out += PlaceText(twips);
    }

    // Whole numbers in practice; a fraction keeps six decimals, so that a
    // place read and written again gives the same text.
    static QByteArray PlaceText(double twips)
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
        return s == "-0" ? QByteArray("0") : s;
    }
};

// "Separator=": the count of characters in four digits, then each
// character's Windows-1252 code in two hexadecimal digits.
struct Separator {
    static constexpr int Width = CodecWidth;
    static QString read(QStringView v, const KeyContext &)
    {
        if (v.size() < 4)
            damaged("Separator");
        const qint64 n = LeadingNumber(v.left(4));
        if (v.size() != 4 + 2 * n)
            damaged("Separator length");
        QString value(n, Qt::Uninitialized);
        for (qint64 i = 0; i < n; ++i)
            value[i] = Windows1252Char(static_cast<unsigned char>(LeadingHex(v.mid(4 + 2 * i, 2))));
        return value;
    }
    static void write(
        const QString &separator, const QString &, QByteArray &out, const KeyContext &)
    {
        out += ZeroFilled(separator.size(), 4);
        for (QChar c : separator) {
            // The options dialog admits only characters that have a code here.
            const unsigned char code = Windows1252Code(c).value_or('?');
            out += QByteArray::number(code, 16).toUpper().rightJustified(2, '0');
        }
    }
    static void clamp(QString &separator, int) { separator.truncate(MaxSeparatorLength); }
};

// "StartingTab=": 666 + a fixed starting tab (667..730), or else the sheet
// that was current (000..063); the pair is (startingTab, currentSheet).
struct StartingTab {
    static constexpr int Width = 3;
    static std::pair<int, int> read(QStringView v, const KeyContext &)
    {
        const int tab = int(LeadingNumber(v));
        const std::pair<int, int> read
            = tab >= 667 ? std::pair(tab - 666, tab - 667) : std::pair(0, tab);
        // A current sheet outside the table is never stored.
        if (read.second >= MaxSheets)
            damaged("StartingTab beyond the sheets");
        return read;
    }
    template <typename Pair>
    static void write(const Pair &pair, const Pair &, QByteArray &out, const KeyContext &)
    {
        const auto &[startingTab, current] = pair;
        out += ZeroFilled(startingTab > 0 ? 666 + startingTab : current, 3);
    }
    // The starting tab is one of the sheets in use, or 0.
    template <typename Pair> static void clamp(Pair &&pair, int sheets)
    {
        auto &[startingTab, current] = pair;
        startingTab = std::clamp(startingTab, 0, sheets);
        current = std::clamp(current, 0, sheets - 1);
    }
};

// "Selection=": start and length, ten digits each.
struct Selection {
    static constexpr int Width = 20;
    static std::pair<std::int32_t, std::int32_t> read(QStringView v, const KeyContext &)
    {
        const qint64 start = LeadingNumber(v.left(10));
        const qint64 length = LeadingNumber(v.mid(10));
        if (start > std::numeric_limits<std::int32_t>::max()
            || length > std::numeric_limits<std::int32_t>::max())
            damaged("Selection");
        return { std::int32_t(start), std::int32_t(length) };
    }
    template <typename Pair>
    static void write(const Pair &pair, const Pair &, QByteArray &out, const KeyContext &)
    {
        const auto &[start, length] = pair;
        out += ZeroFilled(start, 10) + ZeroFilled(length, 10);
    }
};

// ------------------------------------------------------------------ rows

// A record as it is before anything is read: every member at its default.
template <typename Record> const Record &Fresh()
{
    static const Record fresh;
    return fresh;
}

// Puts a value into a member, or a tuple of values into a tuple of members.
template <typename Target, typename Value> void Assign(Target &&target, const Value &value)
{
    if constexpr (requires { target = value; }) {
        target = value;
    } else {
        std::apply(
            [&value](auto &...member) {
                std::size_t i = 0;
                ((member = value[i++]), ...);
            },
            std::forward<Target>(target));
    }
}

// The number of sheets in use, where ranges end at it.
int SheetsOf(const NotePadDocument &d)
{
    return d.settings.numberOfSheets;
}
template <typename Record> int SheetsOf(const Record &)
{
    return MaxSheets;
}

template <typename Record, typename Codec, typename Access> struct Bound {
    static void read(Record &r, QStringView value, const KeyContext &c)
    {
        Assign(Access {}(r), Codec::read(value, c));
    }
    static void write(const Record &r, QByteArray &line, const KeyContext &c)
    {
        Codec::write(Access {}(r), Access {}(Fresh<Record>()), line, c);
    }
    static void reset(Record &r) { Assign(Access {}(r), Access {}(Fresh<Record>())); }
    static void copy(Record &to, const Record &from) { Access {}(to) = Access {}(from); }
    static void clamp(Record &r) { Codec::clamp(Access {}(r), SheetsOf(r)); }
};

template <typename Record> struct RowsOf {
    // access: a lambda giving the member of a record (or std::tie of several).
    template <typename Codec, typename Access>
    static KeyRow<Record> row(const char *key, Access = {})
    {
        using B = Bound<Record, Codec, Access>;
        KeyRow<Record> row;
        row.key = QLatin1StringView(key);
        row.width = Codec::Width;
        row.read = &B::read;
        row.write = &B::write;
        row.reset = &B::reset;
        row.copy = &B::copy;
        if constexpr (requires(Record & r) { Codec::clamp(Access {}(r), 0); })
            row.clamp = &B::clamp;
        return row;
    }
    static KeyRow<Record> frame(const char *key, int width, KeyFrame frame)
    {
        KeyRow<Record> row;
        row.key = QLatin1StringView(key);
        row.width = width;
        row.frame = frame;
        row.required = true;
        return row;
    }
};

template <typename Record> KeyRow<Record> Required(KeyRow<Record> row)
{
    row.required = true;
    return row;
}

template <typename Record> KeyRow<Record> Checked(KeyRow<Record> row, void (*check)(const Record &))
{
    row.check = check;
    return row;
}

using DocumentRows = RowsOf<NotePadDocument>;

// The newest backup is a slot of the ring.
void CheckRing(const NotePadDocument &d)
{
    const ProgramSettings &s = d.settings;
    if (s.numberOfBackups > 0 && s.lastBackup >= s.numberOfBackups)
        damaged("LastBackup beyond the ring");
}

// A current sheet beyond the sheets in use would be shown with no tab.
void CheckCurrentSheet(const NotePadDocument &d)
{
    if (d.currentSheet >= d.settings.numberOfSheets)
        damaged("StartingTab beyond the sheets");
}

void CheckHistoryTab(const NotePadDocument &d)
{
    if (d.clipHistory.tab > d.settings.numberOfSheets)
        damaged("history tab beyond the sheets");
}

// The sheet table has 64 entries and the program needs one sheet at least.
constexpr Range SheetCount { 1, MaxSheets, true };

} // namespace

std::span<const KeyRow<NotePadDocument>> HeadKeys()
{
    using R = DocumentRows;
    static const KeyRow<NotePadDocument> rows[] = {
        R::row<Flag>(
            "AlwaysOnTop=", [](auto &d) -> auto & { return d.settings.alwaysOnTop; }),
        R::row<Flags<2>>("CloseButtons=",
            [](auto &d) { return std::tie(d.settings.closeHides, d.settings.confirmExit); }),
        R::row<Digits<int, 2, Range { 0, 98 }>>(
            "LastBackup=", [](auto &d) -> auto & { return d.settings.lastBackup; }),
        Checked(
            R::row<Digits<int, 2, Range { 0, 99 }>>(
                "NumberOfBackups=", [](auto &d) -> auto & { return d.settings.numberOfBackups; }),
            &CheckRing),
        Required(R::row<Digits<int, 2, SheetCount>>(
            "NumberOfSheets=", [](auto &d) -> auto & { return d.settings.numberOfSheets; })),
        R::row<Digits<int, 2, Range { 0, 60 }>>(
            "RebuildTrayIcon=", [](auto &d) -> auto & { return d.settings.rebuildTrayIcon; }),
        Checked(R::row<StartingTab>("StartingTab=",
                    [](auto &d) { return std::tie(d.settings.startingTab, d.currentSheet); }),
            &CheckCurrentSheet),
        R::row<Effects>(
            "TabsFontEffects=", [](auto &d) -> auto & { return d.settings.tabsFont.effects; }),
        R::row<Name>(
            "TabsFontName=", [](auto &d) -> auto & { return d.settings.tabsFont.name; }),
        R::row<FontSize<double>>(
            "TabsFontSize=", [](auto &d) -> auto & { return d.settings.tabsFont.size; }),
        R::row<Flags<3>>("ToolBar=",
            [](auto &d) {
                auto &s = d.settings;
                return std::tie(s.toolBarBottom, s.buttonPicture, s.buttonText);
            }),
    };
    return rows;
}

std::span<const KeyRow<NotePadDocument>> AlarmKeys()
{
    using R = DocumentRows;
    static const KeyRow<NotePadDocument> rows[] = {
        R::row<Hex>(
            "BackColor=", [](auto &d) -> auto & { return d.alarmStyle.backColor; }),
        R::row<Hex>(
            "FontColor=", [](auto &d) -> auto & { return d.alarmStyle.fontColor; }),
        R::row<Effects>(
            "FontEffects=", [](auto &d) -> auto & { return d.alarmStyle.effects; }),
        R::row<Name>(
            "FontName=", [](auto &d) -> auto & { return d.alarmStyle.fontName; }),
        R::row<FontSize<double>>(
            "FontSize=", [](auto &d) -> auto & { return d.alarmStyle.fontSize; }),
        R::row<Digits<std::int64_t, 11>>(
            "LastCheck=", [](auto &d) -> auto & { return d.lastCheck; }),
        R::frame("NumberOfAlarms=", 9, KeyFrame::AlarmCounts),
    };
    return rows;
}

std::span<const KeyRow<NotePadDocument>> HistoryKeys()
{
    using R = DocumentRows;
    static const KeyRow<NotePadDocument> rows[] = {
        R::row<Flag>(
            "Bottom=", [](auto &d) -> auto & { return d.clipHistory.bottom; }),
        R::row<Flag>(
            "Clear=", [](auto &d) -> auto & { return d.clipHistory.clear; }),
        R::row<Digits<int, 10, Range { 0, 65535, true }>>(
            "MaxLength=", [](auto &d) -> auto & { return d.clipHistory.maxLength; }),
        R::row<Separator>(
            "Separator=", [](auto &d) -> auto & { return d.clipHistory.separator; }),
        R::row<Flag>(
            "Sound=", [](auto &d) -> auto & { return d.clipHistory.sound; }),
        Checked(R::row<Digits<int, 2, Range { 0, MaxSheets, true, true }>>(
                    "Tab=", [](auto &d) -> auto & { return d.clipHistory.tab; }),
            &CheckHistoryTab),
    };
    return rows;
}

std::span<const KeyRow<Sheet>> SheetKeys()
{
    using R = RowsOf<Sheet>;
    static const KeyRow<Sheet> rows[] = {
        R::row<Hex>(
            "BackColor=", [](auto &s) -> auto & { return s.look.backColor; }),
        R::row<Name>(
            "Caption=", [](auto &s) -> auto & { return s.caption; }),
        R::row<Hex>(
            "FontColor=", [](auto &s) -> auto & { return s.look.fontColor; }),
        R::row<Effects>(
            "FontEffects=", [](auto &s) -> auto & { return s.look.effects; }),
        R::row<Name>(
            "FontName=", [](auto &s) -> auto & { return s.look.fontName; }),
        R::row<FontSize<float>>(
            "FontSize=", [](auto &s) -> auto & { return s.look.fontSize; }),
        R::frame("Length=", 10, KeyFrame::TextLength),
        R::row<Bit>(
            "ScrollBarX=", [](auto &s) -> auto & { return s.look.scrollBarX; }),
        R::row<Selection>("Selection=", [](auto &s) { return std::tie(s.selStart, s.selLength); }),
        R::row<Flag>(
            "SortCases=", [](auto &s) -> auto & { return s.sortCases; }),
    };
    return rows;
}

std::span<const KeyRow<WindowPlaces>> WindowKeys()
{
    using R = RowsOf<WindowPlaces>;
    using X = Place<Axis::Across>;
    using Y = Place<Axis::Down>;
    static const KeyRow<WindowPlaces> rows[] = {
        R::row<Y>(
            "Brevix_Height=", [](auto &w) -> auto & { return w.brevixHeight; }),
        R::row<X>(
            "Brevix_Left=", [](auto &w) -> auto & { return w.brevixLeft; }),
        R::row<Y>(
            "Brevix_Top=", [](auto &w) -> auto & { return w.brevixTop; }),
        R::row<X>(
            "Brevix_Width=", [](auto &w) -> auto & { return w.brevixWidth; }),
        R::row<X>(
            "About_Left=", [](auto &w) -> auto & { return w.aboutLeft; }),
        R::row<Y>(
            "About_Top=", [](auto &w) -> auto & { return w.aboutTop; }),
        R::row<X>(
            "Alarm_Left=", [](auto &w) -> auto & { return w.alarmLeft; }),
        R::row<Y>(
            "Alarm_Top=", [](auto &w) -> auto & { return w.alarmTop; }),
        R::row<X>(
            "Find_Left=", [](auto &w) -> auto & { return w.findLeft; }),
        R::row<Flags<4>>(
            "Find_Options=", [](auto &w) -> auto & { return w.findOptions; }),
        R::row<Y>(
            "Find_Top=", [](auto &w) -> auto & { return w.findTop; }),
        R::row<X>(
            "Options_Left=", [](auto &w) -> auto & { return w.optionsLeft; }),
        R::row<Y>(
            "Options_Top=", [](auto &w) -> auto & { return w.optionsTop; }),
        R::row<Flag>(
            "Print_Flag=", [](auto &w) -> auto & { return w.printDivide; }),
        R::row<X>(
            "Print_Left=", [](auto &w) -> auto & { return w.printLeft; }),
        R::row<Y>(
            "Print_Top=", [](auto &w) -> auto & { return w.printTop; }),
        R::row<X>(
            "Restore_Left=", [](auto &w) -> auto & { return w.restoreLeft; }),
        R::row<Y>(
            "Restore_Top=", [](auto &w) -> auto & { return w.restoreTop; }),
        R::row<X>(
            "Statistics_Left=", [](auto &w) -> auto & { return w.statisticsLeft; }),
        R::row<Y>(
            "Statistics_Top=", [](auto &w) -> auto & { return w.statisticsTop; }),
    };
    return rows;
}

void ClampToRanges(NotePadDocument &document)
{
    for (const auto &rows : { HeadKeys(), HistoryKeys() })
        for (const KeyRow<NotePadDocument> &row : rows)
            if (row.clamp)
                row.clamp(document);
    // The newest backup stays inside a smaller ring.
    ProgramSettings &s = document.settings;
    if (s.numberOfBackups > 0 && s.lastBackup >= s.numberOfBackups)
        s.lastBackup = s.numberOfBackups - 1;
}

} // namespace brevix
