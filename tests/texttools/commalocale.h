#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <string>

namespace brevix::test
{

// The C library's numbers with a decimal comma, as a desktop session in
// many countries has them: the application takes the user's locale at
// start. Built with localedef into a temporary folder; restored on leaving.
class CommaNumericLocale
{
public:
    CommaNumericLocale()
    {
        if (!m_dir.isValid())
            return;
        QFile source(m_dir.filePath(QStringLiteral("comma.src")));
        if (!source.open(QIODevice::WriteOnly))
            return;
        source.write("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\n"
                     "END LC_NUMERIC\n");
        source.close();
        // It warns about the categories left out (exit code 1); only the
        // numbers matter.
        QProcess localedef;
        localedef.setStandardOutputFile(QProcess::nullDevice());
        localedef.setStandardErrorFile(QProcess::nullDevice());
        localedef.start(QStringLiteral("localedef"),
            { QStringLiteral("-c"), QStringLiteral("-i"), source.fileName(),
                m_dir.filePath(QStringLiteral("comma")) });
        localedef.waitForFinished();
        if (!QDir(m_dir.filePath(QStringLiteral("comma"))).exists())
            return;
        m_oldPath = qgetenv("LOCPATH");
        m_hadPath = qEnvironmentVariableIsSet("LOCPATH");
        qputenv("LOCPATH", QFile::encodeName(m_dir.path()));
        m_old = std::setlocale(LC_NUMERIC, nullptr);
        m_active = std::setlocale(LC_NUMERIC, "comma") != nullptr
            && std::localeconv()->decimal_point[0] == ',';
    }
    ~CommaNumericLocale()
    {
        if (!m_old.empty())
            std::setlocale(LC_NUMERIC, m_old.c_str());
        if (m_hadPath)
            qputenv("LOCPATH", m_oldPath);
        else
            qunsetenv("LOCPATH");
    }
    bool active() const { return m_active; }

private:
    QTemporaryDir m_dir;
    std::string m_old;
    QByteArray m_oldPath;
    bool m_hadPath = false;
    bool m_active = false;
};

} // namespace brevix::test
