#pragma once

#include "notepad.h"
#include "platform/filesystem.h"
#include "ring.h"
#include "sidefiles.h"
#include "versions.h"

#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

namespace brevix
{

class Clock;
class Prompter;
class Screen;
struct MergeOutcome;

// Names the saves of an earlier version gave the files they set aside: the
// slot's old backup while the new one was written, and the replaced file
// until it was freed. A save cut short can have left them; start-up removes them.
inline constexpr char SetAsideBackupName[] = "Brevix.ini.Old-Backup.tmp";
inline constexpr char ReplacedFileSuffix[] = ".Replaced.tmp";

// The name a save of this computer writes the new Brevix.ini under, beside
// it, until the new file takes the name Brevix.ini; the old file then has
// this name until it is in the ring. Named after the computer, so that a
// folder synced with another one never mixes up the two computers' saves:
// "Brevix.ini.Saving-<host>.tmp".
QString SavingFileName();

// A short note for the user, which needs no answer: what became of a change
// from elsewhere, or a side file the NotePad may take changes from (offer:
// its name in the folder, which mergeSideFile takes).
struct Notice {
    QString text;
    QString offer;
    bool operator==(const Notice &) const = default;
};

// Why a file that is there cannot be read, in the words of the messages that
// name it: a link to nothing, or a folder, FIFO, device or socket (through
// links too) where a file should be.
QString DanglingLinkReason(const QString &target);
QString NotAFileReason(const QString &path);

// The windows whose places the NotePad keeps.
enum class PlacedWindow { Alarm, About, Options, Print, Restore, Statistics, Find };

// What the windows do around the storage: the main window implements it,
// tests fake it. Every member has a harmless default for a build without windows.
class NotePadView
{
public:
    virtual ~NotePadView() = default;
    // Mirror of Modified: the check mark of the Save Changes item.
    virtual void modifiedChanged(bool modified) { Q_UNUSED(modified) }
    // A backup now exists: the Restore command can be enabled.
    virtual void backupMade() { }
    // The NotePad's values were replaced (loaded, defaults): the windows take
    // over the mirrored values (always-on-top, tabs, fonts, places, options).
    virtual void notePadReplaced() { }
    // Put the current sheet's text into its box (after the defaults on load).
    virtual void showCurrentSheet() { }
    // A change from elsewhere was taken into the notes in place: the windows
    // show them, with the current sheet, its caret and the window's place kept.
    virtual void notesTaken() { }
    // A note for the user that asks nothing; one with an offer replaces an
    // earlier one of the same offer.
    virtual void tell(const Notice &notice) { Q_UNUSED(notice) }
    // A side file offered earlier needs no answer any longer.
    virtual void withdraw(const QString &offer) { Q_UNUSED(offer) }
    // Outer size of a window in pixels, for centring it.
    virtual QSizeF windowSize(PlacedWindow w) const;
    // The main window's default outer width in pixels: 552, or more where
    // the desktop's font needs it for the toolbar's captions.
    virtual int defaultMainWidth() const { return 552; }
};

// The main window at its default size and place (552 x 401 pixels, its right
// border one pixel past the screen's edge, 28 pixels down) and every dialog
// centred over it, kept inside the screen.
void PlaceWindowsByDefault(WindowPlaces &places, const Screen &screen, const NotePadView &sizes);

// Sizes and places as read from a file, held to the screens of the desktop.
void KeepPlacesReachable(WindowPlaces &places, const Screen &screen, const NotePadView &sizes);

enum class LoadOutcome {
    Loaded, // the file was read
    DefaultsApplied, // missing, unreadable, or corrupt and replaced: defaults saved
    EndProgram, // corrupt and the user kept it: end now, without saving
    BackupCorrupt, // a backup was corrupt: path is now "NO!"
    BackupTooLarge // a backup larger than Brevix can hold: refused, said so, nothing changed
};

// Why a file of `bytes` bytes is not read whole: more than the memory the
// system can give now, named with both sizes; empty when it fits.
QString TooLargeToHold(qint64 bytes);
// "The File " + path + " (Current NotePad) Can NOT Be Read:" (or "(Backup of
// the Current NotePad)"), two line breaks and why.
QString UnreadableFileMessage(const QString &path, bool backup, const QString &why);

// Whom a save may show its warnings: the user (in a box), nobody now (an
// alarm's save after a ring: they are held until the window is seen), or
// nobody at all (the program ends on a signal: they go to the standard error).
enum class SaveAsking { MayAsk, NoOneToAsk, Ending };

// Loading, saving with the backup ring, and the defaults.
class NotePadStore
{
public:
    NotePadStore(NotePad &notePad, Prompter &prompter, Clock &clock, Screen &screen,
        NotePadView *view = nullptr);
    ~NotePadStore();
    NotePadStore(const NotePadStore &) = delete;
    NotePadStore &operator=(const NotePadStore &) = delete;

    // The program's directory as the platform reports it, and AppDir (with a
    // trailing separator) derived from it.
    void setProgramDir(const QString &dir);
    QString programDir() const { return m_programDir; }
    QString notePadPath() const; // AppDir + "Brevix.ini"
    static QString backupPath(const QString &appDir, int slot);

    LoadOutcome loadNotePad(QString &path);
    // A backup, or a side file of the folder, replaces the NotePad in memory
    // only when it reads whole; a corrupt one leaves every value as it was and
    // turns path into "NO!".
    LoadOutcome restoreBackup(QString &path);
    // Writes the NotePad. A Brevix.ini changed by another program since it
    // was last read or written is merged in first, and so is one that
    // arrives while the file is written (which is kept in the ring): no
    // version is lost and nothing is asked. A save whose notes equal the
    // file's turns no slot of the ring.
    void saveNotePad(SaveAsking asking = SaveAsking::MayAsk);
    // Shows the warnings of saves that had no one to ask, once each.
    void showHeldNotices();
    bool hasHeldNotices() const { return !m_heldNotices.isEmpty(); }

    // Where the versions of the folder's NotePad are kept between runs (see
    // KeptVersions); an empty root keeps them in memory only. Before the load.
    void keepVersionsIn(const QString &root);
    // The folder's files changed (or the program has just started): a
    // Brevix.ini changed elsewhere is loaded, or merged with the unsaved
    // changes, and told of without a question; side files with changes the
    // NotePad lacks are offered, those without are put into the ring. Only
    // while no window works on a copy of the NotePad.
    void takeOutsideChanges();
    // The user took the offer of a side file (its name in the folder).
    void mergeSideFile(const QString &fileName);
    // The files left in the folder by a save of this computer that was cut
    // short: a version at the saving name goes into the ring (or stays
    // where it is), never unread into nothing. After the load.
    void keepSaveLeftovers();
    // mnuSaveItem "&Save Changes NOW": asks first when nothing changed.
    void saveChangesNow();
    void applyDefaults(bool clearAll);

    void markModified();

    // Called first by every save, to settle what is about to be written.
    std::function<void()> beforeSave;
    // Test seam: called at every step of a save that touches the disk.
    std::function<void()> saveStepHook;
    // Test seam: saves as on a file system that cannot swap two files.
    bool withoutExchange = false;
    // Returns once the files a save gave up (the oldest backup, the replaced
    // NotePad file) are deleted; saves leave that to a thread of its own.
    void finishDeletions() { m_deletion.wait(); }

private:
    enum class ReadStatus { Read, Missing, Unreadable, Damaged, TooLarge };
    struct FileRead {
        ReadStatus status = ReadStatus::Missing;
        QString why; // why an Unreadable file cannot be read
        FileIdentity identity;
        std::shared_ptr<const char> bytes; // the file as read
        qsizetype size = 0;
        QByteArrayView view() const { return QByteArrayView(bytes.get(), size); }
    };
    // A version of the NotePad read from a file of the folder.
    struct Version {
        NotePad notes;
        FileRead file;
    };
    FileRead readFile(NotePad &into, const QString &path, bool isBackup);
    std::optional<Version> readVersion(const QString &path);
    void setModified(bool modified);
    void warn(const QString &text);
    void stepDone();

    // How a change from elsewhere arrived.
    enum class Came { Watched, BeforeSave, DuringSave };
    // What taking a version in did: nothing new, a reload, or a merge.
    enum class Taken { Nothing, Reloaded, Merged };
    Taken takeIn(
        const Version &theirs, Came how, const QString &keptAs, const FileIdentity &replaced);
    void applyNotes(const NotePadDocument &from);
    const NotePadDocument &shared();
    NotePadDocument safeBase(const NotePadDocument &latest, const NotePadDocument &theirs);
    void fileRead(const Version &version);
    void checkAfterStart();
    void lookAtSideFiles();
    bool sideFileBringsNothing(const Version &side, MergeOutcome *merge);
    QString sheetList(const QList<int> &sheets) const;
    QString changedNotice(Taken taken, Came how, const QStringList &kept, const QList<int> &both);
    // ", and the Versions before the Merge Are Kept as …." and the sheets holding both texts.
    QString mergedTail(const QStringList &kept, const QList<int> &both) const;
    QString bothTextsTail(const QList<int> &both) const;

    // The ring: which slot a new backup takes, and the files that go in.
    QString nextRingName(qint64 knownModifiedNs);
    QString putIntoRing(const QString &from, QString *error = nullptr, bool ownName = true);
    QString writeIntoRing(QByteArrayView bytes);
    QString writeIntoRing(const NotePad &version);
    QString sideName() const;

    // One write of Brevix.ini; true when a version arrived while it was
    // written (it is then taken in, and the merge wants writing too).
    bool writeOnce(QStringList &toDelete);
    bool commitNewFile(
        const QString &temp, const QString &target, QString &oldAt, bool &copied, QString &error);
    QString freeSavingName(const QString &folder, const QString &added = {});
    void keepLeftover(const QString &path);

    NotePad &m_np;
    Prompter &m_prompter;
    Clock &m_clock;
    Screen &m_screen;
    NotePadView *m_view;
    NotePadView m_noView;
    QString m_programDir;
    BackgroundDeletion m_deletion;
    SaveAsking m_asking = SaveAsking::MayAsk;
    // Brevix.ini as last read or written (exists false: there was none);
    // nothing before the first load.
    std::optional<FileIdentity> m_knownFile;
    // Its notes: what the folder holds as far as this copy knows, the
    // version a merge's base starts from. The one last read from the folder
    // (shared with the computer that wrote it) stays apart while this copy
    // has written newer ones; read from the kept versions when first needed.
    NotePadDocument m_latest;
    bool m_latestKnown = false; // false: the file on disk was not read (corrupt, missing)
    std::optional<NotePadDocument> m_shared;
    bool m_sharedIsLatest = true;
    // The versions written here between the shared one and the latest,
    // oldest first, a few at most.
    static constexpr int KeptWrittenVersions = 4;
    static constexpr qint64 WrittenVersionsChars = qint64(64) << 20;
    QList<NotePadDocument> m_written;
    bool m_sharedKept = false; // the kept versions hold the shared one already
    // The known file's content is in the ring already: the next save need
    // not put it there again.
    bool m_knownKept = false;
    // The load at start, until the versions an earlier run kept are looked at.
    bool m_startChecked = true;
    FileRead m_startRead; // its identity

    KeptVersions m_versions;
    QString m_versionsRoot;
    // The side files looked at, as they were then, and those offered.
    QHash<QString, FileIdentity> m_sideSeen;
    QHash<QString, std::shared_ptr<Version>> m_offers;
    QStringList m_heldNotices;
};

} // namespace brevix
