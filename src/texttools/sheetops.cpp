#include "sheetops.h"

#include <utility>

#include "notepad/notepad.h"
#include "platform/shell.h"

namespace brevix
{

namespace
{

void FollowSheets(int &value, int c, int m)
{
    if (value == c)
        value = m;
    else if (value == m)
        value = c;
}

} // namespace

bool ShiftSheet(NotePadDocument &np, int d, Beeper &beeper)
{
    const int c = np.currentSheet;
    const int n = np.settings.numberOfSheets;
    if ((d != 1 && d != -1) || (d == 1 && c >= n - 1) || (d == -1 && c <= 0)) {
        beeper.beep();
        return false;
    }
    const int m = c + d;
    Sheet &a = np.sheets[static_cast<size_t>(c)];
    Sheet &b = np.sheets[static_cast<size_t>(m)];
    std::swap(a, b); // every field of the sheet travels with it

    // The caption an alarm shows belongs to the same sheet before and after.
    for (AlarmList &column : np.alarms.columns) {
        for (Alarm &alarm : column) {
            int sheet = alarm.sheet();
            FollowSheets(sheet, c + 1, m + 1);
            if (sheet != alarm.sheet())
                alarm.setSheet(sheet);
        }
    }
    // 0 never matches: c + 1 and m + 1 are both at least 1.
    FollowSheets(np.settings.startingTab, c + 1, m + 1);
    FollowSheets(np.clipHistory.tab, c + 1, m + 1);

    np.currentSheet = m;
    return true;
}

} // namespace brevix
