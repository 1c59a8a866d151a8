/*
 * Runs a PulseAudio context on a threaded main loop and reports its life through the handlers.
 * Connecting installs a state callback; a ready context is subscribed and handed to the client,
 * while a failed or ended one goes through lose, which tears it down and may schedule another try.
 * The loop's lock guards the context against other threads.
 */
#include "Skerrow/Platform/PulseConnection.h"

#include <QMetaObject>

#include <pulse/subscribe.h>

namespace skerrow {

PulseConnection::PulseConnection(Options options, Handlers handlers)
    : m_options(options), m_handlers(std::move(handlers))
{
}

// Clearing the flag first drops work already posted. The lock must be released before stopping,
// since stop waits for the loop thread, which needs that lock to finish.
PulseConnection::~PulseConnection()
{
    *m_current = false;
    if (!m_loop) return;
    pa_threaded_mainloop_lock(m_loop);
    drop();
    pa_threaded_mainloop_unlock(m_loop);
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

bool PulseConnection::start()
{
    if (m_loop) return true;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop) return false;
    if (m_options.threadName) pa_threaded_mainloop_set_name(m_loop, m_options.threadName);
    pa_threaded_mainloop_lock(m_loop);
    connect();
    pa_threaded_mainloop_unlock(m_loop);
    // When the thread does not start, nothing runs beside this one, so the cleanup needs no lock.
    if (pa_threaded_mainloop_start(m_loop) < 0) {
        drop();
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
        return false;
    }
    return true;
}

bool PulseConnection::isReady() const { return m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY; }

// A retry can be pending while no context exists, so it is cancelled even when there is nothing to
// disconnect.
void PulseConnection::drop()
{
    disconnect();
    if (m_loop) m_retry.cancel(m_loop);
}

void PulseConnection::post(std::function<void()> work, Qt::ConnectionType type)
{
    QMetaObject::invokeMethod(
        &m_home,
        [current = m_current, work = std::move(work)] {
            // The flag is read when the work runs, not when it is posted.
            if (*current) work();
        },
        type);
}

void PulseConnection::connect()
{
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Brimlet");
    if (!m_context) return lose(0);
    pa_context_set_state_callback(m_context, &PulseConnection::stateChanged, this);
    // Never starts a server.
    const auto flags = pa_context_flags_t(PA_CONTEXT_NOAUTOSPAWN | (m_options.waitForServer ? PA_CONTEXT_NOFAIL : 0));
    if (pa_context_connect(m_context, nullptr, flags, nullptr) < 0) lose(pa_context_errno(m_context));
}

void PulseConnection::disconnect()
{
    if (!m_context) return;
    // Disconnecting moves the context to its terminated state; with the callback still set, that
    // would come back as another loss.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

void PulseConnection::lose(int code)
{
    const bool again = m_handlers.lost(code);
    // The client may have given up in its handler, and dropped the context itself.
    disconnect();
    // Scheduled after the context is gone, because the retry connects only when there is none.
    if (again) m_retry.schedule(m_loop);
}

void PulseConnection::stateChanged(pa_context* context, void* data)
{
    auto* self = static_cast<PulseConnection*>(data);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        self->m_retry.connected();
        // Set before subscribing, so that no event arrives without a receiver.
        pa_context_set_subscribe_callback(context, &PulseConnection::event, self);
        if (pa_operation* op = pa_context_subscribe(context, self->m_options.events, nullptr, nullptr))
            pa_operation_unref(op);
        self->m_handlers.ready(context);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: self->lose(pa_context_errno(context)); break;
    default: break;
    }
}

void PulseConnection::event(pa_context*, pa_subscription_event_type_t, std::uint32_t, void* data)
{
    static_cast<PulseConnection*>(data)->m_handlers.changed();
}

}  // namespace skerrow
