/*
 * Recognises conflict copies of the NotePad purely by file name and describes them in words; no
 * file is opened here. SideFilesIn lists a folder with broad wildcards and passes each name to
 * SideFileOf, whose anchored patterns make the real decision. The resulting SideFile then carries
 * everything SideFileOrigin needs for its text. The store also uses SideFileOf to decide which
 * paths a restore may read, so loosening a pattern widens that too.
 */
#include "sidefiles.h"

#include <QDir>
#include <QRegularExpression>

namespace brevix
{

namespace
{
// The patterns check only digit counts, so an impossible date such as 20271301 gets this far and
// yields an invalid QDateTime. An empty time means midnight.
QDateTime localTime(
    const QString &date, const QString &dateFormat, const QString &time, const QString &timeFormat)
{
    const QDate d = QDate::fromString(date, dateFormat);
    const QTime t = time.isEmpty() ? QTime(0, 0) : QTime::fromString(time, timeFormat);
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}
} // namespace

std::optional<SideFile> SideFileOf(const QString &fileName)
{
    // The engines keep the name's case; the letters of their own words are matched as written.
    static const QRegularExpression syncthing(
        QStringLiteral(R"(^Brevix\.sync-conflict-(\d{8})-(\d{6})-([A-Za-z0-9]+)\.ini$)"));
    // The name before the date is optional, but its group keeps its number: without it captured(1)
    // is empty and the date is still captured(2).
    static const QRegularExpression nextcloud(QStringLiteral(
        R"(^Brevix \(conflicted copy (?:(.+) )?(\d{4}-\d{2}-\d{2}) (\d{6})\)(?: \(\d+\))?\.ini$)"));
    static const QRegularExpression owncloud(
        QStringLiteral(R"(^Brevix_conflict-(\d{8})-(\d{6})\.ini$)"));
    static const QRegularExpression dropbox(QStringLiteral(
        R"(^Brevix \((.+)'s conflicted copy (\d{4}-\d{2}-\d{2})(?: \(\d+\))?\)\.ini$)"));
    // The optional -N is the counter FreeSideName adds when a name is taken. Ring slots, named
    // Backup-, do not match.
    static const QRegularExpression brevix(
        QStringLiteral(R"(^Brevix\.ini\.Changed-(\d{8})-(\d{6})(?:-\d+)?\.log$)"));

    SideFile f;
    f.fileName = fileName;
    QRegularExpressionMatch m;
    if ((m = syncthing.match(fileName)).hasMatch()) {
        f.kind = SideFileKind::Syncthing;
        f.when = localTime(
            m.captured(1), QStringLiteral("yyyyMMdd"), m.captured(2), QStringLiteral("HHmmss"));
        f.timeKnown = true;
        f.device = m.captured(3);
    } else if ((m = nextcloud.match(fileName)).hasMatch()) {
        f.kind = SideFileKind::Nextcloud;
        f.when = localTime(
            m.captured(2), QStringLiteral("yyyy-MM-dd"), m.captured(3), QStringLiteral("HHmmss"));
        f.timeKnown = true;
        f.device = m.captured(1);
    } else if ((m = owncloud.match(fileName)).hasMatch()) {
        f.kind = SideFileKind::Nextcloud;
        f.when = localTime(
            m.captured(1), QStringLiteral("yyyyMMdd"), m.captured(2), QStringLiteral("HHmmss"));
        f.timeKnown = true;
    } else if ((m = dropbox.match(fileName)).hasMatch()) {
        f.kind = SideFileKind::Dropbox;
        // No time in this name: when becomes midnight and timeKnown stays false, so that
        // SideFileOrigin does not show 00:00:00 as if it were real.
        f.when = localTime(m.captured(2), QStringLiteral("yyyy-MM-dd"), {}, {});
        f.device = m.captured(1);
    } else if ((m = brevix.match(fileName)).hasMatch()) {
        f.kind = SideFileKind::Brevix;
        f.when = localTime(
            m.captured(1), QStringLiteral("yyyyMMdd"), m.captured(2), QStringLiteral("HHmmss"));
        f.timeKnown = true;
    } else {
        return std::nullopt;
    }
    return f;
}

QList<SideFile> SideFilesIn(const QString &dir)
{
    QList<SideFile> files;
    // The first wildcard also finds Brevix.ini itself, which SideFileOf then drops.
    const QStringList names = QDir(dir).entryList(
        { QStringLiteral("Brevix*.ini"), QStringLiteral("Brevix.ini.Changed-*.log") },
        QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names)
        if (std::optional<SideFile> f = SideFileOf(name))
            files << *f;
    return files;
}

QString SideFileOrigin(const SideFile &file)
{
    QString who;
    QString device = QStringLiteral("Device ");
    switch (file.kind) {
    case SideFileKind::Syncthing:
        who = QStringLiteral("Syncthing");
        break;
    case SideFileKind::Nextcloud:
        who = QStringLiteral("Nextcloud");
        device = QStringLiteral("User ");
        break;
    case SideFileKind::Dropbox:
        who = QStringLiteral("Dropbox");
        device = QStringLiteral("Computer ");
        break;
    case SideFileKind::Brevix:
        who = QStringLiteral("Brevix");
        break;
    }
    QStringList parts { who };
    // A name with an impossible date is still a side file; its origin just leaves the date out.
    if (file.when.isValid())
        parts << file.when.toString(
            file.timeKnown ? QStringLiteral("yyyy/MM/dd HH:mm:ss") : QStringLiteral("yyyy/MM/dd"));
    if (!file.device.isEmpty())
        parts << device + file.device;
    return parts.join(QStringLiteral(", "));
}

} // namespace brevix
