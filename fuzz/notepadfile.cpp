// Feeds arbitrary bytes to the NotePad reader; a written NotePad must read
// back to the same bytes.
#include "notepad/notepadfile.h"

#include <cstdint>
#include <cstdlib>

using namespace brevix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    NotePad np;
    const ReadResult r
        = ReadNotePad(np, QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (r.ok) {
        const QByteArray written = SerializeNotePad(np, QStringLiteral("/fuzz"));
        NotePad again;
        if (!ReadNotePad(again, written).ok
            || SerializeNotePad(again, QStringLiteral("/fuzz")) != written)
            std::abort();
    }
    return 0;
}
