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
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <limits>
#include <utility>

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
    // Design sizes of the dialogs, in pixels, for a build without windows.
    switch (w) {
    case PlacedWindow::Alarm:
        return { 633, 467 };
    case PlacedWindow::About:
        return { 506, 413 };
    case PlacedWindow::Options:
        return { 612, 460 };
    case PlacedWindow::Print:
        return { 382, 291 };
    case PlacedWindow::Restore:
        return { 563, 401 };
    case PlacedWindow::Statistics:
        return { 548, 414 };
    case PlacedWindow::Find:
        return { 477, 180 };
    }
    return { 400, 267 };
}

void PlaceWindowsByDefault(WindowPlaces &w, const Screen &screen, const NotePadView &sizes)
{
    const QSize screenPixels = screen.sizePixels();
    const int width = std::max(552, sizes.defaultMainWidth());
    // At the top right corner, below a panel there.
    const QRect area = screen.availablePixels();
    const QRectF main(std::min(screenPixels.width(), area.right() + 1) - width + 1,
        std::max(28, area.top()), width, 401);
    w.brevixLeft = main.x();
    w.brevixTop = main.y();
    w.brevixWidth = main.width();
    w.brevixHeight = main.height();

    // The dialogs are centred by the placement rule, which counts in twips.
    const TwipScale scale = TwipScale::of(screen);
    const ScreenTwips screenTwips = ScreenTwips::of(screen);
    const QRectF mainTwips = scale.twips(main);
    for (const DialogPlace &d : DialogPlaces) {
        const QPointF at
            = CentreForm(scale.twips(sizes.windowSize(d.window)), &mainTwips, screenTwips);
        w.*d.left = scale.pixelsX(at.x());
        w.*d.top = scale.pixelsY(at.y());
    }
}

// Sizes and places read from a file: held to this desktop's screens, so an
// absurd size cannot make a huge window and no window is lost off the screens.
// A place the screens can show stays exactly as it was read.
void KeepPlacesReachable(WindowPlaces &w, const Screen &screen, const NotePadView &sizes)
{
    const TwipScale scale = TwipScale::of(screen);
    QList<QRectF> screens;
    for (const QRect &r : screen.screensPixels())
        screens << scale.twips(QRectF(r));
    const auto held = [&](const QRectF &pixels) {
        const QRectF twips = scale.twips(pixels);
        const QRectF reachable = ReachablePlace(twips, screens, scale.x, scale.y);
        return reachable == twips ? pixels : scale.pixels(reachable);
    };
    const QRectF main = held(QRectF(w.brevixLeft, w.brevixTop, w.brevixWidth, w.brevixHeight));
    w.brevixLeft = main.left();
    w.brevixTop = main.top();
    w.brevixWidth = main.width();
    w.brevixHeight = main.height();
    for (const DialogPlace &d : DialogPlaces) {
        const QRectF r = held(QRectF(QPointF(w.*d.left, w.*d.top), sizes.windowSize(d.window)));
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

QString DanglingLinkReason(const QString &target)
{
    return QStringLiteral("It Is a Link to ") + QDir::toNativeSeparators(target)
        + QStringLiteral(", which Does NOT Exist.");
}

QString NotAFileReason(const QString &path)
{
    QString what;
    switch (SpecialKindOf(path)) {
    case SpecialKind::Folder:
        what = QStringLiteral("a Folder");
        break;
    case SpecialKind::NamedPipe:
        what = QStringLiteral("a Named Pipe (FIFO)");
        break;
    case SpecialKind::Device:
        what = QStringLiteral("a Device");
        break;
    case SpecialKind::Socket:
        what = QStringLiteral("a Socket");
        break;
    case SpecialKind::Unknown:
        what = QStringLiteral("NOT a Regular File");
        break;
    }
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("It Is a Link to ") + QDir::toNativeSeparators(info.symLinkTarget())
            + QStringLiteral(", which Is ") + what + u'.';
    return QStringLiteral("It Is ") + what + u'.';
}

namespace
{
QString unreadableMessage(const QString &path, const QString &why)
{
    return UnreadableFileMessage(path, false, why);
}

QString gibibytes(double bytes)
{
    return QLocale(QLocale::English).toString(bytes / double(qint64(1) << 30), 'f', 1)
        + QStringLiteral(" GiB");
}

// A sheet the boxes cannot hold: they count their characters in 31 bits.
constexpr qint64 MaxSheetLength = std::numeric_limits<std::int32_t>::max();

QString changedFileText(const QString &path)
{
    return QStringLiteral("The File ") + QDir::toNativeSeparators(path)
        + QStringLiteral(" (Current NotePad) Has Been CHANGED by Another Program");
}
} // namespace

namespace
{
QString tooLargeText(qint64 bytes, const QString &memory)
{
    return QStringLiteral("It Is ") + gibibytes(double(bytes)) + QStringLiteral(" (")
        + QLocale(QLocale::English).toString(bytes)
        + QStringLiteral(" Bytes) Long, More than Brevix Can Hold: ") + memory;
}
} // namespace

QString TooLargeToHold(qint64 bytes)
{
    const qint64 available = AvailableMemory();
    if (bytes <= available)
        return {};
    return tooLargeText(
        bytes, QStringLiteral("the Memory Free Now Is ") + gibibytes(double(available)) + u'.');
}

QString UnreadableFileMessage(const QString &path, bool backup, const QString &why)
{
    return QStringLiteral("The File ") + QDir::toNativeSeparators(path)
        + (backup ? QStringLiteral(" (Backup of the Current NotePad)")
                  : QStringLiteral(" (Current NotePad)"))
        + QStringLiteral(" Can NOT Be Read:") + QStringLiteral("\r\n\r\n") + why;
}

int NewestBackupSlot(const QString &appDir, int ringSize)
{
    int newest = -1;
    qint64 newestTime = 0;
    for (int slot = 0; slot < ringSize; ++slot) {
        const QString path = NotePadStore::backupPath(appDir, slot);
        if (KindOfFile(path) != FileKind::Regular)
            continue;
        const FileIdentity id = IdentityOf(path);
        if (newest < 0 || id.modifiedNs > newestTime) {
            newest = slot;
            newestTime = id.modifiedNs;
        }
    }
    return newest;
}

NotePadStore::FileRead NotePadStore::readFile(NotePad &into, const QString &path, bool isBackup)
{
    FileRead outcome;
    QFile file(path);
    // A FIFO, device, socket or folder is never read (it would wait, or never
    // end) and never replaced: no save could store the NotePad there.
    QString why;
    switch (OpenRegularFile(file, &why)) {
    case OpenOutcome::Opened:
        break;
    case OpenOutcome::Missing:
        outcome.status = ReadStatus::Missing;
        return outcome;
    case OpenOutcome::DanglingLink:
        outcome.status = ReadStatus::Unreadable;
        outcome.why = DanglingLinkReason(why);
        return outcome;
    case OpenOutcome::NotRegular:
        outcome.status = ReadStatus::Unreadable;
        outcome.why = NotAFileReason(path);
        return outcome;
    case OpenOutcome::Failed:
        outcome.status = ReadStatus::Unreadable;
        outcome.why = why;
        return outcome;
    }
    outcome.identity = IdentityOfHandle(file.handle());
    ReadResult result;
    {
        // The sheets keep their bytes where the file's are: mapped from the
        // system's copy of the file, under a lease that keeps another
        // program from changing them unseen, or else read once into memory
        // of this program's. No second copy either way, and a later change
        // on disk cannot reach them.
        qint64 size = file.size();
        outcome.why = TooLargeToHold(size);
        if (!outcome.why.isEmpty()) {
            outcome.status = ReadStatus::TooLarge;
            return outcome;
        }
        std::shared_ptr<const char> bytes = MapFileForReading(file.handle(), size);
        if (!bytes) {
            std::shared_ptr<char> block = AllocateBulk(size);
            if (!block) {
                outcome.status = ReadStatus::TooLarge;
                outcome.why
                    = tooLargeText(size, QStringLiteral("the System Gives No More Memory Now."));
                return outcome;
            }
            size = ReadInto(file, block.get(), size);
            if (size < 0) {
                outcome.status = ReadStatus::Unreadable;
                outcome.why = file.errorString();
                return outcome;
            }
            bytes = std::move(block);
        }
        result
            = ReadNotePad(into, QByteArrayView(bytes.get(), size), bytes, TwipScale::of(m_screen));
    }
    file.close();
    if (!result.ok) {
        outcome.status = ReadStatus::Damaged;
        return outcome;
    }
    for (int i = 0; i < into.settings.numberOfSheets && i < MaxSheets; ++i) {
        const qint64 length = into.sheets[size_t(i)].textLength();
        if (length > MaxSheetLength) {
            outcome.status = ReadStatus::TooLarge;
            const QLocale english(QLocale::English);
            outcome.why = QStringLiteral("Its Sheet ") + QString::number(i + 1)
                + QStringLiteral(" Is ") + english.toString(length)
                + QStringLiteral(" Characters Long, More than Brevix Can Hold in a Sheet (")
                + english.toString(MaxSheetLength) + QStringLiteral(").");
            return outcome;
        }
    }
    const ClipHistory &h = into.clipHistory;
    if (!isBackup && h.tab > 0 && h.clear)
        into.sheets[size_t(h.tab - 1)].setText({});
    into.session.lastTickKey = into.lastCheck;
    into.session.justLoaded = true;
    // Design sizes are enough to keep a title bar on a screen, and
    // need no window made before its time.
    KeepPlacesReachable(into.places, m_screen, m_noView);
    outcome.status = ReadStatus::Read;
    return outcome;
}

LoadOutcome NotePadStore::loadNotePad(QString &path)
{
    const bool isBackup = path.right(3).compare(QLatin1StringView("log"), Qt::CaseInsensitive) == 0;
    const FileRead read = readFile(m_np, path, isBackup);
    if (read.status == ReadStatus::Read) {
        if (!isBackup)
            m_knownFile = read.identity;
        m_view->notePadReplaced();
        return LoadOutcome::Loaded;
    }
    // Never read, and never replaced by the defaults: it is the user's.
    if (read.status == ReadStatus::TooLarge) {
        m_prompter.warn(UnreadableFileMessage(path, isBackup, read.why));
        return isBackup ? LoadOutcome::BackupTooLarge : LoadOutcome::EndProgram;
    }
    // Values read before a damaged line stay applied.
    if (read.identity.exists)
        m_view->notePadReplaced();

    if (isBackup) {
        path = QStringLiteral("NO!");
        return LoadOutcome::BackupCorrupt;
    }

    // A file that is there but cannot be read is never replaced by the
    // defaults: its versions would be lost on the next starts.
    if (read.status == ReadStatus::Unreadable) {
        m_prompter.warn(unreadableMessage(path, read.why));
        return LoadOutcome::EndProgram;
    }

    if (read.status == ReadStatus::Damaged) {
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
    m_knownFile = IdentityOf(path);
    applyDefaults(true);
    // The ring goes on after the newest backup in the folder, so that none
    // is overwritten before the ring has gone round.
    const int newest = NewestBackupSlot(m_np.session.appDir, m_np.settings.numberOfBackups);
    if (newest >= 0)
        m_np.settings.lastBackup = newest;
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
    const LoadOutcome read = isBackup ? reader.loadNotePad(path) : LoadOutcome::BackupCorrupt;
    if (read == LoadOutcome::BackupTooLarge)
        return read;
    if (read != LoadOutcome::Loaded) {
        path = QStringLiteral("NO!");
        return LoadOutcome::BackupCorrupt;
    }
    m_np = std::move(restored);
    m_view->notePadReplaced();
    return LoadOutcome::Loaded;
}

void NotePadStore::saveNotePad(SaveAsking asking)
{
    if (beforeSave)
        beforeSave();
    m_np.session.saveSucceeded = true;
    // The files this save gives up are deleted once it is done, never before
    // the new file has its name: freeing a large file keeps the system busy.
    m_deletion.wait();
    QStringList toDelete;

    // Another program (a sync tool, an editor) changed Brevix.ini since it
    // was last read or written: neither version may be lost.
    const FileIdentity onDisk = IdentityOf(notePadPath());
    const bool changed = m_knownFile && onDisk.exists && onDisk != *m_knownFile;
    bool loaded = false;
    if (changed && asking == SaveAsking::MayAsk) {
        const Answer a = m_prompter.ask({ changedFileText(notePadPath())
                + QStringLiteral(".\r\n\r\nDo You Want to LOAD the Changed File? Yes Keeps the "
                                 "NotePad as It Is Now in the Next Backup; No Saves It over the "
                                 "Changed File, Which Goes into the Next Backup."),
            WarningCaption, MessageIcon::Question, MessageButtons::YesNo, Answer::No });
        if (a == Answer::Yes)
            loaded = loadChangedFile(toDelete);
    }

    const bool changedStill = changed && !loaded;
    const int n = m_np.settings.numberOfBackups;
    RingChange ring;
    QString changedKeptAs;
    if (n > 0) {
        ring = backupStep(toDelete);
        if (ring.made)
            changedKeptAs = ring.slot;
    } else if (changedStill) {
        // Without a ring the changed file still keeps a name of its own.
        const QString side = sideName();
        const FileResult kept = KeepFileAs(SaveTargetOf(notePadPath()), side);
        if (kept.ok) {
            changedKeptAs = side;
        } else {
            m_np.session.saveSucceeded = false;
            m_prompter.warn(QStringLiteral("The File ") + side
                + QStringLiteral(" (Backup of the Current NotePad) Can NOT Be Saved:")
                + QStringLiteral("\r\n\r\n") + kept.error);
        }
    }
    // The changed file would be overwritten without a copy anywhere: it stays,
    // and Brevix's own version stays unsaved in memory.
    if (changedStill && changedKeptAs.isEmpty()) {
        m_np.session.saveSucceeded = false;
        m_deletion.start(toDelete);
        return;
    }
    if (!writeFile(toDelete)) {
        undoBackup(ring, toDelete);
    } else {
        if (ring.made)
            m_view->backupMade();
        if (changedStill && asking == SaveAsking::NoOneToAsk)
            m_heldNotices << changedFileText(notePadPath())
                    + QStringLiteral(" before an Alarm Saved the NotePad: Brevix Kept Its Own "
                                     "Version, and the Changed File Is Kept as ")
                    + QDir::toNativeSeparators(changedKeptAs) + QStringLiteral(".");
    }
    m_deletion.start(toDelete);
}

void NotePadStore::showHeldNotices()
{
    const QStringList notices = std::exchange(m_heldNotices, {});
    for (const QString &notice : notices)
        m_prompter.warn(notice);
}

// The user chose the changed file: it replaces the NotePad in memory, once
// Brevix's own version is safe in the next backup. A changed file that
// cannot be read leaves Brevix's version in force.
bool NotePadStore::loadChangedFile(QStringList &toDelete)
{
    const QString path = notePadPath();
    NotePad changed = m_np;
    const FileRead read = readFile(changed, path, false);
    if (read.status != ReadStatus::Read) {
        m_prompter.warn(changedFileText(path)
            + QStringLiteral(" and Can NOT Be Loaded: Brevix Keeps Its Own Version, and the "
                             "Changed File Goes into the Next Backup."));
        return false;
    }
    const QString kept = keepOwnVersion(toDelete);
    if (kept.isEmpty())
        return false;
    const int keptSlot = m_np.settings.lastBackup;
    m_np = std::move(changed);
    // The ring goes on after the backup that holds Brevix's version.
    if (m_np.settings.numberOfBackups > 0)
        m_np.settings.lastBackup = keptSlot % m_np.settings.numberOfBackups;
    m_knownFile = read.identity;
    m_view->notePadReplaced();
    m_view->showCurrentSheet();
    return true;
}

// Writes Brevix's NotePad as it is now into the next slot of the ring (or a
// name of its own without a ring); the name it went to, empty on failure.
QString NotePadStore::keepOwnVersion(QStringList &toDelete)
{
    ProgramSettings &s = m_np.settings;
    const int n = s.numberOfBackups;
    const int previous = s.lastBackup;
    QString target;
    QString aside;
    if (n > 0) {
        s.lastBackup = (s.lastBackup + 1) % n;
        target = backupPath(m_np.session.appDir, s.lastBackup);
        aside = m_np.session.appDir + QLatin1String(SetAsideBackupName);
        if (!RenameReplacing(target, aside))
            aside.clear();
        QFile::remove(target);
    } else {
        target = sideName();
    }
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    QString error;
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        SetFileMode(file.handle(), OrdinaryFileMode(-1));
        ok = WriteNotePad(m_np, m_programDir, file, &error, {}, TwipScale::of(m_screen))
            && file.flush() && SyncToDisk(file.handle());
        if (ok)
            ok = file.commit();
        else
            file.cancelWriting();
    }
    if (!ok) {
        if (error.isEmpty())
            error = file.errorString();
        if (!aside.isEmpty())
            RenameReplacing(aside, target);
        s.lastBackup = previous;
        m_np.session.saveSucceeded = false;
        m_prompter.warn(QStringLiteral("The File ") + target
            + QStringLiteral(" (Backup of the Current NotePad) Can NOT Be Saved:")
            + QStringLiteral("\r\n\r\n") + error);
        return {};
    }
    if (!aside.isEmpty())
        toDelete << aside;
    m_view->backupMade();
    return target;
}

// A free name beside the NotePad for a version that has no ring slot to go to.
QString NotePadStore::sideName() const
{
    const QString stem = m_np.session.appDir + QStringLiteral("Brevix.ini.Changed-")
        + m_clock.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem + QStringLiteral(".log");
    for (int i = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++i)
        name = stem + QLatin1Char('-') + QString::number(i) + QStringLiteral(".log");
    return name;
}

void NotePadStore::stepDone()
{
    if (saveStepHook)
        saveStepHook();
}

NotePadStore::RingChange NotePadStore::backupStep(QStringList &toDelete)
{
    ProgramSettings &s = m_np.settings;
    const int n = s.numberOfBackups;
    RingChange ring;
    ring.previousLast = s.lastBackup;
    // Through a link, the ring keeps the file it leads to. Only a regular
    // file's content ever goes into a slot: with nothing to keep (no file
    // yet, a link to nothing, a FIFO) the ring stays as it is.
    const QString current = SaveTargetOf(notePadPath());
    if (KindOfFile(current) != FileKind::Regular)
        return ring;
    s.lastBackup = (s.lastBackup + 1) % n;
    ring.slot = backupPath(m_np.session.appDir, s.lastBackup);
    // The oldest backup gives way under another name, deleted after the save
    // or given its name back when the save fails.
    const QString aside = m_np.session.appDir + QLatin1String(SetAsideBackupName);
    if (RenameReplacing(ring.slot, aside))
        ring.aside = aside;
    // A rename between two names of one file (after a crash) leaves both.
    QFile::remove(ring.slot);
    stepDone();
    // The current file stays where it is: the slot becomes a second name of
    // it, so Brevix.ini exists at every moment of the save.
    const FileResult kept = KeepFileAs(current, ring.slot);
    stepDone();
    if (kept.ok) {
        ring.made = true;
        if (!ring.aside.isEmpty())
            toDelete << ring.aside;
        return ring;
    }
    if (!kept.sourceMissing) {
        m_np.session.saveSucceeded = false;
        m_prompter.warn(QStringLiteral("The File ") + ring.slot
            + QStringLiteral(" (Backup of the Current NotePad) Can NOT Be Saved:")
            + QStringLiteral("\r\n\r\n") + kept.error);
    }
    if (!ring.aside.isEmpty())
        RenameReplacing(ring.aside, ring.slot);
    s.lastBackup = ring.previousLast;
    return {};
}

// A save whose new file was not written leaves the ring as it was: the slot
// gets its earlier backup back, and LastBackup its value.
void NotePadStore::undoBackup(const RingChange &ring, QStringList &toDelete)
{
    if (!ring.made)
        return;
    if (ring.aside.isEmpty()) {
        QFile::remove(ring.slot);
    } else {
        toDelete.removeAll(ring.aside);
        RenameReplacing(ring.aside, ring.slot);
    }
    m_np.settings.lastBackup = ring.previousLast;
}

bool NotePadStore::writeFile(QStringList &toDelete)
{
    const QString path = notePadPath();
    auto fail = [&](const QString &error) {
        m_np.session.saveSucceeded = false;
        m_prompter.warn(QStringLiteral("The File ") + path
            + QStringLiteral(" (Current NotePad) Can NOT Be Saved:") + QStringLiteral("\r\n\r\n")
            + error);
        return false;
    };

    // A link to a regular file stays a link and its file is replaced. A link
    // to anything else gives way to the new file; a FIFO, device, socket or
    // directory itself is never replaced.
    const QString target = SaveTargetOf(path);
    if (KindOfFile(target) == FileKind::Other) {
        if (!QFileInfo(path).isSymLink() || !QFile::remove(path))
            return fail(QStringLiteral("It is not a regular file."));
    }
    // The new file is written beside the old one and takes its name only when
    // complete, so a failed or interrupted save leaves the old file whole.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // The user's ordinary permissions, never an odd mode of the old file.
    SetFileMode(file.handle(), OrdinaryFileMode(FileModeOf(target)));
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
    if (!WriteNotePad(m_np, m_programDir, file, &error, chunkWritten, TwipScale::of(m_screen))) {
        file.cancelWriting();
        return fail(error);
    }
    if (!file.flush() || !SyncToDisk(file.handle())) {
        const QString flushError = file.errorString();
        file.cancelWriting();
        return fail(flushError);
    }
    const FileIdentity written = IdentityOfHandle(file.handle());
    stepDone();
    // The old file keeps a second name through the rename, so that freeing
    // it is left to the deletion after the save.
    if (KindOfFile(target) == FileKind::Regular) {
        const QString replaced = target + QLatin1String(ReplacedFileSuffix);
        if (AddHardLink(target, replaced))
            toDelete << replaced;
        stepDone();
    }
    if (!file.commit())
        return fail(file.errorString());
    stepDone();
    m_knownFile = written;
    setModified(false);
    return true;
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
