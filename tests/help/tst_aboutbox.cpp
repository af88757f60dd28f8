/*
 * Checks the about box, the help viewer and the picture functions by building the real widgets,
 * sending them mouse and key events and reading back what they show. Child widgets are looked up
 * by object name, so renaming one in the program breaks the tests that use it. Clipboard and
 * screen are fakes whose content and size the tests set directly. Each test builds its own windows
 * and needs nothing from the tests before it. The application palette is the one thing changed for
 * the whole process, and the test that changes it puts it back.
 */
#include "brevixconfig.h"
#include "fakes.h"
#include "help/aboutbox.h"
#include "help/helpviewer.h"
#include "widgets/pictures.h"
#include "widgets/storedcolour.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <sys/stat.h>

using namespace brevix;

namespace
{
// Takes a point in the coordinates of w and delivers the move before returning, so the caller can
// check the result on the next line. The real mouse pointer stays where it is.
void moveOver(QWidget *w, QPoint at)
{
    QMouseEvent ev(
        QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

void click(QWidget *w, QPoint at)
{
    for (auto type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        // The last button argument is the state after the event: the left button is down after the
        // press and no button is down after the release.
        QMouseEvent ev(type, at, w->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    }
}

// The captions are compared character for character, so the spaces at both ends count. The ready
// captions also hold a line break, which toolTipPlaces relies on to know that it measures a
// two-line tip.
const QString UrlInvite = QStringLiteral(" Click to Copy the URL of the HomePage. ");
const QString UrlReady
    = QStringLiteral(" Good! Now You Can Paste the URL of \n  the HomePage in Your WWW Browser. ");
const QString MailInvite = QStringLiteral(" Click to Copy the EMail Address. ");
const QString MailReady
    = QStringLiteral(" Good! Now You Can Paste the \n  Address in Your EMail Program. ");
} // namespace

// QTest runs each private slot as a test, except those ending in _data, which fill the table for
// the test of the same name. That test then runs once for each row.
class TestAboutWindows : public QObject
{
    Q_OBJECT

private slots:
    void aboutTexts();
    void readMeAndWarning();
    void copyAndToolTipCaptions_data();
    void copyAndToolTipCaptions();
    void toolTipPlaces();
    void leavingAddressHidesToolTip();
    void focusAndOk();
    void centredForTheHelpSwitches();
    void linksReadOnEveryPalette_data();
    void linksReadOnEveryPalette();

    void pictures();

    void helpTopicsOfShippedFile();
    void helpContextAndContents();
    void helpKeywordSearch();
    void helpUnreadableFile();
    void helpDamagedFile();
};

void TestAboutWindows::aboutTexts()
{
    test::FakeClipboard clip;
    AboutBox box(clip);
    QCOMPARE(box.windowTitle(), QStringLiteral("Brevix - Informations About Brevix"));
    QCOMPARE(
        box.findChild<QGroupBox *>("fraProgram")->title(), QStringLiteral("Brevix by Quenbry"));
    QCOMPARE(box.findChild<QLabel *>("lblVersion")->text(),
        QStringLiteral("Version " BREVIX_VERSION_TEXT " - For Linux Desktops"));
    // The static caption and the label must agree, so other callers of versionCaption() show the
    // same text as the box.
    QCOMPARE(AboutBox::versionCaption(), box.findChild<QLabel *>("lblVersion")->text());
    QCOMPARE(box.findChild<QLabel *>("lblNotice")->text(), QStringLiteral(BREVIX_NOTICE));
    QCOMPARE(box.findChild<QLabel *>("lblURLLabel")->text(), QStringLiteral("URL:"));
    QCOMPARE(box.findChild<QLabel *>("lblURL")->text(), QStringLiteral(BREVIX_MAKER_HOMEPAGE));
    QCOMPARE(box.findChild<QLabel *>("lblEMailLabel")->text(), QStringLiteral("EMail:"));
    QCOMPARE(box.findChild<QLabel *>("lblEMail")->text(), QStringLiteral(BREVIX_MAKER_EMAIL));
    QVERIFY(box.findChild<QLabel *>("lblURL")->font().underline());
    QCOMPARE(box.findChild<QPushButton *>("cmdOK")->text(), QStringLiteral("&OK"));
    // The default button is what lets Return close the box, which focusAndOk checks.
    QVERIFY(box.findChild<QPushButton *>("cmdOK")->isDefault());
    QVERIFY(!box.findChild<QLabel *>("picBrevixsx")->pixmap().isNull());
    QVERIFY(!box.findChild<QLabel *>("picBrevixdx")->pixmap().isNull());
    QVERIFY(!box.toolTipShown());
    // A tool window without a close box.
    QVERIFY(box.windowFlags().testFlag(Qt::Tool));
    QVERIFY(!box.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

void TestAboutWindows::readMeAndWarning()
{
    test::FakeClipboard clip;
    AboutBox box(clip);
    auto *txt = box.findChild<QPlainTextEdit *>("txtReadMe");
    QVERIFY(txt->isReadOnly());
    box.setReadMeText(QStringLiteral("Line one\r\nLine two\r\n"));
    // The text widget knows only \n as a line end, while readMeText() must give back the \r\n it
    // was handed. Reading the text back from the widget alone would lose the \r.
    QCOMPARE(txt->toPlainText(), QStringLiteral("Line one\nLine two\n"));
    QCOMPARE(box.readMeText(), QStringLiteral("Line one\r\nLine two\r\n"));
    QVERIFY(!txt->font().bold());
    QCOMPARE(txt->font().pointSizeF(), 9.0);

    // Three line ends and 24 spaces come before the heading, so the check below looks for a
    // fragment and leaves the layout open.
    const QString warning = QStringLiteral("\r\n\r\n\r\n") + QString(24, QLatin1Char(' '))
        + QStringLiteral("Brevix Warning!\r\n\r\n The File /x/ReadMe.txt Is CORRUPTED.");
    box.setReadMeWarning(warning);
    QVERIFY(txt->toPlainText().contains(QStringLiteral("ReadMe.txt Is CORRUPTED.")));
    QVERIFY(txt->font().bold());
    QCOMPARE(txt->font().pointSizeF(), 11.0);
    // A good ReadMe after a warning is shown in the normal font again.
    box.setReadMeText(QStringLiteral("Fine."));
    QVERIFY(!txt->font().bold());
}

void TestAboutWindows::copyAndToolTipCaptions_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("invite");
    QTest::addColumn<QString>("ready");
    // QTest stores a plain string literal as a QString, which is why the address columns are
    // declared with that type and are fetched as such.
    QTest::newRow("url") << "lblURL" << BREVIX_MAKER_HOMEPAGE << UrlInvite << UrlReady;
    QTest::newRow("email") << "lblEMail" << BREVIX_MAKER_EMAIL << MailInvite << MailReady;
}

void TestAboutWindows::copyAndToolTipCaptions()
{
    QFETCH(QString, label);
    QFETCH(QString, address);
    QFETCH(QString, invite);
    QFETCH(QString, ready);
    test::FakeClipboard clip;
    // Starts with text that is neither address, so the first move has to show the invitation.
    clip.content = QStringLiteral("something else");
    AboutBox box(clip);
    box.show();
    auto *lbl = box.findChild<QLabel *>(label);

    moveOver(lbl, { 5, 5 });
    QVERIFY(box.toolTipShown());
    QCOMPARE(box.toolTipCaption(), invite);
    // The cursor is read from the box, not from the label under the mouse.
    QCOMPARE(box.cursor().shape(), Qt::UpArrowCursor);

    click(lbl, { 5, 5 });
    QCOMPARE(clip.content, address);
    QCOMPARE(box.toolTipCaption(), ready); // changes at once, under the mouse
    // One pixel further on, a new move event makes the box choose its caption again. It must stay
    // the ready one, as the clipboard still holds the address.
    moveOver(lbl, { 6, 5 });
    QCOMPARE(box.toolTipCaption(), ready);

    // Another text on the clipboard invites a click again.
    clip.setText(QStringLiteral("other"));
    moveOver(lbl, { 7, 5 });
    QCOMPARE(box.toolTipCaption(), invite);
}

void TestAboutWindows::toolTipPlaces()
{
    test::FakeClipboard clip;
    AboutBox box(clip);
    box.show();
    auto *url = box.findChild<QLabel *>("lblURL");
    auto *mail = box.findChild<QLabel *>("lblEMail");
    auto *frame = box.findChild<QGroupBox *>("fraProgram");
    auto *pic = box.findChild<QLabel *>("picBrevixsx");
    auto *tip = box.findChild<QLabel *>("lblToolTip1");

    // Far left of an address: the tip starts at the window's left edge, not beyond.
    moveOver(url, { 0, 4 });
    QCOMPARE(box.toolTipPlace().x(), 0);
    // The tip is placed in the coordinates of the box, so the point in the label is mapped first.
    // The tip then starts 17 pixels lower: a mouse at y 100 puts it at 117.
    QCOMPARE(box.toolTipPlace().y(), url->mapTo(&box, QPoint(0, 4)).y() + 17);

    // Centred on the mouse where there is room.
    moveOver(mail, { mail->width() - 1, 4 });
    const QPoint mouse = mail->mapTo(&box, QPoint(mail->width() - 1, 4));
    // The width is read after the move, so it belongs to the caption now shown. With a tip 200
    // wide, a mouse at x 260 gives 160, and one at x 80 gives 0 instead of -20.
    QCOMPARE(box.toolTipPlace().x(), std::max(0, mouse.x() - tip->width() / 2));

    // Over the URL it never reaches the left icon picture.
    moveOver(url, { url->width() - 1, 4 });
    // The sum is the first column to the right of the tip, so one column stays free before the
    // picture. With the picture at x 300, a tip 200 wide may start at 99 at most.
    QVERIFY(box.toolTipPlace().x() + tip->width() <= pic->x() - 1);

    // The two-line ready tip of the e-mail address stops at 134 below the frame's top.
    click(mail, { 2, 2 });
    moveOver(mail, { 2, mail->height() - 1 });
    // Makes sure the click has brought the two-line caption; with a one-line tip the limit below
    // would be checked for the wrong case.
    QVERIFY(box.toolTipCaption().contains(QLatin1Char('\n')));
    // With the frame at y 10 the limit is 144. A mouse at y 120 gives 137, which stands, and a
    // mouse at 130 gives 147, which is cut to 144.
    QCOMPARE(box.toolTipPlace().y(),
        std::min(mail->mapTo(&box, QPoint(2, mail->height() - 1)).y() + 17, frame->y() + 134));
    QVERIFY(box.toolTipPlace().y() <= frame->y() + 134);
    // The tip reaches beyond the frame's border.
    QVERIFY(box.toolTipPlace().y() + tip->height() > frame->y() + frame->height());
}

void TestAboutWindows::leavingAddressHidesToolTip()
{
    test::FakeClipboard clip;
    AboutBox box(clip);
    box.show();
    auto *url = box.findChild<QLabel *>("lblURL");
    // A text field gets its mouse moves on its viewport, so the viewport stands in the list in
    // place of the field itself.
    const QList<QWidget *> elsewhere = {
        box.findChild<QPlainTextEdit *>("txtReadMe")->viewport(),
        box.findChild<QGroupBox *>("fraProgram"),
        box.findChild<QLabel *>("lblVersion"),
        box.findChild<QPushButton *>("cmdOK"),
        box.findChild<QLabel *>("picBrevixdx"),
        &box,
    };
    for (QWidget *w : elsewhere) {
        // The tip is brought back in each round. Without this, the widgets after the first would
        // pass only because the tip was hidden already.
        moveOver(url, { 3, 3 });
        QVERIFY(box.toolTipShown());
        moveOver(w, { 1, 1 });
        QVERIFY2(!box.toolTipShown(), qPrintable(w->objectName()));
        QCOMPARE(box.cursor().shape(), Qt::ArrowCursor);
    }
}

void TestAboutWindows::focusAndOk()
{
    test::FakeClipboard clip;
    AboutBox box(clip);
    box.show();
    // Qt reports no focus widget while no window of the program is active, so the test waits
    // before it asks.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    auto *ok = box.findChild<QPushButton *>("cmdOK");
    QTRY_COMPARE(QApplication::focusWidget(), ok);
    // setFocus() works whatever the focus policy of a widget is, so setting the policy alone would
    // not pass this. After both calls the focus must be on OK again, at once.
    box.findChild<QPlainTextEdit *>("txtReadMe")->setFocus();
    box.findChild<QLabel *>("picBrevixdx")->setFocus();
    QCOMPARE(QApplication::focusWidget(), ok);

    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(!box.isVisible());
    // The same object is shown a second time, so closing the box must hide it and not delete it.
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QTest::keyClick(&box, Qt::Key_Return);
    QVERIFY(!box.isVisible());
}

void TestAboutWindows::centredForTheHelpSwitches()
{
    test::FakeClipboard clip;
    test::FakeScreen screen;
    AboutBox box(clip);
    // The box has not been shown yet, so centring must work before the first show.
    box.centreOnScreen(screen);
    const QRect frame = box.frameGeometry();
    // One pixel is allowed for rounding: a frame 501 wide has its exact left edge at 709.5, and
    // the integer division gives 709.
    QVERIFY(qAbs(frame.left() - (1920 - frame.width()) / 2) <= 1);
    QVERIFY(qAbs(frame.top() - (1080 - frame.height()) / 2) <= 1);
    // On a screen smaller than the box it stays at the top-left corner.
    screen.size = QSize(400, 300);
    box.centreOnScreen(screen);
    QCOMPARE(box.pos(), QPoint(0, 0));
    // Below a top panel its title bar stays reachable.
    screen.available = QRect(0, 32, 400, 268);
    box.centreOnScreen(screen);
    QCOMPARE(box.pos(), QPoint(0, 32));
}

void TestAboutWindows::linksReadOnEveryPalette_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("highlight");
    QTest::addColumn<QColor>("link");
    // A dark palette whose highlight is dim on its window (about 2.4 : 1), a
    // light one, and one whose link colour does not read either.
    QTest::newRow("dark") << QColor(0x31, 0x36, 0x3b) << QColor(0x3d, 0xae, 0xe9).darker(160)
                          << QColor(0x29, 0x80, 0xb9).lighter(150);
    // By the usual luminance formula the highlight reaches only about 3.2 : 1 on this window and
    // the link about 7.5 : 1, so the link is the colour expected here.
    QTest::newRow("light") << QColor(0xef, 0xef, 0xef) << QColor(0x30, 0x8c, 0xc6)
                           << QColor(0, 0, 255);
    // Both colours stay below 1.5 : 1, so the box has to find a third one. The check for the
    // palette's own colours is skipped for this row.
    QTest::newRow("neither reads")
        << QColor(0x20, 0x20, 0x20) << QColor(0x30, 0x30, 0x60) << QColor(0x10, 0x10, 0x80);
}

// The addresses are drawn in a colour with 4.5 : 1 against the window.
void TestAboutWindows::linksReadOnEveryPalette()
{
    QFETCH(QColor, window);
    QFETCH(QColor, highlight);
    QFETCH(QColor, link);
    const QPalette before = QApplication::palette();
    QPalette p = before;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::Link, link);
    // Set before the box is built, so that its constructor meets the test colours.
    QApplication::setPalette(p);
    test::FakeClipboard clip;
    AboutBox box(clip);
    // Put back before the first check, because a failed check leaves the function at once and
    // later tests would inherit the palette. The addresses must keep the colour chosen for the
    // test palette, since they are measured against its window below.
    QApplication::setPalette(before);
    for (const char *name : { "lblURL", "lblEMail" }) {
        const QColor drawn = box.findChild<QLabel *>(name)->palette().color(QPalette::WindowText);
        QVERIFY2(ContrastRatio(drawn, window) >= 4.5,
            qPrintable(QStringLiteral("%1: %2 on %3, %4 : 1")
                           .arg(QLatin1String(name), drawn.name(), window.name())
                           .arg(ContrastRatio(drawn, window))));
    }
    // Where the palette's own colours read, the address takes one of them.
    if (ContrastRatio(highlight, window) >= 4.5 || ContrastRatio(link, window) >= 4.5) {
        const QColor drawn
            = box.findChild<QLabel *>("lblURL")->palette().color(QPalette::WindowText);
        // When both colours read well, either is accepted; the order of preference is left open.
        QVERIFY(drawn == highlight || drawn == link);
    }
    // Fixes the scale of the function: black against white is (1 + 0.05) / (0 + 0.05) = 21, the
    // largest ratio there is.
    QCOMPARE(ContrastRatio(Qt::black, Qt::white), 21.0);
}

void TestAboutWindows::pictures()
{
    // Hashes of the pictures met so far; a repeat fails the test. Each hash covers 32 * 32 * 4 =
    // 4096 bytes, one image at four bytes a pixel, copied while the temporary image still exists.
    QList<qint64> seen;
    // Pictures are numbered from 1 to PictureCount. The numbers just outside, 0 and PictureCount +
    // 1, must give a null icon, as checked after the loop.
    for (int i = 1; i <= PictureCount; ++i) {
        const QIcon icon = BrevixPicture(i);
        QVERIFY2(!icon.isNull(), qPrintable(QString::number(i)));
        for (int size : { 16, 32 }) {
            // An icon may hand out a smaller pixmap than asked for, so the size check catches a
            // picture that does not come in both sizes.
            const QImage image = icon.pixmap(size, size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
        }
        // Fifteen distinct pictures, not one repeated.
        const QByteArray bytes(
            reinterpret_cast<const char *>(icon.pixmap(32, 32).toImage().constBits()), 32 * 32 * 4);
        const qint64 hash = qHash(bytes);
        QVERIFY(!seen.contains(hash));
        seen << hash;
    }
    QVERIFY(BrevixPicture(0).isNull());
    QVERIFY(BrevixPicture(PictureCount + 1).isNull());
    QVERIFY(!BrevixWindowIcon().isNull());
    QCOMPARE(BalloonPicture().size(), QSize(32, 32));
}

void TestAboutWindows::helpTopicsOfShippedFile()
{
    QFile f(QStringLiteral(BREVIX_DATA_DIR "/Brevix.hlp"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<HelpTopic> topics = ParseHelpTopics(QString::fromUtf8(f.readAll()));
    QVERIFY(topics.size() >= 6);
    QCOMPARE(topics.first().id, QStringLiteral("contents"));
    QStringList ids;
    for (const HelpTopic &t : topics) {
        // Links and the viewer name a topic by its id, so an id used twice would be ambiguous.
        QVERIFY2(!ids.contains(t.id), qPrintable(t.id));
        ids << t.id;
    }
    QVERIFY(ids.contains(QStringLiteral("helponhelp")));
    // 700 is the context number that helpContextAndContents opens, where it must lead to the same
    // topic.
    const auto whatsNew = std::find_if(
        topics.begin(), topics.end(), [](const HelpTopic &t) { return t.context == 700; });
    QVERIFY(whatsNew != topics.end());
    QCOMPARE(whatsNew->title, QStringLiteral("What's New"));
    // The shipped texts rename a tab the way the program does: from the pop-up menu.
    const auto notepad = std::find_if(topics.begin(), topics.end(),
        [](const HelpTopic &t) { return t.id == QLatin1StringView("notepad"); });
    QVERIFY(notepad != topics.end());
    // The line break is part of the text looked for, so wrapping this paragraph of the help file
    // differently fails the check. The ReadMe text is simplified first and may be wrapped freely.
    QVERIFY(notepad->html.contains(QStringLiteral("Rename the\nSelected Tab...")));
    QFile readMe(QStringLiteral(BREVIX_DATA_DIR "/ReadMe.txt"));
    QVERIFY(readMe.open(QIODevice::ReadOnly));
    const QString readMeText = QString::fromUtf8(readMe.readAll()).simplified();
    QVERIFY(readMeText.contains(QStringLiteral("menu (right click on the tabs) renames a tab")));
    // The first letter is left out so that the search finds the word with a capital or a small d.
    for (const QString &text : { readMeText, notepad->html.simplified() })
        QVERIFY2(!text.contains(QStringLiteral("ouble-click a tab"))
                && !text.contains(QStringLiteral("Rename a tab with a double click")),
            qPrintable(text));

    // Every link of the contents leads to a topic.
    const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    // Goes through all topics, not just the contents page. For href="#alarms" the expression
    // captures alarms; links that do not start with # are passed over.
    for (const HelpTopic &t : topics)
        for (auto it = link.globalMatch(t.html); it.hasNext();) {
            const QString target = it.next().captured(1);
            QVERIFY2(ids.contains(target), qPrintable(t.id + " -> " + target));
        }
}

void TestAboutWindows::helpContextAndContents()
{
    HelpViewer help;
    help.setHelpFile(QStringLiteral(BREVIX_DATA_DIR "/Brevix.hlp"));
    auto *tabs = help.findChild<QTabWidget *>("tabHelp");
    auto *page = help.findChild<QTextBrowser *>("txtTopic");

    QVERIFY(help.showContext(700));
    QVERIFY(help.isVisible());
    QCOMPARE(help.currentTopicId(), QStringLiteral("whatsnew"));
    QVERIFY(page->toPlainText().startsWith(QStringLiteral("What's New")));

    help.showContents();
    // Tab 0 holds the contents and tab 1 the search, which helpKeywordSearch expects.
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(help.currentTopicId(), QStringLiteral("contents"));
    // A link of the contents page opens its topic.
    emit page->anchorClicked(QUrl(QStringLiteral("#alarms")));
    QCOMPARE(help.currentTopicId(), QStringLiteral("alarms"));

    help.showHelpOnHelp();
    QCOMPARE(help.currentTopicId(), QStringLiteral("helponhelp"));

    // An unknown number gives false and leaves no current topic, so the topic shown before does
    // not remain. The page names the number instead.
    QVERIFY(!help.showContext(12345));
    QCOMPARE(help.currentTopicId(), QString());
    QVERIFY(page->toPlainText().contains(QStringLiteral("12345")));

    // Quitting only hides the viewer; the object is still used on the next line.
    help.quit();
    QVERIFY(!help.isVisible());
}

void TestAboutWindows::helpKeywordSearch()
{
    HelpViewer help;
    help.setHelpFile(QStringLiteral(BREVIX_DATA_DIR "/Brevix.hlp"));
    help.showSearch();
    QCOMPARE(help.findChild<QTabWidget *>("tabHelp")->currentIndex(), 1);
    auto *keyword = help.findChild<QLineEdit *>("txtKeyword");
    QCOMPARE(keyword->text(), QString());
    // An empty keyword lists nothing, rather than every topic.
    QVERIFY(help.indexTopicIds().isEmpty());

    // The keys arrive one by one and the list is checked without Return, so it must follow the
    // typing. The beginning of a word is enough: ala finds alarms.
    QTest::keyClicks(keyword, QStringLiteral("ala"));
    QVERIFY(help.indexTopicIds().contains(QStringLiteral("alarms")));
    QVERIFY(!help.indexTopicIds().contains(QStringLiteral("history")));
    QTest::keyClick(keyword, Qt::Key_Return);
    // Return opens some topic from the list; which one is left open.
    QVERIFY(!help.currentTopicId().isEmpty());

    // A word that is no keyword finds the topics that mention it.
    keyword->clear();
    QTest::keyClicks(keyword, QStringLiteral("separators"));
    QVERIFY(help.indexTopicIds().contains(QStringLiteral("history")));

    keyword->clear();
    QTest::keyClicks(keyword, QStringLiteral("zzzz"));
    QVERIFY(help.indexTopicIds().isEmpty());
}

void TestAboutWindows::helpUnreadableFile()
{
    QTemporaryDir dir;
    HelpViewer help;
    // The directory is still empty, so the file does not exist. Setting the path reports nothing;
    // the failure shows on the page and in the result of showContext().
    help.setHelpFile(dir.filePath(QStringLiteral("Brevix.hlp")));
    help.showContents();
    QVERIFY(help.isVisible());
    QCOMPARE(help.currentTopicId(), QString());
    QVERIFY(help.findChild<QTextBrowser *>("txtTopic")
                ->toPlainText()
                .contains(QStringLiteral("Can NOT Be Read")));
    QVERIFY(!help.showContext(700));

    // A FIFO in its place would hold the viewer for ever: it is not read.
    QCOMPARE(
        ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("Brevix.hlp"))).constData(), 0600),
        0);
    QVERIFY(!help.showContext(700));
    // Removed before the real file is written, because opening a FIFO for writing waits until
    // somebody reads from it.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Brevix.hlp"))));

    // The file read again once it is there.
    QFile f(dir.filePath(QStringLiteral("Brevix.hlp")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<section id=\"x\" data-topic=\"700\"><h2>New</h2><p>n</p></section>");
    // Closing writes out the buffered text, so the viewer finds the whole file. The path is not
    // set again: a failed read must not be remembered, and showContext() has to try the file once
    // more.
    f.close();
    QVERIFY(help.showContext(700));
    QCOMPARE(help.currentTopicId(), QStringLiteral("x"));
}

void TestAboutWindows::helpDamagedFile()
{
    // Unclosed and look-alike tags give no topics; the sound ones around them stay.
    const QString html
        = QStringLiteral("<sectionx id=\"a\">no</section>"
                         "<section data-id=\"b\">no id</section>"
                         "<section id=\"ok\" data-topic=\"7x\"><h3>Fine <b>one</b></h3></section>"
                         "<section id=\"plain\"><p>no heading</p></section>")
        + QStringLiteral("<section id=\"open\"><h2>").repeated(20000);
    // The last part repeats 23 characters 20000 times, 460000 in all, with no closing tag. A
    // parser that searched to the end from each opening tag would take time growing with the
    // square of that number.
    const QList<HelpTopic> topics = ParseHelpTopics(html);
    QCOMPARE(topics.size(), 2);
    QCOMPARE(topics[0].id, QStringLiteral("ok"));
    // A topic number that is not wholly digits counts as none: 7x gives 0, not 7.
    QCOMPARE(topics[0].context, 0);
    // The title may come from an h3, and tags inside the heading are dropped. The section without
    // a heading takes its id as title, as the next check shows.
    QCOMPARE(topics[0].title, QStringLiteral("Fine one"));
    QCOMPARE(topics[1].title, QStringLiteral("plain"));
    QVERIFY(ParseHelpTopics(QString()).isEmpty());
    QVERIFY(ParseHelpTopics(QStringLiteral("<section")).isEmpty());
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// moc output for the class, as a Q_OBJECT class defined in a .cpp file needs.
QTEST_MAIN(TestAboutWindows)
#include "tst_aboutbox.moc"
