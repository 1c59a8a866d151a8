#include "SkerrowKit/Features/Clipboard/ClipItem.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(ClipItem, ageLabelInWholeUnitsCutDown)
{
    struct Case {
        double seconds;
        std::string label;
    };
    const Case cases[] = {
        {-30, "agora"}, {0, "agora"}, {59, "agora"}, {59.9, "agora"}, {60, "1 min"}, {61, "1 min"},
        {59 * 60 + 59, "59 min"}, {90 * 60, "1 h"}, {1439 * 60, "23 h"}, {1440 * 60, "1 d"}, {25 * 3600, "1 d"},
        {400 * 86400, "400 d"},
    };
    const Date now{1'800'000'000};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(ClipItem::ageLabel(now - c.seconds, now), c.label);
    }
}
