#pragma once

#include "SkerrowKit/Agents/PermissionDecision.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

struct pollfd;

namespace skerrow {

/// One accepted connection of a hook socket, held open until it is answered once. Answering, dropping, the
/// server's watch for the peer's close and the expiry check on the main thread may meet: the lock makes the one
/// write and the one close happen at most once.
class HookResponder {
public:
    /// Takes over an accepted descriptor; `peerPID` is 0 when the peer's process could not be read.
    /// `unsettled` is the server's count of connections handed over and neither answered nor held; this one is
    /// among them until then. `roomToHold` says whether its descriptors may be kept for long (`mayHold`).
    HookResponder(int fd, pid_t peerPID, std::shared_ptr<std::atomic<std::size_t>> unsettled = nullptr,
                  bool roomToHold = true);
    /// An unanswered connection is closed without a word: the agent's own prompt decides.
    ~HookResponder();
    HookResponder(const HookResponder&) = delete;
    HookResponder& operator=(const HookResponder&) = delete;

    pid_t peerPID() const { return m_peerPID; }

    /// Writes "allow", "deny" or nothing (terminal) and closes. Only the first call has an effect; any thread.
    void reply(PermissionDecision decision);

    /// Whether the helper on the other end is gone while unanswered: it closed the connection, or its process
    /// (a known pid) no longer exists. A process we may not signal still counts as running.
    bool helperGone() const;

    /// The server saw the peer close the connection; true when it was still unanswered.
    bool peerClosed();

    /// Its owner keeps the connection until an answer: it no longer counts as an event the app has yet to take.
    void hold();
    /// Whether holding it would leave the descriptors that ordinary events are read with: false once held
    /// connections reach that reserve, and the owner then lets it go rather than hold it.
    bool mayHold() const { return m_roomToHold; }

private:
    /// Writes the word (nothing for an empty one) and closes; only the first call does anything.
    void finish(std::string_view word);

    void settle();

    mutable std::mutex m_lock;
    std::shared_ptr<std::atomic<std::size_t>> m_unsettled;
    int m_fd;
    bool m_done = false;
    bool m_peerClosed = false;
    const pid_t m_peerPID;
    const bool m_roomToHold;
};

/// An owner-only Unix stream socket that takes one message per connection: the client writes it and half-closes,
/// the server reads it to its end within the size cap, a one-second silence and a two-second deadline, and hands
/// it with the connection's responder to `onMessage`. All connections are served at once by one poll loop on the
/// server's own thread, so a slow client holds up no other; at most `maxConnections()` are read at a time, and
/// a newer one is closed at once without a reply, as is any that would leave the app short of descriptors. A
/// handed-out connection is watched until it closes: when its peer closes it unanswered, `onPeerClosed` is told
/// which one.
class HookServer {
public:
    using MessageHandler = std::function<void(std::string message, std::shared_ptr<HookResponder> responder)>;
    using ClosedHandler = std::function<void(const std::shared_ptr<HookResponder>& responder)>;
    using FullCheck = std::function<bool()>;

    /// The socket's folder is not ours alone, so the socket is not opened: anyone who can write there could put
    /// their own socket in its place and answer the helper.
    struct UnsafeFolder : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    /// Nothing is opened until `start()`. Both handlers run on the server's thread and must not block. While
    /// `ownerFull` says so, the owner has more handed over than it keeps waiting: no new connection is taken and
    /// the helpers wait in the backlog.
    HookServer(std::string path, std::int64_t maxMessage, std::string threadName, MessageHandler onMessage,
               ClosedHandler onPeerClosed = {}, FullCheck ownerFull = {});
    /// Stops first when still listening.
    ~HookServer();
    HookServer(const HookServer&) = delete;
    HookServer& operator=(const HookServer&) = delete;

    /// Creates the folder (0700) when it is missing and the socket file (0600) in place of any stale one, and
    /// starts serving. Throws `UnsafeFolder` when the folder is a link, not a folder, another user's or cannot be
    /// made 0700; std::system_error (ENAMETOOLONG for a path over 103 bytes) or std::runtime_error when the folder
    /// cannot be made; nothing is left open then.
    void start();

    /// Stops serving, closes the listening socket, gives up the connections being read and removes the socket
    /// file. Responders already handed out stay open and can still be answered.
    void stop();

    const std::string& path() const { return m_path; }
    /// The most connections read at once, from the process's descriptor limit of the moment.
    std::size_t maxConnections() const;

    /// The longest socket path, in bytes, that the server binds.
    static constexpr std::size_t maxPathBytes = 103;

    /// Why `start()` could not open the socket, in the user's words.
    static std::string openFailure(const std::exception& error);

private:
    using Clock = std::chrono::steady_clock;

    /// A connection whose message is still arriving.
    struct Reading {
        int fd;
        pid_t peerPID;
        Clock::time_point deadline;
        Clock::time_point idleUntil;
        std::string message;
    };
    /// A connection handed out: a second descriptor of it, to see its close.
    struct Watch {
        std::weak_ptr<HookResponder> responder;
        int fd;
    };
    enum class ReadOutcome { more, ended, givenUp };

    void serve();
    /// Closes the watches whose connection closed; the responders among them still unanswered.
    std::vector<std::shared_ptr<HookResponder>> takeClosed(const pollfd* events);
    /// Reads every connection with bytes or its end waiting, hands out the messages that ended and gives up the
    /// connections that broke a limit.
    void readReady(const pollfd* events, Clock::time_point now);
    /// Takes one pending connection; false when there was no descriptor for it.
    bool acceptOne(Clock::time_point now);
    ReadOutcome readSome(Reading& reading, Clock::time_point now);
    void deliver(Reading reading);
    /// Closes the connections past their deadline or silent too long.
    void giveUpLate(Clock::time_point now);
    /// Milliseconds until the next connection runs late, or until `resume`; -1 when nothing waits.
    int nextTimeout(Clock::time_point now, std::optional<Clock::time_point> resume) const;

    const std::string m_path;
    const std::int64_t m_maxMessage;
    const std::string m_threadName;
    const MessageHandler m_onMessage;
    const ClosedHandler m_onPeerClosed;
    const FullCheck m_ownerFull;
    int m_listener = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    /// Touched by the server's thread only, and by `stop()` once it has ended.
    std::vector<Reading> m_reading;
    std::vector<Watch> m_watching;
    /// Connections handed over and neither answered nor held.
    std::shared_ptr<std::atomic<std::size_t>> m_unsettled = std::make_shared<std::atomic<std::size_t>>(0);
    /// The last connection taken left the next two so few descriptors that they could cross into the reserve.
    bool m_nextMayCrowd = false;
    std::thread m_thread;
};

}  // namespace skerrow
