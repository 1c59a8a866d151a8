#pragma once

#include "SkerrowKit/Support/RetryBackoff.h"

#include <pulse/thread-mainloop.h>

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// The one pending reconnection of a sound server connection, on the connection's own loop: a loss while one
/// waits moves it rather than adding a second. Where the server's socket is on this machine and not there, the
/// retry waits for it to appear (inotify on its folder, or the folder's parent), so that a desktop without a
/// server costs no wake-up; otherwise each try without a server waits longer (`RetryBackoff`). Used on the
/// loop's thread or under its lock.
class PulseRetry {
public:
    /// The socket's place is read from the environment as the client library reads it.
    explicit PulseRetry(std::function<void()> due);
    PulseRetry(const PulseRetry&) = delete;
    PulseRetry& operator=(const PulseRetry&) = delete;
    ~PulseRetry();

    void schedule(pa_threaded_mainloop* loop);
    void cancel(pa_threaded_mainloop* loop);
    /// The server answered: the next loss is tried again soon.
    void connected() { m_backoff.answered(); }

private:
    /// Watches for the socket; false when it is there already or cannot be watched.
    bool awaitSocket(pa_mainloop_api* api);
    void stopWatching(pa_mainloop_api* api);
    static void fired(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data);
    static void noticed(pa_mainloop_api* api, pa_io_event* event, int fd, pa_io_event_flags_t, void* data);

    std::function<void()> m_due;
    RetryBackoff m_backoff;
    std::optional<std::string> m_socket;
    pa_time_event* m_event = nullptr;
    int m_watch = -1;
    pa_io_event* m_watched = nullptr;
};

}  // namespace skerrow
