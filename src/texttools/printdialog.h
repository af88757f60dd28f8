#pragma once

#include "platform/printdevice.h"
#include "texttools/printlayout.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QPrinter;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace brevix
{

class Beeper;
class Prompter;
class PrintDevice;
struct NotePad;

// Where the print dialog prints.
class PrinterSource
{
public:
    virtual ~PrinterSource() = default;
    // The printer of the next print: the one last chosen in the system's print
    // dialog, else the system's default; null where the system has none.
    virtual std::unique_ptr<PrintDevice> defaultPrinter() = 0;
    // A PDF file, on the paper of that printer where there is one.
    virtual std::unique_ptr<PrintDevice> pdfFile(const QString &path) = 0;
};

// The system's printers through QPrinter. One QPrinter is kept while the
// program runs, so that what the system's print dialog sets on it (printer,
// paper, two-sided, colour) holds for every later print.
class QtPrinterSource : public PrinterSource
{
public:
    QtPrinterSource();
    ~QtPrinterSource() override;
    std::unique_ptr<PrintDevice> defaultPrinter() override;
    std::unique_ptr<PrintDevice> pdfFile(const QString &path) override;

private:
    std::unique_ptr<QPrinter> m_printer;
};

// The print dialog frmPrint: which sheets, how divided, which orientation
// and how many copies; OK prints them through the print layout, on the
// printer or into a PDF file. Printer... opens the system's print dialog for
// the printer and its paper; Preview... shows the pages the layout makes.
class PrintDialog : public QDialog
{
    Q_OBJECT
public:
    PrintDialog(NotePad &notePad, PrinterSource &printers, Prompter &prompter, Beeper &beeper,
        QWidget *parent = nullptr);

    // The selection of the current box, set before each opening; empty when
    // nothing is selected (Selected Text is then not offered).
    void setSelectedText(const QString &text) { m_selectedText = text; }

    // Reads the printer and sets the choices up; runs each time the dialog is shown.
    void activate();

    PrintRange range() const { return m_range; }
    int orientation() const { return m_orientation; }
    int copies() const { return m_copies; }
    bool hasPrinter() const { return m_device != nullptr; }
    // PDF File is chosen, or there is no printer.
    bool printsIntoPdf() const { return !m_device || m_intoPdf; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseRange(PrintRange range);
    void chooseOrientation(int orientation);
    void onCopiesScrolled(int value);
    void print();
    void choosePrinter();
    void choosePdfFile(bool on);
    void preview();
    void showPrinter();
    QString askPdfFileName();
    PrintOutcome printOn(PrintDevice &device, const PrintChoice &choice, Prompter &prompter);
    PrintChoice choice() const;

    NotePad &m_np;
    PrinterSource &m_printers;
    Prompter &m_prompter;
    Beeper &m_beeper;
    std::unique_ptr<PrintDevice> m_device; // the printer, null where there is none
    bool m_intoPdf = false; // PDF File chosen while a printer exists
    QString m_selectedText;
    PrintRange m_range = PrintRange::CurrentTab;
    int m_orientation = 1;
    int m_copies = 1;

    QLabel *m_deviceNameLabel;
    QLabel *m_printerPortLabel;
    QPushButton *m_printerButton;
    QCheckBox *m_pdfFileBox;
    QRadioButton *m_allSheetsOption;
    QRadioButton *m_currentSheetOption;
    QRadioButton *m_selectedTextOption;
    QRadioButton *m_sheetListOption;
    QLineEdit *m_sheetListText;
    QRadioButton *m_continuousOption;
    QRadioButton *m_pagePerSheetOption;
    QRadioButton *m_portraitOption;
    QRadioButton *m_landscapeOption;
    QLabel *m_portraitPicture;
    QLabel *m_landscapePicture;
    QLineEdit *m_copiesText;
    QScrollBar *m_copiesScroll;
    QLabel *m_copiesPicture;
    QLabel *m_oneCopyPicture;
    QPushButton *m_previewButton;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};

} // namespace brevix
