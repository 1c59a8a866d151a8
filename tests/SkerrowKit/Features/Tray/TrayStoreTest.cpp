/*
 * Exercises the tray's list of files through adding, pruning, resolving, removing and its stored
 * form. The store reaches files only through a fake that keeps paths in memory, and reads the time
 * from a fixture field, so tests change the disk or clock by assigning to members. A counter fed
 * by the change callback shows which calls altered the list and which left it as it was. Later
 * steps in a test build on the items and the count left by earlier ones.
 */
#include "SkerrowKit/Features/Tray/TrayStore.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace skerrow;

namespace {

/// Bookmarks that are the path's bytes; `moved` sends a bookmark to another path, reported stale.
struct FakeFiles : FileReferencing {
    std::set<std::string> present;
    std::map<std::string, std::string> moved;
    std::set<std::string> refused;

    std::optional<Bookmark> bookmark(const std::string& path) override
    {
        if (refused.contains(path) || !present.contains(path)) return std::nullopt;
        return Bookmark(path.begin(), path.end());
    }
    std::optional<ResolvedFile> resolve(const Bookmark& bookmark) override
    {
        std::string path(bookmark.begin(), bookmark.end());
        bool stale = false;
        // The move is applied before the presence check, so a destination must also be in present
        // for the bookmark to resolve.
        if (const auto to = moved.find(path); to != moved.end()) {
            path = to->second;
            stale = true;
        }
        if (!present.contains(path)) return std::nullopt;
        return ResolvedFile{path, stale};
    }
};

class TrayStoreTest : public testing::Test {
protected:
    TrayStoreTest()
    {
        files.present = {"/d/a.txt", "/d/b.png", "/d/c.pdf"};
        store.onChange = [this] { ++changes; };
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (const auto& item : store.items()) out.push_back(item.name);
        return out;
    }

    FakeFiles files;
    Date now{1'800'000'000};
    // Declared after files and now, so both exist before the store is built and outlive it.
    TrayStore store{files, [this] { return now; }};
    int changes = 0;
};

}  // namespace

TEST_F(TrayStoreTest, addsNewFilesLastGivenFirstOnceEach)
{
    // "/d/./a.txt" is the same file as the first, the link is not a local path and /d/gone does
    // not exist, so three of six come in. The returned items keep the given order while the tray
    // puts the last one first, and the whole batch counts as one change.
    const auto made = store.add({"/d/a.txt", "/d/b.png", "/d/./a.txt", "https://x.org/f", "/d/gone", "/d/c.pdf"});
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].name, "a.txt");
    EXPECT_EQ(made[2].name, "c.pdf");
    EXPECT_EQ(names(), (std::vector<std::string>{"c.pdf", "b.png", "a.txt"}));
    EXPECT_EQ(changes, 1);
    // An id has the length of a UUID in text form.
    EXPECT_EQ(made[0].id.size(), 36u);
    EXPECT_EQ(made[0].addedAt, now);

    EXPECT_TRUE(store.add({"/d/sub/../a.txt", "https://x.org"}).empty()) << "already in the tray";
    EXPECT_EQ(changes, 1);

    // A file whose item no longer resolves can come in again.
    files.present.erase("/d/a.txt");
    store.entries();
    files.present.insert("/d/a.txt");
    // /elsewhere is not present, so the old bookmark resolves to nothing even though /d/a.txt can
    // be bookmarked again. Without this the old item would block the new one as a duplicate.
    files.moved["/d/a.txt"] = "/elsewhere";
    EXPECT_EQ(store.add({"/d/a.txt"}).size(), 1u);
}

TEST_F(TrayStoreTest, prunesByAgeThenCount)
{
    // Item i is i days old, so the list runs from newest to oldest.
    std::vector<TrayItem> items;
    for (int i = 0; i < 12; ++i)
        items.push_back({std::to_string(i), "f" + std::to_string(i), {}, now - i * 3600.0 * 24});
    // Exactly seven days old stays, a second more goes.
    items[7].addedAt = now - 7 * 86400.0;
    items[8].addedAt = now - 7 * 86400.0 - 1;
    store.load(items);
    // The default limit of 30 is above 12, so only age counts here: items 0 to 7 stay, and 8 to 11
    // go.
    EXPECT_TRUE(store.prune(TraySettings(std::nullopt, std::nullopt, 7)));
    EXPECT_EQ(store.items().size(), 8u);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(store.prune(TraySettings(std::nullopt, std::nullopt, 7)));

    store.load(items);
    // A missing age means no age limit, so the count alone cuts 12 items to 10. The change count
    // reaches 2 from the two prunes that removed something; loading and pruning in vain add
    // nothing.
    EXPECT_TRUE(store.prune(TraySettings(std::nullopt, 10, std::nullopt)));
    EXPECT_EQ(store.items().back().id, "9") << "the two oldest go";
    EXPECT_FALSE(store.prune(TraySettings(std::nullopt, 10, std::nullopt)));
    EXPECT_EQ(changes, 2);
}

TEST_F(TrayStoreTest, entriesFollowRenamesAndShowMissingFiles)
{
    store.add({"/d/a.txt", "/d/b.png"});
    // Leaves the change made by add out of the count below.
    changes = 0;
    files.moved["/d/a.txt"] = "/d/renamed.txt";
    files.present.insert("/d/renamed.txt");
    files.present.erase("/d/b.png");
    // Listing also updates the store: the moved file gets its new name and a fresh bookmark,
    // reported as one change. b.png was given last, so it comes first, and it stays listed
    // although its file is gone.
    auto entries = store.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].isMissing());
    EXPECT_EQ(entries[0].displayName(), "b.png") << "the stored name";
    EXPECT_EQ(entries[1].displayName(), "renamed.txt");
    EXPECT_EQ(store.items()[1].name, "renamed.txt");
    EXPECT_EQ(std::string(store.items()[1].bookmark.begin(), store.items()[1].bookmark.end()), "/d/renamed.txt")
        << "a stale bookmark is made again";
    EXPECT_EQ(changes, 1);
    // The stored bookmark now holds the new path, so it resolves without the move and is no longer
    // stale.
    files.moved.clear();
    store.entries();
    EXPECT_EQ(changes, 1) << "nothing new to store";
}

TEST_F(TrayStoreTest, removing)
{
    store.add({"/d/a.txt", "/d/b.png"});
    store.remove("unknown");
    EXPECT_EQ(changes, 1);
    store.remove(store.items().front().id);
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt"}));
    store.removeAll();
    store.removeAll();
    // Counts the add, the one real removal and the first removeAll; emptying an empty tray is no
    // change.
    EXPECT_EQ(changes, 3);
}

TEST_F(TrayStoreTest, fileRoundTripAndRefusedFiles)
{
    store.add({"/d/a.txt", "/d/c.pdf"});
    const std::string bytes = store.encoded();
    const auto json = nlohmann::json::parse(bytes);
    EXPECT_EQ(json["version"], 1);
    EXPECT_EQ(json["items"][0]["name"], "c.pdf");
    // Bookmark bytes are stored as Base64 text.
    EXPECT_EQ(json["items"][0]["bookmark"], "L2QvYy5wZGY=");
    EXPECT_NEAR(json["items"][0]["addedAt"].get<double>(), now.sinceReference(), 1e-6);
    EXPECT_EQ(TrayStore::decode(bytes), store.items());

    // Nesting this deep could exhaust the stack of a recursive reader; decode has to return an
    // empty list instead. The string is a named variable because the table holds only views.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // One bad item, such as one with no date, a date given as text or a bookmark that is not
    // Base64, empties the result just as an unknown version does.
    const std::optional<std::string_view> refused[] = {
        std::nullopt,
        "nope",
        R"({"version":2,"items":[]})",
        R"({"version":1,"items":[{"id":"A","name":"x","bookmark":"eA=="}]})",
        R"({"version":1,"items":[{"id":"A","name":"x","bookmark":"eA==","addedAt":"1"}]})",
        R"({"version":1,"items":[{"id":"A","name":"x","bookmark":"%%%","addedAt":1}]})",
        R"([1,2])",
        deep,
    };
    for (const auto& data : refused)
        EXPECT_TRUE(TrayStore::decode(data).empty()) << data.value_or("none").substr(0, 60);
    // Ids are upper-cased when read, and the version may come after the items.
    const auto lower = TrayStore::decode(
        R"({"items":[{"id":"ab-c","name":"x","bookmark":"eA==","addedAt":0.5}],"version":1})");
    ASSERT_EQ(lower.size(), 1u);
    EXPECT_EQ(lower[0].id, "AB-C");
    EXPECT_EQ(lower[0].addedAt, Date::fromReference(0.5));
}

TEST(TrayStore, trashFolders)
{
    // A path counts when one whole component is .Trash, at any depth and also as the last one; a
    // component that merely starts or ends with it does not.
    EXPECT_TRUE(TrayStore::isInTrash("/Volumes/x/.Trash/a.txt"));
    EXPECT_TRUE(TrayStore::isInTrash("/home/u/.Trash"));
    EXPECT_FALSE(TrayStore::isInTrash("/home/u/.Trashy/a"));
    EXPECT_FALSE(TrayStore::isInTrash("/home/u/a.Trash"));
}

TEST(TraySettings, labels)
{
    EXPECT_EQ(TraySettings::itemsLabel(1, "pt_BR"), "1 item");
    EXPECT_EQ(TraySettings::itemsLabel(0, "pt_BR"), "0 itens");
    EXPECT_EQ(TraySettings::itemsLabel(1000, "pt_BR"), "1.000 itens");
    // The locale changes only the digit grouping; the word stays Portuguese.
    EXPECT_EQ(TraySettings::itemsLabel(1000, "en_US"), "1,000 itens");
    EXPECT_EQ(TraySettings::maxAgeTitle(0), "Nunca");
    EXPECT_EQ(TraySettings::maxAgeTitle(1), "1 dia");
    EXPECT_EQ(TraySettings::maxAgeTitle(30), "30 dias");
}
