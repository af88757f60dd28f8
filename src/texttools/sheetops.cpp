#include "sheetops.h"

#include <utility>

#include "notepad/notepad.h"
#include "platform/shell.h"
#include "scheduler/alarmline.h"

namespace brevix
{

namespace
{

// Sheet references sit at positions 47 and 48 of an alarm line.
constexpr int ShowPos = 47;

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

    for (QStringList &column : np.alarms.columns) {
        for (QString &line : column) {
            if (line.size() < ShowPos + 1)
                continue;
            const int s = alarmline::FieldValue(line, ShowPos, 2);
            int to = 0;
            if (s == c + 1)
                to = m + 1;
            else if (s == m + 1)
                to = c + 1;
            if (to > 0)
                line.replace(ShowPos - 1, 2, QStringLiteral("%1").arg(to, 2, 10, QLatin1Char('0')));
        }
    }
    // 0 never matches: c + 1 and m + 1 are both at least 1.
    FollowSheets(np.settings.startingTab, c + 1, m + 1);
    FollowSheets(np.clipHistory.tab, c + 1, m + 1);

    np.currentSheet = m;
    return true;
}

} // namespace brevix
