#include "storage.h"

#include "defaults.h"
#include "merge.h"
#include "notepad/minutekey.h"
#include "notepad/windowplaces.h"
#include "notepadfile.h"
#include "ordinal.h"
#include "platform/clock.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/screen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>

#include <algorithm>
#include <cstdio>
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

NotePadStore::~NotePadStore()
{
    // The versions this run had are the next one's base; a run that never
    // looked at those of the run before leaves them for the next.
    if (m_knownFile && m_latestKnown && m_startChecked) {
        KeptVersions::ToKeep what;
        what.shared = m_sharedIsLatest ? nullptr : &shared();
        what.sharedKept = m_sharedKept;
        what.latest = &m_latest;
        what.file = SaveTargetOf(notePadPath());
        what.identity = *m_knownFile;
        m_versions.keep(what, m_programDir, TwipScale::of(m_screen));
    }
    m_deletion.wait();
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
    return BackupSlotPath(appDir, slot);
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

QString SavingFileName()
{
    QString host = QSysInfo::machineHostName();
    for (QChar &c : host)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_' && c != u'.')
            c = u'_';
    if (host.isEmpty())
        host = QStringLiteral("this-computer");
    return QStringLiteral("Brevix.ini.Saving-") + host + QStringLiteral(".tmp");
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
        outcome.bytes = bytes;
        outcome.size = qsizetype(size);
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

std::optional<NotePadStore::Version> NotePadStore::readVersion(const QString &path)
{
    Version v;
    v.file = readFile(v.notes, path, true);
    if (v.file.status != ReadStatus::Read)
        return std::nullopt;
    return v;
}

void NotePadStore::keepVersionsIn(const QString &root)
{
    m_versionsRoot = root;
}

LoadOutcome NotePadStore::loadNotePad(QString &path)
{
    const bool isBackup = path.right(3).compare(QLatin1StringView("log"), Qt::CaseInsensitive) == 0;
    const FileRead read = readFile(m_np, path, isBackup);
    if (read.status == ReadStatus::Read) {
        if (!isBackup) {
            // What the folder holds now: the base of later merges, until
            // the versions kept by an earlier run have been looked at.
            m_knownFile = read.identity;
            m_latest = m_np;
            m_latestKnown = true;
            m_shared.reset();
            m_sharedIsLatest = true;
            m_written.clear();
            m_knownKept = false;
            m_startRead.identity = read.identity;
            m_startChecked = false;
            m_versions.open(m_versionsRoot, m_np.session.appDir);
        }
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
    m_latestKnown = false;
    m_versions.open(m_versionsRoot, m_np.session.appDir);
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
    // keeps the run-time values a load keeps. Only the names of backups and
    // side files are read this way: any other path could end in the
    // questions and defaults of a load.
    NotePad restored = m_np;
    const bool isCopy = path.endsWith(QLatin1StringView("log"), Qt::CaseInsensitive)
        || SideFileOf(QFileInfo(path).fileName()).has_value();
    const FileRead read = isCopy ? readFile(restored, path, true) : FileRead {};
    // One too large to hold is never read: said so, and nothing changes.
    if (read.status == ReadStatus::TooLarge) {
        m_prompter.warn(UnreadableFileMessage(path, true, read.why));
        return LoadOutcome::BackupTooLarge;
    }
    if (!isCopy || read.status != ReadStatus::Read) {
        path = QStringLiteral("NO!");
        return LoadOutcome::BackupCorrupt;
    }
    m_np = std::move(restored);
    m_view->notePadReplaced();
    return LoadOutcome::Loaded;
}

void NotePadStore::warn(const QString &text)
{
    switch (m_asking) {
    case SaveAsking::MayAsk:
        m_prompter.warn(text);
        break;
    case SaveAsking::NoOneToAsk:
        m_heldNotices << text;
        break;
    case SaveAsking::Ending:
        // The program ends on a signal: no box waits for an answer.
        std::fputs((text + u'\n').toLocal8Bit().constData(), stderr);
        break;
    }
}

void NotePadStore::showHeldNotices()
{
    const QStringList notices = std::exchange(m_heldNotices, {});
    for (const QString &notice : notices)
        m_prompter.warn(notice);
}

void NotePadStore::stepDone()
{
    if (saveStepHook)
        saveStepHook();
}

// --- The ring ----------------------------------------------------------------

QString NotePadStore::nextRingName(qint64 knownModifiedNs)
{
    return NextRingPlace(m_np.session.appDir, m_np.settings.numberOfBackups, knownModifiedNs,
        m_np.settings.lastBackup, m_clock.now())
        .path;
}

// Puts the file at from into the ring (or beside it, where no slot may take
// it and a name of its own will do); the name it has now, empty when it
// stayed where it was.
QString NotePadStore::putIntoRing(const QString &from, QString *error, bool ownName)
{
    const QString appDir = m_np.session.appDir;
    const int n = m_np.settings.numberOfBackups;
    const qint64 known = m_knownFile && m_knownFile->exists ? m_knownFile->modifiedNs
                                                            : std::numeric_limits<qint64>::max();
    const RingPlace place
        = NextRingPlace(appDir, n, known, m_np.settings.lastBackup, m_clock.now());
    if (place.slot < 0 && !ownName)
        return {};
    const QString discarded = appDir + QLatin1String(SetAsideBackupName);
    if (!MoveIntoRing(from, place, appDir, n, discarded, error))
        return {};
    m_deletion.start({ discarded });
    if (place.slot >= 0) {
        m_np.settings.lastBackup = place.slot;
        m_view->backupMade();
    }
    // Brevix's own side files are not offered back to it.
    m_sideSeen.insert(QFileInfo(place.path).fileName(), IdentityOf(place.path));
    return place.path;
}

QString NotePadStore::writeIntoRing(QByteArrayView bytes)
{
    const QString temp = freeSavingName(m_np.session.appDir);
    QString error;
    const int fd = CreateNewFile(temp, OrdinaryFileMode(-1), &error);
    bool ok = fd >= 0;
    if (ok) {
        QFile file;
        ok = file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)
            && file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush()
            && SyncToDisk(file.handle());
        if (!ok)
            error = file.errorString();
    }
    QString kept = ok ? putIntoRing(temp, &error) : QString();
    if (kept.isEmpty()) {
        QFile::remove(temp);
        m_np.session.saveSucceeded = false;
        warn(QStringLiteral("The File ") + nextRingName(std::numeric_limits<qint64>::max())
            + QStringLiteral(" (Backup of the Current NotePad) Can NOT Be Saved:")
            + QStringLiteral("\r\n\r\n") + error);
    }
    return kept;
}

QString NotePadStore::writeIntoRing(const NotePad &version)
{
    return writeIntoRing(SerializeNotePad(version, m_programDir, TwipScale::of(m_screen)));
}

QString NotePadStore::sideName() const
{
    return FreeSideName(m_np.session.appDir, m_clock.now());
}

// The saving name in folder (with what is added before ".tmp"), free: a
// file a save cut short left there is put into the ring first.
QString NotePadStore::freeSavingName(const QString &folder, const QString &added)
{
    const QString base
        = QDir(folder).filePath(SavingFileName().chopped(4) + added + QStringLiteral(".tmp"));
    QString name = base;
    for (int i = 2; IdentityOfName(name).exists; ++i) {
        keepLeftover(name);
        if (!IdentityOfName(name).exists)
            break;
        name = base.chopped(4) + u'-' + QString::number(i) + QStringLiteral(".tmp");
    }
    return name;
}

// A file a save of this computer left under the saving name: a second name
// of Brevix.ini itself, or a version equal in notes to it, goes; any other
// version goes into the ring.
void NotePadStore::keepLeftover(const QString &path)
{
    const QFileInfo info(path);
    const FileIdentity id = IdentityOfName(path);
    if (!id.exists)
        return;
    if (info.isSymLink() || !info.isFile() || id.size == 0) {
        QFile::remove(path);
        return;
    }
    if (id.sameFile(IdentityOf(SaveTargetOf(notePadPath())))) {
        QFile::remove(path);
        return;
    }
    const std::optional<Version> v = readVersion(path);
    if (v && m_latestKnown && SameNotes(v->notes, m_latest)) {
        QFile::remove(path);
        return;
    }
    putIntoRing(path);
}

void NotePadStore::keepSaveLeftovers()
{
    QStringList folders { m_np.session.appDir };
    const QString target = SaveTargetOf(notePadPath());
    if (QFileInfo(target).absolutePath() != QDir(m_np.session.appDir).absolutePath())
        folders << QFileInfo(target).absolutePath();
    const QString stem = SavingFileName().chopped(4);
    for (const QString &folder : folders)
        for (const QString &name : QDir(folder).entryList({ stem + QStringLiteral("*.tmp") },
                 QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
            keepLeftover(QDir(folder).filePath(name));
}

// --- Changes from elsewhere ------------------------------------------------------

const NotePadDocument &NotePadStore::shared()
{
    if (m_sharedIsLatest)
        return m_latest;
    if (!m_shared) {
        // Read from the versions an earlier run kept, once needed.
        NotePad kept;
        const std::optional<QByteArray> bytes = m_versions.shared();
        if (bytes && ReadNotePad(kept, *bytes).ok)
            m_shared = kept;
        else
            m_shared = m_latest;
    }
    return *m_shared;
}

// The base of a merge with theirs, from the version last read and those
// written here since, latest the newest of them.
NotePadDocument NotePadStore::safeBase(const NotePadDocument &latest, const NotePadDocument &theirs)
{
    QList<const NotePadDocument *> written;
    if (!m_sharedIsLatest)
        for (const NotePadDocument &v : std::as_const(m_written))
            written << &v;
    written << &latest;
    return SafeBase(shared(), written, theirs);
}

// The version read is what the folder holds and shares with the computer
// that wrote it.
void NotePadStore::fileRead(const Version &version)
{
    m_knownFile = version.file.identity;
    m_latest = version.notes;
    m_latestKnown = true;
    m_shared.reset();
    m_sharedIsLatest = true;
    m_written.clear();
    m_sharedKept = false;
    m_versions.remember(version.file.identity);
}

// The notes of `from` replace the NotePad's; the current sheet, the carets
// and the window places stay this computer's. A shown sheet whose text
// changed takes the change as an edit at its place, so that its box keeps
// the caret and scrolls nowhere.
void NotePadStore::applyNotes(const NotePadDocument &from)
{
    NotePad &np = m_np;
    const int lastBackup = np.settings.lastBackup;
    np.settings = from.settings;
    np.settings.lastBackup
        = std::clamp(lastBackup, 0, std::max(0, np.settings.numberOfBackups - 1));
    np.alarmStyle = from.alarmStyle;
    np.alarms = from.alarms;
    np.clipHistory = from.clipHistory;
    // Alarms rung on either computer are not rung again.
    np.lastCheck = std::max(np.lastCheck, from.lastCheck);
    np.otherVersion = from.otherVersion;
    for (size_t i = 0; i < np.sheets.size(); ++i) {
        Sheet &s = np.sheets[i];
        const Sheet &f = from.sheets[i];
        s.caption = f.caption;
        s.look = f.look;
        s.sortCases = f.sortCases;
        s.keptLines = f.keptLines;
        if (s.storedText().view()) {
            const QString &old = s.text();
            const QString &now = f.text();
            if (old != now) {
                qsizetype head = 0;
                const qsizetype shorter = std::min(old.size(), now.size());
                while (head < shorter && old[head] == now[head])
                    ++head;
                qsizetype tail = 0;
                while (tail < shorter - head
                    && old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
                    ++tail;
                s.replaceText(
                    head, old.size() - head - tail, now.mid(head, now.size() - head - tail));
            }
        } else if (!(s.storedText() == f.storedText())) {
            s.storedText() = f.storedText();
        }
        const auto length = std::int32_t(std::min<qsizetype>(s.textLength(), INT32_MAX));
        s.selStart = std::clamp(s.selStart, 0, length);
        s.selLength = std::clamp(s.selLength, 0, length - s.selStart);
    }
    np.currentSheet = std::clamp(np.currentSheet, 0, std::max(0, np.settings.numberOfSheets - 1));
}

QString NotePadStore::sheetList(const QList<int> &sheets) const
{
    QStringList names;
    for (int i : sheets)
        names << Ordinal(i + 1) + QStringLiteral(" (") + m_np.sheets[size_t(i)].caption + u')';
    if (names.size() == 1)
        return QStringLiteral("the ") + names.first() + QStringLiteral(" Sheet");
    return QStringLiteral("the Sheets ") + names.join(QStringLiteral(", "));
}

QString NotePadStore::changedNotice(
    Taken taken, Came how, const QStringList &kept, const QList<int> &both)
{
    QString text = changedFileText(notePadPath());
    if (how == Came::DuringSave)
        text += QStringLiteral(" during a Save");
    if (taken == Taken::Reloaded)
        return text + QStringLiteral(": Brevix Shows It Now.");
    return text + QStringLiteral(": Brevix Merged It with Its Own Changes")
        + mergedTail(kept, both);
}

QString NotePadStore::mergedTail(const QStringList &kept, const QList<int> &both) const
{
    QString text;
    QStringList names;
    for (const QString &k : kept)
        names << QDir::toNativeSeparators(k);
    if (!names.isEmpty())
        text += QStringLiteral(", and the Versions before the Merge Are Kept as ")
            + names.join(QStringLiteral(" and "));
    text += u'.';
    return text + bothTextsTail(both);
}

QString NotePadStore::bothTextsTail(const QList<int> &both) const
{
    if (both.isEmpty())
        return {};
    return QStringLiteral(" Both Texts Are Kept in ") + sheetList(both)
        + QStringLiteral(": Please Look at Them.");
}

// A version of Brevix.ini from elsewhere meets the NotePad: loaded where it
// holds everything of this copy's, merged where it does not; both versions
// before a merge go into the ring. latest is the version of the folder this
// copy knew when it came.
NotePadStore::Taken NotePadStore::takeIn(
    const Version &theirs, Came how, const QString &keptAs, const FileIdentity &replaced)
{
    const NotePadDocument latest = m_latest;
    // A version that came during a save is no longer Brevix.ini: this copy's
    // write is, and it is mine below.
    const bool replacesKnown = how != Came::DuringSave;
    const auto settle = [&](Taken taken, bool keptTheirs, bool keptMine) {
        if (replacesKnown) {
            fileRead(theirs);
            m_knownKept = keptTheirs;
        } else {
            m_shared = theirs.notes;
            m_sharedIsLatest = false;
            m_written.clear();
            m_sharedKept = false;
            m_versions.remember(theirs.file.identity);
            m_knownKept = keptMine;
        }
        return taken;
    };
    // A touch, another computer's folder in the header, the same notes again.
    if (m_latestKnown && SameNotes(theirs.notes, latest))
        return settle(Taken::Nothing, m_knownKept, m_knownKept);
    // An earlier version of this copy's came back, as the engine kept it;
    // the very file this copy knew, changed in place with its size and time
    // kept, is no earlier version.
    const FileIdentity &t = theirs.file.identity;
    const bool earlier = m_versions.isKnown(t)
        && !(t.size == replaced.size && t.modifiedNs == replaced.modifiedNs);
    const MergeOutcome out = earlier
        ? MergeOutcome {}
        : MergeNotePads(safeBase(latest, theirs.notes), m_np, theirs.notes);
    if (!earlier && !out.changedTheirs) {
        const int current = m_np.currentSheet;
        const SheetLook look = m_np.current().look;
        applyNotes(theirs.notes);
        setModified(false);
        m_view->notesTaken();
        if (m_np.currentSheet != current || !(m_np.current().look == look))
            m_view->showCurrentSheet();
        m_view->tell({ changedNotice(Taken::Reloaded, how, {}, {}), {} });
        return settle(Taken::Reloaded, false, false);
    }
    if (earlier || !out.changedMine) {
        // An earlier version of this copy's, or one that brings nothing this
        // copy lacks: the next save writes this copy's version over it, and
        // that save keeps it in the ring. A save has written it already.
        if (replacesKnown) {
            m_knownFile = theirs.file.identity;
            m_latest = theirs.notes;
            m_knownKept = false;
            if (!SameNotes(m_np, theirs.notes))
                setModified(true);
        }
        if (!earlier)
            return settle(Taken::Nothing, false, m_knownKept);
        return Taken::Nothing;
    }
    QStringList kept;
    const QString mine = writeIntoRing(m_np);
    if (!mine.isEmpty())
        kept << mine;
    const QString came = keptAs.isEmpty() ? writeIntoRing(theirs.file.view()) : keptAs;
    if (!came.isEmpty())
        kept << came;
    const int current = m_np.currentSheet;
    const SheetLook look = m_np.current().look;
    applyNotes(out.merged);
    setModified(true);
    m_view->notesTaken();
    if (m_np.currentSheet != current || !(m_np.current().look == look))
        m_view->showCurrentSheet();
    m_view->tell({ changedNotice(Taken::Merged, how, kept, out.sheetsWithBoth), {} });
    return settle(Taken::Merged, !came.isEmpty(), !mine.isEmpty());
}

void NotePadStore::takeOutsideChanges()
{
    if (!m_knownFile)
        return;
    const bool wasModified = m_np.session.modified;
    if (!m_startChecked)
        checkAfterStart();
    if (IdentityOf(SaveTargetOf(notePadPath())) != *m_knownFile) {
        // A file being written may not read yet: the watch tells again when
        // it is complete, and a save keeps whatever it is.
        if (const std::optional<Version> v = readVersion(notePadPath()))
            takeIn(*v, Came::Watched, {}, *m_knownFile);
    }
    lookAtSideFiles();
    // Nothing was left unsaved here: what a merge made goes out at once, so
    // that the computers come to the same file.
    if (!wasModified && m_np.session.modified)
        saveNotePad(SaveAsking::NoOneToAsk);
}

// What an earlier run kept: the base for later merges, and this copy's own
// last version, merged in when the folder's file lacks it (a sync engine
// replaced it while Brevix was not running).
void NotePadStore::checkAfterStart()
{
    m_startChecked = true;
    Version loaded;
    static_cast<NotePadDocument &>(loaded.notes) = m_latest;
    loaded.file = std::exchange(m_startRead, {});
    if (!loaded.file.identity.exists)
        return;
    if (!m_versions.holdsVersions()) {
        fileRead(loaded);
        return;
    }
    if (m_versions.identity() == *m_knownFile) {
        // The file this copy last read or wrote: the shared version is the
        // one kept, read once needed.
        m_sharedIsLatest = !m_versions.holdsLatest();
        m_sharedKept = true;
        return;
    }
    const std::optional<QByteArray> sharedBytes = m_versions.shared();
    const std::optional<QByteArray> ownBytes
        = m_versions.holdsLatest() ? m_versions.latest() : sharedBytes;
    NotePad own;
    NotePad sharedThen;
    if (!sharedBytes || !ownBytes || !ReadNotePad(own, *ownBytes).ok
        || !ReadNotePad(sharedThen, *sharedBytes).ok) {
        fileRead(loaded);
        return;
    }
    if (SameNotes(own, m_latest) || m_versions.isKnown(loaded.file.identity)) {
        m_shared = sharedThen;
        m_sharedIsLatest = false;
        m_written.clear();
        m_sharedKept = true;
        return;
    }
    const MergeOutcome merged = MergeNotePads(SafeBase(sharedThen, own, m_latest), own, m_latest);
    if (merged.changedTheirs && merged.changedMine) {
        // The NotePad may have changed since the load: the merge goes onto it.
        const MergeOutcome onto = MergeNotePads(m_latest, m_np, merged.merged);
        const QString keptOwn = writeIntoRing(QByteArrayView(*ownBytes));
        applyNotes(onto.merged);
        setModified(true);
        m_view->notesTaken();
        QList<int> both = merged.sheetsWithBoth;
        for (int i : onto.sheetsWithBoth)
            if (!both.contains(i))
                both << i;
        QString text = QStringLiteral("The File ") + QDir::toNativeSeparators(notePadPath())
            + QStringLiteral(" (Current NotePad) Was CHANGED by Another Program while Brevix Was "
                             "NOT Running: Brevix Merged Its Own Last Version into It");
        if (!keptOwn.isEmpty())
            text += QStringLiteral(", Which Is Kept as ") + QDir::toNativeSeparators(keptOwn);
        text += u'.';
        text += bothTextsTail(both);
        m_view->tell({ text, {} });
    }
    fileRead(loaded);
}

// --- Side files ------------------------------------------------------------------

// Whether merging the side file would change nothing of the NotePad. Its
// base is the one of a change from elsewhere, without the lines the side
// file lacks: a copy frozen at some moment deletes nothing, it only adds
// what the NotePad never had.
bool NotePadStore::sideFileBringsNothing(const Version &side, MergeOutcome *merge)
{
    // Its text is all here already, in whatever order and sheet: it can
    // only take lines away, or put them back elsewhere.
    if (SameNotes(side.notes, m_np) || m_versions.isKnown(side.file.identity)
        || HoldsNoLineMissingFrom(side.notes, m_np))
        return true;
    NotePadDocument base = safeBase(m_latest, side.notes);
    for (size_t i = 0; i < base.sheets.size(); ++i)
        base.sheets[i].setText(LinesAlsoIn(base.sheets[i].text(), side.notes.sheets[i].text()));
    for (size_t c = 0; c < base.alarms.columns.size(); ++c)
        base.alarms.columns[c] = AlarmsAlsoIn(base.alarms.columns[c], side.notes.alarms.columns[c]);
    *merge = MergeNotePads(base, m_np, side.notes);
    return !merge->changedMine;
}

void NotePadStore::lookAtSideFiles()
{
    const QString appDir = m_np.session.appDir;
    for (const SideFile &f : SideFilesIn(appDir)) {
        const QString path = appDir + f.fileName;
        const FileIdentity id = IdentityOf(path);
        if (m_sideSeen.value(f.fileName) == id)
            continue;
        m_sideSeen.insert(f.fileName, id);
        const std::optional<Version> side = readVersion(path);
        // One that cannot be read stays where it is, listed with the backups.
        if (!side)
            continue;
        MergeOutcome merge;
        if (sideFileBringsNothing(*side, &merge)) {
            // Nothing in it is missing here: into the ring, tidily.
            if (m_offers.remove(f.fileName))
                m_view->withdraw(f.fileName);
            if (m_np.settings.numberOfBackups > 0)
                putIntoRing(path, nullptr, false);
            continue;
        }
        m_offers.insert(f.fileName, std::make_shared<Version>(*side));
        m_view->tell({ QStringLiteral("The File ") + QDir::toNativeSeparators(path)
                + QStringLiteral(" (") + SideFileOrigin(f)
                + QStringLiteral(") Holds Changes the NotePad Does NOT Have."),
            f.fileName });
    }
    // An offer whose changes have come by another way needs no answer.
    for (auto it = m_offers.begin(); it != m_offers.end();) {
        MergeOutcome merge;
        if (!QFileInfo::exists(appDir + it.key()) || sideFileBringsNothing(**it, &merge)) {
            m_view->withdraw(it.key());
            if (QFileInfo::exists(appDir + it.key()) && m_np.settings.numberOfBackups > 0)
                putIntoRing(appDir + it.key(), nullptr, false);
            it = m_offers.erase(it);
        } else {
            ++it;
        }
    }
}

void NotePadStore::mergeSideFile(const QString &fileName)
{
    const std::shared_ptr<Version> side = m_offers.take(fileName);
    if (!side)
        return;
    m_view->withdraw(fileName);
    const QString path = m_np.session.appDir + fileName;
    MergeOutcome merge;
    if (sideFileBringsNothing(*side, &merge))
        return;
    QStringList kept;
    const QString mine = writeIntoRing(m_np);
    if (!mine.isEmpty())
        kept << mine;
    // The side file goes into the ring; gone meanwhile, its version as it was read.
    QString keptSide;
    if (IdentityOf(path).sameFile(side->file.identity))
        keptSide = putIntoRing(path);
    if (keptSide.isEmpty())
        keptSide = writeIntoRing(side->file.view());
    applyNotes(merge.merged);
    setModified(true);
    m_view->notesTaken();
    QString text = QStringLiteral("The File ") + QDir::toNativeSeparators(path)
        + QStringLiteral(" Was Merged into the NotePad");
    if (!keptSide.isEmpty())
        kept << keptSide;
    text += mergedTail(kept, merge.sheetsWithBoth);
    m_view->tell({ text, {} });
}

// --- Saving ------------------------------------------------------------------------

void NotePadStore::saveNotePad(SaveAsking asking)
{
    if (beforeSave)
        beforeSave();
    const SaveAsking before = std::exchange(m_asking, asking);
    m_np.session.saveSucceeded = true;
    // The files a save gives up are deleted once it is done, never before
    // the new file has its name: freeing a large file keeps the system busy.
    m_deletion.wait();
    if (!m_startChecked)
        checkAfterStart();
    // A version arriving during the write is merged; the merge is written at
    // once, a few times at most while versions keep arriving.
    for (int round = 0; round < 3; ++round) {
        // Another program (a sync engine, an editor) changed Brevix.ini since
        // it was last read or written: its changes are taken in first.
        if (m_knownFile && IdentityOf(SaveTargetOf(notePadPath())) != *m_knownFile)
            if (const std::optional<Version> v = readVersion(notePadPath()))
                takeIn(*v, Came::BeforeSave, {}, *m_knownFile);
        QStringList toDelete;
        const bool again = writeOnce(toDelete);
        m_deletion.start(toDelete);
        if (!again || !m_np.session.saveSucceeded)
            break;
        m_deletion.wait();
    }
    m_asking = before;
}

bool NotePadStore::writeOnce(QStringList &toDelete)
{
    const QString path = notePadPath();
    // A failed write leaves the ring, and LastBackup, as they were.
    const int lastBackup = m_np.settings.lastBackup;
    auto fail = [&](const QString &error) {
        m_np.settings.lastBackup = lastBackup;
        m_np.session.saveSucceeded = false;
        warn(QStringLiteral("The File ") + path
            + QStringLiteral(" (Current NotePad) Can NOT Be Saved:") + QStringLiteral("\r\n\r\n")
            + error);
        return false;
    };

    // A link to a regular file stays a link and its file is replaced; a link
    // to nothing has its file made where it leads. A link to anything else
    // gives way to the new file; a FIFO, device, socket or directory itself
    // is never replaced.
    QString target = SaveTargetOf(path);
    const QFileInfo link(path);
    if (link.isSymLink() && target == path) {
        if (KindOfFile(path) == FileKind::Other) {
            if (!QFile::remove(path))
                return fail(QStringLiteral("It is not a regular file."));
        } else {
            target = link.symLinkTarget();
        }
    } else if (KindOfFile(target) == FileKind::Other) {
        return fail(QStringLiteral("It is not a regular file."));
    }
    const QString folder = QFileInfo(target).absolutePath();
    const FileIdentity known = m_knownFile.value_or(FileIdentity {});
    const bool hadFile = KindOfFile(target) == FileKind::Regular;

    // The ring turns only for a save that changes the notes, and only with
    // a version that is not there already.
    const int n = m_np.settings.numberOfBackups;
    const bool turn
        = n > 0 && hadFile && !m_knownKept && (!m_latestKnown || !SameNotes(m_np, m_latest));
    const qint64 knownTime = known.exists ? known.modifiedNs : std::numeric_limits<qint64>::max();
    const RingPlace planned = turn
        ? NextRingPlace(m_np.session.appDir, n, knownTime, lastBackup, m_clock.now())
        : RingPlace {};
    // LastBackup names the newest backup once the save is done.
    if (n > 0) {
        const int newest
            = planned.slot >= 0 ? planned.slot : NewestBackupSlot(m_np.session.appDir, n);
        if (newest >= 0)
            m_np.settings.lastBackup = newest;
    }

    // The new file is written beside the old one and takes its name only when
    // complete, so a failed or interrupted save leaves the old file whole.
    const QString temp = freeSavingName(folder);
    QString error;
    // The user's ordinary permissions, never an odd mode of the old file.
    const int mode = OrdinaryFileMode(FileModeOf(target));
    const int fd = CreateNewFile(temp, mode, &error);
    if (fd < 0)
        return fail(error);
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        QFile::remove(temp);
        return fail(file.errorString());
    }
    SetFileMode(file.handle(), mode);
    stepDone();
    const auto dropNew = [&](const QString &why) {
        file.close();
        QFile::remove(temp);
        return fail(why);
    };
    // The disk starts on each chunk while the next one is made.
    qint64 handedOver = 0;
    const auto chunkWritten = [&] {
        stepDone();
        if (file.flush()) {
            StartWriteback(file.handle(), handedOver);
            handedOver = file.pos();
        }
    };
    if (!WriteNotePad(m_np, m_programDir, file, &error, chunkWritten, TwipScale::of(m_screen)))
        return dropNew(error);
    if (!file.flush() || !SyncToDisk(file.handle()))
        return dropNew(file.errorString());
    stepDone();

    // Checked again just before the new file takes the name: a change since
    // the check at the save's start (a file renamed over it, or written in
    // place, which may keep size and modification time but moves the
    // change time) is handed back by the exchange below, or seen here.
    const FileIdentity before = IdentityOf(target);
    const bool changedInPlace = known.exists && before.sameFile(known) && before != known;
    stepDone();
    QString oldAt;
    bool oldIsCopy = false;
    if (!commitNewFile(temp, target, oldAt, oldIsCopy, error)) {
        // The name is freed only while it still holds this save's file.
        if (IdentityOfName(temp).sameFile(IdentityOfHandle(file.handle())))
            QFile::remove(temp);
        file.close();
        return fail(error);
    }
    stepDone();
    const FileIdentity written = IdentityOfHandle(file.handle());
    m_versions.remember(written);
    file.close();

    // What the new file replaced: the version this copy knew, or one that
    // came from elsewhere while the file was written.
    bool came = false;
    std::optional<Version> cameVersion;
    QString cameKeptAs;
    if (!oldAt.isEmpty()) {
        const FileIdentity old = IdentityOfName(oldAt);
        bool isKnown = known.exists && old.size == known.size && old.modifiedNs == known.modifiedNs
            && (oldIsCopy || old.sameFile(known)) && !changedInPlace;
        if (!isKnown) {
            cameVersion = readVersion(oldAt);
            // The notes this copy knew again (an engine's copy of a file it
            // had) are that version; this save's own bring nothing either.
            const bool same = cameVersion
                && ((m_latestKnown && SameNotes(cameVersion->notes, m_latest))
                    || SameNotes(cameVersion->notes, m_np));
            if (same)
                m_versions.remember(cameVersion->file.identity);
            if (same && !SameNotes(cameVersion->notes, m_np)) {
                isKnown = true;
            } else if (same) {
                toDelete << oldAt;
                oldAt.clear();
            }
        }
        if (oldAt.isEmpty()) {
            // Nothing to keep.
        } else if (isKnown) {
            if (turn && !planned.path.isEmpty()) {
                const QString discarded = m_np.session.appDir + QLatin1String(SetAsideBackupName);
                QString why;
                if (MoveIntoRing(oldAt, planned, m_np.session.appDir, n, discarded, &why)) {
                    toDelete << discarded;
                    if (planned.slot >= 0)
                        m_view->backupMade();
                    m_sideSeen.insert(QFileInfo(planned.path).fileName(), IdentityOf(planned.path));
                } else {
                    // The old version stays at the saving name, where the
                    // next save or start puts it into the ring.
                    m_np.session.saveSucceeded = false;
                    warn(QStringLiteral("The File ") + planned.path
                        + QStringLiteral(" (Backup of the Current NotePad) Can NOT Be Saved:")
                        + QStringLiteral("\r\n\r\n") + why);
                }
            } else {
                // Equal in notes, or in the ring already, or no ring.
                toDelete << oldAt;
            }
        } else {
            came = true;
            cameKeptAs = putIntoRing(oldAt);
            if (cameKeptAs.isEmpty()) {
                const QString side = sideName();
                if (RenameKeeping(oldAt, side))
                    cameKeptAs = side;
            }
        }
    }
    stepDone();

    // This copy's write is what the folder holds now; the version read last
    // stays the shared one.
    if (m_sharedIsLatest) {
        m_shared = m_latestKnown ? m_latest : static_cast<const NotePadDocument &>(m_np);
        m_sharedIsLatest = false;
        m_written.clear();
    } else if (m_latestKnown) {
        // The versions written since, for the base of a version that holds
        // one of them; an older base costs a merge of both sides only.
        // Each may hold its own copy of the sheets it changed: a large
        // NotePad keeps fewer, or none.
        qint64 chars = 1;
        for (const Sheet &sheet : m_latest.sheets)
            chars += sheet.textLength();
        const qint64 most = std::min<qint64>(KeptWrittenVersions, WrittenVersionsChars / chars);
        m_written << m_latest;
        while (m_written.size() > most)
            m_written.removeFirst();
    }
    const NotePadDocument replaced = m_latest;
    m_knownFile = written;
    m_latest = m_np;
    m_latestKnown = true;
    m_knownKept = false;
    setModified(false);

    if (!came)
        return false;
    if (!cameVersion) {
        // It cannot be read (half written, damaged): kept as it came.
        m_view->tell({ changedFileText(path)
                + QStringLiteral(" during a Save and Can NOT Be Read: It Is Kept as ")
                + QDir::toNativeSeparators(cameKeptAs.isEmpty() ? oldAt : cameKeptAs) + u'.',
            {} });
        return false;
    }
    // Merged against the version this save replaced, which this copy's
    // write descends from; the disk holds the write.
    const NotePadDocument onDisk = m_latest;
    m_latest = replaced;
    takeIn(*cameVersion, Came::DuringSave, cameKeptAs, known);
    m_latest = onDisk;
    return m_np.session.modified;
}

// The new file takes the name target: swapped with the old one in one step
// where the file system can (the old file, or whatever had the name at that
// instant, then has the name temp: oldAt), else the old file gets a second
// name first (a link, or a copy where links are impossible) and the new one
// is renamed over it. Without an old file, oldAt is empty.
bool NotePadStore::commitNewFile(
    const QString &temp, const QString &target, QString &oldAt, bool &copied, QString &error)
{
    oldAt.clear();
    copied = false;
    if (KindOfFile(target) == FileKind::Missing && !QFileInfo(target).isSymLink()) {
        if (RenameKeeping(temp, target, &error))
            return true;
        if (KindOfFile(target) == FileKind::Missing)
            return false;
        // A file took the name meanwhile: it is swapped out below.
    }
    switch (withoutExchange ? ExchangeOutcome::Unsupported : ExchangeFiles(temp, target, &error)) {
    case ExchangeOutcome::Exchanged:
        oldAt = temp;
        return true;
    case ExchangeOutcome::Failed:
        return false;
    case ExchangeOutcome::Unsupported:
        break;
    }
    const QString old = freeSavingName(QFileInfo(target).absolutePath(), QStringLiteral("-old"));
    const FileResult second = KeepFileAs(target, old);
    if (!second.ok && !second.sourceMissing) {
        error = second.error;
        return false;
    }
    // Where links are impossible the second name is a copy: it is then
    // known by its size and modification time only.
    copied = second.ok && !IdentityOfName(old).sameFile(IdentityOf(target));
    stepDone();
    if (!RenameReplacing(temp, target)) {
        error = QFile(temp).errorString();
        QFile::remove(old);
        return false;
    }
    if (second.ok)
        oldAt = old;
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
