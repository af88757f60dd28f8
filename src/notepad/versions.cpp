#include "versions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <mutex>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace brevix
{

namespace
{
// The lines of a stored text, each counted as often as it occurs.
QHash<QStringView, int> lineCounts(const QString &text)
{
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
        const int more = it.value() - had.value(it.key());
        if (more > 0 && in.value(it.key()) < it.value())
            return false;
    }
    return true;
}

bool holdsAddedText(const QString &shared, const QString &latest, const QString &theirs)
{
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

// latest's value where theirs holds it, else shared's.
template <typename T> void pickValue(T &base, const T &shared, const T &latest, const T &theirs)
{
    base = theirs == latest ? latest : shared;
}

template <typename Record, typename... Members>
void pickFields(Record &base, const Record &shared, const Record &latest, const Record &theirs,
    Members... members)
{
    (pickValue(base.*members, shared.*members, latest.*members, theirs.*members), ...);
}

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
    f.write(bytes.data(), bytes.size());
    return f.commit();
}

std::optional<QByteArray> readWhole(const QString &path)
{
    const FileImage image = ReadRegularFile(path);
    if (!image.read)
        return std::nullopt;
    return image.bytes;
}

constexpr int KeptDigests = 64;
} // namespace

NotePadDocument SafeBase(
    const NotePadDocument &shared, const NotePadDocument &latest, const NotePadDocument &theirs)
{
    NotePadDocument base = latest;
    ProgramSettings &s = base.settings;
    pickFields(s, shared.settings, latest.settings, theirs.settings, &ProgramSettings::alwaysOnTop,
        &ProgramSettings::closeHides, &ProgramSettings::confirmExit, &ProgramSettings::lastBackup,
        &ProgramSettings::numberOfBackups, &ProgramSettings::numberOfSheets,
        &ProgramSettings::rebuildTrayIcon, &ProgramSettings::startingTab,
        &ProgramSettings::tabsFont, &ProgramSettings::toolBarBottom,
        &ProgramSettings::buttonPicture, &ProgramSettings::buttonText);
    pickFields(base.clipHistory, shared.clipHistory, latest.clipHistory, theirs.clipHistory,
        &ClipHistory::tab, &ClipHistory::bottom, &ClipHistory::clear, &ClipHistory::maxLength,
        &ClipHistory::separator, &ClipHistory::sound);
    pickValue(base.alarmStyle, shared.alarmStyle, latest.alarmStyle, theirs.alarmStyle);
    pickValue(base.lastCheck, shared.lastCheck, latest.lastCheck, theirs.lastCheck);
    pickValue(base.otherVersion, shared.otherVersion, latest.otherVersion, theirs.otherVersion);
    for (size_t c = 0; c < base.alarms.columns.size(); ++c) {
        const AlarmList &had = shared.alarms.columns[c];
        const AlarmList &now = latest.alarms.columns[c];
        base.alarms.columns[c]
            = had == now || holdsAddedLines(had, now, theirs.alarms.columns[c]) ? now : had;
    }
    for (size_t i = 0; i < base.sheets.size(); ++i) {
        Sheet &b = base.sheets[i];
        const Sheet &had = shared.sheets[i];
        const Sheet &now = latest.sheets[i];
        const Sheet &in = theirs.sheets[i];
        pickFields(
            b, had, now, in, &Sheet::caption, &Sheet::look, &Sheet::sortCases, &Sheet::keptLines);
        const QString &nowText = now.text();
        const QString &hadText = had.text();
        if (nowText != hadText && !holdsAddedText(hadText, nowText, in.text()))
            b.setText(hadText);
    }
    return base;
}

QString LinesAlsoIn(const QString &text, const QString &also)
{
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
    QHash<QStringView, int> have;
    const auto sheetsOf = [](const NotePadDocument &d) {
        return std::clamp(d.settings.numberOfSheets, 0, MaxSheets);
    };
    for (int i = 0; i < sheetsOf(in); ++i)
        for (QStringView line : QStringView(in.sheets[size_t(i)].text()).split(u"\r\n"))
            ++have[line];
    for (const AlarmList &column : in.alarms.columns)
        for (const Alarm &a : column)
            ++have[a.line()];
    const auto take = [&](QStringView line) {
        auto it = have.find(line);
        return it != have.end() && it.value()-- > 0;
    };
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

QByteArray VersionDigest(QByteArrayView bytes)
{
    // Fast, and the same on this computer from run to run: a digest only
    // tells a version this computer had, and one it does not know only
    // costs a merge.
    QByteArray digest(16, Qt::Uninitialized);
    const quint64 size = quint64(bytes.size());
    const quint64 hash = quint64(qHashBits(bytes.data(), size_t(bytes.size()), 0));
    std::memcpy(digest.data(), &size, 8);
    std::memcpy(digest.data() + 8, &hash, 8);
    return digest;
}

struct KeptVersions::Digests {
    std::mutex mutex;
    QList<QByteArray> list; // newest first
    // Puts digest first; the list as it is then.
    QList<QByteArray> add(const QByteArray &digest)
    {
        const std::lock_guard lock(mutex);
        list.removeAll(digest);
        list.prepend(digest);
        while (list.size() > KeptDigests)
            list.removeLast();
        return list;
    }
};

QString KeptVersions::DefaultRoot()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Brevix");
}

void KeptVersions::open(const QString &root, const QString &notePadDir)
{
    m_dir.clear();
    if (root.isEmpty())
        return;
    const QString folder = QDir(notePadDir).canonicalPath().isEmpty()
        ? QDir::cleanPath(QDir(notePadDir).absolutePath())
        : QDir(notePadDir).canonicalPath();
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const QString dir = root + u'/' + key;
    if (!QDir().mkpath(dir))
        return;
    QFile::setPermissions(
        dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // For a person who looks: which NotePad these are the versions of.
    const QString named = dir + QStringLiteral("/Folder");
    if (readWhole(named).value_or(QByteArray()) != folder.toUtf8() + '\n')
        writeWhole(named, folder.toUtf8() + '\n');
    m_dir = dir;
    for (const QByteArray &line :
        readWhole(dir + QStringLiteral("/Versions")).value_or(QByteArray()).split('\n')) {
        const QByteArray digest = QByteArray::fromHex(line.trimmed());
        if (!digest.isEmpty()) {
            const std::lock_guard lock(m_digests->mutex);
            if (!m_digests->list.contains(digest))
                m_digests->list << digest;
        }
    }
}

bool KeptVersions::holdsVersions() const
{
    return isOpen() && QFileInfo(m_dir + QStringLiteral("/Shared.ini")).isFile();
}

FileIdentity KeptVersions::identity() const
{
    if (!isOpen())
        return {};
    return identityFromText(readWhole(m_dir + QStringLiteral("/Latest.id")).value_or(QByteArray()));
}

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

namespace
{
void writeDigests(const QString &dir, const QList<QByteArray> &digests)
{
    QByteArray text;
    for (const QByteArray &d : digests)
        text += d.toHex() + '\n';
    writeWhole(dir + QStringLiteral("/Versions"), text);
}
} // namespace

void KeptVersions::keepRead(BackgroundDeletion &worker, std::shared_ptr<const char> bytes,
    qsizetype size, const FileIdentity &identity)
{
    // Kept once the store has time for it: a read is often followed at once
    // by a save, whose writing it would slow.
    flush(worker);
    m_pendingRead = { std::move(bytes), size, identity };
}

void KeptVersions::flush(BackgroundDeletion &worker)
{
    PendingRead read = std::exchange(m_pendingRead, {});
    if (!read.bytes)
        return;
    worker.run([dir = m_dir, digests = m_digests, read = std::move(read)] {
        const QByteArrayView view(read.bytes.get(), read.size);
        const QList<QByteArray> list = digests->add(VersionDigest(view));
        if (dir.isEmpty())
            return;
        writeWhole(dir + QStringLiteral("/Shared.ini"), view);
        QFile::remove(dir + QStringLiteral("/Latest.ini"));
        writeWhole(dir + QStringLiteral("/Latest.id"), identityText(read.identity).toLatin1());
        writeDigests(dir, list);
    });
}

void KeptVersions::keepWritten(BackgroundDeletion &worker, int handle, const FileIdentity &identity)
{
    // A read kept for later is older than this write: it goes first.
    flush(worker);
    worker.run([dir = m_dir, digests = m_digests, handle, identity] {
        QFile file;
        QByteArray bytes;
        bool read = false;
        if (handle >= 0 && file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            read = file.seek(0) && ReadUpTo(file, identity.size, bytes);
            file.close();
        }
        if (!read || bytes.size() != identity.size)
            return;
        const QList<QByteArray> list = digests->add(VersionDigest(bytes));
        if (dir.isEmpty())
            return;
        writeWhole(dir + QStringLiteral("/Latest.ini"), bytes);
        writeWhole(dir + QStringLiteral("/Latest.id"), identityText(identity).toLatin1());
        writeDigests(dir, list);
    });
}

bool KeptVersions::isKnown(QByteArrayView bytes) const
{
    const QByteArray digest = VersionDigest(bytes);
    if (m_pendingRead.bytes && digest == VersionDigest(m_pendingRead.view()))
        return true;
    const std::lock_guard lock(m_digests->mutex);
    return m_digests->list.contains(digest);
}

void KeptVersions::remember(QByteArrayView bytes)
{
    m_digests->add(VersionDigest(bytes));
}

KeptVersions::KeptVersions()
    : m_digests(std::make_shared<Digests>())
{
}

KeptVersions::~KeptVersions() = default;

} // namespace brevix
