#pragma once

#include "platform/screen.h"
#include "widgets/centring.h"
#include "widgets/dialogunits.h"

#include <memory>

namespace brevix
{

// A fixed-size window made for the screen's available area: made as the
// desktop's font makes it and, when it comes out larger than the area, made
// again smaller (ShrinkAsNamed in its constructor), its buttons on the screen
// however large the font and the scale. A window made smaller comes out about
// as much smaller: a few tries at most. The arguments go to every making.
template <typename Window, typename... Arguments>
std::unique_ptr<Window> MadeToFit(const Screen &screen, Arguments &...arguments)
{
    auto window = std::make_unique<Window>(arguments...);
    const QSize room = screen.availablePixels().size();
    for (int tries = 0; tries < 4; ++tries) {
        const double fit = FitFactor(ExpectedOuterSize(*window), room);
        if (fit >= 1.0)
            break;
        // A little more than measured: fonts do not shrink in proportion to the pixel.
        ShrinkNamed(window->objectName(), fit * 0.98);
        window.reset();
        window = std::make_unique<Window>(arguments...);
    }
    return window;
}

} // namespace brevix
