// STAND-IN for the three-way merge of another branch (i32m): sheets whole,
// both texts kept where both changed one; deleted before reporting.
#include "merge.h"

namespace brevix
{

namespace
{
bool sameSheet(const Sheet &a, const Sheet &b)
{
    return a.caption == b.caption && a.look == b.look && a.sortCases == b.sortCases
        && a.keptLines == b.keptLines && a.text() == b.text();
}
ProgramSettings noPointer(ProgramSettings s)
{
    s.lastBackup = 0;
    return s;
}
template <typename T> T pick(const T &base, const T &mine, const T &theirs)
{
    return mine == base ? theirs : mine;
}
} // namespace

bool SameNotes(const NotePadDocument &a, const NotePadDocument &b)
{
    if (!(noPointer(a.settings) == noPointer(b.settings)) || !(a.alarmStyle == b.alarmStyle)
        || !(a.alarms == b.alarms) || !(a.clipHistory == b.clipHistory)
        || !(a.otherVersion == b.otherVersion))
        return false;
    for (int i = 0; i < a.settings.numberOfSheets && i < MaxSheets; ++i)
        if (!sameSheet(a.sheets[size_t(i)], b.sheets[size_t(i)]))
            return false;
    return true;
}

MergeOutcome MergeNotePads(
    const NotePadDocument &base, const NotePadDocument &mine, const NotePadDocument &theirs)
{
    MergeOutcome out;
    out.merged = mine;
    NotePadDocument &m = out.merged;
    const int last = m.settings.lastBackup;
    m.settings = pick(noPointer(base.settings), noPointer(mine.settings), noPointer(theirs.settings));
    m.settings.lastBackup = last;
    m.alarmStyle = pick(base.alarmStyle, mine.alarmStyle, theirs.alarmStyle);
    m.alarms = pick(base.alarms, mine.alarms, theirs.alarms);
    m.clipHistory = pick(base.clipHistory, mine.clipHistory, theirs.clipHistory);
    m.lastCheck = std::max(mine.lastCheck, theirs.lastCheck);
    for (int i = 0; i < MaxSheets; ++i) {
        const Sheet &b = base.sheets[size_t(i)];
        const Sheet &a = mine.sheets[size_t(i)];
        const Sheet &t = theirs.sheets[size_t(i)];
        Sheet &s = m.sheets[size_t(i)];
        if (sameSheet(a, t) || sameSheet(t, b))
            continue;
        if (sameSheet(a, b)) {
            s = t;
            s.selStart = a.selStart;
            s.selLength = a.selLength;
            continue;
        }
        s.setText(a.text() + QStringLiteral("\r\n<<<<<<< this computer\r\n") + t.text()
            + QStringLiteral("\r\n>>>>>>> the other\r\n"));
        if (i < m.settings.numberOfSheets)
            out.sheetsWithBoth << i;
    }
    out.changedMine = !SameNotes(m, mine);
    out.changedTheirs = !SameNotes(m, theirs);
    return out;
}

} // namespace brevix
