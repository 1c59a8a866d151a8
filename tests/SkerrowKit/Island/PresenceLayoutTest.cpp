/*
 * Checks which screens besides the host show something, and what outline their windows keep. The
 * first test sends inputs that differ in host, bar style, activity wing and screen mode through
 * presences, against one shared set of screens. The second passes hand-made presences to
 * windowShape. Screen frames count y upwards, so a 28-point bar at the top of a 1080-point screen
 * starts at 1052.
 */
#include "SkerrowKit/Island/PresenceLayout.h"

#include "SkerrowKit/Island/IslandScreenHost.h"
#include "tests/SkerrowKit/Island/GeometryPrinters.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

// The main screen, a second one to its right, and a notched laptop screen to its left whose menu space leaves
// the wings 72 points.
PanelScreen screen(Rect frame, double safeTop = 0, std::optional<double> auxLeft = {},
                   std::optional<double> auxRight = {})
{
    PanelScreen out;
    out.frame = frame;
    out.safeTop = safeTop;
    out.auxLeft = auxLeft;
    out.auxRight = auxRight;
    return out;
}

const std::vector<PanelScreen> screens = {
    screen({0, 0, 1920, 1080}),
    screen({1920, 0, 1920, 1080}),
    screen({-1512, 0, 1512, 982}, 32, 288, 1024),
};
// Runs parallel to screens: keys[i] names screens[i], and the screen index in an expected Presence
// points into both, so the two must keep the same order and length.
const std::vector<std::string> keys = {"A", "B", "Built-in"};

PresenceLayout::Input input(std::optional<std::size_t> host, NoNotchBarStyle style = NoNotchBarStyle::handle,
                            double activityWing = 0, ScreenMode mode = ScreenMode::all, bool dragOverride = false)
{
    PresenceLayout::Input out;
    out.hostIndex = host;
    out.style = style;
    // Visibility follows from the wing width, so a row asks for an activity simply by passing a
    // width above zero.
    out.activityVisible = activityWing > 0;
    out.activityWing = activityWing;
    out.mode = mode;
    out.dragOverride = dragOverride;
    return out;
}

Presence presence(std::string key, std::size_t screen, Rect frame, bool handle, bool full, bool mirror)
{
    return {std::move(key), screen, frame, handle, full, mirror};
}

}  // namespace

TEST(PresenceLayout, everyOtherScreenGetsAHandleByStyleAndMirrorsAnActivity)
{
    // Centred on the second screen: 1920 + (1920 - 200) / 2 = 2780, and 1080 - 28 = 1052.
    const Rect hitB{2780, 1052, 200, 28};
    // The same centring on the laptop gives -1512 + (1512 - 200) / 2 = -856. The height is the
    // 32-point safe area, so y is 982 - 32 = 950.
    const Rect notch{-856, 950, 200, 32};
    struct Case {
        const char* name;
        PresenceLayout::Input input;
        std::vector<Presence> expected;
    };
    // A mirror widens the frame by the wing on both sides. On B the full 100 points fit: 2780 -
    // 100 = 2680, width 200 + 2 * 100 = 400. The laptop has room for only 72, giving -856 - 72 =
    // -928 and width 344.
    const Case cases[] = {
        {"a mini notch, and nothing drawn over the real notch",
         input(0),
         {presence("B", 1, hitB, true, false, false), presence("Built-in", 2, notch, false, false, false)}},
        {"the full bar",
         input(0, NoNotchBarStyle::alwaysVisible),
         {presence("B", 1, hitB, true, true, false), presence("Built-in", 2, notch, false, true, false)}},
        {"activities only, none shown", input(0, NoNotchBarStyle::activityOnly), {}},
        {"activities only, mirrored within each screen's wing room",
         input(0, NoNotchBarStyle::activityOnly, 100),
         {presence("B", 1, {2680, 1052, 400, 28}, false, false, true),
          presence("Built-in", 2, {-928, 950, 344, 32}, false, false, true)}},
        {"hosted by the laptop",
         input(2),
         {presence("A", 0, {860, 1052, 200, 28}, true, false, false), presence("B", 1, hitB, true, false, false)}},
        {"mode main", input(0, NoNotchBarStyle::handle, 0, ScreenMode::main), {}},
        {"mode main after a drag", input(0, NoNotchBarStyle::handle, 0, ScreenMode::main, true), {}},
        {"mode choose", input(0, NoNotchBarStyle::handle, 0, ScreenMode::choose), {}},
        {"no host", input(std::nullopt), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PresenceLayout::presences(screens, keys, c.input), c.expected);
    }
    EXPECT_TRUE(PresenceLayout::presences({screens[0]}, {"A"}, input(0)).empty()) << "one screen";
}

TEST(PresenceLayout, theWindowKeepsTheMiniNotchOrItsWholeFrame)
{
    const Size handle{140, 18};
    const Rect frame{2780, 1052, 200, 28};
    struct Case {
        const char* name;
        Presence presence;
        IslandOutline::Rounded expected;
    };
    // Outlines are local to the window, so the frame's 2780 and 1052 play no part. The mini notch
    // is centred at (200 - 140) / 2 = 30 and takes the radius 9 passed in. In a 120-point frame
    // its width is cut to 120, which leaves x at 0.
    const Case cases[] = {
        {"mini notch", presence("B", 1, frame, true, false, false), {{30, 0, 140, 18}, 0, 9}},
        {"full bar", presence("B", 1, frame, true, true, false), {{0, 0, 200, 28}, 0, 24}},
        {"mirror", presence("B", 1, {0, 0, 400, 28}, false, false, true), {{0, 0, 400, 28}, 0, 24}},
        {"over a real notch", presence("N", 1, {0, 0, 200, 32}, false, false, false), {{0, 0, 200, 32}, 0, 0}},
        {"a handle larger than a narrow screen's frame",
         presence("S", 1, {0, 0, 120, 28}, true, false, false),
         {{0, 0, 120, 18}, 0, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PresenceLayout::windowShape(c.presence, handle, 9), c.expected);
    }
}
