#pragma once

#include "SkerrowKit/Island/IslandAnimation.h"
#include "SkerrowKit/IslandSize/IslandSize.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <functional>
#include <memory>

namespace skerrow {

/// Changes the open island's size in two phases so the panel window never clips the island: growing, the
/// window grows first and the drawn island follows one turn later; shrinking, the drawn island shrinks first
/// and the window follows `shrinkDelay` later. Only the latest request's steps stay pending.
class IslandSizeChange {
public:
    static constexpr double shrinkDelay = 0.4;

    /// `reduceMotion` is read as each animated step starts.
    IslandSizeChange(std::shared_ptr<Scheduling> scheduler, std::function<bool()> reduceMotion, IslandSize initial);
    IslandSizeChange(const IslandSizeChange&) = delete;
    IslandSizeChange& operator=(const IslandSizeChange&) = delete;

    /// The size the island is drawn at.
    IslandSize drawn() const { return m_drawn; }
    /// The size the panel window is laid out for.
    IslandSize panel() const { return m_panel; }

    /// Told each change of the drawn size, after it is held.
    std::function<void(IslandSize, IslandAnimation)> onDrawn;
    /// Told each change of the panel size, after it is held.
    std::function<void(IslandSize)> onPanel;

    void set(IslandSize size);

private:
    void setDrawn(IslandSize size);
    void setPanel(IslandSize size);

    std::shared_ptr<Scheduling> m_scheduler;
    std::function<bool()> m_reduceMotion;
    IslandSize m_drawn;
    IslandSize m_panel;
    CancelAction m_cancelSizeShrink;
    CancelAction m_cancelSizeGrow;
    Liveness m_liveness;
};

}  // namespace skerrow
