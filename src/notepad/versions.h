#pragma once

#include "notepad.h"
#include "platform/filesystem.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace brevix
{

// The base a merge with `theirs` may take when this computer last read
// `shared` from the folder and has written `latest` since (latest descends
// from shared, and the NotePad in memory from latest): latest's value where
// theirs shows that it holds latest's change, shared's elsewhere. A version
// written here that theirs may never have seen is so never taken for their
// ancestor: an older base only makes a change look made on both sides, a
// newer one would make this computer's last change look deleted on theirs.
//
// A sheet's text holds latest's change when every line latest added to
// shared's is in theirs too (a line changed counts as added); alarm lines
// likewise; any other value when it equals latest's.
NotePadDocument SafeBase(
    const NotePadDocument &shared, const NotePadDocument &latest, const NotePadDocument &theirs);

// The lines of text (CR LF apart) that are in also too, each as often as it
// is there, in text's order; AlarmsAlsoIn the same of alarm lines.
QString LinesAlsoIn(const QString &text, const QString &also);
AlarmList AlarmsAlsoIn(const AlarmList &alarms, const AlarmList &also);

// Whether every line of the sheets in use of `of` and every alarm line of
// it is in `in` too, as often, whatever sheet or order it stands in there:
// `of` then holds no text that `in` lacks.
bool HoldsNoLineMissingFrom(const NotePadDocument &of, const NotePadDocument &in);

// Tells one file's bytes from another's (their size and a hash of them).
QByteArray VersionDigest(QByteArrayView bytes);

// The versions of one NotePad this computer read from its folder or wrote
// there, kept outside that folder so that no sync engine takes them along:
// in the user's state folder (XDG_STATE_HOME, ~/.local/state), under
// Brevix/<digest of the NotePad's folder>/. A later run takes its base from
// here. Shared.ini is the version last read from the folder; Latest.ini the
// one last written, while it is not the one read; Latest.id the identity of
// Brevix.ini as last read or written; Versions the digests of the versions
// read or written, newest first. The files are written on the store's
// worker thread; a lost or damaged file only makes the next base older.
class KeptVersions
{
public:
    KeptVersions();
    ~KeptVersions();
    KeptVersions(const KeptVersions &) = delete;
    KeptVersions &operator=(const KeptVersions &) = delete;

    // $XDG_STATE_HOME/Brevix, or ~/.local/state/Brevix.
    static QString DefaultRoot();

    // Where this folder's versions are kept; an empty root keeps nothing.
    void open(const QString &root, const QString &notePadDir);
    bool isOpen() const { return !m_dir.isEmpty(); }
    QString dir() const { return m_dir; }

    // What an earlier run kept: whether it kept a version at all, the
    // identity of Brevix.ini it last knew, and the two versions' bytes
    // (latest only while it differs from shared), each read when asked for.
    bool holdsVersions() const;
    FileIdentity identity() const;
    bool holdsLatest() const;
    std::optional<QByteArray> shared() const;
    std::optional<QByteArray> latest() const;

    // The version just read from the folder, whole, with the identity of its
    // file: it becomes the shared and the latest one. Kept on worker with the
    // next job or flush; without a folder to keep them in, only the digest
    // is kept, in memory.
    void keepRead(BackgroundDeletion &worker, std::shared_ptr<const char> bytes, qsizetype size,
        const FileIdentity &identity);
    // What waits to be kept goes to worker now.
    void flush(BackgroundDeletion &worker);
    // The version just written: a second handle of its file, which the job
    // reads and closes, and the file's identity. Runs on worker.
    void keepWritten(BackgroundDeletion &worker, int handle, const FileIdentity &identity);

    // Whether bytes are a version this computer read or wrote (since the
    // versions were first kept).
    bool isKnown(QByteArrayView bytes) const;
    // Remembers a version this computer had, by its bytes.
    void remember(QByteArrayView bytes);

private:
    struct PendingRead {
        std::shared_ptr<const char> bytes;
        qsizetype size = 0;
        FileIdentity identity;
        QByteArrayView view() const { return QByteArrayView(bytes.get(), size); }
    };
    QString m_dir;
    PendingRead m_pendingRead;
    // Shared with the jobs on the worker thread, which append to it.
    struct Digests;
    std::shared_ptr<Digests> m_digests;
};

} // namespace brevix
