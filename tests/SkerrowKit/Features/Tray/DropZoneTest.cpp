/*
 * Checks where a drop on the island lands and which dropped entries are accepted. The pointer's x
 * picks one of three zones, each with fixed names and texts, and a zone's state depends on whether
 * tray work is running. The dropped paths are then filtered through an existence check passed in
 * by the caller, so these cases need no real files.
 */
#include "SkerrowKit/Features/Tray/DropZone.h"
#include "SkerrowKit/Features/Tray/DroppedFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace skerrow;
using Z = DropZone;

TEST(DropZone, zoneUnderThePointerOfASixHundredPointIsland)
{
    struct Case {
        double x;
        Z zone;
    };
    // Three slices of 181.33 points from x 28.
    const Case cases[] = {
        {28, Z::tray},     {0, Z::tray},       {209, Z::tray},     {210, Z::archive},
        {390, Z::archive}, {391, Z::compress}, {600, Z::compress}, {NAN, Z::tray},
    };
    for (const auto& c : cases) EXPECT_EQ(DropZones::underPointer(c.x, 600), c.zone) << "x " << c.x;
    // A width of 56 is used up by the two margins of 28.
    EXPECT_EQ(DropZones::underPointer(30, 56), std::nullopt) << "no room for the tiles";
    EXPECT_EQ(DropZones::zone(10, 100, {}), std::nullopt);
}

TEST(DropZone, tiles)
{
    struct Case {
        Z zone;
        const char* raw;
        const char* symbol;
        const char* title;
        const char* subtitle;
    };
    const Case cases[] = {
        {Z::tray, "tray", "tray.and.arrow.down", "Bandeja", "Guarda a referência"},
        {Z::archive, "archive", "doc.zipper", "Zipar", "Zip ao lado · .zip extrai"},
        {Z::compress, "compress", "photo", "Comprimir", "Cópia menor da imagem"},
    };
    for (const auto& c : cases) {
        // The raw name has to survive the way there and back, so a changed spelling fails in both
        // directions.
        EXPECT_EQ(DropZones::rawValue(c.zone), c.raw);
        EXPECT_EQ(DropZones::fromRawValue(c.raw), c.zone);
        EXPECT_EQ(DropZones::symbol(c.zone), c.symbol);
        EXPECT_EQ(DropZones::title(c.zone), c.title);
        EXPECT_EQ(DropZones::subtitle(c.zone), c.subtitle);
    }
    EXPECT_EQ(DropZones::fromRawValue("Tray"), std::nullopt);
    // Nothing here sends files to nearby devices: no zone offers to.
    EXPECT_EQ(DropZones::fromRawValue("airDrop"), std::nullopt);
}

TEST(DropZone, whileTrayWorkRunsOnlyTheTrayTakesDrops)
{
    for (const Z zone : DropZones::allCases) EXPECT_EQ(DropZoneState::of(zone, false), DropZoneState{});
    // The tray keeps its default state even while work runs; the other two are disabled and say
    // why.
    EXPECT_EQ(DropZoneState::of(Z::tray, true), DropZoneState{});
    for (const Z zone : {Z::archive, Z::compress}) {
        EXPECT_EQ(DropZoneState::of(zone, true), (DropZoneState{false, "Trabalhando, aguarde"}));
    }
}

TEST(DroppedFiles, keepsOnlyExistingLocalFilesInOrder)
{
    // A line break is legal in a file name, so such a path must arrive whole and not be split in
    // two.
    const std::set<std::string> present = {"/tmp/a.txt", "/tmp/folder", "/tmp/with\nnewline", "/tmp/b.png"};
    const auto exists = [&](const std::string& path) { return present.contains(path); };
    const std::vector<std::optional<std::string>> dropped = {
        "/tmp/b.png",
        std::nullopt,  // a web address
        "/tmp/missing.txt", "/tmp/folder", "relative/a.txt", "", "/tmp/with\nnewline",
        "/tmp/b.png",  // dropped twice
        "/tmp/a.txt",
    };
    // The first occurrence sets the place of a repeated path, so b.png stays in front. Folders
    // pass just like files.
    EXPECT_EQ(DroppedFiles::usable(dropped, exists),
              (std::vector<std::string>{"/tmp/b.png", "/tmp/folder", "/tmp/with\nnewline", "/tmp/a.txt"}));
}

TEST(DroppedFiles, aThousandFilesAllArrive)
{
    std::vector<std::optional<std::string>> dropped;
    for (int i = 0; i < 1000; ++i) dropped.push_back("/data/file-" + std::to_string(i));
    const auto kept = DroppedFiles::usable(dropped, [](const std::string&) { return true; });
    // Stops here on a wrong count, since front() and back() need a filled list. Count and both
    // ends together show that nothing was cut off.
    ASSERT_EQ(kept.size(), 1000u);
    EXPECT_EQ(kept.front(), "/data/file-0");
    EXPECT_EQ(kept.back(), "/data/file-999");
}
