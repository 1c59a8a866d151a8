/*
 * Turns one folder's inotify events into Qt signals. `watch` opens the descriptor and lets a
 * socket notifier call `drain` from the event loop; `drain` empties the queue, then emits
 * `changed` once for the whole batch and `gone` at most once per object.
 */
#include "Skerrow/Platform/FolderWatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace skerrow {

InotifyFolderWatch::~InotifyFolderWatch()
{
    if (m_fd >= 0) ::close(m_fd);
}

FileError InotifyFolderWatch::watch(const std::string& folder)
{
    if (m_fd >= 0) return {"the watch is already running"};
    // Non-blocking, because `drain` reads until nothing is left and its last read would otherwise
    // hang the event loop.
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return {std::strerror(errno), errno};
    // In-place writes and touches count as well as entries coming and going: editors save both ways.
    constexpr std::uint32_t entries = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                                      IN_DELETE_SELF | IN_MOVE_SELF;
    const std::uint32_t events = m_changes == Changes::all ? entries | IN_MODIFY : entries;
    if (::inotify_add_watch(fd, folder.c_str(), events | IN_ONLYDIR) < 0) {
        // Saved first, since `close` may overwrite errno.
        const int error = errno;
        ::close(fd);
        return {std::strerror(error), error};
    }
    // Set only on success, so a failed `watch` may be tried again on the same object.
    m_fd = fd;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InotifyFolderWatch::drain);
    return {};
}

void InotifyFolderWatch::drain()
{
    alignas(inotify_event) char buffer[4096];
    bool any = false;
    bool removed = false;
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got > 0) {
            any = true;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) removed = true;
                // Records vary in length: a 16-byte header with a 16-byte name field moves `at` on
                // by 32.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        break;
    }
    if (any) emit changed();
    if (removed && !m_gone) {
        m_gone = true;
        emit gone();
    }
}

}  // namespace skerrow
