// Typed text of the options dialog: the maximum length of the clipboard
// history and the separator box must take any text without fault.
#include "options/workingcopy.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString typed = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const brevix::MaxLengthText m = brevix::CorrectMaxLength(typed);
    bool ok = false;
    const int value = m.text.toInt(&ok);
    // Plain digits within range, and a correction that needs none the second time.
    if (!ok || value < 0 || value > 65535 || m.text != QString::number(value)
        || brevix::CorrectMaxLength(m.text).beep)
        std::abort();
    const QString separator = brevix::SeparatorFromBox(typed);
    if (separator.size() > brevix::MaxSeparatorLength
        || brevix::SeparatorFromBox(brevix::SeparatorToBox(separator)) != separator)
        std::abort();
    return 0;
}
