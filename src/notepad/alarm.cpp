/*
 * Keeps an alarm as one text line of fixed columns followed by two free texts, with the parsed
 * fields as a cache of it. The line is the truth: read() parses it into the members, and each
 * change goes through put() or rebuildTail(), which edit the line and call read() again. Setters
 * first compare the wanted value with the cached one and leave the line alone when they agree, so
 * an odd but equivalent spelling survives. Values out of range are clamped or turned into "ALL" or
 * a blank field, because a text of the wrong width would run into the next column.
 */
#include "alarm.h"

#include <QLocale>

#include <algorithm>
#include <array>

namespace brevix
{

namespace
{

// Positions below are 1-based, as the layout of the line names them:
//  1-8 status, 9-12 year, 15-24 month, 25-29 day, 30-33 order, 35-38 hour,
//  38-41 minute, 43-44 AM/PM, 46 start mark, 47-58 show (sheet number at
//  47-48, caption at 51-58), 60-66 counter, 68 repeat mark, 71-73 and 74-76
//  the lengths of the file and the message, 77-80 repeat count, 81 its unit,
//  then the file and the message.

QChar at(QStringView line, int pos)
{
    // Short lines are legal: whatever lies past the end reads as a space, so callers need no
    // length checks.
    return pos >= 1 && pos <= line.size() ? line[pos - 1] : QLatin1Char(' ');
}

bool holds(QStringView line, int pos, QLatin1StringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (at(line, pos + int(i)) != QLatin1Char(text[i]))
            return false;
    return true;
}

bool blank(QStringView line, int pos, int width)
{
    for (int i = 0; i < width; ++i)
        if (at(line, pos + i) != QLatin1Char(' '))
            return false;
    return true;
}

// The numeric value of the characters at pos .. pos + width - 1.
int valueAt(QStringView line, int pos, int width)
{
    const qsizetype start = std::min<qsizetype>(pos - 1, line.size());
    // Past the end the line reads as spaces, which end a number as well.
    return NumericValue(line.mid(start, std::min<qsizetype>(width, line.size() - start)));
}

QString field(QStringView line, int pos, int width)
{
    QString s;
    for (int i = 0; i < width; ++i)
        s += at(line, pos + i);
    return s;
}

QString digits(int value, int width)
{
    // Pads but never cuts, so callers must limit the value to the width first.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString padded(QStringView text, int width)
{
    // Cuts as well as pads: the result has exactly width characters, which is what keeps the
    // columns in place.
    QString s = text.left(width).toString();
    if (s.size() < width)
        s += QString(width - s.size(), QLatin1Char(' '));
    return s;
}

QString ordinalSuffix(int n)
{
    // 11, 12 and 13 take "th" although they end in 1, 2 and 3; the remainder by 100 covers 111 to
    // 113 too.
    if (n % 100 >= 11 && n % 100 <= 13)
        return QStringLiteral("th");
    switch (n % 10) {
    case 1:
        return QStringLiteral("st");
    case 2:
        return QStringLiteral("nd");
    case 3:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

// A text of the tail: at most 999 characters, on one line.
QString tailText(const QString &text)
{
    QString s = text.left(Alarm::MaxText);
    // Never keep half of a character that needs two.
    if (s.size() == Alarm::MaxText && s.back().isHighSurrogate())
        s.chop(1);
    // One space for each character, so the length stays within the limit checked above; a CR LF
    // pair leaves two spaces.
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

const std::array<const char *, 12> monthNames = { "01-Jan.", "02-Feb.", "03-March", "04-April",
    "05-May", "06-June", "07-July", "08-August", "09-Sept.", "10-Oct.", "11-Nov.", "12-Dec." };
const std::array<const char *, 7> weekdayNames
    = { "Sun. ", "Mon. ", "Tues.", "Wed. ", "Thur.", "Fri. ", "Sat. " };

int weekdayOf(QStringView line)
{
    // Index 24 is position 25. Both sides are trimmed, because the table pads the shorter names to
    // five characters. 0 means that no weekday stands there.
    const qsizetype start = std::min<qsizetype>(24, line.size());
    const QStringView name = line.mid(start, std::min<qsizetype>(5, line.size() - start)).trimmed();
    for (int k = 1; k <= 7; ++k)
        if (name == QLatin1StringView(weekdayNames[size_t(k - 1)]).trimmed())
            return k;
    return 0;
}

QString emptyLine()
{
    return QStringLiteral(
        "OFF     ALL   ALL       ALL       ALL:ALL     Nothing            0    0000000000N");
}

QString newLine(const QDateTime &now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    // Hours 0 and 12 are both written as 12, and 13 becomes 1; AM or PM tells them apart.
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    // The day is padded to 11 rather than 5 so that it also blanks the order at 30-33 and the two
    // columns before the hour at 36.
    return QStringLiteral(" ON     ") + digits(d.year(), 4) + QStringLiteral("  ")
        + padded(Alarm::monthName(d.month()), 10) + padded(Alarm::dayText(d.day()), 11)
        + digits(h12, 2) + QLatin1Char(':') + digits(t.minute(), 2) + QStringLiteral("  ")
        + (t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"))
        + QStringLiteral("  []                 0    0000000000N");
}

} // namespace

int NumericValue(QStringView text)
{
    // Leading spaces are skipped and the first other non-digit ends the number, so " 1st " gives
    // 1, and text without leading digits gives 0.
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    int value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // Fields are at most a few digits; a longer run saturates instead of overflowing.
        if (value > 99999999)
            return 999999999;
        value = value * 10 + (text[i].unicode() - '0');
    }
    return value;
}

Alarm::Alarm()
    : Alarm(emptyLine())
{
}

Alarm::Alarm(QString line)
    : m_line(std::move(line))
{
    read();
}

Alarm Alarm::fromLine(QString line)
{
    return Alarm(std::move(line));
}

Alarm Alarm::newAt(const QDateTime &now)
{
    return Alarm(newLine(now));
}

void Alarm::read()
{
    const QStringView l(m_line);
    // The order of the tests matters little for well-formed lines, but the last case takes
    // anything unrecognised as On.
    if (l.startsWith(QLatin1StringView("Delayed")))
        m_status = Status::Delayed;
    else if (holds(l, 1, QLatin1StringView("OFF")))
        m_status = Status::Off;
    else if (holds(l, 4, QLatin1StringView("/OFF")))
        m_status = Status::OnThenOff;
    else
        m_status = Status::On;

    m_year = holds(l, 9, QLatin1StringView("ALL")) ? Every : valueAt(l, 9, 4);
    m_month = holds(l, 15, QLatin1StringView("ALL")) ? Every : valueAt(l, 15, 2);
    if (holds(l, 25, QLatin1StringView("ALL")))
        m_day = Day::every();
    else if (const int k = weekdayOf(l); k > 0)
        m_day = Day::weekday(k);
    else
        m_day = Day::ofMonth(valueAt(l, 25, 2));

    // A mark before the number counts from the end of the month, as "-" does.
    const QChar sign = at(l, 30);
    const QChar n = at(l, 31);
    // Only two blanks mean no order. " 2nd" gives 2 and "-1st" gives -1; a mark without a digit
    // counts as an order of 0.
    m_hasOrder = !(sign == QLatin1Char(' ') && n == QLatin1Char(' '));
    const int count = n >= QLatin1Char('0') && n <= QLatin1Char('9') ? n.unicode() - '0' : 0;
    m_order = sign == QLatin1Char(' ') ? count : -count;

    // The remainder turns 12 into 0 before the PM half is added: 12 AM gives 0, 12 PM gives 12 and
    // 03 PM gives 15.
    m_hour = holds(l, 35, QLatin1StringView("ALL"))
        ? Every
        : valueAt(l, 36, 2) % 12 + (holds(l, 43, QLatin1StringView("PM")) ? 12 : 0);
    m_minute = holds(l, 39, QLatin1StringView("ALL")) ? Every : valueAt(l, 39, 2);

    m_sheet = valueAt(l, 47, 2);
    // The first character decides before the number does, as "Nothing" and "[" both read as sheet
    // 0.
    if (at(l, 47) == QLatin1Char('N'))
        m_shows = Shows::Nothing;
    else if (at(l, 47) == QLatin1Char('['))
        m_shows = Shows::Message;
    else if (m_sheet > 0)
        m_shows = Shows::Sheet;
    else
        m_shows = Shows::Unreadable;

    // The group separator at 63 is skipped: any locale's grouping reads back.
    if (blank(l, 60, 7)) {
        // A blank counter differs from a 0: blank stands for Every, 0 is a count.
        m_counter = Every;
    } else {
        const QChar counter[]
            = { at(l, 60), at(l, 61), at(l, 62), at(l, 64), at(l, 65), at(l, 66) };
        // The field "  1,234" is gathered as "  1234" and gives 1234.
        m_counter = NumericValue(QStringView(counter, 6));
    }
    m_repeatCount = valueAt(l, 77, 4);
    const QChar unit = at(l, 81);
    if (unit == QLatin1Char('N'))
        m_unit = Unit::None;
    else if (unit >= QLatin1Char('1') && unit <= QLatin1Char('6'))
        m_unit = Unit(unit.unicode() - '0');
    else
        m_unit = Unit::Unknown;
    m_startLength = valueAt(l, 71, 3);
    m_messageLength = valueAt(l, 74, 3);
}

void Alarm::put(int pos, QStringView text)
{
    // A short line is filled up first, so that the position exists and the tail starts where
    // startFile() looks for it. The text must be as wide as the columns it replaces, or all that
    // follows would shift.
    if (m_line.size() < FixedLength)
        m_line += QString(FixedLength - m_line.size(), QLatin1Char(' '));
    m_line.replace(pos - 1, text.size(), text.toString());
    read();
}

QString Alarm::yearText() const
{
    return field(m_line, 9, 4);
}

QString Alarm::sheetCaption() const
{
    return field(m_line, 51, 8);
}

QString Alarm::startFile() const
{
    return m_line.mid(FixedLength, m_startLength);
}

QString Alarm::message() const
{
    // The message begins right after the file's text, so its place depends on the stored file
    // length; a line that ends earlier has no message.
    if (m_line.size() <= FixedLength + m_startLength)
        return {};
    return m_line.mid(FixedLength + m_startLength, m_messageLength);
}

void Alarm::setStatus(Status status)
{
    const Status was = m_status;
    if (status == was)
        return;
    switch (status) {
    case Status::On:
        if (was == Status::Delayed) {
            // Seven characters, to cover the whole of "Delayed".
            put(1, u" ON    ");
            break;
        }
        if (was == Status::Off)
            put(1, u" ON");
        // m_status is tested anew, not was: put() has just parsed the line again, and an "OFF"
        // that was followed by "/OFF" now reads as on-then-off. An alarm that was on-then-off from
        // the start is cleared here too.
        if (m_status == Status::OnThenOff)
            put(4, u"    ");
        break;
    case Status::OnThenOff:
        if (was == Status::On)
            put(4, u"/OFF");
        else
            put(1, u" ON/OFF");
        break;
    case Status::Off:
        // An on-then-off alarm loses its mark with it, as a ring switches it off.
        if (was == Status::On)
            put(1, u"OFF");
        else
            put(1, u"OFF    ");
        break;
    case Status::Delayed:
        put(1, u"Delayed");
        break;
    }
}

void Alarm::setYear(std::optional<int> year)
{
    if (!year) {
        if (m_year != Every)
            put(9, u"ALL ");
        return;
    }
    const int y = std::clamp(*year, 0, 9999);
    if (m_year != y)
        put(9, digits(y, 4));
}

void Alarm::setYearText(QStringView fourChars)
{
    // The texts are compared, not the numbers, because different texts can have the same value:
    // "20  " and "20**" both read as 20.
    const QString text = padded(fourChars, 4);
    if (yearText() != text)
        put(9, text);
}

void Alarm::setMonth(std::optional<int> month)
{
    const int m = month && *month >= 1 && *month <= 12 ? *month : Every;
    if (m != m_month)
        put(15, padded(m == Every ? QStringLiteral("ALL") : monthName(m), 10));
}

void Alarm::setDay(Day day)
{
    QString text;
    if (day.kind == Day::Kind::OfMonth && day.number >= 1 && day.number <= 31)
        text = dayText(day.number);
    else if (day.kind == Day::Kind::Weekday && day.number >= 1 && day.number <= 7)
        text = weekdayName(day.number);
    else {
        // An invalid day is replaced as well as its text, so that the comparison below sees what
        // would be written.
        day = Day::every();
        text = QStringLiteral("ALL  ");
    }
    if (day != m_day)
        put(25, text);
}

void Alarm::setOrder(std::optional<int> order)
{
    // The field has room for a sign and one digit, so an order outside 1 to 9 either way is
    // dropped, not clamped.
    if (order && (*order == 0 || *order < -9 || *order > 9))
        order.reset();
    if (order != this->order())
        put(30, orderText(order));
}

void Alarm::setHour(std::optional<int> hour)
{
    const int h = hour && *hour >= 0 && *hour <= 23 ? *hour : Every;
    if (h == m_hour)
        return;
    if (h == Every) {
        put(35, u"ALL:");
        put(43, u"  ");
        return;
    }
    // Hour 0 is written as " 12:" with AM, and hour 15 as " 03:" with PM. Both parts are needed
    // before m_hour is right again; h is a local copy and is not disturbed by the parsing in
    // between.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    put(35, QLatin1Char(' ') + digits(h12, 2) + QLatin1Char(':'));
    put(43, h < 12 ? u"AM" : u"PM");
}

void Alarm::setMinute(std::optional<int> minute)
{
    const int m = minute && *minute >= 0 && *minute <= 59 ? *minute : Every;
    if (m == m_minute)
        return;
    // The space after the two digits wipes the last letter of a former "ALL": ":ALL" becomes ":05
    // ".
    put(38,
        m == Every ? QStringLiteral(":ALL") : QLatin1Char(':') + digits(m, 2) + QLatin1Char(' '));
}

void Alarm::showNothing()
{
    if (m_shows != Shows::Nothing)
        put(47, u"Nothing     ");
}

void Alarm::showMessage()
{
    if (m_shows != Shows::Message)
        put(47, messageReference(message()));
}

void Alarm::showSheet(int sheet, const QString &caption)
{
    sheet = std::clamp(sheet, 1, 99);
    // The caption is compared in its padded, cut form, since that is all the line keeps of it.
    if (m_shows == Shows::Sheet && m_sheet == sheet && sheetCaption() == padded(caption, 8))
        return;
    put(47, sheetReference(sheet, caption));
}

void Alarm::setSheet(int sheet)
{
    sheet = std::clamp(sheet, 1, 99);
    // Only renumbers an alarm that already shows a sheet; one that shows a message or nothing is
    // left as it is.
    if (m_shows == Shows::Sheet && m_sheet != sheet)
        put(47, digits(sheet, 2));
}

void Alarm::setSheetCaption(const QString &caption)
{
    const QString text = padded(caption, 8);
    if (m_shows == Shows::Sheet && sheetCaption() != text)
        put(51, text);
}

void Alarm::setCounter(std::optional<int> count, QChar groupSeparator)
{
    if (!count) {
        if (m_counter != Every)
            put(60, u"       ");
        return;
    }
    // Seven characters hold at most "999,999".
    const int n = std::clamp(*count, 0, 999999);
    if (n != m_counter)
        put(60, counterText(n, groupSeparator));
}

void Alarm::setRepeat(int count, Unit unit)
{
    setRepeatCount(count);
    setRepeatUnit(unit);
}

void Alarm::setRepeatCount(int count)
{
    const int c = std::clamp(count, 0, 9999);
    if (c != m_repeatCount)
        put(77, digits(c, 4));
}

void Alarm::setRepeatUnit(Unit unit)
{
    if (unit != m_unit && unit != Unit::Unknown)
        put(81, unit == Unit::None ? QStringLiteral("N") : QString::number(int(unit)));
    // Done even when the unit stays the same, so a line whose mark at 68 disagrees with its unit
    // is put right.
    markRepeat();
}

void Alarm::markRepeat()
{
    const QChar mark = m_unit == Unit::None ? QLatin1Char(' ') : QLatin1Char('R');
    if (at(m_line, 68) != mark)
        put(68, QString(mark));
}

void Alarm::rebuildTail(const QString &path, const QString &message)
{
    if (m_line.size() < FixedLength)
        m_line += QString(FixedLength - m_line.size(), QLatin1Char(' '));
    // The line is put together whole before read() runs, so the lengths never disagree with the
    // texts behind them. Columns 1-70 are kept, 71-76 get the new lengths, and index 76 onwards
    // brings over the repeat count and unit at 77-81. Both texts must fit a three-digit length.
    QString out = m_line.left(70);
    out += digits(int(path.size()), 3);
    out += digits(int(message.size()), 3);
    out += QStringView(m_line).mid(76, 5);
    out += path;
    out += message;
    m_line = out;
    read();
}

void Alarm::setStartFile(const QString &path)
{
    const QString p = tailText(path);
    if (p == startFile())
        return;
    rebuildTail(p, message());
    // The start mark follows the file: a star when there is one, a space when it is empty.
    put(46, p.isEmpty() ? u" " : u"*");
}

void Alarm::setMessage(const QString &message)
{
    const QString m = tailText(message);
    if (m == this->message())
        return;
    rebuildTail(startFile(), m);
    // Columns 47-58 hold a copy of the message's opening, which would otherwise go stale.
    if (m_shows == Shows::Message)
        put(47, messageReference(m));
}

QString Alarm::monthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(monthNames[size_t(month - 1)]);
}

QString Alarm::weekdayName(int k)
{
    if (k < 1 || k > 7)
        return {};
    return QString::fromLatin1(weekdayNames[size_t(k - 1)]);
}

QString Alarm::dayText(int day)
{
    const QString s = day < 10 ? QStringLiteral(" %1").arg(day) : QString::number(day);
    // A single digit gets a leading space, so 1 gives " 1st " and 15 gives "15th "; the number is
    // then always in the first two columns, where read() expects it.
    return padded(s + ordinalSuffix(day), 5);
}

QString Alarm::orderText(std::optional<int> order)
{
    if (!order || *order == 0 || *order < -9 || *order > 9)
        return QStringLiteral("    ");
    const int n = std::abs(*order);
    return (*order < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(n)
        + ordinalSuffix(n);
}

QString Alarm::messageReference(const QString &message)
{
    // Up to 10 characters keep the closing bracket. With 11 or more it is the thirteenth character
    // and is cut off, while the opening one still marks a message.
    return padded(QLatin1Char('[') + message.left(11) + QLatin1Char(']'), 12);
}

QString Alarm::sheetReference(int sheet, const QString &caption)
{
    return digits(sheet, 2) + QStringLiteral(") ") + padded(caption, 8);
}

QChar Alarm::userGroupSeparator()
{
    // The field keeps one character for it.
    const QString sep = QLocale::system().groupSeparator();
    // A locale without a separator gets a comma, because read() skips position 63 whatever it
    // holds, and a digit there would be lost.
    return sep.isEmpty() ? QLatin1Char(',') : sep[0];
}

QString Alarm::counterText(int n, QChar groupSeparator)
{
    if (groupSeparator.isNull())
        groupSeparator = userGroupSeparator();
    n = std::max(n, 0);
    const QString plain = QString::number(n);
    QString grouped;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // A separator goes in where a multiple of three digits remains: in 12345 that is before
        // the 3, giving " 12,345" once justified. Beyond 999999 the result is wider than seven
        // characters, as justifying does not cut; setCounter clamps for that reason.
        if (i > 0 && (plain.size() - i) % 3 == 0)
            grouped += groupSeparator;
        grouped += plain[i];
    }
    return grouped.rightJustified(7, QLatin1Char(' '));
}

} // namespace brevix
