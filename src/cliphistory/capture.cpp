#include "capture.h"

#include "notepad/notepad.h"
#include "platform/clipboard.h"
#include "platform/shell.h"

namespace brevix
{

namespace
{
struct Offer {
    QString text;
    bool secret = true;
    bool certain = false; // text and mark come from one offer
    QByteArray stamp;
};

// The text and its secret mark are two requests to the clipboard's owner,
// which may change its offer in between: the mark is read on both sides of
// the text, inside two readings of the offer's stamp.
Offer ReadOffer(const Clipboard &clipboard)
{
    const QByteArray stamp = clipboard.offerStamp();
    const bool secretBefore = clipboard.isSecret();
    Offer o;
    o.text = clipboard.text();
    const bool secretAfter = clipboard.isSecret();
    o.secret = secretBefore || secretAfter;
    o.certain = secretBefore == secretAfter && clipboard.offerStamp() == stamp;
    o.stamp = stamp;
    return o;
}

// The sheets end their lines in CR LF; texts from other programs often do not.
QString WithCrLf(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out += QLatin1StringView("\r\n");
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            out += QLatin1StringView("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

CaptureResult CaptureClipboard(
    NotePad &np, const Clipboard &clipboard, const CaptureView &view, Beeper &beeper)
{
    CaptureResult r;
    const ClipHistory &h = np.clipHistory;
    if (h.tab == 0)
        return r;
    const Offer offer = ReadOffer(clipboard);
    if (offer.text.isEmpty() || offer.text == np.session.lastClipText || !offer.certain) {
        np.session.pendingClipText.clear();
        np.session.pendingClipStamp.clear();
        // An offer that changed while it was read is read again next tick.
        r.unsettled = !offer.text.isEmpty() && offer.text != np.session.lastClipText;
        return r;
    }
    // Where the clipboard names its offers, a new one is taken at the second
    // reading, a tick later: the change notices that came in between tell
    // whether the first reading saw one offer and not parts of two.
    if (!offer.secret && !offer.stamp.isEmpty()
        && (offer.text != np.session.pendingClipText
            || offer.stamp != np.session.pendingClipStamp)) {
        np.session.pendingClipText = offer.text;
        np.session.pendingClipStamp = offer.stamp;
        r.unsettled = true;
        return r;
    }
    np.session.pendingClipText.clear();
    np.session.pendingClipStamp.clear();
    np.session.lastClipText = offer.text;
    // A password manager's secret stays out of the sheet and out of the file.
    if (offer.secret)
        return r;
    const QString text = WithCrLf(offer.text);
    const int history = h.tab - 1;
    if (history < 0 || history >= std::min(np.settings.numberOfSheets, MaxSheets))
        return r;
    const bool historyCurrent = history == np.currentSheet;
    // A piece of the history copied from the history sheet itself.
    if (historyCurrent && view.boxFocused && view.windowShown && view.hideEnabled
        && np.current().text().contains(text))
        return r;

    if (h.sound)
        beeper.beep();

    Sheet &sheet = np.sheets[static_cast<size_t>(history)];
    const qsizetype before = sheet.textLength();
    const QString separator
        = before == 0 ? QString() : (h.separator.isEmpty() ? QStringLiteral("\r\n") : h.separator);
    const qsizetype max = h.maxLength;
    qsizetype start = 0, length = 0;
    if (h.bottom) {
        sheet.replaceText(before, 0, separator + text);
        const qsizetype size = sheet.textLength();
        if (max > 0 && size > max) {
            // The last max characters stay, without a line feed cut from its CR.
            qsizetype cut = size - max;
            if (sheet.text().at(cut) == QLatin1Char('\n'))
                ++cut;
            sheet.replaceText(0, cut, QString(), true);
        }
        const qsizetype kept = sheet.textLength();
        start = kept - text.size();
        length = text.size();
        if (start < 0) {
            start = 0;
            length = kept;
        }
    } else {
        sheet.replaceText(0, 0, text + separator);
        const qsizetype size = sheet.textLength();
        if (max > 0 && size > max) {
            // The first max characters stay, without a CR cut from its line feed.
            qsizetype keep = max;
            if (sheet.text().at(keep - 1) == QLatin1Char('\r'))
                --keep;
            sheet.replaceText(keep, size - keep, QString(), true);
        }
        length = std::min(text.size(), sheet.textLength());
    }
    sheet.select(static_cast<std::int32_t>(start), static_cast<std::int32_t>(length));

    r.added = true;
    return r;
}

} // namespace brevix
