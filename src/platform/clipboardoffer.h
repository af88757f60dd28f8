#pragma once

#include "clipboard.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <functional>

namespace brevix
{

// One selection as its owner offered it: the formats it listed, its text
// as far as it was read, and its password manager's mark. Such an offer
// never changes (where the owner can change it, its watcher says so).
struct ClipboardOffer {
    QStringList formats;
    QString text; // empty where no text format was offered or it could not be read
    QByteArray passwordHint; // content of x-kde-passwordManagerHint, where offered
    quint64 serial = 0; // counts the offers told of; names this one
    bool unread = false; // its text was not read: none was wanted when it came
    bool longer = false; // longer than the limit it was read by: `text` is the part kept
    // Read whole or in part, its lines end in CR LF; lineEnds tells how they
    // ended (see EndLinesInCrLf).
    QByteArray lineEnds;
};

inline constexpr QLatin1StringView PasswordHintFormat("x-kde-passwordManagerHint");

// The format the offer's text is read in, the best of those offered; empty
// where none is text.
QString TextFormatOf(const QStringList &formats);

// A password manager marked the offer's text as secret.
bool IsSecretOffer(const ClipboardOffer &offer);

// A selection's text as its owner hands it over, in pieces, of which no more
// is kept than the limit lets the history keep: a huge text costs the
// memory of what is kept. UTF-8, or Latin-1 (the X format STRING).
class TextCollector
{
public:
    explicit TextCollector(const TextLimit &limit, bool latin1 = false, qsizetype sizeHint = 0);
    // Whether the next n bytes are kept, where the owner says it will hand
    // over `expected` bytes in all (0: unknown); bytes not wanted can be
    // passed over without reading them.
    bool wants(qsizetype n, qsizetype expected) const;
    void add(QByteArrayView bytes);
    void skip(qsizetype n) { m_total += n; }
    qsizetype total() const { return m_total; }
    // The text kept, its lines ending in CR LF (as EndLinesInCrLf), and
    // whether it was longer than that. Into the offer.
    void finishInto(ClipboardOffer &offer);

private:
    TextLimit m_limit;
    bool m_latin1;
    qsizetype m_total = 0;
    bool m_over = false; // a whole text over the limit: nothing more is kept
    QByteArray m_bytes; // of a first or last part
    QStringDecoder m_decoder; // of a whole text, straight into m_text
    QString m_text;
    qsizetype m_used = 0;
};

// Memory freed after a large text goes back to the system at once.
void GiveBackFreedMemory();

// What watches the desktop's selections for an offered clipboard.
class OfferSource
{
public:
    virtual ~OfferSource() = default;
    // Reads the present offer, told of unread, and offers it again.
    virtual void readPresent() = 0;
    // The owner of the offer may still mark it as secret.
    virtual bool mayWithdraw(quint64 serial) const
    {
        Q_UNUSED(serial);
        return false;
    }
    // Asks now about every offer that may still be marked; those that were.
    virtual QList<quint64> settle() { return {}; }
};

// The clipboard as a series of whole offers, each told of as it comes (by a
// watcher of the desktop's selections, unfocused too) and kept until the
// history takes it, so that none is lost between two of its looks. Text,
// mark and stamp are all the one offer's, so no reading can mix two. Writes
// go elsewhere.
class OfferedClipboard : public Clipboard
{
    Q_OBJECT

public:
    using Writer = std::function<void(const QString &)>;
    explicit OfferedClipboard(Writer writer, OfferSource *source = nullptr)
        : m_writer(std::move(writer))
        , m_source(source)
    {
    }
    // A new selection: it replaces the one before and, when told, is told
    // of (one that was there before the watch began is not a change). The
    // history gets it either way.
    void takeOffer(const ClipboardOffer &offer, bool told = true);
    // An offer the history may have taken turned out secret.
    void withdrawOffer(quint64 serial);
    // An offer that may have turned out secret did not.
    void offerSettled(quint64 serial);
    const ClipboardOffer &offer() const { return m_offer; }

    QString text() const override { return m_offer.text; }
    bool hasText() const override { return !TextFormatOf(m_offer.formats).isEmpty(); }
    void setText(const QString &text) override;
    bool isSecret() const override { return IsSecretOffer(m_offer); }
    QByteArray offerStamp() const override;
    bool reportsChanges() const override { return true; }
    QList<ClipText> takeOffers(const TextLimit &limit) override;
    void readPresent() override;
    bool mayWithdraw(const QByteArray &stamp) const override;
    QList<QByteArray> settle() override;

    static QByteArray StampOf(quint64 serial) { return "offer " + QByteArray::number(serial); }
    // Offers kept for the history at most: beyond it the oldest go (only
    // where nobody takes them, with the history off).
    static constexpr qsizetype KeptOffers = 256;

private:
    Writer m_writer;
    OfferSource *m_source;
    ClipboardOffer m_offer;
    bool m_any = false;
    QList<ClipText> m_waiting;
};

} // namespace brevix
