// The help file's reader, on any bytes, and the rendering of every topic it
// finds, as the help viewer shows them. Every topic has an id and a title.
#include "help/helpviewer.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

using namespace brevix;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const HelpTopic &t : ParseHelpTopics(html)) {
        if (t.id.isEmpty() || t.title.isEmpty() || !html.contains(t.html))
            std::abort();
        QTextDocument page;
        page.setHtml(t.html);
        (void)page.toPlainText();
    }
    return 0;
}
