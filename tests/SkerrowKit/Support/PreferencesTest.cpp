/*
 * Checks the preference store, in memory and backed by a JSON file: typed reads, change
 * notifications, and how the file version shares its file with outside writers. A write first
 * takes in what the file holds, then saves and announces the changed keys together. A file that is
 * no JSON object is left alone at first, because a writer may be halfway through; if the next read
 * finds it unchanged, it is moved aside and replaced with the values held in memory. reload()
 * tells which of these happened.
 */
#include "SkerrowKit/Support/Preferences.h"

#include "tests/support/TestSupport.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace skerrow;
namespace fs = std::filesystem;

TEST(Preferences, typedReadsRefuseOtherTypes)
{
    MemoryPreferences preferences;
    preferences.set("flag", true);
    preferences.set("text", "true");
    preferences.set("number", 0.8);
    preferences.set("bytes", Preferences::dataValue({1, 2, 255}));

    EXPECT_EQ(preferences.boolean("flag"), true);
    // The text "true" and the number 0.8 are not turned into a boolean; a wrong type reads like a
    // missing key, as nullopt.
    EXPECT_EQ(preferences.boolean("text"), std::nullopt);
    EXPECT_EQ(preferences.boolean("number"), std::nullopt);
    EXPECT_EQ(preferences.string("text"), "true");
    EXPECT_EQ(preferences.string("flag"), std::nullopt);
    EXPECT_EQ(preferences.number("number"), 0.8);
    EXPECT_EQ(preferences.number("flag"), std::nullopt);
    EXPECT_EQ(preferences.data("bytes"), (std::vector<std::uint8_t>{1, 2, 255}));
    EXPECT_EQ(preferences.data("text"), std::nullopt);
    EXPECT_EQ(preferences.object("missing"), std::nullopt);
}

TEST(Preferences, everyWriteNotifiesOnceWithTheChangedKeys)
{
    MemoryPreferences preferences;
    std::vector<std::vector<std::string>> notifications;
    const int token = preferences.observe([&](const auto& keys) { notifications.push_back(keys); });

    preferences.set("a", 1);
    preferences.set("a", 1);  // no change, no notification
    // nullopt asks for removal. c was never set, so removing it is no change and the notification
    // lists just a and b.
    preferences.apply({{"a", 2}, {"b", true}, {"c", std::nullopt}});
    preferences.remove("b");
    preferences.remove("b");
    preferences.unobserve(token);
    preferences.set("a", 3);

    const std::vector<std::vector<std::string>> expected = {{"a"}, {"a", "b"}, {"b"}};
    EXPECT_EQ(notifications, expected);
}

class FilePreferencesTest : public testing::Test {
protected:
    // home has to be declared before file, whose initializer uses it.
    test::TempHome home;
    fs::path file = home.configFolder() / "preferences.json";
};

TEST_F(FilePreferencesTest, writesAnOwnerOnlyFileThatANewProcessReadsWithItsTypes)
{
    {
        JsonFilePreferences preferences(file);
        preferences.set("module.agents", "true");
        preferences.set("module.media", false);
        preferences.set("openDelay", 0.2);
        EXPECT_TRUE(preferences.lastWriteError().empty());
    }
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask leaves just the permission bits; st_mode also carries the file type.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    struct stat folder {};
    ::stat(file.parent_path().c_str(), &folder);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    // A fresh process reads the file: the text "true" is still a text, not a Bool.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status, since a failed EXPECT in it would not reach the
    // parent's results. Comparing module.media with false needs a stored false: an empty optional
    // is not equal to it.
    if (child == 0) {
        JsonFilePreferences again(file);
        const bool ok = !again.boolean("module.agents") && again.string("module.agents") == "true" &&
                        again.boolean("module.media") == false && again.number("openDelay") == 0.2;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(FilePreferencesTest, aFileThatStaysNoJSONObjectIsSetAsideAndReplacedNotDeleted)
{
    const std::string tooDeep = "{\"a\":" + test::nestedJSON(20000) + "}";
    // The first is no JSON, the second is JSON but no object, and the third is nested past the
    // limit.
    const std::vector<std::string> unreadable = {"{not json", "[1,2,3]", tooDeep};
    for (const std::string& bytes : unreadable) {
        SCOPED_TRACE(bytes.substr(0, 20));
        test::writeFile(file, bytes);
        JsonFilePreferences preferences(file);
        std::vector<JsonFilePreferences::SetAside> reports;
        preferences.onSetAside = [&](const auto& report) { reports.push_back(report); };
        EXPECT_TRUE(preferences.keys().empty());
        EXPECT_TRUE(preferences.outOfDate());
        EXPECT_EQ(test::readFile(file), bytes);  // it may be half written: left alone at first

        // The constructor did the first read; this second one finds the same bytes, so the file no
        // longer counts as half written.
        EXPECT_EQ(preferences.reload(), JsonFilePreferences::Reload::setAside);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].failure, "");
        EXPECT_EQ(test::readFile(reports[0].path), bytes);
        EXPECT_THAT(test::readFile(file), test::EqualsJSON("{}"));  // the main file is never missing
        EXPECT_FALSE(preferences.outOfDate());
        // The store wrote {} itself, so that text is not taken for an outside edit.
        EXPECT_EQ(preferences.reload(), JsonFilePreferences::Reload::unchanged);
    }
    // Corrupt files set aside within one second do not overwrite each other.
    std::size_t asideCount = 0;
    for (const auto& name : test::namesIn(file.parent_path()))
        asideCount += name.find(".corrupt-") != std::string::npos;
    EXPECT_EQ(asideCount, unreadable.size());
}

TEST_F(FilePreferencesTest, aFileSavedInPlaceKeepsTheValuesUntilItIsWhole)
{
    JsonFilePreferences preferences(file);
    preferences.apply({{"module.agents", true}, {"kept", 1}});
    std::vector<std::vector<std::string>> announced;
    preferences.observe([&](const auto& keys) { announced.push_back(keys); });
    bool setAside = false;
    preferences.onSetAside = [&](const auto&) { setAside = true; };

    // Truncated, then written in two pieces, with a read after each step.
    test::InPlaceEditor editor(file);
    // The file is empty at this read and partial at the next: the broken content has changed in
    // between, so neither read sets it aside.
    EXPECT_EQ(preferences.reload(), JsonFilePreferences::Reload::unsettled);
    editor.write(R"({"kept": 1, "module.)");
    EXPECT_EQ(preferences.reload(), JsonFilePreferences::Reload::unsettled);
    EXPECT_EQ(preferences.object("module.agents"), true);
    EXPECT_TRUE(announced.empty());
    editor.write(R"(agents": false})");
    EXPECT_EQ(preferences.reload(), JsonFilePreferences::Reload::loaded);

    // kept is 1 before and after, so module.agents alone is announced.
    EXPECT_EQ(announced, (std::vector<std::vector<std::string>>{{"module.agents"}}));
    EXPECT_EQ(preferences.object("module.agents"), false);
    EXPECT_FALSE(setAside);
    EXPECT_EQ(test::namesIn(file.parent_path()), std::vector<std::string>{"preferences.json"});
    // Loading did not write the file back: the editor's own spacing is still there.
    EXPECT_EQ(test::readFile(file), R"({"kept": 1, "module.agents": false})");
}

TEST_F(FilePreferencesTest, aWriterThatOutlastsTheSettlingWritesIntoTheFileSetAside)
{
    JsonFilePreferences preferences(file);
    preferences.set("kept", 1);
    std::string aside;
    preferences.onSetAside = [&](const auto& report) { aside = report.path; };

    test::InPlaceEditor editor(file);
    editor.write(R"({"kept": )");
    EXPECT_EQ(preferences.reload(), JsonFilePreferences::Reload::unsettled);
    // Nothing was written between the two reads, so the partial file is moved aside. The editor's
    // open descriptor stays with the moved file, so its late "2}" completes that one and does not
    // touch the new file written from memory.
    EXPECT_EQ(preferences.reload(), JsonFilePreferences::Reload::setAside);
    editor.write("2}");

    EXPECT_EQ(test::readFile(aside), R"({"kept": 2})");
    EXPECT_THAT(test::readFile(file), test::EqualsJSON(R"({"kept": 1})"));
    EXPECT_EQ(preferences.object("kept"), 1);
}

TEST_F(FilePreferencesTest, aWriteTakesInWhatTheFileGotFromOutsideFirst)
{
    {
        JsonFilePreferences preferences(file);
        preferences.apply({{"kept", 1}, {"replaced", 1}});
        std::vector<std::string> announced;
        preferences.observe([&](const auto& keys) { announced = keys; });
        // Edited from outside, and written by the store before it read the edit.
        test::writeFile(file, R"({"kept": 1, "replaced": 2, "added": true})");
        preferences.set("own", "x");
        EXPECT_THAT(test::readFile(file), test::EqualsJSON(R"({"kept": 1, "replaced": 2, "added": true, "own": "x"})"));
        // One notification carries the outside changes and the store's own. The observer's
        // assignment keeps just the last call, so two separate notifications would fail here. kept
        // did not change and is absent.
        EXPECT_EQ(announced, (std::vector<std::string>{"added", "own", "replaced"}));
    }
    {
        // An invalid file that a write meets is set aside before it is replaced.
        test::writeFile(file, "{half");
        JsonFilePreferences preferences(file);
        std::string aside;
        preferences.onSetAside = [&](const auto& report) { aside = report.path; };
        // The constructor met the broken file and set() meets it again, so its bytes are kept
        // under another name before own is saved. It contributes no values.
        preferences.set("own", 1);
        EXPECT_EQ(test::readFile(aside), "{half");
        EXPECT_THAT(test::readFile(file), test::EqualsJSON(R"({"own": 1})"));
        EXPECT_FALSE(preferences.outOfDate());
    }
}

TEST_F(FilePreferencesTest, anOutsideEditIsReadAgainAndAnnounced)
{
    JsonFilePreferences preferences(file);
    preferences.set("module.agents", true);
    preferences.set("kept", 1);
    std::vector<std::string> announced;
    preferences.observe([&](const auto& keys) { announced = keys; });

    EXPECT_EQ(preferences.reload(), JsonFilePreferences::Reload::unchanged);
    test::writeFile(file, R"({"kept": 1, "module.agents": false, "added": "x"})");
    // outOfDate() notices the edit without taking it in: the reload() after it still returns
    // loaded.
    EXPECT_TRUE(preferences.outOfDate());
    EXPECT_EQ(preferences.reload(), JsonFilePreferences::Reload::loaded);
    EXPECT_EQ(announced, (std::vector<std::string>{"added", "module.agents"}));
    EXPECT_EQ(preferences.object("module.agents"), false);
    EXPECT_EQ(preferences.reload(), JsonFilePreferences::Reload::unchanged);
}

TEST_F(FilePreferencesTest, aMissingFileStartsEmptyWithNothingSetAside)
{
    JsonFilePreferences preferences(file);
    EXPECT_TRUE(preferences.keys().empty());
    EXPECT_FALSE(preferences.outOfDate());
    // Opening a store does not create the file, so reading preferences leaves no trace on disk.
    EXPECT_FALSE(fs::exists(file));
}
