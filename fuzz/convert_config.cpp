// The converter's reader of the old configuration, on any bytes. Whatever it
// accepts must become a NotePad file that Brevix loads, with the values as the
// writer keeps them (a line break in a one-line value becomes a space).
#include "convert/converter.h"
#include "notepad/notepadfile.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace brevix;
    convert::Conversion c;
    if (!convert::ReadOldConfig(
            c, QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    convert::FinishConversion(c);
    NotePad loaded;
    if (!ReadNotePad(loaded, convert::ConvertedFile(c, QStringLiteral("/fuzz"))).ok)
        std::abort();
    if (loaded.sheets[0].look.fontName
            != OneLineValue(c.look.fontName, QStringLiteral("Courier New"))
        || std::abs(loaded.sheets[0].look.fontSize - c.look.fontSize) > 0.0006f
        || loaded.settings.closeHides != c.np.settings.closeHides
        || loaded.places.findOptions != c.np.places.findOptions)
        std::abort();
    return 0;
}
