/*
 * Turns finger movement into changes on the island model and commands to the media service. The
 * swipe methods pass their deltas to a recogniser and act only when it answers with a result. The
 * body-close recogniser is shared: opening the island stamps it with the time, swipe() and
 * release() restart it, and closeByScroll() feeds it.
 */
#include "Skerrow/Island/IslandSwipes.h"

#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Island/IslandModel.h"

#include <algorithm>

namespace skerrow {

IslandSwipes::IslandSwipes(Context context, QObject* parent)
    : QObject(parent), m_island(context.island), m_media(context.media), m_uptime(std::move(context.uptime))
{
    // Its cooldown keeps a scroll that is still running from closing the island at once.
    connect(&m_island, &IslandModel::expandedChanged, this, [this](bool open) {
        if (open) m_bodyClose.noteOpened(m_uptime());
    });
}

void IslandSwipes::swipe(bool began, double dx, double dy)
{
    if (began) {
        m_swipe.begin();
        m_bodyClose.begin();
    }
    HoverIntent& intent = m_island.intent();
    const auto gesture = m_swipe.move(dx, dy, intent.expanded());
    if (!gesture) return;
    switch (*gesture) {
    case IslandGesture::open: intent.open(); return;
    case IslandGesture::close:
        intent.close();
        m_island.setPinned(false);
        return;
    case IslandGesture::next:
    case IslandGesture::previous:
        // This path keeps the page transition's direction as it was.
        if (const auto target = SwipeTracker::tab(m_island.tab(), *gesture, m_island.tabLayout().visible())) {
            m_island.setTab(*target);
            m_island.haptic();
        }
        return;
    }
}

bool IslandSwipes::tabSwipe(SwipePhase phase, double dx, double dy, bool reduceMotion)
{
    // Tab and visible list are read once, before setTab, so the target and its direction are
    // worked out from the tab being left.
    const IslandTab tab = m_island.tab();
    const auto visible = m_island.tabLayout().visible();
    const TabSwipe::Output out = m_tabSwipe.update(phase, dx, dy, tab, visible);
    // Reduced motion drops only the pull; a recognised gesture still switches the tab.
    m_island.setTabRubber(reduceMotion ? 0 : out.rubber);
    if (out.gesture) {
        if (const auto target = SwipeTracker::tab(tab, *out.gesture, visible)) {
            const auto position = [&](IslandTab each) { return std::find(visible.begin(), visible.end(), each); };
            const auto current = position(tab);
            // With three visible tabs, going from the third to the second compares 1 < 2 and gives
            // -1. A current tab missing from the list gives 1.
            m_island.setTabDirection(current != visible.end() && position(*target) < current ? -1 : 1);
            m_island.setTab(*target);
            m_island.haptic();
        }
    }
    return m_tabSwipe.ownsGesture();
}

void IslandSwipes::release()
{
    m_swipe.begin();
    m_bodyClose.begin();
    m_trackSwipe.end();
    // Passing true for reduceMotion sets the rubber to 0 whatever the recogniser answers, so no
    // pull outlasts the gesture.
    tabSwipe(SwipePhase::ended, 0, 0, true);
}

bool IslandSwipes::trackSwipe(double dx, double dy)
{
    if (const auto command = m_trackSwipe.move(dx, dy, m_uptime())) {
        m_media.send(*command);
        m_island.haptic();
    }
    return m_trackSwipe.ownsGesture();
}

void IslandSwipes::closeByScroll(double dy)
{
    if (!m_bodyClose.move(dy, m_uptime())) return;
    m_island.intent().close();
    m_island.setPinned(false);
}

}  // namespace skerrow
