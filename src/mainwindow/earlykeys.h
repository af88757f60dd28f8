#pragma once

#include <QKeyEvent>

#include <memory>
#include <vector>

namespace brevix
{

class Menus;
class Sheets;
struct NotePad;

// A key that reaches the main window itself while the loaded sheet is not
// yet in its box (a large NotePad takes a while) would be lost, and Tab
// would move the focus away from the box to come. Typing and the keys that
// edit or move in the box wait here, and go into the box, in order, once
// the first activation has filled it.
class EarlyKeys
{
public:
    EarlyKeys(const NotePad &notePad, const Menus &menus, Sheets &sheets);

    // True when the key waits for the box.
    bool keep(const QKeyEvent &key);
    // The box holds its sheet: the keys kept go into it.
    void handOver();

private:
    const NotePad &m_np;
    const Menus &m_menus;
    Sheets &m_sheets;
    std::vector<std::unique_ptr<QKeyEvent>> m_keys;
};

} // namespace brevix
