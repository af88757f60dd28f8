#include "daemons.h"
#include "platform/soundtheme.h"

#include <QRegularExpression>
#include <QtTest>

#include <vector>

using namespace brevix;
using namespace brevix::test;

namespace
{

class FakePlayer : public SoundEventPlayer
{
public:
    bool play(const char *eventId) override
    {
        played << QString::fromLatin1(eventId);
        return result;
    }
    QStringList played;
    bool result = true;
};

// sox's "RMS amplitude" of a raw 16-bit stereo recording; -1 when sox fails.
double RmsAmplitude(const QString &raw)
{
    QByteArray errors;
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
    QTest::addColumn<bool>("plays");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("fallbacks");
    QTest::newRow("ring") << true << true << QStringLiteral("alarm-clock-elapsed") << 0;
    QTest::newRow("bell") << false << true << QStringLiteral("bell") << 0;
    QTest::newRow("ring, no server") << true << false << QStringLiteral("alarm-clock-elapsed") << 1;
    QTest::newRow("bell, no server") << false << false << QStringLiteral("bell") << 1;
}

// One sound for every beep: the theme's event, or the bell when it cannot play.
void TestSound::eventForEachBeep()
{
    QFETCH(bool, ring);
    QFETCH(bool, plays);
    QFETCH(QString, event);
    QFETCH(int, fallbacks);
    FakePlayer player;
    player.result = plays;
    int bells = 0;
    SoundThemeBeeper beeper(player, [&] { ++bells; });
    Beeper &seam = beeper;
    if (ring)
        seam.ringAlarm();
    else
        seam.beep();
    QCOMPARE(player.played, QStringList { event });
    QCOMPARE(bells, fallbacks);
}

void TestSound::soundServerRecordsTheRing_data()
{
    QTest::addColumn<bool>("ring");
    QTest::newRow("ring") << true;
    QTest::newRow("bell") << false;
}

// The real sound server: the beep is recorded from the null sink's monitor
// and is not silent.
void TestSound::soundServerRecordsTheRing()
{
    QFETCH(bool, ring);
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
