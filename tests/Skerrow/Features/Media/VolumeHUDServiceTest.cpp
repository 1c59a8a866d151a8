/*
 * Checks against a private PulseAudio server that volume and mute changes become display items,
 * one for each burst, and that other events stay silent. Changes are made with pactl, the server's
 * reports arrive over the real event loop, and the burst timer runs on a manual scheduler. A test
 * must wait for the service's first reading before it changes anything, since that reading is the
 * baseline later reports are compared with.
 */
#include "Skerrow/Features/Media/VolumeHUDService.h"

#include "SkerrowKit/Support/Preferences.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PrivatePulse.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// The callbacks and the clock capture this, so a fixture must stay where it was built and not be
// copied or moved.
struct Fixture {
    Fixture() : pulse(home.path() / "pulse")
    {
        service.onActivity = [this](std::optional<ActivityItem> item) { shown.push_back(std::move(item)); };
        service.isIslandOpen = [this] { return open; };
    }
    // True means that the server took the command, not that the service has heard of it yet.
    bool volume(const char* percent, const char* sink = "@DEFAULT_SINK@")
    {
        return pulse.pactl({QStringLiteral("set-sink-volume"), QLatin1String(sink), QLatin1String(percent)})
            .has_value();
    }
    /// Waits for the server's report of a change to be pending, then lets the burst's time pass.
    bool pendingShows()
    {
        // A pending timer shows that the report has arrived. The clock then jumps by the longest
        // time a burst may be held back.
        if (!waitUntil([&] { return scheduler.pending() > 0; })) return false;
        scheduler.advance(SystemHUD::maxWait);
        return true;
    }
    /// Waits until the service's connection is one of the server's clients and its first reading is in.
    bool connected()
    {
        const bool listed = waitUntil([&] {
            return pulse.pactl({QStringLiteral("list"), QStringLiteral("clients")})
                .value_or(QString())
                .contains(QStringLiteral("Brimlet"));
        });
        // Being listed as a client comes before the first reading, so that reading gets extra time
        // to arrive.
        settle();
        return listed;
    }
    /// Lets any report still on its way arrive and any timer run.
    void settle()
    {
        // The condition is never met, so this simply turns the event loop for 500 ms.
        waitUntil([] { return false; }, 500);
        scheduler.advance(SystemHUD::maxWait);
    }

    TempHome home;
    PrivatePulse pulse;
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    bool open = false;
    VolumeHUDService service{{defaults, scheduler, [this] { return Date{scheduler.now()}; }}};
    std::vector<std::optional<ActivityItem>> shown;
};

}  // namespace

TEST(VolumeHUDService, showsOncePerBurstOfVolumeChanges)
{
    Fixture f;
    ASSERT_TRUE(f.pulse.isUp());
    f.service.start();
    ASSERT_TRUE(f.connected());
    EXPECT_TRUE(f.shown.empty()) << "the first reading sets the baseline";

    ASSERT_TRUE(f.volume("30%"));
    ASSERT_TRUE(f.volume("35%"));
    ASSERT_TRUE(f.volume("40%"));
    // The clock stands still: all three fall within one burst.
    waitUntil([] { return false; }, 500);
    ASSERT_TRUE(f.pendingShows());
    // Three changes give one item with the last value: 40% as the title and 0.4 as progress.
    ASSERT_EQ(f.shown.size(), 1u);
    EXPECT_EQ(f.shown[0]->id, "hud-volume");
    EXPECT_EQ(f.shown[0]->title, "40%");
    EXPECT_EQ(f.shown[0]->symbol, "speaker.wave.2.fill");
    EXPECT_NEAR(*f.shown[0]->progress, 0.4, 0.001);

    ASSERT_TRUE(
        f.pulse.pactl({QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("1")}));
    ASSERT_TRUE(f.pendingShows());
    ASSERT_EQ(f.shown.size(), 2u);
    EXPECT_EQ(f.shown[1]->title, "Silenciado");
}

TEST(VolumeHUDService, neverShowsForANewDeviceAnOpenIslandOrAServerThatComesBack)
{
    Fixture f;
    ASSERT_TRUE(f.pulse.isUp());
    // The second sink gets its own volume before the service starts, so switching to it changes
    // the reported level although nobody moved a volume.
    ASSERT_TRUE(f.pulse.pactl(
        {QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=fone")}));
    ASSERT_TRUE(f.volume("70%", "fone"));
    f.service.start();
    ASSERT_TRUE(f.connected());

    ASSERT_TRUE(f.pulse.pactl({QStringLiteral("set-default-sink"), QStringLiteral("fone")}));
    f.settle();
    EXPECT_TRUE(f.shown.empty()) << "only the device changed";

    f.open = true;
    ASSERT_TRUE(f.volume("20%"));
    // The burst has to end while the island is still open, so that the change is dropped and not
    // kept for later.
    ASSERT_TRUE(f.pendingShows());
    f.open = false;
    f.settle();
    EXPECT_TRUE(f.shown.empty()) << "a change while open is not shown later";

    ASSERT_TRUE(f.pulse.restart());
    // The new server needs a new baseline first; a change made before it would be taken in as the
    // baseline and not shown.
    ASSERT_TRUE(f.connected());
    ASSERT_TRUE(f.volume("60%"));
    ASSERT_TRUE(f.pendingShows());
    ASSERT_EQ(f.shown.size(), 1u) << "after the first reading of the new server, changes show again";
    EXPECT_EQ(f.shown[0]->title, "60%");

    f.service.stop();
    ASSERT_TRUE(f.volume("10%"));
    f.settle();
    EXPECT_EQ(f.shown.size(), 1u) << "stopped, nothing is heard";
}
