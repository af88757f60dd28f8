#include "storage.h"

#include "defaults.h"
#include "notepad/minutekey.h"
#include "notepad/windowplaces.h"
#include "notepadfile.h"
#include "platform/clock.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/screen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace brevix
{

namespace
{
// Each dialog whose place the NotePad keeps, with its two stored values.
struct DialogPlace {
    PlacedWindow window;
    double WindowPlaces::*left;
    double WindowPlaces::*top;
};
constexpr DialogPlace DialogPlaces[] = {
    { PlacedWindow::Alarm, &WindowPlaces::alarmLeft, &WindowPlaces::alarmTop },
    { PlacedWindow::About, &WindowPlaces::aboutLeft, &WindowPlaces::aboutTop },
    { PlacedWindow::Options, &WindowPlaces::optionsLeft, &WindowPlaces::optionsTop },
    { PlacedWindow::Print, &WindowPlaces::printLeft, &WindowPlaces::printTop },
    { PlacedWindow::Restore, &WindowPlaces::restoreLeft, &WindowPlaces::restoreTop },
    { PlacedWindow::Statistics, &WindowPlaces::statisticsLeft, &WindowPlaces::statisticsTop },
    { PlacedWindow::Find, &WindowPlaces::findLeft, &WindowPlaces::findTop },
};
} // namespace

QSizeF NotePadView::windowSize(PlacedWindow w) const
{
    // Design sizes of the dialogs, in twips, for a build without windows.
    switch (w) {
    case PlacedWindow::Alarm:
        return { 9495, 7005 };
    case PlacedWindow::About:
        return { 7590, 6195 };
    case PlacedWindow::Options:
        return { 9180, 6900 };
    case PlacedWindow::Print:
        return { 5730, 4365 };
    case PlacedWindow::Restore:
        return { 8445, 6015 };
    case PlacedWindow::Statistics:
        return { 8220, 6210 };
    case PlacedWindow::Find:
        return { 7155, 2700 };
    }
    return { 6000, 4000 };
}

void PlaceWindowsByDefault(WindowPlaces &w, const Screen &screen, const NotePadView &sizes)
{
    const double px = screen.twipsPerPixelX();
    const double py = screen.twipsPerPixelY();
    const QSize screenPixels = screen.sizePixels();
    const int width = std::max(552, sizes.defaultMainWidth());
    w.brevixWidth = width * px;
    w.brevixHeight = 401 * py;
    // At the top right corner, below a panel there.
    const QRect area = screen.availablePixels();
    w.brevixLeft = (std::min(screenPixels.width(), area.right() + 1) - width + 1) * px;
    w.brevixTop = std::max(28, area.top()) * py;

    const ScreenTwips screenTwips { screenPixels.width() * px, screenPixels.height() * py, px, py,
        QRectF(area.x() * px, area.y() * py, area.width() * px, area.height() * py) };
    const QRectF mainRect(w.brevixLeft, w.brevixTop, w.brevixWidth, w.brevixHeight);
    for (const DialogPlace &d : DialogPlaces) {
        const QPointF at = CentreForm(sizes.windowSize(d.window), &mainRect, screenTwips);
        w.*d.left = at.x();
        w.*d.top = at.y();
    }
}

// Sizes and places read from a file: held to this desktop's screens, so an
// absurd size cannot make a huge window and no window is lost off the screens.
void KeepPlacesReachable(WindowPlaces &w, const Screen &screen, const NotePadView &sizes)
{
    const double px = screen.twipsPerPixelX();
    const double py = screen.twipsPerPixelY();
    QList<QRectF> screens;
    for (const QRect &r : screen.screensPixels())
        screens << QRectF(r.x() * px, r.y() * py, r.width() * px, r.height() * py);
    const QRectF main = ReachablePlace(
        QRectF(w.brevixLeft, w.brevixTop, w.brevixWidth, w.brevixHeight), screens, px, py);
    w.brevixLeft = main.left();
    w.brevixTop = main.top();
    w.brevixWidth = main.width();
    w.brevixHeight = main.height();
    for (const DialogPlace &d : DialogPlaces) {
        const QRectF r = ReachablePlace(
            QRectF(QPointF(w.*d.left, w.*d.top), sizes.windowSize(d.window)), screens, px, py);
        w.*d.left = r.left();
        w.*d.top = r.top();
    }
}

NotePadStore::NotePadStore(
    NotePad &notePad, Prompter &prompter, Clock &clock, Screen &screen, NotePadView *view)
    : m_np(notePad)
    , m_prompter(prompter)
    , m_clock(clock)
    , m_screen(screen)
    , m_view(view ? view : &m_noView)
{
}

void NotePadStore::setProgramDir(const QString &dir)
{
    m_programDir = QDir::toNativeSeparators(dir);
    const QChar sep = QDir::separator();
    m_np.session.appDir = m_programDir.endsWith(sep) ? m_programDir : m_programDir + sep;
}

QString NotePadStore::notePadPath() const
{
    return m_np.session.appDir + QStringLiteral("Brevix.ini");
}

QString NotePadStore::backupPath(const QString &appDir, int slot)
{
    return appDir + QStringLiteral("Brevix.ini.Backup-")
        + QString::number(slot).rightJustified(2, u'0') + QStringLiteral(".log");
}

void NotePadStore::markModified()
{
    setModified(true);
}

void NotePadStore::setModified(bool modified)
{
    m_np.session.modified = modified;
    m_view->modifiedChanged(modified);
}

LoadOutcome NotePadStore::loadNotePad(QString &path)
{
    const bool isBackup = path.right(3).compare(QLatin1StringView("log"), Qt::CaseInsensitive) == 0;
    QFile file(path);
    // A FIFO, device, socket or directory is never read: it counts as a
    // damaged file, so the defaults replace it only when the user agrees.
    const OpenOutcome open = OpenRegularFile(file);
    bool opened = open == OpenOutcome::Opened;
    if (opened) {
        ReadResult result;
        {
            // The file is read once into memory of its own, where the sheets
            // then keep their bytes: no second copy, and a later change on
            // disk cannot reach them.
            const qint64 size = file.size();
            std::shared_ptr<char> bytes = AllocateBulk(size);
            const qint64 read = ReadInto(file, bytes.get(), size);
            if (read < 0)
                opened = false;
            else
                result = ReadNotePad(m_np, QByteArrayView(bytes.get(), read), bytes);
        }
        file.close();
        if (opened && result.ok) {
            const ClipHistory &h = m_np.clipHistory;
            if (!isBackup && h.tab > 0 && h.clear)
                m_np.sheets[size_t(h.tab - 1)].setText({});
            m_np.session.lastTickKey = m_np.lastCheck;
            m_np.session.justLoaded = true;
            // Design sizes are enough to keep a title bar on a screen, and
            // need no window made before its time.
            KeepPlacesReachable(m_np.places, m_screen, m_noView);
            m_view->notePadReplaced();
            return LoadOutcome::Loaded;
        }
        if (opened)
            m_view->notePadReplaced();
    }
    const bool damaged = opened || open == OpenOutcome::NotRegular;

    if (isBackup) {
        path = QStringLiteral("NO!");
        return LoadOutcome::BackupCorrupt;
    }

    if (damaged) {
        const Answer first
            = m_prompter.ask({ QStringLiteral("The File ") + QDir::toNativeSeparators(path)
                    + QStringLiteral(" (Current NotePad) Is CORRUPTED. Do You Want to DELETE It?"),
                WarningCaption, MessageIcon::Question, MessageButtons::YesNo, Answer::No });
        if (first != Answer::Yes)
            return LoadOutcome::EndProgram;
        const Answer second
            = m_prompter.ask({ QStringLiteral("Do You REALLY Want to Delete the Current NotePad?"),
                WarningCaption, MessageIcon::Critical, MessageButtons::YesNo, Answer::No });
        if (second != Answer::Yes)
            return LoadOutcome::EndProgram;
    }

    // The old file is not erased: the save's backup step keeps it in a slot.
    applyDefaults(true);
    saveNotePad();
    m_view->showCurrentSheet();
    return LoadOutcome::DefaultsApplied;
}

LoadOutcome NotePadStore::restoreBackup(QString &path)
{
    // Read into a copy, so that nothing of a bad file reaches memory; the copy
    // keeps the run-time values a load keeps. Only backup names are read this
    // way: any other path could end in the questions and defaults of a load.
    NotePad restored = m_np;
    NotePadStore reader(restored, m_prompter, m_clock, m_screen);
    const bool isBackup = path.endsWith(QLatin1StringView("log"), Qt::CaseInsensitive);
    if (!isBackup || reader.loadNotePad(path) != LoadOutcome::Loaded) {
        path = QStringLiteral("NO!");
        return LoadOutcome::BackupCorrupt;
    }
    m_np = std::move(restored);
    m_view->notePadReplaced();
    return LoadOutcome::Loaded;
}

void NotePadStore::saveNotePad()
{
    m_np.session.saveSucceeded = true;
    // The files this save gives up are deleted once it is done, never before
    // the new file has its name: freeing a large file keeps the system busy.
    m_deletion.wait();
    QStringList toDelete;
    if (m_np.settings.numberOfBackups > 0)
        backupStep(toDelete);
    writeFile(toDelete);
    m_deletion.start(toDelete);
}

void NotePadStore::stepDone()
{
    if (saveStepHook)
        saveStepHook();
}

bool NotePadStore::backupStep(QStringList &toDelete)
{
    ProgramSettings &s = m_np.settings;
    const int n = s.numberOfBackups;
    s.lastBackup = (s.lastBackup + 1) % n;
    const QString slot = backupPath(m_np.session.appDir, s.lastBackup);
    // The oldest backup gives way under another name, deleted after the save.
    const QString aside = m_np.session.appDir + QStringLiteral("Brevix.ini.Old-Backup.tmp");
    if (RenameReplacing(slot, aside))
        toDelete << aside;
    // A rename between two names of one file (after a crash) leaves both.
    QFile::remove(slot);
    stepDone();
    // The current file stays where it is: the slot becomes a second name of
    // it, so Brevix.ini exists at every moment of the save.
    // Through a link, the ring keeps the file it leads to; anything but a
    // regular file is not kept.
    const QString current = SaveTargetOf(notePadPath());
    const FileResult kept = KindOfFile(current) == FileKind::Other ? FileResult { false, true, {} }
                                                                   : KeepFileAs(current, slot);
    stepDone();
    if (kept.ok) {
        m_view->backupMade();
        return true;
    }
    if (!kept.sourceMissing) {
        m_np.session.saveSucceeded = false;
        m_prompter.warn(QStringLiteral("The File ") + slot
            + QStringLiteral(" (Backup of the Current NotePad) Can NOT Be Saved:")
            + QStringLiteral("\r\n\r\n") + kept.error);
    }
    s.lastBackup = (s.lastBackup + n - 1) % n;
    return false;
}

void NotePadStore::writeFile(QStringList &toDelete)
{
    const QString path = notePadPath();
    auto fail = [&](const QString &error) {
        m_np.session.saveSucceeded = false;
        m_prompter.warn(QStringLiteral("The File ") + path
            + QStringLiteral(" (Current NotePad) Can NOT Be Saved:") + QStringLiteral("\r\n\r\n")
            + error);
    };

    // A link to a regular file stays a link and its file is replaced. A link
    // to anything else gives way to the new file; a FIFO, device, socket or
    // directory itself is never replaced.
    const QString target = SaveTargetOf(path);
    if (KindOfFile(target) == FileKind::Other) {
        if (!QFileInfo(path).isSymLink() || !QFile::remove(path)) {
            fail(QStringLiteral("It is not a regular file."));
            return;
        }
    }
    // The new file is written beside the old one and takes its name only when
    // complete, so a failed or interrupted save leaves the old file whole.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(file.errorString());
        return;
    }
    stepDone();
    QString error;
    // The disk starts on each chunk while the next one is made.
    qint64 handedOver = 0;
    const auto chunkWritten = [&] {
        stepDone();
        if (file.flush()) {
            StartWriteback(file.handle(), handedOver);
            handedOver = file.pos();
        }
    };
    if (!WriteNotePad(m_np, m_programDir, file, &error, chunkWritten)) {
        file.cancelWriting();
        fail(error);
        return;
    }
    if (!file.flush() || !SyncToDisk(file.handle())) {
        const QString flushError = file.errorString();
        file.cancelWriting();
        fail(flushError);
        return;
    }
    stepDone();
    // The old file keeps a second name through the rename, so that freeing
    // it is left to the deletion after the save.
    if (KindOfFile(target) == FileKind::Regular) {
        const QString replaced = target + QStringLiteral(".Replaced.tmp");
        if (AddHardLink(target, replaced))
            toDelete << replaced;
        stepDone();
    }
    if (!file.commit()) {
        fail(file.errorString());
        return;
    }
    stepDone();
    setModified(false);
}

void NotePadStore::saveChangesNow()
{
    if (!m_np.session.modified) {
        const Answer a
            = m_prompter.ask({ QStringLiteral("There Are NO Changes from the Last (Auto)Saving.")
                    + QStringLiteral("\r\n\r\n")
                    + QStringLiteral("Do You Want to Save the NotePad ANYWAY?"),
                WarningCaption, MessageIcon::Question, MessageButtons::YesNo, Answer::No });
        if (a != Answer::Yes)
            return;
    }
    saveNotePad();
}

void NotePadStore::applyDefaults(bool clearAll)
{
    NotePad &np = m_np;
    ApplyDefaultSettings(np, clearAll, MinuteKey(m_clock.now()));
    if (clearAll) {
        np.session.findText.clear();
        np.session.replaceText.clear();
    }
    PlaceWindowsByDefault(np.places, m_screen, *m_view);
    np.session.lastTickKey = np.lastCheck;
    np.session.trayMinuteCount = 0;
    m_view->notePadReplaced();
}

} // namespace brevix
