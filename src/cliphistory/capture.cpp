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
    if (historyCurrent && view.boxText.contains(text) && view.boxFocused && view.windowShown
        && view.hideEnabled)
        return r;

    np.current().setText(view.boxText);
    if (h.sound)
        beeper.beep();

    Sheet &sheet = np.sheets[static_cast<size_t>(history)];
    QString s = sheet.text();
    if (!s.isEmpty()) {
        const QString separator = h.separator.isEmpty() ? QStringLiteral("\r\n") : h.separator;
        s = h.bottom ? s + separator : separator + s;
    }
    const qsizetype max = h.maxLength;
    qsizetype start = 0, length = 0;
    if (h.bottom) {
        s += text;
        if (max > 0 && s.size() > max) {
            s = s.right(max);
            if (s.startsWith(QLatin1Char('\n')))
                s.remove(0, 1);
        }
        start = s.size() - text.size();
        length = text.size();
        if (start < 0) {
            start = 0;
            length = s.size();
        }
    } else {
        s.prepend(text);
        if (max > 0 && s.size() > max) {
            s.truncate(max);
            if (s.endsWith(QLatin1Char('\r')))
                s.chop(1);
        }
        length = std::min(text.size(), s.size());
    }
    sheet.setText(s);
    sheet.selStart = static_cast<std::int32_t>(start);
    sheet.selLength = static_cast<std::int32_t>(length);

    r.added = true;
    if (historyCurrent) {
        r.showInBox = true;
        r.boxText = s;
        r.selStart = sheet.selStart;
        r.selLength = sheet.selLength;
    }
    return r;
}

} // namespace brevix
