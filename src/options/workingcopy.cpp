/*
 * Carries the options dialog's edits from the NotePad and back, and builds the texts the dialog
 * shows or reads. TakeOptionsCopy fills an OptionsCopy from the live sheets, CommonLookOf reduces
 * its selected slots to one set of control values, and ApplyOptions writes the slots in use back
 * together with the chosen settings. The functions share no state beyond the records passed to
 * them. The remaining functions turn numbers, captions and typed text into list lines, questions
 * and stored values.
 */
#include "workingcopy.h"

#include "notepad/boxtext.h"
#include "notepad/notepadkeys.h"
#include "notepad/ordinal.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cmath>

namespace brevix
{

namespace
{
SheetSlot SlotOf(const Sheet &s)
{
    return { s.caption, s.sortCases, s.look };
}

// The common value of field over the selected slots, or nothing when they differ.
template <typename T, typename Get>
std::optional<T> Shared(const OptionsCopy &copy, const QList<int> &selected, Get get)
{
    if (selected.isEmpty())
        return std::nullopt;
    // The indexes are used unchecked here, so callers pass only those within the array;
    // CommonLookOf filters its selection first.
    const T first = get(copy.sheets[size_t(selected.first())]);
    for (int i : selected)
        if (!(get(copy.sheets[size_t(i)]) == first))
            return std::nullopt;
    return first;
}
} // namespace

OptionsCopy TakeOptionsCopy(NotePad &np)
{
    OptionsCopy copy;
    // With n at least 1, the upper bound n - 1 of the next clamp cannot fall below its lower bound
    // 0, which std::clamp requires.
    const int n = std::clamp(np.settings.numberOfSheets, 1, MaxSheets);
    const int current = std::clamp(np.currentSheet, 0, n - 1);
    for (int i = 0; i < MaxSheets; ++i) {
        Sheet &sheet = np.sheets[size_t(i)];
        if (i < n) {
            copy.sheets[size_t(i)] = SlotOf(sheet);
        } else {
            // The whole slot is copied, sortCases included, and only the caption is then put back
            // to a new sheet's. With 3 sheets and sheet 1 current, slots 3 and up take sheet 1's
            // look.
            copy.sheets[size_t(i)] = SlotOf(np.sheets[size_t(current)]);
            copy.sheets[size_t(i)].caption = Sheet {}.caption;
            // This changes the NotePad itself and not the copy, so it holds however the dialog is
            // closed.
            sheet.selStart = 0;
            sheet.selLength = 0;
        }
    }
    copy.tabsFont = np.settings.tabsFont;
    return copy;
}

CommonLook CommonLookOf(const OptionsCopy &copy, const QList<int> &selected, int focused)
{
    // Indexes outside the array are left out before Shared uses them. If none remains, Shared
    // gives nothing: both check boxes become Mixed and the fonts and colours fall back to the
    // focused slot, itself clamped so that -1 means slot 0.
    QList<int> valid;
    for (int i : selected)
        if (i >= 0 && i < MaxSheets)
            valid << i;
    const SheetLook &own = copy.sheets[size_t(std::clamp(focused, 0, MaxSheets - 1))].look;
    CommonLook look;
    const auto flag = [](std::optional<bool> v) {
        return !v ? Common::Mixed : *v ? Common::On : Common::Off;
    };
    const auto bar = Shared<int>(copy, valid, [](const SheetSlot &s) { return s.look.scrollBarX; });
    // The scroll bar value is an int of which only 1 counts as on; another value shared by all the
    // selected slots shows as Off, not Mixed.
    look.scrollBarX = !bar ? Common::Mixed : *bar == 1 ? Common::On : Common::Off;
    look.sortCases
        = flag(Shared<bool>(copy, valid, [](const SheetSlot &s) { return s.sortCases; }));
    // Each value is compared on its own, so slots with the same font but different sizes still
    // give their common font name, with the size coming from the focused slot.
    look.look.fontName = Shared<QString>(copy, valid, [](const SheetSlot &s) {
        return s.look.fontName;
    }).value_or(own.fontName);
    look.look.backColor = Shared<Colour>(copy, valid, [](const SheetSlot &s) {
        return s.look.backColor;
    }).value_or(own.backColor);
    look.look.fontColor = Shared<Colour>(copy, valid, [](const SheetSlot &s) {
        return s.look.fontColor;
    }).value_or(own.fontColor);
    look.look.fontSize = Shared<float>(copy, valid, [](const SheetSlot &s) {
        return s.look.fontSize;
    }).value_or(own.fontSize);
    FontEffects &e = look.look.effects;
    e.bold = Shared<bool>(copy, valid, [](const SheetSlot &s) {
        return s.look.effects.bold;
    }).value_or(own.effects.bold);
    e.italic = Shared<bool>(copy, valid, [](const SheetSlot &s) {
        return s.look.effects.italic;
    }).value_or(own.effects.italic);
    e.strikethrough = Shared<bool>(copy, valid, [](const SheetSlot &s) {
        return s.look.effects.strikethrough;
    }).value_or(own.effects.strikethrough);
    e.underline = Shared<bool>(copy, valid, [](const SheetSlot &s) {
        return s.look.effects.underline;
    }).value_or(own.effects.underline);
    return look;
}

QString TwoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QString SheetListLine(int number, const QString &caption)
{
    return TwoDigits(number) + QStringLiteral(")  ") + caption;
}

QString RenamedLine(const QString &line, const QString &caption)
{
    // Five characters are the two digits, the bracket and two blanks that SheetListLine puts
    // first, so "03)  Memo" renamed to "List" becomes "03)  List". A number above 99 would make
    // that prefix longer than the cut.
    return line.left(5) + caption;
}

QStringList RebuildTrayIconLines()
{
    QStringList lines { QStringLiteral("     (Never)"), QStringLiteral("     Minute") };
    for (int m = 2; m <= 59; ++m) {
        // Half-Hour takes the place of 30 and is not an extra line, so a line's index stays its
        // number of minutes: 0 is Never, 1 Minute, 30 Half-Hour and 60 Hour.
        if (m == 30)
            lines << QStringLiteral("     Half-Hour");
        else
            lines << (m < 10 ? QStringLiteral("  ") : QString()) + QString::number(m)
                    + QStringLiteral(" Minutes");
    }
    lines << QStringLiteral("     Hour");
    return lines;
}

QString SheetNotEmptyQuestion(int number, const QString &caption)
{
    return QStringLiteral("The ") + Ordinal(number) + QStringLiteral(" Tab (") + caption
        + QStringLiteral(") Is NOT Empty.") + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Do You Want to Delete It?");
}

// A cancelled answer is treated as an empty one, and tooLong, which may be null, is set in either
// case. Blanks are not trimmed, so an answer of blanks alone still gives a caption.
std::optional<QString> CaptionFromAnswer(const std::optional<QString> &answer, bool *tooLong)
{
    QString text = answer.value_or(QString());
    const bool cut = text.size() > MaxCaptionLength;
    if (tooLong)
        *tooLong = cut;
    if (cut)
        text.truncate(MaxCaptionLength);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Parsing stops at the first character that does not fit, so "12.7abc" gives "12", and text
// without a leading number gives "0" without a beep.
MaxLengthText CorrectMaxLength(const QString &typed)
{
    // The leading number: blanks skipped, an optional sign, digits, an
    // optional decimal point and digits; 0 when there is none.
    qsizetype i = 0;
    while (i < typed.size() && typed.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < typed.size() && (typed.at(i) == u'-' || typed.at(i) == u'+'))
        negative = typed.at(i++) == u'-';
    double value = 0;
    bool digits = false;
    // isDigit() also accepts the digits of other scripts; the test against 128 leaves only 0 to 9.
    for (; i < typed.size() && typed.at(i).isDigit() && typed.at(i).unicode() < 128; ++i) {
        value = value * 10 + typed.at(i).digitValue();
        digits = true;
    }
    if (i < typed.size() && typed.at(i) == u'.') {
        double scale = 0.1;
        for (++i; i < typed.size() && typed.at(i).isDigit() && typed.at(i).unicode() < 128; ++i) {
            value += scale * typed.at(i).digitValue();
            scale /= 10;
            digits = true;
        }
    }
    if (!digits)
        value = 0;
    if (negative)
        value = -value;
    MaxLengthText out;
    // The range is tested before the fraction is dropped, so "-0.5" and "65535.5" both beep,
    // giving "0" and "65535". It also keeps the cast to int below within range, however many
    // digits were typed.
    if (value < 0) {
        out.beep = true;
        value = 0;
    } else if (value > 65535) {
        out.beep = true;
        value = 65535;
    }
    out.text = QString::number(static_cast<int>(std::floor(value)));
    return out;
}

QString SeparatorFromBox(const QString &boxText, bool *dropped)
{
    QString out;
    out.reserve(boxText.size() + 8);
    bool lost = false;
    for (const QChar c : ToBoxText(boxText)) {
        // A break is one piece of two units, so it is stored whole or not at all. The loop goes on
        // after a piece that does not fit: with one unit of room left, a break is dropped but a
        // letter after it still goes in.
        const QString piece = c == u'\n' ? QStringLiteral("\r\n")
            : Windows1252Code(c)         ? QString(c)
                                         : QString();
        if (piece.isEmpty() || out.size() + piece.size() > MaxSeparatorLength) {
            lost = true;
            continue;
        }
        out += piece;
    }
    if (dropped)
        *dropped = lost;
    return out;
}

QString SeparatorToBox(const QString &separator)
{
    return ToBoxText(separator);
}

bool ApplyOptions(NotePad &np, const OptionsCopy &copy, const OptionsChoice &choice)
{
    ProgramSettings &s = np.settings;
    // s refers to the NotePad's own settings, so the old count and the values to keep must be read
    // before chosen is assigned over them.
    const int before = s.numberOfSheets;
    ProgramSettings chosen = choice.settings;
    chosen.alwaysOnTop = s.alwaysOnTop;
    chosen.lastBackup = s.lastBackup;
    chosen.tabsFont = copy.tabsFont;
    s = chosen;
    np.clipHistory = choice.history;
    ClampToRanges(np);

    // The count is read after ClampToRanges, so this loop and the result go by the value that call
    // left, not by the one chosen. Slots past it are not written back.
    for (int i = 0; i < s.numberOfSheets; ++i) {
        const SheetSlot &slot = copy.sheets[size_t(i)];
        Sheet &sheet = np.sheets[size_t(i)];
        sheet.caption = slot.caption;
        sheet.sortCases = slot.sortCases;
        sheet.look = slot.look;
    }
    return s.numberOfSheets != before;
}

} // namespace brevix
