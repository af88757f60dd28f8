#pragma once

#include "notepad/notepad.h"
#include "options/workingcopy.h"

#include <QString>

#include <optional>

class QWidget;

namespace brevix
{

// The platform's colour and font dialogs; nothing when cancelled.
class LookDialogs
{
public:
    virtual ~LookDialogs() = default;
    virtual std::optional<Colour> chooseColour(QWidget *parent, Colour start, const QString &title)
        = 0;
    virtual std::optional<FontChoice> chooseFont(
        QWidget *parent, const FontChoice &start, const QString &title)
        = 0;
};

// Qt's colour dialog with its custom colours, and Qt's font dialog with a
// colour choice among the effects and sizes of 1 to 256 points.
class QtLookDialogs : public LookDialogs
{
public:
    std::optional<Colour> chooseColour(
        QWidget *parent, Colour start, const QString &title) override;
    std::optional<FontChoice> chooseFont(
        QWidget *parent, const FontChoice &start, const QString &title) override;
};

} // namespace brevix
