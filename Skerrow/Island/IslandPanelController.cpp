/*
 * Turns changes of the island model and the panel into placement passes. The constructor wires the
 * signals to `relayout()`, some directly and some through the scheduler. A pass gathers the
 * model's state into one input, has the placer move and shape the window, then writes the measured
 * geometry back to the model and the island's rectangle to the panel. Within each pass
 * `holdOpenSize()` decides whether the window keeps the open size, and it may schedule one later
 * pass to let that size go.
 */
#include "Skerrow/Island/IslandPanelController.h"

#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Island/IslandPanel.h"
#include "Skerrow/Island/IslandPanelPlacer.h"
#include "Skerrow/Platform/TouchScreens.h"
#include "SkerrowKit/Island/CutoutShape.h"
#include "SkerrowKit/Island/IslandPanelLayout.h"
#include "SkerrowKit/Support/Preferences.h"

#include <utility>

namespace skerrow {
namespace {
/// A card that grows is laid out at once; one that shrinks waits for its animation before the window follows.
constexpr double shrinkingCardDelay = 0.4;
}  // namespace

IslandPanelController::IslandPanelController(Context context, QObject* parent)
    : QObject(parent),
      m_model(context.model),
      m_panel(context.panel),
      m_placer(context.placer),
      m_preferences(context.defaults),
      m_scheduler(std::move(context.scheduler))
{
    // A braced list in a loop needs one type for its elements, so a signal with another signature
    // cannot join it.
    for (const auto signal :
         {&IslandModel::panelOpenChanged, &IslandModel::activityPanelChanged, &IslandModel::stripPanelChanged}) {
        connect(&m_model, signal, this, &IslandPanelController::relayout);
    }
    connect(&m_model, &IslandModel::activityWingChanged, this, &IslandPanelController::relayout);
    connect(&m_model, &IslandModel::islandSizePanelChanged, this, &IslandPanelController::relayout);
    connect(&m_model, &IslandModel::activityCardPanelChanged, this, [this] { relayoutSoon(0); });
    connect(&m_model, &IslandModel::activityLayoutChanged, this, [this](const ActivityLayout& now) {
        const auto shape = now.cardShape();
        // Compared only when there was a card before and there is one now; a card that comes or
        // goes just updates the remembered shape.
        if (m_cardShape && shape && *m_cardShape != *shape) {
            // From a height of 120 to 80 the pass waits 0.4 seconds; from 80 to 120, or to another
            // shape of equal height, the delay is 0.
            const bool shorter = IslandPanelLayout::cardHeight(shape) < IslandPanelLayout::cardHeight(m_cardShape);
            relayoutSoon(shorter ? shrinkingCardDelay : 0);
        }
        m_cardShape = shape;
    });
    connect(&m_model, &IslandModel::attentionChanged, this, [this] { relayoutSoon(0); });
    connect(&m_model, &IslandModel::dropTargetedChanged, this, [this] { relayoutSoon(0); });
    // The start-up drawing is done, or the pointer came or went: the closed panel may take another size.
    connect(&m_panel, &IslandPanel::firstFrameSwapped, this, &IslandPanelController::relayout);
    connect(&m_model, &IslandModel::hoveringChanged, this, &IslandPanelController::relayout);
    m_model.setPanelReady([this] { return panelReady(); });
    // Frames drawn while the panel is closed, or at a size the window has since left, are not
    // passed on.
    connect(&m_panel, &IslandPanel::drawnSizeChanged, this, [this] {
        if (panelReady()) m_model.panelDrawn();
    });
}

bool IslandPanelController::panelReady() const
{
    // The window has the size the open placement asked for at once; its drawn size follows a frame later.
    return m_model.panelOpen() && m_panel.drawnSize() == m_panel.size();
}

bool IslandPanelController::holdOpenSize(bool wanted)
{
    if (wanted) {
        // Something wants the open size again, so a pending release is called off. The exchange
        // empties the member first, which lets a later release be scheduled.
        if (auto cancel = std::exchange(m_releaseOpenSize, nullptr)) cancel();
        m_openSized = true;
    } else if (m_openSized && !m_releaseOpenSize) {
        // The hold runs from the first pass that no longer wants the size: with a release set at 0
        // s, a pass at 0.6 s leaves it to run at 1.0 s. The callback clears both members before
        // its pass, so the nested call here does not start another hold.
        m_releaseOpenSize = m_scheduler->schedule(openSizeHold, m_liveness.guard([this] {
            m_releaseOpenSize = nullptr;
            m_openSized = false;
            relayout();
        }));
    }
    return m_openSized;
}

// Calls are not merged and cannot be cancelled; each pass reads the model as it is when it runs.
void IslandPanelController::relayoutSoon(double after)
{
    m_scheduler->schedule(after, m_liveness.guard([this] { relayout(); }));
}

void IslandPanelController::relayout()
{
    IslandPanelLayout::Input input;
    input.panelOpen = m_model.panelOpen();
    // While the start-up drawing rehearses the open island, and while an open may be on its way.
    input.openSized = holdOpenSize(input.panelOpen || !m_panel.firstFrameDrawn() || m_model.hovering() ||
                                   m_model.dropTargeted());
    input.activity = m_model.activityPanel();
    input.wing = m_model.activityWing();
    input.strip = m_model.stripPanel();
    input.sizeChoice = m_model.islandSizePanel();
    input.activityCard = m_model.activityCardPanel();
    input.cardShape = m_model.activityLayout().cardShape();
    input.ringOn = m_model.ringOn();
    input.attention = m_model.attention();
    input.dropTargeted = m_model.dropTargeted();
    input.cutoutOverride = CutoutShapes::override(m_preferences.string(CutoutShapes::overrideKey));
    const auto placement = m_placer.layout(input);
    // No host screen, or a drag under way: the model and the panel keep the values of the last
    // placement.
    if (!placement) return;
    const auto& result = placement->result;
    m_model.setScreenGeometry(result.collapsedSize, result.hasNotch, result.shape, placement->screenSize,
                              result.dockEdge);
    m_model.setMaxClosedWing(result.maxClosedWing);
    m_model.setTouchCapable(touchReaches(m_panel.screen()));
    m_panel.setIslandRect(placement->island);
}

}  // namespace skerrow
