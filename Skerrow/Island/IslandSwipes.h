#pragma once

#include "SkerrowKit/Island/BodyCloseSwipe.h"
#include "SkerrowKit/Island/SwipeTracker.h"
#include "SkerrowKit/Island/TabSwipe.h"
#include "SkerrowKit/Island/TrackSwipe.h"

#include <QObject>

#include <functional>

namespace skerrow {

class IslandModel;
class MediaService;

/// The island's swipe recognisers, which the pointer monitors (`IslandGestures`) feed: a swipe over the closed
/// island or the open island's top band opens, closes or switches the tab, a sideways swipe over the page switches
/// it with a rubber pull at the ends, a swipe over a track area skips the track, and an upward swipe over the page
/// closes the island. The composition root makes it beside the island model, which it drives through the model's
/// own interface. Deltas are in finger terms (positive dx: fingers right, positive dy: fingers down).
class IslandSwipes : public QObject {
    Q_OBJECT

public:
    struct Context {
        IslandModel& island;
        /// Takes the track swipes' commands.
        MediaService& media;
        /// Seconds of a monotonic clock: the cooldowns count in it.
        std::function<double()> uptime;
    };

    explicit IslandSwipes(Context context, QObject* parent = nullptr);

    void swipe(bool began, double dx, double dy);
    /// A swipe over the open island's page; answers whether the tab switcher owns the gesture.
    bool tabSwipe(SwipePhase phase, double dx, double dy, bool reduceMotion);
    /// Ends every recogniser's gesture.
    void release();
    /// A swipe over a track area; answers whether the track swipe owns the gesture.
    bool trackSwipe(double dx, double dy);
    void beginTrackSwipe() { m_trackSwipe.begin(); }
    void endTrackSwipe() { m_trackSwipe.end(); }
    bool trackSwipeOwnsGesture() const { return m_trackSwipe.ownsGesture(); }
    /// An upward swipe over the page closes the island once it has travelled far enough.
    void closeByScroll(double dy);

private:
    IslandModel& m_island;
    MediaService& m_media;
    const std::function<double()> m_uptime;
    BodyCloseSwipe m_bodyClose;
    SwipeTracker m_swipe;
    TabSwipe m_tabSwipe;
    TrackSwipe m_trackSwipe;
};

}  // namespace skerrow
