/*
 * Checks how a player's text answer becomes the list of tracks to show next. The helpers build
 * answers from the separators 0x1d between sections, 0x1e after each record and 0x1f between
 * fields, so that a case reads as header, following tracks and head of the queue. The table then
 * runs each answer through UpNext::parse with a repeat mode and compares just the indexes, while
 * the last checks cover shuffle and the fields of a whole entry.
 */
#include "SkerrowKit/Features/Media/UpNext.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

std::string record(int index, const std::string& title, const std::string& artist = "A")
{
    return std::to_string(index) + "\x1f" + title + "\x1f" + artist + "\x1e";
}

std::string answer(const std::string& header, const std::string& following, const std::string& head)
{
    return header + "\x1d" + following + "\x1d" + head;
}

std::vector<std::int64_t> indexes(const std::vector<UpNextEntry>& entries)
{
    std::vector<std::int64_t> found;
    for (const auto& entry : entries) found.push_back(entry.index);
    return found;
}

const std::string head123 = record(1, "um") + record(2, "dois") + record(3, "três");

}  // namespace

TEST(UpNext, parsesAndChoosesTheNextTracks)
{
    using R = RepeatMode;
    struct Case {
        std::string text;
        R repeat;
        std::vector<std::int64_t> expected;
    };
    // The result is sorted by index and holds up to three entries. At 11 of 12 with repeat all,
    // track 12 comes first and the head fills the rest with 1 and 2; at 2 of 2 the head gives just
    // 1, as 2 is already playing. At 3 of 12, index 13 is dropped for lying past the end. Literals
    // are split after \x1f because a hex escape takes in every hex digit that follows, so \x1f12
    // would be one escape.
    const Case cases[] = {
        {answer("5\x1f"
                "12",
                record(6, "a") + record(7, "b") + record(8, "c"), head123),
         R::off,
         {6, 7, 8}},
        {answer(" 5 \x1f 12 ", record(8, "c") + record(6, "a") + record(7, "b"), ""), R::off, {6, 7, 8}},
        {answer("11\x1f"
                "12",
                record(12, "z"), head123),
         R::all,
         {12, 1, 2}},
        {answer("11\x1f"
                "12",
                record(12, "z"), head123),
         R::off,
         {12}},
        {answer("12\x1f"
                "12",
                "", head123),
         R::all,
         {1, 2, 3}},
        {answer("12\x1f"
                "12",
                "", head123),
         R::off,
         {}},
        {answer("2\x1f"
                "2",
                "", record(1, "um") + record(2, "dois")),
         R::all,
         {1}},
        {answer("3\x1f"
                "12",
                record(4, "x") + record(13, "y"), ""),
         R::off,
         {4}},
        {answer("5\x1f"
                "12",
                record(4, "x") + record(13, "y"), ""),
         R::off,
         {}},
        {answer("5\x1f"
                "12",
                "6\x1f\x1f"
                "A\x1e"
                "x\x1f"
                "t\x1f"
                "A\x1e"
                "7\x1f"
                "t\x1f"
                "A\x1f"
                "B\x1e",
                ""),
         R::off,
         {}},
        {answer("5\x1f"
                "12",
                record(6, "a"), ""),
         R::one,
         {}},
        {answer("3\x1f"
                "2",
                record(4, "a"), ""),
         R::off,
         {}},
        {"5\x1f"
         "12\x1d" +
             record(6, "a"),
         R::off,
         {}},
        {answer("5\x1f"
                "12\x1f"
                "1",
                record(6, "a"), ""),
         R::off,
         {}},
        {answer("5\x1fmuitas", record(6, "a"), ""), R::off, {}},
        {answer("+-5\x1f"
                "12",
                record(6, "a"), ""),
         R::off,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(indexes(UpNext::parse(c.text, false, c.repeat)), c.expected);
    }
    EXPECT_TRUE(UpNext::parse(answer("5\x1f"
                                     "12",
                                     record(6, "a"), ""),
                              true, R::off)
                    .empty())
        << "shuffle";
    // An empty artist is accepted, unlike the empty title in the table, which drops its record.
    const auto entries = UpNext::parse(answer("5\x1f"
                                              "12",
                                              record(6, "Sem artista", ""), ""),
                                       false, R::off);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (UpNextEntry{6, "Sem artista", ""}));
}
