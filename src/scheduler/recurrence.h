#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace brevix
{

class Prompter;

enum class AdvanceResult {
    NoRepeat, // RepeatCount 0 or RepeatUnit "N": nothing done, nothing said
    Moved, // the line now stands for its next occurrence
    Failed // warned "The Current Alarm Can NOT Be Repeated."; line as it was
};

// Moves an alarm line forward by its RepeatCount and RepeatUnit. now is the
// present minute the moved line must lie after.
AdvanceResult AdvanceByRepeat(QString &line, const QDateTime &now, Prompter &prompter);

// True when the latest minute the line can stand for is not after now.
bool LastMinutePassed(const QString &line, const QDateTime &now);

// The present moment as YYYYMMDDhhmm (24-hour clock).
std::int64_t NowValue(const QDateTime &now);

} // namespace brevix
