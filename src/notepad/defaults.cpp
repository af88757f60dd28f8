#include "defaults.h"

#include <algorithm>

namespace brevix
{

void ApplyDefaultSettings(NotePadDocument &doc, bool clearAll, std::int64_t presentKey)
{
    // Each default is the initial value of its field.
    const ProgramSettings kept = doc.settings;
    ProgramSettings &s = doc.settings;
    s = ProgramSettings {};
    if (clearAll) {
        // A new NotePad: nothing of another version's file is left to keep.
        doc.otherVersion = {};
        doc.currentSheet = 0;
        doc.lastCheck = presentKey - 1;
        for (AlarmList &column : doc.alarms.columns)
            column.clear();
        for (int i = 0; i < MaxSheets; ++i) {
            Sheet &sheet = doc.sheets[size_t(i)];
            if (i < s.numberOfSheets)
                sheet.caption = Sheet {}.caption;
            sheet.setText({});
            sheet.keptLines.clear();
        }
    } else {
        s.numberOfSheets = kept.numberOfSheets;
    }
    s.lastBackup = std::min(kept.lastBackup, s.numberOfBackups - 1);
    doc.alarmStyle = AlarmStyle {};
    doc.clipHistory = ClipHistory {};
    // Captions and texts stay: only the look, the sort rule and the caret.
    const Sheet fresh;
    for (Sheet &sheet : doc.sheets) {
        sheet.look = fresh.look;
        sheet.sortCases = fresh.sortCases;
        sheet.selStart = fresh.selStart;
        sheet.selLength = fresh.selLength;
    }
    const WindowPlaces places;
    doc.places.findOptions = places.findOptions;
    doc.places.printDivide = places.printDivide;
}

} // namespace brevix
