/*
 * Replays what was on screen over time into a fresh ApprovalShowing, then asks about one request
 * at a later moment. Each row checks two separate answers: how long until the request arms, which
 * exists only while it is on screen, and whether it was read, which outlasts its leaving.
 */
#include "SkerrowKit/Agents/ApprovalShowing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace skerrow;

TEST(ApprovalShowing, aRequestArmsOnceFromTheMomentItCameOnScreenAndCountsAsReadOnceArmed)
{
    // What is on screen from a time on, then what is asked of the record at a later time.
    struct Shown {
        double at;
        std::optional<std::string> id;
    };
    // Back on screen at 12, r1 arms at 12.6, so 0.3 s remain at 12.3, yet it stays read from its
    // first showing, 10 to 11. Gone at 10.3, it never reached 0.6 s and stays unread.
    const struct {
        const char* name;
        std::vector<Shown> shown;
        std::string asked;
        double at;
        std::optional<double> untilArmed;
        bool read;
    } rows[] = {
        {"never shown", {}, "r1", 5, std::nullopt, false},
        {"just shown", {{10, "r1"}}, "r1", 10, 0.6, false},
        {"0.59 s on screen", {{10, "r1"}}, "r1", 10.59, 0.01, false},
        {"0.6 s on screen", {{10, "r1"}}, "r1", 10.6, 0, true},
        {"told again while on screen", {{10, "r1"}, {10.5, "r1"}}, "r1", 10.6, 0, true},
        {"another request on screen", {{10, "r1"}, {10.5, "r2"}}, "r1", 12, std::nullopt, false},
        {"the next request starts anew", {{10, "r1"}, {10.5, "r2"}}, "r2", 10.6, 0.5, false},
        {"gone from the screen", {{10, "r1"}, {11, std::nullopt}}, "r1", 12, std::nullopt, true},
        {"gone before it armed", {{10, "r1"}, {10.3, std::nullopt}}, "r1", 20, std::nullopt, false},
        {"back on screen", {{10, "r1"}, {11, std::nullopt}, {12, "r1"}}, "r1", 12.3, 0.3, true},
        {"the one behind it never was", {{10, "r1"}, {11, std::nullopt}}, "r2", 12, std::nullopt, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ApprovalShowing showing;
        for (const Shown& shown : row.shown) showing.show(shown.id, Date{shown.at});
        const auto left = showing.untilArmed(row.asked, Date{row.at});
        // Stops the test before the dereference below if only one side has a value.
        ASSERT_EQ(left.has_value(), row.untilArmed.has_value());
        // Differences such as 10.6 - 10.59 are not exact in doubles, hence the tolerance.
        if (left) EXPECT_NEAR(*left, *row.untilArmed, 1e-9);
        EXPECT_EQ(showing.shownSince(row.asked).has_value(), row.untilArmed.has_value());
        EXPECT_EQ(showing.read(row.asked, Date{row.at}), row.read);
    }
}
