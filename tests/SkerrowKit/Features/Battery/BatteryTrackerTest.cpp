/*
 * Turns a stream of battery readings into plug and low-charge events, a permanent level item and
 * short notices. A tracker carries state from one reading to the next: the last reading, whether
 * the charge counts as low, and how many reads failed in a row. Events come from comparing a
 * reading with that state, so their order matters and a new tracker is needed for an independent
 * sequence. Turning an event into a notice or an id is static and needs no tracker.
 */
#include "SkerrowKit/Features/Battery/BatteryTracker.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

using Event = BatteryTracker::Event;
using Kind = BatteryTracker::Event::Kind;

// A fixed time, so the expiry of a notice can be compared exactly.
const Date now{1700000000};
const BatterySettings alertsOn{.enabled = true, .threshold = 20};
const BatterySettings alertsOff{.enabled = false, .threshold = 20};

BatteryReading onBattery(int percent) { return {.percent = percent, .onPower = false}; }
BatteryReading onPower(int percent) { return {.percent = percent, .onPower = true}; }

}  // namespace

// A missing value takes its default, enabled at 20. A threshold that is not offered also becomes
// 20 rather than the nearest offered one: 25 does not turn into 30.
TEST(BatterySettings, acceptsOnlyTheOfferedThresholds)
{
    struct Row {
        std::optional<bool> enabled;
        std::optional<int> threshold;
        BatterySettings settings;
    };
    const Row rows[] = {
        {std::nullopt, std::nullopt, {true, 20}},
        {false, 10, {false, 10}},
        {true, 15, {true, 15}},
        {true, 30, {true, 30}},
        {true, 25, {true, 20}},
        {true, 0, {true, 20}},
        {true, -10, {true, 20}},
    };
    // The -1 only labels a missing threshold in a failure message.
    for (const auto& row : rows) {
        EXPECT_EQ(BatterySettings::stored(row.enabled, row.threshold), row.settings) << row.threshold.value_or(-1);
    }
}

TEST(BatteryTracker, symbolFollowsTheBands)
{
    // The pairs sit on both sides of where the nearest quarter changes: 12 / 25 = 0.48 rounds to 0
    // and 13 / 25 = 0.52 to 1. Values outside 0 to 100 land in the outer bands.
    const std::pair<int, const char*> rows[] = {
        {-5, "battery.0percent"},   {12, "battery.0percent"},    {13, "battery.25percent"}, {37, "battery.25percent"},
        {38, "battery.50percent"},  {62, "battery.50percent"},   {63, "battery.75percent"}, {87, "battery.75percent"},
        {88, "battery.100percent"}, {250, "battery.100percent"},
    };
    for (const auto& [percent, symbol] : rows) EXPECT_EQ(BatteryTracker::symbol(percent, false), symbol) << percent;
    // On power the level no longer matters, even at 5 percent.
    EXPECT_EQ(BatteryTracker::symbol(5, true), "battery.100percent.bolt");
}

// A first reading has nothing to compare with, so it can report a low charge but no power change.
// Low is reported once on entering that state, and the event that ends it carries 0 instead of a
// percentage.
TEST(BatteryTracker, eventsOfASequenceOfReadings)
{
    struct Step {
        BatteryReading reading;
        BatterySettings settings;
        std::vector<Event> events;
    };
    // With the threshold at 20, 20 is low and 21 ends it. Power ends it too, whatever the charge:
    // at 15 percent, plugging in gives the power event first and then the end of low. Switching
    // alerts off ends a running low state once; after that neither the change to power at 3
    // percent nor the one back to battery at 2 percent reports anything.
    const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
        {"first reading low: only the low event",
         {{onBattery(5), alertsOn, {{Kind::low, 5}}}, {onBattery(4), alertsOn, {}}}},
        {"the threshold is low, one above is not",
         {{onBattery(21), alertsOn, {}}, {onBattery(20), alertsOn, {{Kind::low, 20}}}}},
        {"unplugged then plugged",
         {{onPower(57), alertsOn, {}},
          {onBattery(57), alertsOn, {{Kind::unplugged, 57}}},
          {onBattery(56), alertsOn, {}},
          {onPower(56), alertsOn, {{Kind::plugged, 56}}}}},
        {"plugging in while low: plugged, then low over",
         {{onBattery(15), alertsOn, {{Kind::low, 15}}},
          {onPower(15), alertsOn, {{Kind::plugged, 15}, {Kind::lowCleared, 0}}}}},
        {"alerts off while low: one low over, then nothing however low",
         {{onBattery(15), alertsOn, {{Kind::low, 15}}},
          {onBattery(14), alertsOff, {{Kind::lowCleared, 0}}},
          {onPower(3), alertsOff, {}},
          {onBattery(2), alertsOff, {}}}},
        {"a charge above the threshold ends the low state",
         {{onBattery(20), alertsOn, {{Kind::low, 20}}}, {onBattery(21), alertsOn, {{Kind::lowCleared, 0}}}}},
    };
    for (const auto& [name, steps] : cases) {
        // One tracker for all steps of a case, since later steps depend on what earlier ones left
        // behind.
        BatteryTracker tracker;
        for (const Step& step : steps) EXPECT_EQ(tracker.apply(step.reading, step.settings), step.events) << name;
    }
}

TEST(BatteryTracker, keepsTheLastReadingAcrossMissingReads)
{
    // A power change between two readings is reported whatever came between.
    BatteryTracker tracker;
    tracker.apply(onPower(80), alertsOn);
    // A missing read must not erase the stored 80 percent on power; if it did, the next reading
    // would count as a first one and the unplugging would go unreported.
    tracker.levelUpdate(std::nullopt, false, alertsOn);
    EXPECT_EQ(tracker.apply(onBattery(80), alertsOn), (std::vector<Event>{{Kind::unplugged, 80}}));
}

// One failed read leaves the item as it is, a second in a row removes it, and a good reading
// brings it back. Keeping and setting to nothing are different answers, so a caller has to look at
// the keep flag before the item.
TEST(BatteryTracker, levelStaysAfterOneFailedReadAndGoesAfterTwo)
{
    BatteryTracker tracker;
    const auto shown = tracker.levelUpdate(onBattery(57), true, alertsOn);
    ASSERT_FALSE(shown.keep);
    ASSERT_TRUE(shown.item);
    EXPECT_EQ(shown.item->title, "57%");
    EXPECT_EQ(shown.item->detail, "Bateria");
    EXPECT_EQ(shown.item->symbol, "battery.50percent");
    EXPECT_EQ(tracker.levelUpdate(std::nullopt, true, alertsOn), BatteryTracker::LevelUpdate::kept());
    EXPECT_EQ(tracker.levelUpdate(std::nullopt, true, alertsOn), BatteryTracker::LevelUpdate::set(std::nullopt));
    EXPECT_TRUE(tracker.levelUpdate(onBattery(57), true, alertsOn).item);
    // With the second argument false the item is removed even though the reading is good.
    EXPECT_EQ(tracker.levelUpdate(onBattery(57), false, alertsOn), BatteryTracker::LevelUpdate::set(std::nullopt));
}

// The title is clamped to 0 to 100 percent. Colour is decided by power first, then by the
// threshold, which is itself included: 20 is danger and 21 neutral.
TEST(BatteryTracker, levelClampsAndColoursByTheThreshold)
{
    struct Row {
        BatteryReading reading;
        BatterySettings settings;
        const char* title;
        ActivityTone tone;
    };
    // The disabled settings still hold 20, yet 15 stays neutral, so that stored threshold is not
    // used while alerts are off.
    const Row rows[] = {
        {onBattery(120), alertsOn, "100%", ActivityTone::neutral},
        {onBattery(-4), alertsOn, "0%", ActivityTone::danger},
        {onBattery(20), alertsOn, "20%", ActivityTone::danger},
        {onBattery(21), alertsOn, "21%", ActivityTone::neutral},
        // With alerts off the colour turns at 10.
        {onBattery(8), alertsOff, "8%", ActivityTone::danger},
        {onBattery(15), alertsOff, "15%", ActivityTone::neutral},
        {onPower(5), alertsOn, "5%", ActivityTone::success},
    };
    for (const auto& row : rows) {
        // A new tracker per row keeps the charge and power state of one row out of the next.
        BatteryTracker tracker;
        const auto item = tracker.levelUpdate(row.reading, true, row.settings).item;
        ASSERT_TRUE(item) << row.title;
        EXPECT_EQ(item->id, "battery-level");
        EXPECT_EQ(item->kind, ActivityKind::batteryLevel);
        EXPECT_EQ(item->title, row.title);
        EXPECT_EQ(item->tone, row.tone) << row.title;
        EXPECT_FALSE(item->expires);
    }
    BatteryTracker tracker;
    EXPECT_EQ(tracker.levelUpdate(onBattery(120), true, alertsOn).item->symbol, "battery.100percent");
}

// Plugged and unplugged share one id and last three seconds. The low notice has an id of its own
// and no expiry, so it does not end by time.
TEST(BatteryTracker, noticesOfTheEvents)
{
    const auto plugged = BatteryTracker::activity({Kind::plugged, 56}, now);
    ASSERT_TRUE(plugged);
    EXPECT_EQ(*plugged, ActivityItem("power", ActivityKind::device, "56%", "Carregando", "battery.100percent.bolt",
                                     ActivityTone::success, now + 3));
    EXPECT_EQ(*BatteryTracker::activity({Kind::unplugged, 57}, now),
              ActivityItem("power", ActivityKind::device, "57%", "Na bateria", "battery.50percent",
                           ActivityTone::neutral, now + 3));
    EXPECT_EQ(*BatteryTracker::activity({Kind::low, 9}, now),
              ActivityItem("battery-low", ActivityKind::batteryLow, "9%", "Bateria baixa", "battery.0percent",
                           ActivityTone::danger));
    // The end of the low state has no notice to show, but its id is that of the low notice, which
    // tells a caller which one is over.
    EXPECT_FALSE(BatteryTracker::activity({Kind::lowCleared, 0}, now));
    EXPECT_EQ(BatteryTracker::activityID({Kind::lowCleared, 0}), "battery-low");
    EXPECT_EQ(BatteryTracker::activityID({Kind::unplugged, 0}), "power");
}
