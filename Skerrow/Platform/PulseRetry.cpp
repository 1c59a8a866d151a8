/*
 * Puts off one reconnection attempt until a timer runs out or the server's socket appears, then
 * calls the callback given at construction. schedule() replaces a pending timer or watch, tries
 * the inotify watch first and falls back to the timer. Both are events of the PulseAudio loop and
 * can be freed only through its API, so cancel() has to run while that loop still exists; the
 * destructor closes just the descriptor.
 */
#include "Skerrow/Platform/PulseRetry.h"

#include "SkerrowKit/Support/SoundServerSocket.h"

#include <pulse/timeval.h>

#include <cstdlib>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {
namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool exists(const std::string& path)
{
    struct stat found {};
    return ::lstat(path.c_str(), &found) == 0;
}

// "/run/user/1000/pulse/native" gives "/run/user/1000/pulse", and a second call gives
// "/run/user/1000", the parent awaitSocket() falls back to.
std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

}  // namespace

PulseRetry::PulseRetry(std::function<void()> due)
    : m_due(std::move(due)),
      m_socket(SoundServerSocket::localPath(
          {environment("PULSE_SERVER"), environment("PULSE_RUNTIME_PATH"), environment("XDG_RUNTIME_DIR")}))
{
}

PulseRetry::~PulseRetry()
{
    if (m_watch >= 0) ::close(m_watch);
}

void PulseRetry::schedule(pa_threaded_mainloop* loop)
{
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop);
    if (m_event) {
        api->time_free(m_event);
        m_event = nullptr;
    }
    if (awaitSocket(api)) return;
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(m_backoff.next() * PA_USEC_PER_SEC));
    m_event = api->time_new(api, &when, &PulseRetry::fired, this);
}

void PulseRetry::cancel(pa_threaded_mainloop* loop)
{
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop);
    stopWatching(api);
    if (!m_event) return;
    api->time_free(m_event);
    m_event = nullptr;
}

bool PulseRetry::awaitSocket(pa_mainloop_api* api)
{
    stopWatching(api);
    if (!m_socket || exists(*m_socket)) return false;
    m_watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_watch < 0) return false;
    // The server makes its folder when it first starts, and the runtime folder is there from the login on.
    const std::string folder = folderOf(*m_socket);
    const bool watching = ::inotify_add_watch(m_watch, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR) >= 0 ||
                          ::inotify_add_watch(m_watch, folderOf(folder).c_str(),
                                              IN_CREATE | IN_MOVED_TO | IN_ONLYDIR) >= 0;
    // Made meanwhile: tried as a server that is there.
    if (!watching || exists(*m_socket)) {
        stopWatching(api);
        return false;
    }
    m_watched = api->io_new(api, m_watch, PA_IO_EVENT_INPUT, &PulseRetry::noticed, this);
    return true;
}

void PulseRetry::stopWatching(pa_mainloop_api* api)
{
    // The loop's event goes before the descriptor is closed, or the loop would go on polling a
    // number that may be reused.
    if (m_watched) api->io_free(m_watched);
    m_watched = nullptr;
    if (m_watch >= 0) ::close(m_watch);
    m_watch = -1;
}

void PulseRetry::fired(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data)
{
    auto* self = static_cast<PulseRetry*>(data);
    // Freed and cleared before m_due(), which may call schedule(): a pointer left here would be
    // freed twice.
    api->time_free(event);
    self->m_event = nullptr;
    self->m_due();
}

/// Something was made in a watched folder: the socket, its folder (watched in turn), or anything else.
void PulseRetry::noticed(pa_mainloop_api* api, pa_io_event*, int fd, pa_io_event_flags_t, void* data)
{
    auto* self = static_cast<PulseRetry*>(data);
    alignas(inotify_event) char events[4096];
    // The events' contents don't matter, as the path itself is checked next; the descriptor
    // doesn't block, so reading stops once the queue is empty.
    while (::read(fd, events, sizeof events) > 0) {}
    if (!exists(*self->m_socket)) {
        // Looking again moves the watch from the parent to the socket's folder once that exists.
        if (!self->awaitSocket(api)) self->m_due();
        return;
    }
    self->stopWatching(api);
    self->m_due();
}

}  // namespace skerrow
