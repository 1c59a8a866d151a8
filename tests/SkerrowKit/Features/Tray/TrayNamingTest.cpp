#include "SkerrowKit/Features/Tray/ArchivePlan.h"
#include "SkerrowKit/Features/Tray/DisplayFileName.h"
#include "SkerrowKit/Features/Tray/DropZone.h"
#include "SkerrowKit/Features/Tray/FileNaming.h"

#include <gtest/gtest.h>

#include <set>

using namespace skerrow;

namespace {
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
    EXPECT_EQ(std::get<ArchivePlan::Compress>(ArchivePlan::make({}, none, "/tmp").plan).destination,
              "/tmp/Arquivo.zip");
    EXPECT_EQ(DropZones::archiveTitle({"/a/a.zip", "/b/b.zip"}), "Extrair");
    EXPECT_EQ(DropZones::archiveTitle({"/a/a.zip", "/b/b.pdf"}), "Zipar");
}

TEST(DisplayFileName, shortenedToTheLimit)
{
    struct Case {
        std::string name;
        int limit;
        std::string expected;
    };
    const std::string longExtension = "a." + std::string(60, 'x');
    const Case cases[] = {
        {"IMG_20240101_123456.heic", 10, "IMG…6.heic"},
        {"abcdefghijklmnopqrstuvwxyz", 10, "abcdef…xyz"},
        {"abcdefgh.pdf", 6, "abcde…"},
        {"nome com espaço muito longo.txt", 10, "nome com espaço muito longo.txt"},
        {"curto.txt", 14, "curto.txt"},
        {"abcdefgh", 4, "abcdefgh"},
        {longExtension, 10, "a.xxxx…xxx"},
        {"çãõéíóúâêôàüçã.png", 10, "çãõé…ã.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayFileName::shortened(c.name, c.limit), c.expected) << c.name;
}
