#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace brevix::test
{

// Whole files for the tests: read (empty when unreadable) and written.
inline QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace brevix::test
