/*
 * Checks that newUUID() gives version 4 text in upper-case hex and does not repeat itself over 100
 * calls.
 */
#include "SkerrowKit/Support/UUID.h"

#include <gtest/gtest.h>

#include <set>

using namespace skerrow;

TEST(UUID, freshVersionFourTextInUpperCase)
{
    const auto wellFormed = [](const std::string& text) {
        // The size is tested first because the indexing relies on it. Index 19 holds the variant,
        // whose top bits 10 leave 8, 9, A or B.
        if (text.size() != 36 || text[14] != '4' || std::string("89AB").find(text[19]) == std::string::npos)
            return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
            const char c = text[i];
            if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
        }
        return true;
    };
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string uuid = newUUID();
        EXPECT_TRUE(wellFormed(uuid)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 100u);
}
