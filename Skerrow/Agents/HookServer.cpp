#include "Skerrow/Agents/HookServer.h"

#include "SkerrowKit/Support/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace skerrow {
namespace {

constexpr std::size_t readBufferSize = 16384;
constexpr int listenBacklog = 16;
/// A single read that waits longer than this gives the connection up.
constexpr std::chrono::milliseconds idleLimit{1000};
/// The whole message must arrive within this.
constexpr std::chrono::milliseconds messageDeadline{2000};

/// The umask is process-wide: our servers change it one at a time.
std::mutex umaskLock;

[[noreturn]] void throwPosix(int error)
{
    throw std::system_error(error != 0 ? error : EIO, std::generic_category());
}

}  // namespace

HookResponder::HookResponder(int fd, pid_t peerPID) : m_fd(fd), m_peerPID(peerPID) {}

HookResponder::~HookResponder() { finish({}); }

void HookResponder::reply(PermissionDecision decision)
{
    finish(decision == PermissionDecision::terminal ? std::string_view{} : PermissionDecisions::rawValue(decision));
}

bool HookResponder::helperGone() const
{
    std::lock_guard lock(m_lock);
    if (m_done || m_peerPID <= 0) return false;
    return ::kill(m_peerPID, 0) != 0 && errno == ESRCH;
}

void HookResponder::finish(std::string_view word)
{
    std::lock_guard lock(m_lock);
    if (m_done) return;
    m_done = true;
    // A peer that has gone away makes the write fail quietly; the descriptor is closed all the same.
    if (!word.empty()) {
        [[maybe_unused]] const auto ignored = ::send(m_fd, word.data(), word.size(), MSG_NOSIGNAL);
    }
    ::close(m_fd);
}

HookServer::HookServer(std::string path, std::int64_t maxMessage, std::string threadName, MessageHandler onMessage)
    : m_path(std::move(path)),
      m_maxMessage(maxMessage),
      m_threadName(std::move(threadName)),
      m_onMessage(std::move(onMessage))
{
}

HookServer::~HookServer() { stop(); }

void HookServer::start()
{
    const auto slash = m_path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : m_path.substr(0, slash));
    if (const auto error = createFolder(folder, 0700)) throw std::runtime_error(error.message);
    ::chmod(folder.c_str(), 0700);
    ::unlink(m_path.c_str());

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throwPosix(errno);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_path.size() > maxPathBytes) {
        ::close(fd);
        throwPosix(ENAMETOOLONG);
    }
    std::memcpy(address.sun_path, m_path.data(), m_path.size());

    int error = 0;
    {
        std::lock_guard lock(umaskLock);
        const mode_t old = ::umask(0177);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) error = errno;
        ::umask(old);
    }
    if (error == 0 && ::chmod(m_path.c_str(), 0600) != 0) error = errno;
    if (error == 0 && ::listen(fd, listenBacklog) != 0) error = errno;
    int wake[2] = {-1, -1};
    if (error == 0 && ::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) error = errno;
    if (error != 0) {
        ::close(fd);
        throwPosix(error);
    }
    m_listener = fd;
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    m_thread = std::thread([this] { serve(); });
    ::pthread_setname_np(m_thread.native_handle(), m_threadName.substr(0, 15).c_str());
}

void HookServer::stop()
{
    if (!m_thread.joinable()) return;
    const char byte = 1;
    [[maybe_unused]] const auto ignored = ::write(m_wakeWrite, &byte, 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
    m_wakeRead = m_wakeWrite = -1;
    ::unlink(m_path.c_str());
}

void HookServer::serve()
{
    for (;;) {
        pollfd watched[2] = {{m_listener, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[1].revents != 0) return;
        if ((watched[0].revents & POLLIN) && !acceptOne()) return;
    }
}

bool HookServer::acceptOne()
{
    const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return true;
    ucred peer{};
    socklen_t length = sizeof peer;
    const bool known = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer;
    auto responder = std::make_shared<HookResponder>(fd, known ? peer.pid : 0);
    // A peer of another user, or one we cannot tell, is closed before a single byte is read.
    if (!known || peer.uid != ::getuid()) return true;

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + messageDeadline;
    std::string message;
    char buffer[readBufferSize];
    while (static_cast<std::int64_t>(message.size()) <= m_maxMessage) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return true;
        pollfd watched[2] = {{fd, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        const int ready = ::poll(watched, 2, static_cast<int>(std::min(left, idleLimit).count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return true;
        if (watched[1].revents != 0) return false;
        // Silent for a whole second (or the deadline came first): give up.
        if (ready == 0) return true;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return true;
        if (got == 0) break;
        message.append(buffer, static_cast<std::size_t>(got));
    }
    if (message.empty() || static_cast<std::int64_t>(message.size()) > m_maxMessage) return true;
    m_onMessage(std::move(message), std::move(responder));
    return true;
}

}  // namespace skerrow
