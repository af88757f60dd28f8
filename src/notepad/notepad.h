#pragma once

#include "notepad/alarm.h"
#include "platform/fonteffects.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace brevix
{

// A colour in the stored convention: 0x00BBGGRR, or with the top bit set a
// system colour (0x80000000 + index).
using Colour = std::int32_t;
constexpr Colour SystemWindowBackground = static_cast<Colour>(0x80000005u);
constexpr Colour SystemWindowText = static_cast<Colour>(0x80000008u);

constexpr int MaxSheets = 64;
constexpr int MaxAlarmLines = 2001;
constexpr int MaxCaptionLength = 64;
constexpr int MaxSeparatorLength = 2001;

struct TabsFont {
    QString name = QStringLiteral("Times New Roman");
    double size = 12; // points, 1..256, three decimals kept
    FontEffects effects { true, false, false, false };
    bool operator==(const TabsFont &) const = default;
};

struct ProgramSettings {
    bool alwaysOnTop = false;
    bool closeHides = true;
    bool confirmExit = true;
    int lastBackup = 0; // 0..98, below numberOfBackups when that is above 0
    int numberOfBackups = 6; // 0..99
    int numberOfSheets = 7; // 1..64
    int rebuildTrayIcon = 0; // minutes, 0..60, 0 = never
    int startingTab = 0; // 0 = last current sheet, n = always the n-th tab
    TabsFont tabsFont;
    bool toolBarBottom = true;
    bool buttonPicture = true;
    bool buttonText = true;
    bool operator==(const ProgramSettings &) const = default;
};

// Look of the message text of the alarm editor and the alarm window.
struct AlarmStyle {
    QString fontName = QStringLiteral("Courier New");
    double fontSize = 9;
    Colour backColor = SystemWindowBackground;
    Colour fontColor = SystemWindowText;
    FontEffects effects;
    bool operator==(const AlarmStyle &) const = default;
};

using AlarmList = QList<Alarm>;

// Column 0: the user's alarms; column 1: the delayed repeats (each line begins
// with "Delayed"). Each holds at most MaxAlarmLines alarms, in order.
struct AlarmTable {
    std::array<AlarmList, 2> columns;
    AlarmList &ordinary() { return columns[0]; }
    AlarmList &delayed() { return columns[1]; }
    const AlarmList &ordinary() const { return columns[0]; }
    const AlarmList &delayed() const { return columns[1]; }
    bool operator==(const AlarmTable &) const = default;
};

inline QString DefaultSeparator()
{
    return QStringLiteral("\r\n-+----+---------+----+-\r\n");
}

struct ClipHistory {
    int tab = 0; // 1-based sheet that collects the history; 0 = off
    bool bottom = false;
    bool clear = false;
    int maxLength = 0; // 0..65535, 0 = no limit
    QString separator = DefaultSeparator();
    bool sound = true;
    bool operator==(const ClipHistory &) const = default;
};

// The same replacement made at many places one after another: `length`
// characters at each start became `with`, each start counted in the text as
// the replacements before it had left it.
struct Replacements {
    std::vector<qsizetype> starts;
    qsizetype length = 0;
    QString with;
};

// What shows a sheet's text on screen while the user edits it there (the
// main window's sheet box). The text lives in the box then; the sheet takes
// it back only when somebody reads it after an edit.
class SheetTextView
{
public:
    virtual ~SheetTextView() = default;
    // The text as shown, in the stored form.
    virtual QString shownText() const = 0;
    // The sheet's text was replaced: the view no longer holds it.
    virtual void textReplaced() = 0;
    // `length` characters of `before` at `start` became `with`; a change that
    // `continues` belongs to the edit before it (one undo for both).
    virtual void textEdited(const QString &before, qsizetype start, qsizetype length,
        const QString &with, bool continues)
        = 0;
    virtual void selectionSet(std::int32_t start, std::int32_t length) = 0;
    // `before` became `after` by `done`: true when the view shows it so, as
    // edits in their places; false lets the view go, as a replaced text does.
    virtual bool textReplacedAt(
        const QString &before, const Replacements &done, const QString &after)
    {
        Q_UNUSED(before)
        Q_UNUSED(done)
        Q_UNUSED(after)
        return false;
    }
};

// A sheet's text. One read from a file keeps the file's bytes (in a block
// the file's sheets share) and becomes a QString the first time it is read,
// so a large NotePad costs at start only the sheets somebody looks at.
// While a view shows it, an edit there only marks it stale, and a reading
// takes the view's text. Single-threaded, like the whole model.
class SheetText
{
public:
    SheetText() = default;
    // A copy holds the text, never the view.
    SheetText(const SheetText &other);
    SheetText &operator=(const SheetText &other);
    ~SheetText();
    const QString &get() const
    {
        if (m_stale)
            pull();
        if (m_encoded)
            decode();
        return m_text;
    }
    void set(QString text)
    {
        m_text = std::move(text);
        m_stale = false;
        release();
        dropView();
    }
    QString &edit()
    {
        get();
        dropView();
        return m_text;
    }
    // Changes a part in place; a view that shows the text shows the change
    // as an edit.
    void replace(qsizetype start, qsizetype length, const QString &with, bool continues = false);
    // The text became `text` by `done`; a view that shows it takes the
    // replacements as edits where it can, rather than the whole text.
    void setReplaced(QString text, const Replacements &done);
    // `byteCount` bytes at `bytes`, inside `block`, holding `units` UTF-16
    // code units, checked already: UTF-8, or Windows-1252 (a byte a character).
    void setEncoded(std::shared_ptr<const char> block, const char *bytes, qsizetype byteCount,
        qsizetype units, bool utf8);
    qsizetype size() const
    {
        if (m_stale)
            pull();
        return m_encoded ? m_units : m_text.size();
    }
    // The UTF-8 bytes of a text as it came from the file, while it has not
    // been decoded; a null view otherwise.
    QByteArrayView undecodedUtf8() const
    {
        return m_encoded && m_utf8 && !m_stale ? QByteArrayView(m_bytes, m_byteCount)
                                               : QByteArrayView();
    }
    bool operator==(const SheetText &other) const { return get() == other.get(); }

    // The view that shows the text from now on (it holds `get()` now).
    void attach(SheetTextView *view);
    // The view stops showing it; its last edits are taken first.
    void detach();
    // The view is gone with its edits (the program ends).
    void forgetView()
    {
        m_view = nullptr;
        m_stale = false;
    }
    SheetTextView *view() const { return m_view; }
    // The view's text changed.
    void markStale() { m_stale = m_view != nullptr; }
    // The text as last taken, without asking the view.
    const QString &lastTaken() const { return m_text; }
    void showSelection(std::int32_t start, std::int32_t length)
    {
        if (m_view)
            m_view->selectionSet(start, length);
    }

private:
    void decode() const;
    void release() const;
    void pull() const;
    void dropView();

    mutable QString m_text;
    mutable bool m_encoded = false; // m_bytes holds the text, not decoded yet
    mutable std::shared_ptr<const char> m_block;
    const char *m_bytes = nullptr;
    qsizetype m_byteCount = 0;
    qsizetype m_units = 0;
    bool m_utf8 = true;
    SheetTextView *m_view = nullptr;
    mutable bool m_stale = false; // the view holds newer text than m_text
};

// How a sheet is shown: its font, colours and the box it is shown in.
struct SheetLook {
    QString fontName = QStringLiteral("Courier New");
    float fontSize = 9; // points, 1..256
    FontEffects effects;
    Colour backColor = SystemWindowBackground;
    Colour fontColor = SystemWindowText;
    int scrollBarX = 0; // 0: word-wrapping box, 1: box with both scroll bars
    bool operator==(const SheetLook &) const = default;
};

// A line of Brevix.ini that this version does not know, read from a file of
// another version. It belongs to the document: a save writes it back after
// the key it followed, so the version that wrote it finds it again.
struct KeptLine {
    QString after; // the key line it followed ("AlwaysOnTop="); empty: the block's start
    QString line;
    bool operator==(const KeptLine &) const = default;
};
using KeptLines = QList<KeptLine>;

struct Sheet {
    QString caption = QStringLiteral("-"); // 1..64 characters
    // The contents; lines end with CR LF.
    const QString &text() const { return m_text.get(); }
    void setText(QString text) { m_text.set(std::move(text)); }
    // The text after the replacements `done`, shown as edits where the sheet is shown.
    void setReplaced(QString text, const Replacements &done)
    {
        m_text.setReplaced(std::move(text), done);
    }
    QString &editText() { return m_text.edit(); } // to change it in place
    // Changes a part of the text, shown as an edit where the sheet is shown.
    void replaceText(qsizetype start, qsizetype length, const QString &with, bool continues = false)
    {
        m_text.replace(start, length, with, continues);
    }
    qsizetype textLength() const { return m_text.size(); } // without decoding it
    SheetText &storedText() { return m_text; }
    const SheetText &storedText() const { return m_text; }
    SheetLook look;
    // Sets the selection, shown where the sheet is shown.
    void select(std::int32_t start, std::int32_t length)
    {
        selStart = start;
        selLength = length;
        m_text.showSelection(start, length);
    }
    // Kept up to date by the view while the sheet is shown.
    std::int32_t selStart = 0;
    std::int32_t selLength = 0;
    bool sortCases = false;
    KeptLines keptLines; // of its block, from a file of another version
    bool operator==(const Sheet &) const = default;

private:
    SheetText m_text;
};

// Places in pixels of the screen (the file holds twips: TwipScale converts);
// dialogs keep Left/Top, the main window its size too. A place read from the
// file may fall between two pixels: it stays as read until its window moves
// (FollowWindow), so an unmoved window writes back what was read.
struct WindowPlaces {
    double brevixHeight = 0, brevixLeft = 0, brevixTop = 0, brevixWidth = 0;
    double aboutLeft = 0, aboutTop = 0;
    double alarmLeft = 0, alarmTop = 0;
    double findLeft = 0, findTop = 0;
    // chkDifferenze (match case), chkDirezione (backward), chkDove (all sheets), chkParola (whole
    // word)
    std::array<bool, 4> findOptions { false, false, true, false };
    double optionsLeft = 0, optionsTop = 0;
    bool printDivide = true; // optDivide "1 Tab/Page." chosen; false: optContinuo
    double printLeft = 0, printTop = 0;
    double restoreLeft = 0, restoreTop = 0;
    double statisticsLeft = 0, statisticsTop = 0;
    bool operator==(const WindowPlaces &) const = default;
};

// What Brevix.ini stores: the one document of the program. The current
// sheet belongs here, as the file keeps it through StartingTab.
struct NotePadDocument {
    ProgramSettings settings;
    AlarmStyle alarmStyle;
    std::int64_t lastCheck = 0; // MinuteKey in ten-thousandths
    AlarmTable alarms;
    ClipHistory clipHistory;
    std::array<Sheet, MaxSheets> sheets;
    WindowPlaces places;
    int currentSheet = 0;
    // The lines of a file of another version that this one does not know,
    // block by block (a sheet's are in its Sheet), and that file's version:
    // while some are kept, a save labels the file with it (see notepadfile.h).
    struct OtherVersion {
        QString version;
        KeptLines head, alarms, history, windows;
        KeptLines end; // what followed the window block, after an empty line
        bool operator==(const OtherVersion &) const = default;
    } otherVersion;

    Sheet &current() { return sheets[static_cast<size_t>(currentSheet)]; }
    const Sheet &current() const { return sheets[static_cast<size_t>(currentSheet)]; }
    bool operator==(const NotePadDocument &) const = default;
};

// A clipboard entry whose owner may still mark it as secret for a moment,
// with what taking it did to the history sheet, so that it can be taken
// back out exactly.
struct TakenClip {
    QByteArray stamp; // the offer it came from
    int sheet = 0;
    bool bottom = false;
    QString separator; // between it and the history before; empty for the first entry
    QString text; // the entry as it went in
    qsizetype historyLength = 0; // of the history before
    QString cut; // what the cut to the maximum length took off
    qsizetype lengthAfter = 0; // of the history after
    std::int32_t selStart = 0; // the sheet's selection before
    std::int32_t selLength = 0;
};

// What lives only while the program runs, never stored.
struct Session {
    QString appDir; // ends with the platform's separator
    // Unsaved changes; changed only through NotePadStore (markModified, a save).
    bool modified = false;
    // The last clipboard text taken; empty also where it is not known (a
    // secret one, one never read).
    QString lastClipText; // with its lines ending in CR LF
    QByteArray lastClipLineEnds; // how they ended on the clipboard (EndLinesInCrLf)
    // The clipboard's offer it came from, or the one on the clipboard at the
    // start: seen again, it is nothing new.
    QByteArray lastClipStamp;
    // Entries taken whose owners may still mark them secret, oldest first.
    std::vector<TakenClip> takenClips;
    bool saveSucceeded = true;
    bool trayIconShown = false;
    bool exitRequested = false;
    bool justLoaded = true;
    int trayMinuteCount = 0;
    std::int64_t lastTickKey = 0;
    QString findText; // txtTrova of the find dialog
    QString replaceText; // txtSostituisci of the find dialog
};

// The document with the session the windows share.
struct NotePad : NotePadDocument {
    Session session;
};

} // namespace brevix
