/*
 * Tests how settings and files of the former app are carried over without replacing what the
 * current one already has. Preferences are copied once, guarded by a stored marker, while the
 * folder is compared entry by entry on each call. Both leave the current value or file in place
 * when the two sides collide and report what was copied.
 */
#include "SkerrowKit/Config/LegacyMigration.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/support/TestSupport.h"

#include <filesystem>
#include <sys/stat.h>

using namespace skerrow;
using nlohmann::json;
namespace fs = std::filesystem;

TEST(LegacyMigration, preferencesAreCopiedOnceAndNeverOverwritten)
{
    struct Case {
        const char* name;
        json current;
        std::optional<json> old;
        int copied;
        json after;
    };
    // The marker is written even when there was nothing to copy, and it is left out of the
    // returned count. Its presence is what stops a second run: a stored false still counts as
    // done, so module.media is not copied in the last case.
    const Case cases[] = {
        {"no former domain", json::object(), std::nullopt, 0, {{"legacyPreferencesMigrated", true}}},
        {"empty former domain", json::object(), json::object(), 0, {{"legacyPreferencesMigrated", true}}},
        {"keys the current domain lacks",
         {{"islandSize", "large"}},
         json{{"islandSize", "half"}, {"module.media", false}},
         1,
         {{"islandSize", "large"}, {"module.media", false}, {"legacyPreferencesMigrated", true}}},
        {"done, even as false",
         {{"legacyPreferencesMigrated", false}},
         json{{"module.media", false}},
         0,
         {{"legacyPreferencesMigrated", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPreferences current(c.current);
        int notifications = 0;
        current.observe([&](const auto&) { ++notifications; });
        EXPECT_EQ(LegacyMigration::migratePreferences(c.old, current), c.copied);
        // Rebuilt from all the keys now stored, so an unexpected extra key fails the comparison as
        // well.
        json after = json::object();
        for (const auto& key : current.keys()) after[key] = *current.object(key);
        EXPECT_EQ(after, c.after);
        // However many keys are copied, observers hear of it at most once.
        EXPECT_LE(notifications, 1);
    }
}

TEST(LegacyMigration, itemsToCopySkipsTheSocketHiddenAndPresentNames)
{
    // The result comes back sorted by name, not in the order given.
    EXPECT_EQ(LegacyMigration::itemsToCopy({"notes.json", "hook.sock", ".DS_Store", "config.json", "tray.json"},
                                           {"tray.json"}),
              (std::vector<std::string>{"config.json", "notes.json"}));
}

TEST(LegacyMigration, theFolderIsCopiedWholeIntoAnOwnerOnlyFolderAndTheFormerOneStays)
{
    test::TempHome home;
    const fs::path old = home.path() / "data" / "Skerrow";
    const fs::path now = home.dataFolder();
    // A former folder that does not exist copies nothing and must not leave an empty current
    // folder behind.
    EXPECT_TRUE(LegacyMigration::migrateFolder(old.string(), now.string()).empty());
    EXPECT_FALSE(fs::exists(now));

    test::writeFile(old / "config.json", "{\"version\":1}");
    test::writeFile(old / "hook.sock", "");
    test::writeFile(old / ".hidden", "x");
    test::writeFile(old / "clipboard" / "a.png", "png");
    // Only top-level names are returned: clipboard stands for the folder with all it holds, and
    // a.png is not listed.
    EXPECT_EQ(LegacyMigration::migrateFolder(old.string(), now.string()),
              (std::vector<std::string>{"clipboard", "config.json"}));
    struct stat info {};
    ASSERT_EQ(::stat(now.c_str(), &info), 0);
    // The mask removes the file type bits from the mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(test::readFile(now / "config.json"), "{\"version\":1}");
    EXPECT_EQ(test::readFile(now / "clipboard" / "a.png"), "png");
    EXPECT_FALSE(fs::exists(now / "hook.sock"));
    EXPECT_FALSE(fs::exists(now / ".hidden"));
    EXPECT_TRUE(fs::exists(old / "config.json"));
    // No entry with this working prefix may remain once the copy is finished.
    for (const auto& entry : fs::directory_iterator(now)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".migrando-"));
    }

    // What the current folder holds wins; a removed entry comes back at the next launch.
    test::writeFile(now / "config.json", "{\"version\":1,\"mine\":true}");
    fs::remove_all(now / "clipboard");
    // There is no done marker for the folder, so the second call fills the gap: config.json is
    // present and skipped, clipboard is missing and copied again.
    EXPECT_EQ(LegacyMigration::migrateFolder(old.string(), now.string()), (std::vector<std::string>{"clipboard"}));
    EXPECT_EQ(test::readFile(now / "config.json"), "{\"version\":1,\"mine\":true}");
}
