/*
 * Ends the program by several routes that meet in endNow(). A window close passes through
 * closeRequested(), which may hide the window, ask, or refuse; the desktop and quitting routes go
 * straight to finalSteps(), which saves at most once. m_ending is tested on entry and again after
 * each question, because another route can end the program while a box is open.
 */
#include "shutdown.h"

#include "mainwindow/menus.h"
#include "mainwindow/sheets.h"
#include "mainwindow/trayicon.h"
#include "notepad/storage.h"
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QWidget>

namespace brevix
{

Shutdown::Shutdown(QWidget &window, NotePad &notePad, Prompter &prompter, Menus &menus,
    Sheets &sheets, TrayIcon &tray)
    : QObject(&window)
    , endProgram([] { QCoreApplication::exit(0); })
    , m_window(window)
    , m_np(notePad)
    , m_prompter(prompter)
    , m_menus(menus)
    , m_sheets(sheets)
    , m_tray(tray)
{
}

void Shutdown::endNow()
{
    // Set before the signal, so that a slot calling back in here finds the end under way.
    m_ending = true;
    emit ending();
    if (endProgram)
        endProgram();
}

void Shutdown::finalSteps(SaveAsking asking)
{
    if (m_finalDone)
        return;
    // Set before the save, so a second call arriving during it returns at once.
    m_finalDone = true;
    if (m_store) {
        setExitPressed(true);
        m_store->saveNotePad(asking);
    }
    endNow();
}

void Shutdown::setExitPressed(bool pressed)
{
    m_exitPressed = pressed;
    m_menus.refresh(CommandEvent::Refresh);
}

void Shutdown::exitCommand()
{
    setExitPressed(true);
    // Lets closeRequested() pass the closeHides setting, which would otherwise only hide the
    // window.
    m_np.session.exitRequested = true;
    m_closeReason = CloseReason::Program;
    m_window.close();
}

void Shutdown::endFromDesktop(CloseReason reason)
{
    Q_UNUSED(reason)
    if (m_ending)
        return;
    // Nobody answers a box now: a change from elsewhere is merged without
    // one, and a failure goes to the standard error.
    finalSteps(SaveAsking::Ending);
}

void Shutdown::saveForSession()
{
    if (m_ending || !m_store)
        return;
    // m_finalDone stays false, so the real end saves again, with any later edits.
    m_store->saveNotePad();
}

void Shutdown::quitting()
{
    // The event loop has ended already: save and tidy up, end nothing more.
    if (m_ending)
        return;
    // The loop is over, so endNow() then only emits ending().
    endProgram = nullptr;
    finalSteps();
}

bool Shutdown::closeRequested()
{
    // Read once and reset: after a refused exit, the next close counts as the user's again.
    const CloseReason reason = std::exchange(m_closeReason, CloseReason::User);
    if (m_ending)
        return true;
    if (reason == CloseReason::LogOff || reason == CloseReason::TaskManager) {
        finalSteps();
        return true;
    }
    m_menus.setIdle(false);
    if (m_np.settings.closeHides && !m_np.session.exitRequested) {
        m_menus.setIdle(true);
        if (m_tray.windowShown())
            m_tray.toggleWindow();
        return false;
    }
    setExitPressed(true);
    auto stay = [this] {
        m_menus.setIdle(true);
        setExitPressed(false);
        // Otherwise the next plain close would skip hiding and ask to exit.
        m_np.session.exitRequested = false;
        return false;
    };
    const QString program = QuotedProgramName();
    if (m_np.settings.confirmExit) {
        const Answer a = m_prompter.ask({ QStringLiteral("Exit from ") + program + QLatin1Char('?'),
            WarningCaption, MessageIcon::Question, MessageButtons::OkCancel, Answer::Cancel });
        // A signal ended the program while the question was up.
        if (m_ending)
            return true;
        if (a != Answer::Ok)
            return stay();
    }
    if (m_store) {
        m_store->saveNotePad();
        // An end that came during the save makes the question pointless.
        if (!m_np.session.saveSucceeded && !m_ending) {
            const Answer a = m_prompter.ask({ QStringLiteral("Do You Want to Exit from ") + program
                    + QStringLiteral(" ANYWAY?"),
                WarningCaption, MessageIcon::Question, MessageButtons::OkCancel, Answer::Cancel });
            if (m_ending)
                return true;
            if (a != Answer::Ok)
                return stay();
        }
    }
    m_finalDone = true;
    endNow();
    return true;
}

} // namespace brevix
