#pragma once

#include <QString>

namespace brevix
{

// "1-st", "2-nd", "3-rd", "4-th", "11-th" .. "13-th", "21-st", "111-st".
QString Ordinal(int n);

} // namespace brevix
