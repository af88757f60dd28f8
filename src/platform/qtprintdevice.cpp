/*
 * Prints text line by line on a QPrinter, moving down the page and breaking to a new one when the
 * next line would not fit. The document opens by itself: printLine() and newPage() both go through
 * begin(), which starts the painter and sets the copy count to 1. endDocument(), or the
 * destructor, closes it and gives the printer back its copy count and orientation. The orientation
 * can change only while no document is open.
 */
#include "qtprintdevice.h"

#include "fonteffects.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace brevix
{

QtPrintDevice::QtPrintDevice(const QString &outputFile)
    : m_ownPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , m_printer(m_ownPrinter.get())
{
    if (!outputFile.isEmpty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(outputFile);
    }
    m_printerOrientation = orientation();
}

// m_printer is declared before m_printerOrientation, so orientation() already has a printer to
// read here; swapping the members would break this.
QtPrintDevice::QtPrintDevice(QPrinter &printer)
    : m_printer(&printer)
    , m_printerOrientation(orientation())
{
}

bool QtPrintDevice::systemHasPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull()
        || !QPrinterInfo::availablePrinterNames().isEmpty();
}

QtPrintDevice::~QtPrintDevice()
{
    if (m_painter && m_painter->isActive())
        endDocument();
}

QString QtPrintDevice::deviceName() const
{
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("Print to PDF");
    return m_printer->printerName();
}

QString QtPrintDevice::port() const
{
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return m_printer->outputFileName();
    const QPrinterInfo info(*m_printer);
    return info.location().isEmpty() ? info.printerName() : info.location();
}

int QtPrintDevice::orientation() const
{
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? Landscape : Portrait;
}

bool QtPrintDevice::setOrientation(int orientation)
{
    const auto o = orientation == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (m_painter && m_painter->isActive())
        return false; // a started document keeps its pages
    return m_printer->setPageOrientation(o);
}

// Reads 1 while a document is open, because begin() lowers the printer's count.
int QtPrintDevice::copies() const
{
    return m_printer->copyCount();
}

void QtPrintDevice::setDocumentName(const QString &name)
{
    m_printer->setDocName(name);
}

bool QtPrintDevice::begin()
{
    if (m_painter && m_painter->isActive())
        return true;
    // The copies are printed one after the other by the caller; the
    // printer's own number is given back when the document ends.
    m_copies = m_printer->copyCount();
    m_printer->setCopyCount(1);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer)) {
        m_error = QStringLiteral("The printer could not be opened.");
        m_painter.reset();
        m_printer->setCopyCount(m_copies);
        setOrientation(m_printerOrientation);
        return false;
    }
    // A font chosen before the document opened reaches the painter only here.
    m_painter->setFont(m_font);
    m_y = 0;
    m_pages = 1;
    return true;
}

bool QtPrintDevice::setFont(const QString &name, double points, const FontEffects &effects)
{
    QFont font(name);
    font.setPointSizeF(points > 0 ? points : 9);
    font.setBold(effects.bold);
    font.setItalic(effects.italic);
    font.setStrikeOut(effects.strikethrough);
    font.setUnderline(effects.underline);
    m_font = font;
    if (m_painter && m_painter->isActive())
        m_painter->setFont(m_font);
    return true;
}

double QtPrintDevice::textWidth(const QString &text) const
{
    return QFontMetricsF(m_font, m_printer).horizontalAdvance(text);
}

double QtPrintDevice::pageWidth() const
{
    return m_printer->pageLayout().paintRectPixels(m_printer->resolution()).width();
}

bool QtPrintDevice::printLine(const QString &text)
{
    if (!begin())
        return false;
    const QFontMetricsF metrics(m_font, m_printer);
    const double pageHeight
        = m_printer->pageLayout().paintRectPixels(m_printer->resolution()).height();
    // A line at the top of a page is drawn even if it is taller than the page, so no empty page is
    // spent on it. With a page of 1000, a height of 40 and a spacing of 45, the line at 945 still
    // fits (985) and the next, at 990, goes to a new page.
    if (m_y > 0 && m_y + metrics.height() > pageHeight) {
        if (!newPage())
            return false;
    }
    // drawText() takes the baseline, while m_y is the top of the line.
    m_painter->drawText(QPointF(0, m_y + metrics.ascent()), text);
    m_y += metrics.lineSpacing();
    return true;
}

// As the first call it opens the document and then starts page 2, leaving page 1 blank.
bool QtPrintDevice::newPage()
{
    if (!begin())
        return false;
    if (!m_printer->newPage()) {
        m_error = QStringLiteral("The printer could not start a new page.");
        return false;
    }
    m_y = 0;
    ++m_pages;
    return true;
}

bool QtPrintDevice::endDocument()
{
    if (!m_painter || !m_painter->isActive())
        return true;
    // The painter must end before the settings are given back, since setOrientation() refuses
    // while it is active.
    const bool ended = m_painter->end();
    m_painter.reset();
    m_printer->setCopyCount(m_copies);
    setOrientation(m_printerOrientation);
    if (!ended) {
        m_error = QStringLiteral("The printer could not finish the document.");
        return false;
    }
    return true;
}

QString QtPrintDevice::errorText() const
{
    return m_error;
}

} // namespace brevix
