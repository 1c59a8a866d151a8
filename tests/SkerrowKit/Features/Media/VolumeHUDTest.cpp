/*
 * Checks the volume display in two steps: SystemHUD::activity turns one reading into the item to
 * show, and VolumeHUDGate decides when a change deserves showing. Readings go in through observe,
 * nextDue tells when to ask, and due hands out the item or nothing. The gate keeps its baseline
 * and burst between calls, so the steps in each gate test depend on the ones before them and run
 * forward in time.
 */
#include "SkerrowKit/Features/Media/VolumeHUD.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

Date at(double seconds) { return Date{1000 + seconds}; }

}  // namespace

TEST(VolumeHUD, activityForEachLevel)
{
    // Muting wins over the level and sets progress to 0. A level of 1.4 is held to 1, and 0.125
    // shows as 13% while its progress stays exact.
    const struct {
        double level;
        bool muted;
        const char* title;
        const char* symbol;
        double progress;
    } cases[] = {
        {0.5, true, "Silenciado", "speaker.slash.fill", 0}, {0, false, "0%", "speaker.slash.fill", 0},
        {0.2, false, "20%", "speaker.wave.1.fill", 0.2},    {0.5, false, "50%", "speaker.wave.2.fill", 0.5},
        {0.7, false, "70%", "speaker.wave.3.fill", 0.7},    {0.125, false, "13%", "speaker.wave.1.fill", 0.125},
        {1.4, false, "100%", "speaker.wave.3.fill", 1},
    };
    for (const auto& c : cases) {
        const ActivityItem item = SystemHUD::activity(VolumeReading(7, c.level, c.muted), at(0));
        EXPECT_EQ(item.id, "hud-volume");
        EXPECT_EQ(item.kind, ActivityKind::hud);
        EXPECT_EQ(item.title, c.title);
        EXPECT_EQ(item.detail, "Volume");
        EXPECT_EQ(item.symbol, c.symbol);
        EXPECT_EQ(item.progress, c.progress);
        EXPECT_EQ(item.expires, at(1.5));
    }
    // A missing setting and the string "false" both leave the display on; the JSON boolean false
    // turns it off.
    EXPECT_TRUE(SystemHUD::isEnabled(std::nullopt));
    EXPECT_TRUE(SystemHUD::isEnabled(nlohmann::json("false")));
    EXPECT_FALSE(SystemHUD::isEnabled(nlohmann::json(false)));
}

TEST(VolumeHUD, aHeldKeyShowsOnceWithTheLatestLevelNeverLaterThanTheLimit)
{
    VolumeHUDGate gate;
    gate.observe(VolumeReading(1, 0.30, false), at(0));
    EXPECT_EQ(gate.nextDue(), std::nullopt) << "the first reading sets the baseline";
    for (const double t : {0.0, 0.05, 0.10, 0.15, 0.20}) gate.observe(VolumeReading(1, 0.40 + t, false), at(t));
    // Five readings 0.05 apart keep the burst alive. The last, at 0.20, would settle 0.08 later at
    // 0.28, but the limit of 0.25 from the first change comes sooner.
    EXPECT_EQ(gate.nextDue(), at(0.25));
    EXPECT_EQ(gate.due(at(0.24), true, false), std::nullopt);
    const auto item = gate.due(at(0.25), true, false);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title, "60%");
    EXPECT_EQ(gate.due(at(0.5), true, false), std::nullopt) << "once per burst";

    gate.observe(VolumeReading(1, 0.70, false), at(0.30));
    EXPECT_EQ(gate.nextDue(), at(0.38)) << "a quiet burst shows after the settle time";
    EXPECT_TRUE(gate.due(at(0.38), true, false));
}

TEST(VolumeHUD, changesThatNeverShow)
{
    VolumeHUDGate gate;
    gate.observe(VolumeReading(1, 0.500, false), at(0));
    gate.observe(VolumeReading(1, 0.503, false), at(0.01));
    EXPECT_EQ(gate.nextDue(), std::nullopt) << "too small to see";

    gate.observe(VolumeReading(2, 0.9, false), at(0.02));
    EXPECT_EQ(gate.nextDue(), std::nullopt) << "another device sets a new baseline";

    // The level falls from the baseline 0.9 to 0.5 and is back 0.05 later, so by the time of due
    // nothing differs.
    gate.observe(VolumeReading(2, 0.5, false), at(1));
    gate.observe(VolumeReading(2, 0.9, false), at(1.05));
    EXPECT_EQ(gate.due(at(2), true, false), std::nullopt) << "back at the baseline within the burst";

    gate.observe(VolumeReading(2, 0.2, false), at(3));
    EXPECT_EQ(gate.due(at(4), true, true), std::nullopt) << "the island is open";
    EXPECT_EQ(gate.due(at(5), true, false), std::nullopt) << "absorbed, not shown later";

    gate.observe(VolumeReading(2, 0.6, false), at(6));
    EXPECT_EQ(gate.due(at(7), false, false), std::nullopt) << "switched off";

    gate.suppress(1, at(8));
    // Suppression starts at 8 for one second, so this reading moves the baseline silently, while
    // the one at 9.5 counts as a change again.
    gate.observe(VolumeReading(2, 0.1, false), at(8.5));
    EXPECT_EQ(gate.nextDue(), std::nullopt) << "suppressed readings become the baseline";
    gate.observe(VolumeReading(2, 0.1, true), at(9.5));
    const auto muted = gate.due(at(10), true, false);
    ASSERT_TRUE(muted) << "muting at the same level shows";
    EXPECT_EQ(muted->title, "Silenciado");
}
