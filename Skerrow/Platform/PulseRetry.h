#pragma once

#include <pulse/thread-mainloop.h>

#include <functional>

namespace skerrow {

/// The one pending reconnection of a sound server connection, on the connection's own loop: a loss while one
/// waits moves it rather than adding a second. Used on the loop's thread or under its lock.
class PulseRetry {
public:
    explicit PulseRetry(std::function<void()> due) : m_due(std::move(due)) {}
    PulseRetry(const PulseRetry&) = delete;
    PulseRetry& operator=(const PulseRetry&) = delete;

    void schedule(pa_threaded_mainloop* loop, double seconds);
    void cancel(pa_threaded_mainloop* loop);

private:
    static void fired(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data);

    std::function<void()> m_due;
    pa_time_event* m_event = nullptr;
};

}  // namespace skerrow
