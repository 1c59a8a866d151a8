#pragma once

#include "SkerrowKit/Island/ActivityLayout.h"
#include "SkerrowKit/Island/ActivityQueue.h"
#include "SkerrowKit/Island/IslandAnimation.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace skerrow {

/// Turns the activity queue into what the closed island shows. After every queue change it lays the wings
/// out again and publishes the result so that the panel never clips the island: room for wider wings, a card
/// or the wings at all is given at once and taken back only `shrinkDelay` later, while a growing layout is drawn
/// one turn after its room. It also re-runs itself when the next item runs out, and holds a notification card
/// while the pointer rests on it.
class ActivityPresenter {
public:
    static constexpr double shrinkDelay = 0.4;
    /// Seconds after the next expiry before the refresh that drops it.
    static constexpr double expirySlack = 0.01;
    /// Seconds a card lives while the pointer rests on it, and after the pointer leaves it.
    static constexpr double heldCardLife = 3600;
    static constexpr double releasedCardLife = 2;

    /// `now` gives the current date and `reduceMotion` the accessibility setting, both read when a step runs.
    ActivityPresenter(std::shared_ptr<Scheduling> scheduler, std::function<Date()> now,
                      std::function<bool()> reduceMotion);
    ActivityPresenter(const ActivityPresenter&) = delete;
    ActivityPresenter& operator=(const ActivityPresenter&) = delete;

    const ActivityQueue& queue() const { return m_queue; }
    /// The layout the wings draw.
    const ActivityLayout& layout() const { return m_layout; }
    /// The wing width the panel is sized for.
    double wing() const { return m_wing; }
    /// The panel has room for a notification card.
    bool cardPanel() const { return m_cardPanel; }
    /// The panel has the closed size with wings.
    bool panel() const { return m_panel; }
    /// The wings are drawn.
    bool visible() const { return m_visible; }
    bool cardHovered() const { return m_cardHovered; }
    /// A card shows under the closed island.
    bool cardShowing(bool expanded) const { return !expanded && m_layout.cardItem().has_value(); }

    /// Room for each wing; the screen layout sets it and then refreshes.
    double maxClosedWing = 150;
    int wantedStars() const { return m_wantedStars; }
    /// Refreshes when the count changed.
    void setWantedStars(int stars);

    std::function<void(const ActivityLayout&, IslandAnimation)> onLayout;
    std::function<void(double)> onWing;
    std::function<void(bool)> onCardPanel;
    std::function<void(bool)> onPanel;
    std::function<void(bool, IslandAnimation)> onVisible;
    /// The live-activity input of the polling policy may have changed.
    std::function<void()> onPolling;

    /// Each change of the queue refreshes.
    void upsert(ActivityItem item);
    void remove(std::string_view id);
    /// Upserts the item, or removes the activity `id` when there is none.
    void report(std::string_view id, std::optional<ActivityItem> item);
    void refresh();

    /// The pointer entered (true) or left (false) the card shown now; without a card nothing happens.
    void holdCard(bool hovered);
    /// The user opened or dismissed the card.
    void dismissCard();

private:
    void setActivity(bool on);
    void publish(const ActivityLayout& layout);
    void setWing(double wing);
    void setCardPanel(bool on);
    void setPanel(bool on);
    void setVisible(bool on);
    IslandAnimation animation() const;

    std::shared_ptr<Scheduling> m_scheduler;
    std::function<Date()> m_now;
    std::function<bool()> m_reduceMotion;
    ActivityQueue m_queue;
    ActivityLayout m_layout;
    double m_wing = ActivityLayout::narrowWing;
    bool m_cardPanel = false;
    bool m_panel = false;
    bool m_visible = false;
    bool m_cardHovered = false;
    bool m_target = false;
    int m_wantedStars = 0;
    CancelAction m_cancelWingShrink;
    CancelAction m_cancelCardShrink;
    CancelAction m_cancelActivityShrink;
    CancelAction m_cancelQueueExpiry;
    Liveness m_liveness;
};

}  // namespace skerrow
