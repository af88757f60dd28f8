// Typed numbers from the sheets: the column reader and the leading number of
// a print list must take any text without fault.
#include "texttools/printlayout.h"
#include "texttools/summation.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString cell = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QString> r = brevix::CellNumberText(cell);
    if (r) {
        // Only a sign, digits and one point, with a digit among them.
        bool digit = false;
        int points = 0;
        for (qsizetype i = 0; i < r->size(); ++i) {
            const QChar c = r->at(i);
            if (c.isDigit() && c.unicode() < 0x80)
                digit = true;
            else if (c == QLatin1Char('.'))
                ++points;
            else if (!((c == QLatin1Char('+') || c == QLatin1Char('-')) && i == 0))
                std::abort();
        }
        if (!digit || points > 1)
            std::abort();
        const std::optional<double> v = brevix::CellNumberValue(cell);
        if (v && !std::isfinite(*v))
            std::abort();
        if (v) {
            const int d = brevix::PatternDigits(*v);
            const QString shown
                = brevix::PaddedNumberText(brevix::FormatInPattern(*v, d), v < 0 ? -1 : 1);
            if (shown.isEmpty())
                std::abort();
        }
    }
    const double lead = brevix::LeadingNumber(cell);
    if (!std::isfinite(lead))
        std::abort();
    brevix::TabsListSheets(cell, { QStringLiteral("Memo"), QStringLiteral("2") });
    return 0;
}
