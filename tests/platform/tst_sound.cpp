#include "daemons.h"
#include "platform/soundtheme.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <vector>

using namespace brevix;
using namespace brevix::test;

namespace
{

// Plays the events the theme has, while a server answers.
class FakePlayer : public SoundEventPlayer
{
public:
    Played play(const char *eventId) override
    {
        played << QString::fromLatin1(eventId);
        if (!server)
            return Played::No;
        return theme.contains(QString::fromLatin1(eventId)) ? Played::Yes : Played::NoSuchSound;
    }
    QStringList played;
    bool server = true;
    QStringList theme { QStringLiteral("alarm-clock-elapsed"), QStringLiteral("bell") };
};

// sox's "RMS amplitude" of a raw 16-bit stereo recording; -1 when sox fails.
double RmsAmplitude(const QString &raw)
{
    QByteArray errors;
    // The stat effect writes its figures to the error output, and -n drops the audio. A raw file
    // has no header, so rate, encoding, width and channels must be the ones the recorder was
    // started with.
    if (RunTool(QStringLiteral("sox"),
            { QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"),
                QStringLiteral("44100"), QStringLiteral("-e"), QStringLiteral("signed"),
                QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-c"),
                QStringLiteral("2"), raw, QStringLiteral("-n"), QStringLiteral("stat") },
            nullptr, &errors)
        != 0)
        return -1;
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("RMS\\s+amplitude:\\s+([0-9.]+)"))
              .match(QString::fromLocal8Bit(errors));
    // Output without the figure gives -1 as well, which fails the caller's lower bound.
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

} // namespace

class TestSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eventForEachBeep_data();
    void eventForEachBeep();
    void soundServerRecordsTheRing_data();
    void soundServerRecordsTheRing();
    void noSoundServerFallsBackToTheBell();

private:
    QTemporaryDir m_cache;
};

// The sound library keeps what it found of the sound theme in a cache of the
// user's: a cache of the test's own, so that another program's lookups (a
// sound it did not find) cannot answer for this test's.
void TestSound::initTestCase()
{
    QVERIFY(m_cache.isValid());
    qputenv("XDG_CACHE_HOME", m_cache.path().toUtf8());
}

void TestSound::eventForEachBeep_data()
{
    QTest::addColumn<bool>("ring");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QStringList>("theme");
    QTest::addColumn<QStringList>("tried");
    QTest::addColumn<int>("fallbacks");
    const QStringList full { QStringLiteral("alarm-clock-elapsed"), QStringLiteral("bell") };
    const QString ringEvent = QStringLiteral("alarm-clock-elapsed");
    const QString bell = QStringLiteral("bell");
    QTest::newRow("ring") << true << true << full << QStringList { ringEvent } << 0;
    QTest::newRow("bell") << false << true << full << QStringList { bell } << 0;
    QTest::newRow("ring, no server") << true << false << full << QStringList { ringEvent } << 1;
    QTest::newRow("bell, no server") << false << false << full << QStringList { bell } << 1;
    // A theme without the alarm's sound rings its bell before the X bell.
    QTest::newRow("ring, theme without it")
        << true << true << QStringList { bell } << QStringList { ringEvent, bell } << 0;
    QTest::newRow("ring, theme without either")
        << true << true << QStringList {} << QStringList { ringEvent, bell } << 1;
    QTest::newRow("bell, theme without it")
        << false << true << QStringList { ringEvent } << QStringList { bell } << 1;
}

// One sound for every beep: the theme's event, its bell for a ring it has
// no sound for, or the X bell when the theme cannot play.
void TestSound::eventForEachBeep()
{
    QFETCH(bool, ring);
    QFETCH(bool, server);
    QFETCH(QStringList, theme);
    QFETCH(QStringList, tried);
    QFETCH(int, fallbacks);
    FakePlayer player;
    player.server = server;
    player.theme = theme;
    int bells = 0;
    SoundThemeBeeper beeper(player, [&] { ++bells; });
    Beeper &seam = beeper;
    if (ring)
        seam.ringAlarm();
    else
        seam.beep();
    QCOMPARE(player.played, tried);
    QCOMPARE(bells, fallbacks);
}

void TestSound::soundServerRecordsTheRing_data()
{
    QTest::addColumn<bool>("ring");
    QTest::addColumn<bool>("themeHasRing");
    QTest::newRow("ring") << true << true;
    QTest::newRow("bell") << false << true;
    QTest::newRow("ring, a theme with the bell alone") << true << false;
}

// The real sound server: the beep is recorded from the null sink's monitor
// and is not silent.
void TestSound::soundServerRecordsTheRing()
{
    QFETCH(bool, ring);
    QFETCH(bool, themeHasRing);
    // The freedesktop theme as the machine has it, or a copy of it with its bell alone.
    QTemporaryDir data;
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    auto restore = qScopeGuard([&] {
        qputenv("XDG_DATA_DIRS", dataDirs);
        qputenv("XDG_DATA_HOME", dataHome);
    });
    if (!themeHasRing) {
        const QString theme = data.filePath(QStringLiteral("sounds/freedesktop"));
        QVERIFY(QDir().mkpath(theme + QStringLiteral("/stereo")));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/sounds/freedesktop/index.theme"),
            theme + QStringLiteral("/index.theme")));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/sounds/freedesktop/stereo/bell.oga"),
            theme + QStringLiteral("/stereo/bell.oga")));
        qputenv("XDG_DATA_DIRS", data.path().toUtf8());
        qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("home")).toUtf8());
    }
    SoundServer server;
    const QString why = server.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    qputenv("PULSE_SERVER", server.address().toUtf8());
    qputenv("PULSE_CLIENTCONFIG", server.clientConfig().toUtf8());

    QTemporaryDir dir;
    const QString raw = dir.filePath(QStringLiteral("ring.raw"));
    Daemon recorder;
    recorder.process()->setStandardOutputFile(raw);
    QVERIFY(recorder.start(QStringLiteral("parec"),
        { QStringLiteral("-d"), server.monitor(), QStringLiteral("--format=s16le"),
            QStringLiteral("--rate=44100"), QStringLiteral("--channels=2") },
        server.clientEnvironment()));
    // Recording has begun once the first silence arrives.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(raw).size() > 0, 10000);

    CanberraPlayer player;
    int bells = 0;
    SoundThemeBeeper beeper(player, [&] { ++bells; });
    if (ring)
        beeper.ringAlarm();
    else
        beeper.beep();
    QCOMPARE(bells, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!player.playing(), 20000);
    // Half a second more, so the end of the sound is in the file.
    const qint64 end = QFileInfo(raw).size();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(raw).size() > end + 44100 * 4 / 2, 10000);
    recorder.stop();
    server.stop();

    const double rms = RmsAmplitude(raw);
    qInfo("recorded %s: RMS amplitude %.6f", ring ? "ring" : "bell", rms);
    QVERIFY2(rms > 0.001, qPrintable(QString::number(rms)));
}

// No sound server answers: the beep falls back to the bell, once.
void TestSound::noSoundServerFallsBackToTheBell()
{
    QTemporaryDir dir;
    // Without this the client library could start a server of its own when it finds none, and the
    // event would play.
    WriteBytes(dir.filePath(QStringLiteral("client.conf")), "autospawn = no\n");
    qputenv("PULSE_SERVER", ("unix:" + dir.filePath(QStringLiteral("none"))).toUtf8());
    qputenv("PULSE_CLIENTCONFIG", dir.filePath(QStringLiteral("client.conf")).toUtf8());
    CanberraPlayer player;
    int bells = 0;
    SoundThemeBeeper beeper(player, [&] { ++bells; });
    beeper.ringAlarm();
    QCOMPARE(bells, 1);
    beeper.beep();
    QCOMPARE(bells, 2);
}

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
