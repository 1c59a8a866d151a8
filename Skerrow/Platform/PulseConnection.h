#pragma once

#include "Skerrow/Platform/PulseRetry.h"

#include <QObject>

#include <pulse/context.h>
#include <pulse/thread-mainloop.h>

#include <functional>
#include <memory>

namespace skerrow {

/// One client's connection to the desktop's PulseAudio server (PipeWire's too), on a loop thread of its own: the
/// loop, the context and its life. Once the server answers, the context is subscribed to `events` and the client
/// hears `ready`; a server that fails, goes or never answers is `lost`, and the client says whether to try again
/// (`PulseRetry`: once the server's socket appears, or after 1 s, 2 s, 4 s, … up to a minute). The handlers run on
/// the loop's thread; what the client reports goes through `post` to the thread that made the connection.
class PulseConnection {
public:
    struct Options {
        pa_subscription_mask_t events = PA_SUBSCRIPTION_MASK_NULL;
        /// A server not there yet is waited for rather than lost.
        bool waitForServer = false;
        /// The loop thread's name; the library's own when none.
        const char* threadName = nullptr;
    };

    struct Handlers {
        /// The context is ready and subscribed.
        std::function<void(pa_context*)> ready;
        /// An event of the subscription.
        std::function<void()> changed;
        /// The server's error number (0 for none), with the context still there: what the client made on it goes
        /// now. True to try again.
        std::function<bool(int code)> lost;
    };

    /// Under the loop's lock while it lives.
    class Lock {
    public:
        explicit Lock(const PulseConnection& connection) : m_loop(connection.m_loop)
        {
            if (m_loop) pa_threaded_mainloop_lock(m_loop);
        }
        ~Lock()
        {
            if (m_loop) pa_threaded_mainloop_unlock(m_loop);
        }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* m_loop;
    };

    PulseConnection(Options options, Handlers handlers);
    /// Stops: no handler runs and nothing posted is delivered once it returns.
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    /// Makes the loop and connects on it; false, with nothing left running, when the loop cannot run.
    bool start();

    /// The context while there is one; on the loop's thread or under its `Lock`.
    pa_context* context() const { return m_context; }
    /// The context answers requests now; on the loop's thread or under its `Lock`.
    bool isReady() const;
    /// Drops the context and any try to come (a client that gives up); on the loop's thread or under its `Lock`.
    void drop();

    /// Runs `work` on the thread that made the connection, unless the connection goes first.
    void post(std::function<void()> work, Qt::ConnectionType type = Qt::AutoConnection);

private:
    void connect();
    void disconnect();
    void lose(int code);
    static void stateChanged(pa_context* context, void* data);
    static void event(pa_context*, pa_subscription_event_type_t, std::uint32_t, void* data);

    const Options m_options;
    const Handlers m_handlers;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    PulseRetry m_retry{[this] {
        if (!m_context) connect();
    }};
    /// Lives on the making thread: what is posted reaches it through this.
    QObject m_home;
    /// Cleared when the connection goes: work still on its way is dropped.
    std::shared_ptr<bool> m_current = std::make_shared<bool>(true);
};

}  // namespace skerrow
