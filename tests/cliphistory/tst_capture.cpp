#include "cliphistory/capture.h"
#include "fakes.h"
#include "notepad/notepad.h"
#include "platform/clipboardoffer.h"

#include <QSet>
#include <QTest>

using namespace brevix;

namespace
{

// Shows a sheet the way a box does: it applies the sheet's edits to a copy
// of its own and may hold newer text, as a box the user typed in.
class ShownCopy : public SheetTextView
{
public:
    explicit ShownCopy(Sheet &sheet)
        : shown(sheet.text())
        , m_sheet(sheet)
    {
        sheet.storedText().attach(this);
    }
    ~ShownCopy() override
    {
        if (m_sheet.storedText().view() == this)
            m_sheet.storedText().forgetView();
    }
    QString shownText() const override { return shown; }
    void textReplaced() override { ++replaced; }
    void textEdited(const QString &before, qsizetype start, qsizetype length, const QString &with,
        bool continues) override
    {
        QCOMPARE(before, shown);
        shown.replace(start, length, with);
        changes += continues ? 0 : 1;
    }
    void selectionSet(std::int32_t start, std::int32_t length) override
    {
        selection = { start, length };
    }
    // The user typed: the sheet is stale until it reads the copy.
    void type(Sheet &sheet, const QString &text)
    {
        shown = text;
        sheet.storedText().markStale();
    }
    QString shown;
    int replaced = 0;
    int changes = 0; // edits as the user undoes them
    std::pair<int, int> selection { -1, -1 };

private:
    Sheet &m_sheet;
};

struct Fixture {
    Fixture()
    {
        np.settings.numberOfSheets = 3;
        np.clipHistory.tab = 2;
        np.clipHistory.separator = QStringLiteral("\r\n");
        np.clipHistory.sound = true;
        np.currentSheet = 0;
    }
    CaptureResult copy(const QString &text, bool secret = false)
    {
        clipboard.content = text;
        clipboard.secret = secret;
        return CaptureClipboard(np, clipboard, view, beeper);
    }
    NotePad np;
    test::FakeClipboard clipboard;
    test::FakeBeeper beeper;
    CaptureView view;
};

// A clipboard owner that goes through a list of offers, each for a number of
// requests made to it, and takes the clipboard anew for each offer (a new stamp).
class ScriptedOwner : public Clipboard
{
public:
    struct Offer {
        QString text;
        bool secret;
        int requests;
    };
    explicit ScriptedOwner(QList<Offer> offers)
        : m_offers(std::move(offers))
        , m_left(m_offers.first().requests)
    {
    }
    QString text() const override { return m_offers[request()].text; }
    void setText(const QString &) override { }
    bool isSecret() const override { return m_offers[request()].secret; }
    QByteArray offerStamp() const override { return QByteArray::number(request()); }

    bool lastOffer() const { return m_at == m_offers.size() - 1; }
    const Offer &offer(int i) const { return m_offers[i]; }
    mutable QSet<int> seen; // the offers that answered since this was cleared

private:
    int request() const
    {
        const int at = m_at;
        seen.insert(at);
        if (--m_left <= 0 && m_at + 1 < m_offers.size())
            m_left = m_offers[++m_at].requests;
        return at;
    }
    QList<Offer> m_offers;
    mutable int m_at = 0;
    mutable int m_left;
};

// A watcher of the desktop's offers, as the offered clipboard drives it: the
// test says which offers may still turn out secret.
class FakeSource : public OfferSource
{
public:
    void readPresent() override { ++presentReads; }
    bool mayWithdraw(quint64 serial) const override { return pending.contains(serial); }
    QList<quint64> settle() override { return std::exchange(settled, {}); }
    QSet<quint64> pending;
    QList<quint64> settled; // what the next settle() finds marked
    int presentReads = 0;
};

// A history fed offer by offer, as a watcher of the desktop gives them.
struct OfferFixture {
    OfferFixture()
    {
        np.settings.numberOfSheets = 3;
        np.clipHistory.tab = 2;
        np.clipHistory.separator = QStringLiteral("|");
        np.clipHistory.sound = false;
    }
    // A new offer; it may turn out secret later when `mayBeMarked`.
    quint64 offer(const QString &text, bool mayBeMarked = false, bool unread = false)
    {
        ClipboardOffer o;
        o.serial = ++serial;
        o.formats = { QStringLiteral("text/plain") };
        o.text = unread ? QString() : text;
        o.unread = unread;
        if (mayBeMarked)
            source.pending.insert(o.serial);
        clipboard.takeOffer(o);
        return o.serial;
    }
    void withdraw(quint64 serial)
    {
        source.pending.remove(serial);
        clipboard.withdrawOffer(serial);
    }
    CaptureResult tick() { return CaptureClipboard(np, clipboard, view, beeper); }
    QString history() const { return np.sheets[1].text(); }

    NotePad np;
    FakeSource source;
    OfferedClipboard clipboard { nullptr, &source };
    test::FakeBeeper beeper;
    CaptureView view;
    quint64 serial = 0;
};

} // namespace

class TestCapture : public QObject
{
    Q_OBJECT
private slots:
    void entries();
    void skipRule();
    void secretText();
    void racingOwner();
    void lineEnds_data();
    void lineEnds();
    void maxLength_data();
    void maxLength();
    void historyOff();
    void offersBetweenTicks();
    void startAndUnreadOffers();
    void takenBack_data();
    void takenBack();
    void takenBackAfterTyping();
    void markedBeforeItWasTaken();
    void settledBeforeASave();
};

void TestCapture::entries()
{
    Fixture f;
    QVERIFY(f.copy("first").added);
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("first")); // no separator around the first entry
    QVERIFY(!f.copy("first").added); // the same text twice: once
    QVERIFY(f.copy("second").added);
    QVERIFY(f.copy("first").added);
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("first\r\nsecond\r\nfirst"));
    QCOMPARE(f.np.sheets[1].selStart, 0);
    QCOMPARE(f.np.sheets[1].selLength, 5);
    QCOMPARE(f.beeper.beeps, 3);

    f.np.clipHistory.bottom = true;
    f.np.clipHistory.sound = false;
    f.np.clipHistory.separator.clear(); // empty means CR LF
    QVERIFY(f.copy("third").added);
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("first\r\nsecond\r\nfirst\r\nthird"));
    QCOMPARE(f.np.sheets[1].selStart, 22);
    QCOMPARE(f.np.sheets[1].selLength, 5);
    QCOMPARE(f.beeper.beeps, 3);
    QCOMPARE(f.np.session.lastClipText, QStringLiteral("third"));
}

void TestCapture::skipRule()
{
    Fixture f;
    f.np.currentSheet = 1; // the history sheet is current
    f.np.sheets[1].setText(QStringLiteral("alpha"));
    ShownCopy box(f.np.sheets[1]);
    box.type(f.np.sheets[1], QStringLiteral("alpha\r\nbeta")); // the rule reads the box's text
    f.view = { true, true, true };
    QVERIFY(!f.copy("beta").added);
    QCOMPARE(f.np.session.lastClipText, QStringLiteral("beta"));
    QVERIFY(!f.copy("beta").added); // again from elsewhere: already the last text
    QCOMPARE(f.np.sheets[1].text(), QStringLiteral("alpha\r\nbeta"));

    // Any one condition missing and the entry is added; shown in the box at once.
    f.view.hideEnabled = false;
    const CaptureResult r = f.copy("alpha");
    QVERIFY(r.added);
    QCOMPARE(box.shown, QStringLiteral("alpha\r\nalpha\r\nbeta"));
    QCOMPARE(box.replaced, 0);
    QCOMPARE(box.changes, 1);
    QCOMPARE(box.selection, std::make_pair(0, 5));

    // Another sheet current: a text found in the history is added.
    f.np.currentSheet = 0;
    f.np.sheets[0].setText(QStringLiteral("other"));
    const CaptureResult other = f.copy("beta");
    QVERIFY(other.added);
}

void TestCapture::secretText()
{
    Fixture f;
    const CaptureResult r = f.copy("hunter2", true);
    QVERIFY(!r.added);
    QVERIFY(f.np.sheets[1].text().isEmpty());
    QCOMPARE(f.beeper.beeps, 0);
}

// Secret and plain offers alternate, each standing for a few requests, so that
// the offer changes at every point of a capture's reading. No secret may be
// collected; every plain text that stood through one whole capture is, at
// once.
void TestCapture::racingOwner()
{
    const int secretSpans[] = { 1, 2, 3, 5, 7 };
    const int plainSpans[] = { 1, 2, 4, 6, 9, 14 };
    for (int secretSpan : secretSpans) {
        for (int plainSpan : plainSpans) {
            QList<ScriptedOwner::Offer> offers;
            for (int i = 0; i < 40; ++i) {
                offers.append({ QStringLiteral("secret %1").arg(i), true, secretSpan + i % 3 });
                offers.append({ QStringLiteral("plain %1").arg(i), false, plainSpan + i % 2 });
            }
            ScriptedOwner owner(offers);
            NotePad np;
            np.settings.numberOfSheets = 2;
            np.clipHistory.tab = 2;
            np.clipHistory.bottom = true;
            np.clipHistory.separator = QStringLiteral("|");
            test::FakeBeeper beeper;
            QStringList expected;
            QSet<int> collected;
            for (int capture = 0; !owner.lastOffer() || capture < 1000; ++capture) {
                owner.seen.clear();
                CaptureClipboard(np, owner, CaptureView {}, beeper);
                const int alone = owner.seen.size() == 1 ? *owner.seen.begin() : -1;
                if (alone >= 0 && !owner.offer(alone).secret && !collected.contains(alone)) {
                    collected.insert(alone);
                    expected << owner.offer(alone).text;
                }
            }
            const QString history = np.sheets[1].text();
            QVERIFY2(!history.contains(QLatin1StringView("secret")), qPrintable(history));
            QCOMPARE(history, expected.join(u'|'));
            // A capture asks five times: a plain offer that stands for nine
            // requests holds one whole capture, wherever the captures fall.
            if (plainSpan >= 9)
                QCOMPARE(expected.size(), 40);
        }
    }
}

void TestCapture::lineEnds_data()
{
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("added");
    QTest::newRow("LF") << "a\nb\n"
                        << "a\r\nb\r\n";
    QTest::newRow("CR") << "a\rb"
                        << "a\r\nb";
    QTest::newRow("CR LF kept") << "a\r\nb"
                                << "a\r\nb";
    QTest::newRow("mixed") << "\r\r\n\n\r"
                           << "\r\n\r\n\r\n\r\n";
}

// Texts from other programs often end lines in LF alone; the history holds
// them with CR LF, as the sheets do, and a copy of its own lines stays out.
void TestCapture::lineEnds()
{
    QFETCH(QString, copied);
    QFETCH(QString, added);
    Fixture f;
    QVERIFY(f.copy(copied).added);
    QCOMPARE(f.np.sheets[1].text(), added);
    QCOMPARE(f.np.sheets[1].selLength, added.size());
    QVERIFY(!f.copy(copied).added); // the same clipboard text again
    // The same text with other line ends is another copy, though the
    // history holds both alike.
    QVERIFY(f.copy(added).added || added == copied);

    f.np.currentSheet = 1;
    f.view = { true, true, true };
    f.clipboard.content = QStringLiteral("x");
    QVERIFY(f.copy(QString(copied).prepend(u'x')).added);
    QVERIFY(!f.copy(copied).added); // copied from the history sheet itself
}

void TestCapture::maxLength_data()
{
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::newRow("bottom: stray LF removed") << true << "abc"
                                              << "12345678"
                                              << "12345678" << 0 << 8;
    QTest::newRow("top: stray CR removed") << false << "abc"
                                           << "12345678"
                                           << "12345678" << 0 << 8;
    QTest::newRow("bottom: text longer than the limit") << true << "abc"
                                                        << "0123456789AB"
                                                        << "3456789AB" << 0 << 9;
    QTest::newRow("top: text longer than the limit") << false << "abc"
                                                     << "0123456789AB"
                                                     << "012345678" << 0 << 9;
    QTest::newRow("bottom: older entries cut") << true << "abcdef"
                                               << "xy"
                                               << "bcdef\r\nxy" << 7 << 2;
    QTest::newRow("top: older entries cut") << false << "abcdef"
                                            << "xy"
                                            << "xy\r\nabcde" << 0 << 2;
    QTest::newRow("bottom: within the limit, leading line end kept") << true << ""
                                                                     << "\nab"
                                                                     << "\r\nab" << 0 << 4;
}

void TestCapture::maxLength()
{
    QFETCH(bool, bottom);
    QFETCH(QString, history);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    Fixture f;
    f.np.clipHistory.bottom = bottom;
    f.np.clipHistory.maxLength = 9;
    f.np.sheets[1].setText(history);
    // Shown, the sheet gets the entry and the cut as one edit, never a new text.
    ShownCopy box(f.np.sheets[1]);
    QVERIFY(f.copy(text).added);
    QCOMPARE(f.np.sheets[1].text(), result);
    QCOMPARE(f.np.sheets[1].selStart, selStart);
    QCOMPARE(f.np.sheets[1].selLength, selLength);
    QCOMPARE(box.shown, result);
    QCOMPARE(box.replaced, 0);
    QCOMPARE(box.changes, 1);
    QCOMPARE(box.selection, std::make_pair(selStart, selLength));
}

void TestCapture::historyOff()
{
    Fixture f;
    f.np.clipHistory.tab = 0;
    f.np.session.lastClipText = QStringLiteral("old");
    QVERIFY(!f.copy("new").added);
    QCOMPARE(
        f.np.session.lastClipText, QStringLiteral("old")); // unchanged while the history is off
    f.np.clipHistory.tab = 3;
    QVERIFY(f.copy("new").added); // copied meanwhile: taken at the next tick
    QCOMPARE(f.np.sheets[2].text(), QStringLiteral("new"));
    QVERIFY(!f.copy("").added);
    f.np.clipHistory.maxLength = 0;
    const QString big(100000, QLatin1Char('z'));
    QVERIFY(f.copy(big).added);
    QCOMPARE(f.np.sheets[2].text().size(), big.size() + 2 + 3);
}

// Every offer seen since the last tick is taken, in order; a secret one
// never, the same text twice in a row once.
void TestCapture::offersBetweenTicks()
{
    OfferFixture f;
    f.offer(QStringLiteral("one"));
    f.offer(QStringLiteral("two"));
    ClipboardOffer secret;
    secret.serial = ++f.serial;
    secret.formats = { QStringLiteral("text/plain"), QString(PasswordHintFormat) };
    secret.passwordHint = "secret";
    f.clipboard.takeOffer(secret);
    f.offer(QStringLiteral("two")); // after the secret, the text comes again
    f.offer(QStringLiteral("three"));
    f.offer(QStringLiteral("three"));
    QVERIFY(f.tick().added);
    QCOMPARE(f.history(), QStringLiteral("three|two|two|one"));
    QCOMPARE(f.np.session.lastClipText, QStringLiteral("three"));
    QVERIFY(!f.tick().added);
}

// The offer on the clipboard at the start is never taken; with a history its
// text is read, so that the same text copied again is not taken either.
// Offers that came unread (no history then) are not read, but the one still
// there is, once the history is on.
void TestCapture::startAndUnreadOffers()
{
    OfferFixture f;
    ClipboardOffer start;
    start.serial = ++f.serial;
    start.formats = { QStringLiteral("text/plain") };
    start.unread = true;
    f.clipboard.takeOffer(start, false);
    NoteClipboardAtStart(f.np, f.clipboard);
    QCOMPARE(f.np.session.lastClipStamp, OfferedClipboard::StampOf(1));
    ReadClipboardAtStart(f.np, f.clipboard);
    QCOMPARE(f.source.presentReads, 1);
    start.unread = false;
    start.text = QStringLiteral("at start");
    f.clipboard.takeOffer(start); // read now
    QVERIFY(!f.tick().added);
    QCOMPARE(f.np.session.lastClipText, QStringLiteral("at start"));
    f.offer(QStringLiteral("at start"));
    QVERIFY(!f.tick().added);

    f.offer(QStringLiteral("while off 1"), false, true);
    f.offer(QStringLiteral("while off 2"), false, true);
    QVERIFY(!f.tick().added);
    QCOMPARE(f.source.presentReads, 2); // the one still there
    ClipboardOffer present;
    present.serial = f.serial;
    present.formats = { QStringLiteral("text/plain") };
    present.text = QStringLiteral("while off 2");
    f.clipboard.takeOffer(present);
    QVERIFY(f.tick().added);
    QCOMPARE(f.history(), QStringLiteral("while off 2"));
}

void TestCapture::takenBack_data()
{
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QStringList>("copies"); // "*" before the one marked late
    QTest::addColumn<bool>("shown");
    QTest::newRow("first entry") << true << 0 << "" << QStringList { "*pw" } << false;
    QTest::newRow("bottom, its separator with it")
        << true << 0 << "old" << QStringList { "*pw" } << true;
    QTest::newRow("top, its separator with it")
        << false << 0 << "old" << QStringList { "*pw" } << true;
    QTest::newRow("bottom, the history cut back")
        << true << 12 << "0123456789" << QStringList { "*secret" } << true;
    QTest::newRow("top, the history cut back")
        << false << 12 << "0123456789" << QStringList { "*secret" } << false;
    QTest::newRow("bottom, cut into the entry itself")
        << true << 5 << "abc" << QStringList { "*a long secret" } << true;
    QTest::newRow("top, cut into the entry itself")
        << false << 5 << "abc" << QStringList { "*a long secret" } << false;
    QTest::newRow("bottom, later entries stay, cut again")
        << true << 20 << "0123456789" << QStringList { "before", "*secret", "later", "last" }
        << true;
    QTest::newRow("top, later entries stay, cut again")
        << false << 20 << "0123456789" << QStringList { "before", "*secret", "later", "last" }
        << false;
    QTest::newRow("no maximum, later entries stay")
        << true << 0 << "old" << QStringList { "*pw", "a\nb" } << true;
}

// An entry whose owner marks it secret a moment later goes out again: the
// history is as if it had never come (the cut it made undone, later entries
// as they would have come), the box shown the same by edits, and nothing of
// the secret is kept.
void TestCapture::takenBack()
{
    QFETCH(bool, bottom);
    QFETCH(int, maxLength);
    QFETCH(QString, history);
    QFETCH(QStringList, copies);
    QFETCH(bool, shown);
    OfferFixture f, never;
    for (OfferFixture *x : { &f, &never }) {
        x->np.clipHistory.bottom = bottom;
        x->np.clipHistory.maxLength = maxLength;
        x->np.sheets[1].setText(history);
        x->np.sheets[1].select(history.isEmpty() ? 0 : 1, history.isEmpty() ? 0 : 1);
    }
    std::unique_ptr<ShownCopy> box;
    if (shown)
        box = std::make_unique<ShownCopy>(f.np.sheets[1]);
    quint64 marked = 0;
    for (QString copy : copies) {
        const bool secret = copy.startsWith(u'*');
        if (secret)
            copy.remove(0, 1);
        const quint64 serial = f.offer(copy, true);
        if (secret)
            marked = serial;
        else
            never.offer(copy);
        QVERIFY(f.tick().added);
        never.tick();
    }
    QVERIFY(f.history() != never.history());
    f.withdraw(marked);
    const CaptureResult r = f.tick();
    QVERIFY(r.takenBack);
    QVERIFY(!r.added);
    QCOMPARE(f.history(), never.history());
    QCOMPARE(f.np.sheets[1].selStart, never.np.sheets[1].selStart);
    QCOMPARE(f.np.sheets[1].selLength, never.np.sheets[1].selLength);
    if (box) {
        QCOMPARE(box->shown, f.history());
        QCOMPARE(box->replaced, 0);
    }
    for (const TakenClip &t : f.np.session.takenClips)
        QVERIFY(t.stamp != OfferedClipboard::StampOf(marked));
    if (copies.last().startsWith(u'*'))
        QVERIFY(f.np.session.lastClipText.isEmpty());
    // Once no owner can mark them any more, nothing is kept to take them back.
    f.source.pending.clear();
    f.clipboard.offerSettled(0);
    f.tick();
    QVERIFY(f.np.session.takenClips.empty());
}

// Typed since, in the shown history: the entry alone goes out, what was
// typed stays.
void TestCapture::takenBackAfterTyping()
{
    OfferFixture f;
    f.np.clipHistory.bottom = true;
    f.np.sheets[1].setText(QStringLiteral("old"));
    ShownCopy box(f.np.sheets[1]);
    const quint64 pw = f.offer(QStringLiteral("hunter2"), true);
    f.tick();
    QCOMPARE(f.history(), QStringLiteral("old|hunter2"));
    box.type(f.np.sheets[1], QStringLiteral("typed old|hunter2 and more"));
    f.withdraw(pw);
    QVERIFY(f.tick().takenBack);
    QCOMPARE(f.history(), QStringLiteral("typed old and more"));
    QCOMPARE(box.shown, f.history());
}

// Marked before the tick that would take it: it never comes in.
void TestCapture::markedBeforeItWasTaken()
{
    OfferFixture f;
    f.np.clipHistory.sound = true;
    f.offer(QStringLiteral("one"));
    const quint64 pw = f.offer(QStringLiteral("pw"), true);
    f.withdraw(pw);
    f.offer(QStringLiteral("one"));
    f.tick();
    QCOMPARE(f.history(), QStringLiteral("one|one"));
    QCOMPARE(f.beeper.beeps, 2);
    QVERIFY(f.np.session.takenClips.empty());
}

// A save asks first: an entry found marked goes out before it is written;
// those surely not marked need nothing more.
void TestCapture::settledBeforeASave()
{
    OfferFixture f;
    f.offer(QStringLiteral("plain"), true);
    const quint64 pw = f.offer(QStringLiteral("pw"), true);
    f.tick();
    QCOMPARE(f.history(), QStringLiteral("pw|plain"));
    QCOMPARE(f.np.session.takenClips.size(), size_t(2));
    f.source.pending.clear();
    f.source.settled = { pw };
    QVERIFY(SettleCaptures(f.np, f.clipboard));
    QCOMPARE(f.history(), QStringLiteral("plain"));
    QVERIFY(f.np.session.takenClips.empty());
    QVERIFY(!SettleCaptures(f.np, f.clipboard));
}

QTEST_GUILESS_MAIN(TestCapture)
#include "tst_capture.moc"
