#pragma once

#include "SkerrowKit/Paired/MemoryPeerKeyStore.h"
#include "SkerrowKit/Paired/PairedHost.h"
#include "SkerrowKit/Paired/PairedViewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

/// A host and a viewer on this machine, and what their callbacks told, for the tests that run them over loopback.
namespace skerrow::test {

/// What the callbacks reported, in order, from whichever thread.
class Log {
public:
    void add(std::string line)
    {
        std::lock_guard lock(m_lock);
        m_lines.push_back(std::move(line));
        m_changed.notify_all();
    }
    /// Waits until a line equal to `line` (or starting with it) has come; false after five seconds.
    bool waitFor(const std::string& line, bool prefix = false, int count = 1)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return countLocked(line, prefix) >= count; });
    }
    /// Waits until `done` holds for the lines so far; false after five seconds.
    bool waitUntil(const std::function<bool(const std::vector<std::string>&)>& done)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return done(m_lines); });
    }
    /// Waits for a line that starts with either prefix.
    bool waitForEither(const std::string& a, const std::string& b)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(5),
                                  [&] { return countLocked(a, true) + countLocked(b, true) > 0; });
    }
    int count(const std::string& line, bool prefix = false)
    {
        std::lock_guard lock(m_lock);
        return countLocked(line, prefix);
    }
    std::vector<std::string> lines()
    {
        std::lock_guard lock(m_lock);
        return m_lines;
    }
    /// The text after the last line that starts with `prefix`.
    std::string last(const std::string& prefix)
    {
        std::lock_guard lock(m_lock);
        for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it)
            if (it->starts_with(prefix)) return it->substr(prefix.size());
        return {};
    }

private:
    int countLocked(const std::string& line, bool prefix)
    {
        int n = 0;
        for (const auto& l : m_lines) n += prefix ? l.starts_with(line) : l == line;
        return n;
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
};

/// Polls `done` until it holds; false after five seconds.
inline bool eventually(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline PairedTiming quick()
{
    PairedTiming t;
    t.heartbeat = 60;
    t.handshake = 0.5;
    t.pairingDeadline = 20;
    t.connectTimeout = 5;
    return t;
}

inline std::vector<RemoteSessionDTO> sessions(int n)
{
    std::vector<RemoteSessionDTO> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back("000000000000" + std::to_string(1000 + i), "proj", 1, "Claude Code", 3);
    return out;
}

struct Pair {
    std::shared_ptr<MemoryPeerKeyStore> hostStore = std::make_shared<MemoryPeerKeyStore>();
    std::shared_ptr<MemoryPeerKeyStore> viewerStore = std::make_shared<MemoryPeerKeyStore>();
    std::atomic<int> shared{2};
    Log hostLog;
    // `hold` keeps the host's queue in its next snapshot until `release`, so that events pile up for one round.
    std::mutex holdLock;
    std::condition_variable holdChanged;
    bool holding = false;
    bool held = false;
    std::shared_ptr<PairedHost> host;
    std::shared_ptr<PairedViewer> viewer;
    std::uint16_t port = 0;

    explicit Pair(PairedTiming timing = quick(), double confirmTimeout = 10)
    {
        host = PairedHost::make(
            {"host-id", "Mac Host"}, hostStore, nullptr, confirmTimeout,
            [this] {
                std::unique_lock lock(holdLock);
                if (holding) {
                    held = true;
                    holdChanged.notify_all();
                    holdChanged.wait(lock, [this] { return !holding; });
                }
                return sessions(shared.load());
            },
            timing);
        host->onCode = [this](const std::optional<std::string>& code) { hostLog.add("code:" + code.value_or("none")); };
        host->onPaired = [this](const PairedPeer& p) { hostLog.add("paired:" + p.id); };
        host->onPairingEnded = [this] { hostLog.add("ended"); };
        std::promise<std::optional<std::uint16_t>> ready;
        host->start([&](std::optional<std::uint16_t> p) { ready.set_value(p); });
        port = ready.get_future().get().value_or(0);
        viewer = PairedViewer::make({"viewer-id", "Mac Viewer"}, viewerStore, 0.5, timing);
    }
    ~Pair()
    {
        release();
        host->stop();
    }
    void hold()
    {
        {
            std::lock_guard lock(holdLock);
            holding = true;
        }
        host->push();
        std::unique_lock lock(holdLock);
        holdChanged.wait(lock, [this] { return held; });
    }
    void release()
    {
        std::lock_guard lock(holdLock);
        holding = held = false;
        holdChanged.notify_all();
    }
    PairedEndpoint endpoint() const { return {"127.0.0.1", port, 0}; }

    /// One pairing run that types `typed` once the host shows its code ("" types the right code). The viewer's
    /// callbacks hold the log, which may outlive the call.
    std::string pairOnce(const std::string& typed, const std::shared_ptr<Log>& viewerLog)
    {
        // Counts shown codes only: the last run's "code:none" may come after this run has begun.
        const auto shown = [](const std::vector<std::string>& lines) {
            return std::count_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.starts_with("code:") && l != "code:none"; });
        };
        const auto shownBefore = shown(hostLog.lines());
        auto attempt = viewer->pair(
            endpoint(), [viewerLog] { viewerLog->add("code needed"); },
            [viewerLog](const PairedViewer::Outcome& o) {
                if (std::holds_alternative<PairedPeer>(o)) viewerLog->add("done:" + std::get<PairedPeer>(o).id);
                else viewerLog->add("failed:" + std::to_string(int(std::get<PairedError>(o))));
            });
        const auto outcome = [&]() -> std::string {
            if (!viewerLog->waitFor("code needed") ||
                !hostLog.waitUntil([&](const auto& lines) { return shown(lines) > shownBefore; }))
                return "no code";
            const auto code = hostLog.last("code:");
            attempt->submit(typed.empty() ? code.substr(0, 3) + " " + code.substr(3) : typed);
            if (!viewerLog->waitForEither("done:", "failed:")) return "no outcome";
            return viewerLog->lines().back();
        }();
        // A run that went wrong does not carry on into the next one.
        attempt->cancel();
        return outcome;
    }
};

inline PairedPeer pairedOnce(Pair& p)
{
    p.host->beginPairing();
    EXPECT_EQ(p.pairOnce("", std::make_shared<Log>()), "done:host-id");
    return p.viewerStore->load().at(0);
}

}  // namespace skerrow::test
