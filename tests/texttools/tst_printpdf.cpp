/*
 * Prints NotePads into PDF files in temporary folders and checks the result by counting the page
 * objects in the finished file. Each test fills a NotePad, points a QtPrintDevice at the PDF,
 * builds a PrintJob from the two with a fake beeper, and hands it to PrintSheets together with a
 * PrintChoice and a fake prompter. The PDF is read only after PrintSheets has returned.
 */
#include "fakes.h"
#include "notepad/notepad.h"
#include "platform/qtprintdevice.h"
#include "texttools/printlayout.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace brevix;

namespace
{

int PdfPages(const QString &path)
{
    QFile f(path);
    // An unreadable file gives -1, which fails both the exact and the minimum page checks below.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    // The [^s] keeps the page tree's /Type /Pages node out of the count. Latin-1 turns each byte
    // into one character, so binary streams in the PDF do no harm to the conversion.
    return int(
        QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace

class TestPrintPdf : public QObject
{
    Q_OBJECT
private slots:
    void onePagePerSheet();
    void longTextRunsOntoMorePages();
};

void TestPrintPdf::onePagePerSheet()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheets.pdf");
    NotePad np;
    np.settings.numberOfSheets = 3;
    np.sheets[0].setText(QStringLiteral("First sheet\r\nwith two lines"));
    np.sheets[1].setText({});
    np.sheets[2].setText(QStringLiteral("Third sheet"));
    QtPrintDevice device(pdf);
    device.printer().setCopyCount(3);
    QCOMPARE(device.copies(), 3);
    QCOMPARE(device.deviceName(), QStringLiteral("Print to PDF"));
    QVERIFY(device.pageWidth() > 0);
    QVERIFY(device.textWidth("WWWW") > device.textWidth("ii"));
    test::FakeBeeper beeper;
    test::FakePrompter prompter;
    PrintJob job(np, device, beeper);
    PrintChoice choice;
    choice.range = PrintRange::All;
    choice.divisionEnabled = true;
    choice.onePerPage = true;
    choice.copies = 2;
    QCOMPARE(PrintSheets(job, choice, device, prompter), PrintOutcome::Printed);
    QVERIFY(prompter.messages.isEmpty());
    // Two sheets have text and choice.copies is 2, so 2 * 2 = 4 pages. The empty sheet adds none,
    // and the printer's own count of 3 takes no part.
    QCOMPARE(PdfPages(pdf), 4);
    // The next opening of the dialog still offers the printer's number.
    QCOMPARE(device.copies(), 3);
}

void TestPrintPdf::longTextRunsOntoMorePages()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("long.pdf");
    NotePad np;
    np.settings.numberOfSheets = 1;
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral(
            "line %1 with words enough to need wrapping across the printable width "
            "of an ordinary page of paper\r\n")
                    .arg(i);
    np.sheets[0].setText(text);
    QtPrintDevice device(pdf);
    device.setOrientation(PrintDevice::Landscape);
    QCOMPARE(device.orientation(), int(PrintDevice::Landscape));
    test::FakeBeeper beeper;
    test::FakePrompter prompter;
    PrintJob job(np, device, beeper);
    PrintChoice choice;
    choice.range = PrintRange::CurrentTab;
    choice.orientation = PrintDevice::Landscape;
    QCOMPARE(PrintSheets(job, choice, device, prompter), PrintOutcome::Printed);
    QVERIFY(PdfPages(pdf) > 5);
    // The device's tally must agree with the pages that really reached the file.
    QCOMPARE(PdfPages(pdf), device.pagesStarted());
    QCOMPARE(beeper.beeps, 0);
}

QTEST_MAIN(TestPrintPdf)
#include "tst_printpdf.moc"
