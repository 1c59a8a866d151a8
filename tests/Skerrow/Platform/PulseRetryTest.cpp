/*
 * Checks what sets off another try at the sound server. With no server named, the retry waits for
 * the socket file to appear; with one named that cannot be watched for, it goes by time. Each case
 * makes a Retrying, schedules once and waits for its count to reach one.
 */
#include "Skerrow/Platform/PulseRetry.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

/// A retry on a running loop of its own, counting its calls; PULSE_SERVER as given while it is made.
struct Retrying {
    explicit Retrying(const char* server)
    {
        const char* old = std::getenv("PULSE_SERVER");
        if (old) saved = old;
        if (server) ::setenv("PULSE_SERVER", server, 1);
        else ::unsetenv("PULSE_SERVER");
        // Made after the variable is set and before the loop's thread starts, so no lock is needed
        // yet.
        retry.emplace([this] { ++due; });
        pa_threaded_mainloop_start(loop);
    }
    ~Retrying()
    {
        // Cancelling needs the lock because the loop is still running. The stop then needs it
        // released, as it waits for the loop's thread. The retry itself is destroyed after this
        // body, when the loop is already freed, so it must be cancelled here.
        pa_threaded_mainloop_lock(loop);
        retry->cancel(loop);
        pa_threaded_mainloop_unlock(loop);
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
        if (saved) ::setenv("PULSE_SERVER", saved->c_str(), 1);
        else ::unsetenv("PULSE_SERVER");
    }
    void schedule()
    {
        pa_threaded_mainloop_lock(loop);
        retry->schedule(loop);
        pa_threaded_mainloop_unlock(loop);
    }

    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    std::optional<PulseRetry> retry;
    // Atomic because the loop's thread counts while the test's thread reads.
    std::atomic<int> due = 0;
    std::optional<std::string> saved;
};

}  // namespace

TEST(PulseRetry, withoutTheServersSocketItWaitsForTheSocketAndNotForAClock)
{
    TempHome home;
    const fs::path runtime = std::getenv("XDG_RUNTIME_DIR");
    fs::create_directories(runtime);
    Retrying retrying(nullptr);
    retrying.schedule();
    // Past the first wait of the clock's backoff, and the server's folder made meanwhile: no try yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    fs::create_directory(runtime / "pulse");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(retrying.due, 0);
    writeFile(runtime / "pulse" / "native", "");
    EXPECT_TRUE(waitUntil([&] { return retrying.due == 1; }, 60'000));
}

TEST(PulseRetry, aServerElsewhereIsTriedOnTheClock)
{
    TempHome home;
    // One server is reached over the network, and the other's socket lies in a folder that does
    // not exist.
    for (const char* server : {"tcp:127.0.0.1:4713", "unix:/nonexistent/folder/native"}) {
        SCOPED_TRACE(server);
        Retrying retrying(server);
        retrying.schedule();
        EXPECT_TRUE(waitUntil([&] { return retrying.due == 1; }, 60'000));
    }
}
