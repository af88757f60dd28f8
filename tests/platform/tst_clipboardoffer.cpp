/*
 * Checks the way of a text from another program's clipboard offer to a sheet. TextFormatOf picks
 * one of the offered formats, a TextLimit says how much to read, and a TextCollector gathers the
 * pieces and finishes them into a ClipboardOffer. OfferedClipboard holds the offer and tells of
 * the change, and CaptureClipboard adds the text to the history's sheet unless the offer is marked
 * secret. The steps are tested alone with plain values; the last test joins offers and capture.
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
        // The choice follows a preference among the formats, not the order of the list: UTF-8
        // stands last here and wins.
        QTest::newRow("utf-8 before plain")
            << QStringList { PlainText, QStringLiteral("TEXT"), Utf8Text } << Utf8Text;
        QTest::newRow("X names of a bridged program") << QStringList { QStringLiteral("TARGETS"),
            QStringLiteral("STRING"), QStringLiteral("UTF8_STRING") }
                                                      << QStringLiteral("UTF8_STRING");
        QTest::newRow("plain alone") << QStringList { PlainText } << PlainText;
        QTest::newRow("a picture only") << QStringList { QStringLiteral("image/png") } << QString();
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
        QTest::newRow("marked secret")
            << QStringList { PlainText, Hint } << QByteArray("secret") << true;
        // The mark's format alone does not make an offer secret; its content has to be the word
        // itself.
        QTest::newRow("marked otherwise")
            << QStringList { PlainText, Hint } << QByteArray("accepted") << false;
        QTest::newRow("no mark") << QStringList { PlainText } << QByteArray() << false;
        // Content without the format listed cannot come from this offer.
        QTest::newRow("content without format")
            << QStringList { PlainText } << QByteArray("secret") << false;
        // As password managers write it.
        QTest::newRow("any case") << QStringList { PlainText, Hint } << QByteArray("Secret")
                                  << true;
        QTest::newRow("line end and blanks")
            << QStringList { PlainText, Hint } << QByteArray(" SECRET\r\n") << true;
        // The size 7 is given so that the closing zero byte counts as content; without a size the
        // constructor would stop before that byte.
        QTest::newRow("a C string")
            << QStringList { PlainText, Hint } << QByteArray("secret\0", 7) << true;
        QTest::newRow("a longer word")
            << QStringList { PlainText, Hint } << QByteArray("secrets") << false;
    }
    void secretMark()
    {
        QFETCH(QStringList, formats);
        QFETCH(QByteArray, hint);
        QFETCH(bool, secret);
        QCOMPARE(IsSecretOffer(Offer(1, formats, QStringLiteral("pw"), hint)), secret);
    }

    void lineEnds_data()
    {
        // The stored text has CR LF at its breaks, and "ends" says what they were: n for a line
        // feed, r for a CR alone, c for CR LF. A text that had nothing but CR LF records no ends.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("ends");
        QTest::newRow("none") << "abc"
                              << "abc" << QByteArray();
        QTest::newRow("line feeds") << "a\nb\n\n"
                                    << "a\r\nb\r\n\r\n"
                                    << QByteArray("nnn");
        QTest::newRow("CR LF kept") << "a\r\nb"
                                    << "a\r\nb" << QByteArray();
        QTest::newRow("CR alone, at the end too") << "a\rb\r"
                                                  << "a\r\nb\r\n"
                                                  << QByteArray("rr");
        // Read from the left: a CR followed by another CR stands alone (r), then come CR LF (c), a
        // line feed (n) and a last CR (r). Four breaks give four letters.
        QTest::newRow("mixed") << "\r\r\n\n\r"
                               << "\r\n\r\n\r\n\r\n"
                               << QByteArray("rcnr");
    }
    // The sheets' line ends, and the ones the text had: together they are the
    // text exactly, so two copies that differ only there stay two copies.
    void lineEnds()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QByteArray, ends);
        QString t = text;
        QByteArray e;
        EndLinesInCrLf(t, e);
        QCOMPARE(t, stored);
        QCOMPARE(e, ends);
    }

    void keptPart_data()
    {
        QTest::addColumn<int>("keep"); // TextLimit::Keep
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("longer");
        const int whole = int(TextLimit::Keep::Whole), head = int(TextLimit::Keep::Head),
                  tail = int(TextLimit::Keep::Tail);
        QTest::newRow("whole") << whole << 0 << "abc"
                               << "abc" << false;
        // The flag tells whether something was cut, not whether there was a limit: three
        // characters within a limit of five give false.
        QTest::newRow("head, shorter") << head << 5 << "abc"
                                       << "abc" << false;
        QTest::newRow("head") << head << 2 << "abc"
                              << "ab" << true;
        QTest::newRow("tail") << tail << 2 << "abc"
                              << "bc" << true;
    }
    void keptPart()
    {
        QFETCH(int, keep);
        QFETCH(int, units);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(bool, longer);
        TextLimit limit;
        limit.read = true;
        limit.keep = TextLimit::Keep(keep);
        limit.units = units;
        const ClipText t = KeptPart(text, limit);
        QCOMPARE(t.text, kept);
        QCOMPARE(t.longer, longer);
    }

    // The history's settings say how much of a text is read.
    void historyLimit()
    {
        ClipHistory h;
        // A history with no tab chosen has nowhere to put a text, so none is read.
        QVERIFY(!HistoryTextLimit(h).read);
        h.tab = 3;
        QVERIFY(HistoryTextLimit(h).read);
        QCOMPARE(HistoryTextLimit(h).keep, TextLimit::Keep::Whole);
        QCOMPARE(HistoryTextLimit(h).bytesToRead(), TextLimit::WholeBytes);
        h.maxLength = 9;
        QCOMPARE(HistoryTextLimit(h).keep, TextLimit::Keep::Head);
        // One unit more than the maximum length of 9 is asked for.
        QCOMPARE(HistoryTextLimit(h).units, 10);
        h.bottom = true;
        QCOMPARE(HistoryTextLimit(h).keep, TextLimit::Keep::Tail);
        // Three bytes for each of the 10 units and 4 to spare make 34. The spare bytes leave room
        // for a character cut at the edge of what is read.
        QCOMPARE(HistoryTextLimit(h).bytesToRead(), 34);
    }

    void collector_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("piece"); // bytes handed over at a time
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("longer");
        const int whole = int(TextLimit::Keep::Whole), head = int(TextLimit::Keep::Head),
                  tail = int(TextLimit::Keep::Tail);
        // One round is 11 bytes but 6 UTF-16 units, as the four-byte character takes a surrogate
        // pair. 40 rounds make 440 bytes.
        const QString mixed = QStringLiteral("aé☺𝄞b").repeated(40); // 1, 2, 3, 4 bytes each
        // The first two pieces of 3 bytes end on whole characters, a with é and then ☺; the third
        // cuts the four-byte character.
        QTest::newRow("whole, in pieces cutting characters")
            << whole << 0 << mixed << 3 << mixed << false;
        // Three bytes a character at most: 3 * 10 + 4 bytes are read, whole
        // characters decoded, and 10 of them kept.
        const QByteArray bytes = mixed.toUtf8();
        // 34 bytes are three rounds and one byte more. They decode to 19 units, of which 10 are
        // kept.
        QTest::newRow("head") << head << 10 << mixed << 7
                              << DecodeUtf8Part(bytes.first(34), false).left(10) << true;
        QTest::newRow("tail") << tail << 10 << mixed << 5
                              << DecodeUtf8Part(bytes.last(34), true).right(10) << true;
        // 440 bytes in pieces of 45 leave a last piece of 35. Even that one exceeds the 34 bytes
        // wanted, so the collector has to cut within a piece.
        QTest::newRow("tail, in pieces longer than it")
            << tail << 10 << mixed << 45 << DecodeUtf8Part(bytes.last(34), true).right(10) << true;
        QTest::newRow("tail, short")
            << tail << 100 << QStringLiteral("ab☺") << 1 << QStringLiteral("ab☺") << false;
    }
    // A text handed over in pieces keeps no more than its limit, whole characters.
    void collector()
    {
        QFETCH(int, keep);
        QFETCH(int, units);
        QFETCH(QString, text);
        QFETCH(int, piece);
        QFETCH(QString, kept);
        QFETCH(bool, longer);
        TextLimit limit;
        limit.read = true;
        limit.keep = TextLimit::Keep(keep);
        limit.units = units;
        TextCollector c(limit);
        const QByteArray bytes = text.toUtf8();
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            // The last piece is what remains: 440 bytes by 7 end with a piece of 6. The template
            // argument is needed because piece is an int and the sizes are qsizetype.
            const QByteArrayView p
                = QByteArrayView(bytes).sliced(at, std::min<qsizetype>(piece, bytes.size() - at));
            // The 0 stands for a total size the owner has not told. A piece that is not wanted
            // must still be skipped, as the collector needs those bytes to know its place and
            // whether the text was longer.
            if (c.wants(p.size(), 0))
                c.add(p);
            else
                c.skip(p.size());
        }
        ClipboardOffer o;
        c.finishInto(o);
        const QString got = o.text;
        QCOMPARE(got, kept);
        QCOMPARE(o.longer, longer);
        // A character decoded in two halves would come out as U+FFFD.
        QVERIFY(!got.contains(QChar::ReplacementCharacter));
        // Dropping a cut character at the edge must not leave too little: a shortened text still
        // fills its limit.
        if (limit.keep != TextLimit::Keep::Whole && longer)
            QVERIFY(got.size() >= units);
    }

    // A whole text over the limit is not taken: nothing of it is kept, and
    // where the owner tells its size first nothing of it is read.
    void collectorWholeOverLimit()
    {
        TextLimit limit;
        limit.read = true;
        TextCollector c(limit);
        QVERIFY(!c.wants(1, TextLimit::WholeBytes + 1));
        // Now the size is not told in advance: three bytes are taken before the rest shows the
        // text to be too long, and those three must not be kept either.
        c.add("abc");
        c.skip(TextLimit::WholeBytes);
        ClipboardOffer o;
        c.finishInto(o);
        QCOMPARE(o.text, QString());
        QVERIFY(o.longer);
        // Where the end is wanted, only the pieces that reach into it.
        limit.keep = TextLimit::Keep::Tail;
        limit.units = 10;
        TextCollector t(limit);
        // 10 units need 34 bytes, so of 1,000 bytes the end starts at 966. Bytes 0 to 99 do not
        // reach it; once 900 are skipped, bytes 900 to 999 do.
        QVERIFY(!t.wants(100, 1000));
        t.skip(900);
        QVERIFY(t.wants(100, 1000));
    }

    // Text, mark and stamp come from the offer last taken; each taken offer
    // is told of once, the one there before the watch not at all.
    void oneOfferAtATime()
    {
        QStringList written;
        // The callback is where setText sends its text; the list records what arrives.
        OfferedClipboard clipboard([&written](const QString &t) { written << t; });
        QSignalSpy changes(&clipboard, &Clipboard::changed);
        QVERIFY(clipboard.reportsChanges());
        QVERIFY(clipboard.collectsUnfocused());
        QVERIFY(clipboard.offerStamp().isEmpty());

        // The false marks an offer that was there before the watch: it is held and can be read,
        // but no change is told.
        clipboard.takeOffer(Offer(1, { PlainText }, QStringLiteral("before")), false);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(clipboard.text(), QStringLiteral("before"));

        clipboard.takeOffer(Offer(2, { PlainText, Hint }, QStringLiteral("pw"), "secret"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(clipboard.text(), QStringLiteral("pw"));
        QVERIFY(clipboard.isSecret());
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
        // The tab counts from 1, so tab 2 is sheets[1]. With bottom set, new texts go to the end
        // and the sheet reads in the order of the offers.
        np.clipHistory.tab = 2;
        np.clipHistory.bottom = true;
        np.clipHistory.separator = QStringLiteral("|");
        np.clipHistory.sound = false;
        OfferedClipboard clipboard(nullptr);
        test::FakeBeeper beeper;
        const CaptureView view;
        const auto ticks = [&](int n) {
            for (int i = 0; i < n; ++i)
                CaptureClipboard(np, clipboard, view, beeper);
        };
        clipboard.takeOffer(Offer(1, { PlainText }, QStringLiteral("one")));
        ticks(1);
        clipboard.takeOffer(Offer(2, { PlainText, Hint }, QStringLiteral("hunter2"), "secret"));
        // Offers 2 to 5 arrive between two calls of CaptureClipboard, so one call has to catch up
        // with them and not just take the newest.
        clipboard.takeOffer(Offer(3, { Utf8Text }, QStringLiteral("two")));
        // The same text offered anew is still the last one taken.
        clipboard.takeOffer(Offer(4, { Utf8Text }, QStringLiteral("two")));
        clipboard.takeOffer(Offer(5, { Utf8Text, Hint }, QStringLiteral("three"), "no"));
        ticks(1);
        // The secret offer and the repeated "two" leave nothing behind, not even a separator. The
        // mark "no" on the last offer does not keep it out.
        QCOMPARE(np.sheets[1].text(), QStringLiteral("one|two|three"));
    }
};

QTEST_GUILESS_MAIN(TestClipboardOffer)
#include "tst_clipboardoffer.moc"
