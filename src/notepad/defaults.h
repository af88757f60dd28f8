#pragma once

#include "notepad.h"

#include <cstdint>

namespace brevix
{

// The default settings of the stored NotePad: the program settings (the
// number of sheets and the newest backup slot kept, the slot lowered into the
// default ring), the alarms' look, the clipboard history off, every sheet's
// default look, and the find and print options. With clearAll also seven
// sheets captioned "-", every text emptied, no alarms, no lines kept from a
// file of another version, the first sheet current, and the alarms checked
// from the minute before presentKey.
// The window places depend on the screen and are left to the caller.
void ApplyDefaultSettings(NotePadDocument &document, bool clearAll, std::int64_t presentKey);

} // namespace brevix
