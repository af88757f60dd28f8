#pragma once

#include "notepad.h"
#include "platform/filesystem.h"
#include "windowplaces.h"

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
// The same where this computer has written several versions since it last
// read one (written: oldest first, latest last): each value is the newest
// written one's that theirs holds, so that a version theirs descends from is
// never taken for older than it is.
NotePadDocument SafeBase(const NotePadDocument &shared,
    const QList<const NotePadDocument *> &written, const NotePadDocument &theirs);

// The lines of text (CR LF apart) that are in also too, each as often as it
// is there, in text's order; AlarmsAlsoIn the same of alarm lines.
QString LinesAlsoIn(const QString &text, const QString &also);
AlarmList AlarmsAlsoIn(const AlarmList &alarms, const AlarmList &also);

// Whether every line of the sheets in use of `of` and every alarm line of
// it is in `in` too, as often, whatever sheet or order it stands in there:
// `of` then holds no text that `in` lacks.
bool HoldsNoLineMissingFrom(const NotePadDocument &of, const NotePadDocument &in);

// The versions of one NotePad this computer read from its folder or wrote
// there, kept outside that folder so that no sync engine takes them along:
// in the user's state folder (XDG_STATE_HOME, ~/.local/state), under
// Brevix/<digest of the NotePad's folder>/. A later run takes its base from
// here. Shared.ini is the version last read from the folder; Latest.ini the
// one last written, while it is not the one read; Latest.id the identity of
// Brevix.ini as last read or written; Versions the size and modification
// time of each version read or written, newest first (a sync engine that
// renames a file into a conflict copy keeps both). They are written when the
// run ends: saves pay nothing for them, and a run that is killed leaves the
// ones of the run before, which only makes the next base older.
class KeptVersions
{
public:
    KeptVersions() = default;
    KeptVersions(const KeptVersions &) = delete;
    KeptVersions &operator=(const KeptVersions &) = delete;

    // $XDG_STATE_HOME/Brevix, or ~/.local/state/Brevix.
    static QString DefaultRoot();

    // Where this folder's versions are kept; an empty root keeps them in
    // memory only, for the run.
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

    // A version this computer read or wrote: the file it was, by its identity.
    void remember(const FileIdentity &file);
    // Whether the file is a version this computer had, by its size and
    // modification time.
    bool isKnown(const FileIdentity &file) const;

    // What is kept for the next run. shared is null when it is the same
    // as latest; sharedKept, when the folder's Shared.ini holds it already.
    // latest is copied from file (by the file system, without reading it
    // where it can) while that is still the version, else written anew.
    struct ToKeep {
        const NotePadDocument *shared = nullptr;
        bool sharedKept = false;
        const NotePadDocument *latest = nullptr;
        QString file;
        FileIdentity identity;
    };
    void keep(const ToKeep &what, const QString &programDir, TwipScale scale) const;

private:
    struct Fingerprint {
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Fingerprint &) const = default;
    };
    QString m_dir;
    QList<Fingerprint> m_known; // newest first
};

} // namespace brevix
