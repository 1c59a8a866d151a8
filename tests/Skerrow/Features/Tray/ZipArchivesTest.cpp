// Zip archives packed and unpacked on real files, and the hostile archives that must write nothing outside.
#include "Skerrow/Platform/ZipArchives.h"
#include "Skerrow/Features/Tray/FileActions.h"

#include "tests/support/CategoryLog.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

/// The archive's names, as unzip lists them.
std::vector<std::string> listing(const fs::path& archive)
{
    // The quotes keep spaces in the path together, so the path itself must hold no single quote.
    // If unzip is not installed the shell still starts and the result is an empty list, which
    // shows up as a failed comparison.
    const std::string command = "unzip -Z1 '" + archive.string() + "' 2>/dev/null";
    std::vector<std::string> names;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string name(line);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
            names.push_back(name);
        }
        ::pclose(pipe);
    }
    // Sorted so that comparisons do not depend on the order in which entries were packed.
    std::sort(names.begin(), names.end());
    return names;
}

/// Every path under a folder, relative to it, sorted.
std::vector<std::string> tree(const fs::path& folder)
{
    std::vector<std::string> out;
    std::error_code error;
    // A missing folder sets the error and yields the end iterator, hence an empty list. Linked
    // directories are not entered by default, so a link appears as one path without the contents
    // of its target.
    for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator(); ++it) {
        out.push_back(it->path().lexically_relative(folder).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ZipArchivesTest : public testing::Test {
protected:
    fs::path put(const fs::path& relative, std::string_view bytes = "x")
    {
        const fs::path path = home.path() / relative;
        fs::create_directories(path.parent_path());
        test::writeFile(path, bytes);
        return path;
    }
    fs::path fixture(const char* name)
    {
        // Works on a copy because archives unpack beside themselves, which would otherwise write
        // into the fixture folder. copy_file throws if the copy is already there, so ask for each
        // name once per test.
        const fs::path copy = home.path() / "in" / name;
        fs::create_directories(copy.parent_path());
        fs::copy_file(test::fixturePath(std::string("Tray/") + name), copy);
        return copy;
    }

    test::TempHome home;
};

}  // namespace

TEST_F(ZipArchivesTest, oneFolderKeepsItsNameAtTheTopAndLinksStayLinks)
{
    put("p/Projeto/a.txt", "um");
    put("p/Projeto/sub/b.txt", "dois");
    // The link points outside the packed folder. Were it followed, the listing would contain
    // entries below Projeto/etc/.
    fs::create_symlink("/etc", home.path() / "p/Projeto/etc");
    const auto made = FileActions::archive({(home.path() / "p/Projeto").string()});
    ASSERT_EQ(made.made, std::vector<std::string>{(home.path() / "p/Projeto.zip").string()});
    EXPECT_FALSE(made.extracting);
    // Folders have entries of their own, ending in a slash; the link has none, which shows it was
    // not stored as a directory.
    EXPECT_EQ(
        listing(home.path() / "p/Projeto.zip"),
        (std::vector<std::string>{"Projeto/", "Projeto/a.txt", "Projeto/etc", "Projeto/sub/", "Projeto/sub/b.txt"}))
        << "the link to /etc is stored as a link, not followed";
}

TEST_F(ZipArchivesTest, severalFilesGoUnderOneTopFolderWithFreeNames)
{
    const auto a = put("a/nota.txt", "a");
    const auto b = put("b/nota.txt", "b");
    // A leading dash, quotes and a line break would be misread if names were passed through a
    // command line or a list with one name per line.
    const auto odd = put("b/-n \"x\"\nline.txt", "c");
    // Takes the default name in the first file's folder, so the archive becomes "Arquivo 2.zip",
    // and its top folder takes the same number.
    put("a/Arquivo.zip", "taken");
    const auto made = FileActions::archive({a.string(), b.string(), odd.string()});
    ASSERT_EQ(made.made.size(), 1u);
    EXPECT_EQ(made.made[0], (home.path() / "a/Arquivo 2.zip").string());
    EXPECT_EQ(test::readFile(home.path() / "a/Arquivo.zip"), "taken");
    const auto names = listing(home.path() / "a/Arquivo 2.zip");
    EXPECT_TRUE(std::count(names.begin(), names.end(), "Arquivo 2/nota.txt"));
    // Both sources are called nota.txt; the second is renamed inside the archive so that unpacking
    // does not lose one of them.
    EXPECT_TRUE(std::count(names.begin(), names.end(), "Arquivo 2/nota 2.txt"));
}

TEST_F(ZipArchivesTest, unpacksIntoANumberedFolderBesideTheArchive)
{
    const auto archive = fixture("fotos.zip");
    // Even an empty folder counts as taken, so the output goes to "fotos 2" and is not merged into
    // it.
    fs::create_directories(home.path() / "in/fotos");
    // Given an archive, the same call unpacks instead of packing; extracting tells the caller
    // which of the two took place.
    const auto made = FileActions::archive({archive.string()});
    ASSERT_EQ(made.made, std::vector<std::string>{(home.path() / "in/fotos 2").string()});
    EXPECT_TRUE(made.extracting);
    EXPECT_EQ(tree(home.path() / "in/fotos 2"), (std::vector<std::string>{"Fotos", "Fotos/atalho", "Fotos/praia.txt",
                                                                          "Fotos/sub", "Fotos/sub/casa.txt"}));
    EXPECT_EQ(test::readFile(home.path() / "in/fotos 2/Fotos/praia.txt"), "areia");
    EXPECT_TRUE(fs::is_symlink(home.path() / "in/fotos 2/Fotos/atalho"));
    EXPECT_TRUE(fs::is_empty(home.path() / "in/fotos")) << "the folder that was there is untouched";
}

TEST_F(ZipArchivesTest, hostileArchivesWriteNothingOutsideAndLeaveNoFolder)
{
    // The link chains climb out through an earlier (or a later) link: "d/sub" -> "..", "l2" -> "d/sub/..".
    const std::vector<std::pair<const char*, const char*>> archives = {
        {"slip.zip", "sai da pasta"},
        {"absolute.zip", "sai da pasta"},
        {"symlink-then-file.zip", "leva para fora da pasta"},
        {"file-through-link.zip", "\"inner/x.txt\" fica dentro de um link"},
        {"link-out.zip", "leva para fora da pasta"},
        {"link-chain.zip", "o link \"l2\" leva para fora da pasta"},
        {"link-chain-reversed.zip", "o link \"l2\" leva para fora da pasta"},
        {"zero-bomb.zip", "passaria de 67108864 bytes"},
    };
    // Each archive is tried twice, through extract() and then through FileActions, and must leave
    // the tree as it was both times. The limit in the last reason, 67108864 bytes, is 64 MiB, the
    // floor checked in the ratio test below.
    for (const auto& [name, reason] : archives) {
        SCOPED_TRACE(name);
        const auto archive = fixture(name);
        // Taken after the fixture is copied, so the archive itself is in both snapshots and any
        // other path is a leftover.
        const auto before = tree(home.path());
        const fs::path destination = home.path() / "in" / fs::path(name).stem();
        // Has to exist before extract() runs in order to catch its line. A new one per archive
        // keeps the count at one.
        test::CategoryLog log("com.vardel.brimlet.tray");
        EXPECT_FALSE(ZipArchives::extract(archive.string(), destination.string()));
        ASSERT_EQ(log.lines().size(), 1u) << "one line says why";
        EXPECT_NE(log.lines()[0].find(reason), std::string::npos) << log.lines()[0];
        EXPECT_FALSE(fs::exists(destination));
        EXPECT_EQ(tree(home.path()), before);
        EXPECT_FALSE(fs::exists("/brimlet-absolute-escape.txt"));
        EXPECT_FALSE(fs::exists(home.path() / "escape.txt"));
        EXPECT_FALSE(fs::exists(home.path() / "outside"));
        const auto made = FileActions::archive({archive.string()});
        EXPECT_TRUE(made.made.empty());
        // The flag says what was attempted, so it is true even though nothing was made.
        EXPECT_TRUE(made.extracting);
        EXPECT_EQ(tree(home.path()), before);
    }
}

TEST_F(ZipArchivesTest, linksThroughLinksThatStayInsideUnpackInAnyOrder)
{
    // A bundle's "Headers" -> "Versions/Current/Headers" comes before "Versions/Current" -> "A" itself.
    const auto archive = fixture("link-through-link.zip");
    const fs::path destination = home.path() / "in/kit";
    // When Headers is met, the Current link it passes through does not exist yet, so a link cannot
    // be refused merely because its target is still missing.
    ASSERT_TRUE(ZipArchives::extract(archive.string(), destination.string()));
    EXPECT_TRUE(fs::is_symlink(destination / "Kit/Headers"));
    // Reading the file follows both links: Headers to Versions/Current/Headers, then Current to A,
    // ending in Versions/A/Headers/kit.h.
    EXPECT_EQ(test::readFile(destination / "Kit/Headers/kit.h"), "int kit;\n");
}

TEST_F(ZipArchivesTest, aSmallArchiveSwellsPastTheRatioUpToTheFloorOnly)
{
    // 16 MiB of zeros packs to some 16 KiB, a thousand times smaller: under the 64 MiB floor it opens.
    const auto zeros = put("z/zeros.bin", std::string(16 << 20, '\0'));
    const fs::path packed = home.path() / "z/zeros.zip";
    ASSERT_TRUE(ZipArchives::pack({zeros.string()}, packed.string(), "zeros"));
    // Confirms that the archive really exceeds the ratio; otherwise the successful extraction
    // below would prove nothing about the floor.
    ASSERT_GT(fs::file_size(zeros) / fs::file_size(packed), ZipArchives::maxRatio);
    EXPECT_TRUE(ZipArchives::extract(packed.string(), (home.path() / "z/out").string()));
    EXPECT_EQ(fs::file_size(home.path() / "z/out/zeros.bin"), 16u << 20);
    // Past the floor the ratio holds, and nothing passes the cap.
    EXPECT_EQ(ZipArchives::allowedBytes(100 << 10), ZipArchives::ratioFloorBytes);
    EXPECT_EQ(ZipArchives::allowedBytes(1 << 20), 200u << 20);
    EXPECT_EQ(ZipArchives::allowedBytes(1ull << 30), ZipArchives::maxUnpackedBytes);
}

TEST_F(ZipArchivesTest, aFailingArchiveStopsTheRunAndKeepsWhatCameBefore)
{
    const auto good = fixture("fotos.zip");
    const auto bad = fixture("slip.zip");
    // Order matters: the good archive comes first, so its folder is already made when the second
    // one fails, and it is neither removed nor dropped from the result.
    const auto made = FileActions::archive({good.string(), bad.string()});
    EXPECT_EQ(made.made, std::vector<std::string>{(home.path() / "in/fotos").string()});
    EXPECT_FALSE(fs::exists(home.path() / "in/slip"));
}

TEST_F(ZipArchivesTest, anExistingDestinationIsNeverReplaced)
{
    const auto a = put("x/a.txt");
    put("x/a.zip", "mine");
    // pack() and extract() refuse a taken destination outright. Choosing a free numbered name is
    // left to FileActions, as the tests above show.
    EXPECT_FALSE(ZipArchives::pack({a.string()}, (home.path() / "x/a.zip").string(), "a"));
    EXPECT_EQ(test::readFile(home.path() / "x/a.zip"), "mine");
    fs::create_directories(home.path() / "x/d");
    // Reads the fixture in place, since a refused extraction writes nothing. The cleanup after a
    // failure must not remove a folder this call did not create.
    EXPECT_FALSE(ZipArchives::extract(test::fixturePath("Tray/fotos.zip"), (home.path() / "x/d").string()));
    EXPECT_TRUE(fs::exists(home.path() / "x/d")) << "a folder that was there is not removed";
}

TEST_F(ZipArchivesTest, movesTakeFreeNamesAndNeverReplace)
{
    const auto a = put("from/nota.txt", "new");
    const auto b = put("from/b.txt", "b");
    put("to/nota.txt", "old");
    // The third path does not exist. It is left out of the result without stopping the other two,
    // so two moves are reported.
    const auto moved = FileActions::move({a.string(), b.string(), (home.path() / "from/gone").string()},
                                         (home.path() / "to").string());
    ASSERT_EQ(moved.size(), 2u);
    // The second part of each pair is where the file ended up, which can differ from its old name
    // when that was taken.
    EXPECT_EQ(moved[0].second, (home.path() / "to/nota 2.txt").string());
    EXPECT_EQ(test::readFile(home.path() / "to/nota.txt"), "old");
    EXPECT_EQ(test::readFile(home.path() / "to/nota 2.txt"), "new");
    EXPECT_FALSE(fs::exists(a));
}
