#include "Skerrow/Platform/PulseRetry.h"

#include <pulse/timeval.h>

namespace skerrow {

void PulseRetry::schedule(pa_threaded_mainloop* loop)
{
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(m_backoff.next() * PA_USEC_PER_SEC));
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop);
    if (m_event) api->time_restart(m_event, &when);
    else m_event = api->time_new(api, &when, &PulseRetry::fired, this);
}

void PulseRetry::cancel(pa_threaded_mainloop* loop)
{
    if (!m_event) return;
    pa_threaded_mainloop_get_api(loop)->time_free(m_event);
    m_event = nullptr;
}

void PulseRetry::fired(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data)
{
    auto* self = static_cast<PulseRetry*>(data);
    api->time_free(event);
    self->m_event = nullptr;
    self->m_due();
}

}  // namespace skerrow
