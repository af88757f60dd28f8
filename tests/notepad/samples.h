/*
 * Builds sample data for the notepad tests: an alarm line whose length fields agree with its
 * tails, and a NotePad filled with unusual values. The second uses the first for its alarms, so
 * their file and message texts can be found again by the stored lengths. Accents, symbols and odd
 * spacing are there so that a loss in writing or reading shows up in a comparison.
 */
#pragma once

#include "notepad/notepad.h"

namespace brevix::test
{

// An alarm line of the stored width with the given tails.
inline QString alarmLine(const QString &head, const QString &startFile, const QString &message)
{
    // The head is padded or cut to exactly 81 characters, so the tails start at index 81. The two
    // lengths go in at indexes 70 and 73 as three digits: "/bin/true" gives 009. A tail longer
    // than 999 would widen its field and shift what follows, so callers must stay below that.
    QString l = head.leftJustified(81, u' ', true);
    l.replace(70, 3, QString::number(startFile.size()).rightJustified(3, u'0'));
    l.replace(73, 3, QString::number(message.size()).rightJustified(3, u'0'));
    return l + startFile + message;
}

// A NotePad that sets every field away from its default.
inline NotePad richNotePad()
{
    NotePad np;
    ProgramSettings &s = np.settings;
    s.alwaysOnTop = true;
    s.closeHides = false;
    s.confirmExit = false;
    s.lastBackup = 3;
    s.numberOfBackups = 9;
    s.numberOfSheets = 3;
    s.rebuildTrayIcon = 15;
    s.startingTab = 2;
    s.tabsFont = { QStringLiteral("Liberation Serif"), 8.25, { false, true, true, false } };
    s.toolBarBottom = false;
    s.buttonPicture = false;
    s.buttonText = true;
    np.alarmStyle = { QStringLiteral("Liberation Mono"), 10.5, 0x00112233, SystemWindowText,
        { true, false, false, true } };
    np.lastCheck = 100289070;
    np.alarms.ordinary() << Alarm::fromLine(alarmLine(QStringLiteral(" ON  2024 06-Jun.  "),
        QStringLiteral("/bin/true"), QStringLiteral("Ring ring")));
    np.alarms.ordinary() << Alarm::fromLine(
        alarmLine(QStringLiteral("OFF  ALL "), QString(), QStringLiteral("é ✓")));
    np.alarms.delayed() << Alarm::fromLine(
        alarmLine(QStringLiteral("Delayed 2025"), QString(), QString()));
    np.clipHistory = { 2, true, true, 5000, QStringLiteral("\r\n== é €\r\n"), false };
    np.sheets[0].caption = QStringLiteral("Notes é");
    np.sheets[0].setText(
        QStringLiteral("line one\r\nline two with trailing   \r\n_____EndOfTab00\r\n"));
    np.sheets[0].look.backColor = static_cast<Colour>(0x80000018u);
    np.sheets[0].look.fontColor = 0x00FF0000;
    np.sheets[0].look.effects = { true, true, true, true };
    np.sheets[0].look.fontName = QStringLiteral("Liberation Sans");
    np.sheets[0].look.fontSize = 8.25f;
    np.sheets[0].look.scrollBarX = 1;
    np.sheets[0].selStart = 12;
    np.sheets[0].selLength = 4;
    np.sheets[0].sortCases = true;
    np.sheets[1].caption = QString(64, u'x');
    // The clef takes two UTF-16 units and four bytes in UTF-8, so a length counted in the wrong
    // unit shows here. The empty line and the spaces at the end catch a reader that trims.
    np.sheets[1].setText(QStringLiteral("Città, naïve, € and a clef 𝄞 and ✓\r\n\r\n   "));
    np.sheets[2].caption = QStringLiteral("-");
    np.currentSheet = 1;
    // Places in pixels, from twips at 15 per pixel: some fall between two pixels.
    const auto px = [](double twips) { return twips / 15; };
    // For example, 8280 twips become 552 pixels, while 1 twip becomes about 0.067, which only
    // survives if places are kept as fractions.
    WindowPlaces &w = np.places;
    w = { px(6015), px(16575), px(420), px(8280), px(1), px(2), px(-300), px(4), px(5), px(6),
        { true, false, true, true }, px(7), px(8), false, px(9), px(10), px(11), px(12), px(13),
        px(14.5) };
    return np;
}

} // namespace brevix::test
