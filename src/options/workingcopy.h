#pragma once

#include "notepad/notepad.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace brevix
{

// The caption and look of one sheet slot while the options dialog edits it.
struct SheetSlot {
    QString caption = Sheet {}.caption;
    bool sortCases = false;
    SheetLook look;
    bool operator==(const SheetSlot &) const = default;
};

// What the options dialog changes until OK: every slot's caption and look,
// and the tabs font.
struct OptionsCopy {
    std::array<SheetSlot, MaxSheets> sheets;
    TabsFont tabsFont;
};

// The copies as the dialog opens: the sheets in use as they are; every other
// slot captioned "-" with the current sheet's look, so that a sheet added in
// the dialog looks like it. Those slots' selections go back to the start.
OptionsCopy TakeOptionsCopy(NotePad &notePad);

// A check box of the common look: off, on, or grey where the sheets differ.
enum class Common { Off = 0, On = 1, Mixed = 2 };

// The look the selected slots share. Each font and colour value that they do
// not all share, or all of them when none is selected, is the focused slot's.
struct CommonLook {
    Common scrollBarX = Common::Mixed;
    Common sortCases = Common::Mixed;
    SheetLook look; // its scroll bar is the focused slot's; the check box shows scrollBarX
};
CommonLook CommonLookOf(const OptionsCopy &copy, const QList<int> &selected, int focused);

// The look a font dialog gives: face, size, effects and colour.
struct FontChoice {
    QString name;
    double size = 9;
    FontEffects effects;
    Colour colour = SystemWindowText;
    bool operator==(const FontChoice &) const = default;
};

// A line of the sheet list and of the two sheet combo boxes: "03)  Memo".
QString SheetListLine(int number, const QString &caption);
// The line with its first five characters kept and the caption after them.
QString RenamedLine(const QString &line, const QString &caption);
QString TwoDigits(int n);

inline const QString HistoryOffLine = QStringLiteral("       [Disabled]");
inline const QString LatestTabLine = QStringLiteral("       [The Latest Tab]");
// The choices of the tray icon's rebuild, one per minute from 0 to 60.
QStringList RebuildTrayIconLines();

// The caption of the options dialog's messages.
inline const QString OptionsWarningCaption = QStringLiteral("Brevix - Warning!");
// "The 5-th Tab (Memo) Is NOT Empty." and its question; number is 1-based.
QString SheetNotEmptyQuestion(int number, const QString &caption);
inline const QString HistoryDisabledMessage
    = QStringLiteral("This Will Disable the ClipBoard History.");
inline const QString StartingTabResetMessage = QStringLiteral("This Will Reset the Starting Tab.");

// A rename answer as the caption it gives: cut to 64 characters (tooLong
// tells to beep); nothing for an empty or cancelled answer.
std::optional<QString> CaptionFromAnswer(const std::optional<QString> &answer, bool *tooLong);

// txtMax on losing the focus: a value below 0 or above 65535 is put in range
// with a beep, then only its whole-number part stays, in plain digits.
struct MaxLengthText {
    QString text;
    bool beep = false;
};
MaxLengthText CorrectMaxLength(const QString &typed);

// The separator as stored from the text of its box: each break (CR LF, a
// lone CR or LF) becomes CR LF, characters without a single-byte code are dropped,
// and it is cut to MaxSeparatorLength. dropped tells whether anything went.
QString SeparatorFromBox(const QString &boxText, bool *dropped = nullptr);
QString SeparatorToBox(const QString &separator);

// The settings the dialog's controls hold when OK is pressed, in the
// NotePad's own records: the dialog starts from the NotePad's values, and a
// choice made without a dialog holds the NotePad's defaults.
struct OptionsChoice {
    ProgramSettings settings;
    ClipHistory history;
};

// OK's changes to the NotePad: number of sheets and captions (the current
// sheet kept among them), the looks of the sheets in use, the program
// settings, the tabs font and the clipboard history, each brought into its
// range (the backup ring's newest slot inside a smaller ring). Always on top
// is left to the windows' command and the newest backup slot to the ring.
// True when the number of sheets changed, so that the tab strip is built anew.
bool ApplyOptions(NotePad &notePad, const OptionsCopy &copy, const OptionsChoice &choice);

} // namespace brevix
