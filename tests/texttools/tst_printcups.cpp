/*
 * Prints through the print dialog to a CUPS server started for the test in a temporary folder.
 * main() creates the folder and points CUPS at it before the application exists, and
 * initTestCase() starts the server or skips the tests. The order of the tests matters: the first
 * needs a server without queues and prints to a PDF file, the second adds two queues and follows a
 * job to its output. The results are read back with command line tools.
 */
#include "cupsserver.h"
#include "fakes.h"
#include "modal.h"
#include "notepad/notepad.h"
#include "texttools/printdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace brevix;

namespace
{
// The folder of the test's print server, made before Qt first asks CUPS.
QTemporaryDir *ServerFolder = nullptr;

// The dash sends the text to standard output, where each page ends with a form feed; the tests
// count these as pages. The result is empty if the tool cannot run.
QString PdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { path, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes what follows "Title:" in the listing of pdfinfo, without the padding; empty if there is no
// such line.
QString PdfTitle(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { path });
    p.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Title:")))
            return line.mid(6).trimmed();
    return {};
}

struct Fixture {
    Fixture()
    {
        np.settings.numberOfSheets = 2;
        np.sheets[0].caption = QStringLiteral("Memo List");
        np.sheets[0].setText(QStringLiteral("Call the dentist"));
        np.sheets[1].caption = QStringLiteral("Phones");
        np.sheets[1].setText(QStringLiteral("Anna 555 0101\r\nMarc 555 0102"));
        // The second sheet is the one printed, so its caption "Phones" turns up in the titles
        // checked below.
        np.currentSheet = 1;
    }
    template <class T> T *find(const char *name) const
    {
        return dialog.findChild<T *>(QLatin1String(name));
    }
    QString shown(const char *label) const { return find<QLabel>(label)->text(); }
    // If the window does not become active, QVERIFY leaves just this helper; the test is marked as
    // failed but runs on.
    void open()
    {
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    void click(const char *button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    NotePad np;
    QtPrinterSource printers;
    test::FakePrompter prompter;
    test::FakeBeeper beeper;
    // Declared last, as it is made from the members above and has to be destroyed before them.
    mutable PrintDialog dialog { np, printers, prompter, beeper };
};
} // namespace

class TestPrintCups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void withoutQueueIntoAPdfFile();
    void chosenQueueGetsTheJob();
    void cleanupTestCase();

private:
    std::unique_ptr<test::CupsServer> m_cups;
};

void TestPrintCups::initTestCase()
{
    m_cups = std::make_unique<test::CupsServer>(ServerFolder->path());
    // An empty result means that the server was started; otherwise it is the reason why it cannot
    // be, shown with the skip.
    const QString impossible = m_cups->start();
    if (!impossible.isEmpty())
        QSKIP(qPrintable(impossible));
    QString why;
    // The server takes time to answer, so it is polled for up to 20 seconds.
    QTRY_VERIFY2_WITH_TIMEOUT(m_cups->running(&why), qPrintable(why), 20000);
}

void TestPrintCups::withoutQueueIntoAPdfFile()
{
    // Makes sure that no queue exists yet, without which the rest of the test would mean nothing.
    QVERIFY(!m_cups->tool("lpstat", { "-p" }).contains(QStringLiteral("printer")));
    Fixture f;
    f.open();
    QVERIFY(!f.dialog.hasPrinter());
    QCOMPARE(f.shown("lblDeviceName"), QStringLiteral("No Printer Was Found."));
    QVERIFY(!f.find<QPushButton>("cmdPrinter")->isEnabled());
    QVERIFY(f.find<QCheckBox>("chkPdfFile")->isChecked());
    // The user keeps the proposed name in a folder of their own.
    const QString target = ServerFolder->filePath("Brevix.pdf");
    // Set up before the click, because the file dialog then runs modally and has to be handled
    // from within.
    test::OnModal(QStringLiteral("dlgPdfFile"), [&](QWidget *w) {
        auto *files = qobject_cast<QFileDialog *>(w);
        files->setDirectory(ServerFolder->path());
        // Invoked by name, since accept() is protected in QFileDialog.
        QMetaObject::invokeMethod(files, "accept");
    });
    f.click("cmdOK");
    QTRY_VERIFY(!f.dialog.isVisible());
    QVERIFY(f.prompter.messages.isEmpty());
    QVERIFY(PdfText(target).contains(QStringLiteral("Marc 555 0102")));
    QCOMPARE(PdfTitle(target), QStringLiteral("Brevix - Phones"));
}

void TestPrintCups::chosenQueueGetsTheJob()
{
    // Poppler turns the job into PostScript for cups-pdf, which keeps the
    // fonts as they are.
    const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd");
    for (const auto &[queue, place] : { std::pair { "Hall", "Desk by the door" },
             std::pair { "Office", "Upstairs, second room" } })
        m_cups->tool("lpadmin",
            { "-p", queue, "-E", "-v", "cups-pdf:/", "-P", ppd, "-L", place, "-o",
                "pdftops-renderer-default=pdftops" });
    // Hall becomes the default, so the dialog should open with it and Office has to be chosen.
    m_cups->tool("lpadmin", { "-d", "Hall" });
    QVERIFY2(m_cups->tool("lpstat", { "-d" }).contains("Hall"),
        qPrintable(m_cups->tool("lpstat", { "-t" })));

    Fixture f;
    f.open();
    QCOMPARE(f.shown("lblDeviceName"), QStringLiteral("Hall"));
    QCOMPARE(f.shown("lblPrinterPort"), QStringLiteral("Desk by the door"));

    // The system's print dialog chooses the other queue.
    QString offered;
    test::OnModal(QStringLiteral("dlgPrinter"), [&](QWidget *w) {
        auto *printers = w->findChild<QComboBox *>(QStringLiteral("printers"));
        QVERIFY(printers);
        for (int i = 0; i < printers->count(); ++i)
            offered += printers->itemText(i) + QLatin1Char(';');
        printers->setCurrentIndex(printers->findText(QStringLiteral("Office")));
        QMetaObject::invokeMethod(w, "accept");
    });
    f.click("cmdPrinter");
    QTRY_COMPARE(f.shown("lblDeviceName"), QStringLiteral("Office"));
    QVERIFY2(!offered.contains(QStringLiteral("PDF")), qPrintable(offered));
    QCOMPARE(f.shown("lblPrinterPort"), QStringLiteral("Upstairs, second room"));

    // It holds for the next opening and print.
    f.dialog.hide();
    f.open();
    QCOMPARE(f.shown("lblDeviceName"), QStringLiteral("Office"));
    // One step on the scroll bar raises the copies to the two counted below.
    QTest::keyClick(f.find<QScrollBar>("vscCopie"), Qt::Key_Up);
    f.click("cmdOK");
    QVERIFY(f.prompter.messages.isEmpty());
    QVERIFY(!f.dialog.isVisible());

    // Printing goes on in the server after the dialog has closed, so the finished job is waited
    // for.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_cups->tool("lpstat", { "-W", "completed", "-o", "Office" }).contains("Office-"), 30000);
    QVERIFY(m_cups->tool("lpstat", { "-W", "completed", "-o", "Hall" }).trimmed().isEmpty());
    QString pdf;
    // The assignment sits inside the condition so that each try lists the folder afresh and the
    // name found is kept.
    QTRY_VERIFY_WITH_TIMEOUT(
        !(pdf = QDir(m_cups->outFolder()).entryList({ "*.pdf" }).value(0)).isEmpty(), 30000);
    // The file is named after the job's title, with underscores for the spaces.
    QVERIFY2(pdf.startsWith(QStringLiteral("Brevix_-_Phones")), qPrintable(pdf));
    QFile log(m_cups->pageLog());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString pages = QString::fromUtf8(log.readAll());
    QVERIFY2(pages.contains(QStringLiteral("Office root")) && pages.contains("Brevix - Phones"),
        qPrintable(pages));
    // Two copies, each on its page, in one job: the queue's file, as the
    // server keeps it, and the pages cups-pdf made of it. Its fonts come back
    // without their text, so the text is read from the job's own file.
    const QString job = QDir(m_cups->spoolFolder()).entryList({ "d*-001" }).value(0);
    QVERIFY(!job.isEmpty());
    const QString text = PdfText(QDir(m_cups->spoolFolder()).filePath(job));
    QCOMPARE(text.count(QStringLiteral("Marc 555 0102")), 2);
    QCOMPARE(text.count(QLatin1Char('\f')), 2);
    QCOMPARE(PdfText(QDir(m_cups->outFolder()).filePath(pdf)).count(QLatin1Char('\f')), 2);
}

void TestPrintCups::cleanupTestCase()
{
    // The server may never have been created; it has to stop before main() removes its folder.
    if (m_cups)
        m_cups->stop();
    m_cups.reset();
}

// Written out instead of QTEST_MAIN because the folder and CUPS_SERVER must be in place before
// QApplication is made. The folder is declared first and so goes last.
int main(int argc, char **argv)
{
    QTemporaryDir folder;
    // Setting KEEP to anything but an empty value leaves the folder behind for a look at the
    // server's files.
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("KEEP"));
    ServerFolder = &folder;
    qputenv("CUPS_SERVER", QFile::encodeName(folder.filePath(QStringLiteral("run/cups.sock"))));
    QApplication app(argc, argv);
    TestPrintCups test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printcups.moc"
