#pragma once

#include "notepad.h"
#include "platform/filesystem.h"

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

// Names a save gives the files it sets aside in the program's folder: the
// slot's old backup while the new one is written, and the replaced file
// until it is freed. A save cut short can leave them; start-up removes them.
inline constexpr char SetAsideBackupName[] = "Brevix.ini.Old-Backup.tmp";
inline constexpr char ReplacedFileSuffix[] = ".Replaced.tmp";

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

// Whether a save may ask the user (an alarm's save after a ring has no one to ask).
enum class SaveAsking { MayAsk, NoOneToAsk };

// The slot of the newest backup file (by modification time) among the first
// ringSize slots in appDir, or -1 when there is none.
int NewestBackupSlot(const QString &appDir, int ringSize);

// Loading, saving with the backup ring, and the defaults.
class NotePadStore
{
public:
    NotePadStore(NotePad &notePad, Prompter &prompter, Clock &clock, Screen &screen,
        NotePadView *view = nullptr);

    // The program's directory as the platform reports it, and AppDir (with a
    // trailing separator) derived from it.
    void setProgramDir(const QString &dir);
    QString programDir() const { return m_programDir; }
    QString notePadPath() const; // AppDir + "Brevix.ini"
    static QString backupPath(const QString &appDir, int slot);

    LoadOutcome loadNotePad(QString &path);
    // A backup replaces the NotePad in memory only when it reads whole; a
    // corrupt one leaves every value as it was and turns path into "NO!".
    LoadOutcome restoreBackup(QString &path);
    // Before writing, a Brevix.ini changed by another program since it was
    // last read or written is taken up (asked, or held as a notice).
    void saveNotePad(SaveAsking asking = SaveAsking::MayAsk);
    // Shows the notices of saves that had no one to ask, once each.
    void showHeldNotices();
    bool hasHeldNotices() const { return !m_heldNotices.isEmpty(); }
    // mnuSaveItem "&Save Changes NOW": asks first when nothing changed.
    void saveChangesNow();
    void applyDefaults(bool clearAll);

    void markModified();

    // Called first by every save, to settle what is about to be written.
    std::function<void()> beforeSave;
    // Test seam: called at every step of a save that touches the disk.
    std::function<void()> saveStepHook;
    // Returns once the files a save gave up (the oldest backup, the replaced
    // NotePad file) are deleted; saves leave that to a thread of its own.
    void finishDeletions() { m_deletion.wait(); }

private:
    // What a backup step changed on disk, so that a failed write can undo it.
    struct RingChange {
        bool made = false; // the slot now holds the current file
        QString slot;
        QString aside; // the slot's earlier file under its temporary name, or empty
        int previousLast = 0;
    };
    enum class ReadStatus { Read, Missing, Unreadable, Damaged, TooLarge };
    struct FileRead {
        ReadStatus status = ReadStatus::Missing;
        QString why; // why an Unreadable file cannot be read
        FileIdentity identity;
    };
    FileRead readFile(NotePad &into, const QString &path, bool isBackup);
    void setModified(bool modified);
    RingChange backupStep(QStringList &toDelete);
    void undoBackup(const RingChange &ring, QStringList &toDelete);
    bool writeFile(QStringList &toDelete);
    bool loadChangedFile(QStringList &toDelete);
    QString keepOwnVersion(QStringList &toDelete);
    QString sideName() const;
    void stepDone();

    NotePad &m_np;
    Prompter &m_prompter;
    Clock &m_clock;
    Screen &m_screen;
    NotePadView *m_view;
    NotePadView m_noView;
    QString m_programDir;
    BackgroundDeletion m_deletion;
    // Brevix.ini as last read or written (exists false: there was none);
    // nothing before the first load.
    std::optional<FileIdentity> m_knownFile;
    QStringList m_heldNotices;
};

} // namespace brevix
