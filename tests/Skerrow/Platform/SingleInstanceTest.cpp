/*
 * Drives SingleInstance over a local socket: one instance claims a folder and reports messages
 * through `launched`, while a second instance, a raw QLocalSocket or a forked child connects to
 * it. The receiver accepts and reads from the event loop, so a test has to turn that loop before
 * it looks at the spy. Logged warnings are collected with takeWarnings(), and several tests count
 * them to tell a refusal from silence.
 */
#include "Skerrow/Platform/SingleInstance.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QLocalSocket>
#include <QSignalSpy>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace skerrow;

class SingleInstanceTest : public testing::Test {
protected:
    test::TempHome home;
    // Must stay below `home`, since members are initialized in order of declaration and this one
    // reads home.path().
    QString folder = QString::fromStdString((home.path() / "run" / "brimlet").string());
};

TEST_F(SingleInstanceTest, theSecondLaunchHandsOverItsArguments)
{
    SingleInstance first(folder);
    ASSERT_TRUE(first.claim());
    QSignalSpy spy(&first, &SingleInstance::launched);

    SingleInstance second(folder);
    EXPECT_FALSE(second.claim());
    // The forwarding blocks, as the second process does before it exits; the first answers from its loop.
    const QStringList arguments{"/usr/bin/brimlet", "--abrir", "tray"};
    bool forwarded = false;
    // Queued, so the call starts only once waitUntil() turns the loop. Both instances live in this
    // thread.
    QMetaObject::invokeMethod(
        &second, [&] { forwarded = second.forward(arguments); }, Qt::QueuedConnection);
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 1; }));
    EXPECT_TRUE(forwarded);
    EXPECT_EQ(spy.at(0).at(0).toStringList(), arguments);
    EXPECT_EQ(QFileInfo(first.socketPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(SingleInstanceTest, aSocketLeftByACrashDoesNotStopTheNextStart)
{
    QDir().mkpath(folder);
    // The leftover is a plain file at the socket's path, so nothing listens there. claim() has to
    // replace it without a warning, and the probe's connection shows that a real listener took its
    // place.
    test::writeFile((folder + "/instance.sock").toStdString(), "stale");
    SingleInstance instance(folder);
    EXPECT_TRUE(instance.claim());
    EXPECT_TRUE(test::takeWarnings().isEmpty());
    QLocalSocket probe;
    probe.connectToServer(instance.socketPath());
    EXPECT_TRUE(probe.waitForConnected(1000));
}

TEST_F(SingleInstanceTest, garbageAndOversizedMessagesAreIgnored)
{
    SingleInstance first(folder);
    ASSERT_TRUE(first.claim());
    QSignalSpy spy(&first, &SingleInstance::launched);
    // Three ways to fail: no JSON, JSON whose arguments are numbers instead of strings, and ten
    // bytes more than maxMessage.
    for (const QByteArray& bytes : {QByteArray("not json"), QByteArray(R"({"arguments":[1,2]})"),
                                    QByteArray(SingleInstance::maxMessage + 10, 'x')}) {
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }
    // Nothing can be waited for when no signal is expected, so the loop gets twenty turns to
    // accept, read and drop the connections first.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(spy.count(), 0);
    test::takeWarnings();  // the oversized one is logged
}

TEST_F(SingleInstanceTest, silentConnectionsCannotShutOutTheNextLaunch)
{
    SingleInstance first(folder);
    ASSERT_TRUE(first.claim());
    QSignalSpy spy(&first, &SingleInstance::launched);
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    // Fills the cap with connections that send nothing. They connect through the listen queue,
    // before the loop of `first` has accepted one.
    for (int i = 0; i < SingleInstance::maxConnections; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(first.socketPath());
        ASSERT_TRUE(silent.back()->waitForConnected(1000));
    }
    const auto connected = [](const QLocalSocket& socket) { return socket.state() == QLocalSocket::ConnectedState; };

    // The newest beyond the cap is closed at once; the others are closed at their deadline.
    QLocalSocket newest;
    newest.connectToServer(first.socketPath());
    ASSERT_TRUE(newest.waitForConnected(1000));
    ASSERT_TRUE(test::waitUntil([&] { return !connected(newest); }));
    // Has to come right after the newest is dropped: later the silent ones reach their own
    // deadline.
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [&](const auto& socket) { return connected(*socket); }));
    ASSERT_TRUE(test::waitUntil(
        [&] { return std::none_of(silent.begin(), silent.end(), [&](const auto& s) { return connected(*s); }); },
        SingleInstance::messageDeadlineMs * 3));

    SingleInstance second(folder);
    bool forwarded = false;
    QMetaObject::invokeMethod(
        &second, [&] { forwarded = second.forward({"/usr/bin/brimlet"}); }, Qt::QueuedConnection);
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 1; }));
    EXPECT_TRUE(forwarded);
    // One warning for each silent connection that ran out of time and one for the newest that was
    // turned away; the forwarded launch adds none.
    EXPECT_EQ(test::takeWarnings().size(), SingleInstance::maxConnections + 1);
}

TEST_F(SingleInstanceTest, aPeerOfAnotherUserIsRefused)
{
    if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    SingleInstance first(folder);
    ASSERT_TRUE(first.claim());
    // The modes set below let another user reach the socket, so the refusal has to come from
    // `first` and not from file permissions.
    QSignalSpy spy(&first, &SingleInstance::launched);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ::chmod(QFile::encodeName(first.socketPath()).constData(), 0777);
    ::chmod(home.path().c_str(), 0755);
    ::chmod((home.path() / "run").c_str(), 0755);

    const QByteArray path = QFile::encodeName(first.socketPath());
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid() the process may no longer change it. Exit
        // codes 2 and 3 tell a failed switch of user from a failed connect.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(3);
        // A well-formed message, so only its sender can be the reason to ignore it.
        const char message[] = R"({"arguments":["x","--abrir","tray"]})";
        (void)!::write(fd, message, sizeof message - 1);
        ::close(fd);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
    // The child has already ended; its connection waited in the listen queue and is accepted only
    // in these turns.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(spy.count(), 0);
    const QStringList warnings = test::takeWarnings();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains("another user"));
}
