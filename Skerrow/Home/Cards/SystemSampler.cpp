/*
 * Derives the CPU share from two successive tick readings; a step that yields none leaves the last
 * share and the history as they were.
 */
#include "Skerrow/Home/Cards/SystemSampler.h"

namespace skerrow {

void SystemSampler::sample()
{
    const auto ticks = m_readers.ticks();
    if (ticks && m_last) {
        if (const auto cpu = SystemStats::cpuPercent(*m_last, *ticks)) {
            m_cpu = cpu;
            m_history = SystemStats::appending(*cpu, m_history);
        }
    }
    m_last = ticks;
    m_memory = m_readers.memory();
    m_disk = m_readers.disk();
}

void SystemSampler::restart()
{
    // `m_cpu` is kept, so the card shows the last known share until a new one is measured.
    m_last.reset();
    m_history.clear();
}

}  // namespace skerrow
