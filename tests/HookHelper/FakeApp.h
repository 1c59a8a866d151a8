#pragma once

#include "Skerrow/Agents/HookServer.h"
#include "SkerrowKit/Agents/HookSocket.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace skerrow::test {

inline std::string socketPath() { return HookSocket::path(UserFolders::fromEnvironment()); }

/// A stand-in for the app: a real hook server whose answer the test chooses, recording every message.
class FakeApp {
public:
    explicit FakeApp(std::optional<PermissionDecision> answer)
        : m_server(socketPath(), HookSocket::maxMessage, "skerrow.hooks",
                   [this, answer](std::string message, std::shared_ptr<HookResponder> responder) {
                       {
                           std::lock_guard guard(m_lock);
                           m_messages.push_back(std::move(message));
                           m_arrived.notify_all();
                       }
                       if (answer) responder->reply(*answer);
                   })
    {
        m_server.start();
    }
    /// Waits a moment for the message.
    std::string message(std::size_t index = 0)
    {
        std::unique_lock guard(m_lock);
        m_arrived.wait_for(guard, std::chrono::seconds(5), [&] { return m_messages.size() > index; });
        return index < m_messages.size() ? m_messages[index] : std::string();
    }
    /// The messages so far. A helper that has ended had its message recorded before its exchange ended.
    std::size_t count()
    {
        std::lock_guard guard(m_lock);
        return m_messages.size();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<std::string> m_messages;
    HookServer m_server;
};

}  // namespace skerrow::test
