#pragma once

#include "SkerrowKit/Island/ActivityLayout.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>

#include <memory>
#include <optional>

namespace skerrow {

class IslandModel;
class IslandPanel;
class IslandPanelPlacer;
class Preferences;

/// Keeps the island panel in step with the island model: each change of the model's open state, wings, card or
/// sizes lays the panel out again, and what the placement measured goes back to the model.
class IslandPanelController : public QObject {
    Q_OBJECT

public:
    struct Context {
        IslandModel& model;
        IslandPanel& panel;
        IslandPanelPlacer& placer;
        /// Read for the cutout override on each pass.
        Preferences& defaults;
        std::shared_ptr<Scheduling> scheduler;
    };

    explicit IslandPanelController(Context context, QObject* parent = nullptr);

    /// One placement pass with the model as it is now.
    void relayout();

private:
    void relayoutSoon(double after);

    IslandModel& m_model;
    IslandPanel& m_panel;
    IslandPanelPlacer& m_placer;
    Preferences& m_preferences;
    const std::shared_ptr<Scheduling> m_scheduler;
    std::optional<ActivityLayout::CardShape> m_cardShape;
    Liveness m_liveness;
};

}  // namespace skerrow
