#include "SkerrowKit/Island/ScrollRouter.h"

namespace skerrow::ScrollRouter {
namespace {

SwipePhase bodyPhase(const Event& event)
{
    if (event.momentum) return SwipePhase::momentum;
    if (event.began || event.mayBegin) return SwipePhase::began;
    if (event.ended || event.cancelled) return SwipePhase::ended;
    return SwipePhase::changed;
}

/// A vertical swipe over a list that can scroll never counts towards closing the island.
void closeUnlessScrollable(const Event& event, Target& target)
{
    if (target.hasContent() && !target.overScrollableArea(event.location)) target.closeByScroll(event.dy);
}

}  // namespace

Answer route(const Event& event, bool gesturesEnabled, Target& target)
{
    if (!event.overPanel || !event.precise) return Answer::pass;
    const bool ending = event.ended || event.cancelled;
    if (!gesturesEnabled) {
        // Switched off mid-swipe: whatever was half done is dropped at its end.
        if (ending) target.releaseGestures();
        return Answer::pass;
    }
    if (event.momentum) return target.panelOpen() ? bodySwipe(event, target) : Answer::pass;

    if (event.began || ending) target.swipe(true, 0, 0);
    if (event.began || event.mayBegin) target.trackBegin();
    if (ending) {
        target.trackEnd();
        // Forces the rubber offset back to rest.
        target.tabSwipe(SwipePhase::ended, 0, 0, true);
    }
    const double bodyTop = target.islandTop() + target.collapsedHeight() + topBandMargin;
    if (target.panelOpen() && event.location.y >= bodyTop) {
        return bodySwipe(event, target);
    }
    target.swipe(false, event.dx, event.dy);
    return Answer::pass;
}

Answer bodySwipe(const Event& event, Target& target)
{
    const SwipePhase phase = bodyPhase(event);
    const bool reduceMotion = target.reduceMotion();
    switch (phase) {
    case SwipePhase::momentum:
        // The momentum of a swipe that switched a track or a tab never scrolls the content underneath.
        if (target.trackOwnsGesture()) return Answer::swallow;
        return target.tabSwipe(SwipePhase::momentum, 0, 0, reduceMotion) ? Answer::swallow : Answer::pass;
    case SwipePhase::began:
    case SwipePhase::ended: target.tabSwipe(phase, 0, 0, reduceMotion); return Answer::pass;
    case SwipePhase::changed: break;
    }
    if (target.inTrackZone(event.location)) {
        // The tab switcher lets go of a swipe over the track area.
        target.tabSwipe(SwipePhase::began, 0, 0, reduceMotion);
        if (target.trackSwipe(event.dx, event.dy)) return Answer::swallow;
        closeUnlessScrollable(event, target);
        return Answer::pass;
    }
    if (target.gestureHasOwner(event.location)) {
        target.tabSwipe(SwipePhase::began, 0, 0, reduceMotion);
        return Answer::pass;
    }
    closeUnlessScrollable(event, target);
    return target.tabSwipe(SwipePhase::changed, event.dx, event.dy, reduceMotion) ? Answer::swallow : Answer::pass;
}

}  // namespace skerrow::ScrollRouter
