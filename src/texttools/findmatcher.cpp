#include "findmatcher.h"

#include "notepad/notepad.h"

#include <cstdint>
#include <cstring>

namespace brevix::findmatch
{

void FoldInto(QStringView text, QString &out)
{
    out.resize(text.size());
    const char16_t *in = text.utf16();
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    const qsizetype n = text.size();
    constexpr qsizetype Block = 64;
    qsizetype i = 0;
    // Runs of plain ASCII, the common case, in a loop the compiler can widen.
    for (; i + Block <= n; i += Block) {
        char16_t seen = 0;
        for (qsizetype j = 0; j < Block; ++j)
            seen |= in[i + j];
        if (seen < 0x80) {
            // Four characters per word: every lane is below 0x80, so the
            // sums never carry into the next lane.
            constexpr std::uint64_t Lanes = 0x0001000100010001ull;
            for (qsizetype j = 0; j < Block; j += 4) {
                std::uint64_t w;
                std::memcpy(&w, in + i + j, sizeof w);
                const std::uint64_t atLeastA = w + Lanes * (0x80 - 'a');
                const std::uint64_t pastZ = w + Lanes * (0x80 - 'z' - 1);
                const std::uint64_t lower = atLeastA & ~pastZ & (Lanes * 0x80);
                w -= lower >> 2;
                std::memcpy(o + i + j, &w, sizeof w);
            }
        } else {
            for (qsizetype j = 0; j < Block; ++j)
                o[i + j] = FoldChar(QChar(in[i + j])).unicode();
        }
    }
    for (; i < n; ++i)
        o[i] = FoldChar(QChar(in[i])).unicode();
}

int SheetsInUse(const NotePad &np)
{
    return std::clamp(np.settings.numberOfSheets, 1, MaxSheets);
}

} // namespace brevix::findmatch
