/*
 * Checks how clipboard offers are judged, held and captured. TextFormatOf and IsSecretOffer are
 * tried on their own with tables of format lists and hints. OfferedClipboard is then given offers
 * one by one and must answer from the latest, and at the end CaptureClipboard reads such a
 * clipboard repeatedly and collects the texts in a sheet. The offers are built by hand, so no
 * desktop clipboard takes part, and texts set on the clipboard go to the callback given at
 * construction.
 */
#include "cliphistory/capture.h"
#include "fakes.h"
#include "notepad/notepad.h"
#include "platform/clipboardoffer.h"

#include <QSignalSpy>
#include <QTest>

using namespace brevix;

namespace
{
// Without a hint argument the hint stays empty. The mark's format is not added here: a test that
// wants a marked offer has to list it in formats as well.
ClipboardOffer Offer(
    quint64 serial, const QStringList &formats, const QString &text, const QByteArray &hint = {})
{
    ClipboardOffer o;
    o.serial = serial;
    o.formats = formats;
    o.text = text;
    o.passwordHint = hint;
    return o;
}

const QString Utf8Text = QStringLiteral("text/plain;charset=utf-8");
const QString PlainText = QStringLiteral("text/plain");
const QString Hint = QString(PasswordHintFormat);
} // namespace

class TestClipboardOffer : public QObject
{
    Q_OBJECT

private slots:
    void textFormat_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QString>("chosen");
        // The choice follows a fixed preference, not the order of the list: the UTF-8 type stands
        // last here and still wins over the plain one that stands first.
        QTest::newRow("utf-8 before plain")
            << QStringList { PlainText, QStringLiteral("TEXT"), Utf8Text } << Utf8Text;
        // TARGETS and STRING come first in the list but are passed over for UTF8_STRING.
        QTest::newRow("X names of a bridged program") << QStringList { QStringLiteral("TARGETS"),
            QStringLiteral("STRING"), QStringLiteral("UTF8_STRING") }
                                                      << QStringLiteral("UTF8_STRING");
        QTest::newRow("plain alone") << QStringList { PlainText } << PlainText;
        // An empty name says that the offer has no text to fetch.
        QTest::newRow("a picture only") << QStringList { QStringLiteral("image/png") } << QString();
        // If the mark's format were chosen, its content would be read as if it were the copied
        // text.
        QTest::newRow("the mark is no text") << QStringList { Hint } << QString();
    }
    void textFormat()
    {
        QFETCH(QStringList, formats);
        QFETCH(QString, chosen);
        QCOMPARE(TextFormatOf(formats), chosen);
    }

    void secretMark_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QByteArray>("hint");
        QTest::addColumn<bool>("secret");
        // Two things are needed together: the mark's format in the list and exactly "secret" as
        // its content. The rows below each take one of them away.
        QTest::newRow("marked secret")
            << QStringList { PlainText, Hint } << QByteArray("secret") << true;
        QTest::newRow("marked otherwise")
            << QStringList { PlainText, Hint } << QByteArray("accepted") << false;
        QTest::newRow("no mark") << QStringList { PlainText } << QByteArray() << false;
        // Content without the format listed cannot come from this offer.
        QTest::newRow("content without format")
            << QStringList { PlainText } << QByteArray("secret") << false;
        QTest::newRow("case counts")
            << QStringList { PlainText, Hint } << QByteArray("Secret") << false;
    }
    void secretMark()
    {
        QFETCH(QStringList, formats);
        QFETCH(QByteArray, hint);
        QFETCH(bool, secret);
        QCOMPARE(IsSecretOffer(Offer(1, formats, QStringLiteral("pw"), hint)), secret);
    }

    // Text, mark and stamp come from the offer last taken; each taken offer
    // is told of once, the one there before the watch not at all.
    void oneOfferAtATime()
    {
        QStringList written;
        OfferedClipboard clipboard([&written](const QString &t) { written << t; });
        QSignalSpy changes(&clipboard, &Clipboard::changed);
        QVERIFY(clipboard.reportsChanges());
        QVERIFY(clipboard.collectsUnfocused());
        // Before the first offer there is nothing to stamp, so the stamp is empty.
        QVERIFY(clipboard.offerStamp().isEmpty());

        // The false argument takes the offer over without a changed signal, though its text can be
        // read at once. The calls below leave the argument out and are announced.
        clipboard.takeOffer(Offer(1, { PlainText }, QStringLiteral("before")), false);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(clipboard.text(), QStringLiteral("before"));

        clipboard.takeOffer(Offer(2, { PlainText, Hint }, QStringLiteral("pw"), "secret"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(clipboard.text(), QStringLiteral("pw"));
        QVERIFY(clipboard.isSecret());
        // Kept as a copy, because the next offer replaces the stamp and the two are compared
        // afterwards.
        const QByteArray secretStamp = clipboard.offerStamp();

        clipboard.takeOffer(Offer(3, { Utf8Text }, QStringLiteral("open")));
        QCOMPARE(changes.count(), 2);
        QVERIFY(!clipboard.isSecret());
        QVERIFY(clipboard.offerStamp() != secretStamp);
        QCOMPARE(clipboard.offer().formats, QStringList { Utf8Text });

        // A selection with no text (or a cleared one) reads as empty.
        clipboard.takeOffer(Offer(4, { QStringLiteral("image/png") }, {}));
        QCOMPARE(clipboard.text(), QString());

        // Brevix's own writes go elsewhere and do not change the offer at hand.
        clipboard.setText(QStringLiteral("mine"));
        QCOMPARE(written, QStringList { QStringLiteral("mine") });
        QCOMPARE(clipboard.text(), QString());
    }

    // The capture takes whole offers: every new one in turn, the secret one
    // never, with the stamp of each telling its readings apart.
    void captureOfOffers()
    {
        NotePad np;
        np.settings.numberOfSheets = 2;
        // Tab 2 counts from one: the collected text is found in sheets[1].
        np.clipHistory.tab = 2;
        // With bottom set, new text goes after the old, so the sheet shows the texts in the order
        // of their offers.
        np.clipHistory.bottom = true;
        np.clipHistory.separator = QStringLiteral("|");
        np.clipHistory.sound = false;
        OfferedClipboard clipboard(nullptr);
        test::FakeBeeper beeper;
        const CaptureView view;
        // One tick is one reading of the clipboard. Each offer is read twice, and its text may
        // still be added only once.
        const auto ticks = [&](int n) {
            for (int i = 0; i < n; ++i)
                CaptureClipboard(np, clipboard, view, beeper);
        };
        clipboard.takeOffer(Offer(1, { PlainText }, QStringLiteral("one")));
        ticks(2);
        // This text must be missing from the result without leaving a doubled separator between
        // its neighbours.
        clipboard.takeOffer(Offer(2, { PlainText, Hint }, QStringLiteral("hunter2"), "secret"));
        ticks(2);
        clipboard.takeOffer(Offer(3, { Utf8Text }, QStringLiteral("two")));
        ticks(2);
        // The same text offered anew is still the last one taken.
        clipboard.takeOffer(Offer(4, { Utf8Text }, QStringLiteral("two")));
        ticks(2);
        // The mark is listed, but its content is not "secret", so this text is collected like an
        // unmarked one.
        clipboard.takeOffer(Offer(5, { Utf8Text, Hint }, QStringLiteral("three"), "no"));
        ticks(2);
        // Five offers leave three pieces: the second was secret and the fourth repeated the third.
        // The separator stands between pieces only, not before the first or after the last.
        QCOMPARE(np.sheets[1].text(), QStringLiteral("one|two|three"));
    }
};

QTEST_GUILESS_MAIN(TestClipboardOffer)
#include "tst_clipboardoffer.moc"
