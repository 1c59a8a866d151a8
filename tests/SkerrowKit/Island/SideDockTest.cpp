/*
 * Follows a drag from its samples to a stored dock position. DockDrag works out the release
 * velocity and the screen, SideDock projects the fling and turns the drop into a left, right or
 * notch placement, and DockStore keeps placements by screen key as JSON text. Points are in global
 * coordinates, and a screen includes its minimum edge but not its maximum edge. The shared screen
 * is 1440 by 900 and the tab 28 by 96.
 */
#include "SkerrowKit/Island/SideDock.h"
#include "SkerrowKit/Island/DockStore.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/SkerrowKit/Island/GeometryPrinters.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace skerrow;

namespace {
const Rect screen{0, 0, 1440, 900};
const Size tab = SideDock::tabSize;

DockPlacement left(double y) { return DockPlacement::onSide(DockEdge::left, y); }
DockPlacement right(double y) { return DockPlacement::onSide(DockEdge::right, y); }
}  // namespace

namespace skerrow {
// Lives in the namespace of DockPlacement so that GoogleTest finds it by argument-dependent
// lookup. Reading side is valid in the else branch because a placement that is not the notch has
// one.
void PrintTo(const DockPlacement& p, std::ostream* out)
{
    if (p.isNotch()) *out << "notch";
    else *out << DockEdges::rawValue(p.side->edge) << " at " << p.side->centerY;
}
}  // namespace skerrow

TEST(SideDock, dropsNearAnEdgeDockAndClampTheTabIntoTheScreen)
{
    struct Case {
        Point drop;
        Rect screen;
        DockPlacement expected;
    };
    // A drop docks up to and including 40 points from a side: x 40 docks left, 41 does not, and
    // 1405 is 35 points from the right. The centre is clamped by half the tab height, 48, so it
    // stays between 48 and 900 - 48 = 852. In the last row 1460 is 20 points into a screen that
    // starts at 1440, and y 400 stays global although that screen begins at -100.
    const Case cases[] = {
        {{30, 400}, screen, left(400)},
        {{1405, 400}, screen, right(400)},
        {{41, 400}, screen, DockPlacement::notch()},
        {{1399, 400}, screen, DockPlacement::notch()},
        {{40, 400}, screen, left(400)},
        {{30, 5}, screen, left(48)},
        {{30, 899}, screen, left(852)},
        {{30, 950}, screen, DockPlacement::notch()},  // not on the screen
        {{1440, 400}, screen, DockPlacement::notch()},  // the maximum edge lies outside
        {{30, 400}, {0, 0, 0, 900}, DockPlacement::notch()},
        {{25, 400}, {0, 0, 50, 900}, left(400)},  // the middle of a narrow screen docks left
        {{30, 20}, {0, 0, 1440, 60}, left(30)},  // a screen lower than the tab centres it
        {{1460, 400}, {1440, -100, 1920, 1080}, left(400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "drop (" << c.drop.x << ", " << c.drop.y << ")");
        EXPECT_EQ(SideDock::placement(c.drop, c.screen, tab), c.expected);
    }
}

TEST(SideDock, aFlingIsProjectedBeforeTheDropIsDecided)
{
    // The factor is 0.499 s, so a velocity of -800 travels -399.2 points and 300 becomes -99.2.
    // Vertically 10 * 0.499 adds 4.99.
    const double factor = 0.998 / 0.002 / 1000;
    const Point rest = SideDock::projected({300, 400}, {-800, 10}, SideDock::decelerationRate);
    EXPECT_NEAR(rest.x, 300 - 800 * factor, 1e-9);
    EXPECT_NEAR(rest.x, -99.2, 1e-9);
    EXPECT_NEAR(rest.y, 404.99, 1e-9);
    // At rate 1 the divisor 1 - rate would be zero. Rates 0 and 1 both leave the point where it
    // was, as do velocities that are not finite.
    EXPECT_EQ(SideDock::projected({300, 400}, {-800, 10}, 1), (Point{300, 400}));
    EXPECT_EQ(SideDock::projected({300, 400}, {-800, 10}, 0), (Point{300, 400}));
    EXPECT_EQ(SideDock::projected({300, 400}, {NAN, std::numeric_limits<double>::infinity()}, 0.998),
              (Point{300, 400}));

    // The projected x of -99.2 is off the screen, yet the drop docks left: only the release point
    // has to be on the screen, and the projection is brought back to it.
    EXPECT_EQ(SideDock::placement({300, 400}, {-800, 0}, screen, tab), left(400));
    // A slower fling comes to rest at 300 - 49.9 = 250.1, far outside the 40-point zone, so the
    // next check expects the notch.
    EXPECT_NEAR(SideDock::projected({300, 400}, {-100, 0}, 0.998).x, 250.1, 1e-9);
    EXPECT_EQ(SideDock::placement({300, 400}, {-100, 0}, screen, tab), DockPlacement::notch());
    // A fling to the right edge docks right although the edge itself lies outside the screen.
    EXPECT_EQ(SideDock::placement({1100, 400}, {800, 0}, screen, tab), right(400));
    // Upward: the tab stays on the screen.
    EXPECT_EQ(SideDock::placement({30, 400}, {0, 5000}, screen, tab), left(852));
    // A release outside the screen returns to the notch whatever the velocity.
    EXPECT_EQ(SideDock::placement({-10, 400}, {-800, 0}, screen, tab), DockPlacement::notch());
    EXPECT_EQ(SideDock::placement({1440, 400}, {800, 0}, screen, tab), DockPlacement::notch());
}

TEST(SideDock, dockedFrames)
{
    // The stored value is the tab's centre, so the frame starts at 400 - 48 = 352. On the right, x
    // is 1440 - 28 = 1412.
    EXPECT_EQ(SideDock::frame(left(400), screen, tab), (Rect{0, 352, 28, 96}));
    EXPECT_EQ(SideDock::frame(right(400), screen, tab), (Rect{1412, 352, 28, 96}));
    // A centre of 10 would put the frame at -38. It is clamped again here, so a stored position
    // that no longer fits still gives a visible tab.
    EXPECT_EQ(SideDock::frame(right(10), screen, tab), (Rect{1412, 0, 28, 96}));
    EXPECT_EQ(SideDock::frame(DockPlacement::notch(), screen, tab), std::nullopt);
    EXPECT_EQ(SideDock::frame(left(400), Rect{0, 0, 1440, 0}, tab), std::nullopt);

    // The panel shares the tab's centre and edge: 400 - 348 / 2 = 226 and 1440 - 780 = 660. For a
    // centre of 850 the bottom-anchored y of 676 would overrun 900, so it becomes 900 - 348 = 552.
    EXPECT_EQ(SideDock::openFrame(right(400), Size{780, 348}, screen), (Rect{660, 226, 780, 348}));
    EXPECT_EQ(SideDock::openFrame(left(850), Size{780, 348}, screen), (Rect{0, 552, 780, 348}));
    // A panel larger than the screen is cut to the screen's size before it is placed.
    EXPECT_EQ(SideDock::openFrame(left(400), Size{2000, 1000}, screen), (Rect{0, 0, 1440, 900}));
    EXPECT_EQ(SideDock::openFrame(left(400), Size{0, 348}, screen), std::nullopt);
    EXPECT_EQ(SideDock::openFrame(DockPlacement::notch(), Size{780, 348}, screen), std::nullopt);
}

TEST(DockDrag, velocityFromRecentSamplesAndTheDropScreen)
{
    // At 0.12 the first sample is too old to count. The other two give (24 - 10) / 0.07 = 200 and
    // (30 - 100) / 0.07 = -1000. Counting the first would leave x at 200 but turn y into 250, so y
    // is what proves the cut-off.
    const std::vector<DockDrag::Sample> samples = {{0.00, {0, 0}}, {0.05, {10, 100}}, {0.12, {24, 30}}};
    const Point v = DockDrag::velocity(samples, 0.12);
    EXPECT_NEAR(v.x, 200, 1e-9);
    EXPECT_NEAR(v.y, -1000, 1e-9);
    EXPECT_EQ(DockDrag::velocity({{0.10, {5, 5}}}, 0.12), (Point{0, 0}));
    // Two samples at the same moment leave no elapsed time to divide by, so the result is zero, as
    // it is for a single sample.
    EXPECT_EQ(DockDrag::velocity({{0.10, {5, 5}}, {0.10, {9, 9}}}, 0.12), (Point{0, 0}));
    EXPECT_EQ(DockDrag::velocity(samples, 0.5), (Point{0, 0}));  // all too old
    EXPECT_EQ(DockDrag::velocity({}, 0.5), (Point{0, 0}));
    // Samples after the release do not count.
    EXPECT_EQ(DockDrag::velocity({{0.05, {0, 0}}, {0.2, {500, 0}}}, 0.1), (Point{0, 0}));

    const std::vector<Rect> frames = {{0, 0, 1440, 900}, {1440, 0, 1920, 1080}};
    EXPECT_EQ(DockDrag::screenIndex({1500, 10}, frames, 0), 1u);
    // The shared border belongs to the second screen, since 1440 is its minimum edge and the first
    // one's maximum.
    EXPECT_EQ(DockDrag::screenIndex({1440, 10}, frames, 0), 1u);
    // A point on no screen falls back to the index passed as current; without one there is no
    // result.
    EXPECT_EQ(DockDrag::screenIndex({-5, 10}, frames, 0), 0u);
    EXPECT_EQ(DockDrag::screenIndex({-5, 10}, frames, std::nullopt), std::nullopt);

    // A return to the notch keeps the current screen, and the drop screen counts only if there is
    // no current one. A docked tab goes to the drop screen.
    EXPECT_EQ(DockDrag::screenAfterDrop(DockPlacement::notch(), 1, 0), 0u);
    EXPECT_EQ(DockDrag::screenAfterDrop(DockPlacement::notch(), 1, std::nullopt), 1u);
    EXPECT_EQ(DockDrag::screenAfterDrop(left(10), 1, 0), 1u);
}

TEST(DockDrag, aDropIsHeldByTheScreenItLandsOnEvenWhenTwoShareAName)
{
    const std::vector<Rect> frames = {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
    const std::vector<std::string> names = {"DELL", "DELL"};
    struct Case {
        const char* name;
        Point at;
        std::optional<std::size_t> current;
        std::optional<DockEdge> edge;
        std::string hostKey;
        bool otherScreen;
    };
    // The name alone cannot tell the two screens apart, so hostKey adds " #2" for the second. The
    // point (2880, 1070) is the top middle of the second screen, too far from either side to dock.
    // With current 0 the island therefore stays on the first screen and otherScreen is false.
    const Case cases[] = {
        {"docked on the second screen", {1925, 500}, 0, DockEdge::left, "DELL #2", true},
        {"back to the notch stays on its screen", {2880, 1070}, 0, std::nullopt, "DELL", false},
        {"docked on the first from the second", {5, 500}, 1, DockEdge::left, "DELL", true},
        {"docked on its own screen", {1925, 500}, 1, DockEdge::left, "DELL #2", false},
        {"the island had no screen", {2880, 1070}, std::nullopt, std::nullopt, "DELL #2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drop = DockDrag::drop(c.at, {0, 0}, frames, names, c.current);
        ASSERT_TRUE(drop);
        EXPECT_EQ(drop->placement.side ? std::optional(drop->placement.side->edge) : std::nullopt, c.edge);
        EXPECT_EQ(drop->screenName, "DELL");
        EXPECT_EQ(drop->hostKey, c.hostKey);
        EXPECT_EQ(drop->otherScreen, c.otherScreen);
    }
    EXPECT_FALSE(DockDrag::drop({-50, 500}, {0, 0}, frames, names, std::nullopt)) << "on no screen";
    EXPECT_FALSE(DockDrag::drop({5, 500}, {0, 0}, {}, {}, std::nullopt)) << "no screens at all";
}

TEST(DockStore, storedTextIsCompactSortedAndRoundTripsExactly)
{
    const std::string one = R"({"byScreen":{"X":{"side":{"centerY":400,"edge":"left"}}}})";
    const DockStore store = DockStore::fromStored(one);
    EXPECT_EQ(store.byScreen.at("X"), left(400));
    // Compared as text and not as parsed JSON, so key order, spacing and the form of numbers
    // count: 400 must not come back as 400.0.
    EXPECT_EQ(store.stored(), one);

    const std::string two =
        R"({"byScreen":{"Built-in":{"side":{"centerY":612.5,"edge":"right"}},"DELL U2720Q #2":{"side":{"centerY":-40,"edge":"left"}},"Tela integrada":{"side":{"centerY":48,"edge":"left"}}}})";
    EXPECT_EQ(DockStore::fromStored(two).stored(), two);
    // Written from values, in any order of insertion.
    DockStore built;
    built.set(left(48), "Tela integrada");
    built.set(right(612.5), "Built-in");
    built.set(left(-40), "DELL U2720Q #2");
    EXPECT_EQ(built.stored(), two);

    EXPECT_EQ(DockStore().stored(), R"({"byScreen":{}})");

    // Through a real preferences file and a second reader.
    test::TempHome home;
    const std::string file = (home.path() / "preferences.json").string();
    {
        // The inner block destroys the writer before the second reader is built, so the text must
        // come from the file.
        JsonFilePreferences preferences(file);
        preferences.set(DockStore::key, built.stored());
    }
    JsonFilePreferences again(file);
    EXPECT_EQ(again.string(DockStore::key), two);
    EXPECT_EQ(DockStore::fromStored(again.string(DockStore::key)), built);
}

TEST(DockStore, textThatDoesNotDecodeGivesTheEmptyStore)
{
    // An entry needs exactly one of side and notch: both together fail, and so does an empty
    // object. Values are checked too, as text for centerY, an unknown edge or a notch that is not
    // an object is refused.
    const char* texts[] = {
        "not json",
        "",
        "[]",
        R"({"byScreen":[]})",
        R"({"other":{}})",
        R"({"byScreen":{"X":{"side":{"centerY":400,"edge":"left"},"notch":{}}}})",
        R"({"byScreen":{"X":{}}})",
        R"({"byScreen":{"X":{"side":{"centerY":"400","edge":"left"}}}})",
        R"({"byScreen":{"X":{"side":{"centerY":400,"edge":"top"}}}})",
        R"({"byScreen":{"X":{"side":{"edge":"left"}}}})",
        R"({"byScreen":{"X":{"notch":true}}})",
        // One bad entry spoils the whole store.
        R"({"byScreen":{"A":{"side":{"centerY":1,"edge":"left"}},"B":{"side":{}}}})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const DockStore store = DockStore::fromStored(std::string(text));
        EXPECT_TRUE(store.byScreen.empty());
        EXPECT_EQ(store.stored(), R"({"byScreen":{}})");
    }
    EXPECT_TRUE(DockStore::fromStored(std::nullopt).byScreen.empty());

    // Members beyond the known ones are ignored; a stored notch is read but never kept.
    const DockStore tolerant = DockStore::fromStored(std::string(
        R"({"byScreen":{"A":{"notch":{}},"B":{"side":{"centerY":7,"edge":"right","extra":1}}},"version":2})"));
    EXPECT_EQ(tolerant.stored(), R"({"byScreen":{"B":{"side":{"centerY":7,"edge":"right"}}}})");
}

TEST(DockStore, setAndPlacementOfConnectedScreens)
{
    DockStore store;
    store.set(left(400), "A");
    // A second set for the same key replaces the first, which the size of 1 below confirms.
    store.set(right(200), "A");
    EXPECT_EQ(store.placement("A", {"A", "B"}), right(200));
    EXPECT_EQ(store.placement("B", {"A", "B"}), DockPlacement::notch());
    // Disconnected: the entry stays but does not apply.
    EXPECT_EQ(store.placement("A", {"B"}), DockPlacement::notch());
    EXPECT_EQ(store.byScreen.size(), 1u);

    const DockStore before = store;
    // Setting the notch means removing the entry. For B, which has none, nothing changes; for A it
    // empties the store.
    store.set(DockPlacement::notch(), "B");
    EXPECT_EQ(store, before);
    store.set(DockPlacement::notch(), "A");
    EXPECT_TRUE(store.byScreen.empty());

    // A placement that JSON cannot hold is not written half-way.
    store.set(left(std::numeric_limits<double>::quiet_NaN()), "A");
    EXPECT_EQ(store.stored(), R"({"byScreen":{}})");
}
