#include "capture.h"

#include "notepad/notepad.h"
#include "platform/clipboard.h"
#include "platform/shell.h"

namespace brevix
{

CaptureResult CaptureClipboard(
    NotePad &np, const Clipboard &clipboard, const CaptureView &view, Beeper &beeper)
{
    CaptureResult r;
    const ClipHistory &h = np.clipHistory;
    const QString text = clipboard.text();
    if (text.isEmpty() || text == np.lastClipText || h.tab == 0)
        return r;
    np.lastClipText = text;
    // A password manager's secret stays out of the sheet and out of the file.
    if (clipboard.isSecret())
        return r;
    const int history = h.tab - 1;
    if (history < 0 || history >= std::min(np.settings.numberOfSheets, MaxSheets))
        return r;
    const bool historyCurrent = history == np.currentSheet;
    // A piece of the history copied from the history sheet itself.
    if (historyCurrent && view.boxText.contains(text) && view.boxFocused && view.windowShown
        && view.hideEnabled)
        return r;

    np.current().text = view.boxText;
    if (h.sound)
        beeper.beep();

    Sheet &sheet = np.sheets[static_cast<size_t>(history)];
    QString s = sheet.text;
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
    sheet.text = s;
    sheet.selStart = static_cast<std::int32_t>(start);
    sheet.selLength = static_cast<std::int32_t>(length);

    r.added = true;
    if (historyCurrent) {
        r.showInBox = true;
        r.boxText = s;
        r.selStart = sheet.selStart;
        r.selLength = sheet.selLength;
    }
    np.modified = true;
    return r;
}

} // namespace brevix
