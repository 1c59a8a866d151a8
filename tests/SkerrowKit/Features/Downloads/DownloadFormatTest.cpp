/*
 * Checks the text for download sizes and progress, with units in steps of 1000 and the decimal
 * mark taken from the locale.
 */
#include "SkerrowKit/Features/Downloads/DownloadFormat.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(DownloadFormat, sizesInDecimalUnits)
{
    // Kilobytes have no decimals, megabytes up to one and gigabytes up to two, and trailing zeros
    // are dropped: 12,345,678 gives "12,3 MB" but 3,000,000 gives "3 MB".
    const std::tuple<std::int64_t, const char*, std::string> cases[] = {
        {0, "pt_BR", "0 bytes"},
        {1, "pt_BR", "1 byte"},
        {999, "pt_BR", "999 bytes"},
        {1000, "pt_BR", "1 KB"},
        {1499, "pt_BR", "1 KB"},
        {999'499, "pt_BR", "999 KB"},
        // Rounding up to a thousand takes the next unit.
        {999'999, "pt_BR", "1 MB"},
        {12'345'678, "pt_BR", "12,3 MB"},
        {12'345'678, "en_US", "12.3 MB"},
        {3'000'000, "pt_BR", "3 MB"},
        {1'250'000'000, "pt_BR", "1,25 GB"},
        {4'000'000'000'000, "en_US", "4 TB"},
    };
    for (const auto& [bytes, locale, text] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(DownloadFormat::size(bytes, locale), text);
    }
}

TEST(DownloadFormat, progressLines)
{
    const Date at{1'800'000'000};
    EXPECT_EQ(DownloadFormat::progress({"a", 3'000'000, 12'000'000, at}, "pt_BR"), "25% · 3 MB de 12 MB");
    EXPECT_EQ(DownloadFormat::progress({"a", 42'000, 100'000, at}, "pt_BR"), "42% · 42 KB de 100 KB");
    EXPECT_EQ(DownloadFormat::progress({"a", 2'048, std::nullopt, at}, "pt_BR"), "2 KB");
    // A total of 0 counts as unknown, which also avoids dividing by it, so only the received size
    // is shown.
    EXPECT_EQ(DownloadFormat::progress({"a", 2'048, 0, at}, "pt_BR"), "2 KB");
}
