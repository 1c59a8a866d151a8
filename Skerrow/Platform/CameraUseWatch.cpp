/*
 * Turns inotify events on a folder and its matching files into one plain signal. `start` sets up
 * the watches and a socket notifier, which calls `drain` whenever events are waiting; `drain` also
 * adds watches for files that turn up later. All watches hang on one descriptor, so closing it in
 * `stop` ends them together.
 */
#include "Skerrow/Platform/CameraUseWatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>

namespace skerrow {
namespace {

/// Opens and closes only: reads and ioctls of a streaming camera would flood the watch.
constexpr std::uint32_t deviceEvents = IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE;

}  // namespace

CameraUseWatch::CameraUseWatch(std::string folder, std::string name, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_name(std::move(name))
{
}

CameraUseWatch::~CameraUseWatch() { stop(); }

bool CameraUseWatch::start()
{
    if (m_fd >= 0) return true;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) return false;
    // Watched before it is listed, so a device that appears during the listing still raises an
    // event.
    m_folderWatch = ::inotify_add_watch(m_fd, m_folder.c_str(),
                                        IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_ATTRIB | IN_ONLYDIR);
    bool all = m_folderWatch >= 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(m_folder, error), end; all && !error && it != end; it.increment(error))
        all = add(it->path().filename().string());
    // All or nothing: one failed device undoes the whole start.
    if (!all || error) {
        stop();
        return false;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CameraUseWatch::drain);
    return true;
}

void CameraUseWatch::stop()
{
    // The notifier goes before the descriptor it listens on is closed.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = m_folderWatch = -1;
}

bool CameraUseWatch::add(const std::string& entry)
{
    // Other files count as success, so with "video" an entry such as "null" does not make `start`
    // fail.
    if (!entry.starts_with(m_name)) return true;
    return ::inotify_add_watch(m_fd, (m_folder + '/' + entry).c_str(), deviceEvents) >= 0;
}

void CameraUseWatch::drain()
{
    alignas(inotify_event) char buffer[4096];
    bool any = false;
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // The descriptor is non-blocking, so an emptied queue ends the loop here.
        if (got <= 0) break;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const bool ownFolder = event->wd == m_folderWatch;
            const std::string entry = ownFolder && event->len ? std::string(event->name) : std::string();
            // Events from a device's own watch carry no name and need none. A queue overflow,
            // which has descriptor -1, also lands here and counts as a change.
            if (!ownFolder) any = true;
            else if (entry.starts_with(m_name)) {
                // A camera plugged in is watched from now on, tried again as the device manager grants the
                // user access to it; one that went takes its watch with it.
                if (event->mask & (IN_CREATE | IN_MOVED_TO | IN_ATTRIB)) add(entry);
                any = true;
            }
            // Records vary in length: the fixed part, then `len` bytes of padded name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    // One signal for the whole batch, however many events it held.
    if (any) emit changed();
}

}  // namespace skerrow
