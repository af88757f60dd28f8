#pragma once

#include "clipboard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace brevix
{

// One selection as its owner offered it, read whole: the formats it listed,
// its text and its password manager's mark. Such an offer never changes.
struct ClipboardOffer {
    QStringList formats;
    QString text; // empty where no text format was offered or it could not be read
    QByteArray passwordHint; // content of x-kde-passwordManagerHint, where offered
    quint64 serial = 0; // counts the offers told of; names this one
};

inline constexpr QLatin1StringView PasswordHintFormat("x-kde-passwordManagerHint");

// The format the offer's text is read in, the best of those offered; empty
// where none is text.
QString TextFormatOf(const QStringList &formats);

// A password manager marked the offer's text as secret.
bool IsSecretOffer(const ClipboardOffer &offer);

// The clipboard as a series of whole offers, each told of as it comes (by a
// watcher of the desktop's selections, unfocused too). Text, mark and stamp
// are all the one offer's, so no reading can mix two. Writes go elsewhere.
class OfferedClipboard : public Clipboard
{
    Q_OBJECT

public:
    using Writer = std::function<void(const QString &)>;
    explicit OfferedClipboard(Writer writer)
        : m_writer(std::move(writer))
    {
    }
    // A new selection: it replaces the one before and, when told, is told
    // of (one that was there before the watch began is not a change).
    void takeOffer(const ClipboardOffer &offer, bool told = true);
    const ClipboardOffer &offer() const { return m_offer; }

    QString text() const override { return m_offer.text; }
    void setText(const QString &text) override;
    bool isSecret() const override { return IsSecretOffer(m_offer); }
    QByteArray offerStamp() const override;
    bool reportsChanges() const override { return true; }

private:
    Writer m_writer;
    ClipboardOffer m_offer;
    bool m_any = false;
};

} // namespace brevix
