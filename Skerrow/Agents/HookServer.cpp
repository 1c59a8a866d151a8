#include "Skerrow/Agents/HookServer.h"

#include "Skerrow/Platform/DescriptorLimit.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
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
#include <utility>

namespace skerrow {
namespace {

constexpr std::size_t readBufferSize = 16384;
/// Out of descriptors, accepting waits this long before it tries again rather than spinning.
constexpr std::chrono::milliseconds acceptPause{50};
/// Near the reserve, how often accepting looks again whether the app has taken the events handed over.
constexpr std::chrono::milliseconds settlePause{5};
/// A connection handed over holds its own descriptor and its watch's.
constexpr std::uint64_t descriptorsPerConnection = 2;

/// The umask is process-wide: our servers change it one at a time.
std::mutex umaskLock;

[[noreturn]] void throwPosix(int error) { throw std::system_error(error != 0 ? error : EIO, std::generic_category()); }

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

/// The folder must be a real folder of ours with mode 0700, checked and fixed on the folder itself (not
/// through a link); throws `UnsafeFolder` with the reason otherwise.
void requireOwnFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        throw HookServer::UnsafeFolder(folder + " is not a folder of its own (" + std::strerror(errno) + ")");
    }
    struct stat info {};
    std::string problem;
    if (::fstat(fd, &info) != 0) {
        problem = std::string("cannot be read (") + std::strerror(errno) + ")";
    } else if (info.st_uid != ::getuid()) {
        problem = "belongs to user " + std::to_string(info.st_uid);
    } else if ((info.st_mode & 0777) != 0700 &&
               (::fchmod(fd, 0700) != 0 || ::fstat(fd, &info) != 0 || (info.st_mode & 0777) != 0700)) {
        problem = "cannot be made private (mode 0700)";
    }
    ::close(fd);
    if (!problem.empty()) throw HookServer::UnsafeFolder(folder + " " + problem);
}

/// The system's largest listen backlog: a short stall of the app leaves the helpers waiting in it, not refused.
int listenBacklog()
{
    if (std::FILE* file = std::fopen("/proc/sys/net/core/somaxconn", "re")) {
        int most = 0;
        const bool read = std::fscanf(file, "%d", &most) == 1;
        std::fclose(file);
        if (read && most > 0) return most;
    }
    return SOMAXCONN;
}

int millisecondsFrom(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point then)
{
    if (then <= now) return 0;
    // Rounded up: waking a little early would only poll again at once.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(then - now).count();
    return static_cast<int>(std::min<std::int64_t>(left, 60'000));
}

}  // namespace

HookResponder::HookResponder(int fd, pid_t peerPID, std::shared_ptr<std::atomic<std::size_t>> unsettled,
                             bool roomToHold)
    : m_unsettled(std::move(unsettled)), m_fd(fd), m_peerPID(peerPID), m_roomToHold(roomToHold)
{
}

void HookResponder::hold()
{
    std::lock_guard lock(m_lock);
    settle();
}

void HookResponder::settle()
{
    if (m_unsettled) std::exchange(m_unsettled, nullptr)->fetch_sub(1);
}

HookResponder::~HookResponder() { finish({}); }

void HookResponder::reply(PermissionDecision decision)
{
    finish(decision == PermissionDecision::terminal ? std::string_view{} : PermissionDecisions::rawValue(decision));
}

bool HookResponder::helperGone() const
{
    std::lock_guard lock(m_lock);
    if (m_done) return false;
    if (m_peerClosed) return true;
    if (m_peerPID <= 0) return false;
    return ::kill(m_peerPID, 0) != 0 && errno == ESRCH;
}

bool HookResponder::peerClosed()
{
    std::lock_guard lock(m_lock);
    if (m_done) return false;
    m_peerClosed = true;
    return true;
}

void HookResponder::finish(std::string_view word)
{
    std::lock_guard lock(m_lock);
    if (m_done) return;
    m_done = true;
    settle();
    // A peer that has gone away makes the write fail quietly; the descriptor is closed all the same.
    if (!word.empty()) {
        [[maybe_unused]] const auto ignored = ::send(m_fd, word.data(), word.size(), MSG_NOSIGNAL);
    }
    // The server's watch holds a second descriptor of the connection: the shutdown ends it for the peer now.
    ::shutdown(m_fd, SHUT_RDWR);
    ::close(m_fd);
}

HookServer::HookServer(std::string path, std::int64_t maxMessage, std::string threadName, MessageHandler onMessage,
                       ClosedHandler onPeerClosed, FullCheck ownerFull)
    : m_path(std::move(path)),
      m_maxMessage(maxMessage),
      m_threadName(std::move(threadName)),
      m_onMessage(std::move(onMessage)),
      m_onPeerClosed(std::move(onPeerClosed)),
      m_ownerFull(std::move(ownerFull))
{
}

HookServer::~HookServer() { stop(); }

std::size_t HookServer::maxConnections() const { return HookSocket::maxConnections(DescriptorLimit::current()); }

std::string HookServer::openFailure(const std::exception& error)
{
    // Someone else's folder: the helper refuses to talk to it too.
    if (dynamic_cast<const UnsafeFolder*>(&error)) return L("a pasta de dados não é só sua");
    if (const auto* posix = dynamic_cast<const std::system_error*>(&error)) return posix->code().message();
    return error.what();
}

void HookServer::start()
{
    const std::string folder = folderOf(m_path);
    if (const auto error = createFolder(folder, 0700)) throw std::runtime_error(error.message);
    requireOwnFolder(folder);
    ::unlink(m_path.c_str());

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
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
    if (error == 0 && ::listen(fd, listenBacklog()) != 0) error = errno;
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
    for (const auto& reading : m_reading) ::close(reading.fd);
    for (const auto& watch : m_watching) ::close(watch.fd);
    m_reading.clear();
    m_watching.clear();
    ::unlink(m_path.c_str());
}

void HookServer::serve()
{
    std::optional<Clock::time_point> acceptResumes;
    std::vector<pollfd> watched;
    for (;;) {
        auto now = Clock::now();
        giveUpLate(now);
        if (acceptResumes && now >= *acceptResumes) acceptResumes.reset();
        // Held requests take their descriptors for good, so at the reserve the newest connection is turned away
        // unread. But while events handed over wait for the app (each frees its descriptors once answered), the
        // helpers behind wait in the backlog instead: turned away, a Stop that ends a held request would be lost.
        // Only at the line itself: waiting for the app after each one would serve a backlog of helpers one main
        // thread turn at a time.
        if (!acceptResumes && m_nextMayCrowd && m_unsettled->load() > 0) acceptResumes = now + settlePause;
        // The owner is far behind: what it was handed waits in its memory, the helpers behind in the backlog.
        if (!acceptResumes && m_ownerFull && m_ownerFull()) acceptResumes = now + settlePause;

        // Wake pipe, listener, connections being read, then handed-out connections (only their close counts).
        watched.clear();
        watched.push_back({m_wakeRead, POLLIN, 0});
        watched.push_back({acceptResumes ? -1 : m_listener, POLLIN, 0});
        for (const auto& reading : m_reading) watched.push_back({reading.fd, POLLIN, 0});
        for (const auto& watch : m_watching) watched.push_back({watch.fd, 0, 0});
        if (::poll(watched.data(), watched.size(), nextTimeout(now, acceptResumes)) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[0].revents != 0) return;
        now = Clock::now();

        const pollfd* readingEvents = watched.data() + 2;
        const auto closed = takeClosed(readingEvents + m_reading.size());
        readReady(readingEvents, now);
        if (m_onPeerClosed) {
            for (const auto& responder : closed) m_onPeerClosed(responder);
        }
        if (!(watched[1].revents & POLLIN)) continue;
        // What was just handed over may have filled the owner.
        if (m_ownerFull && m_ownerFull()) acceptResumes = now + settlePause;
        else if (!acceptOne(now)) acceptResumes = now + acceptPause;
    }
}

std::vector<std::shared_ptr<HookResponder>> HookServer::takeClosed(const pollfd* events)
{
    std::vector<std::shared_ptr<HookResponder>> unanswered;
    std::vector<Watch> still;
    for (std::size_t index = 0; index < m_watching.size(); ++index) {
        Watch& watch = m_watching[index];
        if (events[index].revents == 0) {
            still.push_back(std::move(watch));
            continue;
        }
        if (auto responder = watch.responder.lock(); responder && responder->peerClosed()) {
            unanswered.push_back(std::move(responder));
        }
        ::close(watch.fd);
    }
    m_watching = std::move(still);
    return unanswered;
}

void HookServer::readReady(const pollfd* events, Clock::time_point now)
{
    std::vector<Reading> still, ended;
    for (std::size_t index = 0; index < m_reading.size(); ++index) {
        Reading& reading = m_reading[index];
        switch (events[index].revents != 0 ? readSome(reading, now) : ReadOutcome::more) {
        case ReadOutcome::more: still.push_back(std::move(reading)); break;
        case ReadOutcome::ended: ended.push_back(std::move(reading)); break;
        case ReadOutcome::givenUp: ::close(reading.fd); break;
        }
    }
    m_reading = std::move(still);
    for (auto& reading : ended) deliver(std::move(reading));
}

bool HookServer::acceptOne(Clock::time_point now)
{
    const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    // Without a descriptor the connection stays pending and the listener readable.
    if (fd < 0) return errno != EMFILE && errno != ENFILE && errno != ENOBUFS && errno != ENOMEM;
    ucred peer{};
    socklen_t length = sizeof peer;
    const bool known = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer;
    // The limit may have changed since the start. A descriptor is the lowest one free, so one this high leaves
    // fewer than the reserve to the rest of the app, whose libraries abort without them.
    const std::uint64_t limit = DescriptorLimit::current();
    const std::uint64_t reserve = HookSocket::descriptorReserve(limit);
    const bool crowded = static_cast<std::uint64_t>(fd) + reserve >= limit;
    // The next connections take the descriptors above, each its own and its watch's.
    m_nextMayCrowd = static_cast<std::uint64_t>(fd) + reserve + 2 * descriptorsPerConnection >= limit;
    // A peer of another user, or one we cannot tell, is closed before a single byte is read; so is the newest
    // connection beyond the caps: its helper reads the empty reply.
    if (!known || peer.uid != ::getuid() || crowded || m_reading.size() >= HookSocket::maxConnections(limit)) {
        ::close(fd);
        return true;
    }
    m_reading.push_back({fd, peer.pid, now + HookSocket::readDeadline, now + HookSocket::idleLimit, {}});
    return true;
}

HookServer::ReadOutcome HookServer::readSome(Reading& reading, Clock::time_point now)
{
    char buffer[readBufferSize];
    const ssize_t got = ::recv(reading.fd, buffer, sizeof buffer, 0);
    if (got < 0) return errno == EINTR || errno == EAGAIN ? ReadOutcome::more : ReadOutcome::givenUp;
    if (got == 0) return ReadOutcome::ended;
    reading.message.append(buffer, static_cast<std::size_t>(got));
    if (static_cast<std::int64_t>(reading.message.size()) > m_maxMessage) return ReadOutcome::givenUp;
    reading.idleUntil = now + HookSocket::idleLimit;
    return ReadOutcome::more;
}

void HookServer::deliver(Reading reading)
{
    if (reading.message.empty()) {
        ::close(reading.fd);
        return;
    }
    const int watchFD = ::fcntl(reading.fd, F_DUPFD_CLOEXEC, 0);
    // A held connection keeps its two descriptors for as long as its request waits.
    const bool roomToHold = HookSocket::mayHold(static_cast<std::uint64_t>(std::max(reading.fd, watchFD)),
                                                DescriptorLimit::current());
    m_unsettled->fetch_add(1);
    auto responder = std::make_shared<HookResponder>(reading.fd, reading.peerPID, m_unsettled, roomToHold);
    if (watchFD >= 0) m_watching.push_back({responder, watchFD});
    m_onMessage(std::move(reading.message), std::move(responder));
}

void HookServer::giveUpLate(Clock::time_point now)
{
    std::erase_if(m_reading, [now](const Reading& reading) {
        if (now < reading.deadline && now < reading.idleUntil) return false;
        ::close(reading.fd);
        return true;
    });
}

int HookServer::nextTimeout(Clock::time_point now, std::optional<Clock::time_point> resume) const
{
    std::optional<Clock::time_point> next = resume;
    for (const auto& reading : m_reading) {
        const auto late = std::min(reading.deadline, reading.idleUntil);
        if (!next || late < *next) next = late;
    }
    return next ? millisecondsFrom(now, *next) : -1;
}

}  // namespace skerrow
