/*
 * Keeps Qt's messages back while the display is being opened, so that a failure ends in one
 * readable line. DisplayOpening installs HoldOrEnd for its lifetime; messages collect in g_held
 * and its destructor hands them to the earlier handler. The state is global because a Qt message
 * handler is a plain function, so only one DisplayOpening may live at a time.
 */
#include "displaycheck.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace brevix
{

namespace
{
struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};

QtMessageHandler g_previous = nullptr;
QString g_program;
QList<HeldMessage> g_held;

// The variables that name the display, as they are set.
QString NamedDisplays()
{
    QStringList named;
    for (const char *name : { "WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM" })
        if (qEnvironmentVariableIsSet(name))
            named << QLatin1String(name) + u'=' + qEnvironmentVariable(name);
    return named.join(QStringLiteral(", "));
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        g_held.append({ type, QLatin1String(context.category), message });
        return;
    }
    const QString line = g_program + QStringLiteral(": the display (") + NamedDisplays()
        + QStringLiteral(") cannot be opened; run it in a desktop session.\n");
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // Qt would abort after a fatal message; _Exit ends with status 1 instead and runs no
    // destructors or exit handlers.
    std::_Exit(1);
}
} // namespace

bool DisplayNamed()
{
    // QT_QPA_PLATFORM counts even when empty, the other two only with a value.
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString NoDisplayLine(const QString &program, const QString &what)
{
    return program + QStringLiteral(": there is no display to show ") + what
        + QStringLiteral(" on (neither DISPLAY nor WAYLAND_DISPLAY is set); run it in a desktop "
                         "session. ")
        + program + QStringLiteral(" --help tells more.\n");
}

DisplayOpening::DisplayOpening(const QString &program)
{
    g_program = program;
    g_held.clear();
    g_previous = qInstallMessageHandler(HoldOrEnd);
}

DisplayOpening::~DisplayOpening()
{
    // Restored first, or the messages replayed below would be held again.
    qInstallMessageHandler(g_previous);
    const QList<HeldMessage> held = std::exchange(g_held, {});
    for (const HeldMessage &m : held) {
        // The context keeps only a pointer, so category must outlive it.
        const QByteArray category = m.category.toUtf8();
        const QMessageLogContext context(
            nullptr, 0, nullptr, category.isEmpty() ? "default" : category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

} // namespace brevix
