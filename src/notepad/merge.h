#pragma once

// STAND-IN for the three-way merge of another branch (i32m); deleted before
// this branch is reported. Only its interface counts here.
#include "notepad.h"

#include <QList>

namespace brevix
{

bool SameNotes(const NotePadDocument &a, const NotePadDocument &b);
struct MergeOutcome {
    NotePadDocument merged;
    QList<int> sheetsWithBoth;
    QList<int> sheetsMergedByLine;
    bool changedMine = false;
    bool changedTheirs = false;
};
MergeOutcome MergeNotePads(
    const NotePadDocument &base, const NotePadDocument &mine, const NotePadDocument &theirs);

} // namespace brevix
