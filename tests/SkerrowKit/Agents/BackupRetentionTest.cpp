/*
 * Checks which backup files are old enough to delete, and which permission bits a written config
 * file gets. Both are asked with plain names and numbers, so no file is touched.
 */
#include "SkerrowKit/Agents/BackupRetention.h"
#include "SkerrowKit/Agents/ConfigFileMode.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace skerrow;

namespace {
std::vector<std::string> stamps(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        // The zero padding keeps the names at one width, so alphabetical order is also age order,
        // for counts up to 100.
        names.push_back("settings.json.skerrow-backup-2026-03-09T14-05-" + std::string(i < 10 ? "0" : "") +
                        std::to_string(i) + "Z");
    }
    return names;
}
}  // namespace

TEST(BackupRetention, deletesOnlyWhatLiesBeyondTheNewestKeep)
{
    EXPECT_TRUE(BackupRetention::stale({}, 10).empty());
    EXPECT_TRUE(BackupRetention::stale(stamps(10), 10).empty());

    std::vector<std::string> eleven = stamps(11);
    std::reverse(eleven.begin(), eleven.end());  // the order given does not matter
    // Eleven names with one returned also fixes keep at ten.
    EXPECT_EQ(BackupRetention::stale(eleven, BackupRetention::keep), std::vector<std::string>{stamps(11).front()});

    std::vector<std::string> all = stamps(3);
    std::reverse(all.begin(), all.end());
    EXPECT_EQ(BackupRetention::stale(all, 0), stamps(3));  // oldest first
}

TEST(BackupRetention, aSameSecondCopySortsAfterThePlainOne)
{
    const std::string plain = "config.toml.skerrow-backup-2026-03-01T09-05-07Z";
    // From oldest to newest these are the plain name, its -2 copy and the 08Z one, so keeping two
    // leaves only the plain name stale.
    const std::vector<std::string> names = {plain + "-2", plain, "config.toml.skerrow-backup-2026-03-01T09-05-08Z"};
    EXPECT_EQ(BackupRetention::stale(names, 2), std::vector<std::string>{plain});
}

TEST(ConfigFileMode, keepsTheOwnersBitsAndMakesNewFilesPrivate)
{
    EXPECT_EQ(ConfigFileMode::mode(0644), 0644u);
    EXPECT_EQ(ConfigFileMode::mode(std::nullopt), 0600u);
    // 384 is 0600 in octal: 6 * 64.
    EXPECT_EQ(ConfigFileMode::newFile, 384u);
}
