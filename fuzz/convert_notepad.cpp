// The converter's reader of the old notepad, on any bytes; the first byte
// picks the old version. Whatever it accepts must become a NotePad file that
// Brevix loads with the same texts and alarms, as the writer keeps them (a
// line break in a caption or font name becomes a space, and so does one of
// an alarm line that holds a CR LF pair).
#include "convert/converter.h"
#include "notepad/notepadfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace brevix;
    if (size < 1)
        return 0;
    static const int versions[] = { -1, 125, 199, 242, 243, 310 };
    convert::Conversion c;
    c.version = versions[data[0] % 6];
    const QByteArrayView file(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (!convert::ReadOldNotePad(c, file, 98621234))
        return 0;
    convert::FinishConversion(c);
    NotePad loaded;
    if (!ReadNotePad(loaded, convert::ConvertedFile(c, QStringLiteral("/fuzz"))).ok)
        std::abort();
    AlarmTable alarms = c.np.alarms;
    for (AlarmList &column : alarms.columns)
        for (Alarm &alarm : column)
            if (alarm.line().contains(QLatin1StringView("\r\n")))
                alarm = Alarm::fromLine(OneLineValue(alarm.line(), {}));
    if (loaded.alarms != alarms || loaded.clipHistory != c.np.clipHistory
        || loaded.currentSheet != c.np.currentSheet
        || loaded.settings.startingTab != c.np.settings.startingTab)
        std::abort();
    for (int i = 0; i < c.np.settings.numberOfSheets; ++i) {
        Sheet expected = c.np.sheets[size_t(i)];
        expected.caption = OneLineValue(expected.caption, QStringLiteral("-"));
        expected.look.fontName
            = OneLineValue(expected.look.fontName, QStringLiteral("Courier New"));
        if (loaded.sheets[size_t(i)] != expected)
            std::abort();
    }
    return 0;
}
