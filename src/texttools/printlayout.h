#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brevix
{

struct NotePad;
class Beeper;
class Prompter;
class PrintDevice;

// The leading number of a typed text: blanks skipped, an optional sign,
// digits, an optional "." and decimals; 0 when there is none.
double LeadingNumber(const QString &text);

// The sheets (0-based, in printing order, repeats kept) a Tabs list selects.
QList<int> TabsListSheets(const QString &list, const QStringList &captions);

// Prints text line by line under the wrapping rule of a sheet (scrollBarX 1:
// no wrap). False when the device failed.
bool PrintText(const QString &text, int scrollBarX, PrintDevice &device, Beeper &beeper);

enum class PrintRange { All, CurrentTab, SelectedText, Tabs };

// One run of the print dialog: its choices and its sheets-printed counter.
class PrintJob
{
public:
    PrintJob(const NotePad &notePad, PrintDevice &device, Beeper &beeper);

    bool onePerPage = true; // 1 Tab/Page chosen and enabled
    QString selectedText; // the current box's selection, for printSheet(-1)

    // 1 printed, 0 empty text, -1 the device failed.
    int printSheet(int sheet);
    int sheetsPrinted() const { return m_printed; }
    int sheetCount() const;
    int currentSheet() const;
    QStringList captions() const; // of the sheets in use
    QString sheetCaption(int sheet) const;
    void resetCounter() { m_printed = 0; } // at each activation of the dialog

private:
    const NotePad &m_np;
    PrintDevice &m_device;
    Beeper &m_beeper;
    int m_printed = 0;
};

struct PrintChoice {
    PrintRange range = PrintRange::CurrentTab;
    QString tabsList; // txtTabs
    bool divisionEnabled = false; // Continuous and 1 Tab/Page enabled (All, Tabs)
    bool onePerPage = true; // optDivide chosen
    int copies = 1; // 1..99
    int orientation = 1; // 1 portrait, 2 landscape
};

enum class PrintOutcome { Printed, NothingToPrint, Failed };

// The name of the print job and of the PDF file's title: "Brevix - " and the
// caption of the one sheet printed, "Selected Text", or "Sheets".
QString PrintDocumentName(const PrintJob &job, const PrintChoice &choice);

// The Print command (cmdOK): every copy of the range, page breaks between
// copies, the document named and ended; "There Is NOTHING To Print." or "Brevix Can
// NOT Print:" through the prompter. The dialog hides unless NothingToPrint.
PrintOutcome PrintSheets(
    PrintJob &job, const PrintChoice &choice, PrintDevice &device, Prompter &prompter);

} // namespace brevix
