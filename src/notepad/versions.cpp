/*
 * Chooses the common ancestor for merging two copies of a NotePad, and stores between runs the
 * versions that choice needs. SafeBase() copies the newest version written here and then settles
 * its values one at a time by what the arriving document shows, comparing texts as counted lines
 * without regard to order. KeptVersions rests on two members: m_dir, which only a successful
 * open() sets and without which nothing is read from or written to the disk, and m_known, which
 * open() loads, remember() updates and keep() writes out. keep() belongs at the end of a run,
 * after the last remember().
 */
#include "versions.h"

#include "notepadfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringView>

#include <algorithm>

namespace brevix
{

namespace
{
// The lines of a stored text, each counted as often as it occurs.
QHash<QStringView, int> lineCounts(const QString &text)
{
    // The keys are views into text, so the counts must not outlive it. An empty text still counts
    // as one empty line.
    QHash<QStringView, int> counts;
    for (QStringView line : QStringView(text).split(u"\r\n"))
        ++counts[line];
    return counts;
}

// Every alarm line `latest` added to `shared` is in `theirs` as often.
bool holdsAddedLines(const AlarmList &shared, const AlarmList &latest, const AlarmList &theirs)
{
    QHash<QStringView, int> had;
    for (const Alarm &a : shared)
        ++had[a.line()];
    QHash<QStringView, int> in;
    for (const Alarm &a : theirs)
        ++in[a.line()];
    QHash<QStringView, int> added;
    for (const Alarm &a : latest)
        ++added[a.line()];
    for (auto it = added.cbegin(); it != added.cend(); ++it) {
        // The whole count is asked for, not just the surplus: with a line once in shared and three
        // times in latest, theirs must hold it three times, and two are not enough. A line that
        // latest only removed gives no surplus and is not looked for.
        const int more = it.value() - had.value(it.key());
        if (more > 0 && in.value(it.key()) < it.value())
            return false;
    }
    return true;
}

// The same test for a sheet's text, whatever the order of the lines: with "a" shared, "a, b" as
// latest and "b, c" as theirs, the added b is found and the answer is true, although a is gone
// from theirs.
bool holdsAddedText(const QString &shared, const QString &latest, const QString &theirs)
{
    // Equal texts need no counting, which spares three hashes.
    if (theirs == latest)
        return true;
    const QHash<QStringView, int> had = lineCounts(shared);
    const QHash<QStringView, int> in = lineCounts(theirs);
    const QHash<QStringView, int> now = lineCounts(latest);
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (it.value() > had.value(it.key()) && in.value(it.key()) < it.value())
            return false;
    return true;
}

// The versions a base is chosen from: the one last read from the folder,
// those written here since (oldest first), and the one that came.
struct Candidates {
    // References only, nothing is copied: the documents and the list must live as long as this
    // does.
    const NotePadDocument &shared;
    const QList<const NotePadDocument *> &written;
    const NotePadDocument &theirs;
};

// The value of the newest version written here that theirs holds (proj
// takes it out of a version), else shared's.
template <typename Proj, typename Held>
decltype(auto) newestHeld(const Candidates &c, Proj proj, Held held)
{
    // Searched from the newest back, so the first hit wins; shared's value is the fallback and is
    // not tested. The result has the type proj returns, and the callers' projections return
    // references, so no text or list is copied before one is chosen.
    for (qsizetype i = c.written.size() - 1; i >= 0; --i)
        if (held(proj(*c.written[i])))
            return proj(*c.written[i]);
    return proj(c.shared);
}

// A value theirs holds when it equals it.
template <typename T, typename Proj> void pickValue(T &base, const Candidates &c, Proj proj)
{
    const T &in = proj(c.theirs);
    base = newestHeld(c, proj, [&](const T &v) { return v == in; });
}

// Settles each member by itself, so one record can take values from several versions. With a
// switch off in shared and on in the only written version, theirs being on gives a base of on;
// theirs being off gives off, and the switch still counts as changed here.
template <typename Record, typename Of, typename... Members>
void pickFields(Record &base, const Candidates &c, Of of, Members... members)
{
    (pickValue(
         base.*members,
         c, [&](const NotePadDocument &d) -> const auto & { return of(d).*members; }),
        ...);
}

// The order of the five numbers is the one identityFromText() reads them in; change both together.
// exists is not written, as having a text at all implies it.
QString identityText(const FileIdentity &id)
{
    return QStringLiteral("%1 %2 %3 %4 %5\n")
        .arg(id.device)
        .arg(id.inode)
        .arg(id.size)
        .arg(id.modifiedNs)
        .arg(id.changedNs);
}

FileIdentity identityFromText(const QByteArray &text)
{
    const QList<QByteArray> parts = text.trimmed().split(' ');
    // An empty or cut text does not have five parts and yields a default identity instead of a
    // half-filled one.
    if (parts.size() != 5)
        return {};
    FileIdentity id;
    id.exists = true;
    id.device = parts[0].toULongLong();
    id.inode = parts[1].toULongLong();
    id.size = parts[2].toLongLong();
    id.modifiedNs = parts[3].toLongLong();
    id.changedNs = parts[4].toLongLong();
    return id;
}

// Written whole under its name, or not at all; no sync to the disk: a
// version lost in a crash only makes the next base an older one.
bool writeWhole(const QString &path, QByteArrayView bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The result need not be checked here: QSaveFile remembers a failed write, and commit() then
    // returns false and leaves the former file in place.
    f.write(bytes.data(), bytes.size());
    return f.commit();
}

// Keeps a file that could not be read (no value) apart from one that is empty (an empty array).
std::optional<QByteArray> readWhole(const QString &path)
{
    const FileImage image = ReadRegularFile(path);
    if (!image.read)
        return std::nullopt;
    return image.bytes;
}

// The most fingerprints remember() leaves in the list. A version pushed out at the old end is no
// longer known.
constexpr int KeptFingerprints = 64;
} // namespace

NotePadDocument SafeBase(
    const NotePadDocument &shared, const NotePadDocument &latest, const NotePadDocument &theirs)
{
    // The list holds only a pointer to latest, which is enough because the base comes back by
    // value.
    return SafeBase(shared, QList<const NotePadDocument *> { &latest }, theirs);
}

NotePadDocument SafeBase(const NotePadDocument &shared,
    const QList<const NotePadDocument *> &written, const NotePadDocument &theirs)
{
    if (written.isEmpty())
        return shared;
    const Candidates c { shared, written, theirs };
    // Whatever is not picked below keeps the newest written version's value, so a setting added to
    // the document has to be named here too if it is to be weighed against theirs.
    NotePadDocument base = *written.last();
    const auto settings
        = [](const NotePadDocument &d) -> const ProgramSettings & { return d.settings; };
    pickFields(base.settings, c, settings, &ProgramSettings::alwaysOnTop,
        &ProgramSettings::closeHides, &ProgramSettings::confirmExit, &ProgramSettings::lastBackup,
        &ProgramSettings::numberOfBackups, &ProgramSettings::numberOfSheets,
        &ProgramSettings::rebuildTrayIcon, &ProgramSettings::startingTab,
        &ProgramSettings::tabsFont, &ProgramSettings::toolBarBottom,
        &ProgramSettings::buttonPicture, &ProgramSettings::buttonText);
    const auto history
        = [](const NotePadDocument &d) -> const ClipHistory & { return d.clipHistory; };
    pickFields(base.clipHistory, c, history, &ClipHistory::tab, &ClipHistory::bottom,
        &ClipHistory::clear, &ClipHistory::maxLength, &ClipHistory::separator, &ClipHistory::sound);
    pickValue(
        base.alarmStyle, c, [](const NotePadDocument &d) -> const auto & { return d.alarmStyle; });
    pickValue(
        base.lastCheck, c, [](const NotePadDocument &d) -> const auto & { return d.lastCheck; });
    pickValue(
        base.otherVersion, c,
        [](const NotePadDocument &d) -> const auto & { return d.otherVersion; });
    // Columns, like the sheets below, are matched by index. A version whose column equals shared's
    // ends the search at once, as it added nothing that theirs would have to show.
    for (size_t col = 0; col < base.alarms.columns.size(); ++col) {
        const AlarmList &had = shared.alarms.columns[col];
        const AlarmList &in = theirs.alarms.columns[col];
        base.alarms.columns[col] = newestHeld(
            c, [&](const NotePadDocument &d) -> const AlarmList & { return d.alarms.columns[col]; },
            [&](const AlarmList &now) { return had == now || holdsAddedLines(had, now, in); });
    }
    for (size_t i = 0; i < base.sheets.size(); ++i) {
        Sheet &b = base.sheets[i];
        const auto sheet = [i](const NotePadDocument &d) -> const Sheet & { return d.sheets[i]; };
        pickFields(
            b, c, sheet, &Sheet::caption, &Sheet::look, &Sheet::sortCases, &Sheet::keptLines);
        const QString &hadText = shared.sheets[i].text();
        const QString &inText = theirs.sheets[i].text();
        const QString &text = newestHeld(
            c, [i](const NotePadDocument &d) -> const QString & { return d.sheets[i].text(); },
            [&](const QString &now) {
                return now == hadText || holdsAddedText(hadText, now, inText);
            });
        // b began as the newest version's sheet, so its text is set only where an older one was
        // chosen. text refers to one of the candidates and not to base, so setting b does not
        // disturb it.
        if (text != b.text())
            b.setText(text);
    }
    return base;
}

QString LinesAlsoIn(const QString &text, const QString &also)
{
    // Each line kept uses up one of also's, so the earliest occurrences in text are the ones that
    // stay: "a, a, b" against "a, c" leaves a single "a".
    QHash<QStringView, int> left = lineCounts(also);
    QStringList kept;
    for (QStringView line : QStringView(text).split(u"\r\n")) {
        auto it = left.find(line);
        if (it != left.end() && it.value() > 0) {
            --it.value();
            kept << line.toString();
        }
    }
    return kept.join(QStringLiteral("\r\n"));
}

AlarmList AlarmsAlsoIn(const AlarmList &alarms, const AlarmList &also)
{
    QHash<QStringView, int> left;
    for (const Alarm &a : also)
        ++left[a.line()];
    AlarmList kept;
    // Alarms are matched by their line alone, and the one kept is the entry of the first list, not
    // its counterpart in also.
    for (const Alarm &a : alarms) {
        auto it = left.find(a.line());
        if (it != left.end() && it.value() > 0) {
            --it.value();
            kept << a;
        }
    }
    return kept;
}

bool HoldsNoLineMissingFrom(const NotePadDocument &of, const NotePadDocument &in)
{
    // One pool for sheets and alarms together: a line that moved from one sheet to another is
    // found, and so is an alarm line that now stands in a sheet.
    QHash<QStringView, int> have;
    const auto sheetsOf = [](const NotePadDocument &d) {
        // The number of sheets is held between 0 and MaxSheets before it serves as the bound of an
        // index.
        return std::clamp(d.settings.numberOfSheets, 0, MaxSheets);
    };
    for (int i = 0; i < sheetsOf(in); ++i)
        for (QStringView line : QStringView(in.sheets[size_t(i)].text()).split(u"\r\n"))
            ++have[line];
    for (const AlarmList &column : in.alarms.columns)
        for (const Alarm &a : column)
            ++have[a.line()];
    // Takes one occurrence out of the pool. With "x" once in `in` and twice in `of`, the first
    // call finds 1 and leaves 0, and the second fails.
    const auto take = [&](QStringView line) {
        auto it = have.find(line);
        return it != have.end() && it.value()-- > 0;
    };
    // Empty lines are passed over, since they hold no text that could be lost; otherwise one more
    // blank line would make the answer false.
    for (int i = 0; i < sheetsOf(of); ++i)
        for (QStringView line : QStringView(of.sheets[size_t(i)].text()).split(u"\r\n"))
            if (!line.isEmpty() && !take(line))
                return false;
    for (const AlarmList &column : of.alarms.columns)
        for (const Alarm &a : column)
            if (!take(a.line()))
                return false;
    return true;
}

QString KeptVersions::DefaultRoot()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // The XDG rules have a relative path ignored, so it is treated like an unset variable.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Brevix");
}

void KeptVersions::open(const QString &root, const QString &notePadDir)
{
    // Closed until the folder is ready: each early return below leaves m_dir empty, and the
    // fingerprints then last only for the run.
    m_dir.clear();
    if (root.isEmpty())
        return;
    // The canonical path gives a folder reached through a link the same key as the folder itself.
    // It is empty when the folder does not exist, and the cleaned absolute path stands in for it.
    const QString folder = QDir(notePadDir).canonicalPath().isEmpty()
        ? QDir::cleanPath(QDir(notePadDir).absolutePath())
        : QDir(notePadDir).canonicalPath();
    // The first 16 hex digits, 64 bits of the digest, make a short name without the separators of
    // the path.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const QString dir = root + u'/' + key;
    if (!QDir().mkpath(dir))
        return;
    // For the owner alone, as the text of the notes is stored in here.
    QFile::setPermissions(
        dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // For a person who looks: which NotePad these are the versions of.
    const QString named = dir + QStringLiteral("/Folder");
    if (readWhole(named).value_or(QByteArray()) != folder.toUtf8() + '\n')
        writeWhole(named, folder.toUtf8() + '\n');
    m_dir = dir;
    for (const QByteArray &line :
        readWhole(dir + QStringLiteral("/Versions")).value_or(QByteArray()).split('\n')) {
        // The newline that ends the list leaves an empty last line, which has one part and is
        // skipped like any other line that is not a pair.
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            m_known << Fingerprint { parts[0].toLongLong(), parts[1].toLongLong() };
    }
}

bool KeptVersions::holdsVersions() const
{
    // Latest.id is written last: without it the files may be of two runs.
    return isOpen() && QFileInfo(m_dir + QStringLiteral("/Shared.ini")).isFile()
        && QFileInfo(m_dir + QStringLiteral("/Latest.id")).isFile();
}

FileIdentity KeptVersions::identity() const
{
    if (!isOpen())
        return {};
    return identityFromText(readWhole(m_dir + QStringLiteral("/Latest.id")).value_or(QByteArray()));
}

// False in an open store with kept versions means that the shared version is also the last one
// written: keep() removes Latest.ini then.
bool KeptVersions::holdsLatest() const
{
    return isOpen() && QFileInfo(m_dir + QStringLiteral("/Latest.ini")).isFile();
}

std::optional<QByteArray> KeptVersions::shared() const
{
    return isOpen() ? readWhole(m_dir + QStringLiteral("/Shared.ini")) : std::nullopt;
}

std::optional<QByteArray> KeptVersions::latest() const
{
    return isOpen() ? readWhole(m_dir + QStringLiteral("/Latest.ini")) : std::nullopt;
}

void KeptVersions::remember(const FileIdentity &file)
{
    if (!file.exists)
        return;
    const Fingerprint f { file.size, file.modifiedNs };
    // Removed before it is put in front, so a version seen again moves up instead of standing
    // twice; the other way round the new entry would go as well.
    m_known.removeAll(f);
    m_known.prepend(f);
    while (m_known.size() > KeptFingerprints)
        m_known.removeLast();
}

bool KeptVersions::isKnown(const FileIdentity &file) const
{
    return file.exists && m_known.contains(Fingerprint { file.size, file.modifiedNs });
}

void KeptVersions::keep(const ToKeep &what, const QString &programDir, TwipScale scale) const
{
    if (!isOpen() || !what.latest)
        return;
    // An end cut short between the files below leaves no identity, and so
    // no versions that could mix two runs into a base newer than either.
    const QString id = m_dir + QStringLiteral("/Latest.id");
    // remove() also fails when there was no Latest.id, which is fine. If it is still there, the
    // former run's files are left untouched as a matching set.
    if (!QFile::remove(id) && QFileInfo::exists(id))
        return;
    bool whole = what.sharedKept
        || writeWhole(m_dir + QStringLiteral("/Shared.ini"),
            SerializeNotePad(what.shared ? *what.shared : *what.latest, programDir, scale));
    const QString latest = m_dir + QStringLiteral("/Latest.ini");
    if (what.shared) {
        const QString part = latest + QStringLiteral(".part");
        QFile::remove(part);
        // The identity is compared before the copy and again after it, because another program may
        // replace the file meanwhile. The copy goes to a .part name, cleared first since
        // QFile::copy() does not overwrite, and takes the name Latest.ini only when complete.
        const bool copied = IdentityOf(what.file) == what.identity && QFile::copy(what.file, part)
            && IdentityOf(what.file) == what.identity && RenameReplacing(part, latest);
        if (!copied) {
            QFile::remove(part);
            // whole stands on the right so that the file is written even after an earlier failure;
            // the same holds for Versions below.
            whole = writeWhole(latest, SerializeNotePad(*what.latest, programDir, scale)) && whole;
        }
    } else if (!QFile::remove(latest) && QFileInfo::exists(latest)) {
        // A Latest.ini left from before would pass for a version newer than Shared.ini, so this
        // set gets no identity.
        whole = false;
    }
    QByteArray text;
    for (const Fingerprint &f : m_known)
        text += QByteArray::number(f.size) + ' ' + QByteArray::number(f.modifiedNs) + '\n';
    whole = writeWhole(m_dir + QStringLiteral("/Versions"), text) && whole;
    if (whole)
        writeWhole(id, identityText(what.identity).toLatin1());
}

} // namespace brevix
