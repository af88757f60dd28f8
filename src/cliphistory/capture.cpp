#include "capture.h"

#include "notepad/notepad.h"
#include "platform/shell.h"

#include <algorithm>

namespace brevix
{

TextLimit HistoryTextLimit(const ClipHistory &h)
{
    TextLimit limit;
    limit.read = h.tab != 0;
    if (h.maxLength > 0) {
        limit.keep = h.bottom ? TextLimit::Keep::Tail : TextLimit::Keep::Head;
        limit.units = qsizetype(h.maxLength) + 1;
    }
    return limit;
}

namespace
{

// Whether `t` is the part [from, from + t.size()) of a + b.
bool IsPartOf(QStringView t, QStringView a, QStringView b, qsizetype from)
{
    if (from < 0 || from + t.size() > a.size() + b.size())
        return false;
    const qsizetype inA = std::max<qsizetype>(0, std::min(a.size() - from, t.size()));
    if (inA > 0 && t.first(inA) != a.sliced(from, inA))
        return false;
    const qsizetype fromB = std::max<qsizetype>(0, from - a.size());
    return t.sliced(inA) == b.sliced(fromB, t.size() - inA);
}

// The entry goes into the history sheet by the capture's rules; `taken`
// learns what that did there (what the cut took off only where it may be
// taken back).
void AddEntry(NotePad &np, int history, const QString &text, TakenClip &taken, bool undoable)
{
    const ClipHistory &h = np.clipHistory;
    Sheet &sheet = np.sheets[static_cast<size_t>(history)];
    const qsizetype before = sheet.textLength();
    const QString separator
        = before == 0 ? QString() : (h.separator.isEmpty() ? QStringLiteral("\r\n") : h.separator);
    taken.sheet = history;
    taken.bottom = h.bottom;
    taken.separator = separator;
    taken.text = text;
    taken.historyLength = before;
    taken.selStart = sheet.selStart;
    taken.selLength = sheet.selLength;
    taken.cut.clear();
    const qsizetype max = h.maxLength;
    const qsizetype size = before + separator.size() + text.size();
    qsizetype start = 0, length = 0;
    if (before == 0 && !sheet.storedText().view()) {
        // An empty history nobody is shown: the text itself, not a copy.
        sheet.setText(text);
    } else if (h.bottom) {
        sheet.replaceText(before, 0, separator + text);
    } else {
        sheet.replaceText(0, 0, text + separator);
    }
    if (h.bottom) {
        if (max > 0 && size > max) {
            // The last max characters stay, without a line feed cut from its CR.
            qsizetype cut = size - max;
            if (sheet.text().at(cut) == QLatin1Char('\n'))
                ++cut;
            if (undoable)
                taken.cut = sheet.text().first(cut);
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
        if (max > 0 && size > max) {
            // The first max characters stay, without a CR cut from its line feed.
            qsizetype keep = max;
            if (sheet.text().at(keep - 1) == QLatin1Char('\r'))
                --keep;
            if (undoable)
                taken.cut = sheet.text().sliced(keep);
            sheet.replaceText(keep, size - keep, QString(), true);
        }
        length = std::min(text.size(), sheet.textLength());
    }
    taken.lengthAfter = sheet.textLength();
    sheet.select(static_cast<std::int32_t>(start), static_cast<std::int32_t>(length));
}

// Undoes what AddEntry did, where the sheet is still as it left it; false,
// changing nothing, where it is not.
bool UndoEntry(NotePad &np, const TakenClip &t)
{
    if (t.sheet < 0 || t.sheet >= MaxSheets)
        return false;
    Sheet &sheet = np.sheets[static_cast<size_t>(t.sheet)];
    if (sheet.textLength() != t.lengthAfter)
        return false;
    const QStringView now(sheet.text());
    const qsizetype entry = t.separator.size() + t.text.size();
    const qsizetype cut = t.cut.size();
    if (t.bottom) {
        // Now: (history, separator, text) without its first `cut` characters.
        const qsizetype into = std::max<qsizetype>(0, cut - t.historyLength);
        if (!IsPartOf(now.last(entry - into), t.separator, t.text, into))
            return false;
        if (cut > 0)
            sheet.replaceText(0, 0, t.cut);
        sheet.replaceText(t.historyLength, entry, QString(), cut > 0);
    } else {
        // Now: (text, separator, history) without what came after the cut.
        const qsizetype kept = std::min(entry, now.size());
        if (!IsPartOf(now.first(kept), t.text, t.separator, 0))
            return false;
        if (cut > 0)
            sheet.replaceText(now.size(), 0, t.cut);
        sheet.replaceText(0, entry, QString(), cut > 0);
    }
    return true;
}

// Where the sheet changed since (the user typed in it), the entry is taken
// out where it is found nearest its place; its separator with it where that
// is still beside it.
void RemoveEntryFound(NotePad &np, const TakenClip &t)
{
    if (t.sheet < 0 || t.sheet >= MaxSheets)
        return;
    Sheet &sheet = np.sheets[static_cast<size_t>(t.sheet)];
    const QString &now = sheet.text();
    const qsizetype place = t.bottom ? std::max<qsizetype>(0, t.historyLength - t.cut.size()) : 0;
    const auto nearest = [&](const QString &what) -> qsizetype {
        const qsizetype after = now.indexOf(what, place);
        const qsizetype before = now.lastIndexOf(what, place);
        if (after < 0 || (before >= 0 && place - before < after - place))
            return before;
        return after;
    };
    const QString withSeparator = t.bottom ? t.separator + t.text : t.text + t.separator;
    for (const QString &what : { withSeparator, t.text }) {
        if (what.isEmpty())
            continue;
        const qsizetype at = nearest(what);
        if (at >= 0) {
            sheet.replaceText(at, what.size(), QString());
            return;
        }
    }
}

// The entry of the offer `stamp`, if the history holds it, goes out again:
// the entries after it go out first and come back in without it, so that
// the history is as if it had never come. True when the history changed.
bool TakeBack(NotePad &np, const QByteArray &stamp)
{
    std::vector<TakenClip> &taken = np.session.takenClips;
    const auto it = std::find_if(
        taken.begin(), taken.end(), [&](const TakenClip &t) { return t.stamp == stamp; });
    if (it == taken.end())
        return false;
    const size_t k = size_t(it - taken.begin());
    const TakenClip entry = taken[k];
    const bool newest = k + 1 == taken.size();
    const ClipHistory &h = np.clipHistory;
    // The later entries come back by the rules in force; where those changed
    // meanwhile, nothing is undone but the entry itself.
    bool exact = true;
    for (const TakenClip &t : taken)
        exact = exact && t.sheet == h.tab - 1 && t.bottom == h.bottom;
    size_t undone = taken.size();
    while (exact && undone > k && UndoEntry(np, taken[undone - 1]))
        --undone;
    // Taken out exactly with those after it, or (the sheet changed since)
    // found and taken out, those after it still in place staying.
    const size_t back = std::max(undone, k + 1);
    std::vector<TakenClip> again(taken.begin() + std::ptrdiff_t(back), taken.end());
    taken.erase(taken.begin() + std::ptrdiff_t(back), taken.end());
    taken.erase(taken.begin() + std::ptrdiff_t(k));
    if (undone > k)
        RemoveEntryFound(np, entry);
    for (TakenClip &t : again) {
        AddEntry(np, t.sheet, t.text, t, true);
        taken.push_back(t);
    }
    Sheet &sheet = np.sheets[static_cast<size_t>(entry.sheet)];
    if (again.empty() && undone == k) {
        const qsizetype length = sheet.textLength();
        const std::int32_t start = std::int32_t(std::min<qsizetype>(entry.selStart, length));
        sheet.select(start, std::int32_t(std::min<qsizetype>(entry.selLength, length - start)));
    }
    // Not a text to compare later ones with: nothing of a secret is kept.
    if (newest) {
        np.session.lastClipText.clear();
        np.session.lastClipLineEnds.clear();
    }
    return true;
}

} // namespace

CaptureResult CaptureClipboard(
    NotePad &np, Clipboard &clipboard, const CaptureView &view, Beeper &beeper)
{
    CaptureResult r;
    const ClipHistory &h = np.clipHistory;
    if (h.tab == 0)
        return r;
    Session &s = np.session;
    const auto forgetLastText = [&s] {
        s.lastClipText.clear();
        s.lastClipLineEnds.clear();
    };
    const auto keepLastText = [&s](const ClipText &offer) {
        QString text = offer.text;
        QByteArray lineEnds = offer.lineEnds;
        if (!offer.crlf)
            EndLinesInCrLf(text, lineEnds);
        s.lastClipText = text;
        s.lastClipLineEnds = lineEnds;
    };
    const QList<ClipText> offers = clipboard.takeOffers(HistoryTextLimit(h));
    // Marked before it was taken: it is never taken.
    QList<QByteArray> withdrawn;
    for (const ClipText &offer : offers)
        if (offer.withdrawn)
            withdrawn << offer.stamp;
    for (qsizetype i = 0; i < offers.size(); ++i) {
        const ClipText &offer = offers[i];
        if (offer.withdrawn) {
            r.takenBack = TakeBack(np, offer.stamp) || r.takenBack;
            continue;
        }
        if (withdrawn.contains(offer.stamp)) {
            s.lastClipStamp = offer.stamp;
            forgetLastText();
            continue;
        }
        // An offer that changed while it was read is read again next tick.
        if (offer.unsettled) {
            r.unsettled = true;
            continue;
        }
        // Seen before (the one taken last, or there at the start): where its
        // text is read now, that is the last text.
        if (!offer.stamp.isEmpty() && offer.stamp == s.lastClipStamp) {
            if (!offer.unread && !offer.secret && !offer.longer && !offer.text.isEmpty())
                keepLastText(offer);
            continue;
        }
        // Copied while there was no history: only the one still there is
        // read now.
        if (offer.unread) {
            if (i + 1 == offers.size())
                clipboard.readPresent();
            continue;
        }
        s.lastClipStamp = offer.stamp;
        // A password manager's secret stays out of the sheet, the file and memory.
        if (offer.secret || (offer.longer && offer.text.isEmpty())) {
            forgetLastText();
            continue;
        }
        if (offer.text.isEmpty())
            continue;
        // The text as the sheets hold it, and exactly as it was.
        QString text = offer.text;
        QByteArray lineEnds = offer.lineEnds;
        if (!offer.crlf)
            EndLinesInCrLf(text, lineEnds);
        if (text == s.lastClipText && lineEnds == s.lastClipLineEnds)
            continue;
        s.lastClipText = text;
        s.lastClipLineEnds = lineEnds;
        const int history = h.tab - 1;
        if (history < 0 || history >= std::min(np.settings.numberOfSheets, MaxSheets))
            continue;
        // A piece of the history copied from the history sheet itself.
        if (history == np.currentSheet && view.boxFocused && view.windowShown && view.hideEnabled
            && np.current().text().contains(text))
            continue;

        if (h.sound)
            beeper.beep();
        TakenClip taken;
        const bool undoable = clipboard.mayWithdraw(offer.stamp);
        AddEntry(np, history, text, taken, undoable);
        if (undoable) {
            taken.stamp = offer.stamp;
            s.takenClips.push_back(std::move(taken));
        }
        r.added = true;
    }
    // What can no longer turn out secret needs no way back.
    std::erase_if(
        s.takenClips, [&](const TakenClip &t) { return !clipboard.mayWithdraw(t.stamp); });
    return r;
}

bool SettleCaptures(NotePad &np, Clipboard &clipboard)
{
    if (np.session.takenClips.empty())
        return false;
    bool changed = false;
    for (const QByteArray &stamp : clipboard.settle())
        changed = TakeBack(np, stamp) || changed;
    std::erase_if(
        np.session.takenClips, [&](const TakenClip &t) { return !clipboard.mayWithdraw(t.stamp); });
    return changed;
}

namespace
{
void TakeAsLast(Session &s, QString text)
{
    EndLinesInCrLf(text, s.lastClipLineEnds);
    s.lastClipText = std::move(text);
}
} // namespace

void NoteClipboardAtStart(NotePad &np, Clipboard &clipboard)
{
    np.session.lastClipStamp = clipboard.offerStamp();
    // A clipboard that must be read to see is read now; one that tells of
    // its changes, only for a history.
    if (np.session.lastClipStamp.isEmpty() && !clipboard.reportsChanges())
        TakeAsLast(np.session, clipboard.text());
}

void ReadClipboardAtStart(NotePad &np, Clipboard &clipboard)
{
    if (np.clipHistory.tab == 0)
        return;
    if (!np.session.lastClipStamp.isEmpty())
        clipboard.readPresent();
    else if (clipboard.reportsChanges())
        TakeAsLast(np.session, clipboard.text());
}

} // namespace brevix
