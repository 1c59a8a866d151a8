#pragma once

#include "SkerrowKit/Agents/PermissionDecision.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <sys/types.h>

namespace skerrow {

/// One accepted connection of a hook socket, held open until it is answered once. Answering, dropping on the
/// server's thread and the expiry check on the main thread may meet: the lock makes the one write and the one
/// close happen at most once.
class HookResponder {
public:
    /// Takes over an accepted descriptor; `peerPID` is 0 when the peer's process could not be read.
    HookResponder(int fd, pid_t peerPID);
    /// An unanswered connection is closed without a word: the agent's own prompt decides.
    ~HookResponder();
    HookResponder(const HookResponder&) = delete;
    HookResponder& operator=(const HookResponder&) = delete;

    pid_t peerPID() const { return m_peerPID; }

    /// Writes "allow", "deny" or nothing (terminal) and closes. Only the first call has an effect; any thread.
    void reply(PermissionDecision decision);

    /// Whether the helper process on the other end has ended: unanswered, a known pid, and no such process.
    /// A process we may not signal still counts as running.
    bool helperGone() const;

private:
    /// Writes the word (nothing for an empty one) and closes; only the first call does anything.
    void finish(std::string_view word);

    mutable std::mutex m_lock;
    int m_fd;
    bool m_done = false;
    const pid_t m_peerPID;
};

/// An owner-only Unix stream socket that takes one message per connection: the client writes it and half-closes,
/// the server reads it to its end within the size cap and a two-second deadline, and hands it with the
/// connection's responder to `onMessage`. One connection is served at a time, on the server's own thread.
class HookServer {
public:
    using MessageHandler = std::function<void(std::string message, std::shared_ptr<HookResponder> responder)>;

    /// Nothing is opened until `start()`. `onMessage` runs on the server's thread and must not block.
    HookServer(std::string path, std::int64_t maxMessage, std::string threadName, MessageHandler onMessage);
    /// Stops first when still listening.
    ~HookServer();
    HookServer(const HookServer&) = delete;
    HookServer& operator=(const HookServer&) = delete;

    /// Creates the folder (0700) and the socket file (0600) in place of any stale one, and starts serving.
    /// Throws std::system_error (ENAMETOOLONG for a path over 103 bytes) or std::runtime_error for the folder;
    /// nothing is left open then.
    void start();

    /// Stops serving, closes the listening socket and removes the socket file. Responders already handed out
    /// stay open and can still be answered.
    void stop();

    const std::string& path() const { return m_path; }

    /// The longest socket path, in bytes, that the server binds.
    static constexpr std::size_t maxPathBytes = 103;

private:
    void serve();
    /// Accepts one pending connection and reads its message; false when `stop()` asked the thread to end.
    bool acceptOne();

    const std::string m_path;
    const std::int64_t m_maxMessage;
    const std::string m_threadName;
    const MessageHandler m_onMessage;
    int m_listener = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::thread m_thread;
};

}  // namespace skerrow
