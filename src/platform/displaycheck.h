#pragma once

#include <QString>

namespace brevix
{

// Whether the environment names a display for the windows (X11, Wayland) or a
// platform of its own for them (QT_QPA_PLATFORM).
bool DisplayNamed();

// The line a program that shows `what` ("its windows") says on standard error
// where no display is named.
QString NoDisplayLine(const QString &program, const QString &what);

// While it lives, a display that is named but cannot be opened ends the
// program with one line on standard error and status 1, where Qt would abort
// after several lines. Qt's other messages meanwhile are held back and given
// on once the display is open.
class DisplayOpening
{
public:
    explicit DisplayOpening(const QString &program);
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening &) = delete;
    DisplayOpening &operator=(const DisplayOpening &) = delete;
};

} // namespace brevix
