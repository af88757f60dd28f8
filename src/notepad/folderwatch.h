#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace brevix
{

// Watches Brevix.ini and the folders it lives in through the system's file
// notices (inotify), never by looking again and again: a file renamed over
// it, written in place, or a side file appearing beside it. A burst of
// notices (a sync engine writes a temporary file and renames it) is told
// once it has settled: Settle ms after its last notice, and never later than
// Latest ms after its first. What changed is for the caller to find out;
// its own saves are told too, and found to have changed nothing.
class FolderWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int Settle = 300;
    static constexpr int Latest = 1500;

    explicit FolderWatch(QObject *parent = nullptr);

    // file and the folders to watch; watching starts at once.
    void watch(const QString &file, const QStringList &folders);
    // The burst has settled.
    std::function<void()> changed;

    // A notice came (the watcher's signals run this; tests call it).
    void noticed();
    // The burst is taken as settled now (the timer's end; tests call it).
    void settle();
    bool pending() const { return m_timer.isActive(); }
    // How long the timer waits now, in ms, while pending.
    int waiting() const { return m_timer.interval(); }
    QStringList watched() const { return m_watcher.files() + m_watcher.directories(); }

private:
    void arm();

    QFileSystemWatcher m_watcher;
    QTimer m_timer;
    QElapsedTimer m_burst;
    QString m_file;
    QStringList m_folders;
};

} // namespace brevix
