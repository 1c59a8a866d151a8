/*
 * Checks how microphone and camera use turns into an activity item, and back into two flags. The
 * first tests call stateless functions: whether a device counts as used, what the item shows, and
 * whether a stored setting turns the feature off. The last test drives one PrivacyUseState through
 * successive partial updates, so its steps depend on their order.
 */
#include "SkerrowKit/Features/PrivacyIndicator/PrivacyUse.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace skerrow;

// The last argument, 7, is the process to leave out. A list of {7} is therefore inactive, while
// {7, 12} is active because of 12. An unknown list counts as use when the microphone runs, but a
// known empty list does not.
TEST(PrivacyUse, micCountsOnlyOtherPrograms)
{
    using PIDs = std::optional<std::vector<std::int32_t>>;
    struct Row {
        bool running;
        PIDs pids;
        bool active;
    };
    const Row rows[] = {
        {false, PIDs{std::vector<std::int32_t>{12}}, false},  {true, std::nullopt, true},
        {true, PIDs{std::vector<std::int32_t>{}}, false},     {true, PIDs{std::vector<std::int32_t>{7}}, false},
        {true, PIDs{std::vector<std::int32_t>{7, 12}}, true}, {true, PIDs{std::vector<std::int32_t>{12}}, true},
    };
    for (const auto& row : rows) EXPECT_EQ(PrivacyUse::micActive(row.running, row.pids, 7), row.active);
    // The second flag cancels the first, so a running camera counts only when that flag is false.
    EXPECT_TRUE(PrivacyUse::cameraActive(true, false));
    EXPECT_FALSE(PrivacyUse::cameraActive(true, true));
    EXPECT_FALSE(PrivacyUse::cameraActive(false, false));
}

TEST(PrivacyUse, theItem)
{
    EXPECT_FALSE(PrivacyUse::activity(false, false, {"a"}));
    const auto mic = PrivacyUse::activity(true, false, {});
    ASSERT_TRUE(mic);
    EXPECT_EQ(*mic,
              ActivityItem("privacy", ActivityKind::privacy, "Microfone", std::nullopt, "mic.fill", ActivityTone::mic));
    // Empty names are skipped and at most three are shown: of A, "", B, C and D, the detail keeps
    // A, B and C. With both devices in use the tone is the camera's.
    const auto both = PrivacyUse::activity(true, true, {"A", "", "B", "C", "D"});
    EXPECT_EQ(both->title, "Câmera e microfone");
    EXPECT_EQ(both->detail, "em uso por A, B, C");
    EXPECT_EQ(both->symbol, "mic.fill,video.fill");
    EXPECT_EQ(both->tone, ActivityTone::camera);
    EXPECT_EQ(PrivacyUse::activity(false, true, {})->title, "Câmera");

    EXPECT_EQ(PrivacyUse::flags(*both), std::make_pair(true, true));
    EXPECT_EQ(PrivacyUse::flags(*mic), std::make_pair(true, false));
    // An item with an unrelated symbol, or with none, gives two false flags.
    EXPECT_EQ(PrivacyUse::flags(ActivityItem("x", ActivityKind::appBadge, "t", std::nullopt, "bell.badge")),
              std::make_pair(false, false));
    EXPECT_EQ(PrivacyUse::flags(ActivityItem("x", ActivityKind::appBadge, "t")), std::make_pair(false, false));
}

// Only a stored boolean false turns it off. The string "false" and the number 0 leave it on, as a
// missing value does.
TEST(PrivacyUse, switchIsOnUnlessStoredOff)
{
    EXPECT_TRUE(PrivacyUse::isEnabled(std::nullopt));
    EXPECT_TRUE(PrivacyUse::isEnabled(nlohmann::json("false")));
    EXPECT_TRUE(PrivacyUse::isEnabled(nlohmann::json(0)));
    EXPECT_FALSE(PrivacyUse::isEnabled(nlohmann::json(false)));
}

TEST(PrivacyUseState, updateReportsWhatChanged)
{
    PrivacyUseState state;
    EXPECT_TRUE(state.update(true, std::nullopt, std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(state.update(true, std::nullopt, std::vector<std::string>{"A", "B"}));
    // The order of the names matters: the same two names swapped count as a change.
    EXPECT_TRUE(state.update(true, std::nullopt, std::vector<std::string>{"B", "A"}));
    // Only the camera given: the microphone and its names stay.
    EXPECT_TRUE(state.update(std::nullopt, true, std::nullopt));
    EXPECT_EQ(state, (PrivacyUseState{true, true, {"B", "A"}}));
    // The microphone off clears the names, given or not.
    EXPECT_TRUE(state.update(false, std::nullopt, std::vector<std::string>{"C"}));
    EXPECT_EQ(state, (PrivacyUseState{false, true, {}}));
    // The microphone is already off, so the name C is dropped and nothing differs from the state
    // before.
    EXPECT_FALSE(state.update(false, true, std::vector<std::string>{"C"}));
}
