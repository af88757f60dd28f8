#pragma once

#include "notepad/notepad.h"

#include <QString>

namespace brevix
{

// The repeat dialog opened from the alarm editor for the selected alarms.
struct EditorRepeat {
    // Every alarm names one moment: year, month, hour and minute given, and a
    // day of the month or an ordered weekday. Alarms that fail are refused
    // later by the editor's OK; the dialog opens all the same after the warning.
    bool exactTime = true;
    // Some alarm has no day of the month: it can only move by whole months.
    bool monthsOnly = false;
    // txtDelay: the common repeat count as a plain number, "****" when they differ.
    QString countText;
    // cboDelay: the common repeat unit (0 "(Never)" .. 6), -1 when they differ.
    int unit = 0;
};
EditorRepeat EditorRepeatFor(const AlarmList &selected);

inline const QString ExactTimeWarning
    = QStringLiteral("This Feature REQUIRES an Exact Starting Time.");
inline const QString DifferingCounts = QStringLiteral("****");

// The dialog's OK on one alarm: the count unless it is "****", the unit and
// the repeat mark when one is chosen (unit >= 0). True when the alarm changed.
bool ApplyEditorRepeat(Alarm &alarm, const QString &countText, int unit);

} // namespace brevix
