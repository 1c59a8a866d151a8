/*
 * Keeps the closed island's size and content in step with a queue of activities. Changes to the
 * queue end in `refresh`, which computes a layout and passes it to setters that call out only on a
 * real change. Growth makes room first and draws a turn later; shrinking draws first and gives up
 * the room after `shrinkDelay`. Pending steps are held as cancel actions, so a newer state can
 * call off an older one.
 */
#include "SkerrowKit/Island/ActivityPresenter.h"

#include "SkerrowKit/Activity/ActivityIDs.h"

#include <utility>

namespace skerrow {

namespace {
void cancelPending(CancelAction& cancel)
{
    // Emptied before the call, so the same action cannot be run twice.
    if (auto pending = std::exchange(cancel, nullptr)) pending();
}
}  // namespace

ActivityPresenter::ActivityPresenter(std::shared_ptr<Scheduling> scheduler, std::function<Date()> now,
                                     std::function<bool()> reduceMotion)
    : m_scheduler(std::move(scheduler)), m_now(std::move(now)), m_reduceMotion(std::move(reduceMotion))
{
}

void ActivityPresenter::setWantedStars(int stars)
{
    if (stars == m_wantedStars) return;
    m_wantedStars = stars;
    refresh();
}

void ActivityPresenter::upsert(ActivityItem item)
{
    m_queue.upsert(std::move(item));
    refresh();
}

void ActivityPresenter::remove(std::string_view id)
{
    m_queue.remove(id);
    refresh();
}

void ActivityPresenter::report(std::string_view id, std::optional<ActivityItem> item)
{
    // `id` matters only when there is no item, to name the one to remove.
    if (item) m_queue.upsert(std::move(*item));
    else m_queue.remove(id);
    refresh();
}

void ActivityPresenter::refresh()
{
    const Date now = m_now();
    // Expired items must go before the layout is computed, or they would be drawn once more.
    m_queue.expire(now);
    const ActivityLayout next = m_queue.layout(now, maxClosedWing, m_wantedStars);

    // A pending shrink carries the width of an older layout. It is dropped at each refresh and, if
    // still due, starts its delay over with the new width.
    cancelPending(m_cancelWingShrink);
    const double wing = next.wing();
    if (wing > m_wing) {
        setWing(wing);
    } else if (wing < m_wing) {
        m_cancelWingShrink = m_scheduler->schedule(shrinkDelay, m_liveness.guard([this, wing] {
            m_cancelWingShrink = nullptr;
            setWing(wing);
        }));
    }

    if (next.cardItem()) {
        cancelPending(m_cancelCardShrink);
        // Unlike the wing's, a card shrink already pending is left alone, so frequent refreshes
        // cannot keep putting it off.
        setCardPanel(true);
    } else if (m_cardPanel && !m_cancelCardShrink) {
        m_cardHovered = false;
        m_cancelCardShrink = m_scheduler->schedule(shrinkDelay, m_liveness.guard([this] {
            m_cancelCardShrink = nullptr;
            setCardPanel(false);
        }));
    }

    if (next != m_layout) {
        // Until the scheduled turn `m_layout` stays the old one, so several refreshes may each
        // schedule a publish; the later ones find an equal layout and do nothing.
        if (next.wing() > m_layout.wing()) {
            // Drawn one turn after its room, from the queue as it is then.
            m_scheduler->schedule(
                0, m_liveness.guard([this] { publish(m_queue.layout(m_now(), maxClosedWing, m_wantedStars)); }));
        } else {
            publish(next);
        }
    }

    setActivity(!next.isEmpty());

    cancelPending(m_cancelQueueExpiry);
    // One timer serves the whole queue: it waits for the nearest expiry, and the refresh it runs
    // sets the next.
    if (const auto expiry = m_queue.nextExpiry(now)) {
        m_cancelQueueExpiry = m_scheduler->schedule(*expiry - now + expirySlack, m_liveness.guard([this] {
            m_cancelQueueExpiry = nullptr;
            refresh();
        }));
    }
}

void ActivityPresenter::holdCard(bool hovered)
{
    // Works on the card in the published layout, so a card still waiting for its turn cannot be
    // held.
    auto item = m_layout.cardItem();
    if (!item) return;
    m_cardHovered = hovered;
    // The new life counts from now, replacing what was left; the refresh below then sets the
    // expiry timer again.
    item->expires = m_now() + (hovered ? heldCardLife : releasedCardLife);
    m_queue.upsert(std::move(*item));
    refresh();
}

void ActivityPresenter::dismissCard()
{
    m_cardHovered = false;
    m_queue.remove(ActivityIDs::notification);
    refresh();
}

void ActivityPresenter::setActivity(bool on)
{
    if (on == m_target) return;
    // `m_target` is the wanted state; `m_panel` and `m_visible` reach it at different times, so
    // only the target can tell whether a request is new.
    m_target = on;
    // Without this, activity returning within the delay would have its panel taken away by the old
    // shrink.
    cancelPending(m_cancelActivityShrink);
    if (on) {
        setPanel(true);
        // Called after each stage, since panel and visibility change at separate moments.
        if (onPolling) onPolling();
        m_scheduler->schedule(0, m_liveness.guard([this] {
            // Hidden again within the same turn: the wings must not come back over a panel that shrinks.
            if (!m_target) return;
            setVisible(true);
            if (onPolling) onPolling();
        }));
        return;
    }
    setVisible(false);
    if (onPolling) onPolling();
    m_cancelActivityShrink = m_scheduler->schedule(shrinkDelay, m_liveness.guard([this] {
        m_cancelActivityShrink = nullptr;
        setPanel(false);
        if (onPolling) onPolling();
    }));
}

void ActivityPresenter::publish(const ActivityLayout& layout)
{
    if (layout == m_layout) return;
    // Stored before the callback, so code that calls back into the presenter already sees the new
    // layout.
    m_layout = layout;
    if (onLayout) onLayout(m_layout, animation());
}

void ActivityPresenter::setWing(double wing)
{
    if (wing == m_wing) return;
    m_wing = wing;
    if (onWing) onWing(wing);
}

void ActivityPresenter::setCardPanel(bool on)
{
    if (on == m_cardPanel) return;
    m_cardPanel = on;
    if (onCardPanel) onCardPanel(on);
}

void ActivityPresenter::setPanel(bool on)
{
    if (on == m_panel) return;
    m_panel = on;
    if (onPanel) onPanel(on);
}

void ActivityPresenter::setVisible(bool on)
{
    if (on == m_visible) return;
    m_visible = on;
    if (onVisible) onVisible(on, animation());
}

IslandAnimation ActivityPresenter::animation() const
{
    // Asked anew for each animation, so a changed setting takes effect at once; without the
    // function, motion is not reduced.
    return IslandAnimations::open(m_reduceMotion && m_reduceMotion());
}

}  // namespace skerrow
