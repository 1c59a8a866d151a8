/*
 * These tests pin the small rules of the vice look: star counts, the pulsing curves, the wheel's
 * heights and whether the timer sound plays. Each rule is a function of its arguments or of the
 * preferences passed in, so a table of inputs and results describes it. Many rows sit on an edge,
 * such as a threshold, a missing value or a number that is not finite, since those are easily lost
 * in a rewrite.
 */
#include "SkerrowKit/Design/AgentWheel.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Design/ViceMotion.h"
#include "SkerrowKit/Design/ViceSound.h"
#include "SkerrowKit/Design/WantedLevel.h"
#include "SkerrowKit/Support/Preferences.h"

#include <gtest/gtest.h>

#include <limits>

using namespace skerrow;

TEST(WantedLevel, starsGrowWithAgentsAndUsage)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        int working;
        bool needsYou;
        std::optional<double> usage;
        int stars;
    };
    // Working agents give up to three stars and a waiting one adds two: 5 working and one waiting
    // make 3 + 2 = 5. Usage from 95 gives five by itself. Infinite or NaN usage is ignored, so one
    // working agent still shows one star.
    const Case cases[] = {
        {0, false, std::nullopt, 0},
        {2, false, 50, 2},
        {7, false, 50, 3},
        {0, true, std::nullopt, 2},
        {5, true, 94.9, 5},
        {0, false, 95, 5},
        {1, false, infinity, 1},
        {0, false, std::numeric_limits<double>::quiet_NaN(), 0},
        {-4, false, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.working << " working, needs you " << c.needsYou << ", usage "
                                        << (c.usage ? *c.usage : -1));
        EXPECT_EQ(WantedLevel::stars(c.working, c.needsYou, c.usage), c.stars);
    }
    EXPECT_TRUE(WantedLevel::isMax(5));
    EXPECT_FALSE(WantedLevel::isMax(4));
}

TEST(UsageStars, litAtTheThresholds)
{
    const std::pair<double, int> cases[] = {{19.9, 0},
                                            {20, 1},
                                            {79.9, 3},
                                            {94.9, 4},
                                            {95, 5},
                                            {250, 5},
                                            {-1, 0},
                                            {std::numeric_limits<double>::quiet_NaN(), 0},
                                            {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& [percent, lit] : cases) {
        SCOPED_TRACE(percent);
        // Lower bounds are inclusive: 94.9 lights four and 95 lights five. Values that are not
        // finite light none, although infinity is above every threshold.
        EXPECT_EQ(wantedStars(percent), lit);
    }
}

TEST(ViceMotion, curves)
{
    EXPECT_DOUBLE_EQ(ViceMotion::sunScale(0, false), 1);
    EXPECT_NEAR(ViceMotion::sunScale(8, false), 1, 1e-12);
    // The sun grows from 1 to 1.03 in two seconds and is halfway, at 1.015, after one.
    EXPECT_NEAR(ViceMotion::sunScale(2, false), 1.03, 1e-12);
    EXPECT_NEAR(ViceMotion::sunScale(1, false), 1.015, 1e-12);
    EXPECT_DOUBLE_EQ(ViceMotion::starPulse(0, false), 1);
    EXPECT_NEAR(ViceMotion::starPulse(0.8, false), 0.55, 1e-12);
    EXPECT_NEAR(ViceMotion::starPulse(1.6, false), 1, 1e-12);
    for (const double time : {0.0, 0.8, 2.0, 123.4}) {
        // The flag stops both curves at exactly 1 at any of these times, so no tolerance is
        // needed.
        EXPECT_EQ(ViceMotion::sunScale(time, true), 1);
        EXPECT_EQ(ViceMotion::starPulse(time, true), 1);
    }
}

TEST(AgentWheel, heightsFollowTheRoom)
{
    // The second height is the available room held between 120 and 190. The first fits 160/190 of
    // it as a whole number: 150 gives 126.3, so 126.
    const std::pair<double, AgentWheel::Heights> cases[] = {
        {100, {101, 120}}, {150, {126, 150}}, {190, {160, 190}}, {400, {160, 190}}, {-20, {101, 120}}};
    for (const auto& [available, heights] : cases) {
        SCOPED_TRACE(available);
        EXPECT_EQ(AgentWheel::heights(available), heights);
    }
}

TEST(ViceSound, timerSoundSettingsDecide)
{
    struct Case {
        const char* label;
        nlohmann::json stored;
        bool plays;
    };
    // A known kind decides alone. Only without one does the Bool count, and only a real false
    // silences the sound; the text "false" does not.
    const Case cases[] = {
        {"nothing stored", nlohmann::json::object(), true},
        {"kind none beats the Bool", {{"timerSoundKind", "none"}, {"timerSound", true}}, false},
        {"kind soft beats the Bool", {{"timerSoundKind", "soft"}, {"timerSound", false}}, true},
        {"kind bell", {{"timerSoundKind", "bell"}}, true},
        {"no kind, Bool off", {{"timerSound", false}}, false},
        {"unknown kind, Bool off", {{"timerSoundKind", "loud"}, {"timerSound", false}}, false},
        {"Bool of the wrong type", {{"timerSound", "false"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ViceSound::isEnabled(MemoryPreferences(c.stored)), c.plays);
    }
}
