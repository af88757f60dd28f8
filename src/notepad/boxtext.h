#pragma once

#include <QString>

#include <cstdint>

namespace brevix
{

// A sheet box holds its lines with a single line-feed break, the stored text
// with CR LF; offsets count characters of the stored text.

// Stored text -> box text: every CR LF, lone CR or lone LF is one break.
QString ToBoxText(const QString &stored);
// Box text -> stored text: each break becomes CR LF.
QString FromBoxText(const QString &box);

// Every line break of `stored` is a CR LF pair (no lone CR or LF).
bool HasCrLfBreaksOnly(const QString &stored);

// Offset in the box for an offset in the stored text (a position between the
// CR and the LF of a pair counts as before the pair).
int BoxOffset(const QString &stored, std::int64_t storedOffset);
// Offset in the stored text for an offset in the box text.
std::int32_t StoredOffset(const QString &box, int boxOffset);
// The same for a box that shows `stored` as it was given, lone CR and LF
// included: the inverse of BoxOffset.
std::int32_t StoredOffsetIn(const QString &stored, int boxOffset);

} // namespace brevix
