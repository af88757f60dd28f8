/*
 * Turns the print choices into a list of sheet indexes and sends those sheets to a print device
 * line by line. PrintSheets drives the run: it names the document, resolves the range once, then
 * has PrintJob::printSheet print each sheet for each copy, and ends the document. printSheet
 * writes a heading and the text through PrintText, which does the wrapping. The job's counter of
 * printed sheets carries over from copy to copy and decides where page breaks fall, while a device
 * failure travels up as false or -1 to one place that reports it.
 */
#include "printlayout.h"

#include "notepad/notepad.h"
#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "platform/shell.h"
#include "texttools/summation.h"

#include <algorithm>
#include <cmath>

namespace brevix
{

namespace
{

// Trims blanks only, as the list is typed.
QString TrimBlanks(const QString &s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' '))
        ++a;
    while (b > a && s[b - 1] == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

// 2.5 gives 2 and 3.5 gives 4, unlike std::round, which moves halves away from zero.
int RoundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v)); // the default rounding mode: halves to even
}

bool IsBreakChar(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('+') || c == QLatin1Char('-')
        || c == QLatin1Char('_') || c == QLatin1Char('=');
}

} // namespace

// Blanks are dropped even between digits, so "1 2 tabs" gives 12. A sign counts only before the
// first digit or point, which makes "2-4" stop at 2; the range code relies on that.
double LeadingNumber(const QString &text)
{
    QString number;
    bool digits = false, point = false, sign = false;
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        // isDigit() also accepts the digits of other scripts; the code limit keeps the number to
        // ASCII digits.
        if (c.isDigit() && c.unicode() < 0x80) {
            number += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number += c;
            point = true;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && !sign && !digits && !point) {
            number += c;
            sign = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    return DecimalValue(number).value_or(0);
}

QList<int> TabsListSheets(const QString &list, const QStringList &captions)
{
    QList<int> sheets;
    const int n = static_cast<int>(captions.size());
    if (n == 0)
        return sheets;
    const QStringList items = TrimBlanks(list).split(QLatin1Char(','));
    for (const QString &raw : items) {
        QString item = TrimBlanks(raw);
        // An empty item, as in "1,,3", would be found in every caption, since contains() is true
        // for an empty string. The replacement has no leading number, so it goes through the
        // caption search as ordinary text.
        if (item.isEmpty())
            item = QStringLiteral("NON Stampare! [N.d.P.]");
        const double v = LeadingNumber(item);
        // Zero means no usable number, so the item is looked for inside the captions and may
        // select several sheets. An item such as "0-3" also lands here.
        if (v == 0) {
            for (int i = 0; i < n; ++i)
                if (captions[i].contains(item, Qt::CaseInsensitive))
                    sheets << i;
        } else if (!item.contains(QLatin1Char('-'))) {
            // A single number outside 1 to n selects nothing, whereas the ends of a range are
            // clamped.
            if (v >= 1 && v <= n)
                sheets << RoundHalfEven(v - 1);
        } else {
            const qsizetype dash = item.indexOf(QLatin1Char('-'));
            double a = LeadingNumber(item.left(dash));
            double b = LeadingNumber(item.mid(dash + 1));
            // With 8 sheets, "6-99" becomes 6 to 8. "-5" has nothing before its dash, which reads
            // as 0 and is raised to 1, giving sheets 1 to 5. Clamping both ends keeps the indexes
            // within the captions.
            a = std::clamp(a, 1.0, double(n));
            b = std::clamp(b, 1.0, double(n));
            if (a > b)
                std::swap(a, b);
            for (int t = RoundHalfEven(a); t <= RoundHalfEven(b); ++t)
                sheets << t - 1;
        }
    }
    return sheets;
}

// Builds up one line a character at a time and prints it when a CR LF arrives or it grows wider
// than the page. With room for 10 equal characters, "alpha beta gamma" prints as "alpha " and
// "beta gamma".
bool PrintText(const QString &text, int scrollBarX, PrintDevice &device, Beeper &beeper)
{
    if (text.isEmpty())
        return device.printLine(QString());
    const double width = device.pageWidth();
    QString line;
    // Lengths of the line up to and including its last break character and the one before it; 0
    // means there is none.
    qsizetype latest = 0, earlier = 0;
    for (const QChar c : text) {
        line += c;
        if (line.endsWith(QLatin1String("\r\n"))) {
            line.chop(2);
            if (!device.printLine(line))
                return false;
            line.clear();
            latest = earlier = 0;
            continue;
        }
        if (scrollBarX == 1)
            continue;
        if (IsBreakChar(c)) {
            earlier = latest;
            latest = line.size();
        }
        if (device.textWidth(line) > width) {
            // The break character itself overflowed, so cutting after it would leave the line just
            // as wide; the cut moves back to the previous break.
            if (latest == line.size())
                latest = earlier;
            if (latest != 0) {
                if (!device.printLine(line.left(latest)))
                    return false;
                // What follows the cut starts the next line, so no character is lost.
                line.remove(0, latest);
            } else if (line.size() == 1) {
                beeper.beep();
                return true; // the rest of this text is skipped
            } else {
                // With no break to use, the word is split before the character that did not fit.
                if (!device.printLine(line.left(line.size() - 1)))
                    return false;
                line.remove(0, line.size() - 1);
            }
            latest = earlier = 0;
        }
    }
    // Text ending in CR LF leaves nothing here, so no extra blank line is printed.
    if (!line.isEmpty())
        return device.printLine(line);
    return true;
}

PrintJob::PrintJob(const NotePad &notePad, PrintDevice &device, Beeper &beeper)
    : m_np(notePad)
    , m_device(device)
    , m_beeper(beeper)
{
}

int PrintJob::sheetCount() const
{
    // The clamp keeps loops over the sheets inside the array whatever the settings hold.
    return std::clamp(m_np.settings.numberOfSheets, 1, MaxSheets);
}

int PrintJob::currentSheet() const
{
    return m_np.currentSheet;
}

// The index is not checked here; the caller must pass one from 0 to MaxSheets - 1.
QString PrintJob::sheetCaption(int sheet) const
{
    return m_np.sheets[static_cast<size_t>(sheet)].caption;
}

QStringList PrintJob::captions() const
{
    QStringList out;
    for (int i = 0; i < sheetCount(); ++i)
        out << m_np.sheets[static_cast<size_t>(i)].caption;
    return out;
}

int PrintJob::printSheet(int n)
{
    const bool selection = n < 0;
    const int sheet = selection ? m_np.currentSheet : n;
    if (sheet < 0 || sheet >= MaxSheets)
        return 0;
    const Sheet &s = m_np.sheets[static_cast<size_t>(sheet)];
    const QString &text = selection ? selectedText : s.text();
    // Tested before the page break, so an empty sheet neither takes a page nor prints a heading.
    if (text.isEmpty())
        return 0;
    // The break comes before a sheet rather than after it, so the first sheet starts without one
    // and no blank page trails the last.
    if (onePerPage && m_printed > 0 && !m_device.newPage())
        return -1;
    const TabsFont &tabs = m_np.settings.tabsFont;
    if (!m_device.setFont(tabs.name, 1.666 * tabs.size, tabs.effects))
        return -1;
    if (!m_device.printLine(QString()) || !m_device.printLine(QString()))
        return -1;
    const QString heading = selection ? QStringLiteral("from: ") + s.caption : s.caption;
    if (!PrintText(heading, s.look.scrollBarX, m_device, m_beeper))
        return -1;
    if (!m_device.printLine(QString()))
        return -1;
    // Set after the heading, which uses the enlarged tabs font, and before the text, which uses
    // the sheet's own.
    if (!m_device.setFont(s.look.fontName, s.look.fontSize, s.look.effects))
        return -1;
    if (!PrintText(text, s.look.scrollBarX, m_device, m_beeper))
        return -1;
    ++m_printed;
    return 1;
}

namespace
{
// The sheets of the range in printing order; -1 is the selected text.
QList<int> RangeSheets(const PrintJob &job, const PrintChoice &choice)
{
    QList<int> sheets;
    switch (choice.range) {
    case PrintRange::All:
        for (int i = 0; i < job.sheetCount(); ++i)
            sheets << i;
        break;
    case PrintRange::CurrentTab:
        sheets << job.currentSheet();
        break;
    case PrintRange::SelectedText:
        sheets << -1;
        break;
    case PrintRange::Tabs:
        sheets = TabsListSheets(choice.tabsList, job.captions());
        break;
    }
    return sheets;
}
} // namespace

QString PrintDocumentName(const PrintJob &job, const PrintChoice &choice)
{
    const QString prefix = QStringLiteral("Brevix - ");
    if (choice.range == PrintRange::SelectedText)
        return prefix + QStringLiteral("Selected Text");
    QList<int> sheets = RangeSheets(job, choice);
    // Sorting and removing repeats affects just this copy of the list: "2,2" counts as one sheet
    // and yields its caption, while printing still follows the typed order.
    std::sort(sheets.begin(), sheets.end());
    sheets.erase(std::unique(sheets.begin(), sheets.end()), sheets.end());
    if (sheets.size() == 1 && sheets[0] >= 0 && sheets[0] < MaxSheets)
        return prefix + job.sheetCaption(sheets[0]);
    return prefix + QStringLiteral("Sheets");
}

PrintOutcome PrintSheets(
    PrintJob &job, const PrintChoice &choice, PrintDevice &device, Prompter &prompter)
{
    const bool divided = choice.divisionEnabled && choice.onePerPage;
    job.onePerPage = divided;
    const int copies = std::clamp(choice.copies, 1, 99);
    bool printedInCopy = false;
    auto fail = [&]() {
        // Read before the document is ended, so that the message tells of the failure that stopped
        // the run.
        const QString error = device.errorText();
        // What reached the printer is ended, so that the next print starts
        // a document of its own.
        device.endDocument();
        prompter.warn(QStringLiteral("Brevix Can NOT Print:") + QStringLiteral("\r\n\r\n") + error);
        return PrintOutcome::Failed;
    };
    device.setDocumentName(PrintDocumentName(job, choice));
    const QList<int> sheets = RangeSheets(job, choice);
    for (int k = 1; k <= copies; ++k) {
        device.setOrientation(choice.orientation); // a failure here is ignored
        // Each copy goes through the same sheets and texts, so the value left by the last copy
        // holds for the whole run.
        printedInCopy = false;
        for (int i : sheets) {
            const int r = job.printSheet(i);
            if (r < 0)
                return fail();
            printedInCopy = printedInCopy || r == 1;
        }
        // Divided printing needs no break here, because the job's counter is already above zero
        // when the next copy's first sheet is printed. Two copies of three non-empty sheets take
        // five breaks when divided, and this single one when continuous.
        if (printedInCopy && k < copies && !divided && !device.newPage())
            return fail();
    }
    // Reached when all chosen texts are empty or the Tabs list matched no sheet.
    if (!printedInCopy) {
        prompter.ask(
            { QStringLiteral("There Is NOTHING To Print."), QStringLiteral("Brevix - Warning!"),
                MessageIcon::Information, MessageButtons::Ok, Answer::Ok });
        return PrintOutcome::NothingToPrint;
    }
    if (!device.endDocument())
        return fail();
    return PrintOutcome::Printed;
}

} // namespace brevix
