#pragma once

#include "SkerrowKit/Island/IslandGesture.h"
#include "SkerrowKit/Support/Geometry.h"

namespace skerrow {

/// Routes the scroll events over the island panel to its gesture recognisers and says whether each event goes on
/// to the view under the pointer or is swallowed. Only trackpad-like devices drive gestures; the top band of the
/// open island (the closed island's height plus a margin) still belongs to the notch gestures, the rest of it to
/// the page below.
namespace ScrollRouter {

/// Below the closed island's height plus this, the open island's body begins.
inline constexpr double topBandMargin = 6;

/// One scroll event, its deltas in finger terms (positive dx: fingers right, positive dy: fingers down).
struct Event {
    bool overPanel = true;
    /// Precise, pixel deltas: a trackpad rather than a wheel with notches.
    bool precise = true;
    bool began = false;
    bool mayBegin = false;
    bool ended = false;
    bool cancelled = false;
    /// Momentum scrolling after the fingers lifted.
    bool momentum = false;
    double dx = 0;
    double dy = 0;
    /// In the panel window, y from its top.
    Point location;
};

/// What the router drives and what it asks about the views under the pointer.
class Target {
public:
    virtual ~Target() = default;

    virtual bool panelOpen() const = 0;
    /// Where the island begins in the panel window, y from its top.
    virtual double islandTop() const = 0;
    virtual double collapsedHeight() const = 0;
    virtual bool reduceMotion() const = 0;
    /// A track-swipe zone of the panel lies under the point.
    virtual bool inTrackZone(Point location) const = 0;
    /// A view under the point scrolls sideways or takes text, so it keeps the swipe.
    virtual bool gestureHasOwner(Point location) const = 0;
    /// False while the panel has no content to look into.
    virtual bool hasContent() const = 0;
    /// A vertically scrollable list lies under the point.
    virtual bool overScrollableArea(Point location) const = 0;

    virtual void releaseGestures() = 0;
    virtual void swipe(bool began, double dx, double dy) = 0;
    virtual void trackBegin() = 0;
    virtual void trackEnd() = 0;
    virtual bool trackOwnsGesture() const = 0;
    /// Answers whether the tab switcher owns the gesture.
    virtual bool tabSwipe(SwipePhase phase, double dx, double dy, bool reduceMotion) = 0;
    /// Answers whether the track swipe owns the gesture.
    virtual bool trackSwipe(double dx, double dy) = 0;
    virtual void closeByScroll(double dy) = 0;
};

enum class Answer { pass, swallow };

/// `gesturesEnabled`: the "islandScrollGestures" switch.
Answer route(const Event& event, bool gesturesEnabled, Target& target);
/// An event over the body of the open island: tab switching, track switching and closing by an upward swipe.
Answer bodySwipe(const Event& event, Target& target);

}  // namespace ScrollRouter

}  // namespace skerrow
