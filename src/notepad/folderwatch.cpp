#include "folderwatch.h"

#include <QFileInfo>

#include <algorithm>

namespace brevix
{

FolderWatch::FolderWatch(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FolderWatch::settle);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FolderWatch::noticed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::noticed);
}

void FolderWatch::watch(const QString &file, const QStringList &folders)
{
    m_file = file;
    m_folders = folders;
    m_folders.removeDuplicates();
    arm();
}

// A file renamed over the watched one is a file of its own: its name is
// watched again, and so is a folder that came back.
void FolderWatch::arm()
{
    const QStringList files = m_watcher.files();
    if (!m_file.isEmpty() && !files.contains(m_file) && QFileInfo::exists(m_file))
        m_watcher.addPath(m_file);
    const QStringList dirs = m_watcher.directories();
    for (const QString &folder : std::as_const(m_folders))
        if (!dirs.contains(folder) && QFileInfo(folder).isDir())
            m_watcher.addPath(folder);
}

void FolderWatch::noticed()
{
    if (!m_timer.isActive())
        m_burst.start();
    const int left = Latest - int(std::min<qint64>(m_burst.elapsed(), Latest));
    m_timer.start(std::min(Settle, left));
}

void FolderWatch::settle()
{
    m_timer.stop();
    arm();
    if (changed)
        changed();
}

} // namespace brevix
