#pragma once

#include "mainwindow/commandstates.h"
#include "mainwindow/toolbarlayout.h"

#include <QtCore/qnamespace.h>

#include <span>

namespace brevix
{

class MainWindow;

// The menus the commands sit in, in the order of the menu bar, then the two
// pop-up menus; Keys: in no menu, reached by their keys alone.
enum class CommandMenu { File, Edit, Tools, Help, TabStrip, ToolBar, Keys };

// A command's keys: none (Qt::Key_unknown), one, or one more.
struct CommandKeys {
    constexpr CommandKeys(QKeyCombination key)
        : first(key)
    {
    }
    constexpr CommandKeys(Qt::Key key)
        : first(key)
    {
    }
    constexpr CommandKeys(QKeyCombination key, QKeyCombination other)
        : first(key)
        , second(other)
    {
    }
    QKeyCombination first;
    QKeyCombination second = Qt::Key_unknown;
};

// What a command runs; nothing for the Cancel items, which only close their menu.
using CommandHandler = void (*)(MainWindow &window);

// One command: where it sits, how it reads, its key and what it runs.
struct CommandRow {
    Command command;
    CommandMenu menu;
    const char *name; // the item's objectName, which tests find it by
    const char *caption; // as the user reads it, with its & key
    CommandKeys key;
    bool checkable;
    bool separatorBefore;
    CommandHandler handler;
};

// Every command, in the order of the enum and of the menus.
std::span<const CommandRow> CommandRows();
const CommandRow &CommandRowOf(Command command);

// One toolbar button: it runs its command's item and shows its state.
struct ButtonRow {
    const char *name;
    bool twoState;
    const char *caption;
    const char *tip;
    int picture; // in the picture list
    Command command;
};
const ButtonRow &ButtonRowOf(ToolButton button);
// What a press of the button runs.
CommandHandler ButtonHandler(ToolButton button);

// Every item and button of the window to the command it runs.
void ConnectCommands(MainWindow &window);

} // namespace brevix
