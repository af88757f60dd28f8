#pragma once

#include "notepad.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>

namespace brevix
{

// Whether two documents hold the same notes: sheets in use (captions, texts, looks, sort cases),
// their number, the alarms of both lists, the alarm style, the history settings and the program
// settings. Not compared: LastCheck, the current sheet (StartingTab's 000-063 form), selections,
// window places, the header's folder. Two files equal in notes need no reload, no merge and no
// backup.
//
// Also not compared: LastBackup, which says where the ring stands, not what it keeps. The
// alarms are compared as lists of lines in any order (the program relies on no order). The lines
// a file of another version carried are compared, since a save writes them back.
bool SameNotes(const NotePadDocument &a, const NotePadDocument &b);

struct MergeOutcome {
    NotePadDocument merged;
    // Sheets (0-based indexes in `merged`) changed on both sides whose lines overlapped: both texts
    // are kept in the sheet between markers. The user is told once which.
    QList<int> sheetsWithBoth;
    // Sheets changed on both sides whose changes did not overlap: merged line by line.
    QList<int> sheetsMergedByLine;
    bool changedMine = false; // merged differs in notes from mine (something came from theirs)
    bool changedTheirs = false; // merged differs in notes from theirs (something came from mine)
    // Alarm lines, ordinary and delayed, that did not fit into a list of MaxAlarmLines: every line
    // of mine stays, and theirs' additions fill the list up to the limit. The version these came
    // from still holds them; the user is told.
    std::array<AlarmList, 2> alarmsLeftOut;
};

// base: the version both sides last had in common; mine: this Brevix's NotePad; theirs: the
// version found on disk (another computer's save, a sync engine's conflict copy).
//
// Sheets are matched between the versions by what they hold, so a sheet moved on one side
// meets the other side's edit of it; a sheet holding text is never dropped because the other
// side lowered the number of sheets. Alarm references, the starting tab and the history tab
// follow the merged order.
//
// Where no common version is known, a fresh NotePadDocument serves as base: whatever the two
// sides hold differently is then kept from both (texts between markers, alarms of both lists),
// and a setting both hold away from its default is mine's.
MergeOutcome MergeNotePads(
    const NotePadDocument &base, const NotePadDocument &mine, const NotePadDocument &theirs);

// The lines a merge puts around two texts it could not merge: both are kept, whole.
QString BothTextsMineMarker(); // before the text of this computer
QString BothTextsTheirsMarker(); // between it and the other version's text
QString BothTextsEndMarker(); // after the other version's text

// The three-way merge of one text, line by line (lines end with CR LF; a lone CR or LF belongs
// to its line). A change on one side is taken; changes of both sides on separate lines are both
// taken; where they meet, both versions of those lines stand between the markers above. A
// history text takes both sides' entries where each side only added text at the same place,
// and the shorter text where both only cut its oldest end.
struct TextMergeResult {
    QString text;
    bool both = false; // some lines stand between markers
};
TextMergeResult MergeTexts(
    const QString &base, const QString &mine, const QString &theirs, bool history = false);

} // namespace brevix
