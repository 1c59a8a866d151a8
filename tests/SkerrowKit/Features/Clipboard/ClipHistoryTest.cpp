/*
 * Checks the clipboard history as a plain list, newest first, and its stored JSON form. Adding an
 * item merges it with an earlier one of the same content, then returns whatever the limit pushed
 * out, so a caller can tell which items are gone. Pinned items do not count against the limit.
 * Edits, removals and pins go by id, and an unknown id changes nothing. Decoding turns input it
 * cannot read into an empty history.
 */
#include "SkerrowKit/Features/Clipboard/ClipHistory.h"
#include "tests/support/TestSupport.h"

#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace skerrow;
using Kind = ClipItem::Kind;

namespace {

// Runs on across the tests in this file, so ids never repeat and later items carry later copy
// times; tests compare against the item itself and not a fixed number.
int serial = 0;

ClipItem text(std::string value, Kind kind = Kind::text)
{
    // 36 characters of UUID text plus the terminating zero.
    char id[37];
    std::snprintf(id, sizeof id, "%08X-0000-4000-8000-000000000000", ++serial);
    return ClipItem{.id = id, .kind = kind, .text = std::move(value), .copiedAt = Date{double(serial)}};
}

std::vector<std::string> texts(const std::vector<ClipItem>& items)
{
    std::vector<std::string> out;
    // Pictures have no text, so they are listed by file name; an item with neither shows as "?".
    for (const auto& item : items) out.push_back(item.text.value_or(item.imageFile.value_or("?")));
    return out;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(ClipHistory, copyingTheSameTwiceKeepsOneAtTheFrontWithItsPin)
{
    ClipHistory history;
    history.add(text("a"), 50);
    history.add(text("b"), 50);
    // "b" was added last and sits at index 0, so this pins "a".
    history.toggleFavorite(history.items[1].id);
    const ClipItem again = text("a");
    // The replaced twin is not reported as dropped. The new copy supplies id and time, while the
    // pin, which it lacks, comes from the old one.
    EXPECT_TRUE(history.add(again, 50).empty());
    ASSERT_EQ(texts(history.items), (Texts{"a", "b"}));
    EXPECT_EQ(history.items[0].id, again.id);
    EXPECT_EQ(history.items[0].copiedAt, again.copiedAt);
    EXPECT_TRUE(history.items[0].favorite);
    // A link and a text of the same letters are two things.
    history.add(text("a", Kind::url), 50);
    EXPECT_EQ(history.items.size(), 3u);
}

TEST(ClipHistory, aPictureCopiedAgainTakesOverWhatItLacks)
{
    ClipHistory history;
    ClipItem first{.id = "1",
                   .kind = Kind::image,
                   .imageFile = "F.png",
                   .imageDigest = "d",
                   .imageWidth = 64,
                   .imageHeight = 32,
                   .favorite = true};
    history.add(first, 50);
    // Same digest, so the same picture, but without a file name and with a width that has no
    // height. The file name is taken from the older item, and so is the whole size: keeping 10
    // beside 32 would describe a picture that never existed.
    ClipItem second{.id = "2", .kind = Kind::image, .imageDigest = "d", .imageWidth = 10};
    history.add(second, 50);
    ASSERT_EQ(history.items.size(), 1u);
    const ClipItem& kept = history.items[0];
    EXPECT_EQ(kept.id, "2");
    EXPECT_EQ(kept.imageFile, "F.png");
    // Width and height go together.
    EXPECT_EQ(kept.imageWidth, 64);
    EXPECT_EQ(kept.imageHeight, 32);
    EXPECT_TRUE(kept.favorite);
}

TEST(ClipHistory, theLimitSparesFavouritesAndDropsTheOldestFirst)
{
    ClipHistory history;
    // Fills the list so that t49 is at the front and t0 at the end; the next line then pins t39,
    // t38 and t37.
    for (int i = 0; i < 50; ++i) history.add(text("t" + std::to_string(i)), 50);
    for (int i = 0; i < 3; ++i) history.toggleFavorite(history.items[10 + i].id);
    // 47 unpinned items remain, so three more reach exactly 50 and nothing is dropped.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(history.add(text("n" + std::to_string(i)), 50).empty());
    EXPECT_EQ(history.items.size(), 53u);
    // This is the 51st unpinned item, so the oldest unpinned one goes.
    EXPECT_EQ(texts(history.add(text("over"), 50)), (Texts{"t0"}));
    EXPECT_EQ(history.items.size(), 53u);
    // A fourth pin lets one more stay.
    history.toggleFavorite(history.items[20].id);
    // The new pin leaves 49 unpinned, and this copy makes 50 again: 50 plus 4 pinned is 54.
    EXPECT_TRUE(history.add(text("more"), 50).empty());
    EXPECT_EQ(history.items.size(), 54u);

    // Lowered to 20: the next copy drops every surplus at once, oldest first.
    const auto dropped = history.add(text("low"), 20);
    // 51 unpinned items against a limit of 20 gives 31 dropped. t0 left earlier, so t1 leads the
    // list, and 20 plus 4 pinned remain.
    ASSERT_EQ(dropped.size(), 31u);
    EXPECT_EQ(dropped.front().text, "t1");
    EXPECT_EQ(history.items.size(), 24u);
    for (const auto& item : dropped) EXPECT_FALSE(item.favorite);
}

TEST(ClipHistory, aLimitBelowOneKeepsOne)
{
    for (const int limit : {0, -5}) {
        ClipHistory history;
        history.add(text("a"), limit);
        // Zero and negative limits act as 1, so the item just copied survives its own insertion.
        EXPECT_EQ(texts(history.add(text("b"), limit)), (Texts{"a"}));
        EXPECT_EQ(texts(history.items), (Texts{"b"}));
    }
}

TEST(ClipHistory, unpinningInAFullHistoryWaitsForTheNextCopy)
{
    ClipHistory history;
    history.add(text("a"), 2);
    history.toggleFavorite(history.items[0].id);
    history.add(text("b"), 2);
    history.add(text("c"), 2);
    // Order is c, b, a, so this unpins "a" and leaves three unpinned items under a limit of 2.
    // Toggling trims nothing itself.
    history.toggleFavorite(history.items[2].id);
    EXPECT_EQ(history.items.size(), 3u);
    history.toggleFavorite("unknown");
    // Four unpinned items against a limit of 2: the two oldest go, and "a" has lost the protection
    // of its pin.
    EXPECT_EQ(texts(history.add(text("d"), 2)), (Texts{"a", "b"}));
}

TEST(ClipHistory, onlyTextsAreEditedAndAnEditRemovesItsTwin)
{
    ClipHistory history;
    history.add(text("#fff", Kind::color), 50);
    history.add(text("https://x.org", Kind::url), 50);
    history.add(text("igual"), 50);
    history.add(text("outro"), 50);
    const ClipHistory before = history;
    // Indexes 2 and 3 are the link and the colour, as the newest item is at 0. A refused edit
    // returns nothing and must leave the history equal to the copy taken before.
    for (std::size_t i : {2u, 3u}) EXPECT_EQ(history.replaceText(history.items[i].id, "novo", Date{9}), std::nullopt);
    EXPECT_EQ(history.replaceText("unknown", "novo", Date{9}), std::nullopt);
    EXPECT_EQ(history, before);

    // Editing "outro" into "igual" gives two texts with the same content, so the older twin is
    // removed and the edited item stays, with the new time.
    const auto edited = history.replaceText(history.items[0].id, "igual", Date{99});
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->copiedAt, Date{99});
    EXPECT_EQ(texts(history.items), (Texts{"igual", "https://x.org", "#fff"}));
    EXPECT_EQ(history.items[0].id, edited->id);
    // A text that looks like a link stays a text.
    EXPECT_EQ(history.replaceText(edited->id, "https://y.org", Date{100})->kind, Kind::text);
}

TEST(ClipHistory, removeAndFilter)
{
    ClipHistory history;
    history.add(text("a"), 50);
    history.add(text("https://x.org", Kind::url), 50);
    history.add(ClipItem{.id = "img", .kind = Kind::image, .imageFile = "P.png"}, 50);
    // The text filter takes links as well, and filtering keeps the newest-first order.
    EXPECT_EQ(texts(history.filtered(ClipFilter::text)), (Texts{"https://x.org", "a"}));
    EXPECT_EQ(texts(history.filtered(ClipFilter::images)), (Texts{"P.png"}));
    EXPECT_EQ(history.remove("img")->imageFile, "P.png");
    EXPECT_EQ(history.remove("img"), std::nullopt);
    history.toggleFavorite(history.items[0].id);
    // Unlike the limit, clearing everything does not spare the item pinned just above.
    history.removeAll();
    EXPECT_TRUE(history.items.empty());
}

TEST(ClipHistory, theFileRoundTripsAndLeavesAbsentFieldsOut)
{
    const ClipHistory read = ClipHistory::decode(test::readFixture("Clipboard/history-v1.json"));
    ASSERT_EQ(read.items.size(), 4u);
    const ClipItem& first = read.items[0];
    EXPECT_EQ(first.id, "0B6D2C5E-6F1A-4C53-9B8E-1F2A3B4C5D6E");
    EXPECT_EQ(first.text, "Olá\nmundo");
    // The file stores seconds from the reference date rather than from 1970, and the quarter
    // second must survive; the raw number is checked again after encoding below.
    EXPECT_EQ(first.copiedAt, Date::fromReference(787000000.25));
    EXPECT_TRUE(first.favorite);
    EXPECT_EQ(first.sourceApp, "gedit");
    EXPECT_EQ(read.items[1].text, "https://example.com/a");
    EXPECT_EQ(read.items[1].paths, std::nullopt);
    EXPECT_EQ(read.items[2].imageWidth, 64);
    EXPECT_EQ(read.items[3].paths, (Texts{"/home/u/a b.txt", "/home/u/c"}));

    const std::string bytes = read.encoded();
    EXPECT_EQ(ClipHistory::decode(bytes), read);
    const auto file = parseJSONObject(bytes);
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["version"], 1);
    const auto& link = (*file)["items"][1];
    // Counting the keys catches any absent field written out as null, which a lookup by name alone
    // could miss.
    EXPECT_EQ(link.size(), 5u) << link.dump();
    EXPECT_FALSE(link.contains("paths"));
    EXPECT_FALSE(link.contains("sourceApp"));
    EXPECT_EQ((*file)["items"][0]["copiedAt"], 787000000.25);
}

TEST(ClipHistory, filesThatDoNotReadGiveAnEmptyHistory)
{
    for (const char* name :
         {"history-v2.json", "history-unknown-kind.json", "history-bad-uuid.json", "history-wrong-type.json"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ClipHistory::decode(test::readFixture(std::string("Clipboard/") + name)).items.empty());
    }
    // Each of these fails at a different stage, such as not being JSON, being an array instead of
    // an object, having no items, or giving the version as a string. None is repaired in part.
    for (const char* bytes : {"", "not json", "[]", "{\"version\":1}", "{\"version\":\"1\",\"items\":[]}"}) {
        SCOPED_TRACE(bytes);
        EXPECT_TRUE(ClipHistory::decode(bytes).items.empty());
    }
    EXPECT_TRUE(ClipHistory::decode(std::nullopt).items.empty());
}

TEST(ClipHistory, aStoredPictureNameNeverLeadsOutOfTheFolder)
{
    const ClipHistory read = ClipHistory::decode(test::readFixture("Clipboard/history-image-outside.json"));
    ASSERT_EQ(read.items.size(), 1u);
    // Only the file name is discarded; the item itself and its digest are kept.
    EXPECT_EQ(read.items[0].imageFile, std::nullopt);
    EXPECT_EQ(read.items[0].imageDigest, "ab");
    EXPECT_TRUE(ClipHistory::isImageFileName("9a6d2c5e-6f1a-4c53-9b8e-1f2a3b4c5d6e.png"));
    // A name must be a whole UUID followed by ".png", in either letter case. These break that with
    // a short name, a trailing path, a leading "..", and another extension.
    for (const char* bad : {"x.png", "9A6D2C5E-6F1A-4C53-9B8E-1F2A3B4C5D6E.png/..",
                            "../9A6D2C5E-6F1A-4C53-9B8E-1F2A3B4C.png", "9A6D2C5E-6F1A-4C53-9B8E-1F2A3B4C5D6E.jpg"}) {
        EXPECT_FALSE(ClipHistory::isImageFileName(bad)) << bad;
    }
}
