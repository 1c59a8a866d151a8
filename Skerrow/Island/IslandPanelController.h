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
/// sizes lays the panel out again, and what the placement measured goes back to the model. The closed panel takes
/// the open size ahead of an open (the pointer or a drag over the island) and keeps it a moment after a close; an
/// open still waits until the panel is drawn at that size, so that the frame that resizes the window is not its own.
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

    /// Seconds the closed panel keeps its open size once nothing asks for it.
    static constexpr double openSizeHold = 1.0;

    /// One placement pass with the model as it is now.
    void relayout();

private:
    void relayoutSoon(double after);
    /// Whether the closed panel has the open size now, given whether something asks for it.
    bool holdOpenSize(bool wanted);
    bool panelReady() const;

    IslandModel& m_model;
    IslandPanel& m_panel;
    IslandPanelPlacer& m_placer;
    Preferences& m_preferences;
    const std::shared_ptr<Scheduling> m_scheduler;
    std::optional<ActivityLayout::CardShape> m_cardShape;
    bool m_openSized = false;
    CancelAction m_releaseOpenSize;
    Liveness m_liveness;
};

}  // namespace skerrow
