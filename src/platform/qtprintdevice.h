#pragma once

#include "printdevice.h"

#include <QFont>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;

namespace brevix
{

// PrintDevice on a QPrinter: the system's default printer, or a PDF file when
// outputFile is given (deviceName() is then "Print to PDF"), or a printer
// kept by the caller, such as the one chosen in the system's print dialog
// or a preview's. The copies and the orientation it prints with are its
// caller's; the printer's own are given back when the document ends.
class QtPrintDevice : public PrintDevice
{
public:
    explicit QtPrintDevice(const QString &outputFile = QString());
    explicit QtPrintDevice(QPrinter &printer);
    static bool systemHasPrinter();
    ~QtPrintDevice() override;

    QString deviceName() const override;
    QString port() const override;
    int orientation() const override;
    bool setOrientation(int orientation) override;
    int copies() const override;
    void setDocumentName(const QString &name) override;

    bool setFont(const QString &name, double points, const FontEffects &effects) override;
    double textWidth(const QString &text) const override;
    double pageWidth() const override;

    bool printLine(const QString &text) override;
    bool newPage() override;
    bool endDocument() override;
    QString errorText() const override;

    QPrinter &printer() { return *m_printer; }
    int pagesStarted() const { return m_pages; }

private:
    bool begin();

    std::unique_ptr<QPrinter> m_ownPrinter;
    QPrinter *m_printer;
    int m_printerOrientation; // the printer's own, given back at the end
    std::unique_ptr<QPainter> m_painter;
    QFont m_font;
    double m_y = 0;
    int m_pages = 0;
    int m_copies = 1; // the printer's number while a document is open
    QString m_error;
};

} // namespace brevix
