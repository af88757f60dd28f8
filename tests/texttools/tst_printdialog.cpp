/*
 * Drives the print dialog through its own controls, by clicks and keys, and checks what reaches
 * the printer. A test builds a Fixture, adjusts the notepad or the printer source, opens the
 * dialog, sets options and presses OK or the preview button. The output is a real PDF file in a
 * temporary folder, which pdftotext turns back into page texts to compare with the sheets.
 * Messages are recorded by a fake prompter instead of being shown. Modal windows block the click
 * that opens them, so their answers must be arranged before that click.
 */
#include "fakeprintdevice.h"
#include "fakes.h"
#include "modal.h"
#include "notepad/notepad.h"
#include "platform/qtprintdevice.h"
#include "texttools/printdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace brevix;

namespace
{
// The "printer" writes a PDF file; or there is none, or it fails.
class TestPrinters : public PrinterSource
{
public:
    // Read afresh on each call of defaultPrinter(), so a test may set it after the Fixture, with
    // its dialog, is built, as long as it does so before open().
    enum class Kind { Pdf, None, Failing };
    std::unique_ptr<PrintDevice> defaultPrinter() override
    {
        if (kind == Kind::None)
            return nullptr;
        if (kind == Kind::Failing) {
            auto fake = std::make_unique<test::FakePrintDevice>();
            fake->failAfter = 1;
            return fake;
        }
        auto device = std::make_unique<QtPrintDevice>(pdf);
        // These stand for the printer's own defaults. The dialog fills its copy count and
        // orientation from them, which activation() checks.
        device->printer().setCopyCount(copies);
        device->setOrientation(orientation);
        return device;
    }
    std::unique_ptr<PrintDevice> pdfFile(const QString &path) override
    {
        // Recorded so that a test can tell which file was asked for, or, by an empty list, that
        // none was.
        chosenFiles << path;
        return std::make_unique<QtPrintDevice>(path);
    }
    Kind kind = Kind::Pdf;
    QString pdf;
    int copies = 1;
    int orientation = PrintDevice::Portrait;
    QStringList chosenFiles;
};

// The text of each page of a PDF file, as Debian's pdftotext reads it.
QStringList PdfPages(const QString &path)
{
    QProcess p;
    // The final "-" sends the text to standard output, so no second file is needed.
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    // A program that is missing, slow or failing gives one "page" holding the reason, so the
    // comparison in the calling test fails with that text in its report.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return { QStringLiteral("pdftotext (poppler-utils) failed or is missing") };
    // Each page ends with a form feed, which leaves an empty piece after the last one: "A\fB\f"
    // splits into "A", "B" and "". Only that one piece is removed, so a blank last page still
    // counts: "A\f\f" keeps "A" and "".
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split('\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The first line of every page: the heading of 1 Tab/Page.
QStringList PageHeadings(const QString &path)
{
    QStringList headings;
    // A blank page gets an empty heading, so headings and pages keep the same count and order.
    for (const QString &page : PdfPages(path)) {
        const QStringList lines = page.split('\n', Qt::SkipEmptyParts);
        headings << (lines.isEmpty() ? QString() : lines.first().trimmed());
    }
    return headings;
}

// The texts and their order matter to the tab list tests. "0" occurs in the last two captions
// only, "0-5" only in the ninth, and "memo" only in the first when case is ignored. Another
// caption holding one of these would change the expected pages.
const QString Captions[] = { "Memo List", "Phones", "Shopping", "Ideas", "Books", "Films", "Work",
    "Travel", "Recipes 0-5", "Tab 10" };

// Everything a test needs, with the dialog as the last member: it is built from the notepad, the
// printers, the prompter and the beeper, so these must be constructed before it and destroyed
// after it.
struct Fixture {
    Fixture()
    {
        np.settings.numberOfSheets = 10;
        // Indexes start at 0 but the texts count from 1: sheets[0] is "Memo List" with "Text of
        // sheet 1".
        for (int i = 0; i < 10; ++i) {
            np.sheets[size_t(i)].caption = Captions[i];
            np.sheets[size_t(i)].setText(QStringLiteral("Text of sheet %1").arg(i + 1));
        }
        // Counted from 0, so the current sheet is "Phones", the heading expected wherever a test
        // prints without choosing a range.
        np.currentSheet = 1;
        // Nothing exists at this path until something is printed, so the tests take the file's
        // absence as proof that no printing took place.
        printers.pdf = dir.filePath(QStringLiteral("printed.pdf"));
    }
    // Looks a control up by its object name and type. The name must match the one set in the
    // dialog; a wrong name or type gives null.
    template <class T> T *find(const char *name) const
    {
        return dialog.findChild<T *>(QLatin1String(name));
    }
    QRadioButton *option(const char *name) const { return find<QRadioButton>(name); }
    // Waits for the window to become active, because focus checks and key presses depend on it.
    // May be called again after the dialog has hidden.
    void open()
    {
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    // Clicking the option must move the focus to the list box, which is checked before typing. The
    // box is cleared so that the new list does not join an earlier one.
    void typeTabs(const QString &list)
    {
        QTest::mouseClick(option("optRangeTabs"), Qt::LeftButton);
        QLineEdit *tabs = find<QLineEdit>("txtTabs");
        QCOMPARE(dialog.focusWidget(), tabs);
        tabs->clear();
        QTest::keyClicks(tabs, list);
    }
    // Returns only after the click is handled. If OK will open a file dialog, its answer must be
    // arranged before this call.
    void ok() { QTest::mouseClick(find<QPushButton>("cmdOK"), Qt::LeftButton); }

    QTemporaryDir dir;
    NotePad np;
    TestPrinters printers;
    test::FakePrompter prompter;
    test::FakeBeeper beeper;
    mutable PrintDialog dialog { np, printers, prompter, beeper };
};

const Message NothingToPrint { QStringLiteral("There Is NOTHING To Print."),
    QStringLiteral("Brevix - Warning!"), MessageIcon::Information, MessageButtons::Ok, Answer::Ok };
} // namespace

// Each test makes its own Fixture, so no settings or files pass from one to the next. Qt Test runs
// a slot once for each row of the slot with the same name and "_data".
class TestPrintDialog : public QObject
{
    Q_OBJECT

private slots:
    void activation_data();
    void activation();
    void optionsAndPictures();
    void tabsListsIntoPdf_data();
    void tabsListsIntoPdf();
    void selectedTextHeading();
    void pagesOfTheDivision_data();
    void pagesOfTheDivision();
    void nothingToPrintKeepsTheDialog();
    void failingPrinterHides();
    void withoutPrinterIntoAPdfFile();
    void cancelHides();
    void previewShowsThePrintedPages();
    void pdfFileBesideAPrinter();
    void accessKeys();
};

void TestPrintDialog::activation_data()
{
    // Column names and types must agree with the QFETCH lines in activation().
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("divide");
    QTest::newRow("selection, 3 copies, landscape")
        << "Text" << 3 << int(PrintDevice::Landscape) << true;
    QTest::newRow("no selection, 1 copy, portrait, continuous")
        << "" << 1 << int(PrintDevice::Portrait) << false;
}

void TestPrintDialog::activation()
{
    QFETCH(QString, selection);
    QFETCH(int, copies);
    QFETCH(int, orientation);
    QFETCH(bool, divide);
    Fixture f;
    // Printer defaults, the division and the selection are all set before open(), as the dialog
    // shows them when it opens.
    f.printers.copies = copies;
    f.printers.orientation = orientation;
    f.np.places.printDivide = divide;
    f.dialog.setSelectedText(selection);
    f.open();
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Brevix - Print the Contents of the Sheets"));
    QCOMPARE(f.find<QLabel>("lblDeviceName")->text(), QStringLiteral("Print to PDF"));
    QCOMPARE(f.find<QLabel>("lblPrinterPort")->text(), f.printers.pdf);
    QVERIFY(!f.find<QLabel>("lblPrinterComment")->text().contains(QStringLiteral("Windows")));

    const bool selected = !selection.isEmpty();
    // A selection makes its option both available and chosen; without one the current sheet is
    // chosen.
    QCOMPARE(f.option("optRangeSelected")->isEnabled(), selected);
    QCOMPARE(f.option("optRangeSelected")->isChecked(), selected);
    QCOMPARE(f.option("optRangeCurrent")->isChecked(), !selected);
    // Both ranges possible here print a single text, so the division is disabled, yet it still
    // shows the stored choice.
    QVERIFY(!f.option("optContinuo")->isEnabled());
    QVERIFY(!f.option("optDivide")->isEnabled());
    QCOMPARE(f.option("optDivide")->isChecked(), divide);
    QCOMPARE(f.option("optContinuo")->isChecked(), !divide);

    const bool portrait = orientation == PrintDevice::Portrait;
    QCOMPARE(f.option("optOrientationPortrait")->isChecked(), portrait);
    QCOMPARE(f.find<QLabel>("imgPortrait")->isVisible(), portrait);
    QCOMPARE(f.find<QLabel>("imgLandscape")->isVisible(), !portrait);

    // At least two digits, padded with zero: 3 copies read "03".
    QCOMPARE(f.find<QLineEdit>("txtCopie")->text(),
        QStringLiteral("%1").arg(copies, 2, 10, QLatin1Char('0')));
    // The scroll bar runs backwards: 1 copy is value 99 and 3 copies are value 97. So the upper
    // arrow, which lowers the value, raises the copies.
    QCOMPARE(f.find<QScrollBar>("vscCopie")->value(), 100 - copies);
    QCOMPARE(f.find<QLabel>("imgCopie0")->isVisible(), copies != 1);
    QVERIFY(f.find<QLabel>("imgCopie1")->isVisible());
    QCOMPARE(f.dialog.focusWidget(), f.find<QPushButton>("cmdCancel"));
}

// The steps share one open dialog and build on each other, so their order counts.
void TestPrintDialog::optionsAndPictures()
{
    Fixture f;
    f.open();
    // All and Tabs offer the division; the others do not.
    QTest::mouseClick(f.option("optRangeAll"), Qt::LeftButton);
    QCOMPARE(f.dialog.range(), PrintRange::All);
    QVERIFY(f.option("optContinuo")->isEnabled());
    // The division is written to the notepad's places at the click, without waiting for OK.
    QTest::mouseClick(f.option("optContinuo"), Qt::LeftButton);
    QVERIFY(!f.np.places.printDivide);
    QTest::mouseClick(f.option("optDivide"), Qt::LeftButton);
    QVERIFY(f.np.places.printDivide);
    QTest::mouseClick(f.option("optRangeCurrent"), Qt::LeftButton);
    QVERIFY(!f.option("optDivide")->isEnabled());

    // The list box chooses Tabs when it gets the focus, and selects its text.
    QLineEdit *tabs = f.find<QLineEdit>("txtTabs");
    // Setting the text alone is not what chooses Tabs; the focus on the next line is.
    tabs->setText(QStringLiteral("1-3"));
    tabs->setFocus(Qt::MouseFocusReason);
    QCOMPARE(f.dialog.range(), PrintRange::Tabs);
    QVERIFY(f.option("optRangeTabs")->isChecked());
    QVERIFY(f.option("optDivide")->isEnabled());
    // Waited for, since the text may be selected only after the focus event has been handled.
    QTRY_COMPARE(tabs->selectedText(), QStringLiteral("1-3"));
    QCOMPARE(tabs->maxLength(), 255);

    // A click on the page picture flips the orientation.
    QTest::mouseClick(f.find<QLabel>("imgPortrait"), Qt::LeftButton);
    QCOMPARE(f.dialog.orientation(), int(PrintDevice::Landscape));
    QVERIFY(f.option("optOrientationLandscape")->isChecked());
    QVERIFY(!f.find<QLabel>("imgPortrait")->isVisible());
    QTest::mouseClick(f.find<QLabel>("imgLandscape"), Qt::LeftButton);
    QCOMPARE(f.dialog.orientation(), int(PrintDevice::Portrait));
    QVERIFY(f.find<QLabel>("imgPortrait")->isVisible());

    // Copies: the upper arrow raises them; the number box hands its focus on.
    QScrollBar *scroll = f.find<QScrollBar>("vscCopie");
    QLineEdit *number = f.find<QLineEdit>("txtCopie");
    QVERIFY(number->isReadOnly());
    number->setFocus(Qt::MouseFocusReason);
    QCOMPARE(f.dialog.focusWidget(), scroll);
    // One step up takes the value from 99 to 98, and 100 - 98 gives 2 copies.
    QTest::keyClick(scroll, Qt::Key_Up);
    QCOMPARE(f.dialog.copies(), 2);
    QCOMPARE(number->text(), QStringLiteral("02"));
    QVERIFY(f.find<QLabel>("imgCopie0")->isVisible());
    QTest::keyClick(scroll, Qt::Key_Down);
    QCOMPARE(number->text(), QStringLiteral("01"));
    QVERIFY(!f.find<QLabel>("imgCopie0")->isVisible());
    // The other end of the range: the minimum is 1, and 100 - 1 gives 99 copies.
    scroll->setValue(scroll->minimum());
    QCOMPARE(number->text(), QStringLiteral("99"));
}

void TestPrintDialog::tabsListsIntoPdf_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("headings");
    const QStringList c(std::begin(Captions), std::end(Captions));
    QTest::newRow(",1: the empty item selects nothing") << ",1" << QStringList { c[0] };
    // Sheets print in the order of the list and repeats are kept. A valid number means that sheet
    // only, and is not searched for in captions: otherwise "1" would also find "Tab 10".
    QTest::newRow("1,,1: twice") << "1,,1" << QStringList { c[0], c[0] };
    // No sheet has the number 0, so the item is looked for in the captions and finds "Recipes 0-5"
    // and "Tab 10".
    QTest::newRow("0 is a caption text") << "0" << QStringList { c[8], c[9] };
    QTest::newRow("0-5 is a caption text") << "0-5" << QStringList { c[8] };
    // The upper end is cut to the ten sheets, leaving 3 to 10, which is the list from index 2 on.
    QTest::newRow("3-99 up to the last") << "3-99" << c.mid(2);
    QTest::newRow("memo in any case") << "memo" << QStringList { c[0] };
    // Spaces around the items are ignored. "Memo" finds sheet 1, "7-4" gives sheets 4 to 7 in
    // rising order, "1" prints sheet 1 again and "9" is "Recipes 0-5".
    QTest::newRow("the example") << " Memo, 7-4, 1, 9 "
                                 << QStringList { c[0], c[3], c[4], c[5], c[6], c[0], c[8] };
}

void TestPrintDialog::tabsListsIntoPdf()
{
    QFETCH(QString, list);
    QFETCH(QStringList, headings);
    Fixture f;
    f.open();
    f.typeTabs(list);
    // One sheet to a page, so that the first line of each page is a sheet's caption.
    QTest::mouseClick(f.option("optDivide"), Qt::LeftButton);
    f.ok();
    QVERIFY(f.prompter.messages.isEmpty());
    QVERIFY(!f.dialog.isVisible());
    // Also guards the loop below: once this holds, there is a heading for each page index.
    QCOMPARE(PageHeadings(f.printers.pdf), headings);
    // Below the heading, the sheet's own text.
    const QStringList pages = PdfPages(f.printers.pdf);
    for (int i = 0; i < pages.size(); ++i) {
        // Finds the sheet from its heading: "Phones" is at index 1, so its page must hold "Text of
        // sheet 2".
        const int sheet = int(std::find(std::begin(Captions), std::end(Captions), headings[i])
            - std::begin(Captions));
        // The line end keeps "Text of sheet 1" from matching "Text of sheet 10".
        QVERIFY(pages[i].contains(QStringLiteral("Text of sheet %1\n").arg(sheet + 1)));
    }
}

// With a selection the dialog opens on that range, so OK prints only the selected line, under
// "from: " and the current sheet's caption. The other lines of the sheet must not appear.
void TestPrintDialog::selectedTextHeading()
{
    Fixture f;
    f.np.sheets[1].setText(QStringLiteral("Anna 555 0101\r\nMarc 555 0102\r\nPostal office"));
    f.dialog.setSelectedText(QStringLiteral("Marc 555 0102"));
    f.open();
    f.ok();
    const QStringList pages = PdfPages(f.printers.pdf);
    QCOMPARE(pages.size(), 1);
    // Blank lines and indents come from the page layout, so they are dropped before comparing.
    QStringList lines;
    for (const QString &line : pages[0].split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    QCOMPARE(lines, QStringList({ "from: Phones", "Marc 555 0102" }));
}

void TestPrintDialog::pagesOfTheDivision_data()
{
    QTest::addColumn<bool>("divide");
    QTest::addColumn<int>("pages");
    // Three sheets, two copies: each sheet on a page, or each copy on one.
    QTest::newRow("1 Tab/Page") << true << 6;
    QTest::newRow("Continuous") << false << 2;
}

void TestPrintDialog::pagesOfTheDivision()
{
    QFETCH(bool, divide);
    QFETCH(int, pages);
    Fixture f;
    f.np.settings.numberOfSheets = 3;
    f.open();
    QTest::mouseClick(f.option("optRangeAll"), Qt::LeftButton);
    QTest::mouseClick(f.option(divide ? "optDivide" : "optContinuo"), Qt::LeftButton);
    // One step up from the default of 1 gives the two copies.
    QTest::keyClick(f.find<QScrollBar>("vscCopie"), Qt::Key_Up);
    f.ok();
    const QStringList printed = PdfPages(f.printers.pdf);
    QCOMPARE(printed.size(), pages);
    const QString all = printed.join('\f');
    QCOMPARE(all.count(QStringLiteral("Text of sheet 3")), 2);
    // Copies come one whole set after another. Divided, page 2 is the second sheet of the first
    // copy; continuous, page 2 already starts the second copy with "Memo List".
    QCOMPARE(PageHeadings(f.printers.pdf).mid(0, 2),
        divide ? QStringList({ "Memo List", "Phones" })
               : QStringList({ "Memo List", "Memo List" }));
}

void TestPrintDialog::nothingToPrintKeepsTheDialog()
{
    Fixture f;
    // Index 1 is the current sheet, which is the range chosen on opening.
    f.np.sheets[1].setText({});
    f.open();
    f.ok(); // the current sheet is empty
    QCOMPARE(f.prompter.messages, QList<Message> { NothingToPrint });
    QVERIFY(f.dialog.isVisible());
    // There are ten sheets and no caption contains "12", so the list selects nothing.
    f.typeTabs(QStringLiteral("12"));
    f.ok();
    QCOMPARE(f.prompter.messages.size(), 2);
    QVERIFY(f.dialog.isVisible());
    QVERIFY(!QFile::exists(f.printers.pdf));
}

// Unlike an empty range, an error from the printer closes the dialog, after a single warning that
// carries the printer's own text.
void TestPrintDialog::failingPrinterHides()
{
    Fixture f;
    f.printers.kind = TestPrinters::Kind::Failing;
    f.open();
    QCOMPARE(f.find<QLabel>("lblDeviceName")->text(), QStringLiteral("Fake"));
    f.ok();
    QCOMPARE(f.prompter.messages.size(), 1);
    const Message m = f.prompter.messages[0];
    QCOMPARE(m.text, QStringLiteral("Brevix Can NOT Print:\r\n\r\nThe printer is out of paper."));
    QCOMPARE(m.caption, QStringLiteral("Brevix Warning!"));
    QCOMPARE(m.icon, MessageIcon::Warning);
    QVERIFY(!f.dialog.isVisible());
}

void TestPrintDialog::withoutPrinterIntoAPdfFile()
{
    Fixture f;
    f.printers.kind = TestPrinters::Kind::None;
    f.open();
    QVERIFY(!f.dialog.hasPrinter());
    QCOMPARE(f.find<QLabel>("lblDeviceName")->text(), QStringLiteral("No Printer Was Found."));

    // Cancelling the file dialog prints nothing and leaves the dialog open.
    QString proposed;
    const QString target = f.dir.filePath(QStringLiteral("chosen.pdf"));
    // Must be called before ok(), which does not return while the file dialog is open. The timer
    // fires once events are handled again, then waits for the file dialog to be the active modal
    // window. The flag is captured by value because the parameter is gone by then; the other
    // variables live as long as the test.
    auto answerFileDialog = [&](bool accept) {
        QTimer::singleShot(0, [&, accept] {
            QFileDialog *files = nullptr;
            QTRY_VERIFY(files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
            // Read before answering, while the dialog still holds the name it was opened with.
            proposed = files->selectedFiles().value(0);
            if (!accept)
                return files->reject();
            files->selectFile(target);
            // Invoked by name, since accept() is protected in QFileDialog.
            QMetaObject::invokeMethod(files, "accept");
        });
    };
    answerFileDialog(false);
    f.ok();
    QCOMPARE(proposed, QDir::home().filePath(QStringLiteral("Brevix.pdf")));
    QVERIFY(f.printers.chosenFiles.isEmpty());
    QVERIFY(f.dialog.isVisible());

    answerFileDialog(true);
    f.ok();
    QCOMPARE(f.printers.chosenFiles, QStringList { target });
    QCOMPARE(PageHeadings(target), QStringList { "Phones" });
    QVERIFY(!f.dialog.isVisible());

    // Nothing to print: the message comes before any file dialog.
    f.np.sheets[1].setText({});
    f.open();
    // No answer is queued this time: a file dialog opening here would keep ok() from returning.
    f.ok();
    QCOMPARE(f.prompter.messages, QList<Message> { NothingToPrint });
    QVERIFY(f.dialog.isVisible());
}

void TestPrintDialog::cancelHides()
{
    Fixture f;
    f.open();
    // Escape must act as the Cancel button does, and the hidden dialog must be able to open again.
    QTest::keyClick(&f.dialog, Qt::Key_Escape);
    QVERIFY(!f.dialog.isVisible());
    f.open();
    QTest::mouseClick(f.find<QPushButton>("cmdCancel"), Qt::LeftButton);
    QVERIFY(!f.dialog.isVisible());
    QVERIFY(!QFile::exists(f.printers.pdf));
}

void TestPrintDialog::previewShowsThePrintedPages()
{
    Fixture f;
    f.np.settings.numberOfSheets = 3;
    QString longText;
    // Enough lines to overflow a page. Three sheets in two copies would give 6 pages at one page
    // each, so more than 6 shows that the long sheet ran on.
    for (int i = 0; i < 120; ++i)
        longText += QStringLiteral("line %1 of a sheet long enough for a second page\r\n").arg(i);
    f.np.sheets[2].setText(longText);
    f.open();
    QTest::mouseClick(f.option("optRangeAll"), Qt::LeftButton);
    QTest::mouseClick(f.option("optDivide"), Qt::LeftButton);
    QTest::keyClick(f.find<QScrollBar>("vscCopie"), Qt::Key_Up);
    f.ok();
    const QStringList printed = PdfPages(f.printers.pdf);
    QVERIFY(printed.size() > 6);
    // Removed so that the file read later can only come from the preview's Print.
    QFile::remove(f.printers.pdf);

    // The preview's pages; its Print prints as OK does, on the same printer.
    f.open();
    // The range and the copies are set again after reopening, but the division is not: the earlier
    // click left it stored in the notepad's places.
    QTest::mouseClick(f.option("optRangeAll"), Qt::LeftButton);
    QTest::keyClick(f.find<QScrollBar>("vscCopie"), Qt::Key_Up);
    // Stays -1 if the preview never appears, so the comparison below fails.
    int previewPages = -1;
    QStringList actions;
    test::OnModal(QStringLiteral("dlgPreview"), [&](QWidget *w) {
        auto *pages = w->findChild<QPrintPreviewWidget *>();
        QVERIFY(pages);
        previewPages = pages->pageCount();
        for (QAction *a : w->findChildren<QAction *>())
            if (a->isVisible())
                actions << a->text();
        // A second pass, so that the list of actions is complete before Print ends the preview.
        for (QAction *a : w->findChildren<QAction *>())
            if (a->text() == QStringLiteral("Print"))
                a->trigger();
    });
    QTest::mouseClick(f.find<QPushButton>("cmdPreview"), Qt::LeftButton);
    // The preview must count copies and overflowing pages just as the printed file does.
    QCOMPARE(previewPages, printed.size());
    QVERIFY(!actions.contains(QStringLiteral("Landscape")));
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(PdfPages(f.printers.pdf), printed);

    // Going back from the preview prints nothing and keeps the dialog.
    QFile::remove(f.printers.pdf);
    f.open();
    test::OnModal(
        QStringLiteral("dlgPreview"), [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    QTest::mouseClick(f.find<QPushButton>("cmdPreview"), Qt::LeftButton);
    QVERIFY(f.dialog.isVisible());
    QVERIFY(!QFile::exists(f.printers.pdf));

    // Nothing to print: the message, and no preview.
    f.np.sheets[1].setText({});
    // The other sheets still have text, so the range must be the emptied current sheet for nothing
    // to be left to print.
    QTest::mouseClick(f.option("optRangeCurrent"), Qt::LeftButton);
    QTest::mouseClick(f.find<QPushButton>("cmdPreview"), Qt::LeftButton);
    QCOMPARE(f.prompter.messages, QList<Message> { NothingToPrint });
}

void TestPrintDialog::pdfFileBesideAPrinter()
{
    Fixture f;
    f.open();
    QCheckBox *pdf = f.find<QCheckBox>("chkPdfFile");
    // With a printer present the user may choose between it and a file.
    QVERIFY(pdf->isEnabled());
    QVERIFY(!pdf->isChecked());
    pdf->click();
    QCOMPARE(f.find<QLabel>("lblDeviceName")->text(), QStringLiteral("PDF File"));
    QCOMPARE(
        f.find<QLabel>("lblPrinterPort")->text(), QStringLiteral("OK Prints into a PDF File."));
    const QString target = f.dir.filePath(QStringLiteral("Brevix.pdf"));
    test::OnModal(QStringLiteral("dlgPdfFile"), [&](QWidget *w) {
        auto *files = qobject_cast<QFileDialog *>(w);
        // Only the folder is changed, so the result is the proposed name "Brevix.pdf" inside the
        // temporary folder, which is the target above.
        files->setDirectory(f.dir.path());
        QMetaObject::invokeMethod(files, "accept");
    });
    f.ok();
    QTRY_VERIFY(!f.dialog.isVisible());
    QCOMPARE(f.printers.chosenFiles, QStringList { target });
    QCOMPARE(PageHeadings(target), QStringList { "Phones" });
    // The default printer's file must not appear as well.
    QVERIFY(!QFile::exists(f.printers.pdf));
    // The choice holds for the next opening.
    f.open();
    QVERIFY(pdf->isChecked());
    QCOMPARE(f.find<QLabel>("lblDeviceName")->text(), QStringLiteral("PDF File"));
}

// Every caption's access key is its own, and Alt with it works its control
// (a button clicks a moment later, as when pressed): the printer's dialog, the
// orientation and the preview included.
void TestPrintDialog::accessKeys()
{
    Fixture f;
    f.dialog.setSelectedText(QStringLiteral("Text"));
    f.open();
    // Maps each access key, in upper case, to the names of the controls that claim it; a key with
    // several entries is a clash.
    QMultiMap<QChar, QString> owners;
    for (QWidget *w : f.dialog.findChildren<QWidget *>()) {
        QString text;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            text = l->text();
        // The key is the character after the ampersand: "&Print" gives P. Texts without one give
        // -1 and are passed over.
        const qsizetype at = text.indexOf(u'&');
        if (at >= 0 && at + 1 < text.size())
            owners.insert(text.at(at + 1).toUpper(), w->objectName());
    }
    QStringList shared;
    // Clashes are listed as the key and its owners, such as "P:first,second", so a failure names
    // the controls to change.
    for (const QChar key : owners.uniqueKeys())
        if (owners.count(key) > 1)
            shared << QString(key) + u':' + QStringList(owners.values(key)).join(u',');
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join(u' ')));

    const auto alt = [&f](Qt::Key key) { QTest::keyClick(&f.dialog, key, Qt::AltModifier); };
    // Presses the key and rejects the window it opens. The answer is arranged first, and the
    // result is waited for because the button clicks a little later. The print dialog is then made
    // active again, or the next key press might not reach it.
    const auto opensModal = [&](Qt::Key key, const char *name) {
        bool opened = false;
        test::OnModal(QLatin1String(name), [&opened](QWidget *w) {
            opened = true;
            qobject_cast<QDialog *>(w)->reject();
        });
        alt(key);
        QTRY_VERIFY2(opened, name);
        QVERIFY(f.dialog.isVisible());
        f.dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
    };
    opensModal(Qt::Key_R, "dlgPrinter");
    opensModal(Qt::Key_V, "dlgPreview");
    // Portrait is the starting state, so Landscape comes first and both keys make a visible
    // change.
    alt(Qt::Key_L);
    QTRY_COMPARE(f.dialog.orientation(), int(PrintDevice::Landscape));
    alt(Qt::Key_P);
    QTRY_COMPARE(f.dialog.orientation(), int(PrintDevice::Portrait));
    // All must precede the two division keys, as their options are disabled for the current sheet
    // and the selection.
    alt(Qt::Key_A);
    QTRY_COMPARE(f.dialog.range(), PrintRange::All);
    alt(Qt::Key_I);
    QTRY_VERIFY(f.option("optContinuo")->isChecked());
    alt(Qt::Key_1);
    QTRY_VERIFY(f.option("optDivide")->isChecked());
    alt(Qt::Key_U);
    QTRY_COMPARE(f.dialog.range(), PrintRange::CurrentTab);
    // Works only because a selection was set before opening; without it the option is disabled.
    alt(Qt::Key_S);
    QTRY_COMPARE(f.dialog.range(), PrintRange::SelectedText);
    alt(Qt::Key_T);
    QTRY_COMPARE(f.dialog.range(), PrintRange::Tabs);
    // The focus must end on the scroll bar, since the number box is read-only and passes its focus
    // on.
    alt(Qt::Key_N);
    QTRY_COMPARE(f.dialog.focusWidget(), f.find<QScrollBar>("vscCopie"));
    alt(Qt::Key_D);
    QTRY_VERIFY(f.dialog.printsIntoPdf());
}

// Supplies main() with an application object, which widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in a source file, not a header.
QTEST_MAIN(TestPrintDialog)
#include "tst_printdialog.moc"
