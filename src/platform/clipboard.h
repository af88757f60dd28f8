#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace brevix
{

// How much of a text the clipboard history can keep: no more of a huge text
// is read than that.
struct TextLimit {
    enum class Keep {
        Whole, // the whole text, where it is not longer than WholeBytes
        Head, // its first `units` characters
        Tail // its last `units` characters
    };
    bool read = false; // false: no text is read at all (no history)
    Keep keep = Keep::Whole;
    qsizetype units = 0; // UTF-16 code units, for Head and Tail
    // A text of more UTF-8 bytes than this is not taken whole.
    static constexpr qsizetype WholeBytes = qsizetype(64) << 20;
    // The most bytes of UTF-8 read for it: a character (code unit) takes at
    // most three, and a few more let a cut sequence be found.
    qsizetype bytesToRead() const { return keep == Keep::Whole ? WholeBytes : 3 * units + 4; }
};

// One offer of the clipboard as the history takes it.
struct ClipText {
    QString text; // of a longer text, the part the limit keeps (empty when not taken)
    bool secret = false; // marked by a password manager: its text is not read
    bool longer = false; // the text was longer than the limit
    bool unread = false; // its text was not read (it came with no history): see readPresent()
    bool unsettled = false; // it changed while it was read: read it again later
    bool withdrawn = false; // an offer taken before turned out secret: take it back out
    QByteArray stamp; // names the offer; empty where nothing does
    bool crlf = false; // its lines end in CR LF already; lineEnds tells how they ended
    QByteArray lineEnds;
};

class Clipboard : public QObject
{
    Q_OBJECT

public:
    ~Clipboard() override = default;
    // The present text, whole. Empty when there is no text or it cannot be read.
    virtual QString text() const = 0;
    // Whether the present offer has a text, without reading it.
    virtual bool hasText() const { return !text().isEmpty(); }
    virtual void setText(const QString &text) = 0;
    // True when a password manager marked the present text as secret
    // (x-kde-passwordManagerHint "secret", see IsSecretHint).
    virtual bool isSecret() const = 0;
    // Names the clipboard's present offer: another offer gives another stamp.
    // The owner can change its offer between two reads; the same stamp before
    // and after them says they saw one offer. Empty where nothing tells.
    virtual QByteArray offerStamp() const { return {}; }
    // True where changed() tells of every new offer, other programs' too, so
    // that the clipboard needs reading only then; elsewhere it is read to see.
    virtual bool reportsChanges() const { return false; }
    // True where texts copied in other programs reach the history while
    // Brevix's window is not active; false where only the focused program
    // is given the clipboard.
    virtual bool collectsUnfocused() const { return true; }

    // The offers since the last call, oldest first, read no further than
    // `limit` says. Here: the present offer, read now, its mark on both
    // sides of its text; a clipboard that watches the desktop gives every
    // offer it saw, each read as it came.
    virtual QList<ClipText> takeOffers(const TextLimit &limit);
    // Where offers are watched: what a new one's text is read by (the
    // history's limit, asked as each comes).
    void setTextLimit(std::function<TextLimit()> limit) { m_textLimit = std::move(limit); }
    TextLimit textLimit() const { return m_textLimit ? m_textLimit() : TextLimit {}; }
    // The present offer's text is wanted though it came unread: it is read
    // and comes with the next offers.
    virtual void readPresent() { emit changed(); }
    // An offer taken (by its stamp) may still turn out secret: its owner can
    // mark it for a moment after it came. takeOffers() tells when it does.
    virtual bool mayWithdraw(const QByteArray &stamp) const
    {
        Q_UNUSED(stamp);
        return false;
    }
    // Finds out now, for every offer that may still turn out secret, whether
    // it did (before a save writes it); the stamps of those that did.
    virtual QList<QByteArray> settle() { return {}; }

signals:
    // The clipboard has a new offer (only where reportsChanges()), or news
    // of one taken.
    void changed();

private:
    std::function<TextLimit()> m_textLimit;
};

// "secret" as password managers write it: any case, blanks around it.
bool IsSecretHint(const QByteArray &hint);

// The part of a text the limit keeps: its first or last units (or nothing
// for a whole text over the limit), with `longer` telling whether it was cut.
ClipText KeptPart(QString text, const TextLimit &limit);

// Ends every line of the text in CR LF, as the sheets do, in place (the
// string grows where it must). `lineEnds` gets the line ends it had, a
// letter each in order ('r' a CR alone, 'n' a line feed alone, 'c' CR LF),
// or stays empty where all were CR LF: with the new text they tell exactly
// the text it was.
void EndLinesInCrLf(QString &text, QByteArray &lineEnds);

// UTF-8 bytes cut from a longer text at their start (`tail`) or end: a
// sequence cut in two there is left out rather than read as a wrong character.
QString DecodeUtf8Part(QByteArrayView bytes, bool tail);

} // namespace brevix
