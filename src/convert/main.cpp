#include "convert/converter.h"
#include "platform/clock.h"
#include "platform/qtplatform.h"

#include <QApplication>

// The converter takes no command line and talks only in message boxes.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    brevix::QtPrompter prompter;
    brevix::SystemClock clock;
    brevix::QtScreen screen;
    brevix::convert::RunConverter(QCoreApplication::applicationDirPath(), prompter, clock, screen);
    return 0;
}
