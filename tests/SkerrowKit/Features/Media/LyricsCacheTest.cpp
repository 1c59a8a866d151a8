/*
 * Checks the lyrics cache from key to disk: artist, title and duration become a key, the key
 * becomes a file name, and an entry is written there as JSON. An entry without lyrics records a
 * miss, which expires, while found lyrics do not. The file tests run in a temporary home and cover
 * permissions, links, foreign owners and pruning. Damaged or doubtful files read as nothing, so
 * the caller sees the same as for an absent entry.
 */
#include "SkerrowKit/Features/Media/LyricsCache.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

// Members are built in order of declaration, and each needs the one before it: the folder path
// comes from the home and the store from the folder. The folder itself is not created here.
class LyricsCacheTest : public ::testing::Test {
protected:
    TempHome home;
    fs::path folder = home.dataFolder() / "lyrics";
    FileLyricsStore store{folder.string()};
};

}  // namespace

TEST(LyricsCacheKey, normalizesArtistAndTitleAndRoundsTheDuration)
{
    // The literal is split before "321" because a hex escape swallows every hex digit that follows
    // it. The duration rounds from 320.5 to 321.
    EXPECT_EQ(LyricsCacheKey::make("Some  Artist ", "One Last Song", 320.5), "some artist\x1fone last song\x1f"
                                                                             "321");
    EXPECT_EQ(LyricsCacheKey::make("SOME ARTIST", "X", 1), LyricsCacheKey::make("some\n\tartist", "x", 1));
    EXPECT_EQ(LyricsCacheKey::make("ÁLVARO", "É", 1), "álvaro\x1f"
                                                      "é\x1f"
                                                      "1");
    const struct {
        double duration;
        const char* seconds;
    } cases[] = {{0, "0"}, {-3, "0"}, {INFINITY, "0"}, {std::nan(""), "0"}, {59.4, "59"}, {59.5, "60"}};
    for (const auto& c : cases)
        EXPECT_EQ(LyricsCacheKey::make("", "", c.duration), std::string("\x1f\x1f") + c.seconds);
    const std::string name = LyricsCacheKey::fileName(LyricsCacheKey::make("", "", 0));
    // The name is 64 lowercase hex digits plus the five characters of ".json", so the first
    // character outside the set is the dot at index 64.
    EXPECT_EQ(name.size(), 69u);
    EXPECT_TRUE(name.ends_with(".json"));
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), 64u);
}

TEST(LyricsCacheEntry, aMissGoesStaleAfterSevenDaysFoundLyricsNever)
{
    const Date now{1'800'000'000};
    const TimeInterval week = 7 * 24 * 3600;
    // One minute short of a week is still fresh, but a full week is not.
    EXPECT_TRUE((LyricsCacheEntry{std::nullopt, now - (week - 60)}).isFresh(now));
    EXPECT_FALSE((LyricsCacheEntry{std::nullopt, now - week}).isFresh(now));
    // A saved time ahead of now, as after the clock was set back, still counts as fresh, whereas
    // one that is no number does not.
    EXPECT_TRUE((LyricsCacheEntry{std::nullopt, now + 3600}).isFresh(now));
    EXPECT_FALSE((LyricsCacheEntry{std::nullopt, Date{std::nan("")}}).isFresh(now));
    EXPECT_TRUE((LyricsCacheEntry{"[00:01]a", now - 365 * 24 * 3600}).isFresh(now));
}

TEST(LyricsCacheEntry, readsAndWritesTheFileFormat)
{
    const Date saved{1740852245};  // 2025-03-01T18:04:05Z
    EXPECT_EQ((LyricsCacheEntry{std::nullopt, saved}).encoded(), R"({"savedAt":"2025-03-01T18:04:05Z"})");
    EXPECT_EQ((LyricsCacheEntry{"[00:01]a", saved}).encoded(),
              R"({"lrc":"[00:01]a","savedAt":"2025-03-01T18:04:05Z"})");
    // A null text reads as a miss, just like an absent one, and unknown keys are ignored.
    EXPECT_EQ(LyricsCacheEntry::decoded(R"({"lrc":null,"savedAt":"2025-03-01T18:04:05Z","x":1})"),
              (LyricsCacheEntry{std::nullopt, saved}));
    // The last string ends inside the date: the parenthesis and quote there close the raw literal,
    // leaving truncated JSON.
    for (const char* bad : {R"({"savedAt":"2025-03-01T18:04:05.5Z"})", R"({"lrc":"a"})", R"({"savedAt":"ontem"})",
                            R"({"lrc":3,"savedAt":"2025-03-01T18:04:05Z"})", R"({"lrc":"a","savedAt":"2025-03-0)"})
        EXPECT_FALSE(LyricsCacheEntry::decoded(bad)) << bad;
}

TEST_F(LyricsCacheTest, savesPrivateFilesAndReadsThemBack)
{
    const LyricsCacheEntry entry{"[00:01.00]a", Date{1740852245}};
    store.save(entry, "k");
    EXPECT_EQ(store.load("k"), entry);
    // Saving had to create the folder, so this mode is the store's own choice.
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder / LyricsCacheKey::fileName("k")), 0600u);
    EXPECT_FALSE(store.load("other"));

    // A truncated file reads as nothing, and the next answer replaces it.
    const fs::path file = folder / LyricsCacheKey::fileName("k");
    const std::string whole = readFile(file);
    writeFile(file, whole.substr(0, whole.size() / 2));
    EXPECT_FALSE(store.load("k"));
    store.save(entry, "k");
    EXPECT_EQ(store.load("k"), entry);
}

TEST_F(LyricsCacheTest, trustsNoLinkNorLooseFolder)
{
    const LyricsCacheEntry entry{"[00:01.00]a", Date{1740852245}};
    fs::create_directories(folder.parent_path());
    fs::create_directories(home.path() / "elsewhere");
    // The target holds a valid entry under the right name, so only the link can be the reason for
    // reading nothing.
    writeFile(home.path() / "elsewhere" / LyricsCacheKey::fileName("k"), entry.encoded());
    fs::create_directory_symlink(home.path() / "elsewhere", folder);
    EXPECT_FALSE(store.load("k")) << "the folder is a link";
    // Removes the link itself and leaves its target, which the next link points into.
    fs::remove(folder);

    store.save(entry, "k");
    const fs::path file = folder / LyricsCacheKey::fileName("k");
    fs::remove(file);
    fs::create_symlink(home.path() / "elsewhere" / LyricsCacheKey::fileName("k"), file);
    EXPECT_FALSE(store.load("k")) << "the file is a link";

    fs::remove(file);
    // Puts a regular file back, so that the owner is the only thing changed in the next check.
    store.save(entry, "k");
    // Only root can hand a file to someone else.
    if (getuid() == 0 && chown(file.c_str(), 65534, 65534) == 0) EXPECT_FALSE(store.load("k")) << "another's file";

    fs::remove(file);
    fs::permissions(folder, fs::perms::all);
    store.save(entry, "k");
    EXPECT_EQ(modeOf(folder), 0700u) << "a loose folder is closed again";
}

TEST_F(LyricsCacheTest, prunesTheOldestJsonFilesPastEitherLimit)
{
    // The text file is there to show that pruning leaves other kinds of file alone.
    fs::create_directories(folder);
    writeFile(folder / "notes.txt", std::string(1000, 'n'));
    const auto age = [&](const std::string& name, int minutesAgo) {
        // Sets the age explicitly, since files written in quick succession could share a timestamp
        // and leave the order open.
        fs::last_write_time(folder / name, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
    };
    for (int i = 0; i < 501; ++i) {
        const std::string name = std::to_string(i) + ".json";
        writeFile(folder / name, "{}");
        // File 0 is the oldest at 1000 minutes and file 500 the newest at 500. With 501 files just
        // one has to go.
        age(name, 1000 - i);
    }
    store.prune();
    EXPECT_FALSE(fs::exists(folder / "0.json")) << "the oldest goes";
    EXPECT_TRUE(fs::exists(folder / "1.json"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));

    // Clears the small files so that only the size limit is at work next. Removing the already
    // pruned 0.json is no error.
    for (int i = 0; i < 501; ++i) fs::remove(folder / (std::to_string(i) + ".json"));
    // Four files make 24 MB; dropping the oldest leaves 18 MB, where pruning must stop.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "big" + std::to_string(i) + ".json";
        writeFile(folder / name, std::string(6'000'000, 'x'));
        age(name, 100 - i);
    }
    store.prune();
    EXPECT_FALSE(fs::exists(folder / "big0.json"));
    EXPECT_TRUE(fs::exists(folder / "big1.json")) << "18 MB are within the limit";
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}
