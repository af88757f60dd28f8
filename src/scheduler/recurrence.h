#pragma once

#include "notepad/alarm.h"

#include <QDateTime>

#include <cstdint>

namespace brevix
{

class Prompter;

enum class AdvanceResult {
    NoRepeat, // RepeatCount 0 or no repeat unit: nothing done, nothing said
    Moved, // the alarm now stands for its next occurrence
    Failed // warned "The Current Alarm Can NOT Be Repeated."; alarm as it was
};

// Moves an alarm forward by its repeat count and unit. now is the present
// minute the moved alarm must lie after.
AdvanceResult AdvanceByRepeat(Alarm &alarm, const QDateTime &now, Prompter &prompter);

// True when the latest minute the alarm can stand for is not after now.
bool LastMinutePassed(const Alarm &alarm, const QDateTime &now);

// The present moment as YYYYMMDDhhmm (24-hour clock).
std::int64_t NowValue(const QDateTime &now);

} // namespace brevix
