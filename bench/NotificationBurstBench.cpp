// A burst of 1,000 desktop notifications from another process, mirrored through the real bus monitor and
// service on a private session bus. Reports the longest turn of the main thread while they arrive (it must stay
// under 16 ms), and what the monitor costs while nothing passes: its wake-ups and the process's processor time.
//
//   build/<preset>/bench/NotificationBurstBench
#include "Skerrow/Features/Notifications/NotificationMirrorService.h"
#include "Skerrow/Platform/NotificationBusMonitor.h"
#include "SkerrowKit/Features/Notifications/DesktopNotification.h"
#include "SkerrowKit/Features/Notifications/NotificationMirror.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>

using namespace skerrow;

namespace {

constexpr int burst = 1000;

/// The notification server of the sender's side, so that every call has somewhere to go.
class Server : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public slots:
    Q_SCRIPTABLE uint Notify(const QString&, uint, const QString&, const QString&, const QString&, const QStringList&,
                             const QVariantMap&, int)
    {
        return ++m_count;
    }

private:
    uint m_count = 0;
};

/// The other process: a server on one connection, the burst sent from another without waiting for replies.
int send(const QString& address)
{
    Server server;
    QDBusConnection serverBus = QDBusConnection::connectToBus(address, QStringLiteral("server"));
    serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                             QDBusConnection::ExportScriptableSlots);
    serverBus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    QDBusConnection sender = QDBusConnection::connectToBus(address, QStringLiteral("sender"));
    for (int i = 1; i <= burst; ++i) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
        call << QStringLiteral("Firefox") << 0u << QString() << QStringLiteral("n%1").arg(i)
             << QStringLiteral("<b>corpo</b> de teste %1").arg(i) << QStringList() << QVariantMap() << -1;
        sender.send(call);
    }
    QTimer::singleShot(3000, qApp, &QCoreApplication::quit);
    return qApp->exec();
}

/// The main thread's own processor time: what a turn costs it, whatever else the machine runs meanwhile.
qint64 threadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("com.vardel.brimlet.*.debug=false"));
    if (argc == 3 && QByteArray(argv[1]) == "--send") return send(QString::fromUtf8(argv[2]));

    QTemporaryDir folder;
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"),
                                                 QStringLiteral("--address=unix:path=") + folder.path() + "/bus",
                                                 QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000)) {
        std::fprintf(stderr, "no dbus-daemon\n");
        return 1;
    }
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();

    MemoryPreferences defaults(nlohmann::json{{"notifications.apps", {"Firefox"}}});
    NotificationBusMonitor monitor(address);
    int seen = 0;
    int wakeups = 0;
    QObject::connect(&monitor, &NotificationBusMonitor::notified, [&] { ++seen; });
    QObject::connect(&monitor, &NotificationBusMonitor::burstRead, [&] { ++wakeups; });
    NotificationMirrorService service(
        {.defaults = defaults, .now = [] { return Date{1800000000}; }, .monitor = &monitor});
    int cards = 0;
    std::string lastTitle;
    service.onActivity = [&](std::optional<ActivityItem> item) {
        if (!item) return;
        ++cards;
        lastTitle = item->title;
    };
    service.start();
    // The running app has loaded the text library's data long before; load it here too, outside the measure.
    (void)NotificationMirror::activity(
        *DesktopNotification{.appName = "Firefox", .desktopEntry = "", .summary = "Olá", .body = "<b>x</b>"}.mirrored(
            0, Date{}, {"Firefox"}),
        Date{});

    // Idle: two seconds with the monitor on and nothing passing, once what the bus said on becoming a monitor
    // is read.
    const auto wait = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    wait(300);
    const double idleStart = processorSeconds();
    wakeups = 0;
    wait(2000);
    const double idleCost = processorSeconds() - idleStart;
    const int idleWakeups = wakeups;
    QElapsedTimer clock;

    // The burst, with a 0 ms timer that runs once per turn of the loop: the longest gap is the longest stall.
    // The sender and the bus share the machine, so the wall gap also holds their time slices; the main thread's
    // own processor time per turn is what the mirror costs it.
    QProcess sender;
    sender.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--send"), address});
    qint64 longest = 0;
    qint64 longestBusy = 0;
    QElapsedTimer turn;
    turn.start();
    qint64 busyFrom = threadNanoseconds();
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, turn.nsecsElapsed());
        turn.restart();
        const qint64 busy = threadNanoseconds();
        longestBusy = std::max(longestBusy, busy - busyFrom);
        busyFrom = busy;
    });
    ticker.start();
    clock.restart();
    while ((seen < burst || lastTitle != "n1000") && clock.elapsed() < 60000) app.processEvents();
    ticker.stop();
    const qint64 burstTime = clock.elapsed();

    std::printf("idle: %d wake-ups, %.3f s of processor time in 2 s\n", idleWakeups, idleCost);
    std::printf("burst: %d of %d notifications in %lld ms, %d cards shown, last \"%s\"\n", seen, burst,
                static_cast<long long>(burstTime), cards, lastTitle.c_str());
    std::printf("longest main-thread turn: %.2f ms of processor time (limit 16 ms), %.2f ms of wall time\n",
                static_cast<double>(longestBusy) / 1e6, static_cast<double>(longest) / 1e6);
    service.stop();
    sender.kill();
    sender.waitForFinished(2000);
    daemon.terminate();
    daemon.waitForFinished(2000);
    return seen == burst && lastTitle == "n1000" && longestBusy < 16'000'000 && idleWakeups == 0 ? 0 : 1;
}

#include "NotificationBurstBench.moc"
