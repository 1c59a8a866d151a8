/*
 * Checks the two decisions that keep preferences and the config file in step: one made after a
 * preference changes, the other after the file is read. Each returns an action and performs none,
 * so plain values suffice and no file is touched.
 */
#include "SkerrowKit/Config/ConfigSyncPlan.h"

#include <gtest/gtest.h>

using namespace skerrow;
using A = ConfigSyncPlan::Action;

TEST(ConfigSyncPlan, afterAPreferenceChangeTheFileIsWrittenOnlyWhenQuietValidAndBehind)
{
    const SkerrowConfig prefs;
    SkerrowConfig other;
    other.openTab = OpenTabPreference::lastUsed;
    struct Row {
        std::optional<SkerrowConfig> snapshot;
        bool pending, invalid;
        A action;
    };
    // A pending change or an invalid file blocks writing even when the snapshot differs from the
    // preferences, so the user's own edit is not overwritten.
    const std::vector<Row> rows = {
        {std::nullopt, false, false, A::writeFile},  // first sync writes, even when the file agrees
        {other, false, false, A::writeFile},
        {prefs, false, false, A::none},
        {other, true, false, A::none},
        {other, false, true, A::none},
        {std::nullopt, true, true, A::none},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ConfigSyncPlan::afterPreferences(rows[i].snapshot, prefs, rows[i].pending, rows[i].invalid),
                  rows[i].action);
    }
}

TEST(ConfigSyncPlan, afterReadingTheFileAMissingOneIsWrittenAndADifferentOneApplied)
{
    const SkerrowConfig prefs;
    EXPECT_EQ(ConfigSyncPlan::afterFile(std::nullopt, prefs), A::writeFile);
    EXPECT_EQ(ConfigSyncPlan::afterFile(prefs, prefs), A::none);
    SkerrowConfig reordered;
    // Swapping two widgets changes no member of the list, only its order, and that must be enough
    // to apply the file.
    std::swap(reordered.homeWidgets[0], reordered.homeWidgets[1]);
    EXPECT_EQ(ConfigSyncPlan::afterFile(reordered, prefs), A::applyFile);
}
