// One NotePad on two computers, end to end. Each computer is simulated on this
// machine: its own X server, home and runtime folder, its own copy of the
// NotePad's folder, and the second one a host name of its own (a UTS
// namespace). Two real Syncthing instances keep the folders in step, then a
// crude engine of the test's own that renames files over each other while
// the copies save. The user's typing arrives as X key events. However the
// files travel, nothing typed is missing from every file.
#include "syncthing.h"
#include "xserver.h"

#include "app/singleinstance.h"
#include "notepad/alarm.h"
#include "notepad/defaults.h"
#include "notepad/minutekey.h"
#include "notepad/notepad.h"
#include "notepad/notepadfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>

using namespace brevix;
using namespace brevix::test;

namespace
{

// Generous bounds for what takes a sync engine, a start or a save: the test
// waits for outcomes, never for a time.
constexpr int Settles = 60000;

const QStringList ProgramFiles { QStringLiteral("Brevix"), QStringLiteral("ReadMe.txt"),
    QStringLiteral("Brevix.hlp"), QStringLiteral("FILE_ID.DIZ") };

// What the second computer is called.
const QString OtherHost = QStringLiteral("brevix-second");

// Waits for condition, which may take its time to look, for at most
// milliseconds of the clock; true once it holds.
bool Eventually(const std::function<bool()> &condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

bool SecondHostAllowed()
{
    return RunTool(QStringLiteral("unshare"), { QStringLiteral("--uts"), QStringLiteral("true") })
        == 0;
}

QString IniOf(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Brevix.ini"));
}

bool Contains(const QString &path, const QString &text)
{
    return ReadBytes(path).contains(text.toUtf8());
}

// Every regular file below folder, the backups and conflict copies included.
QStringList FilesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(
        folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// The sheets of a NotePad file, empty when it cannot be read.
QStringList SheetsOf(const QString &path)
{
    NotePadDocument np;
    if (!ReadNotePad(np, ReadBytes(path)).ok)
        return {};
    QStringList texts;
    for (int i = 0; i < np.settings.numberOfSheets; ++i)
        texts << np.sheets[size_t(i)].text();
    return texts;
}

// The computer of a lock of another host name on this machine.
Computer Named(const QString &host)
{
    Computer c = Computer::thisOne();
    c.host = host;
    return c;
}

// One computer: an X display with a notification area, a home and runtime
// folder, a host name, and Brevix run from its copy of the NotePad's folder.
class Desk
{
public:
    explicit Desk(QString host)
        : m_host(std::move(host))
    {
    }
    ~Desk() { end(); }
    void setHost(const QString &host) { m_host = host; }

    // Empty when the display and its tray run, else why not.
    QString start()
    {
        const QString why = m_x.start();
        if (!why.isEmpty())
            return why;
        m_trayer.process()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_trayer.process()->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        if (!m_trayer.start(QStringLiteral("trayer"),
                { QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--widthtype"),
                    QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120") },
                m_x.environment()))
            return QStringLiteral("trayer does not start");
        for (const char *sub : { "home", "runtime", "config", "data", "cache", "state" })
            QDir().mkpath(m_home.filePath(QLatin1String(sub)));
        ::chmod(QFile::encodeName(m_home.filePath(QStringLiteral("runtime"))).constData(), 0700);
        WriteBytes(m_home.filePath(QStringLiteral("pulse.conf")), "autospawn = no\n");
        return {};
    }
    void stop()
    {
        end();
        m_trayer.stop();
        m_x.stop();
    }

    // The host name Brevix runs under; empty for this machine's own.
    QString host() const { return m_host; }
    Computer computer() const { return m_host.isEmpty() ? Computer::thisOne() : Named(m_host); }
    QString lockName() const { return SingleInstance::lockFileName(computer()); }
    const XServer &x() const { return m_x; }

    // Starts Brevix in folder (once its program files are there). A start
    // while one runs is a second start of this computer's.
    std::unique_ptr<QProcess> launch(const QString &folder, const QStringList &arguments = {})
    {
        QProcessEnvironment env = m_x.environment();
        env.insert(QStringLiteral("HOME"), m_home.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_home.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // No desktop bus or sound server of the machine's: a ring beeps the X bell.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
            QStringLiteral("unix:path=") + m_home.filePath(QStringLiteral("runtime/nobus")));
        env.insert(QStringLiteral("PULSE_SERVER"),
            QStringLiteral("unix:") + m_home.filePath(QStringLiteral("runtime/nopulse")));
        env.insert(
            QStringLiteral("PULSE_CLIENTCONFIG"), m_home.filePath(QStringLiteral("pulse.conf")));
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        const QString program = QDir(folder).filePath(QStringLiteral("Brevix"));
        if (m_host.isEmpty()) {
            p->start(program, arguments);
        } else {
            // The host name of its own, then Brevix in the same process.
            p->start(QStringLiteral("unshare"),
                QStringList { QStringLiteral("--uts"), QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral(
                        "printf %s \"$1\" >/proc/sys/kernel/hostname && shift && exec \"$@\""),
                    QStringLiteral("sh"), m_host, program }
                    + arguments);
        }
        p->waitForStarted(10000);
        return p;
    }

    // Runs Brevix in folder as this computer's copy, until end().
    bool run(const QString &folder)
    {
        m_brevix = launch(folder);
        return m_brevix->state() == QProcess::Running && !window().isEmpty();
    }
    // Ends the copy as the desktop does at log-out (it saves).
    bool end()
    {
        if (!m_brevix)
            return true;
        bool clean = true;
        if (m_brevix->state() != QProcess::NotRunning) {
            m_brevix->terminate();
            clean = m_brevix->waitForFinished(30000);
            if (!clean) {
                m_brevix->kill();
                m_brevix->waitForFinished(10000);
            }
        }
        clean = clean && m_brevix->exitStatus() == QProcess::NormalExit;
        m_brevix.reset();
        return clean;
    }
    QProcess *brevix() const { return m_brevix.get(); }

    // The shown main window of the copy, waited for; empty when there is none.
    QString window() const
    {
        if (!m_brevix)
            return {};
        QByteArray id;
        WaitFor(
            [&] {
                id = m_x.xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(m_brevix->processId()),
                    QStringLiteral("--name"), QStringLiteral("^Brevix by Quenbry") });
                return !id.isEmpty() || m_brevix->state() != QProcess::Running;
            },
            Settles);
        return QString::fromLatin1(id.split('\n').value(0));
    }
    // Whether a question or warning of Brevix is on this display.
    bool boxShown() const
    {
        return !m_x.xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--name"), QStringLiteral("^Brevix Warning!$") })
                    .isEmpty();
    }

    // The keyboard goes to the main window, as a click on it would give it.
    bool focus() const
    {
        const QString w = window();
        if (w.isEmpty())
            return false;
        return WaitFor([&] {
            m_x.xdotool({ QStringLiteral("windowfocus"), w });
            return QString::fromLatin1(m_x.xdotool({ QStringLiteral("getwindowfocus") })) == w;
        });
    }
    // Keys pressed and released, in xdotool's names ("ctrl+End").
    void key(const QStringList &keys) const
    {
        m_x.xdotool(
            QStringList { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30") }
            + keys);
    }
    // Text typed key by key; the test keeps it to look for it in the files.
    void type(const QString &text, QStringList &typed) const
    {
        m_x.xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
            QStringLiteral("--"), text });
        typed << text;
    }
    // A new last line of the current sheet.
    void appendLine(const QString &text, QStringList &typed) const
    {
        key({ QStringLiteral("ctrl+End"), QStringLiteral("Return") });
        type(text, typed);
    }
    // A new first line of the current sheet.
    void prependLine(const QString &text, QStringList &typed) const
    {
        key({ QStringLiteral("ctrl+Home") });
        type(text, typed);
        key({ QStringLiteral("Return") });
    }
    void save() const { key({ QStringLiteral("ctrl+s") }); }
    // Shows the i-th sheet, as the user does: a click on its tab. mark is in
    // that sheet's text only, so that what the box then shows tells whether
    // the click found the tab.
    bool showSheet(int i, const QString &mark) const
    {
        const QString w = window();
        // Tabs of one letter are some 36 pixels wide at the design font;
        // elsewhere the tab is looked for along the strip.
        QList<int> places { 19 + 36 * i };
        for (int x = 8; x < 480; x += 12)
            places << x;
        for (const int x : std::as_const(places)) {
            m_x.xdotool(
                { QStringLiteral("mousemove"), QStringLiteral("--window"), w, QString::number(x),
                    QStringLiteral("40"), QStringLiteral("click"), QStringLiteral("1") });
            if (shownText().contains(mark))
                return true;
        }
        return false;
    }
    // Whether the note bar over the sheet box offers a merge, as the user
    // sees it: in a bar of the tooltips' colour, a note that only tells has
    // one button (Dismiss), an offer two (Merge and Dismiss).
    bool offerShown() const
    {
        const QString w = window();
        QByteArray png;
        if (w.isEmpty()
            || m_x.run(QStringLiteral("import"),
                   { QStringLiteral("-window"), w, QStringLiteral("png:-") }, &png)
                != 0)
            return false;
        const QImage shot = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
        const QRgb bar = qRgb(255, 255, 220);
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < shot.height(); ++y) {
            int count = 0;
            for (int x = 0; x < shot.width(); ++x)
                count += shot.pixel(x, y) == bar;
            if (count > shot.width() / 4) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        if (top < 0)
            return false;
        // Across the bar's middle: the buttons are long runs of other colours,
        // the note's letters short ones.
        const int y = (top + bottom) / 2;
        int buttons = 0;
        int run = 0;
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) != bar) {
                ++run;
                continue;
            }
            buttons += run >= 40;
            run = 0;
        }
        return buttons >= 2;
    }
    // What the current sheet's box shows: all of it selected and copied.
    QString shownText() const
    {
        key({ QStringLiteral("ctrl+l"), QStringLiteral("ctrl+c"), QStringLiteral("ctrl+End") });
        return m_x.clipboard();
    }

private:
    QString m_host;
    XServer m_x;
    Daemon m_trayer;
    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_brevix;
};

// The NotePad both computers start from: short captions, a line of text in
// the first sheets, and one alarm that rings once at minute `ring`, showing
// nothing (no window to answer), then switches itself off.
QByteArray StartingNotePad(const QString &folder, const QDateTime &ring)
{
    NotePad np;
    ApplyDefaultSettings(np, true, MinuteKey(QDateTime::currentDateTime()));
    const QString letters = QStringLiteral("ABCDEFG");
    for (int i = 0; i < np.settings.numberOfSheets; ++i)
        np.sheets[size_t(i)].caption = letters.mid(i, 1);
    np.sheets[0].setText(QStringLiteral("first sheet\r\n"));
    np.sheets[1].setText(QStringLiteral("second sheet\r\n"));
    np.clipHistory.tab = 0;
    np.settings.confirmExit = false;
    if (ring.isValid()) {
        Alarm alarm = Alarm::newAt(ring);
        alarm.setStatus(Alarm::Status::OnThenOff);
        alarm.showNothing();
        np.alarms.ordinary() << alarm;
    }
    return SerializeNotePad(np, folder);
}

// The first whole minute at least `seconds` from now.
QDateTime MinuteAfter(int seconds)
{
    QDateTime t = QDateTime::currentDateTime().addSecs(seconds + 60);
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
}

// A sync engine of the crudest kind: every 50 ms it copies each folder's
// Brevix.ini that changed since it last looked to the other folder, under a
// temporary name renamed over the file there, whatever Brevix is doing. It
// knows no conflicts: where both changed, the later look wins, as a script
// of rsync run both ways would.
class CrudeEngine
{
public:
    CrudeEngine(QString a, QString b)
        : m_dirs { std::move(a), std::move(b) }
    {
        m_thread = std::thread([this] { run(); });
    }
    ~CrudeEngine()
    {
        m_stop = true;
        m_thread.join();
    }
    int copies() const { return m_copies; }

private:
    struct Seen {
        qint64 mtime = -1, ctime = -1, size = -1, inode = -1;
        bool operator==(const Seen &) const = default;
    };
    static Seen Look(const QString &path)
    {
        struct stat st = {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return {};
        return { qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec, qint64(st.st_size),
            qint64(st.st_ino) };
    }
    void run()
    {
        Seen seen[2] = { Look(IniOf(m_dirs[0])), Look(IniOf(m_dirs[1])) };
        while (!m_stop) {
            for (int from = 0; from < 2; ++from) {
                const int to = 1 - from;
                const Seen now = Look(IniOf(m_dirs[from]));
                if (now == seen[from] || now.size < 0)
                    continue;
                seen[from] = now;
                const QByteArray bytes = ReadBytes(IniOf(m_dirs[from]));
                if (bytes.isEmpty() || bytes == ReadBytes(IniOf(m_dirs[to])))
                    continue;
                const QString temp = QDir(m_dirs[to]).filePath(QStringLiteral(".engine.tmp"));
                if (WriteBytes(temp, bytes)
                    && ::rename(QFile::encodeName(temp).constData(),
                           QFile::encodeName(IniOf(m_dirs[to])).constData())
                        == 0) {
                    seen[to] = Look(IniOf(m_dirs[to]));
                    ++m_copies;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    QString m_dirs[2];
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_copies { 0 };
    std::thread m_thread;
};

} // namespace

class TestSyncedFolders : public QObject
{
    Q_OBJECT

    Syncthing m_engines[2];
    Desk m_desks[2] { Desk(QString()), Desk(OtherHost) };
    bool m_secondHost = false;
    QStringList m_typed; // every text typed in this case
    int m_folders = 0;

    Desk &first() { return m_desks[0]; }
    Desk &second() { return m_desks[1]; }

    // A NotePad folder on each computer, kept in step by the two Syncthing
    // instances; the programs stay on each computer, and `ignored` names what
    // else does. The starting NotePad is put on the first and reaches the
    // second through the engines.
    void shareFolders(QTemporaryDir (&dirs)[2], const QByteArray &ignored, const QDateTime &ring)
    {
        const QString id = QStringLiteral("notepad-%1").arg(++m_folders);
        for (QTemporaryDir &dir : dirs) {
            QVERIFY(dir.isValid());
            for (const QString &file : ProgramFiles)
                QVERIFY(QFile::copy(QStringLiteral(BREVIX_RUN_DIR "/") + file, dir.filePath(file)));
            QByteArray ignore;
            for (const QString &file : ProgramFiles)
                ignore += '/' + file.toUtf8() + '\n';
            // As README's list: a save's temporary files stay on their computer.
            ignore += "/Brevix.ini.*.tmp\n";
            QVERIFY(WriteBytes(dir.filePath(QStringLiteral(".stignore")), ignore + ignored));
        }
        QVERIFY(WriteBytes(IniOf(dirs[0].path()), StartingNotePad(dirs[0].path(), ring)));
        for (int i = 0; i < 2; ++i)
            QVERIFY2(
                m_engines[i].share(id, dirs[i].path(), m_engines[1 - i]), "the folder is shared");
        if (!ignored.contains("Brevix.ini"))
            QVERIFY2(Eventually(
                         [&] {
                             return ReadBytes(IniOf(dirs[1].path()))
                                 == ReadBytes(IniOf(dirs[0].path()));
                         },
                         Settles),
                "the starting NotePad reaches the second computer");
    }

    void startBoth(const QString &firstFolder, const QString &secondFolder)
    {
        QVERIFY2(first().run(firstFolder), "Brevix starts on the first computer");
        QVERIFY2(second().run(secondFolder), "Brevix starts on the second computer");
    }

    // Nothing typed is missing from every file: each text is in one file at
    // least, of either folder, backups and conflict copies included.
    void nothingTypedIsLost(const QStringList &folders)
    {
        QList<QByteArray> contents;
        for (const QString &folder : folders)
            for (const QString &file : FilesBelow(folder))
                contents << ReadBytes(file);
        QStringList missing;
        for (const QString &text : std::as_const(m_typed))
            if (std::none_of(contents.begin(), contents.end(),
                    [&](const QByteArray &c) { return c.contains(text.toUtf8()); }))
                missing << text;
        QVERIFY2(
            missing.isEmpty(), qPrintable(QStringLiteral("in no file: ") + missing.join(u", ")));
    }

    // What a failed case leaves for its reader: every file of both folders,
    // and the sheets of each NotePad among them.
    static void showFolders(const QTemporaryDir (&dirs)[2])
    {
        for (const QTemporaryDir &dir : dirs)
            for (const QString &file : FilesBelow(dir.path())) {
                QString text
                    = QStringLiteral("%1 (%2 bytes)").arg(file).arg(QFileInfo(file).size());
                const QString name = QFileInfo(file).fileName();
                if (name.startsWith(QStringLiteral("Brevix")) && !ProgramFiles.contains(name)
                    && !name.endsWith(QStringLiteral(".lock")))
                    for (const QString &sheet : SheetsOf(file))
                        if (!sheet.isEmpty())
                            text += QStringLiteral("\n  | ")
                                + QString(sheet).replace(
                                    QStringLiteral("\r\n"), QStringLiteral("\n  | "));
                qInfo("%s", qPrintable(text));
            }
    }

    // Waits until both copies and the engines are done: the folders have been
    // still for a few seconds and the two NotePads hold the same sheets.
    bool settled(const QString &a, const QString &b)
    {
        const auto look = [](const QString &folder) {
            QByteArray seen;
            for (const QString &file : FilesBelow(folder)) {
                const QFileInfo info(file);
                seen += file.toUtf8() + ' ' + QByteArray::number(info.size()) + ' '
                    + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '\n';
            }
            return seen;
        };
        QByteArray before;
        QDeadlineTimer still(3000);
        return Eventually(
            [&] {
                const QByteArray now = look(a) + look(b);
                if (now != before) {
                    before = now;
                    still.setRemainingTime(3000);
                    return false;
                }
                return still.hasExpired() && SheetsOf(IniOf(a)) == SheetsOf(IniOf(b));
            },
            2 * Settles);
    }

    // No sheet of either NotePad holds both texts between markers: only a
    // sheet changed on both computers needs them.
    void noSheetHoldsBothTexts(const QString &a, const QString &b)
    {
        for (const QString &folder : { a, b }) {
            const QStringList sheets = SheetsOf(IniOf(folder));
            for (qsizetype i = 0; i < sheets.size(); ++i)
                QVERIFY2(!sheets[i].contains(QStringLiteral("<<<<<<<")),
                    qPrintable(
                        QStringLiteral("sheet %1 of %2:\n%3").arg(i + 1).arg(folder, sheets[i])));
        }
    }

    // Both NotePads hold every text typed, once the engines have settled.
    void bothHoldEverything(const QString &a, const QString &b)
    {
        for (const QString &text : std::as_const(m_typed)) {
            QVERIFY2(
                Eventually([&] { return Contains(IniOf(a), text); }, Settles), qPrintable(text));
            QVERIFY2(
                Eventually([&] { return Contains(IniOf(b), text); }, Settles), qPrintable(text));
        }
    }

private slots:
    void initTestCase()
    {
        for (const char *tool : { "syncthing", "Xvfb", "xdotool", "xclip", "trayer", "unshare" })
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                qPrintable(QStringLiteral("%1 is missing: scripts/setup.sh installs it")
                               .arg(QLatin1String(tool))));
        m_secondHost = SecondHostAllowed();
        if (!m_secondHost) {
            // Without a host name of its own the second computer would share
            // the first one's lock name: it runs as this machine then.
            qWarning("unshare --uts is not permitted here: the second computer runs under this "
                     "machine's host name, and the case of the lock files is skipped");
            m_desks[1].setHost(QString());
        }
        for (Desk &desk : m_desks) {
            const QString why = desk.start();
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        for (Syncthing &engine : m_engines) {
            const QString why = engine.start();
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        QVERIFY(m_engines[0].introduce(m_engines[1]));
        QVERIFY(m_engines[1].introduce(m_engines[0]));
        QVERIFY2(Eventually([&] { return m_engines[0].connectedTo(m_engines[1]); }, Settles),
            "the Syncthing instances connect");
    }

    void init() { m_typed.clear(); }

    void cleanup()
    {
        for (Desk &desk : m_desks)
            desk.end();
    }

    void cleanupTestCase()
    {
        for (Desk &desk : m_desks)
            desk.stop();
        for (Syncthing &engine : m_engines)
            engine.stop();
    }

    // The lock files travel with the folder: each computer runs on its own,
    // a lock of the other computer neither blocks a start nor gets it handed
    // over, and each copy removes its own lock file only.
    void eachComputerKeepsItsOwnLock()
    {
        if (!m_secondHost)
            QSKIP("the second computer needs a host name of its own: unshare --uts is not "
                  "permitted here");
        // Only the lock files are kept in step here: the NotePads stay apart.
        QTemporaryDir dirs[2];
        const auto endCopies = qScopeGuard([&] {
            cleanup();
            if (QTest::currentTestFailed())
                showFolders(dirs);
        });
        shareFolders(dirs, "/Brevix.ini*\n", QDateTime());
        if (QTest::currentTestFailed())
            return;
        const QString firstLock = first().lockName();
        const QString secondLock = second().lockName();
        QVERIFY(firstLock != secondLock);
        QVERIFY(firstLock.startsWith(QStringLiteral("Brevix.")) && firstLock.endsWith(u".lock"));

        QVERIFY2(first().run(dirs[0].path()), "Brevix starts on the first computer");
        QVERIFY2(Eventually([&] { return QFile::exists(dirs[1].filePath(firstLock)); }, Settles),
            "the first computer's lock reaches the second");
        // The first computer's lock is in the second's folder: it starts anyway.
        QVERIFY2(second().run(dirs[1].path()), "Brevix starts beside the other computer's lock");
        for (const QTemporaryDir &dir : dirs) {
            QVERIFY2(Eventually([&] { return QFile::exists(dir.filePath(secondLock)); }, Settles),
                "the second computer's lock is in both folders");
            QVERIFY(QFile::exists(dir.filePath(firstLock)));
        }
        QCOMPARE(ReadBytes(dirs[0].filePath(secondLock)).split('\n').value(2), OtherHost.toUtf8());
        QCOMPARE(ReadBytes(dirs[1].filePath(firstLock)).split('\n').value(2),
            QSysInfo::machineHostName().toUtf8());

        // A second start on the second computer comes to its own copy and ends.
        const auto again = second().launch(dirs[1].path());
        QVERIFY(again->waitForFinished(Settles));
        QCOMPARE(again->exitCode(), 0);
        QCOMPARE(first().brevix()->state(), QProcess::Running);
        QCOMPARE(second().brevix()->state(), QProcess::Running);
        QVERIFY(!first().boxShown() && !second().boxShown());

        // Each end removes its own lock; the engines carry that over.
        QVERIFY(second().end());
        for (const QTemporaryDir &dir : dirs)
            QVERIFY2(Eventually([&] { return !QFile::exists(dir.filePath(secondLock)); }, Settles),
                "the second computer's lock is gone from both folders");
        QVERIFY(QFile::exists(dirs[0].filePath(firstLock)));
        QVERIFY(QFile::exists(dirs[1].filePath(firstLock)));
        QVERIFY(first().end());
        for (const QTemporaryDir &dir : dirs)
            QVERIFY2(Eventually([&] { return !QFile::exists(dir.filePath(firstLock)); }, Settles),
                "the first computer's lock is gone from both folders");
    }

    // The everyday case: both computers running on the one synced NotePad.
    void bothComputersFollowEachOther()
    {
        QTemporaryDir dirs[2];
        const auto endCopies = qScopeGuard([&] {
            cleanup();
            if (QTest::currentTestFailed())
                showFolders(dirs);
        });
        const QDateTime ring = MinuteAfter(60);
        shareFolders(dirs, {}, ring);
        if (QTest::currentTestFailed())
            return;
        const QString a = dirs[0].path();
        const QString b = dirs[1].path();
        startBoth(a, b);
        if (QTest::currentTestFailed())
            return;

        // A change on one computer reaches the other, which shows it without a
        // question: nothing was modified there.
        QVERIFY(first().focus());
        first().appendLine(QStringLiteral("typed-a-reload"), m_typed);
        first().save();
        QVERIFY2(Eventually(
                     [&] { return Contains(IniOf(b), QStringLiteral("typed-a-reload")); }, Settles),
            "the change reaches the second computer");
        QVERIFY(second().focus());
        QVERIFY2(
            Eventually(
                [&] { return second().shownText().contains(QStringLiteral("typed-a-reload")); },
                Settles),
            "the second computer shows the change");
        QVERIFY(!second().boxShown());
        QVERIFY2(settled(a, b), "the computers agree");

        // Different sheets edited on both, saved at the same moment.
        QVERIFY(second().showSheet(1, QStringLiteral("second sheet")));
        second().appendLine(QStringLiteral("typed-b-second-sheet"), m_typed);
        QVERIFY(first().focus());
        first().appendLine(QStringLiteral("typed-a-first-sheet"), m_typed);
        first().save();
        second().save();
        bothHoldEverything(a, b);
        QVERIFY2(settled(a, b), "the computers agree");
        for (const QString &folder : { a, b }) {
            const QStringList sheets = SheetsOf(IniOf(folder));
            QVERIFY(sheets.value(0).contains(QStringLiteral("typed-a-first-sheet")));
            QVERIFY(sheets.value(1).contains(QStringLiteral("typed-b-second-sheet")));
        }
        QVERIFY(!first().boxShown() && !second().boxShown());
        noSheetHoldsBothTexts(a, b);

        // The same sheet edited on both, on lines apart: merged without a question.
        QVERIFY(second().focus());
        QVERIFY(second().showSheet(0, QStringLiteral("first sheet")));
        second().prependLine(QStringLiteral("typed-b-top"), m_typed);
        QVERIFY(first().focus());
        first().appendLine(QStringLiteral("typed-a-bottom"), m_typed);
        first().save();
        second().save();
        bothHoldEverything(a, b);
        QVERIFY2(settled(a, b), "the computers agree");
        QVERIFY(!first().boxShown() && !second().boxShown());
        noSheetHoldsBothTexts(a, b);

        // The same line edited on both: both texts are kept.
        first().key({ QStringLiteral("ctrl+End") });
        first().type(QStringLiteral(" typed-a-same-line"), m_typed);
        QVERIFY(second().focus());
        second().key({ QStringLiteral("ctrl+End") });
        second().type(QStringLiteral(" typed-b-same-line"), m_typed);
        second().save();
        QVERIFY(first().focus());
        first().save();
        bothHoldEverything(a, b);
        QVERIFY2(settled(a, b), "the computers agree");
        // The user finds them in the sheet, between the markers.
        for (const QString &folder : { a, b })
            QVERIFY2(SheetsOf(IniOf(folder))
                         .value(0)
                         .contains(QStringLiteral(
                             "<<<<<<< On THIS Computer (Brevix Kept Both Texts):\r\n")),
                qPrintable(folder));

        // An alarm rings on both while the second is hidden in the tray: its
        // save after the ring keeps what the first typed meanwhile.
        QVERIFY(second().focus());
        second().key({ QStringLiteral("ctrl+h") });
        QVERIFY(first().focus());
        first().appendLine(QStringLiteral("typed-a-before-the-ring"), m_typed);
        first().save();
        QVERIFY2(Eventually(
                     [&] { return QDateTime::currentDateTime() > ring.addSecs(60); }, 3 * Settles),
            "the alarm's minute has passed");
        for (const QString &folder : { a, b })
            QVERIFY2(
                Eventually([&] { return Contains(IniOf(folder), QStringLiteral("\r\nOFF    ")); },
                    Settles),
                "the alarm rang and switched itself off");
        bothHoldEverything(a, b);

        QVERIFY(first().end());
        QVERIFY(second().end());
        nothingTypedIsLost({ a, b });
    }

    // One computer offline while both are edited, each in a sheet of its own:
    // the engine leaves a conflict copy, which Brevix finds and merges.
    void offlineEditsGiveAConflictCopy()
    {
        QTemporaryDir dirs[2];
        const auto endCopies = qScopeGuard([&] {
            cleanup();
            if (QTest::currentTestFailed())
                showFolders(dirs);
        });
        shareFolders(dirs, {}, QDateTime());
        if (QTest::currentTestFailed())
            return;
        const QString a = dirs[0].path();
        const QString b = dirs[1].path();
        startBoth(a, b);
        if (QTest::currentTestFailed())
            return;
        const QString id = QStringLiteral("notepad-%1").arg(m_folders);
        QVERIFY(m_engines[1].pause(id, true));
        QVERIFY(first().focus());
        first().appendLine(QStringLiteral("typed-a-offline"), m_typed);
        first().save();
        QVERIFY(second().focus());
        QVERIFY(second().showSheet(1, QStringLiteral("second sheet")));
        second().appendLine(QStringLiteral("typed-b-offline"), m_typed);
        second().save();
        QVERIFY2(Eventually([&] { return Contains(IniOf(a), QStringLiteral("typed-a-offline")); },
                     Settles),
            "the first computer saved offline");
        QVERIFY2(Eventually([&] { return Contains(IniOf(b), QStringLiteral("typed-b-offline")); },
                     Settles),
            "the second computer saved offline");
        QVERIFY(m_engines[1].pause(id, false));
        // The engine keeps one version as Brevix.ini and the other in a
        // conflict copy, which it brings to both computers.
        const QRegularExpression conflict(
            QStringLiteral("^Brevix\\.sync-conflict-\\d{8}-\\d{6}-\\w+\\.ini$"));
        const auto conflictCopies = [&](const QString &folder) {
            QStringList found;
            for (const QString &name : QDir(folder).entryList(QDir::Files))
                if (conflict.match(name).hasMatch())
                    found << name;
            return found;
        };
        QVERIFY2(
            Eventually([&] { return !(conflictCopies(a) + conflictCopies(b)).isEmpty(); }, Settles),
            "Syncthing left a conflict copy");
        // A computer whose NotePad lacks lines of the copy offers it in its note
        // bar, and the user takes the offer (Merge, Alt+M). Where the engine
        // brought the other version as Brevix.ini first, that computer merged
        // it at once, so the copy holds nothing new: it goes into the ring
        // unasked, and no copy is left in either folder.
        QVERIFY2(Eventually(
                     [&] {
                         for (Desk &desk : m_desks)
                             if (desk.offerShown() && desk.focus()) {
                                 desk.key({ QStringLiteral("alt+m") });
                                 return true;
                             }
                         return (conflictCopies(a) + conflictCopies(b)).isEmpty();
                     },
                     Settles),
            "a computer offers the conflict copy for merging, or has taken it in");

        bothHoldEverything(a, b);
        QVERIFY2(settled(a, b), "the computers agree");
        QVERIFY(!first().boxShown() && !second().boxShown());
        // Each computer changed a sheet of its own.
        noSheetHoldsBothTexts(a, b);
        QVERIFY(first().end());
        QVERIFY(second().end());
        nothingTypedIsLost({ a, b });
    }

    // No sync engine of the ordinary kind: files copied and renamed over
    // each other every 50 ms while both copies save.
    void crudeEngineRenamesDuringSaves()
    {
        QTemporaryDir dirs[2];
        const auto endCopies = qScopeGuard([&] {
            cleanup();
            if (QTest::currentTestFailed())
                showFolders(dirs);
        });
        for (QTemporaryDir &dir : dirs) {
            QVERIFY(dir.isValid());
            for (const QString &file : ProgramFiles)
                QVERIFY(QFile::copy(QStringLiteral(BREVIX_RUN_DIR "/") + file, dir.filePath(file)));
        }
        const QByteArray start = StartingNotePad(dirs[0].path(), QDateTime());
        QVERIFY(WriteBytes(IniOf(dirs[0].path()), start));
        QVERIFY(WriteBytes(IniOf(dirs[1].path()), start));
        const QString a = dirs[0].path();
        const QString b = dirs[1].path();
        CrudeEngine engine(a, b);
        startBoth(a, b);
        if (QTest::currentTestFailed())
            return;
        // Each computer types into a sheet of its own.
        QVERIFY(second().focus());
        QVERIFY(second().showSheet(1, QStringLiteral("second sheet")));
        for (int round = 0; round < 6; ++round) {
            const QString mine = QStringLiteral("typed-a-crude-%1").arg(round);
            const QString theirs = QStringLiteral("typed-b-crude-%1").arg(round);
            QVERIFY(first().focus());
            first().appendLine(mine, m_typed);
            QVERIFY(second().focus());
            second().appendLine(theirs, m_typed);
            // Both save at once.
            std::thread other([this] { second().save(); });
            first().save();
            other.join();
            for (const QString &folder : { a, b })
                QVERIFY2(Eventually(
                             [&] {
                                 const QByteArray ini = ReadBytes(IniOf(folder));
                                 return ini.contains(mine.toUtf8())
                                     && ini.contains(theirs.toUtf8());
                             },
                             Settles),
                    qPrintable(QStringLiteral("round %1 reaches both NotePads").arg(round)));
        }
        bothHoldEverything(a, b);
        QVERIFY2(settled(a, b), "the computers agree");
        QVERIFY(!first().boxShown() && !second().boxShown());
        noSheetHoldsBothTexts(a, b);
        QVERIFY(engine.copies() > 0);
        QVERIFY(first().end());
        QVERIFY(second().end());
        nothingTypedIsLost({ a, b });
    }
};

QTEST_GUILESS_MAIN(TestSyncedFolders)
#include "tst_syncedfolders.moc"
