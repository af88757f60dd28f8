#include "notepadfile.h"

#include "brevixconfig.h"
#include "notepadkeys.h"
#include "platform/codepage.h"
#include "platform/filesystem.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <span>

namespace brevix
{

// Returns the bytes from pos to the next CR LF and moves pos behind the break. A lone CR or LF
// stays part of the line: "ab", CR, "c", CR, LF, "d" gives the four bytes up to "c" and pos 6,
// then "d" and pos 7. Without a further break the line runs to the end of the file. The view
// points into the file, nothing is copied.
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

// Used by both sides: write puts these lines out and read compares them one by one. Any change
// here makes files written before it unreadable.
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

// write spells the same mark out for itself, and sheetText counts its 13 characters in its fixed
// sizes, so all of these change together.
const QLatin1StringView EndOfTab("_____EndOfTab");

// ---------------------------------------------------------------- reading

using Corrupt = DamagedValue;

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
    bool atEnd() const { return m_pos >= m_size; }
    bool startsWith(QByteArrayView bytes) const
    {
        return remaining() >= bytes.size()
            && std::memcmp(m_data + m_pos, bytes.data(), size_t(bytes.size())) == 0;
    }

    // One line without its CR LF; a last line may lack it.
    QString line()
    {
        // Reading past the end throws instead of giving an empty line, as empty lines are part of
        // the format and a cut-off file would pass for a complete one.
        if (m_pos >= m_size)
            throw Corrupt { QStringLiteral("end of file") };
        const QByteArrayView bytes = TakeCrLfLine(QByteArrayView(m_data, m_size), m_pos);
        if (!m_utf8)
            return DecodeWindows1252(bytes);
        // Checked line by line, so only bytes that are really read decide about the encoding.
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
    // character (AtLeastOne); a codec that checks its width takes any.
    static QString value(const QString &l, QLatin1StringView key, int width)
    {
        const qsizetype valueLength = l.size() - key.size();
        if (width >= 0 ? valueLength != width : width == AtLeastOne && valueLength < 1)
            throw Corrupt { QStringLiteral("bad width of ") + key };
        return l.mid(key.size());
    }

    QString keyed(QLatin1StringView key, int width)
    {
        const QString l = line();
        if (!l.startsWith(key))
            throw Corrupt { QStringLiteral("missing ") + key };
        return value(l, key, width);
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
    // A reference to the caller's function, so a reader must not outlive the call that made it.
    const std::function<void(qsizetype)> &m_consumed;
};

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// A version text: a digit, a point and two digits.
bool IsVersion(QStringView v)
{
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    return v.size() == 4 && digit(v[0]) && v[1] == u'.' && digit(v[2]) && digit(v[3]);
}

void readAlarmLine(NotePadDocument &np, int column, const QString &l)
{
    if (l.size() < 81)
        throw Corrupt { QStringLiteral("alarm line too short") };
    const qint64 tails
        = LeadingNumber(QStringView(l).mid(70, 3)) + LeadingNumber(QStringView(l).mid(73, 3));
    if (l.size() != 81 + tails)
        throw Corrupt { QStringLiteral("alarm line length") };
    if (column == 1 && !l.startsWith(QLatin1StringView("Delayed")))
        throw Corrupt { QStringLiteral("delayed line without Delayed") };
    np.alarms.columns[size_t(column)].append(Alarm::fromLine(l));
}

// "NumberOfAlarms=" + two counts, and the alarm lines that follow it.
void readAlarms(NotePadDocument &np, Reader &r, QStringView counts)
{
    if (counts[4] != u'-')
        throw Corrupt { QStringLiteral("NumberOfAlarms") };
    const qint64 count0 = LeadingNumber(counts.left(4));
    const qint64 count1 = LeadingNumber(counts.mid(5));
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
}

// How a block is read: a file of this version holds exactly the keys of the
// table in its order; a file of another version holds them in any order,
// may lack some (they take their defaults) and may hold others, which are kept.
enum class Keys { Exact, ByName };

// Reads a block's keyed lines into record. onFrame(row, value) reads what a
// framing line frames. entry() may take the next entry of the file itself
// (the sheet's text) and gives the name that later lines follow, or nothing.
template <typename Record, typename OnFrame, typename Entry>
void readKeys(Reader &r, Record &record, std::span<const KeyRow<Record>> rows, Keys keys,
    const KeyContext &c, KeptLines &kept, bool endsTheFile, OnFrame onFrame, Entry entry)
{
    if (keys == Keys::Exact) {
        for (const KeyRow<Record> &row : rows) {
            const QString value = r.keyed(row.key, row.width);
            if (row.frame != KeyFrame::None) {
                onFrame(row, value);
                continue;
            }
            row.read(record, value, c);
            if (row.check)
                row.check(record);
        }
        entry();
        // The file ends with its last key: anything after it is not read.
        if (!endsTheFile)
            r.expectLine(QString(), "empty line after a block");
        return;
    }

    std::array<bool, 32> seen {};
    Q_ASSERT(rows.size() <= seen.size());
    QString anchor; // the last line known here: kept lines follow it
    for (;;) {
        if (const QLatin1StringView taken = entry(); !taken.isNull()) {
            anchor = taken;
            continue;
        }
        if (endsTheFile && r.atEnd())
            break;
        const QString l = r.line();
        if (l.isEmpty())
            break;
        const qsizetype equals = l.indexOf(u'=');
        if (equals < 1 || l.startsWith(u'['))
            throw Corrupt { QStringLiteral("not a key line") };
        const QStringView key = QStringView(l).left(equals + 1);
        const auto row = std::find_if(
            rows.begin(), rows.end(), [key](const KeyRow<Record> &row) { return row.key == key; });
        if (row == rows.end()) {
            kept.append({ anchor, l });
            continue;
        }
        bool &wasSeen = seen[size_t(row - rows.begin())];
        if (wasSeen)
            throw Corrupt { QStringLiteral("repeated ") + row->key };
        wasSeen = true;
        anchor = row->key;
        const QString value = Reader::value(l, row->key, row->width);
        if (row->frame != KeyFrame::None)
            onFrame(*row, value);
        else
            row->read(record, value, c);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (seen[i])
            continue;
        if (rows[i].required)
            throw Corrupt { QStringLiteral("missing ") + rows[i].key };
        rows[i].reset(record);
    }
    for (const KeyRow<Record> &row : rows)
        if (row.check)
            row.check(record);
}

const QLatin1StringView TextKey("Text=");

void read(NotePadDocument &np, Reader &r, const KeyContext &c)
{
    // Lines of another version belong to the file they came from.
    np.otherVersion = {};
    for (Sheet &sheet : np.sheets)
        sheet.keptLines.clear();

    for (const char *b : Banner)
        r.expectLine(QString::fromLatin1(b), "banner");

    // "[Brevix v" + the version, " by Quenbry - ", the program's folder, "]".
    // The fixed parts, the four-character version and a folder of one
    // character at least: a program in "/" writes a header of 29.
    const QString header = r.line();
    const QLatin1StringView maker(" by Quenbry - ");
    if (header.size() < 29 || !header.startsWith(QLatin1StringView("[Brevix v"))
        || !header.endsWith(u']') || !header.contains(maker))
        throw Corrupt { QStringLiteral("header") };
    const QString version = header.mid(9, header.indexOf(maker) - 9);
    if (!IsVersion(version))
        throw Corrupt { QStringLiteral("version") };
    const Keys keys = version == VersionText() ? Keys::Exact : Keys::ByName;
    if (keys == Keys::ByName)
        np.otherVersion.version = version;
    NotePadDocument::OtherVersion &other = np.otherVersion;

    const auto noFrame = [](const auto &, const QString &) {};
    const auto noEntry = [] { return QLatin1StringView(); };
    readKeys<NotePadDocument>(r, np, HeadKeys(), keys, c, other.head, false, noFrame, noEntry);

    r.expectLine(QStringLiteral("[Alarm/Scheduler]"), "alarm section");
    readKeys<NotePadDocument>(
        r, np, AlarmKeys(), keys, c, other.alarms, false,
        [&](const KeyRow<NotePadDocument> &, const QString &counts) { readAlarms(np, r, counts); },
        noEntry);

    r.expectLine(QStringLiteral("[ClipBoard History]"), "history section");
    readKeys<NotePadDocument>(
        r, np, HistoryKeys(), keys, c, other.history, false, noFrame, noEntry);

    for (int i = 0; i < np.settings.numberOfSheets; ++i) {
        const QString nn = twoDigits(i);
        r.expectLine(QStringLiteral("[Tab") + nn + QLatin1Char(']'), "sheet block line");
        Sheet &sh = np.sheets[size_t(i)];
        std::optional<qint64> length;
        bool textRead = false;
        // The text, framed by Length=, follows the block's keys.
        const auto text = [&] {
            if (textRead || !r.startsWith(TextKey.latin1()))
                return QLatin1StringView();
            if (!length)
                throw Corrupt { QStringLiteral("text before its Length=") };
            r.sheetText(sh.storedText(), *length, nn);
            textRead = true;
            return TextKey;
        };
        readKeys<Sheet>(
            r, sh, SheetKeys(), keys, c, sh.keptLines, false,
            [&](const KeyRow<Sheet> &, const QString &value) { length = LeadingNumber(value); },
            text);
        if (!textRead)
            throw Corrupt { QStringLiteral("missing Text=") };
    }

    r.expectLine(QStringLiteral("[Windows]"), "window section");
    readKeys<WindowPlaces>(
        r, np.places, WindowKeys(), keys, c, other.windows, true, noFrame, noEntry);
    // Another version may add a block at the end of the file: it is kept whole.
    if (keys == Keys::ByName)
        while (!r.atEnd())
            other.end.append({ QString(), r.line() });
}

// ---------------------------------------------------------------- writing

QByteArray digits(qint64 value, int width)
{
    // Negative values become 0, as the format has no sign here. Padding does not shorten:
    // digits(7, 2) is "07", but digits(123, 2) stays "123", which the reader refuses as a bad
    // width. Callers must keep values within their field.
    return QByteArray::number(qMax<qint64>(value, 0)).rightJustified(width, '0');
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
            // What is waiting has to go out first, or the large block, which bypasses the buffer,
            // would land ahead of it.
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
            // When unit 262143 begins a pair, the slice gives it up and at becomes -1, so the next
            // round starts at 262143 with the whole pair.
            QStringView part = text.mid(at, Slice);
            // Keep a surrogate pair in one slice.
            if (part.size() == Slice && part.back().isHighSurrogate() && at + Slice < text.size())
                part.chop(1), at -= 1;
            const qsizetype old = m_buffer.size();
            // A UTF-16 unit needs at most three bytes in UTF-8, and a surrogate pair four for its
            // two units, so the encoder cannot run past this room; the unused rest is cut off
            // below.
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

    // Whether the lines of another version are written.
    void setKeeping(bool keeping) { m_keeping = keeping; }
    // The kept lines that followed the line named `after`.
    void kept(const KeptLines &lines, QLatin1StringView after)
    {
        if (!m_keeping)
            return;
        for (const KeptLine &k : lines)
            if (k.after == after)
                line(k.line.toUtf8());
    }

private:
    static constexpr qsizetype ChunkSize = 1 << 20;

    void put(QByteArrayView bytes)
    {
        // After a failure nothing more is written, so the device gets no later bytes behind a gap.
        if (m_failed)
            return;
        qsizetype done = 0;
        while (done < bytes.size()) {
            // A device may take fewer bytes than offered, so the loop goes on with the rest. A
            // result of 0 counts as a failure as well, or the loop might never end.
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
    bool m_keeping = false;
};

// Writes a block's keyed lines, each followed by the lines of another
// version that followed it in the file read. onFrame(row) writes a framing
// line and what it frames.
template <typename Record, typename OnFrame>
void writeKeys(Writer &w, const Record &record, std::span<const KeyRow<Record>> rows,
    const KeyContext &c, const KeptLines &kept, OnFrame onFrame)
{
    w.kept(kept, QLatin1StringView());
    QByteArray line;
    for (const KeyRow<Record> &row : rows) {
        if (row.frame != KeyFrame::None) {
            onFrame(row);
        } else {
            line = QByteArray(row.key.data(), row.key.size());
            row.write(record, line, c);
            w.line(line);
        }
        w.kept(kept, row.key);
    }
}

// "NumberOfAlarms=" and the alarm lines, first column 0, then column 1.
void writeAlarms(Writer &w, const NotePadDocument &np)
{
    w.line("NumberOfAlarms=" + digits(np.alarms.columns[0].size(), 4) + "-"
        + digits(np.alarms.columns[1].size(), 4));
    // An alarm goes back as it was read, whatever it holds: only a CR LF
    // pair, which no line read from a file holds, would end it early.
    for (const AlarmList &column : np.alarms.columns)
        for (const Alarm &a : column)
            w.line(a.line().contains(QLatin1StringView("\r\n")) ? oneLine(a.line(), "")
                                                                : a.line().toUtf8());
}

void write(const NotePadDocument &np, const QString &programDir, Writer &w, const KeyContext &c)
{
    for (const char *b : Banner)
        w.line(b);
    // Lines of another version go back under that version's label, so that
    // this version reads its own save by name again and the other version
    // finds its lines where it put them. Lines of no known version are not
    // written: under this version's label the file would read as damaged.
    const QString &other = np.otherVersion.version;
    const bool keeps = HasKeptLines(np) && IsVersion(other) && other != VersionText();
    w.setKeeping(keeps);
    w.line("[Brevix v" + (keeps ? other : VersionText()).toUtf8() + " by Quenbry - "
        + programDir.toUtf8() + "]");
    const auto noFrame = [](const auto &) {};
    writeKeys<NotePadDocument>(w, np, HeadKeys(), c, np.otherVersion.head, noFrame);
    w.line("");

    w.line("[Alarm/Scheduler]");
    writeKeys<NotePadDocument>(w, np, AlarmKeys(), c, np.otherVersion.alarms,
        [&](const KeyRow<NotePadDocument> &) { writeAlarms(w, np); });
    w.line("");

    w.line("[ClipBoard History]");
    writeKeys<NotePadDocument>(w, np, HistoryKeys(), c, np.otherVersion.history, noFrame);
    w.line("");

    for (int i = 0; i < np.settings.numberOfSheets && i < MaxSheets; ++i) {
        const Sheet &sh = np.sheets[size_t(i)];
        const QByteArray nn = digits(i, 2);
        w.line("[Tab" + nn + "]");
        writeKeys<Sheet>(w, sh, SheetKeys(), c, sh.keptLines, [&](const KeyRow<Sheet> &row) {
            w.line(row.key.latin1() + digits(sh.textLength(), 10));
        });
        w.raw("Text=");
        // A sheet nobody has read goes back as it came.
        if (const QByteArrayView bytes = sh.storedText().undecodedUtf8(); !bytes.isNull())
            w.raw(bytes);
        else
            w.text(sh.text());
        w.line("_____EndOfTab" + nn);
        w.kept(sh.keptLines, TextKey);
        w.line("");
    }

    w.line("[Windows]");
    writeKeys<WindowPlaces>(w, np.places, WindowKeys(), c, np.otherVersion.windows, noFrame);
    if (keeps && !np.otherVersion.end.isEmpty()) {
        w.line("");
        w.kept(np.otherVersion.end, QLatin1StringView());
    }
    w.flush();
}

} // namespace

bool HasKeptLines(const NotePadDocument &np)
{
    const NotePadDocument::OtherVersion &o = np.otherVersion;
    if (!o.head.isEmpty() || !o.alarms.isEmpty() || !o.history.isEmpty() || !o.windows.isEmpty()
        || !o.end.isEmpty())
        return true;
    for (int i = 0; i < np.settings.numberOfSheets && i < MaxSheets; ++i)
        if (!np.sheets[size_t(i)].keptLines.isEmpty())
            return true;
    return false;
}

QString OneLineValue(const QString &value, const QString &whenEmpty)
{
    if (value.isEmpty())
        return whenEmpty;
    QString v = value;
    // Each character is replaced by itself, so a CR LF becomes two spaces and the length stays the
    // same.
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    return v;
}

ReadResult ReadNotePad(NotePadDocument &np, QByteArrayView file, TwipScale scale)
{
    return ReadNotePad(np, file, {}, scale);
}

ReadResult ReadNotePad(NotePadDocument &np, QByteArrayView file,
    const std::shared_ptr<const char> &owner, TwipScale scale,
    const std::function<void(qsizetype)> &consumed)
{
    const KeyContext context { scale };
    // A file is UTF-8 when all the bytes the reader takes are; otherwise it is
    // Windows-1252. The first pass decodes as UTF-8 and finds out on the way;
    // what follows the last line is not read and does not count.
    for (bool utf8 : { true, false }) {
        Reader reader(file, owner, utf8, consumed);
        try {
            read(np, reader, context);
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
    QString *error, const std::function<void()> &progress, TwipScale scale)
{
    Writer w(out, progress);
    write(np, programDir, w, KeyContext { scale });
    if (w.failed()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

QByteArray SerializeNotePad(const NotePadDocument &np, const QString &programDir, TwipScale scale)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteNotePad(np, programDir, buffer, nullptr, {}, scale);
    return bytes;
}

} // namespace brevix
