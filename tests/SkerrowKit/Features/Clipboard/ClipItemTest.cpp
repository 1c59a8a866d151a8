/*
 * Checks what a single clipboard item shows and how it is told apart from others: its age label,
 * content key, title and subtitle, and which filters let it through. The content key joins the
 * kind with the content, so equal letters of different kinds stay separate. Filters are tested
 * against one item of each kind, through the same ids and titles in both directions.
 */
#include "SkerrowKit/Features/Clipboard/ClipItem.h"
#include "SkerrowKit/Features/Clipboard/ClipFilter.h"

#include <gtest/gtest.h>

using namespace skerrow;
using Kind = ClipItem::Kind;

namespace {

// The id is fixed so that the content key of a picture with nothing else to go by can be
// predicted.
ClipItem item(Kind kind, std::optional<std::string> text = std::nullopt)
{
    return ClipItem{.id = "0B6D2C5E-6F1A-4C53-9B8E-1F2A3B4C5D6E", .kind = kind, .text = std::move(text)};
}

}  // namespace

TEST(ClipItem, ageLabelInWholeUnitsCutDown)
{
    struct Case {
        double seconds;
        std::string label;
    };
    // Units are cut down, never rounded up: 59 min 59 s is still "59 min", and 1439 minutes is "23
    // h". A time in the future reads as now, and days are the largest unit, so 400 days stays "400
    // d".
    const Case cases[] = {
        {-30, "agora"},           {0, "agora"},       {59, "agora"},
        {59.9, "agora"},          {60, "1 min"},      {61, "1 min"},
        {59 * 60 + 59, "59 min"}, {90 * 60, "1 h"},   {1439 * 60, "23 h"},
        {1440 * 60, "1 d"},       {25 * 3600, "1 d"}, {400 * 86400, "400 d"},
    };
    const Date now{1'800'000'000};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(ClipItem::ageLabel(now - c.seconds, now), c.label);
    }
}

TEST(ClipItem, contentKeysTellKindsApartAndPicturesByTheirBytes)
{
    EXPECT_EQ(item(Kind::text, "a").contentKey(), "text:a");
    EXPECT_EQ(item(Kind::url, "a").contentKey(), "url:a");
    EXPECT_EQ(item(Kind::color).contentKey(), "color:");
    ClipItem picture = item(Kind::image);
    // A picture's key uses the best identity at hand: the digest, else the file name, else the
    // item's own id. The steps below add them from weakest to strongest.
    EXPECT_EQ(picture.contentKey(), "image:0B6D2C5E-6F1A-4C53-9B8E-1F2A3B4C5D6E");
    picture.imageFile = "F.png";
    EXPECT_EQ(picture.contentKey(), "image:F.png");
    picture.imageDigest = "ab12";
    EXPECT_EQ(picture.contentKey(), "image:ab12");
    ClipItem files = item(Kind::file);
    EXPECT_EQ(files.contentKey(), "file:");
    files.paths = std::vector<std::string>{"/a", "/b c"};
    // Paths are joined by line breaks, so a space inside a path does not blur where one ends.
    EXPECT_EQ(files.contentKey(), "file:/a\n/b c");
}

TEST(ClipItem, titlesByKind)
{
    const std::string long81(81, 'x');
    struct Case {
        Kind kind;
        std::optional<std::string> text;
        std::string title;
    };
    // Texts show their first line that is not blank, trimmed, with at most 80 characters before
    // the ellipsis. A link loses its scheme in any letter case, but only at the very start, so a
    // leading space keeps it whole.
    const Case cases[] = {
        {Kind::text, "\n\n  \tprimeira linha \t\nsegunda", "primeira linha"},
        {Kind::text, std::nullopt, ""},
        {Kind::text, std::string(80, 'y'), std::string(80, 'y')},
        {Kind::text, long81, std::string(80, 'x') + "…"},
        {Kind::url, "HTTPS://example.com/a", "example.com/a"},
        {Kind::url, "http://example.com", "example.com"},
        // Only one of each is dropped, https first.
        {Kind::url, "https://http://x", "x"},
        {Kind::url, " https://x", " https://x"},
        {Kind::color, "#a1b2c3", "#A1B2C3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(none)"));
        EXPECT_EQ(item(c.kind, c.text).title(), c.title);
    }

    ClipItem picture = item(Kind::image);
    EXPECT_EQ(picture.title(), "Imagem copiada");
    // The size appears only when both sides are known and above zero; a width alone, or a width of
    // 0, falls back to the general title.
    picture.imageWidth = 64;
    EXPECT_EQ(picture.title(), "Imagem copiada");
    picture.imageHeight = 32;
    EXPECT_EQ(picture.title(), "Imagem 64×32");
    picture.imageWidth = 0;
    EXPECT_EQ(picture.title(), "Imagem copiada");

    ClipItem files = item(Kind::file);
    EXPECT_EQ(files.title(), "Arquivo");
    files.paths = std::vector<std::string>{"/home/u/relatório.pdf"};
    EXPECT_EQ(files.title(), "relatório.pdf");
    // The title names the first path and counts the rest, so three paths give "+ 2".
    files.paths->push_back("/b");
    files.paths->push_back("/c/");
    EXPECT_EQ(files.title(), "relatório.pdf + 2");
}

TEST(ClipItem, subtitleIsTheKindAndTheAge)
{
    ClipItem link = item(Kind::url, "https://x.org");
    link.copiedAt = Date{1000};
    EXPECT_EQ(link.subtitle(Date{1030}), "Link · agora");
    EXPECT_EQ(link.subtitle(Date{1000 + 3 * 3600}), "Link · 3 h");
}

TEST(ClipFilter, eachChipLetsThroughItsKinds)
{
    ClipItem pinned = item(Kind::color, "#fff");
    pinned.favorite = true;
    // The order here must match the columns of the matches vectors below. The only pinned item is
    // the colour, so it passes both the colour and the favourites filter.
    const ClipItem items[] = {item(Kind::text), item(Kind::url), pinned, item(Kind::image), item(Kind::file)};
    struct Case {
        ClipFilter filter;
        std::string id, title;
        std::vector<bool> matches;
    };
    const Case cases[] = {
        {ClipFilter::recent, "recent", "Recentes", {true, true, true, true, true}},
        {ClipFilter::images, "images", "Imagens", {false, false, false, true, false}},
        {ClipFilter::colors, "colors", "Cores", {false, false, true, false, false}},
        {ClipFilter::text, "text", "Texto", {true, true, false, false, false}},
        {ClipFilter::files, "files", "Arquivos", {false, false, false, false, true}},
        {ClipFilter::favorites, "favorites", "Favoritos", {false, false, true, false, false}},
    };
    // Stops the test when a filter is added without a row here, and keeps the index into allCases
    // within range in the loop below.
    ASSERT_EQ(std::size(cases), ClipFilters::allCases.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ClipFilters::allCases[i], c.filter);
        EXPECT_EQ(ClipFilters::id(c.filter), c.id);
        EXPECT_EQ(ClipFilters::fromID(c.id), c.filter);
        EXPECT_EQ(ClipFilters::title(c.filter), c.title);
        for (std::size_t k = 0; k < std::size(items); ++k)
            EXPECT_EQ(ClipFilters::matches(c.filter, items[k]), c.matches[k]);
    }
    // Lookup goes by id; the title shown to the user is not accepted.
    EXPECT_EQ(ClipFilters::fromID("Recentes"), std::nullopt);
}
