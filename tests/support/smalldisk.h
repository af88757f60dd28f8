#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace brevix::test
{

// A folder on a small file system of its own (a tmpfs), which a test can
// fill or make read-only. Mounting needs root; mounted() says whether it was.
class SmallDisk
{
public:
    SmallDisk()
    {
        m_mounted = run({ QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
            QStringLiteral("size=256k,mode=0755"), QStringLiteral("tmpfs"), m_dir.path() });
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), { m_dir.path() });
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    bool makeReadOnly()
    {
        return run({ QStringLiteral("-o"), QStringLiteral("remount,ro"), m_dir.path() });
    }
    // Writes a filler file until nothing more fits.
    void fill() const
    {
        QFile filler(m_dir.filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
    }

private:
    static bool run(const QStringList &arguments)
    {
        QProcess p;
        p.start(QStringLiteral("mount"), arguments);
        return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace brevix::test
