#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brevix
{

// The repeat dialog opened from the alarm editor for the selected lines.
struct EditorRepeat {
    // Every line names one moment: Year, Month, Hour and Minute given, and a
    // day of the month or an ordered weekday. Lines that fail are refused later
    // by the editor's OK; the dialog opens all the same after the warning.
    bool exactTime = true;
    // Some line has no day of the month: it can only move by whole months.
    bool monthsOnly = false;
    // txtDelay: the common RepeatCount as a plain number, "****" when they differ.
    QString countText;
    // cboDelay: the common RepeatUnit (0 "(Never)" .. 6), -1 when they differ.
    int unit = 0;
};
EditorRepeat EditorRepeatFor(const QStringList &selected);

inline const QString ExactTimeWarning
    = QStringLiteral("This Feature REQUIRES an Exact Starting Time.");
inline const QString DifferingCounts = QStringLiteral("****");

// The dialog's OK on one line: the count unless it is "****", the unit and
// RepeatMark when one is chosen (unit >= 0). True when the line changed.
bool ApplyEditorRepeat(QString &line, const QString &countText, int unit);

} // namespace brevix
