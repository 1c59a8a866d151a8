/*
 * Tests, row by row, which application ids count as plain enough to name a file.
 */
#include "SkerrowKit/Activity/ApplicationID.h"

#include <gtest/gtest.h>

#include <string>

using namespace skerrow;

TEST(ApplicationID, onlyAPlainNameCanNameAFile)
{
    struct Row {
        // A std::string rather than a C string, so that the row with a NUL inside keeps all 8 of
        // its bytes.
        std::string id;
        bool plain;
    };
    // Dots are accepted between other characters but not first or doubled, and the length limit
    // lies at 255 bytes.
    const Row rows[] = {
        {"org.gnome.Nautilus", true},
        {"firefox-esr", true},
        {"com.example.App_2", true},
        {"", false},
        {".hidden", false},
        {"-option", false},
        {"..", false},
        {"a..b", false},
        {"../../etc/passwd", false},
        {"apps/firefox", false},
        {"fire fox", false},
        {"firefox\n", false},
        {std::string("fire\0fox", 8), false},
        {"caf\xC3\xA9", false},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
    };
    for (const auto& row : rows) EXPECT_EQ(ApplicationID::isPlain(row.id), row.plain) << row.id;
}
