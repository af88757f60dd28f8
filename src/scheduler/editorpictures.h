#pragma once

#include <QIcon>

namespace brevix
{

// The pictures of the alarm editor's list commands, drawn on a 16 by 16 grid.
QIcon CommandPicture(char which);

} // namespace brevix
