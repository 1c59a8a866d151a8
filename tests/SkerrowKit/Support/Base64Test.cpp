/*
 * Checks Base64 in both directions on known pairs, and that broken padding or foreign characters
 * give no result.
 */
#include "SkerrowKit/Support/Base64.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(Base64, roundTripsEveryPaddingLength)
{
    // Lengths zero to four cover each padding. The last entry holds a zero byte, hence its
    // explicit length, and yields both / and +.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\x00\xfe", 3), "/wD+"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(encoded);
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(Base64::encode(bytes), encoded);
        EXPECT_EQ(Base64::decode(encoded), bytes);
    }
}

TEST(Base64, refusesTextThatIsNotBase64)
{
    for (const char* text : {"Zg=", "Z===", "Zm9v!", "Zg==Zg==", "=Zg="}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Base64::decode(text));
    }
}
