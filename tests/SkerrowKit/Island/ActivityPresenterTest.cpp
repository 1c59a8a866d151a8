/*
 * Drives the presenter, and the media and permission sources that feed it, on a manual clock, so
 * each delay can be checked to the millisecond. An item goes into the presenter's queue, the
 * presenter publishes room, layout and visibility through callbacks, and the fixture turns those
 * calls into a log of timed strings. Room is taken before anything is drawn in it and given back
 * 0.4 s after the drawing has shrunk, so many cases advance the clock to just before and just
 * after a deadline. Work queued for the next turn runs on advance(0).
 */
#include "SkerrowKit/Island/ActivityPresenter.h"
#include "SkerrowKit/Island/MediaActivity.h"
#include "SkerrowKit/Island/PermissionActivity.h"

#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace skerrow;
using skerrow::test::ManualScheduler;

namespace {

using Events = std::vector<std::string>;

/// A presenter on a manual clock whose dates start at 1000 s and move with the clock; logs what it publishes.
struct Presenter {
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    bool reduceMotion = false;
    ActivityPresenter presenter{clock, [this] { return now(); }, [this] { return reduceMotion; }};
    Events events;
    int polls = 0;

    Presenter()
    {
        // Layouts are logged by their wing width alone, which lets the tests compare the drawn
        // width with the room published as "wing=".
        presenter.onLayout = [this](const ActivityLayout& layout, IslandAnimation) {
            log("layout=" + std::to_string(static_cast<int>(layout.wing())));
        };
        presenter.onWing = [this](double wing) { log("wing=" + std::to_string(static_cast<int>(wing))); };
        presenter.onCardPanel = [this](bool on) { log(std::string("card=") + (on ? "1" : "0")); };
        presenter.onPanel = [this](bool on) { log(std::string("panel=") + (on ? "1" : "0")); };
        presenter.onVisible = [this](bool on, IslandAnimation animation) {
            log(std::string("visible=") + (on ? "1" : "0") + (animation == IslandAnimation::fade ? " fade" : ""));
        };
        presenter.onPolling = [this] { ++polls; };
    }
    // Dates and timers share one clock, so an expiry of now() + 5 falls due when the clock has
    // moved 5 s.
    Date now() const { return Date{1000 + clock->now()}; }
    void log(const std::string& what)
    {
        // The time is written in whole milliseconds; adding 0.5 before the cut rounds to the
        // nearest, so a sum of steps such as 1 + 0.4 reads 1400 even if it lands slightly under.
        events.push_back(what + "@" + std::to_string(static_cast<long>(clock->now() * 1000 + 0.5)));
    }
    // Empties the log as it returns it, so a test can throw away its set-up events and compare
    // just what follows.
    std::vector<std::string> take()
    {
        auto out = events;
        events.clear();
        return out;
    }
};

ActivityItem item(std::string id, ActivityKind kind, std::optional<Date> expires = std::nullopt)
{
    return ActivityItem(std::move(id), kind, "t", std::nullopt, std::nullopt, ActivityTone::neutral, expires);
}

/// A mirrored notification whose card has one body line.
ActivityItem card(std::optional<Date> expires = std::nullopt)
{
    auto notification = item("notification", ActivityKind::notification, expires);
    notification.card = NotificationCard{.header = "Ana", .body = "Oi"};
    return notification;
}

}  // namespace

TEST(ActivityPresenter, wingsGrowTheirRoomFirstAndTheirDrawingOneTurnLater)
{
    Presenter p;
    p.presenter.upsert(item("otp", ActivityKind::otp));  // a wide kind: 150
    EXPECT_EQ(p.presenter.wing(), 150);
    EXPECT_TRUE(p.presenter.panel());
    EXPECT_FALSE(p.presenter.visible());
    EXPECT_TRUE(p.presenter.layout().isEmpty()) << "drawn one turn after its room";
    // Advancing by 0 runs the drawing that was queued for the next turn without letting time pass,
    // hence all four events carry @0.
    p.clock->advance(0);
    EXPECT_EQ(p.take(), (Events{"wing=150@0", "panel=1@0", "layout=150@0", "visible=1@0"}));
    EXPECT_EQ(p.presenter.layout().right->id, "otp");
}

TEST(ActivityPresenter, narrowingDrawsAtOnceAndGivesTheRoomBackLaterUnlessWideAgain)
{
    Presenter p;
    p.presenter.upsert(item("otp", ActivityKind::otp));
    p.presenter.upsert(item("timer", ActivityKind::timerRunning));
    p.clock->advance(1);
    p.take();

    p.presenter.remove("otp");  // the timer alone needs 72
    EXPECT_EQ(p.presenter.layout().wing(), 72);
    EXPECT_EQ(p.presenter.wing(), 150);
    // The shrink is due 0.4 s after the removal. The item returns at 0.2 s, and the following full
    // second would expose a shrink that had not been cancelled.
    p.clock->advance(0.2);
    p.presenter.upsert(item("otp", ActivityKind::otp));
    p.clock->advance(1);
    EXPECT_EQ(p.presenter.wing(), 150) << "a refresh needing the room again cancels the shrink";

    p.presenter.remove("otp");
    // The two steps bracket the delay: the room is still 150 at 0.399 s and 72 at 0.4 s.
    p.clock->advance(0.399);
    EXPECT_EQ(p.presenter.wing(), 150);
    p.clock->advance(0.001);
    EXPECT_EQ(p.presenter.wing(), 72);
}

TEST(ActivityPresenter, theWingsHideAtOnceAndThePanelFollowsUnlessTheyComeBack)
{
    Presenter p;
    p.presenter.upsert(item("otp", ActivityKind::otp));
    p.clock->advance(1);
    p.take();
    p.presenter.remove("otp");
    EXPECT_FALSE(p.presenter.visible());
    p.clock->advance(1);
    // Drawing and visibility change in the turn of the removal, at 1000 ms, while the room and the
    // panel wait until 1400 ms. Otherwise the wings would be cut off while they are still leaving.
    EXPECT_EQ(p.take(), (Events{"layout=72@1000", "visible=0@1000", "wing=72@1400", "panel=0@1400"}));

    // Back within the 0.4 s: the panel never shrinks.
    p.presenter.upsert(item("otp", ActivityKind::otp));
    p.clock->advance(1);
    p.presenter.remove("otp");
    p.clock->advance(0.2);
    p.presenter.upsert(item("otp", ActivityKind::otp));
    p.clock->advance(1);
    EXPECT_TRUE(p.presenter.panel());
    EXPECT_TRUE(p.presenter.visible());
    // Searching backwards from position 0 can match at the start only, so this asks that no event
    // begins with "panel=0".
    for (const auto& e : p.take()) EXPECT_NE(e.rfind("panel=0", 0), 0u) << e;
}

TEST(ActivityPresenter, anActivityGoneInTheTurnItCameLeavesNoWingsDrawn)
{
    Presenter p;
    p.presenter.upsert(item("hud", ActivityKind::hud));
    // The item leaves before its queued drawing has run. That turn must find nothing to show, and
    // the room already taken is given back within the second.
    p.presenter.remove("hud");
    p.clock->advance(1);
    EXPECT_FALSE(p.presenter.visible());
    EXPECT_FALSE(p.presenter.panel());
    EXPECT_TRUE(p.presenter.layout().isEmpty());
}

TEST(ActivityPresenter, theNextExpiryRefreshesJustAfterItAndDropsTheItem)
{
    Presenter p;
    p.presenter.upsert(item("shot", ActivityKind::screenshot, p.now() + 5));
    p.presenter.upsert(item("later", ActivityKind::device, p.now() + 8));
    // Runs the queued drawing first, so that the expiry timer is the one deadline left to inspect.
    p.clock->advance(0);
    // One timer serves the earliest expiry, 5 s, and fires 0.01 s after it, when the item is
    // surely no longer live. At exactly 5.0 s the item is therefore still in the queue. The timer
    // for the second item is set after the first has gone.
    EXPECT_EQ(p.clock->deadlines(), (std::vector<double>{5.01}));
    p.clock->advance(5.0);
    EXPECT_EQ(p.presenter.queue().items().size(), 2u);
    p.clock->advance(0.01);
    ASSERT_EQ(p.presenter.queue().items().size(), 1u);
    EXPECT_EQ(p.presenter.queue().items()[0].id, "later");
    p.clock->advance(10);
    EXPECT_TRUE(p.presenter.queue().items().empty());
    EXPECT_FALSE(p.presenter.panel());
    EXPECT_EQ(p.clock->pending(), 0u);
}

TEST(ActivityPresenter, aHeldCardStaysAndLeavesTwoSecondsAfterThePointerThenItsRoom)
{
    Presenter p;
    p.presenter.upsert(card(p.now() + 6));
    p.clock->advance(0);
    ASSERT_TRUE(p.presenter.cardShowing(false));
    EXPECT_FALSE(p.presenter.cardShowing(true)) << "no card over the open island";
    EXPECT_TRUE(p.presenter.cardPanel());

    p.presenter.holdCard(true);
    EXPECT_TRUE(p.presenter.cardHovered());
    // Half an hour is far beyond the 6 s expiry, so the card can survive this step through the
    // hold alone.
    p.clock->advance(1800);
    EXPECT_TRUE(p.presenter.cardShowing(false)) << "held well past its own expiry";

    p.presenter.holdCard(false);
    // Releasing the card gives it two more seconds: it is still there at 1.99 s and gone at 2.02
    // s. Its panel keeps the room for another 0.4 s, as the wings do.
    p.clock->advance(1.99);
    EXPECT_TRUE(p.presenter.cardShowing(false));
    p.clock->advance(0.03);
    EXPECT_FALSE(p.presenter.cardShowing(false));
    EXPECT_TRUE(p.presenter.cardPanel());
    p.clock->advance(0.4);
    EXPECT_FALSE(p.presenter.cardPanel());
}

TEST(ActivityPresenter, dismissingTheCardRemovesItAndAReturningCardKeepsItsRoom)
{
    Presenter p;
    p.presenter.upsert(card());
    p.clock->advance(0);
    p.presenter.holdCard(true);
    p.presenter.dismissCard();
    EXPECT_FALSE(p.presenter.cardHovered());
    EXPECT_FALSE(p.presenter.cardShowing(false));
    EXPECT_TRUE(p.presenter.queue().items().empty());
    // The new card arrives inside the 0.4 s in which the panel would be given back, so no "card=0"
    // may appear in the log.
    p.clock->advance(0.2);
    p.presenter.upsert(card());
    p.clock->advance(1);
    EXPECT_TRUE(p.presenter.cardPanel());
    for (const auto& e : p.take()) EXPECT_NE(e.rfind("card=0", 0), 0u) << e;

    // Without a card, holding and dismissing are harmless.
    Presenter empty;
    empty.presenter.holdCard(true);
    empty.presenter.dismissCard();
    EXPECT_FALSE(empty.presenter.cardHovered());
}

TEST(ActivityPresenter, reducedMotionFadesTheWingsAndStarsRefreshOnlyWhenTheyChange)
{
    Presenter p;
    p.reduceMotion = true;
    p.presenter.setWantedStars(3);
    p.clock->advance(0);
    EXPECT_EQ(p.presenter.layout().stars, 3);
    EXPECT_EQ(p.take(), (Events{"wing=84@0", "panel=1@0", "layout=84@0", "visible=1 fade@0"}));
    // The poll count is kept to show that setting the same number of stars again causes no refresh
    // at all, not just no visible change.
    const int polls = p.polls;
    p.presenter.setWantedStars(3);
    p.clock->advance(0);
    EXPECT_TRUE(p.take().empty());
    EXPECT_EQ(p.polls, polls);
}

namespace {
// Puts a media source on top of the presenter fixture. playerNow stands for what the player would
// answer when asked, which the source does later, when a pause has lasted too long; it is declared
// before media because the lambda given to media reads it.
struct Media {
    Presenter p;
    std::optional<NowPlaying> playerNow;
    MediaActivity media{p.presenter, p.clock, [this] { return p.now(); }, [this] { return playerNow; }};
    int glanceRefreshes = 0;

    Media()
    {
        media.onPlayingChange = [this] { ++glanceRefreshes; };
    }
    static NowPlaying track(bool playing)
    {
        NowPlaying np;
        np.title = "Song";
        np.isPlaying = playing;
        return np;
    }
    bool slot() const
    {
        for (const auto& i : p.presenter.queue().items()) {
            if (i.id == "media") return true;
        }
        return false;
    }
    // The player's answer is updated before the change is reported, so a later check reads the
    // same track that was announced.
    void set(std::optional<NowPlaying> track)
    {
        playerNow = track;
        media.changed(track);
    }
};
}  // namespace

TEST(MediaActivity, aPausedTrackKeepsItsSlotForTheGraceThenGoes)
{
    Media m;
    m.set(Media::track(true));
    EXPECT_TRUE(m.slot());
    EXPECT_EQ(m.glanceRefreshes, 1);
    m.p.clock->advance(1);
    m.set(Media::track(false));  // paused at t = 1
    // At 9.95 s the pause has 0.1 s or less of its grace left, so the next check waits the minimum
    // of 0.1 s. Reporting the same pause again does not start the grace anew.
    m.p.clock->advance(9.95);
    m.set(Media::track(false));  // 9.95 s into the pause: the grace check takes its minimum wait
    EXPECT_EQ(m.p.clock->deadlines().back(), m.p.clock->now() + 0.1);
    EXPECT_TRUE(m.slot());
    m.p.clock->advance(0.099);
    EXPECT_TRUE(m.slot());
    m.p.clock->advance(0.001);
    EXPECT_FALSE(m.slot()) << "the check reads the player, still paused";
    EXPECT_EQ(m.glanceRefreshes, 1) << "a known track, even paused, counts as playing";
}

TEST(MediaActivity, playingAgainWithinTheGraceKeepsTheSlotAndAVanishedTrackGoesAtOnce)
{
    Media m;
    m.set(Media::track(true));
    m.set(Media::track(false));
    m.p.clock->advance(5);
    m.set(Media::track(true));
    EXPECT_EQ(m.media.pausedSince(), std::nullopt);
    // Twenty seconds would outlast the grace of the earlier pause, so the slot survives only if
    // playing again called the check off.
    m.p.clock->advance(20);
    EXPECT_TRUE(m.slot());

    m.set(std::nullopt);
    EXPECT_FALSE(m.slot());
    EXPECT_EQ(m.glanceRefreshes, 2);
    const double shrink = m.p.clock->now() + 0.4;
    EXPECT_EQ(m.p.clock->deadlines(), (std::vector<double>{shrink, shrink}))
        << "only the wing and the panel giving back their room are left, no grace check";
}

TEST(PermissionActivity, requestsBecomeOneCountedItemAndTheFirstTurnsTheOpenIslandToHome)
{
    Presenter p;
    PermissionActivity permissions(p.presenter);
    int homeTurns = 0;
    permissions.onShowHome = [&] { ++homeTurns; };
    // Reads the title of the single permission item, which carries the number of waiting requests,
    // or "none" when the item is absent.
    auto title = [&]() -> std::string {
        for (const auto& i : p.presenter.queue().items()) {
            if (i.id == "permission") return i.title;
        }
        return "none";
    };

    // The second argument says whether the island is open. The switch to Home happens when the
    // count rises from zero with the island open, so neither the step from 1 to 2 nor a request on
    // a closed island adds a turn.
    permissions.changed(1, true);
    EXPECT_TRUE(permissions.attention());
    EXPECT_EQ(title(), "1");

    permissions.changed(2, true);
    EXPECT_EQ(title(), "2");
    EXPECT_EQ(homeTurns, 1) << "a second request does not switch again";

    permissions.changed(0, true);
    EXPECT_FALSE(permissions.attention());
    EXPECT_EQ(title(), "none");

    permissions.changed(1, false);
    EXPECT_EQ(homeTurns, 1) << "a closed island opens on Home by itself";
}
