#pragma once

#include "SkerrowKit/Support/RetryBackoff.h"

#include <pulse/thread-mainloop.h>

#include <functional>

namespace skerrow {

/// The one pending reconnection of a sound server connection, on the connection's own loop: a loss while one
/// waits moves it rather than adding a second, and each try without a server waits longer (`RetryBackoff`).
/// Used on the loop's thread or under its lock.
class PulseRetry {
public:
    explicit PulseRetry(std::function<void()> due) : m_due(std::move(due)) {}
    PulseRetry(const PulseRetry&) = delete;
    PulseRetry& operator=(const PulseRetry&) = delete;

    void schedule(pa_threaded_mainloop* loop);
    void cancel(pa_threaded_mainloop* loop);
    /// The server answered: the next loss is tried again soon.
    void connected() { m_backoff.answered(); }

private:
    static void fired(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data);

    std::function<void()> m_due;
    RetryBackoff m_backoff;
    pa_time_event* m_event = nullptr;
};

}  // namespace skerrow
