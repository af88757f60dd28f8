#include "cliphistory/capture.h"
#include "fakes.h"
#include "notepad/notepad.h"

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
// collected; every plain text that stood through two whole captures in a
// row is.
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
            int before = -1; // the one offer the capture before saw alone, or -1
            for (int capture = 0; !owner.lastOffer() || capture < 1000; ++capture) {
                owner.seen.clear();
                CaptureClipboard(np, owner, CaptureView {}, beeper);
                const int alone = owner.seen.size() == 1 ? *owner.seen.begin() : -1;
                if (alone >= 0 && alone == before && !owner.offer(alone).secret
                    && !collected.contains(alone)) {
                    collected.insert(alone);
                    expected << owner.offer(alone).text;
                }
                before = collected.contains(alone) ? -1 : alone;
            }
            const QString history = np.sheets[1].text();
            QVERIFY2(!history.contains(QLatin1StringView("secret")), qPrintable(history));
            QCOMPARE(history, expected.join(u'|'));
            if (plainSpan >= 14)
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

QTEST_GUILESS_MAIN(TestCapture)
#include "tst_capture.moc"
