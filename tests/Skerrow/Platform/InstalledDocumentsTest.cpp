/*
 * Checks that the documents folder is worked out from the program's folder, and that a path comes
 * back for a file there but not for a missing one or a folder.
 */
#include "Skerrow/Platform/InstalledDocuments.h"
#include "tests/support/TestSupport.h"

using namespace skerrow;
namespace fs = std::filesystem;

TEST(InstalledDocuments, areFoundFromTheProgramsFolderUnderAnyPrefixAndInTheBuildTree)
{
    EXPECT_EQ(InstalledDocuments::folder("/usr/bin"), "/usr/share/doc/brimlet");
    // The trailing slash must not count as a folder level, or the prefix would come out as
    // /opt/brimlet/bin.
    EXPECT_EQ(InstalledDocuments::folder("/opt/brimlet/bin/"), "/opt/brimlet/share/doc/brimlet");

    test::TempHome home;
    const fs::path program = home.path() / "prefix" / "bin";
    fs::create_directories(program);
    // Asked before the file is written, so the name alone is not enough.
    EXPECT_FALSE(InstalledDocuments::path(program.string(), "PRIVACY.md"));
    const fs::path documents = InstalledDocuments::folder(program.string());
    test::writeFile(fs::path(documents) / "PRIVACY.md", "# Privacidade\n");
    fs::create_directories(documents / "README.md");
    EXPECT_EQ(InstalledDocuments::path(program.string(), "PRIVACY.md"), (documents / "PRIVACY.md").string());
    EXPECT_FALSE(InstalledDocuments::path(program.string(), "README.md")) << "a folder is no document";

    // The build keeps copies beside its programs, where the same lookup finds them.
    for (const char* name : {"README.md", "PRIVACY.md"})
        EXPECT_TRUE(InstalledDocuments::path(BRIMLET_PROGRAM_FOLDER, name)) << name;
}
