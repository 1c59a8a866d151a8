/*
 * Polls an access status on a timer until it differs from the one noted at the start. Each tick
 * schedules the next, carrying the noted status and the tick count along.
 */
#include "Skerrow/Platform/AccessWatch.h"

#include <utility>

namespace skerrow {

AccessWatch::AccessWatch(Scheduling& scheduler, std::function<int(Entity)> status)
    : m_scheduler(scheduler), m_status(std::move(status))
{
}

AccessWatch::~AccessWatch() { stop(); }

void AccessWatch::stop()
{
    // Emptied before the cancel runs, so the watch already reads as stopped.
    if (auto timer = std::exchange(m_timer, nullptr)) timer();
}

void AccessWatch::start(Entity entity, std::function<void()> onChange)
{
    stop();
    schedule(entity, m_status(entity), 0, std::move(onChange));
}

void AccessWatch::schedule(Entity entity, int noted, int ticks, std::function<void()> onChange)
{
    m_timer = m_scheduler.schedule(interval, m_alive.guard([this, entity, noted, ticks, onChange] {
        m_timer = nullptr;
        const int tick = ticks + 1;
        if (m_status(entity) != noted) {
            // Cleared before the call, which may start another watch or end this one.
            if (onChange) onChange();
        } else if (tick < maxTicks) {
            schedule(entity, noted, tick, onChange);
        }
    }));
}

}  // namespace skerrow
