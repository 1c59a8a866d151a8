/*
 * Builds small shortcut lists and checks what they accept, how they reorder, and what survives a
 * trip through JSON. The helpers give each item a fixed id from a number, so an expected order or
 * a surviving entry can be named exactly. A list enters through the constructor, add or decode,
 * and the tests hold it to fourteen items. Duplicates are judged by what an item points to, not by
 * its id or name.
 */
#include "SkerrowKit/Features/Shortcuts/ShortcutList.h"

#include <gtest/gtest.h>

#include <string>

using namespace skerrow;

namespace {

// Pads the number to the twelve digits of the last UUID group, so idFor(13) ends in
// "000000000013". A 32-bit int has at most ten digits, so the subtraction below cannot wrap.
std::string idFor(int n)
{
    std::string tail = std::to_string(n);
    return "00000000-0000-4000-8000-" + std::string(12 - tail.size(), '0') + tail;
}

ShortcutItem withPath(int n, std::string path, ShortcutItem::Kind kind = ShortcutItem::Kind::file)
{
    return {.id = idFor(n), .kind = kind, .name = "x", .path = std::move(path)};
}

ShortcutItem withAddress(int n, std::string address, std::string name = "site")
{
    return {
        .id = idFor(n), .kind = ShortcutItem::Kind::address, .name = std::move(name), .address = std::move(address)};
}

// Ids and paths both run from 0, so the items are distinct and each can be addressed later with
// idFor(i).
ShortcutList listOf(int count)
{
    std::vector<ShortcutItem> items;
    for (int i = 0; i < count; ++i) items.push_back(withPath(i, "/p/" + std::to_string(i)));
    return ShortcutList(items);
}

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(ShortcutList, holdsFourteenWithoutDuplicates)
{
    auto full = listOf(14);
    EXPECT_TRUE(full.isFull());
    // The candidate's path is new, so the refusal can only come from the list being full.
    EXPECT_FALSE(full.add(withPath(99, "/new")));
    EXPECT_FALSE(listOf(13).isFull());
    EXPECT_EQ(ShortcutList(listOf(14).items()).items().size(), 14u);

    struct Row {
        ShortcutItem existing;
        ShortcutItem candidate;
        bool duplicate;
    };
    // Path items are compared across kinds, and a trailing slash is ignored, but letter case
    // counts. Two addresses with different names are still one duplicate.
    const Row rows[] = {
        {withPath(1, "/Applications/Notes.app", ShortcutItem::Kind::app), withPath(2, "/Applications/Notes.app/"),
         true},
        {withPath(1, "/Applications/Notes.app"), withPath(2, "/Applications/notes.app"), false},
        {withPath(1, "/d", ShortcutItem::Kind::folder), withPath(2, "/d", ShortcutItem::Kind::file), true},
        // "é" composed and decomposed are the same text.
        {withPath(1, "/caf\xC3\xA9"), withPath(2, "/cafe\xCC\x81"), true},
        {withAddress(1, "https://a.com", "A"), withAddress(2, "https://a.com", "B"), true},
        {withAddress(1, "https://a.com"),
         {.id = idFor(2), .kind = ShortcutItem::Kind::action, .action = "siri"},
         false},
        {{.id = idFor(1), .kind = ShortcutItem::Kind::macShortcut, .shortcutName = "Foco"},
         {.id = idFor(2), .kind = ShortcutItem::Kind::macShortcut, .shortcutName = "Foco"},
         true},
        {withPath(1, "/a"), withPath(2, "/b"), false},
    };
    for (const auto& row : rows) {
        ShortcutList list({row.existing});
        // contains has to be asked before add, since a successful add would put the candidate in
        // the list and turn the answer to true.
        EXPECT_EQ(list.contains(row.candidate), row.duplicate) << *row.candidate.id.data();
        EXPECT_EQ(list.add(row.candidate), !row.duplicate);
    }
}

TEST(ShortcutList, movesBySwappingAndRemoves)
{
    // Spells the order as the last character of each path, so it needs items that have a path, and
    // fewer than eleven of them to stay unambiguous.
    const auto order = [](const ShortcutList& list) {
        std::string out;
        for (const auto& item : list.items()) out += item.path->back();
        return out;
    };
    auto list = listOf(4);
    // Moving the first item up or the last one down has no neighbour to swap with and leaves the
    // order alone.
    list.move(idFor(0), -1);
    list.move(idFor(3), 1);
    EXPECT_EQ(order(list), "0123");
    // The two ends of the move trade places: 0 goes to index 2 and 2 comes to index 0, giving
    // "2103". Shifting the items between would have given "1203".
    list.move(idFor(0), 2);
    EXPECT_EQ(order(list), "2103");
    list.remove("nope");
    EXPECT_EQ(order(list), "2103");
    list.remove(idFor(1));
    EXPECT_EQ(order(list), "203");
}

TEST(ShortcutList, storesCompactJSONAndReadsLeniently)
{
    ShortcutList list;
    ASSERT_TRUE(list.add({.id = idFor(1),
                          .kind = ShortcutItem::Kind::folder,
                          .name = "Projetos",
                          .bookmark = std::vector<std::uint8_t>{1, 2, 3},
                          .path = "/home/u/Projetos"}));
    ASSERT_TRUE(list.add(withAddress(2, "https://exemplo.com/a/b")));
    const auto stored = list.encoded();
    // Stops here when encoding failed, because the next line dereferences the result.
    ASSERT_TRUE(stored);
    const std::string text(stored->begin(), stored->end());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Bytes are stored as base64: 1, 2, 3 becomes "AQID".
    EXPECT_NE(text.find("\"bookmark\":\"AQID\""), std::string::npos) << text;
    // Optional fields without a value are left out of the JSON, not written as null.
    EXPECT_EQ(text.find("shortcutName"), std::string::npos) << text;
    EXPECT_EQ(ShortcutList::decode(stored), list);

    const std::string lower = "\"00000000-0000-4000-8000-00000000abcd\"";
    struct Row {
        std::string data;
        std::size_t count;
    };
    // Damage is contained at the level of an entry: the number 5 and the unknown kind are skipped
    // while their neighbour is kept. A bad id, undecodable bookmark or path of the wrong type
    // drops its own entry, whereas a null path and an unknown key are tolerated.
    const Row rows[] = {
        {"{}", 0},
        {"[]", 0},
        {"{\"items\":3}", 0},
        {"not json", 0},
        {"{\"items\":[{\"id\":" + lower +
             ",\"kind\":\"file\",\"name\":\"a\"}, 5, "
             "{\"id\":" +
             lower + ",\"kind\":\"widget\",\"name\":\"b\"}]}",
         1},
        {"{\"items\":[{\"id\":\"nope\",\"kind\":\"file\",\"name\":\"a\"}]}", 0},
        {"{\"items\":[{\"id\":" + lower + ",\"kind\":\"file\",\"name\":\"a\",\"bookmark\":\"%%\"}]}", 0},
        {"{\"items\":[{\"id\":" + lower + ",\"kind\":\"file\",\"name\":\"a\",\"path\":7}]}", 0},
        {"{\"items\":[{\"id\":" + lower + ",\"kind\":\"file\",\"name\":\"a\",\"path\":null,\"extra\":1}]}", 1},
    };
    for (const auto& row : rows) EXPECT_EQ(ShortcutList::decode(bytes(row.data)).items().size(), row.count) << row.data;
    // Row 4 is the one with a surviving entry; its lower-case id comes back in upper case, so ids
    // written either way compare equal after decoding.
    EXPECT_EQ(ShortcutList::decode(bytes(rows[4].data)).items()[0].id, "00000000-0000-4000-8000-00000000ABCD");
    EXPECT_TRUE(ShortcutList::decode(std::nullopt).items().empty());

    std::string twenty = "{\"items\":[";
    for (int i = 0; i < 20; ++i) {
        twenty += (i ? "," : "") + std::string("{\"id\":\"") + idFor(i) + "\",\"kind\":\"file\",\"name\":\"n\"}";
    }
    // Of twenty entries the first fourteen are kept, ids 0 to 13. They share a name and have no
    // path, which does not make them duplicates.
    const auto read = ShortcutList::decode(bytes(twenty + "]}"));
    ASSERT_EQ(read.items().size(), 14u);
    EXPECT_EQ(read.items().back().id, idFor(13));
}

TEST(ShortcutItem, namesAndKindsByPath)
{
    // Only a lower-case ".app" ending is removed, and a trailing slash is ignored before the last
    // path component is taken.
    EXPECT_EQ(ShortcutItem::displayName("/Applications/Mail.app"), "Mail");
    EXPECT_EQ(ShortcutItem::displayName("/home/u/Projetos/"), "Projetos");
    EXPECT_EQ(ShortcutItem::displayName("/x/Tool.APP"), "Tool.APP");
    // The ".app" ending decides before the directory flag does, so this is an app although the
    // flag is false.
    EXPECT_EQ(ShortcutItem::kindFor("/x/Tool.app/", false), ShortcutItem::Kind::app);
    EXPECT_EQ(ShortcutItem::kindFor("/x/d", true), ShortcutItem::Kind::folder);
    EXPECT_EQ(ShortcutItem::kindFor("/x/f.txt", false), ShortcutItem::Kind::file);
}
