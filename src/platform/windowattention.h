#pragma once

class QWidget;
class QWindow;

namespace brevix
{

// Draws the user to window without taking the keyboard from the program
// they are typing in: on X the urgency hint and the window manager's
// demands-attention state, which task bars and window lists show.
void AskForAttention(QWindow &window);
// The user has come to window, or it has gone: the urgency ends.
void EndAttention(QWindow &window);
// Shows window (a minimised one restored) and raises it, without taking
// the keyboard from the program the user types in.
void ShowLeavingKeyboard(QWidget &window);
// The desktop says that no window on the screen has the keyboard (on X,
// that _NET_ACTIVE_WINDOW is none, or a window no longer shown). False
// wherever it cannot be told.
bool NoWindowActive();
// The desktop has given window the keyboard.
bool HasKeyboard(QWindow &window);

} // namespace brevix
