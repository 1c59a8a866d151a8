/*
 * Checks that an exchange with a local model server keeps to its bounds on reply size, reply time
 * and free descriptors. Floods come from a server on a thread of its own, so the kernel's buffers
 * fill as they would with another process; trickles come from a stub the test feeds step by step.
 * Deadlines run on a manual clock, so a test decides which bound is reached first. The outcome
 * arrives through the end callback, which the tests wait for.
 */
#include "Skerrow/Platform/LocalHttpExchange.h"

#include "tests/support/LowerDescriptorLimit.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/ModelServerStub.h"
#include "tests/support/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace skerrow;
using test::ModelServerStub;
using Endless = ModelServerStub::Endless;
using Failure = LocalHttpExchange::Failure;

namespace {

// Kept apart from the failure because an exchange that ends well has none.
struct Ended {
    bool over = false;
    std::optional<Failure> failure;
};

/// A server on a thread of its own, as one in another process: its first connection gets the opening and then
/// the piece over and over, as fast as the kernel takes them, until the client goes.
class FloodServer {
public:
    FloodServer(const std::string& path, QByteArray opening, QByteArray piece)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // One byte less than the field is copied, and the address was zeroed, so the path stays
        // terminated.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Listening starts before the thread does, so a client may connect as soon as the
        // constructor returns.
        m_listening = ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      ::listen(m_listener, 1) == 0;
        // Small pieces are joined into writes of about 16 KiB: one of 2 bytes is repeated 8192
        // times, and one longer than 16384 is still sent once.
        m_thread = std::thread([this, opening, pieces = piece.repeated(std::max<qsizetype>(1, 16384 / piece.size()))] {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            // The request comes in one write; what it says does not matter.
            char request[4096];
            if (::recv(fd, request, sizeof request, 0) > 0 && send(fd, opening)) {
                // Ends at the first failed or partial send, as happens once the client has closed.
                while (send(fd, pieces)) {}
            }
            ::close(fd);
        });
    }
    ~FloodServer() { finish(); }

    bool listening() const { return m_listening; }
    /// Waits for the client to go; the bytes written.
    std::size_t finish()
    {
        // The test and the destructor both come through here; after the first join the thread is
        // no longer joinable, so the second call only returns the count.
        if (m_thread.joinable()) {
            ::shutdown(m_listener, SHUT_RDWR);
            // The shutdown wakes a thread still waiting in accept, so the join returns even if no
            // client came. The listener is closed only afterwards, while no thread uses it.
            m_thread.join();
            ::close(m_listener);
        }
        return m_written;
    }

private:
    bool send(int fd, const QByteArray& bytes)
    {
        // Without this flag, writing to a client that has gone would raise SIGPIPE and end the
        // whole test program.
        const ssize_t sent = ::send(fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL);
        // A partial send still counts, since the total is compared with what the client could have
        // taken in.
        if (sent > 0) m_written += std::size_t(sent);
        return sent == bytes.size();
    }

    int m_listener = -1;
    bool m_listening = false;
    std::atomic<std::size_t> m_written = 0;
    std::thread m_thread;
};

class LocalHttpExchangeTest : public ::testing::Test {
protected:
    /// A chat sent to the stub, with these bounds.
    std::shared_ptr<Ended> chat(const ModelServerAddress& address, double replySeconds, std::uint64_t replyBytes,
                                double silenceSeconds = 30)
    {
        // Shared between the test and the end callback, so neither depends on the other's
        // lifetime.
        auto ended = std::make_shared<Ended>();
        LocalHttpExchange::start(address,
                                 {.method = "POST",
                                  .path = std::string(ModelServerDialect::chatPath(ModelDialect::ollama)),
                                  .body = "{}",
                                  .connectSeconds = 5,
                                  .silenceSeconds = silenceSeconds,
                                  .replySeconds = replySeconds,
                                  .replyBytes = replyBytes},
                                 scheduler,
                                 {.head = {},
                                  .body = [](std::string_view) { return true; },
                                  .end =
                                      [ended](std::optional<Failure> failure) {
                                          ended->over = true;
                                          ended->failure = failure;
                                      }},
                                 nullptr);
        return ended;
    }

    test::ManualScheduler scheduler;
};

// The name serves in failure messages and, with its spaces made dashes, as the flood server's
// socket file.
const struct {
    const char* name;
    Endless endless;
} endlessReplies[] = {
    {"blank lines", Endless::blankLines},    {"empty pieces", Endless::emptyPieces},
    {"interim answers", Endless::continues}, {"a chunk of 2^60 bytes", Endless::hugeChunk},
    {"an error's body", Endless::errorBody},
};

}  // namespace

TEST_F(LocalHttpExchangeTest, aFloodEndsAtTheReplysBudgetWithASliceAtATimeHeld)
{
    QTemporaryDir folder;
    // 1 << 20 is 1048576, the number the warning has to name.
    constexpr std::uint64_t budget = 1 << 20;
    for (const auto& c : endlessReplies) {
        // Never started: it only supplies the bytes for the flood server to send.
        ModelServerStub kind(ModelDialect::ollama);
        kind.endless = c.endless;
        const auto [opening, piece] = kind.endlessParts();
        const std::string path = folder.filePath(QString::fromUtf8(c.name).replace(' ', '-')).toStdString();
        FloodServer server(path, opening, piece);
        ASSERT_TRUE(server.listening());
        // The manual clock is not advanced in this test, so the 60 s deadline cannot end the reply
        // before its size does.
        const auto ended = chat(*ModelServerAddress::parse("unix:" + path), 60, budget);
        ASSERT_TRUE(test::waitUntil([&] { return ended->over; })) << c.name;
        EXPECT_EQ(ended->failure, Failure::tooLarge) << c.name;
        // What the server got to write: the budget, the slice the socket holds and the kernel's own buffers. A
        // client that takes in all there is holds many times that by the time it has read its budget.
        EXPECT_LT(server.finish(), budget + (1 << 20)) << c.name;
        const QStringList warnings = test::takeWarnings();
        ASSERT_EQ(warnings.size(), 1) << c.name;
        EXPECT_TRUE(warnings.front().contains("1048576 bytes")) << warnings.front().toStdString();
    }
}

TEST_F(LocalHttpExchangeTest, aTrickleEndsAtTheReplysDeadline)
{
    for (const auto& c : endlessReplies) {
        // A size past the budget ends the reply before anything trickles.
        if (c.endless == Endless::hugeChunk) continue;
        ModelServerStub stub(ModelDialect::ollama);
        stub.answer = ModelServerStub::Answer::trickle;
        stub.endless = c.endless;
        ASSERT_TRUE(stub.start());
        // The silence bound of 120 s is twice the reply's 60 s, so only the reply's deadline can
        // be what ends it.
        const auto ended = chat(*ModelServerAddress::parse(stub.address()), 60, 1 << 20, 120);
        ASSERT_TRUE(test::waitUntil([&] { return stub.chats().size() == 1; })) << c.name;
        for (int tenSeconds = 0; tenSeconds < 6; ++tenSeconds) {
            stub.trickle();
            QCoreApplication::processEvents();
            // Five steps of 10 and one of 9 make 59 s, one short of the deadline.
            scheduler.advance(tenSeconds < 5 ? 10 : 9);
        }
        // Gives an early end the chance to show before the check that there was none.
        QCoreApplication::processEvents();
        EXPECT_FALSE(ended->over) << c.name;
        scheduler.advance(1);
        ASSERT_TRUE(test::waitUntil([&] { return ended->over; })) << c.name;
        EXPECT_EQ(ended->failure, Failure::tooLong) << c.name;
        const QStringList warnings = test::takeWarnings();
        ASSERT_EQ(warnings.size(), 1) << c.name;
        EXPECT_TRUE(warnings.front().contains("60 s")) << warnings.front().toStdString();
        // The client also has to close its connection, not just report the failure.
        EXPECT_TRUE(test::waitUntil([&] { return stub.open() == 0; })) << c.name;
    }
}

TEST_F(LocalHttpExchangeTest, noConnectionTakesTheDescriptorsThatHeldRequestsKeep)
{
    ModelServerStub stub(ModelDialect::ollama);
    ASSERT_TRUE(stub.start());
    const auto address = *ModelServerAddress::parse(stub.address());
    {
        // The smallest reserve is 16: the next descriptor is within three of the limit.
        test::LowerDescriptorLimit lowered(test::LowerDescriptorLimit::lowestFree() + 3 * 16);
        // The limit lies 48 above the lowest free descriptor, so a socket could still be opened;
        // the exchange declines because that room is kept for others.
        const auto refused = chat(address, 60, 1 << 20);
        ASSERT_TRUE(test::waitUntil([&] { return refused->over; }));
        EXPECT_EQ(refused->failure, Failure::connect);
    }
    EXPECT_EQ(test::takeWarnings().size(), 1);
    // The refusal came before any request reached the stub.
    EXPECT_TRUE(stub.requests().empty());

    // The same request succeeds once the lowered limit is out of scope, so the limit alone caused
    // the refusal.
    const auto served = chat(address, 60, 1 << 20);
    ASSERT_TRUE(test::waitUntil([&] { return served->over; }));
    EXPECT_EQ(served->failure, std::nullopt);
    EXPECT_EQ(stub.chats().size(), 1u);
}
