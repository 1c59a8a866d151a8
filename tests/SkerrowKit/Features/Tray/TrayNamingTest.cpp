/*
 * Checks how the tray picks names and labels: a free path for a new file, the choice between
 * zipping and unpacking dropped files, and a name shortened to fit on screen. Each case is a table
 * row or a direct comparison. The disk is never touched: whether a path exists is answered by a
 * predicate over a fixed set, which both the naming and the archive plan receive.
 */
#include "SkerrowKit/Features/Tray/ArchivePlan.h"
#include "SkerrowKit/Features/Tray/DisplayFileName.h"
#include "SkerrowKit/Features/Tray/DropZone.h"
#include "SkerrowKit/Features/Tray/FileNaming.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <gtest/gtest.h>

#include <set>

using namespace skerrow;

namespace {
// The lambda owns its copy of the set, so the predicate stays valid after the argument is gone.
FileNaming::Existing taken(std::set<std::string> paths)
{
    return [paths = std::move(paths)](const std::string& path) { return paths.contains(path); };
}
}  // namespace

TEST(FileNaming, freeNames)
{
    struct Case {
        std::string name;
        std::set<std::string> existing;
        std::string expected;
    };
    // A number starting at 2 goes before the last extension only, so foto.tar.gz becomes "foto.tar
    // 2.gz", and a leading dot starts no extension. Folders in the name are dropped, and a name
    // with nothing usable becomes "Arquivo".
    const Case cases[] = {
        {"Relatório.pdf", {}, "/f/Relatório.pdf"},
        {"Relatório.pdf", {"/f/Relatório.pdf"}, "/f/Relatório 2.pdf"},
        {"Relatório.pdf", {"/f/Relatório.pdf", "/f/Relatório 2.pdf"}, "/f/Relatório 3.pdf"},
        {"Notas", {"/f/Notas"}, "/f/Notas 2"},
        {"foto.tar.gz", {"/f/foto.tar.gz"}, "/f/foto.tar 2.gz"},
        {"a/b/c.txt", {}, "/f/c.txt"},
        {"", {}, "/f/Arquivo"},
        {".", {}, "/f/Arquivo"},
        {"..", {"/f/Arquivo"}, "/f/Arquivo 2"},
        {".bashrc", {"/f/.bashrc"}, "/f/.bashrc 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileNaming::unique(c.name, "/f", taken(c.existing)), c.expected) << c.name;
}

TEST(ArchivePlan, zipOrUnpack)
{
    const auto none = taken({});
    // Zips alone are unpacked, whatever the case of the extension, each beside its archive; /a/a
    // is taken, so the first goes to "/a/a 2".
    const auto extract = ArchivePlan::make({"/a/a.zip", "/b/b.ZIP"}, taken({"/a/a"}));
    EXPECT_EQ(extract, (ArchivePlan{ArchivePlan::Extract{{"/a/a.zip", "/a/a 2"}, {"/b/b.ZIP", "/b/b"}}}));
    EXPECT_TRUE(extract.isExtract());
    EXPECT_EQ(ArchivePlan::make({"/a/a.zip", "/c/c.txt"}, none),
              (ArchivePlan{ArchivePlan::Compress{{"/a/a.zip", "/c/c.txt"}, "/a/Arquivo.zip"}}));
    EXPECT_EQ(ArchivePlan::make({"/p/Projeto"}, none),
              (ArchivePlan{ArchivePlan::Compress{{"/p/Projeto"}, "/p/Projeto.zip"}}));
    EXPECT_EQ(ArchivePlan::make({"/r/Relatório.pdf"}, none).plan.index(), 0u);
    EXPECT_EQ(std::get<ArchivePlan::Compress>(
                  ArchivePlan::make({"/a/x", "/b/y"}, taken({"/a/Arquivo.zip", "/a/Arquivo 2.zip"})).plan)
                  .destination,
              "/a/Arquivo 3.zip");
    // With no file there is no parent folder to use, so the third argument supplies it.
    EXPECT_EQ(std::get<ArchivePlan::Compress>(ArchivePlan::make({}, none, "/tmp").plan).destination,
              "/tmp/Arquivo.zip");
    EXPECT_EQ(DropZones::archiveTitle({"/a/a.zip", "/b/b.zip"}), "Extrair");
    EXPECT_EQ(DropZones::archiveTitle({"/a/a.zip", "/b/b.pdf"}), "Zipar");
}

TEST(DisplayFileName, aNameIsCutInTheMiddleAndKeepsItsExtension)
{
    struct Case {
        std::string name;
        std::size_t room;
        std::string expected;
    };
    const std::string longExtension = "a." + std::string(60, 'x');
    // With room for 10, ".heic" takes 5 and the ellipsis 1; the 4 left are split into "IM" and
    // "56". An odd remainder favours the head: 15 gives 8 and 7.
    const Case cases[] = {
        {"IMG_20240101_123456.heic", 10, "IM…56.heic"},
        {"relatorio-final-do-projeto.pdf", 20, "relatori…projeto.pdf"},
        {"abcdefghijklmnopqrstuvwxyz", 10, "abcde…wxyz"},
        {"curto.txt", 14, "curto.txt"},
        {"nome com espaço muito longo.txt", 16, "nome c…longo.txt"},
        // No room for a character before the extension: the whole name is cut instead.
        {"abcdefgh.pdf", 5, "ab…df"},
        {longExtension, 10, "a.xxx…xxxx"},
        {".bashrc_muito_longo", 8, ".bas…ngo"},
        {"çãõéíóúâêôàüçã.png", 10, "çãõ…çã.png"},
        {"x.pdf", 0, "…"},
    };
    for (const auto& c : cases) {
        // Room is counted in characters, not bytes, or accented names would be cut too short.
        const auto fits = [&](std::string_view text) { return TextUnits::characterCount(text) <= c.room; };
        const std::string shown = DisplayFileName::elided(c.name, fits);
        EXPECT_EQ(shown, c.expected) << c.name;
        // The ellipsis alone is one character, so a room of 0 cannot be met.
        EXPECT_TRUE(c.room == 0 || fits(shown)) << c.name;
    }
}
