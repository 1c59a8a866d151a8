#include "SkerrowKit/Island/IslandSizeChange.h"

#include <utility>

namespace skerrow {

IslandSizeChange::IslandSizeChange(std::shared_ptr<Scheduling> scheduler, std::function<bool()> reduceMotion,
                                   IslandSize initial)
    : m_scheduler(std::move(scheduler)), m_reduceMotion(std::move(reduceMotion)), m_drawn(initial), m_panel(initial)
{
}

void IslandSizeChange::set(IslandSize size)
{
    if (size == m_drawn && size == m_panel) return;
    if (auto cancel = std::exchange(m_cancelSizeShrink, nullptr)) cancel();
    // A grow still waiting for its turn must not land after a newer request: it would draw the island larger
    // than the window the newer request lays out.
    if (auto cancel = std::exchange(m_cancelSizeGrow, nullptr)) cancel();

    if (static_cast<int>(size) < static_cast<int>(m_panel)) {
        setDrawn(size);
        m_cancelSizeShrink = m_scheduler->schedule(shrinkDelay, m_liveness.guard([this, size] {
            m_cancelSizeShrink = nullptr;
            setPanel(size);
        }));
        return;
    }
    setPanel(size);
    m_cancelSizeGrow = m_scheduler->schedule(0, m_liveness.guard([this, size] {
        m_cancelSizeGrow = nullptr;
        if (m_panel == size) setDrawn(size);
    }));
}

void IslandSizeChange::setDrawn(IslandSize size)
{
    if (size == m_drawn) return;
    m_drawn = size;
    if (onDrawn) onDrawn(size, IslandAnimations::open(m_reduceMotion && m_reduceMotion()));
}

void IslandSizeChange::setPanel(IslandSize size)
{
    if (size == m_panel) return;
    m_panel = size;
    if (onPanel) onPanel(size);
}

}  // namespace skerrow
