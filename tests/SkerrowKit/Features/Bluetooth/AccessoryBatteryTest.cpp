/*
 * Checks the battery levels of connected accessories: how readings are clamped and ordered, and
 * when a low one gives a notice. The alerts object remembers per accessory which levels were
 * already reported, so an update returns only what is new and its result depends on the updates
 * before it.
 */
#include "SkerrowKit/Features/Bluetooth/AccessoryBattery.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

const Date now{1700000000};

// Keeps one address for all readings, so successive updates count as the same accessory.
std::vector<AccessoryReading> one(int percent, std::string name = "Trackpad")
{
    return {AccessoryReading("AA:BB", std::move(name), percent)};
}

std::vector<std::string> symbols(const std::vector<ActivityItem>& items)
{
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item.symbol.value_or(""));
    return out;
}

}  // namespace

TEST(AccessoryBattery, readingsClampAndSortLowestFirstThenByName)
{
    EXPECT_EQ(AccessoryReading("a", "", 130).percent, 100);
    EXPECT_EQ(AccessoryReading("a", "", -4).percent, 0);
    // At 50 percent the empty name comes first and "Mouse" precedes "mouse", because capitals sort
    // before small letters. Entries 2 and 5 tie on both keys and come in that order.
    const auto sorted = AccessoryBattery::sorted(
        {AccessoryReading("1", "mouse", 50), AccessoryReading("2", "Mouse", 50), AccessoryReading("3", "Teclado", 10),
         AccessoryReading("4", "", 50), AccessoryReading("5", "Mouse", 50)});
    std::vector<std::string> order;
    for (const auto& reading : sorted) order.push_back(reading.address);
    EXPECT_EQ(order, (std::vector<std::string>{"3", "4", "2", "5", "1"}));
}

// There are two levels. Reaching the deeper one directly also uses up the upper one, so 5, 9, 20
// gives a single notice.
TEST(AccessoryBatteryAlerts, onceForEachLevelReachedUntilCharged)
{
    struct Case {
        const char* name;
        std::vector<int> percents;
        std::vector<std::string> symbols;
    };
    // Rising a little does not re-arm an alert, which avoids repeats when a charge hovers near a
    // level. In the last row 18 alerts, 30 is not enough and the next 18 is silent, then 31
    // re-arms and the final 18 alerts again.
    const Case cases[] = {
        {"steady at 15", {15, 15, 15}, {"battery.25percent"}},
        {"first seen at 5: one notice for both levels", {5, 9, 20}, {"battery.0percent"}},
        {"down through both levels", {18, 12, 9}, {"battery.25percent", "battery.0percent"}},
        {"21 is not low, 20 is", {21, 20}, {"battery.25percent"}},
        {"0 alerts at the deep level", {0}, {"battery.0percent"}},
        {"back to 25 does not re-arm", {18, 25, 15}, {"battery.25percent"}},
        {"30 does not re-arm, 31 does", {18, 30, 18, 31, 18}, {"battery.25percent", "battery.25percent"}},
    };
    for (const auto& c : cases) {
        // The object must outlive the inner loop, as it holds what has been reported.
        AccessoryBatteryAlerts alerts;
        std::vector<std::string> got;
        for (const int percent : c.percents) {
            for (const auto& symbol : symbols(alerts.update(one(percent), now))) got.push_back(symbol);
        }
        EXPECT_EQ(got, c.symbols) << c.name;
    }
}

// Two accessories can alert in one update, with the address keeping their ids apart. An empty name
// is replaced by a general word.
TEST(AccessoryBatteryAlerts, theNotice)
{
    AccessoryBatteryAlerts alerts;
    auto items = alerts.update({AccessoryReading("AA:BB", "", 18), AccessoryReading("CC", "Teclado", 9)}, now);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], ActivityItem("btbat-AA:BB", ActivityKind::device, "Dispositivo", "18%", "battery.25percent",
                                     ActivityTone::danger, now + 4));
    EXPECT_EQ(items[1].id, "btbat-CC");
    EXPECT_EQ(items[1].title, "Teclado");
}
