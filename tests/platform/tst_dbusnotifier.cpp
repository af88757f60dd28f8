/*
 * Checks the desktop notices of DBusNotifier against a notification service that runs in the same
 * process on a private bus. A notice goes out by notify, the service records it and returns a
 * number, and signals with that number come back to the answer handler as a NoticeAnswer; withdraw
 * closes the notice by the same number. initTestCase must have started the bus before a Link can
 * open its two connections. Calls and signals reach the objects while the event loop runs, hence
 * the QTRY_ checks, which keep it running.
 */
#include "daemons.h"
#include "platform/dbusnotifier.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QImage>
#include <QScopeGuard>
#include <QtTest>

using namespace brevix;
using namespace brevix::test;

namespace
{

const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

// A notification service of the test's own, on its own connection to the
// bus: it records what it is sent and answers as a desktop would.
class NotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit NotificationService(const QDBusConnection &bus)
        : m_bus(bus)
    {
    }
    // The object is registered before the name, so whoever finds the service on the bus also finds
    // its object. The export option makes the public slots callable as methods.
    bool publish()
    {
        return m_bus.registerObject(Path, this, QDBusConnection::ExportAllSlots)
            && m_bus.registerService(Interface);
    }
    void emitSignal(const QString &name, const QVariantList &args)
    {
        QDBusMessage signal = QDBusMessage::createSignal(Path, Interface, name);
        signal.setArguments(args);
        m_bus.send(signal);
    }

    // Notify fills this by position, and the order of the fields is not that of its parameters. A
    // field added or moved here has to be added or moved there too.
    struct Notice {
        QString app, icon, summary, body;
        uint replaces = 0;
        QStringList actions;
        QVariantMap hints;
        int timeout = -2;
    };
    QList<Notice> notices;
    QList<uint> closed;

public slots:
    // The parameter types and their order are the method's signature on the bus, so a change would
    // keep calls from arriving. The number returned is 40 plus the count with the new notice
    // included: 41 for the first, 42 for the second.
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary,
        const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        notices.append({ app, icon, summary, body, replaces, actions, hints, timeout });
        return uint(40 + notices.size());
    }
    // As on a desktop, the closing is reported by a signal. Reason 3 is the notification
    // standard's code for a notice closed by this call.
    void CloseNotification(uint id)
    {
        closed << id;
        emitSignal(QStringLiteral("NotificationClosed"), { id, uint(3) });
    }
    QStringList GetCapabilities() { return { QStringLiteral("actions"), QStringLiteral("body") }; }

private:
    QDBusConnection m_bus;
};

} // namespace

class TestDBusNotifier : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noticeFieldsAndWithdrawal();
    void actionsAreAnswered_data();
    void actionsAreAnswered();
    void withdrawnBeforeTheServiceAnswered();
    void noServiceChangesNothing();
    void noSessionBusNothingIsTried();
    void pictureWhereTheIconIsNotInstalled();

private:
    PrivateBus m_bus;
    QString m_address;
};

void TestDBusNotifier::initTestCase()
{
    // The text is the reason for a failure and empty on success. If the check fails here, Qt Test
    // runs none of the test functions.
    const QString why = m_bus.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    m_address = m_bus.address();
}

void TestDBusNotifier::cleanupTestCase()
{
    m_bus.stop();
}

// One connection for the service, one for Brevix.
struct Link {
    // Qt hands back an existing connection when asked for a name it already has, so the two ends
    // need different names, and so does each Link.
    explicit Link(const QString &address, const QString &name)
        : service(QDBusConnection::connectToBus(address, name + QStringLiteral("-service")))
        , client(QDBusConnection::connectToBus(address, name + QStringLiteral("-client")))
    {
    }
    // A Link is declared before the service and notifier that use its connections, and so is
    // destroyed after them.
    ~Link()
    {
        QDBusConnection::disconnectFromBus(service.name());
        QDBusConnection::disconnectFromBus(client.name());
    }
    QDBusConnection service;
    QDBusConnection client;
};

void TestDBusNotifier::noticeFieldsAndWithdrawal()
{
    Link link(m_address, QStringLiteral("fields"));
    NotificationService service(link.service);
    QVERIFY(service.publish());
    DBusNotifier notifier(link.client);
    QList<NoticeAnswer> answers;
    notifier.setAnswerHandler([&](NoticeAnswer a) { answers << a; });

    notifier.notify(QStringLiteral("Brevix Alarm!"),
        QStringLiteral("Call the dentist\nDue at 09:00, Tuesday 22 December 2026"));
    QTRY_COMPARE(service.notices.size(), 1);
    const NotificationService::Notice &n = service.notices[0];
    QCOMPARE(n.app, QStringLiteral("Brevix"));
    QCOMPARE(n.summary, QStringLiteral("Brevix Alarm!"));
    QCOMPARE(n.body, QStringLiteral("Call the dentist\nDue at 09:00, Tuesday 22 December 2026"));
    // The list alternates keys and labels: "ok" and "repeat" are what ActionInvoked sends back,
    // the other two are what the user reads.
    QCOMPARE(n.actions,
        (QStringList { QStringLiteral("ok"), QStringLiteral("OK"), QStringLiteral("repeat"),
            QStringLiteral("Repeat...") }));
    QVERIFY(n.hints.contains(QStringLiteral("urgency")));
    // The standard wants the urgency as a byte, where 2 means critical. An int would travel as
    // another D-Bus type, so the type is checked as well as the value.
    QCOMPARE(n.hints.value(QStringLiteral("urgency")).metaType().id(), int(QMetaType::UChar));
    QCOMPARE(n.hints.value(QStringLiteral("urgency")).value<uchar>(), uchar(2));
    QCOMPARE(n.replaces, uint(0));

    // The window was answered: the notice is withdrawn, and its closing is no answer.
    notifier.withdraw();
    QTRY_COMPARE(service.closed, QList<uint> { 41 });
    // Gives the NotificationClosed signal that follows the closing a chance to reach the notifier
    // before the answers are checked.
    QCoreApplication::processEvents();
    QVERIFY(answers.isEmpty());
    // A second withdrawal has nothing left to close.
    notifier.withdraw();
    QCoreApplication::processEvents();
    QCOMPARE(service.closed.size(), 1);
}

void TestDBusNotifier::actionsAreAnswered_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<int>("answer");
    QTest::newRow("OK") << QStringLiteral("ActionInvoked")
                        << QVariantList { uint(41), QStringLiteral("ok") } << int(NoticeAnswer::Ok);
    QTest::newRow("Repeat") << QStringLiteral("ActionInvoked")
                            << QVariantList { uint(41), QStringLiteral("repeat") }
                            << int(NoticeAnswer::Repeat);
    // Reason 2 says that the user dismissed the notice, unlike the 3 that follows a withdrawal.
    QTest::newRow("dismissed") << QStringLiteral("NotificationClosed")
                               << QVariantList { uint(41), uint(2) }
                               << int(NoticeAnswer::Dismissed);
    // The -1 means that no answer is expected: 7 is not the number this service gave out.
    QTest::newRow("another program's notice")
        << QStringLiteral("ActionInvoked") << QVariantList { uint(7), QStringLiteral("ok") } << -1;
    // "default" is the standard's key for a click on the notice itself.
    QTest::newRow("the body clicked") << QStringLiteral("ActionInvoked")
                                      << QVariantList { uint(41), QStringLiteral("default") } << -1;
}

void TestDBusNotifier::actionsAreAnswered()
{
    QFETCH(QString, signal);
    QFETCH(QVariantList, args);
    QFETCH(int, answer);
    Link link(m_address, QStringLiteral("actions-") + QString::fromLatin1(QTest::currentDataTag()));
    NotificationService service(link.service);
    QVERIFY(service.publish());
    DBusNotifier notifier(link.client);
    QList<int> answers;
    notifier.setAnswerHandler([&](NoticeAnswer a) { answers << int(a); });
    notifier.notify(QStringLiteral("Brevix Alarm!"), QStringLiteral("Wake"));
    QTRY_COMPARE(service.notices.size(), 1);
    // The service has the notice before its reply is back. Until then the notifier does not know
    // the number 41 and could not match a signal to its notice.
    QTRY_VERIFY(notifier.shown());
    service.emitSignal(signal, args);
    if (answer >= 0) {
        QTRY_COMPARE(answers, QList<int> { answer });
    } else {
        // Signals come in order: once this one is answered, the first was ignored.
        service.emitSignal(QStringLiteral("ActionInvoked"), { uint(41), QStringLiteral("ok") });
        QTRY_COMPARE(answers, QList<int> { int(NoticeAnswer::Ok) });
    }
}

// Withdrawn before the service gave its number: the notice is closed as soon as it comes.
void TestDBusNotifier::withdrawnBeforeTheServiceAnswered()
{
    Link link(m_address, QStringLiteral("early"));
    NotificationService service(link.service);
    QVERIFY(service.publish());
    DBusNotifier notifier(link.client);
    notifier.notify(QStringLiteral("Brevix Alarm!"), QStringLiteral("Wake"));
    // No event loop runs between the two calls, so the service's reply cannot have been handled
    // yet.
    notifier.withdraw();
    QTRY_COMPARE(service.closed, QList<uint> { 41 });
}

void TestDBusNotifier::noServiceChangesNothing()
{
    Link link(m_address, QStringLiteral("none"));
    DBusNotifier notifier(link.client);
    int answers = 0;
    notifier.setAnswerHandler([&](NoticeAnswer) { ++answers; });
    notifier.notify(QStringLiteral("Brevix Alarm!"), QStringLiteral("Wake"));
    // The bus's error answer leaves nothing shown.
    QDBusMessage ping = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("GetId"));
    // GetId goes over the same connection after the notice, so once its reply is in, the error for
    // the notice has come as well; processEvents then delivers it.
    QVERIFY(link.client.call(ping).type() == QDBusMessage::ReplyMessage);
    QCoreApplication::processEvents();
    QVERIFY(!notifier.shown());
    notifier.withdraw();
    QCOMPARE(answers, 0);
}

void TestDBusNotifier::noSessionBusNothingIsTried()
{
    // An empty runtime folder, so that no bus socket is found there once the address variable is
    // gone.
    QTemporaryDir runtime;
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QVERIFY(!DBusNotifier::SessionBus().isConnected());
    DBusNotifier notifier;
    notifier.notify(QStringLiteral("Brevix Alarm!"), QStringLiteral("Wake"));
    notifier.withdraw();
    QVERIFY(!notifier.shown());
    // A variable that was not set stays unset, which is not the same as an empty address.
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("XDG_RUNTIME_DIR", xdg);
}

// Run from its build folder, Brevix has no icon where the desktop looks:
// the notice carries the picture itself; installed, the name is enough.
void TestDBusNotifier::pictureWhereTheIconIsNotInstalled()
{
    QTemporaryDir data;
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // A failed check returns from the function at once; the guard runs on that way out too.
    auto restore = qScopeGuard([&] {
        qputenv("XDG_DATA_DIRS", dataDirs);
        qputenv("XDG_DATA_HOME", dataHome);
    });
    // Neither folder exists yet, so an icon installed on the machine that runs the test is not
    // found.
    qputenv("XDG_DATA_DIRS", data.filePath(QStringLiteral("system")).toUtf8());
    qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("home")).toUtf8());
    QVERIFY(!DBusNotifier::IconInstalled(QStringLiteral("brevix")));

    Link link(m_address, QStringLiteral("picture"));
    NotificationService service(link.service);
    QVERIFY(service.publish());
    DBusNotifier notifier(link.client);
    // Width and height differ, and so do red, green and blue, so that a mix-up of two of them
    // shows in the checks below.
    QImage picture(48, 40, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 255));
    notifier.setPicture(picture);
    notifier.notify(QStringLiteral("Brevix Alarm!"), QStringLiteral("Wake"));
    QTRY_COMPARE(service.notices.size(), 1);
    QCOMPARE(service.notices[0].icon, QStringLiteral("brevix"));
    const QVariant hint = service.notices[0].hints.value(QStringLiteral("image-data"));
    // The structure inside the hint arrives undecoded, as a QDBusArgument. It has to be read in
    // the order of its signature, between beginStructure and endStructure.
    QVERIFY(hint.canConvert<QDBusArgument>());
    const QDBusArgument argument = hint.value<QDBusArgument>();
    QCOMPARE(argument.currentSignature(), QStringLiteral("(iiibiiay)"));
    int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
    bool alpha = false;
    QByteArray pixels;
    argument.beginStructure();
    argument >> width >> height >> stride >> alpha >> bits >> channels >> pixels;
    argument.endStructure();
    // 48 pixels of 4 bytes make rows of 192 bytes without padding, and 40 such rows make 7,680
    // bytes.
    QCOMPARE(QList<int>({ width, height, stride, bits, channels }),
        QList<int>({ 48, 40, 48 * 4, 8, 4 }));
    QVERIFY(alpha);
    QCOMPARE(pixels.size(), 48 * 40 * 4);
    QCOMPARE(pixels.left(4), QByteArray("\x0a\x14\x1e\xff", 4)); // red, green, blue, alpha

    // Installed as the install script puts it: the name alone.
    const QString icon = data.filePath(QStringLiteral("home/icons/hicolor/48x48/apps"));
    QVERIFY(QDir().mkpath(icon));
    QVERIFY(picture.save(icon + QStringLiteral("/brevix.png")));
    QVERIFY(DBusNotifier::IconInstalled(QStringLiteral("brevix")));
    // The picture is still set in the notifier, so its absence from this notice shows that the
    // icon is looked up anew and not once for good.
    notifier.notify(QStringLiteral("Brevix Alarm!"), QStringLiteral("Wake"));
    QTRY_COMPARE(service.notices.size(), 2);
    QVERIFY(!service.notices[1].hints.contains(QStringLiteral("image-data")));
}

// QImage works without a QGuiApplication, so the main without a GUI is enough for the picture test
// too.
QTEST_GUILESS_MAIN(TestDBusNotifier)
#include "tst_dbusnotifier.moc"
