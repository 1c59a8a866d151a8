#include "Skerrow/Platform/HeapTrim.h"

#include <malloc.h>

#include <utility>

namespace skerrow {

HeapTrim::HeapTrim(Scheduling& scheduler, std::function<void()> trim) : m_scheduler(scheduler), m_trim(std::move(trim))
{
    // The island starts closed, and the start leaves the heap as full of freed memory as a visit to a page.
    setOpen(false);
}

HeapTrim::~HeapTrim()
{
    if (m_pending) m_pending();
}

void HeapTrim::setOpen(bool open)
{
    if (m_pending) std::exchange(m_pending, nullptr)();
    if (open) return;
    // `collect` is asked for when the wait ends: the start's close comes before the views that set it.
    m_pending = m_scheduler.schedule(delay - settle, m_alive.guard([this] {
        m_pending = nullptr;
        if (collect) collect();
        trimIn(settle);
    }));
}

void HeapTrim::trimIn(double seconds)
{
    m_pending = m_scheduler.schedule(seconds, m_alive.guard([this] {
        m_pending = nullptr;
        m_trim();
    }));
}

void HeapTrim::defaultTrim() { ::malloc_trim(0); }

}  // namespace skerrow
